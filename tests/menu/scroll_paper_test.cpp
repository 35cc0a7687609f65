/*
 * Exercises ScrollPaper, the panel that shows a rich text and an optional picture on a sheet
 * between two rolls, against a recording render device. ShowText queues new content and, over
 * calls to Update, runs the state through Closing (fade out) and Opening (fade in) back to Open;
 * SetText puts content in place at once. While a change runs, the sheet's half height eases toward
 * NeededHeight for the new content, and a roll clock drives the wobble and the edge scroll. Draw
 * shows prevText or text depending on state, clips to the sheet and must hand the device's view
 * back unchanged.
 */
#include "menu/scroll_paper.h"

#include "engine/core/math_utils.h"
#include "engine/render/font.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/text_table.h"
#include "tests/engine/render/text_test_support.h"
#include "tests/menu/menu_test_support.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using menutest::AlphaOf;
using menutest::BoxOf;
using Platform::GfxBlendFactor;

// The width is odd so the picture's half width shows the integer halving: 61 / 2 gives 30.
constexpr int kPictureWidth = 61;
constexpr int kPictureHeight = 50;

using menutest::ToWorld;
using menutest::WorldPoint;

// The paper's pictures, a picture for the content, a font that measures and
// prints ("Paper": 16 high, 10 a letter) and texts in it.
class ScrollPaperTest : public menutest::MenuDrawTest {
protected:
    void SetUp() override
    {
        menutest::MenuDrawTest::SetUp();
        // The checks below expect u and v ranges such as 210/256 and 30/32, so these textures are
        // taken as 256 wide and 32 high.
        LoadPictures({
            { "AltarPapper", 200, 400, 0 },
            { "MapTopPapper", 210, 30, 0 },
            { "MapBottomPapper", 210, 30, 0 },
            { "MapPapperSmall", 200, 19, 0 },
            { "RollShadeTop", 200, 10, 0 },
            { "AltarRollShadeBottom", 200, 10, 0 },
            { "PaperPicture", kPictureWidth, kPictureHeight, 0 },
        });
        // The font is written, loaded into the device for printing and registered with the text
        // fixture for layout, so measured and printed lines agree.
        texttest::WriteBlockFont("Paper");
        m_font = std::make_unique<Font>("Paper", false, 1.0f);
        ASSERT_TRUE(g_renderDevice.AddFont(*m_font));
        m_text.fonts.Add("Paper", texttest::BlockFont(16, 10, 4));
        picture = Core::g_resourceManager.GetTexture("#PaperPicture");
        ASSERT_NE(picture, nullptr);
        TakeLog();
    }

    void TearDown() override
    {
        // Fonts are cleared from the device before the Font that was passed to AddFont is
        // destroyed.
        g_renderDevice.ClearFonts();
        m_font.reset();
        menutest::MenuDrawTest::TearDown();
    }

    // A text of `lines` one-word lines, each 16 high.
    const RichText* Text(int lines)
    {
        // Each line is the word "ab" in a 180-wide box, so two lines measure 32. The fixture keeps
        // ownership, so the raw pointers handed to the paper outlive every draw.
        auto block = std::make_unique<RichText>();
        for (int i = 0; i < lines; ++i) {
            block->AddLine("ab", "Paper", 180, 1.0f);
        }
        block->Layout(true);
        m_texts.push_back(std::move(block));
        return m_texts.back().get();
    }

    std::vector<FakeGfxRecord::Draw> GlyphDraws(const std::vector<FakeGfxRecord::Draw>& draws)
    {
        std::vector<FakeGfxRecord::Draw> found;
        for (const FakeGfxRecord::Draw& draw : draws) {
            // A draw counts as text only if its texture handle is the font's. Draws with handle 0
            // never count, even when the font has no texture.
            if (m_font->GetTexture() != nullptr && draw.texture != 0
                && draw.texture == GlyphHandle()) {
                found.push_back(draw);
            }
        }
        return found;
    }

