// The match-3 field drawn through the recording device: the order of the
// screen's layers, the sun, the tiles' flip and the grid's fade at the end
// of a level.
#include "effects/game_effect.h"
#include "match3/match3_field.h"
#include "state/game_info.h"
#include "gui/controls/hint_window.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/match3/display_test_support.h"
#include "tests/match3/match3_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using texteffecttest::PictureSize;

// The field's pictures (textures are the next powers of two).
const PictureSize kFieldPictures[] = {
    { "scope_tex1", 512, 256 },
    { "FieldBG_1", 440, 440 }, // 512 x 512
    { "squares_texture", 512, 256 },
    { "SunSimvolBack", 60, 60 }, // 64 x 64
    { "SunSimvol", 60, 60 },
    { "SunSimvol1", 16, 16 },
    { "SunSimvol2", 16, 16 },
    { "SunSimvol3", 16, 16 },
    { "SunSimvol4", 16, 16 },
    { "SunSimvol5", 16, 16 },
    { "SunSimvol6", 16, 16 },
    { "SunSimvol7", 16, 16 },
    { "ShadePanel", 16, 16 },
    { "LeftPanel", 16, 16 },
    { "TopPanel", 16, 16 },
    { "RightPanel", 16, 16 },
    { "BottomPanel", 16, 16 },
    { "FramePiece", 8, 8 },
    { "HintWindow", 64, 64 },
};

// An effect of one of the field's lists that notes where among the draws
// it was drawn.
class Marker : public GameEffect {
public:
    // The duration of 1 is never used up, because IsFinished always returns false and the marker
    // stays in its list.
    Marker(const std::string& label, const FakeGfxRecord& record, std::vector<std::pair<size_t, std::string>>& marks)
        : GameEffect(label, 1.0f), m_record(record), m_marks(marks)
    {
    }
    void Update(float) override {}
    bool IsFinished() override { return false; }
    // Notes how many draws were recorded before it. A mark of i means the effect drew after draw
    // i-1 and before draw i.
    void Draw() override { m_marks.emplace_back(m_record.draws.size(), name); }

private:
    // Both are references: the record and the marks vector must outlive the marker for as long as
    // it stays in an effect list.
    const FakeGfxRecord& m_record;
    std::vector<std::pair<size_t, std::string>>& m_marks;
};

// A vertex through a row-vector matrix as the device stores it.
glm::vec4 Through(const float (&m)[16], const glm::vec4& v)
{
    // Row-vector layout: w multiplies m[12..14], so the translation sits there, which is why MoveX
    // and MoveY read world[12] and world[13]. For example, (5, 0, 0, 1) through a matrix with
    // m[12] = 100 gives x = 105.
    return glm::vec4(v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12],
        v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13], v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14],
        v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]);
}

// A field with its pictures and fonts, the board laid out from a board
// text at (100, 100) with its frame built, ready to draw.
class FieldDrawTest : public displaytest::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // The field uses its own table, not kPictures, and LoadContent is not called, so the
        // counter font is never loaded here.
        std::vector<PictureSize> pictures(std::begin(kFieldPictures), std::end(kFieldPictures));
        texteffecttest::LoadFontsAndPictures({}, { "ScoreBig", "bonus", "CountryName", "TextInPanel20" }, pictures);
        field = std::make_unique<Match3>("GameField", nullptr, info);
        match3test::PrepareBoard(*field, random);
        // The resource manager's ids take a "#" prefix, unlike the bare ids that PictureHandle
        // takes.
        field->scopeTexture = Core::g_resourceManager.GetTexture("#scope_tex1");
        field->fieldBackground = Core::g_resourceManager.GetTexture("#FieldBG_1");
        // Discards the log lines from loading and preparing the board.
        log.Take();
    }

    void TearDown() override
    {
        // Resources are released before the field is destroyed. previewMode is class-wide, so it
        // is reset here, or the next test would start in preview.
        field->ReleaseResources();
        field.reset();
        Match3::previewMode = false;
        DisplayTest::TearDown();
    }

    void Board(const std::vector<std::string>& rows)
    {
        // Drops the cells PrepareBoard made, so the board holds only the given rows.
        field->ReleaseCells();
        match3test::BuildBoard(*field, rows);
        field->fieldOrigin = Point(100, 100);
        field->slideOffset = 0.0f;
        field->frameAlpha = 1.0f;
        // The frame is built after the cells, origin and alpha are set, so framePieces matches
        // these rows; the tests compare draw counts with it.
        field->BuildFrame();
    }

    // The draws of one frame of the field.
    std::vector<FakeGfxRecord::Draw> DrawFrame()
    {
        // Discards the draws recorded so far, so only this frame's draws are returned.
        TakeDraws();
        field->Draw();
        return TakeDraws();
    }

    static Platform::GfxTexture Font(const std::string& name)
    {
        // Works like FontHandle for any font name, and returns 0 when that font is not loaded.
        return g_renderDevice.BindFont(name) != nullptr ? g_renderDevice.GetLastBoundTexture() : 0;
    }

    GameInfo info;
    match3test::ScriptedRandom random;
    std::unique_ptr<Match3> field;
};

