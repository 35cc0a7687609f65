/*
 * Tests the bonus scroll that shows a country's god and crystal. They cover four things: how
 * countries 1 to 7 map to pictures and text ids, how a country outside that range is logged and
 * cleared, how the turn's progress eases over two seconds, and where each picture lands under
 * different display modes. The fixture registers every picture the scroll asks for at fixed sizes.
 * The display-mode test registers them again after each back-buffer switch.
 */
#include "hidden/bonus_scroll.h"

#include "engine/render/render_device.h"

#include "tests/hidden/hidden_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Ordered so that country n uses entry n - 1, as the first test's cases show.
const char* const kGods[] = {"mars", "apollo", "aphrodite", "el", "semiramis", "amun", "elissa"};

class BonusScrollTest : public hiddentest::HiddenFixture {
protected:
    void SetUp() override
    {
        HiddenFixture::SetUp();
        AddPictures();
    }

    // The scroll's pictures on the device as it is now.
    void AddPictures()
    {
        pictures.Add("#MapPapper", 205, 185);
        pictures.Add("#MapPapperSmall", 200, 19);
        pictures.Add("#MapTopPapper", 210, 24);
        pictures.Add("#MapBottomPapper", 210, 24);
        for (const char* god : kGods) {
            pictures.Add(std::string("#god-") + god, 120, 150);
            // Each god has a second picture with the "-crystal" suffix, at the same size.
            pictures.Add(std::string("#god-") + god + "-crystal", 120, 150);
        }
    }
};

TEST_F(BonusScrollTest, EachCountryShowsItsGodAndCrystal)
{
    const struct {
        int country;
        const char* god;
        const char* land;
    } cases[] = {{1, "mars", "Rome"}, {2, "apollo", "Greece"}, {3, "aphrodite", "Troy"}, {4, "el", "Phoenicia"},
        {5, "semiramis", "Babylon"}, {6, "amun", "Egypt"}, {7, "elissa", "Carthage"}};
    BonusScroll scroll;
    for (const auto& c : cases) {
        scroll.SetCountry(c.country);
        EXPECT_EQ(scroll.GetGodPicture(), pictures.Get(std::string("#god-") + c.god)) << c.country;
        EXPECT_EQ(scroll.GetCrystalPicture(), pictures.Get(std::string("#god-") + c.god + "-crystal")) << c.country;
        EXPECT_EQ(scroll.GetGodTextId(), std::string("BonusGod") + c.land);
        EXPECT_EQ(scroll.GetCrystalTextId(), std::string("BonusCrystal") + c.land);
    }
}

// For every out-of-range value the scroll returns null pictures and empty text ids, and the log
// names the country.
TEST_F(BonusScrollTest, ACountryOutsideOneToSevenIsLoggedAndShowsNothing)
{
    BonusScroll scroll;
    for (int country : {0, 8, -1}) {
        // A valid country is set first, so each bad value must clear the pictures and ids it left
        // behind.
        scroll.SetCountry(1);
        // The log's length is taken first, so the search below looks only at text written by this
        // call.
        const size_t before = workspace.LogText().size();
        scroll.SetCountry(country);
        EXPECT_EQ(scroll.GetGodPicture(), nullptr) << country;
        EXPECT_EQ(scroll.GetCrystalPicture(), nullptr) << country;
        EXPECT_EQ(scroll.GetGodTextId(), "") << country;
        EXPECT_EQ(scroll.GetCrystalTextId(), "") << country;
        EXPECT_NE(workspace.LogText().find("no country " + std::to_string(country), before), std::string::npos);
        // Drawn without its pictures and without a fault.
        scroll.Draw();
    }
}