    Platform::GfxTexture GlyphHandle()
    {
        // The handle is learned by binding the font's texture and reading back the last bound one.
        // As a side effect, the device's last bound texture changes.
        m_font->GetTexture()->Bind();
        return g_renderDevice.GetLastBoundTexture();
    }

    // The drawn content: the text whose lines are printed now, null for none.
    static const RichText* Shown(const ScrollPaper& paper)
    {
        // While Opening, the incoming text is already being faded in; in every other state the
        // text on show is prevText.
        if (paper.state == ScrollPaper::Opening) {
            return paper.text;
        }
        return paper.prevText;
    }

    const RectangleTexture* picture = nullptr;

private:
    texttest::TextFixture m_text;
    std::unique_ptr<Font> m_font;
    std::vector<std::unique_ptr<RichText>> m_texts;
};

TEST_F(ScrollPaperTest, ItStandsAtItsAnchorAndStartsOpenWithNothingToShow)
{
    for (const bool lower : { false, true }) {
        SCOPED_TRACE(lower);
        ScrollPaper paper(lower);
        // The anchor is x 575 and y 280, or 327 for the lower paper.
        EXPECT_EQ(paper.x, 575);
        EXPECT_EQ(paper.y, lower ? 327 : 280);
        EXPECT_EQ(paper.state, ScrollPaper::Open);
        EXPECT_EQ(paper.prevText, nullptr);
        // The paper's own pictures use linear filtering.
        EXPECT_EQ(paper.paper->GetFilter(), kLinearFilter);
        EXPECT_EQ(paper.bottomShade->GetFilter(), kLinearFilter);
        // Drained so the next TakeDraws holds only this Draw.
        TakeDraws();
        paper.Draw(0.0f, 0.0f);
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        EXPECT_EQ(DrawsWith(draws, "AltarPapper").size(), 1u);
        // Open with no text, the sheet is drawn but no glyphs are.
        EXPECT_TRUE(GlyphDraws(draws).empty());
        // The top roll rests at the anchor plus the half height of 10.
        const std::vector<FakeGfxRecord::Draw> roll = DrawsWith(draws, "MapTopPapper");
        ASSERT_EQ(roll.size(), 1u);
        EXPECT_FLOAT_EQ(BoxOf(roll[0]).minY, static_cast<float>(paper.y) + 10.0f);
    }
}