TEST_F(FieldDrawTest, TheScreenIsDrawnInItsLayersFromTheFrameToTheEffectLists)
{
    Board({ "M 1", "L #" });
    // A slot count of 2 and a score of 1234 make the slot icons and the score text appear in the
    // frame.
    field->bonusSlots[0].count = 2;
    field->scoreDisplay.Reset(1234.0f);
    std::vector<std::pair<size_t, std::string>> marks;
    LowerEffectList.push_back(std::make_unique<Marker>("lower list", record, marks));
    GameEffectList.push_back(std::make_unique<Marker>("upper list", record, marks));

    const std::vector<FakeGfxRecord::Draw> draws = DrawFrame();
    const Platform::GfxTexture scope = PictureHandle("scope_tex1");
    const Platform::GfxTexture squares = PictureHandle("squares_texture");
    const Platform::GfxTexture tiles = PictureHandle("FieldBG_1");
    const Platform::GfxTexture sun = PictureHandle("SunSimvolBack");
    const Platform::GfxTexture score = Font("ScoreBig");
    // Each draw named by its layer; the effects where they drew.
    std::vector<std::string> layers;
    // The loop runs one step past the last draw so that marks placed after the final draw are
    // still collected; the break comes before draws[i] would be out of range.
    for (size_t i = 0; i <= draws.size(); ++i) {
        for (const auto& mark : marks) {
            if (mark.first == i) {
                layers.push_back(mark.second);
            }
        }
        if (i == draws.size()) {
            break;
        }
        const FakeGfxRecord::Draw& draw = draws[i];
        std::string layer = "other";
        if (draw.texture == scope) {
            // A non-zero buffer marks the single batched frame draw, while the per-piece overlay
            // rectangles are drawn without a buffer.
            layer = draw.buffer != 0 ? "frame batch" : "frame overlay";
        } else if (draw.texture == tiles) {
            layer = "tiles";
        } else if (draw.texture == squares) {
            // The slots lie on the screen, the chips in the moved field.
            layer = MoveX(draw) == 0.0f ? "slot icons" : "chips";
        } else if (draw.texture == sun) {
            layer = "sun";
        } else if (draw.texture == score) {
            layer = "score";
        }
        // Runs of the same layer collapse into one entry, so ten tile draws in a row become one
        // "tiles" and the list shows the order of the layers.
        if (layers.empty() || layers.back() != layer) {
            layers.push_back(layer);
        }
    }
    // "other" is removed only after collapsing, so a layer split by unknown draws still appears
    // twice and fails the comparison.
    layers.erase(std::remove(layers.begin(), layers.end(), "other"), layers.end());
    const std::vector<std::string> expected = { "frame batch", "tiles", "slot icons", "sun", "score", "chips",
        "frame overlay", "lower list", "upper list" };
    EXPECT_EQ(layers, expected);

    // The frame is one batch under everything and one rectangle per piece
    // over the chips.
    const auto isBatch = [&](const FakeGfxRecord::Draw& d) { return d.texture == scope && d.buffer != 0; };
    const auto isOverlay = [&](const FakeGfxRecord::Draw& d) { return d.texture == scope && d.buffer == 0; };
    EXPECT_EQ(std::count_if(draws.begin(), draws.end(), isBatch), 1);
    EXPECT_EQ(static_cast<size_t>(std::count_if(draws.begin(), draws.end(), isOverlay)), field->framePieces.size());
    // Three playable cells and the block have tiles.
    EXPECT_EQ(WithTexture(draws, tiles).size(), 4u);
}