// Progress stays 0 until Start is called, and each Update advances the clock by its step.
TEST_F(BonusScrollTest, TheScrollTurnsEasedOverTwoSeconds)
{
    BonusScroll scroll;
    scroll.SetCountry(1);
    scroll.Update(1.0f);
    EXPECT_EQ(scroll.GetProgress(), 0.0f) << "not started";
    scroll.Start();
    const struct {
        float step;
        float progress;
        bool running;
    } steps[] = {{0.5f, 0.125f, true}, {0.5f, 0.5f, true}, {0.5f, 0.875f, true}, {1.0f, 1.0f, false}};
    for (const auto& step : steps) {
        scroll.Update(step.step);
        EXPECT_FLOAT_EQ(scroll.GetProgress(), step.progress);
        EXPECT_EQ(scroll.IsRunning(), step.running);
    }

    // One long step ends exactly at the crystal; a new country starts over.
    scroll.SetCountry(2);
    // Changing the country resets the progress.
    EXPECT_EQ(scroll.GetProgress(), 0.0f);
    scroll.Start();
    scroll.Update(5.0f);
    EXPECT_EQ(scroll.GetProgress(), 1.0f);
    EXPECT_FALSE(scroll.IsRunning());

    scroll.SetCountry(3);
    // ShowCrystal puts the scroll at the crystal end without Start or Update.
    scroll.ShowCrystal();
    EXPECT_EQ(scroll.GetProgress(), 1.0f);
}

TEST_F(BonusScrollTest, TheScrollLandsAtTheSamePlacesInEveryDisplayMode)
{
    const struct {
        const char* name;
        int width;
        int height;
        bool fullScreen;
    } modes[] = {{"4:3 full screen", 1024, 768, true}, {"wide full screen", 1920, 1080, true},
        {"window", 1920, 1080, false}};
    // Logical places of the lower-left corners at progress 0: the paper at
    // the scroll's place (-50, 321), the edges and rolls one point left of
    // and below theirs, the god at (0, 10) in the window at (32, 356).
    const struct {
        const char* id;
        size_t draw;
        FPoint place;
        float tolerance;
    } expected[] = {
        {"#MapPapper", 0, FPoint(22.0f, 336.0f), 0.01f},
        {"#MapPapperSmall", 0, FPoint(26.0f, 509.0f), 0.01f},
        {"#MapPapperSmall", 1, FPoint(26.0f, 333.0f), 0.01f},
        {"#MapTopPapper", 0, FPoint(24.0f, 502.0f), 0.01f},
        {"#MapBottomPapper", 0, FPoint(19.0f, 323.0f), 0.01f},
        // Inside the clip the window's corner and size are whole pixels.
        {"#god-mars", 0, FPoint(32.0f, 366.0f), 1.5f},
        {"#god-mars-crystal", 0, FPoint(32.0f, 186.0f), 1.5f},
    };
    for (const auto& mode : modes) {
        UseBackBuffer(mode.width, mode.height, mode.fullScreen);
        AddPictures();
        RenderDevice& device = g_renderDevice;
        if (mode.fullScreen) {
            // In full screen a 4:3 area is centred. For 1024 x 768 the width is 1024 with offset
            // 0. For 1920 x 1080 the width is 768 * 800 / 600... rather 1080 * 800 / 600 = 1440,
            // with offset (1920 - 1440) / 2 = 240.
            const int width = mode.height * 800 / 600;
            device.PushWideOrtho((mode.width - width) / 2, 0, width, mode.height);
        } else {
            device.PushOrtho();
        }
        // The device view is saved here, and the check after Draw shows that Draw leaves it as it
        // found it.
        const hiddentest::DeviceView before = hiddentest::CurrentDeviceView();

        BonusScroll scroll;
        scroll.SetCountry(1);
        // Earlier draws are dropped so that draw indices count only this scroll's draws.
        record.draws.clear();
        scroll.Draw();
        hiddentest::ExpectDeviceViewAsBefore(before, mode.name);

        for (const auto& e : expected) {
            const auto draws = hiddentest::DrawsOf(record, HandleOf(e.id));
            ASSERT_GT(draws.size(), e.draw) << mode.name << " " << e.id;
            const auto& draw = draws[e.draw];
            // Maps the first vertex of the draw back to logical coordinates. The expected places
            // then stay the same in every mode.
            const FPoint landed = hiddentest::LogicalPlace(
                draw, draw.vertices[0].x, draw.vertices[0].y, device.GetWidth(), device.GetHeight(), mode.fullScreen);
            EXPECT_NEAR(landed.x, e.place.x, e.tolerance) << mode.name << " " << e.id;
            EXPECT_NEAR(landed.y, e.place.y, e.tolerance) << mode.name << " " << e.id;
        }
        // Restores the projection pushed above and the world matrix mode, so the next mode starts
        // from a plain device.
        device.PopOrtho();
        device.SetMatrixMode(RenderDevice::World);
    }
}

} // namespace
