/*
 * Checks the movie test widget's click cycle. When idle it draws the word "stopped" in the arial
 * block font; a click loads its movie, and a later click or the movie's end unloads it. The
 * fixture registers that font and keeps its device texture. SaysStopped redraws into an emptied
 * record to recognise the text.
 */
#include "screens/movie/movie_test_widget.h"

#include "engine/render/font.h"
#include "engine/render/render_device.h"

#include "tests/engine/render/text_test_support.h"
#include "tests/screens/movie/movie_test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using movietest::Handle;
using movietest::MovieFixture;
using movietest::WorldPoint;

class MovieTestWidgetTest : public MovieFixture {
protected:
    void SetUp() override
    {
        MovieFixture::SetUp();
        // Every glyph advances 10: "stopped" is 70 wide.
        texttest::WriteBlockFont("arial");
        Font font("arial", false, 1.0f);
        ASSERT_TRUE(g_renderDevice.AddFont(font));
        // The font's device handle tells the text draw apart from movie pictures.
        m_arial = Handle(*font.GetTexture());
    }

    // Whether the last draw said "stopped": seven glyphs, right-aligned at
    // (100, 10).
    bool SaysStopped()
    {
        // Emptied first so only this Draw's output is judged.
        record.draws.clear();
        widget.Draw();
        if (record.draws.size() != 1 || record.draws[0].texture != m_arial
            || record.draws[0].vertices.size() != 7 * 6) {
            return false;
        }
        const FPoint first = WorldPoint(record.draws[0], record.draws[0].vertices[0].x, record.draws[0].vertices[0].y);
        return first.x == 31.0f && first.y == 10.0f;
    }

    // Within a fixture "Test" names the fixture's base.
    ::Test widget { "Movie", nullptr };

private:
    Platform::GfxTexture m_arial = 0;
};

TEST_F(MovieTestWidgetTest, WithoutItsMovieAClickEndsAtTheFirstUpdate)
{
    EXPECT_TRUE(SaysStopped());
    EXPECT_FALSE(widget.MouseDown(Point(400, 300)));
    EXPECT_TRUE(widget.GetPlayer().IsLoaded());
    EXPECT_FALSE(widget.GetPlayer().Paused());
    // No movie file is written here, so the first update unloads the player again without logging
    // an error.
    widget.Update(0.016f);
    EXPECT_FALSE(widget.GetPlayer().IsLoaded());
    EXPECT_TRUE(SaysStopped());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(MovieTestWidgetTest, AClickPlaysTheMovieAndASecondClickStopsIt)
{
    movietest::WritePicture("video/ball.png", 8, 8, 255, 255, 255, 255);
    // Keys at frames 0 and 10 over one second move the ball's x linearly from 0 to 100, so it is
    // at 50 after 0.5 s.
    WriteWholeFile("video/666.xml", R"(<movie duration="1" x="0" y="0" width="800" height="600" frameCount="11">
        <Resources><texture id="ball" path="video\ball.png"/></Resources>
        <objects><picture id="ball" resId="ball"><x><key t="0" value="0" linear="true"/>
            <key t="10" value="100" linear="true"/></x></picture></objects></movie>)");
    EXPECT_FALSE(widget.MouseDown(Point(10, 10)));
    widget.Update(0.5f);
    EXPECT_FLOAT_EQ(widget.GetPlayer().GetTime(), 0.5f);
    EXPECT_FALSE(SaysStopped());
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_NEAR(WorldPoint(record.draws[0], 0.0f, 0.0f).x, 50.0f, 1e-3f);

    EXPECT_FALSE(widget.MouseDown(Point(10, 10)));
    EXPECT_FALSE(widget.GetPlayer().IsLoaded());
    EXPECT_TRUE(SaysStopped());

    // Played to its end, the movie goes by itself.
    widget.MouseDown(Point(10, 10));
    // A third click restarts from time 0; after a full second the player is still loaded, and the
    // next update ends it.
    EXPECT_FLOAT_EQ(widget.GetPlayer().GetTime(), 0.0f);
    widget.Update(1.0f);
    EXPECT_TRUE(widget.GetPlayer().IsLoaded());
    widget.Update(0.02f);
    EXPECT_TRUE(SaysStopped());
    EXPECT_TRUE(ErrorLines().empty());
}

} // namespace