TEST_F(ScrollPaperTest, TheNeededHeightAndThePicturesPlace)
{
    // Height is 16 per line plus 40, and a picture adds its height minus 70, here 50 - 70 = -20.
    // Two lines with a picture need 32 + 40 - 20 = 52; five need 80 + 40 - 20 = 100.
    const struct {
        int lines;
        bool withPicture;
        float height;
    } cases[] = {
        { 2, false, 32.0f + 40.0f },
        { 2, true, 32.0f + 40.0f + kPictureHeight - 70.0f },
        { 0, true, 40.0f + kPictureHeight - 70.0f },
        { 5, true, 80.0f + 40.0f + kPictureHeight - 70.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        ScrollPaper paper(false);
        const RichText* text = c.lines > 0 ? Text(c.lines) : nullptr;
        const RectangleTexture* shown = c.withPicture ? picture : nullptr;
        EXPECT_FLOAT_EQ(ScrollPaper::NeededHeight(text, shown), c.height);
        // SetText takes the height at once, so the target and half height agree with NeededHeight
        // without any Update.
        paper.SetText(text, shown);
        EXPECT_FLOAT_EQ(paper.targetHeight, c.height);
        EXPECT_FLOAT_EQ(paper.halfHeight, c.height / 2.0f);
        if (c.withPicture) {
            // Half the width to the left (integer halves), its top 60 above
            // the middle of the sheet.
            EXPECT_EQ(paper.picturePos,
                Point(-30, 60 + static_cast<int>(c.height / 2.0f) - kPictureHeight));
            // For a height of 52 the picture's y is 60 + 26 - 50 = 36, and SetText copies the
            // place into the previous slot as well.
            EXPECT_EQ(paper.prevPicturePos, paper.picturePos);
        }
    }
}

TEST_F(ScrollPaperTest, ShowTextRefusesTheTextLastAskedForEvenWhileItFadesIn)
{
    ScrollPaper paper(false);
    const RichText* a = Text(1);
    const RichText* b = Text(2);
    paper.SetText(a, nullptr);
    EXPECT_FALSE(paper.ShowText(a, picture)) << "the text shown";
    // A different text is accepted and starts the change.
    EXPECT_TRUE(paper.ShowText(b, nullptr));
    // Twelve updates of 0.05 s, 0.6 s in all, are expected to land partway through the fade-in.
    for (int frame = 0; frame < 12; ++frame) {
        paper.Update(0.05f);
    }
    ASSERT_EQ(paper.state, ScrollPaper::Opening);
    ASSERT_GT(paper.fade, 0.0f);
    ASSERT_LT(paper.fade, 1.0f);
    const float fade = paper.fade;
    // Asking again for b leaves the state and fade untouched instead of restarting them.
    EXPECT_FALSE(paper.ShowText(b, nullptr));
    EXPECT_EQ(paper.state, ScrollPaper::Opening);
    EXPECT_FLOAT_EQ(paper.fade, fade);
    EXPECT_EQ(paper.text, b);
    // The same text is refused whatever picture comes with it.
    EXPECT_FALSE(paper.ShowText(b, picture));
    // The refused request does not swap in its picture either.
    EXPECT_EQ(paper.picture, nullptr);
}

TEST_F(ScrollPaperTest, TheGuardRefusesUntilItRunsOutAndPinsTheContent)
{
    ScrollPaper paper(false);
    const RichText* a = Text(1);
    const RichText* b = Text(2);
    paper.SetText(a, nullptr);
    // A guard of 0.5 s pins the content and turns away other requests.
    paper.SetGuard(0.5f);
    EXPECT_TRUE(paper.pinned);
    EXPECT_FALSE(paper.ShowText(b, nullptr));
    EXPECT_EQ(paper.text, a);
    // 0.4 s of the guard used up.
    for (int frame = 0; frame < 4; ++frame) {
        paper.Update(0.1f);
    }
    EXPECT_FALSE(paper.ShowText(b, nullptr)) << "0.1 s of the guard left";
    EXPECT_TRUE(paper.pinned);
    // 0.11 s more takes the guard past its end, so b is accepted, the pin is released and the
    // close begins.
    paper.Update(0.11f);
    EXPECT_TRUE(paper.ShowText(b, nullptr));
    EXPECT_FALSE(paper.pinned);
    EXPECT_EQ(paper.state, ScrollPaper::Closing);
}

TEST_F(ScrollPaperTest, QuickRequestsFadeTheShownContentOutOnceAndOnlyTheLastIn)
{
    ScrollPaper paper(false);
    const RichText* a = Text(1);
    const RichText* b = Text(2);
    const RichText* c = Text(3);
    const RichText* d = Text(4);
    // b, c and d all come within 0.1 s, while a is still fading out.
    paper.SetText(a, nullptr);
    EXPECT_TRUE(paper.ShowText(b, nullptr));
    paper.Update(0.05f);
    EXPECT_TRUE(paper.ShowText(c, picture));
    paper.Update(0.05f);
    EXPECT_TRUE(paper.ShowText(d, nullptr));
    std::vector<const RichText*> shown { Shown(paper) };
    int turns = 0; // the fade changing direction
    float lastFade = paper.fade;
    // lastStep starts negative, so the first falling step is not counted as a turn; only a rising
    // step after falling ones is.
    float lastStep = -1.0f;
    for (int frame = 0; frame < 100; ++frame) {
        paper.Update(0.02f);
        // Each change of the drawn text is recorded once, so the list shows exactly what was ever
        // on the sheet.
        if (Shown(paper) != shown.back()) {
            shown.push_back(Shown(paper));
        }
        const float step = paper.fade - lastFade;
        if (step != 0.0f && (step > 0.0f) != (lastStep > 0.0f)) {
            ++turns;
            lastStep = step;
        }
        lastFade = paper.fade;
    }
    // b and c were never drawn: after a faded out, only d came in.
    EXPECT_EQ(shown, (std::vector<const RichText*> { a, d }));
    EXPECT_EQ(turns, 1) << "one fade out, then one fade in";
    EXPECT_EQ(paper.state, ScrollPaper::Open);
    EXPECT_EQ(paper.prevText, d);
    // c's picture was dropped along with c.
    EXPECT_EQ(paper.prevPicture, nullptr);
    EXPECT_FLOAT_EQ(paper.targetHeight, ScrollPaper::NeededHeight(d, nullptr));
}

TEST_F(ScrollPaperTest, ARequestWhileFadingInFadesTheHalfShownContentOutFromWhereItIs)
{
    ScrollPaper paper(false);
    const RichText* a = Text(1);
    const RichText* b = Text(2);
    const RichText* c = Text(3);
    paper.SetText(a, nullptr);
    paper.ShowText(b, picture);
    // Runs in 0.01 s steps until the fade-in of b is at least half way.
    while (paper.state != ScrollPaper::Opening || paper.fade < 0.5f) {
        paper.Update(0.01f);
    }
    const float fade = paper.fade;
    const Point place = paper.picturePos;
    // The new request turns round from the current fade. b becomes the previous content with its
    // picture and place, and the fade is not reset.
    EXPECT_TRUE(paper.ShowText(c, nullptr));
    EXPECT_EQ(paper.state, ScrollPaper::Closing);
    EXPECT_EQ(paper.prevText, b);
    EXPECT_EQ(paper.prevPicture, picture);
    EXPECT_EQ(paper.prevPicturePos, place);
    EXPECT_FLOAT_EQ(paper.fade, fade);
    paper.Update(0.01f);
    // Fading out runs at 3 per second, so 0.01 s takes 0.03 off.
    EXPECT_NEAR(paper.fade, fade - 0.03f, 1e-5f);
}

TEST_F(ScrollPaperTest, TheHeightEasesOverOneSecondWhileTheRollsWobbleAndTheEdgeScrolls)
{
    ScrollPaper paper(false);
    const RichText* a = Text(1);
    const RichText* b = Text(6);
    paper.SetText(a, nullptr);
    // from is the half height for one line and to the half height for six, both taken from
    // NeededHeight.
    const float from = paper.halfHeight;
    const float to = ScrollPaper::NeededHeight(b, nullptr) / 2.0f;
    paper.ShowText(b, nullptr);
    for (int frame = 0; frame < 5; ++frame) {
        paper.Update(0.1f);
    }
    // Halfway in time is halfway in height: the ease is the same at both ends.
    EXPECT_NEAR(paper.halfHeight, (from + to) / 2.0f, 1e-3f);
    EXPECT_NEAR(paper.time, 0.5f, 1e-5f);
    // The roll clock and edge scroll advance during the ease: 0.5 of clock and 38.5 of edge scroll
    // at the halfway point.
    EXPECT_NEAR(paper.edgeScroll, 38.5f, 1e-3f);
    for (int frame = 0; frame < 5; ++frame) {
        paper.Update(0.1f);
    }
    EXPECT_FLOAT_EQ(paper.heightT, 1.0f);
    EXPECT_NEAR(paper.halfHeight, to, 1e-4f);
    const float time = paper.time;
    const float edge = paper.edgeScroll;
    // Once heightT reaches 1 the roll clock and edge scroll stop, so a further 0.3 s changes
    // neither.
    paper.Update(0.3f);
    EXPECT_FLOAT_EQ(paper.time, time);
    EXPECT_FLOAT_EQ(paper.edgeScroll, edge);
}

// The rolls' quads wobble with the roll clock; the shades reset the blending
// before and after, the rolls take it as it is.
TEST_F(ScrollPaperTest, RollsWobbleWithTheirClockAndOnlyTheShadesResetTheBlending)
{
    ScrollPaper paper(false);
    paper.SetText(Text(2), nullptr);
    paper.time = 0.5f;
    // Additive blending is set beforehand to show which draws reset the blend and which inherit
    // it.
    g_renderDevice.SetBlendMode(kAdditiveBlending);
    TakeDraws();
    paper.Draw(0.0f, 0.0f);
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    const float t = 0.5f;
    // a and b are the two wobble offsets the top roll's corners take at roll time 0.5.
    const float a = 1.3f * std::sin(3.0f * t) * std::sin(2.5f * t + 3.3f);
    const float b = 1.3f * std::sin(4.0f * t) * std::sin(2.1f * t + 3.3f);
    const std::vector<FakeGfxRecord::Draw> top = DrawsWith(draws, "MapTopPapper");
    ASSERT_EQ(top.size(), 1u);
    const float px = 575.0f;
    const float py = 280.0f + paper.halfHeight;
    const std::vector<Platform::GfxVertex>& v = top[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // Each corner of the 210 by 30 top roll placed at (575, 280 + halfHeight) is shifted by plus
    // or minus a or b.
    const float expected[4][2] = {
        { px - b, py - a }, { px + 210.0f - b, py - a }, { px + a, py + 30.0f - a }, { px + 210.0f + b, py + 30.0f - b },
    };
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(v[k].x, expected[k][0], 1e-3f) << k;
        EXPECT_NEAR(v[k].y, expected[k][1], 1e-3f) << k;
    }
    // The last vertex's u and v cover 210 of 256 and 30 of 32 texels.
    EXPECT_NEAR(v[3].u, 210.0f / 256.0f, 1e-6f);
    EXPECT_NEAR(v[3].v, 30.0f / 32.0f, 1e-6f);
    // The top roll keeps the additive destination that was set before Draw.
    EXPECT_EQ(top[0].destination, GfxBlendFactor::One);
    const struct {
        const char* id;
        GfxBlendFactor destination;
    } blends[] = {
        { "MapTopPapper", GfxBlendFactor::One },
        { "RollShadeTop", GfxBlendFactor::InvSrcAlpha },
        { "MapBottomPapper", GfxBlendFactor::InvSrcAlpha },
        { "AltarRollShadeBottom", GfxBlendFactor::InvSrcAlpha },
    };
    for (const auto& blend : blends) {
        const std::vector<FakeGfxRecord::Draw> found = DrawsWith(draws, blend.id);
        ASSERT_EQ(found.size(), 1u) << blend.id;
        EXPECT_EQ(found[0].destination, blend.destination) << blend.id;
        // Every roll and shade is drawn fully opaque.
        EXPECT_EQ(AlphaOf(found[0]), 255) << blend.id;
    }
}

TEST_F(ScrollPaperTest, AfterSetTextThePanelIsOpenWithoutFadeOrWobble)
{
    ScrollPaper paper(false);
    // ShowText followed by 0.2 s of updates moves the roll clock off zero.
    paper.ShowText(Text(1), nullptr);
    paper.Update(0.2f);
    const float time = paper.time;
    const RichText* b = Text(3);
    // SetText cuts straight to Open, with the new content as prevText and the height already at
    // its target.
    paper.SetText(b, picture);
    EXPECT_EQ(paper.state, ScrollPaper::Open);
    EXPECT_EQ(paper.prevText, b);
    EXPECT_EQ(paper.prevPicture, picture);
    EXPECT_FLOAT_EQ(paper.heightT, 1.0f);
    for (int frame = 0; frame < 10; ++frame) {
        paper.Update(0.1f);
    }
    EXPECT_FLOAT_EQ(paper.time, time) << "the rolls stand";
    EXPECT_FLOAT_EQ(paper.halfHeight, ScrollPaper::NeededHeight(b, picture) / 2.0f);
    TakeDraws();
    paper.Draw(0.0f, 0.0f);
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // The content at full strength at once.
    const std::vector<FakeGfxRecord::Draw> shown = DrawsWith(draws, "PaperPicture");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(AlphaOf(shown[0]), 255);
    // Shown in full, the content fades out from full when the next comes.
    EXPECT_TRUE(paper.ShowText(Text(1), nullptr));
    paper.Update(0.1f);
    // From full, the fade-out loses 3 per second: 1 - 0.3 = 0.7 after 0.1 s.
    EXPECT_NEAR(paper.fade, 0.7f, 1e-5f);
}

TEST_F(ScrollPaperTest, TheClipFollowsTheOffsetButNeverPassesTheRightEdge)
{
    // Clip left is 573 plus the offset rounded down, and the fraction moves the content within the
    // clip: 10.5 gives 583 and 100.5, and -20.5 gives 552 and 100.5. The clip is 210 wide, so a
    // left of 590 puts its right edge at 800.
    const struct {
        float offset;
        int clipLeft;
        float contentX; // where the content's origin lies in the clip
    } cases[] = {
        { 0.0f, 573, 100.0f },
        { 10.5f, 583, 100.5f },
        { 17.0f, 590, 100.0f },
        // 18 would pass x 800: the sheet stops at 591 - x.
        { 30.0f, 589, 114.0f },
        { -20.5f, 552, 100.5f },
    };
    ScrollPaper paper(false);
    paper.SetText(Text(2), nullptr);
    // Half height truncated, since the clip rectangle is in whole pixels.
    const int h = static_cast<int>(paper.halfHeight);
    std::vector<float> rollX;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        TakeDraws();
        paper.Draw(c.offset, 123.0f);
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        const std::vector<FakeGfxRecord::Draw> sheet = DrawsWith(draws, "AltarPapper");
        ASSERT_EQ(sheet.size(), 1u);
        // The clip's bottom is 585 - h - 280 and its height 2h - 5.
        EXPECT_EQ(sheet[0].viewport, (Platform::GfxViewport { c.clipLeft, 585 - h - 280, 210, 2 * h - 5, 0, 0 }));
        // The sheet's lower-left corner (-100, -200) under the content's translation.
        const WorldPoint corner = ToWorld(sheet[0], sheet[0].vertices[0]);
        const WorldPoint origin = ToWorld(sheet[0], Platform::GfxVertex { 0, 0, 0, 0, 0, 0 });
        EXPECT_NEAR(corner.x - origin.x, -100.0f, 1e-3f);
        // The clip's own frame has its origin at the clip's lower-left corner,
        // half the clip left of and below the middle.
        EXPECT_NEAR(origin.x + 105.0f, c.contentX, 1e-3f);
        EXPECT_NEAR(origin.y + static_cast<float>(2 * h - 5) / 2.0f, static_cast<float>(h - 44), 1e-3f);
        const std::vector<FakeGfxRecord::Draw> roll = DrawsWith(draws, "MapBottomPapper");
        ASSERT_EQ(roll.size(), 1u);
        rollX.push_back(BoxOf(roll[0]).minX);
    }
    // The bottom roll's left edge is 575 - 4 = 571 in every case; only the sheet and content
    // follow the offset.
    for (float x : rollX) {
        EXPECT_FLOAT_EQ(x, 575.0f - 4.0f) << "the rolls stay";
    }
}

