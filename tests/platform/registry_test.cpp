/*
 * Tests RegistryFile, which keeps registry-style values in a text file of [key] headers and
 * name=value lines. ReadString gives a status and the text, telling an absent value or file
 * (Missing) from a path that cannot be read (Unreadable). WriteString changes or adds one line,
 * leaves every other line as it was, and refuses input the format cannot hold. User() places the
 * file under the user's config folder.
 */
#include "platform/registry.h"

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Platform::RegistryFile;
using Platform::RegistryStatus;

// The backslashes are part of the key exactly as it appears in the header.
const char* const kKey = "Software\\Quorvane Entertainment\\Aquenor Qir";

class RegistryFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.Valid()); }

    TempFolder folder;
    // The config subfolder does not exist yet; the write test shows WriteString creates it.
    const std::string path = folder / "config/registry.ini";
};

TEST_F(RegistryFileTest, ReadsTheValueOfItsKey)
{
    struct Case {
        const char* what;
        const char* content;
        RegistryStatus status;
        const char* text;
    } cases[] = {
        {"plain", "[Software\\Quorvane Entertainment\\Aquenor Qir]\nInstallPath=/opt/aqn\n", RegistryStatus::Found,
            "/opt/aqn"},
        {"key and name in other case", "[software\\QUORVANE Entertainment\\aquenor qir]\ninstallpath=/a\n",
            RegistryStatus::Found, "/a"},
        {"blanks around header and name", "  [ Software\\Quorvane Entertainment\\Aquenor Qir ]  \n  InstallPath =/b\n",
            RegistryStatus::Found, "/b"},
        {"text kept exactly, with = and blanks",
            "[Software\\Quorvane Entertainment\\Aquenor Qir]\nInstallPath= /my games/a=b \n", RegistryStatus::Found,
            " /my games/a=b "},
        {"carriage returns dropped", "[Software\\Quorvane Entertainment\\Aquenor Qir]\r\nInstallPath=/c\r\n",
            RegistryStatus::Found, "/c"},
        {"empty text", "[Software\\Quorvane Entertainment\\Aquenor Qir]\nInstallPath=\n", RegistryStatus::Found, ""},
        {"first of two wins", "[Software\\Quorvane Entertainment\\Aquenor Qir]\nInstallPath=/1\nInstallPath=/2\n",
            RegistryStatus::Found, "/1"},
        {"no line end at the end", "[Software\\Quorvane Entertainment\\Aquenor Qir]\nInstallPath=/d",
            RegistryStatus::Found, "/d"},
        {"value under another key", "[Software\\Other]\nInstallPath=/x\n[Software\\Quorvane Entertainment\\Aquenor Qir]\n",
            RegistryStatus::Missing, ""},
        {"value before any key", "InstallPath=/x\n[Software\\Quorvane Entertainment\\Aquenor Qir]\n",
            RegistryStatus::Missing, ""},
        {"commented out", "[Software\\Quorvane Entertainment\\Aquenor Qir]\n;InstallPath=/x\n#InstallPath=/y\n",
            RegistryStatus::Missing, ""},
        {"a longer name is another value", "[Software\\Quorvane Entertainment\\Aquenor Qir]\nInstallPath2=/x\n",
            RegistryStatus::Missing, ""},
        {"empty file", "", RegistryStatus::Missing, ""},
    };
    // Together the cases give the reading rules. Key and name match in any letter case and the
    // name must match whole. Blanks around the header and the name are dropped. The text is
    // everything after the first '=', minus a trailing carriage return. The first matching line
    // wins, lines starting with ';' or '#' are skipped, and a value counts only after its own
    // header.
    for (const Case& c : cases) {
        // Each case rewrites the whole file, so nothing carries over between cases.
        WriteWholeFile(path, c.content);
        const Platform::RegistryValue value = RegistryFile(path).ReadString(kKey, "InstallPath");
        EXPECT_EQ(value.status, c.status) << c.what;
        EXPECT_EQ(value.text, c.text) << c.what;
    }
}

TEST_F(RegistryFileTest, TellsAMissingFileFromAnUnreadableOne)
{
    EXPECT_EQ(RegistryFile(path).ReadString(kKey, "InstallPath").status, RegistryStatus::Missing);
    std::filesystem::create_directories(path); // a folder where the file should be
    // Only the absence of the file counts as Missing; a folder at the path or an empty path is
    // Unreadable.
    EXPECT_EQ(RegistryFile(path).ReadString(kKey, "InstallPath").status, RegistryStatus::Unreadable);
    EXPECT_EQ(RegistryFile("").ReadString(kKey, "InstallPath").status, RegistryStatus::Unreadable);
}

TEST_F(RegistryFileTest, WritesANewFileThatReadsBack)
{
    ASSERT_TRUE(RegistryFile(path).WriteString(kKey, "InstallPath", "/home/p/my \"games\"/aqn"));
    // Quotes are written as they are, with no escaping, and a line end follows the value.
    EXPECT_EQ(ReadWholeFile(path), "[Software\\Quorvane Entertainment\\Aquenor Qir]\nInstallPath=/home/p/my \"games\"/aqn\n");
    const Platform::RegistryValue value = RegistryFile(path).ReadString(kKey, "InstallPath");
    EXPECT_EQ(value.status, RegistryStatus::Found);
    EXPECT_EQ(value.text, "/home/p/my \"games\"/aqn");
}

