// The hi-score screen: the ten places read from the game state, fading in
// one after another under a gliding glow, and the OK button.
#include "screens/hi_scores.h"

#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/message_manager.h"
#include "state/game_info.h"
#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace screenstest {
namespace {

HiScoresElem Entry(const std::string& name, int score, int stage, int round, int cycle)
{
    HiScoresElem entry;
    entry.name = name;
    entry.score = score;
    entry.stage = stage;
    entry.round = round;
    entry.cycle = cycle;
    return entry;
}

class HiScoresTest : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        m_scoresBefore = gameInfo.hiScores;
        // Pictures are sized so that layout and hit positions are predictable; the OK button gets
        // a picture for each of its three looks.
        pictures.Add("#HiScoresBackGround", 200, 100);
        for (const char* look : { "Normal", "Active", "Pressed" }) {
            pictures.Add(std::string("#HiScoresOk") + look, 60, 40);
        }
        // Only Country1 to Country7 exist, so stage values outside 1 to 7 must be mapped onto one
        // of these before lookup.
        for (int stage = 1; stage <= 7; ++stage) {
            texts.AddString("Country" + std::to_string(stage), "Land" + std::to_string(stage));
        }
        texts.AddString("Round", "Round");
        texts.AddString("Cycle", "Cycle");
        texts.AddString("HiScores", "Best players");
        texts.AddString("OtherTitle", "Hall of fame");
        samples.Add("HighScores");
        // Registers one effect named HiScores with the particle manager before the screen is
        // built.
        tinyxml2::XMLDocument effects;
        ASSERT_EQ(effects.Parse("<Effects><Effect name='HiScores'><ParticleSystem numOfParticles='2' "
                                "lifeInitial='9' startTime='9'/></Effect></Effects>"),
            tinyxml2::XML_SUCCESS);
        particleManager.ReadEffects(effects.RootElement());
        // The first two entries carry stage 0, stage 8 and round 0, which the screen has to turn
        // into valid country and round text.
        gameInfo.hiScores = { Entry("Ann", 900, 0, 0, 2), Entry("Bo", 500, 8, 7, 1), Entry("Cy", 100, 3, 2, 1) };
        // Build parses the XML and returns the screen by its name; setup stops at the assertion if
        // it is null.
        scores = Build<HiScores>("<HiScores name=\"HiScores\"/>", "HiScores");
        ASSERT_NE(scores, nullptr);
        // Drains the lines logged during setup, so a test that checks the log sees only its own.
        log.Take();
    }
    void TearDown() override
    {
        // gameInfo is shared state, so the table saved in SetUp is put back for later tests.
        gameInfo.hiScores = m_scoresBefore;
        ShopFixture::TearDown();
    }

    // Steps of 10 ms for that long.
    void Run(float seconds)
    {
        // lround keeps float error from dropping a step: Run(0.43) gives 43 steps, although 0.43f
        // * 100 may come out just under 43.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 100.0f)); ++i) {
            scores->Update(0.01f);
        }
    }

    HiScores* scores = nullptr;
    LogLines log;

private:
    std::vector<HiScoresElem> m_scoresBefore;
};

TEST_F(HiScoresTest, StartShowsTheTableInTenRowsWithCountryAndRoundMadeValid)
{
    // Start fills the rows from gameInfo and plays the HighScores sample once.
    scores->AcceptMessage(Message("Start"));
    EXPECT_EQ(samples.TakePlayed(), controlstest::Lines({ "HighScores" }));
    const std::vector<HiScoreRow>& rows = scores->GetRows();
    ASSERT_EQ(rows.size(), 10u);
    // Stage 0 and stage 8 both show Land1 and round 0 shows Round 1, while round 7 stays; cycle
    // and score are printed as plain decimal text.
    const struct {
        const char* name;
        const char* progress;
        const char* cycle;
        const char* score;
    } expected[] = {
        { "Ann", "Land1 - Round 1", "2", "900" },
        { "Bo", "Land1 - Round 7", "1", "500" },
        { "Cy", "Land3 - Round 2", "1", "100" },
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(rows[i].empty) << i;
        EXPECT_EQ(rows[i].name, expected[i].name) << i;
        EXPECT_EQ(rows[i].progress, expected[i].progress) << i;
        EXPECT_EQ(rows[i].cycle, expected[i].cycle) << i;
        EXPECT_EQ(rows[i].score, expected[i].score) << i;
    }
    // Rows go up the screen 30 apart: row 0 at y 310, row 9 at y 40; places 4 to 10 stay empty.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].pos, Point(40, 310 - 30 * static_cast<int>(i))) << i;
        EXPECT_EQ(rows[i].empty, i >= 3) << i;
    }
    EXPECT_TRUE(log.Take().empty()) << "places past the table are not looked up";
    EXPECT_EQ(scores->GetTitle(), "Best players");
    // With no Text element the title uses the HiScores string at (402, 490).
    EXPECT_EQ(scores->GetTitlePos(), Point(402, 490));
}

