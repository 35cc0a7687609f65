// The extras: the soundtrack and wallpaper folders made when missing and
// shown by the desktop's opener, and the screensaver button left to the
// scripts.
#include "screens/shop/extras_widget.h"

#include "tests/screens/screens_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace screenstest {
namespace {

class ExtrasWidgetTest : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        for (const char* stem : { "#screensavers", "#soundtrack", "#wallpapers" }) {
            for (const char* look : { "_normal", "_active", "_pressed" }) {
                pictures.Add(std::string(stem) + look, 100, 60);
            }
        }
        panel = std::make_unique<ExtrasWidget>("Extras", nullptr);
    }
    void TearDown() override
    {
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
        ASSERT_FALSE(std::filesystem::exists(folder));
        panel->AcceptMessage(Message(c.button, "press"));
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << c.button;
        WriteWholeFile(folder + "/track.ogg", "kept");
        panel->AcceptMessage(Message(c.button, "press"));
        EXPECT_EQ(opened, std::vector<std::string>({ folder, folder })) << c.button;
        EXPECT_TRUE(std::filesystem::exists(folder + "/track.ogg")) << c.button;
        opened.clear();
    }
}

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
    while (deep.size() < 400) {
        deep += "a_long_folder_name_of_the_game/";
    }
    std::filesystem::create_directories(deep);
    ASSERT_EQ(chdir(deep.c_str()), 0);
    panel->AcceptMessage(Message("Wallpapers", "press"));
    EXPECT_TRUE(std::filesystem::is_directory(deep + "Wallpapers"));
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
    panel->MouseMove(Point(10, 10));
    EXPECT_FALSE(panel->MouseDown(Point(10, 10)));
}

} // namespace
} // namespace screenstest