TEST_F(ScrollPaperTest, TheContentStandsAt70OrThirtyAboveThePicturesLowerEdge)
{
    ScrollPaper paper(false);
    const RichText* text = Text(1);
    // The first printed line's top, counted from the sheet's lower edge.
    auto lineTop = [&](const RectangleTexture* shown, int& pictureBottom) {
        paper.SetText(text, shown);
        TakeDraws();
        paper.Draw(0.0f, 0.0f);
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        const std::vector<FakeGfxRecord::Draw> sheet = DrawsWith(draws, "AltarPapper");
        const std::vector<FakeGfxRecord::Draw> glyphs = GlyphDraws(draws);
        EXPECT_EQ(sheet.size(), 1u);
        EXPECT_EQ(glyphs.size(), 1u);
        if (sheet.empty() || glyphs.empty()) {
            return 0.0f;
        }
        // The sheet's first vertex gives its lower edge, the base from which both heights are
        // measured.
        const float base = ToWorld(sheet[0], sheet[0].vertices[0]).y;
        float top = -1e9f;
        for (const Platform::GfxVertex& v : glyphs[0].vertices) {
            top = std::max(top, ToWorld(glyphs[0], v).y);
        }
        const std::vector<FakeGfxRecord::Draw> pictures = DrawsWith(draws, "PaperPicture");
        // -1 marks that no picture was drawn.
        pictureBottom = pictures.empty() ? -1 : static_cast<int>(ToWorld(pictures[0], pictures[0].vertices[0]).y - base);
        return top - base;
    };
    int noPicture = 0;
    const float plain = lineTop(nullptr, noPicture);
    EXPECT_EQ(noPicture, -1);
    int pictureBottom = 0;
    const float withPicture = lineTop(picture, pictureBottom);
    // The sheet's corner is 200 below the content's origin.
    EXPECT_EQ(pictureBottom, 200 + paper.picturePos.y);
    // The shift is picturePos.y + 30 - 70, so the line's top ends 30 above the picture's lower
    // edge instead of 70 above the content origin.
    EXPECT_FLOAT_EQ(withPicture - plain, static_cast<float>(paper.picturePos.y + 30 - 70));
    // The block hangs from its top at m.
    EXPECT_FLOAT_EQ(plain, 200.0f + 70.0f);
}