TEST_F(HiScoresTest, TheTitleComesFromTheTextElement)
{
    // The Text element sets both the title string key and its position.
    HiScores* other = Build<HiScores>(
        "<HiScores name=\"H\"><Text name=\"OtherTitle\"><position x=\"300\" y=\"450\"/></Text></HiScores>", "H");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetTitle(), "Hall of fame");
    EXPECT_EQ(other->GetTitlePos(), Point(300, 450));
}

TEST_F(HiScoresTest, RowsAppearAfterAThirdOfASecondAndThenEveryFifthAndFinish)
{
    scores->AcceptMessage(Message("Start"));
    // -1 marks a row not seen yet; a row counts as started once its appear value is 0 or more. The
    // 5 s cap ends the loop even if the screen never finishes.
    std::vector<float> shown(10, -1.0f);
    float t = 0.0f;
    while (!scores->IsFinished() && t < 5.0f) {
        scores->Update(0.01f);
        t += 0.01f;
        for (size_t i = 0; i < 10; ++i) {
            if (shown[i] < 0.0f && scores->GetRows()[i].appear >= 0.0f) {
                shown[i] = t;
            }
        }
    }
    for (size_t i = 0; i < 10; ++i) {
        // 0.36 and 0.18 are about 0.5 / 1.4 and 0.25 / 1.4, the scale used in the comment below,
        // so row 9 starts near 1.96 s.
        EXPECT_NEAR(shown[i], 0.36f + 0.18f * static_cast<float>(i), 0.015f) << i;
    }
    // The last row is whole (0.5 + 2.25 + 1) / 1.4 s after the start.
    EXPECT_TRUE(scores->IsFinished());
    EXPECT_NEAR(t, 2.68f, 0.02f);
    for (const HiScoreRow& row : scores->GetRows()) {
        // 2.0 is the appear value every row holds once it is fully shown.
        EXPECT_FLOAT_EQ(row.appear, 2.0f);
    }
}

TEST_F(HiScoresTest, TheGlowGlidesDownTheTableAndIsLetGoAtTheBottom)
{
    scores->AcceptMessage(Message("Start"));
    // The glide has not started after 0.43 s.
    Run(0.43f);
    EXPECT_FALSE(scores->GetGlide().IsRunning()) << "a quarter of its time it waits";
    Run(0.02f);
    ParticleEffect* glow = scores->GetGlide().Get();
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->posX, 400.0f);
    // posY follows 420 - 270 * (0.57 t - 0.25): at t = 0.45 that is about 418.2, within the 3 px
    // allowed.
    EXPECT_NEAR(glow->posY, 420.0f, 3.0f);
    Run(0.88f);
    // t is 0.43 + 0.02 + 0.88 = 1.33 s here, so the glow is about 137 px down, near y 283.
    EXPECT_NEAR(glow->posY, 420.0f - 270.0f * (-0.25f + 0.57f * 1.33f), 0.5f);
    EXPECT_EQ(scores->GetGlide().Get(), glow) << "one glow all the way";
    // 0.57 t - 0.25 reaches 1, a full 270 px down to y 150, near t = 2.19 s; at 2.23 s the glide
    // is over.
    Run(0.9f);
    EXPECT_FALSE(scores->GetGlide().IsRunning());
    // Ending the glide leaves the effect in the screen's effect list.
    EXPECT_FALSE(scores->GetEffects().IsEmpty()) << "let go, it dies out by itself";
}

TEST_F(HiScoresTest, FinishShowsEveryRowAtOnceAndLeavesTheGlowWhereItIs)
{
    scores->AcceptMessage(Message("Start"));
    Run(0.9f);
    ParticleEffect* glow = scores->GetGlide().Get();
    ASSERT_NE(glow, nullptr);
    const float y = glow->posY;
    // Finish at 0.9 s skips the fade-in for every row and stops the glide.
    scores->AcceptMessage(Message("Finish"));
    EXPECT_TRUE(scores->IsFinished());
    for (const HiScoreRow& row : scores->GetRows()) {
        EXPECT_FLOAT_EQ(row.appear, 2.0f);
    }
    Run(1.0f);
    // After Finish the glow is no longer moved, so a further second leaves its y unchanged.
    EXPECT_FLOAT_EQ(glow->posY, y);

    scores->AcceptMessage(Message("Clear"));
    // Clear removes every row.
    EXPECT_TRUE(scores->GetRows().empty());
}