TEST_F(FieldDrawTest, NothingIsDrawnInThePreview)
{
    Board({ "M 1" });
    // The flag is class-wide; TearDown sets it back to false.
    Match3::previewMode = true;
    EXPECT_TRUE(DrawFrame().empty());
}

TEST_F(FieldDrawTest, TheSunShowsItsSectorsFromTheShownEnergy)
{
    Board({ "1" });
    // Energy 0.95 gives six full sectors and a seventh of int((6.65 - 6) x 100) = 65, as
    // SunSectorValues computes.
    field->sunEnergy.Reset(0.95f);
    std::vector<FakeGfxRecord::Draw> draws = DrawFrame();
    std::vector<int> alphas;
    for (int i = 1; i <= 7; ++i) {
        const std::vector<FakeGfxRecord::Draw> sector
            = WithTexture(draws, PictureHandle("SunSimvol" + std::to_string(i)));
        ASSERT_EQ(sector.size(), 1u) << "sector " << i;
        alphas.push_back(AlphaOf(sector[0]));
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(alphas[static_cast<size_t>(i)], 255) << "sector " << i + 1;
    }
    EXPECT_NEAR(alphas[6], 65, 1);

    // The killer sun drains the sectors itself: what it left is drawn.
    field->killerSunRunning = true;
    // While the killer sun runs, the drawn sectors follow sunSectors rather than the energy. Only
    // sector 1 keeps a value, and a sector at zero is not drawn at all.
    for (SunSector& sector : field->sunSectors) {
        sector.value = 0;
    }
    field->sunSectors[0].value = 128;
    draws = DrawFrame();
    EXPECT_EQ(WithTexture(draws, PictureHandle("SunSimvol1")).size(), 1u);
    EXPECT_TRUE(WithTexture(draws, PictureHandle("SunSimvol2")).empty());
}

TEST_F(FieldDrawTest, TheFullSunSwellsAndIsActiveAboveItsThreshold)
{
    Board({ "1" });
    struct Case {
        bool full;
        float glowTime;
        int stateBefore;
        int stateAfter;
    } cases[] = {
        { true, 0.5f, 0, 1 }, // 1 + 0.077 + 0.025
        { true, 1.0f, 0, 1 }, // 1.05
        { true, 0.5f, 2, 2 }, // an active sun keeps its state
        { true, 0.0f, 2, 0 }, // 1.0
        { true, 1.5f, 1, 0 }, // 1 - 0.077 + 0.075
        { false, 0.5f, 1, 1 }, // only the full sun swells
    };
    // Each case sets all three fields before drawing, so a sunState that Draw changed does not
    // carry into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.full << " " << c.glowTime << " " << c.stateBefore);
        field->sunFull = c.full;
        field->sunGlowTime = c.glowTime;
        field->sunState = c.stateBefore;
        DrawFrame();
        EXPECT_EQ(field->sunState, c.stateAfter);
    }
}