TEST_F(ScrollPaperTest, TheEdgeStripsScrollByAOneSixteenthOfTheEdgeScroll)
{
    ScrollPaper paper(false);
    paper.SetText(Text(1), nullptr);
    paper.ShowText(Text(3), nullptr);
    // A quarter second of easing leaves a non-zero edge scroll to read.
    paper.Update(0.25f);
    const float s = paper.edgeScroll / 16.0f;
    TakeDraws();
    paper.Draw(0.0f, 0.0f);
    const std::vector<FakeGfxRecord::Draw> strips = DrawsWith(TakeDraws(), "MapPapperSmall");
    ASSERT_EQ(strips.size(), 2u);
    // The top strip sits at (576, 287 + h), 19 high, and the bottom strip at (578, 289 - h), 18
    // high. Their v starts move in opposite directions by edgeScroll / 16, each covering 19 of 32
    // texels.
    const struct {
        float left;
        float bottom;
        float height;
        float v0;
    } expected[] = {
        { 576.0f, 287.0f + paper.halfHeight, 19.0f, s },
        { 578.0f, 289.0f - paper.halfHeight, 18.0f, -s },
    };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const menutest::DrawBox box = BoxOf(strips[i]);
        const WorldPoint lowerLeft = ToWorld(strips[i], Platform::GfxVertex { box.minX, box.minY, 0, 0, 0, 0 });
        EXPECT_NEAR(lowerLeft.x, expected[i].left, 1e-3f);
        EXPECT_NEAR(lowerLeft.y, expected[i].bottom, 1e-3f);
        EXPECT_NEAR(box.maxX - box.minX, 200.0f, 1e-3f);
        EXPECT_NEAR(box.maxY - box.minY, expected[i].height, 1e-3f);
        EXPECT_NEAR(box.minV, expected[i].v0, 1e-5f);
        EXPECT_NEAR(box.maxV, expected[i].v0 + 19.0f / 32.0f, 1e-5f);
        EXPECT_NEAR(box.maxU, 200.0f / 256.0f, 1e-6f);
    }
}