TEST_F(HiScoresTest, ClicksReachOkOnlyWhileThereAreRows)
{
    // Each call draws, hovers, presses and releases at (402, 90), then reports whether exactly one
    // Ok press message was sent.
    auto clickOk = [this]() {
        scores->Draw();
        scores->MouseMove(Point(402, 90));
        EXPECT_FALSE(scores->MouseDown(Point(402, 90))) << "the layer's other widgets get the click too";
        scores->MouseUp(Point(402, 90));
        const controlstest::Lines messages = controlstest::TakeMessages();
        return std::count(messages.begin(), messages.end(), "Ok press") == 1;
    };
    // Before Start and after Clear there are no rows, and the OK button does not take the click.
    EXPECT_FALSE(clickOk()) << "before Start";
    scores->AcceptMessage(Message("Start"));
    EXPECT_TRUE(clickOk());
    scores->AcceptMessage(Message("Clear"));
    EXPECT_FALSE(clickOk()) << "after Clear";
}

TEST_F(HiScoresTest, RowsAreDrawnFadingInUnderTheTitle)
{
    // Each font gets its own texture, so the draws of each kind of text can be told apart.
    const Platform::GfxTexture panel = AddBlockFont("TextInPanel17");
    const Platform::GfxTexture title = AddBlockFont("NamePanel");
    AddBlockFont("HiScore");
    scores->AcceptMessage(Message("Start"));
    // The first row starts near 0.357 s, so 0.5 s is (0.5 - 0.357) * 1.4, about 0.2 of its fade.
    scores->Update(0.5f); // the first row at 0.2 of its fade
    TakeDraws();
    scores->Draw();
    std::vector<int> panelAlphas;
    int titleDraws = 0;
    for (const auto& draw : record.draws) {
        if (draw.texture == panel) {
            panelAlphas.push_back(AlphaOf(draw));
        }
        // The title does not fade with the rows and is drawn at full alpha.
        titleDraws += draw.texture == title ? 1 : 0;
        if (draw.texture == title) {
            EXPECT_EQ(AlphaOf(draw), 255);
        }
    }
    EXPECT_GT(titleDraws, 0);
    ASSERT_FALSE(panelAlphas.empty());
    // 1 - cos(0.1 pi) of 255; only the first row shows.
    const int expected = static_cast<int>((1.0f - std::cos(0.1f * 3.14159265f)) * 255.0f);
    for (int alpha : panelAlphas) {
        EXPECT_NEAR(alpha, expected, 1);
    }
    const auto background = DrawsOfPicture("#HiScoresBackGround");
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(Corner(background.front()), FPoint(300, 250));
}

// The least and greatest screen coordinate (0: x, 1: y) a drawn text reaches.
std::pair<float, float> ScreenRange(const FakeGfxRecord::Draw& draw, int axis)
{
    float least = std::numeric_limits<float>::max();
    float greatest = std::numeric_limits<float>::lowest();
    for (const auto& v : draw.vertices) {
        // The world matrix is read with its translation at index 12 plus axis: screen = m[axis] *
        // x + m[4 + axis] * y + m[12 + axis].
        const float at = draw.world[axis] * v.x + draw.world[4 + axis] * v.y + draw.world[12 + axis];
        least = std::min(least, at);
        greatest = std::max(greatest, at);
    }
    return { least, greatest };
}

// The left and right edges of a drawn text on the screen.
std::pair<float, float> Span(const FakeGfxRecord::Draw& draw)
{
    return ScreenRange(draw, 0);
}

// The bottom and top of a drawn text on the screen.
std::pair<float, float> Extent(const FakeGfxRecord::Draw& draw)
{
    return ScreenRange(draw, 1);
}

// Counts one glyph per six vertices of a draw.
int Glyphs(const FakeGfxRecord::Draw& draw)
{
    return static_cast<int>(draw.vertices.size() / 6);
}

// One filled row of the table as drawn: its texts in the order they are
// printed, a name in one draw a line.
struct DrawnRow {
    FakeGfxRecord::Draw place;
    std::vector<FakeGfxRecord::Draw> name;
    FakeGfxRecord::Draw progress;
    FakeGfxRecord::Draw cycle;
    FakeGfxRecord::Draw score;
};