TEST_F(FieldDrawTest, ATileTurnedEdgeOnStaysInsideTheDepthRange)
{
    Board({ "1" });
    // Appear 0 is the edge-on end of TileFlipAt: alpha 0, size 60, turned 90, -170 and -100
    // degrees.
    field->cells[0][0].appear = 0;
    g_renderDevice.PushOrtho();
    TakeDraws();
    field->DrawFieldBackground();
    const std::vector<FakeGfxRecord::Draw> tiles = WithTexture(TakeDraws(), PictureHandle("FieldBG_1"));
    float projection[16];
    // The projection is copied from record.transforms[1] while the ortho projection is still
    // pushed.
    std::copy(std::begin(record.transforms[1]), std::end(record.transforms[1]), projection);
    g_renderDevice.PopOrtho();
    ASSERT_EQ(tiles.size(), 1u);
    // At appear 0 the tile is invisible but still drawn, 60 points wide and
    // turned edge-on.
    EXPECT_EQ(AlphaOf(tiles[0]), 0);
    float nearest = 1e9f;
    float farthest = -1e9f;
    for (const Platform::GfxVertex& v : tiles[0].vertices) {
        const glm::vec4 world = Through(tiles[0].world, glm::vec4(v.x, v.y, v.z, 1.0f));
        const glm::vec4 clip = Through(projection, world);
        // z / w must stay within 0 to 1 for every corner. A tile turned edge-on spans more than 40
        // points in depth, so the projection has to cover that span.
        EXPECT_GE(clip.z / clip.w, 0.0f);
        EXPECT_LE(clip.z / clip.w, 1.0f);
        nearest = std::min(nearest, world.z);
        farthest = std::max(farthest, world.z);
    }
    EXPECT_GT(farthest - nearest, 40.0f);
}

TEST_F(FieldDrawTest, TheGridFadesWithTheLevelsEndAndIsLeftOutAtZero)
{
    Board({ "M #" });
    const Platform::GfxTexture squares = PictureHandle("squares_texture");
    // Keeps only the squares draws moved by the field's translation, which leaves out the slot
    // icons drawn at screen position.
    const auto gridDraws = [&](const std::vector<FakeGfxRecord::Draw>& draws) {
        std::vector<FakeGfxRecord::Draw> grid;
        for (const FakeGfxRecord::Draw& draw : WithTexture(draws, squares)) {
            if (MoveX(draw) != 0.0f) {
                grid.push_back(draw);
            }
        }
        return grid;
    };
    // A timer of 0.5 gives the grid about half of 255, the 127 checked below.
    field->levelEndTimer = 0.5f;
    std::vector<FakeGfxRecord::Draw> draws = DrawFrame();
    std::vector<FakeGfxRecord::Draw> grid = gridDraws(draws);
    ASSERT_EQ(grid.size(), 2u); // the debris chip and the block
    EXPECT_NEAR(AlphaOf(grid[0]), 127, 1);

    std::vector<std::pair<size_t, std::string>> marks;
    // The marker shows that the effect lists are still drawn when the grid is left out.
    GameEffectList.push_back(std::make_unique<Marker>("upper list", record, marks));
    field->levelEndTimer = 0.0f;
    draws = DrawFrame();
    EXPECT_TRUE(gridDraws(draws).empty());
    // The frame, the panels and the effects are still drawn.
    EXPECT_EQ(WithTexture(draws, PictureHandle("scope_tex1")).size(), 1u + field->framePieces.size());
    EXPECT_EQ(marks.size(), 1u);
}