TEST_F(ScrollPaperTest, DrawingLeavesTheCallersViewAsItWas)
{
    ScrollPaper paper(false);
    paper.SetText(Text(2), picture);
    // A caller's own world push and translation, its viewport and its stack depths must all
    // survive Draw.
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(12.0f, 34.0f, 0.0f);
    const Platform::GfxViewport viewport = g_renderDevice.GetViewport();
    const glm::mat4 world = g_renderDevice.GetTransform(RenderDevice::World);
    const glm::mat4 projection = g_renderDevice.GetTransform(RenderDevice::Projection);
    const size_t depths[3] = { g_renderDevice.GetMatrixStackDepth(RenderDevice::World),
        g_renderDevice.GetMatrixStackDepth(RenderDevice::Projection), g_renderDevice.GetAlphaStackDepth() };
    paper.Draw(40.0f, 0.0f);
    EXPECT_EQ(g_renderDevice.GetViewport(), viewport);
    // The recorder sees the viewport put back as well, not only the device's getter.
    EXPECT_EQ(record.viewport, viewport);
    EXPECT_EQ(g_renderDevice.GetTransform(RenderDevice::World), world);
    EXPECT_EQ(g_renderDevice.GetTransform(RenderDevice::Projection), projection);
    EXPECT_EQ(g_renderDevice.GetMatrixMode(), RenderDevice::World);
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), depths[0]);
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::Projection), depths[1]);
    EXPECT_EQ(g_renderDevice.GetAlphaStackDepth(), depths[2]);
    // Balances the push made above.
    g_renderDevice.PopMatrix();
}