// The first `count` rows among the draws of the two fonts of the rows
// (`panel` for the place, country and cycle, `big` for the name and score).
std::vector<DrawnRow> DrawnRows(const std::vector<FakeGfxRecord::Draw>& draws, Platform::GfxTexture panel,
    Platform::GfxTexture big, size_t count)
{
    // Keeps only the draws made with the two row fonts, so title and other texts do not break the
    // sequence read below.
    std::vector<FakeGfxRecord::Draw> texts;
    for (const auto& draw : draws) {
        if (draw.texture == panel || draw.texture == big) {
            texts.push_back(draw);
        }
    }
    std::vector<DrawnRow> rows;
    size_t n = 0;
    // next takes a draw only if it uses the expected font, so draws in an unexpected order end the
    // scan instead of being misread.
    const auto next = [&](Platform::GfxTexture font, FakeGfxRecord::Draw& into) {
        if (n < texts.size() && texts[n].texture == font) {
            into = texts[n++];
            return true;
        }
        return false;
    };
    // A row is read as one panel draw for the place, any number of big draws for the name, then
    // panel draws for country and cycle and a big one for the score. A short read stops the scan,
    // and the caller compares the count it gets.
    while (rows.size() < count) {
        DrawnRow row;
        if (!next(panel, row.place)) {
            break;
        }
        FakeGfxRecord::Draw line;
        while (next(big, line)) {
            row.name.push_back(line);
        }
        if (!next(panel, row.progress) || !next(panel, row.cycle) || !next(big, row.score)) {
            break;
        }
        rows.push_back(row);
    }
    return rows;
}

// Each text of a row is printed whole, on one line and at full size,
// centred on its column: the place at 0, the name at (100, -3), the country
// line at (245, 0), the cycle at (370, 0) and the score at (490, -3), from
// the row's position moved by (88, 110). How long a name may be is the
// sample data's matter (the new-player box), not the table's: a longer one
// runs into the next column.
TEST_F(HiScoresTest, EveryTextOfARowIsPrintedWholeAtFullSizeOnItsColumn)
{
    const Platform::GfxTexture panel = AddBlockFont("TextInPanel17");
    const Platform::GfxTexture big = AddBlockFont("HiScore");
    AddBlockFont("NamePanel");
    for (int stage = 1; stage <= 7; ++stage) {
        // Stage 4's long country line is meant to overflow into the cycle column.
        texts.AddString("Country" + std::to_string(stage), stage == 4 ? "A land of very many long words" : "Land");
    }
    // The second name is long and the third is made of wide letters, so both test how the name
    // column copes with width.
    gameInfo.hiScores = { Entry("Ann", 900, 1, 9, 2), Entry("Alexandra Wilson", 800, 4, 12, 1),
        Entry("WWWWWWWWWWWWWWWW", 700, 4, 3, 1) };
    scores->AcceptMessage(Message("Start"));
    // Finish shows every row, so all three rows are drawn.
    scores->AcceptMessage(Message("Finish"));
    TakeDraws();
    scores->Draw();
    const std::vector<DrawnRow> rows = DrawnRows(record.draws, panel, big, gameInfo.hiScores.size());
    ASSERT_EQ(rows.size(), gameInfo.hiScores.size());
    const auto glyphsOf = [](const std::string& text) {
        // Spaces are not counted, and the checks below expect no glyph draws for them.
        return static_cast<int>(text.size() - std::count(text.begin(), text.end(), ' '));
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const HiScoreRow& shown = scores->GetRows()[i];
        SCOPED_TRACE(shown.name);
        const DrawnRow& row = rows[i];
        ASSERT_EQ(row.name.size(), 1u) << "one line";
        const struct {
            const char* what;
            const FakeGfxRecord::Draw& draw;
            std::string text;
            float column;
            float lift;
        } columns[] = {
            { "place", row.place, std::to_string(i + 1), 0.0f, 0.0f },
            { "name", row.name.front(), shown.name, 100.0f, -3.0f },
            { "country", row.progress, shown.progress, 245.0f, 0.0f },
            { "cycle", row.cycle, "Cycle " + shown.cycle, 370.0f, 0.0f },
            { "score", row.score, shown.score, 490.0f, -3.0f },
        };
        for (const auto& c : columns) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(Glyphs(c.draw), glyphsOf(c.text)) << "printed whole";
            // A world[0] of 1 means the text was not scaled down horizontally.
            EXPECT_FLOAT_EQ(c.draw.world[0], 1.0f) << "at full size";
            // The drawn glyphs lie within the text's width: the last
            // letter's spacing is not drawn.
            const std::pair<float, float> span = Span(c.draw);
            // The centre is 88 + the row's x of 40 + the column; for the name that is 228.
            EXPECT_NEAR((span.first + span.second) / 2.0f, 88.0f + 40.0f + c.column, 1.5f);
            // The name and the score sit 3 lower than the place, measured at the bottom of each
            // text.
            EXPECT_FLOAT_EQ(Extent(c.draw).first - Extent(row.place).first, c.lift);
        }
        // For row 0, at y 310, the place's bottom is at 420.
        EXPECT_FLOAT_EQ(Extent(row.place).first, 110.0f + static_cast<float>(shown.pos.y));
    }
    // The long country line and the widest name reach into the next column.
    EXPECT_GT(Span(rows[1].progress).second, Span(rows[1].cycle).first);
    EXPECT_GT(Span(rows[2].name.front()).second, Span(rows[2].progress).first);
}

} // namespace
} // namespace screenstest
