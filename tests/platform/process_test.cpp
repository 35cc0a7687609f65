/*
 * Checks RunProcessAndWait, which takes the program, its full argument list including argv[0], and
 * a working folder. It gives the exit code, 128 plus the signal number for a killed program, or
 * nullopt when the program cannot start.
 */
#include "platform/process.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Platform::RunProcessAndWait;

class RunProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.Valid()); }
    TempFolder folder;
};

TEST_F(RunProcessTest, PassesEveryArgumentAsGivenInTheFolder)
{
    const std::string work = folder / "work folder \"1\"";
    std::filesystem::create_directories(work);
    // The script records its working folder, its own name and its arguments.
    const std::string script = "pwd -P > record; printf '%s\\n' \"$0\" \"$#\" \"$@\" >> record";
    const std::optional<int> code = RunProcessAndWait("/bin/sh",
        {"/bin/sh", "-c", script, "name seen", "a b", "\"quoted\"", "$HOME;", ""}, work);
    ASSERT_EQ(code, 0);
    // pwd -P resolves links, so the expected folder is resolved too.
    const std::string real = std::filesystem::canonical(work).string();
    EXPECT_EQ(ReadWholeFile(work + "/record"), real + "\nname seen\n4\na b\n\"quoted\"\n$HOME;\n\n");
}

TEST_F(RunProcessTest, ReportsHowTheProgramEnded)
{
    EXPECT_EQ(RunProcessAndWait("/bin/sh", {"sh", "-c", "exit 7"}, ""), 7);
    // kill -TERM is signal 15, giving 143.
    EXPECT_EQ(RunProcessAndWait("/bin/sh", {"sh", "-c", "kill -TERM $$"}, ""), 128 + 15);
}

TEST_F(RunProcessTest, ReportsAProgramThatCannotStart)
{
    const std::string plain = folder / "not-executable";
    WriteWholeFile(plain, "#!/bin/sh\nexit 0\n");
    chmod(plain.c_str(), 0644);
    struct Case {
        std::string program;
        std::string folder;
    } cases[] = {
        {folder / "missing", ""},
        {plain, ""},
        {folder.Path(), ""},
        {"/bin/sh", folder / "no such folder"},
    };
    for (const Case& c : cases) {
        // None of these may come back as an exit code.
        EXPECT_EQ(RunProcessAndWait(c.program, {c.program, "-c", "exit 0"}, c.folder), std::nullopt)
            << c.program << " in " << c.folder;
    }
}

} // namespace