// Without its pictures, texts or content the paper measures nothing,
// draws what it has and never reaches through a null.
TEST_F(ScrollPaperTest, MissingPicturesAndTextsAreDrawnAsNothing)
{
    // With every resource destroyed, construction logs each picture id it cannot find and leaves
    // its pointers null.
    Core::g_resourceManager.DestroyAll();
    TakeLog();
    ScrollPaper paper(false);
    const std::string log = TakeLog();
    for (const char* id : { "MapTopPapper", "MapBottomPapper", "AltarPapper", "MapPapperSmall", "RollShadeTop",
             "AltarRollShadeBottom" }) {
        EXPECT_NE(log.find(id), std::string::npos) << id;
    }
    EXPECT_EQ(paper.paper, nullptr);
    // With neither text nor picture the height is the base 40.
    EXPECT_FLOAT_EQ(ScrollPaper::NeededHeight(nullptr, nullptr), 40.0f);
    EXPECT_FALSE(paper.ShowText(nullptr, nullptr)) << "no text is the text last asked for";
    const RichText* a = Text(2);
    EXPECT_TRUE(paper.ShowText(a, nullptr));
    // 1.5 s of updates and draws with null pictures runs the change through to Open, with a shown.
    for (int frame = 0; frame < 30; ++frame) {
        paper.Update(0.05f);
        paper.Draw(0.0f, 0.0f);
    }
    EXPECT_EQ(paper.prevText, a);
    // Asking for no text after a is accepted and reaches Open within two seconds; after that
    // nothing is drawn and the half height is 40 / 2 = 20.
    EXPECT_TRUE(paper.ShowText(nullptr, nullptr));
    paper.Update(1.0f);
    paper.Update(1.0f);
    EXPECT_EQ(paper.state, ScrollPaper::Open);
    TakeDraws();
    paper.Draw(0.0f, 0.0f);
    EXPECT_TRUE(TakeDraws().empty());
    EXPECT_FLOAT_EQ(paper.halfHeight, 20.0f);
}

TEST_F(ScrollPaperTest, APaperTextIsFoundByItsIdAndAMissingOneIsLogged)
{
    std::map<std::string, RichText> texts;
    texts["Known"] = RichText("ab", "Paper", 180, 1.0f);
    // FindPaperText looks ids up in the table set here. The table is unset at the end because it
    // points at this test's local map.
    TextTable::SetFormattedTexts(&texts);
    EXPECT_EQ(FindPaperText("Known"), &texts["Known"]);
    // A found id logs nothing, while a missing one is logged by its id and gives null.
    EXPECT_EQ(TakeLog().find("Known"), std::string::npos);
    EXPECT_EQ(FindPaperText("StoneStory9"), nullptr);
    EXPECT_NE(TakeLog().find("StoneStory9"), std::string::npos);
    TextTable::SetFormattedTexts(nullptr);
}

} // namespace