TEST_F(FieldDrawTest, BonusSlotsShowTheirIconGlowAndCount)
{
    Board({ "1" });
    const Platform::GfxTexture squares = PictureHandle("squares_texture");
    const Platform::GfxTexture font = Font("bonus");
    struct Case {
        int slot;
        int count;
        int highlight;
        float receiveFlashTime;
        int iconCell;
        int glowAlpha; // -1: no glow
        int glyphs;
    } cases[] = {
        { 0, 1, 0, -1.0f, 14, -1, 2 }, // "x1"
        { 1, 12, 2, -1.0f, 22, 255, 3 }, // taken: the active look; "x12" shrunk to 25
        { 3, 1, 2, -1.0f, 17, 255, 2 }, // the Time slot keeps its look when taken
        { 3, 2, 0, 0.5f, 24, 127, 2 }, // ... and glows while it receives
        { 2, 0, 0, -1.0f, -1, -1, 0 }, // empty: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " count " << c.count);
        // Every slot is cleared in each case, so only the chosen slot can draw an icon, glow or
        // count.
        for (BonusSlot& slot : field->bonusSlots) {
            slot.count = 0;
            slot.highlight = 0;
        }
        BonusSlot& slot = field->bonusSlots[c.slot];
        slot.count = c.count;
        slot.highlight = c.highlight;
        field->receiveFlashTime = c.receiveFlashTime;
        field->slotFlashTime = 0.0f;
        const std::vector<FakeGfxRecord::Draw> draws = DrawFrame();

        std::vector<FakeGfxRecord::Draw> icons;
        std::vector<FakeGfxRecord::Draw> glows;
        for (const FakeGfxRecord::Draw& draw : WithTexture(draws, squares)) {
            // A glow is told apart by its additive destination factor One. An icon is told apart
            // by having no move.
            if (draw.destination == Platform::GfxBlendFactor::One) {
                glows.push_back(draw);
            } else if (MoveX(draw) == 0.0f) {
                icons.push_back(draw);
            }
        }
        ASSERT_EQ(icons.size(), c.iconCell < 0 ? 0u : 1u);
        if (c.iconCell >= 0) {
            EXPECT_FLOAT_EQ(MinX(icons[0]), static_cast<float>(slot.x));
            EXPECT_FLOAT_EQ(MaxU(icons[0]), AtlasCellUV(c.iconCell).u1);
            EXPECT_FLOAT_EQ(MaxV(icons[0]), AtlasCellUV(c.iconCell).v1);
        }
        ASSERT_EQ(glows.size(), c.glowAlpha < 0 ? 0u : 1u);
        if (c.glowAlpha >= 0) {
            // Centred on the slot, this slot's picture of the glow band.
            EXPECT_FLOAT_EQ(MoveX(glows[0]), static_cast<float>(slot.x + 20));
            EXPECT_FLOAT_EQ(MaxU(glows[0]), static_cast<float>(c.slot) * 0.125f + 0.125f);
            EXPECT_NEAR(AlphaOf(glows[0]), c.glowAlpha, 1);
        }
        const std::vector<FakeGfxRecord::Draw> texts = WithTexture(draws, font);
        ASSERT_EQ(texts.size(), c.glyphs == 0 ? 0u : 1u);
        if (c.glyphs > 0) {
            EXPECT_EQ(GlyphsOf(texts[0]), c.glyphs);
            // The text may be at most 25 points wide. "x12" is three glyphs of 10, 30 points, so
            // its scale must be at most about 0.833.
            EXPECT_LE(ScaleOf(texts[0]) * displaytest::kGlyphAdvance * c.glyphs, 25.0f + 0.01f);
        }
    }
    // Normal blending again after the glows.
    EXPECT_EQ(record.destination, Platform::GfxBlendFactor::InvSrcAlpha);
}

TEST_F(FieldDrawTest, TheHintWindowIsMovedLeftOfX790)
{
    controlstest::TextEntries texts;
    // A 30-character tip, so the window is wide enough to cross 790 at the right-hand position.
    texts.AddFormatted("Tip", std::string(30, 'a'), "small");
    Board({ "1" });
    TutorialWindow& window = *field->hintWindow;
    window.ShowText("Tip", false);
    // Five seconds of update are enough for the window to reach Shown, which the assert checks.
    window.Update(5.0f);
    ASSERT_EQ(window.GetState(), TutorialWindow::Shown);
    const Platform::GfxTexture frame = PictureHandle("HintWindow");
    // At x 300 the window is drawn where it stands. At 900 its right edge is drawn at 790.
    for (float x : { 300.0f, 900.0f }) {
        SCOPED_TRACE(x);
        window.SetPosition(x, 300.0f);
        float right = -1e9f;
        for (const FakeGfxRecord::Draw& draw : WithTexture(DrawFrame(), frame)) {
            // A draw's right edge is its move plus its largest vertex x.
            right = std::max(right, MoveX(draw) + texteffecttest::MaxOf(draw, &Platform::GfxVertex::x));
        }
        EXPECT_FLOAT_EQ(right, std::min(window.GetRight(), 790.0f));
    }
}