TEST_F(RegistryFileTest, WritingKeepsEveryOtherLine)
{
    struct Case {
        const char* what;
        const char* before;
        const char* after;
    } cases[] = {
        {"replaces the value in place",
            "; kept\n[Control Panel\\Desktop]\nScreenSaveTimeOut=60\n\n[Software\\Quorvane Entertainment\\Aquenor Qir]\n"
            "Other=1\ninstallpath=/old\nLast=2\n",
            "; kept\n[Control Panel\\Desktop]\nScreenSaveTimeOut=60\n\n[Software\\Quorvane Entertainment\\Aquenor Qir]\n"
            "Other=1\nInstallPath=/new\nLast=2\n"},
        {"adds to its key, before the next key",
            "[Software\\Quorvane Entertainment\\Aquenor Qir]\nOther=1\n\n[Control Panel\\Desktop]\nA=1\n",
            "[Software\\Quorvane Entertainment\\Aquenor Qir]\nOther=1\nInstallPath=/new\n\n[Control Panel\\Desktop]\nA=1\n"},
        {"adds the key at the end", "[Control Panel\\Desktop]\nA=1",
            "[Control Panel\\Desktop]\nA=1\n\n[Software\\Quorvane Entertainment\\Aquenor Qir]\nInstallPath=/new\n"},
        {"leaves the same name under another key alone",
            "[Other]\nInstallPath=/keep\n",
            "[Other]\nInstallPath=/keep\n\n[Software\\Quorvane Entertainment\\Aquenor Qir]\nInstallPath=/new\n"},
    };
    // When replacing, the line keeps its place and takes the name as WriteString spelled it. A new
    // value goes after the key's last value line, before the blank line that ends it. A new key
    // goes at the end after a blank line, with the missing line end added first.
    for (const Case& c : cases) {
        WriteWholeFile(path, c.before);
        // ASSERT stops at the first failing case rather than compare a file that was never
        // written.
        ASSERT_TRUE(RegistryFile(path).WriteString(kKey, "InstallPath", "/new")) << c.what;
        EXPECT_EQ(ReadWholeFile(path), c.after) << c.what;
    }
}

TEST_F(RegistryFileTest, RefusesWhatTheFileCannotHoldAndLeavesItAlone)
{
    struct Case {
        const char* key;
        const char* name;
        const char* text;
    } cases[] = {
        {kKey, "InstallPath", "/a\n[Other]"},
        {kKey, "InstallPath", "/a\rb"},
        {kKey, "Install=Path", "/a"},
        {kKey, ";InstallPath", "/a"},
        {kKey, "", "/a"},
        {kKey, " InstallPath", "/a"},
        {"", "InstallPath", "/a"},
        {"Software]\n[Other", "InstallPath", "/a"},
    };
    const std::string before = "[Software\\Quorvane Entertainment\\Aquenor Qir]\nInstallPath=/old\n";
    // Each refused case must return false and leave the file byte for byte as before. This covers
    // text with a line break; a name with '=', a leading ';' or blank, or no name at all; an empty
    // key; and a key that would break the header.
    for (const Case& c : cases) {
        WriteWholeFile(path, before);
        EXPECT_FALSE(RegistryFile(path).WriteString(c.key, c.name, c.text)) << c.name << " " << c.text;
        EXPECT_EQ(ReadWholeFile(path), before) << c.name << " " << c.text;
    }
}

TEST_F(RegistryFileTest, NeverReplacesAFileItCannotRead)
{
    std::filesystem::create_directories(path);
    EXPECT_FALSE(RegistryFile(path).WriteString(kKey, "InstallPath", "/new"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // and leaves no temporary file behind
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "config"),
                  std::filesystem::directory_iterator()),
        1);
}

TEST(RegistryUserFileTest, LivesUnderTheUserConfigFolder)
{
    struct Case {
        std::optional<std::string> config;
        std::optional<std::string> home;
        const char* path;
    } cases[] = {
        {"/cfg", "/home/p", "/cfg/Quorvane Entertainment/Aquenor Qir/registry.ini"},
        {std::nullopt, "/home/p", "/home/p/.config/Quorvane Entertainment/Aquenor Qir/registry.ini"},
        {"", "/home/p", "/home/p/.config/Quorvane Entertainment/Aquenor Qir/registry.ini"},
        {"relative/cfg", "/home/p", "/home/p/.config/Quorvane Entertainment/Aquenor Qir/registry.ini"},
        {std::nullopt, std::nullopt, ""},
        {std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        EnvironmentGuard config("XDG_CONFIG_HOME", c.config);
        EnvironmentGuard home("HOME", c.home);
        // XDG_CONFIG_HOME is used only when it is an absolute path; otherwise the file goes under
        // HOME/.config, and with HOME unset or empty the path is empty.
        EXPECT_EQ(RegistryFile::User().Path(), c.path) << c.config.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

} // namespace
