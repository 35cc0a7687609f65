// The extras: the soundtrack and wallpaper folders made when missing and
// shown by the desktop's opener, and the screensaver button left to the
// scripts.
#include "screens/shop/extras_widget.h"

#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace screenstest {
namespace {

// The fixture gives each test a fresh ExtrasWidget. Each test compares what it expects against the
// fixture's `opened` list of paths handed to the opener, and against folders under Folder().
class ExtrasWidgetTest : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        // Each of the three button stems gets its three looks at 100 x 60. That size is the hit
        // area that ButtonsTakeTheMouseInTheirOrder aims at.
        for (const char* stem : { "#screensavers", "#soundtrack", "#wallpapers" }) {
            for (const char* look : { "_normal", "_active", "_pressed" }) {
                pictures.Add(std::string(stem) + look, 100, 60);
            }
        }
        panel = std::make_unique<ExtrasWidget>("Extras", nullptr);
    }
    void TearDown() override
    {
        // A test may change the current folder, as AFolderBelowALongCurrentFolderIsMadeWhole does.
        // So it is set back to Folder() before the fixture tears down, and teardown stops if that
        // fails.
        ASSERT_EQ(chdir(Folder().c_str()), 0);
        ShopFixture::TearDown();
    }

    std::unique_ptr<ExtrasWidget> panel;
};

TEST_F(ExtrasWidgetTest, TheFirstPressMakesTheFolderAndOpensItTheSecondOnlyOpens)
{
    struct Case {
        const char* button;
    } cases[] = { { "Soundtrack" }, { "Wallpapers" } };
    for (const Case& c : cases) {
        const std::string folder = Folder() + c.button;
        // The folder must be absent at the start, or the first press would only open it and the
        // creation would go untested.
        ASSERT_FALSE(std::filesystem::exists(folder));
        panel->AcceptMessage(Message(c.button, "press"));
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << c.button;
        // A file placed inside the folder shows that the second press neither makes the folder
        // again nor empties it.
        WriteWholeFile(folder + "/track.ogg", "kept");
        panel->AcceptMessage(Message(c.button, "press"));
        EXPECT_EQ(opened, std::vector<std::string>({ folder, folder })) << c.button;
        EXPECT_TRUE(std::filesystem::exists(folder + "/track.ogg")) << c.button;
        // Cleared so that the next button's expectation sees only its own two opens.
        opened.clear();
    }
}

// Whatever already stands at the folder's name without being a real folder is refused. Each press
// logs exactly one line naming the path and the reason, opens nothing and creates nothing.
TEST_F(ExtrasWidgetTest, OnlyAFolderOfItsOwnIsOpenedNeverAFileOrALink)
{
    TempFolder elsewhere;
    struct Case {
        const char* what;
        const char* logged;
        void (*make)(const std::string& path, const std::string& elsewhere);
    } cases[] = {
        { "a file", "is not a folder", [](const std::string& path, const std::string&) { WriteWholeFile(path, "x"); } },
        { "a program", "is not a folder",
            [](const std::string& path, const std::string&) {
                WriteWholeFile(path, "#!/bin/sh\ntouch ran\n");
                // Owner permissions make the script executable, so this case covers a runnable
                // program at the folder's name and not only a data file.
                std::filesystem::permissions(path, std::filesystem::perms::owner_all);
            } },
        { "a link to another folder", "is a link",
            [](const std::string& path, const std::string& other) { std::filesystem::create_directory_symlink(other, path); } },
        { "a link to a folder of the game's", "is a link",
            [](const std::string& path, const std::string&) {
                // The link points to a real folder beside it, inside the game's own folder. It is
                // still refused because the name itself is a link.
                std::filesystem::create_directory(path + "-real");
                std::filesystem::create_directory_symlink(path + "-real", path);
            } },
        { "a link to nothing", "is a link",
            [](const std::string& path, const std::string& other) {
                // A dangling link. The check below makes sure no folder was made at its target.
                std::filesystem::create_symlink(other + "/none", path);
            } },
    };
    for (const Case& c : cases) {
        for (const char* button : { "Soundtrack", "Wallpapers" }) {
            SCOPED_TRACE(std::string(c.what) + " named " + button);
            const std::string path = Folder() + button;
            c.make(path, elsewhere.Path());
            LogLines log;
            panel->AcceptMessage(Message(button, "press"));
            EXPECT_TRUE(opened.empty()) << ::testing::PrintToString(opened);
            const std::vector<std::string> lines = log.Take();
            ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
            EXPECT_NE(lines[0].find(path + " " + c.logged), std::string::npos) << lines[0];
            EXPECT_FALSE(std::filesystem::exists(elsewhere / "none")) << "nothing is made where a link points";
            // std::filesystem::remove deletes a link itself and never its target. remove_all of
            // the "-real" folder does nothing for the cases that made none.
            std::filesystem::remove(path);
            std::filesystem::remove_all(path + "-real");
            opened.clear();
        }
    }
}

// A Screensavers press, a non-press state from Soundtrack, and messages that are not button
// states: none of them opens or creates anything.
TEST_F(ExtrasWidgetTest, OtherMessagesOpenNothing)
{
    for (const Message& message : { Message("Screensavers", "press"), Message("Soundtrack", "down"),
             Message("Upload"), Message("Appear") }) {
        panel->AcceptMessage(message);
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(std::filesystem::exists(Folder() + "Soundtrack"));
}

TEST_F(ExtrasWidgetTest, AFolderBelowALongCurrentFolderIsMadeWhole)
{
    std::string deep = Folder();
    // Each segment adds 31 characters until the path passes 400.
    while (deep.size() < 400) {
        deep += "a_long_folder_name_of_the_game/";
    }
    std::filesystem::create_directories(deep);
    ASSERT_EQ(chdir(deep.c_str()), 0);
    panel->AcceptMessage(Message("Wallpapers", "press"));
    EXPECT_TRUE(std::filesystem::is_directory(deep + "Wallpapers"));
    // The expected path is built from current_path(), so it takes the form the system reports for
    // the new current folder.
    EXPECT_EQ(opened, std::vector<std::string>({ std::filesystem::current_path().string() + "/Wallpapers" }));
}

TEST_F(ExtrasWidgetTest, ButtonsTakeTheMouseInTheirOrder)
{
    panel->Draw();
    // Soundtrack is centred at (228, 210), 100 x 60.
    panel->MouseMove(Point(228, 210));
    EXPECT_TRUE(panel->MouseDown(Point(228, 210)));
    EXPECT_TRUE(panel->GetSoundtrack().IsPressed());
    EXPECT_FALSE(panel->GetScreensavers().IsPressed());
    panel->MouseUp(Point(228, 210));
    // (10, 10) lies outside every 100 x 60 button, so the press is not taken.
    panel->MouseMove(Point(10, 10));
    EXPECT_FALSE(panel->MouseDown(Point(10, 10)));
}

} // namespace
} // namespace screenstest