TEST_F(FieldDrawTest, TheSidePanelPartsStandInTheirPlacesWithTheTitleFittedTo160)
{
    // Board is not called, so the panel belongs to the board that PrepareBoard made in SetUp.
    const SidePanel& panel = *field->sidePanel;
    struct Case {
        int part;
        const char* picture;
        Point at;
    } cases[] = {
        { 1, "LeftPanel", Point(0, 0) },
        { 2, "TopPanel", Point(282, 582) },
        { 3, "RightPanel", Point(705, 0) },
        { 4, "BottomPanel", Point(269, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        TakeDraws();
        panel.Draw(c.part);
        const std::vector<FakeGfxRecord::Draw> draws = WithTexture(TakeDraws(), PictureHandle(c.picture));
        ASSERT_EQ(draws.size(), 1u);
        // Each part's corner is its move plus its smallest vertex coordinate.
        EXPECT_FLOAT_EQ(MoveX(draws[0]) + MinX(draws[0]), static_cast<float>(c.at.x));
        EXPECT_FLOAT_EQ(MoveY(draws[0]) + MinY(draws[0]), static_cast<float>(c.at.y));
    }

    // Twenty glyphs of 10 are shrunk to 160 points; the round line below
    // keeps its size. Both are centred on the title point.
    field->sidePanel->title = std::string(20, 'W');
    field->sidePanel->roundLine = "Round1";
    field->sidePanel->titlePos = Point(100, 500);
    TakeDraws();
    panel.Draw(1);
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    const std::vector<FakeGfxRecord::Draw> title = WithTexture(draws, Font("CountryName"));
    const std::vector<FakeGfxRecord::Draw> round = WithTexture(draws, Font("TextInPanel20"));
    ASSERT_EQ(title.size(), 1u);
    ASSERT_EQ(round.size(), 1u);
    // Twenty 'W' glyphs of 10 make 200 points, so a scale of 0.8 gives 160. Centred means move +
    // 0.8 x 100 = 100.
    EXPECT_NEAR(ScaleOf(title[0]) * 200.0f, 160.0f, 0.01f);
    EXPECT_NEAR(MoveX(title[0]) + ScaleOf(title[0]) * 100.0f, 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(round[0]), 1.0f);
    // "Round1" is six glyphs, 60 points wide, so its centre lies 30 past its move.
    EXPECT_NEAR(MoveX(round[0]) + 30.0f, 100.0f, 1.0f);
    // The round line has the smaller Y of the two.
    EXPECT_LT(MoveY(round[0]), MoveY(title[0]));
}

TEST_F(FieldDrawTest, AReleasedLevelDrawsNoArtefact)
{
    Board({ "A0 1" });
    field->collectedPieces = 1;
    // With artefactIndex at -1, neither the collecting state nor the collected piece may bring up
    // an artefact draw.
    Match3::artefactIndex = -1;
    for (bool collecting : { false, true }) {
        field->collectingArtefact = collecting;
        const std::vector<FakeGfxRecord::Draw> draws = DrawFrame();
        // The grid's other cell still draws its tile.
        EXPECT_EQ(WithTexture(draws, PictureHandle("FieldBG_1")).size(), 2u);
    }
}

TEST_F(FieldDrawTest, TheClassWideTexturesGoWithTheResourcesAndTheNextRunTakesItsOwn)
{
    // The class-wide squares texture is set by PrepareBoard in SetUp.
    ASSERT_NE(Match3::squaresTexture, nullptr);
    field->ReleaseResources();
    field.reset();
    Core::g_resourceManager.DestroyAll();
    // After the resources are released and destroyed, the class-wide pointers are null, not left
    // pointing at freed textures.
    EXPECT_EQ(Match3::squaresTexture, nullptr);
    for (const RectangleTexture* chain : Match3::chainTextures) {
        EXPECT_EQ(chain, nullptr);
    }

    std::vector<PictureSize> pictures(std::begin(kFieldPictures), std::end(kFieldPictures));
    // The pictures are loaded again without fonts, and a new field is made as a new run would be.
    texteffecttest::LoadFontsAndPictures({}, {}, pictures);
    field = std::make_unique<Match3>("GameField", nullptr, info);
    match3test::PrepareBoard(*field, random);
    // The new field picks up the newly loaded texture rather than a stale one.
    EXPECT_EQ(Match3::squaresTexture, Core::g_resourceManager.GetTexture("#squares_texture"));
    Board({ "M 1" });
    field->bonusSlots[0].count = 1;
    // A slot count of 1 makes the icon draw, which proves the new texture is used for drawing.
    EXPECT_FALSE(WithTexture(DrawFrame(), PictureHandle("squares_texture")).empty()) << "the slots' icons";
}

} // namespace
