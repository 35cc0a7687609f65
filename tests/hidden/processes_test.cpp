/*
 * These tests exercise the process layers that update, draw and drop timed processes, and several
 * of those processes. JournalProcess writes each update, draw and destruction into a shared Lines
 * journal, so a test can compare the exact order of these calls within a frame. Named layers are
 * checked for their update order, for re-adding an existing layer, and for clearing. The
 * DrawnProcessesTest fixture sets an active player in the global gameInfo and reads the fake
 * device's draws per texture. These checks follow timings, alphas and positions through score
 * counting, extra lives, the level title, rising points, alpha fading and the level-complete
 * caption.
 */
#include "hidden/ispy_processes.h"

#include "artefacts/ispy_artefact_assembled.h"
#include "effects/particle_manager.h"
#include "engine/render/texture.h"
#include "gui/controller_manager.h"
#include "hidden/side_controls.h"
#include "match3/music_volume_controller.h"
#include "state/game_info.h"

#include "tests/hidden/hidden_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using controlstest::Lines;

// Writes what is done to it into a shared journal; finished after a number
// of updates (0: never).
class JournalProcess : public ISpyProcess {
public:
    // updatesToFinish counts the updates after which IsFinished turns true; 0 means the process
    // never finishes.
    JournalProcess(const std::string& name, int updatesToFinish, Lines& journal)
        : m_name(name)
        , m_left(updatesToFinish)
        , m_journal(journal)
    {
    }
    // The "gone" line marks the moment the layer destroys the process.
    ~JournalProcess() override { m_journal.push_back("gone " + m_name); }
    // The process is finished only after an update has brought m_left down to 0. With 0 given,
    // m_finishing never becomes true.
    bool IsFinished() override { return m_finishing && m_left == 0; }
    void Draw() override { m_journal.push_back("draw " + m_name); }
    void Update(float) override
    {
        m_journal.push_back("update " + m_name);
        if (m_left > 0) {
            --m_left;
            m_finishing = true;
        }
    }

private:
    std::string m_name;
    int m_left;
    bool m_finishing = false;
    Lines& m_journal;
};

TEST(ProcessesLayerTest, TheWalkUpdatesAsksAndDropsInOneFrameAndDrawsInOrder)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> processes; // name, updates to finish
        Lines journal; // of one update and one draw
        bool left;
    };
    // A process that finishes at its first update is destroyed within that same Update, before
    // Draw, so it is never drawn.
    const Case cases[] = {
        { "empty", {}, {}, false },
        { "finished at its first update", { { "zero", 1 } }, { "update zero", "gone zero" }, false },
        { "two in the order added", { { "a", 0 }, { "b", 0 } }, { "update a", "update b", "draw a", "draw b" },
            true },
        { "the first leaves, the second stays", { { "a", 1 }, { "b", 0 } },
            { "update a", "gone a", "update b", "draw b" }, true },
    };
    for (const Case& c : cases) {
        Lines journal;
        ISpyProcessesLayer layer("L");
        for (const auto& [name, updates] : c.processes) {
            layer.AddProcess(std::make_unique<JournalProcess>(name, updates, journal));
        }
        layer.Update(0.1f);
        layer.Draw();
        EXPECT_EQ(journal, c.journal) << c.what;
        // HasProcesses is false once the layer is empty.
        EXPECT_EQ(layer.HasProcesses(), c.left) << c.what;
    }
}

TEST(ProcessesLayerTest, LayersUpdateInNameOrderAndClearingDoesNoFinalWork)
{
    Lines journal;
    ISpyProcessesLayers layers;
    // The layers are added in a non-alphabetical order on purpose.
    for (const char* name : { "StartLevel", "AddLife", "Signature" }) {
        layers.AddLayer(name);
    }
    layers.GetLayer("StartLevel")->AddProcess(std::make_unique<JournalProcess>("title", 0, journal));
    layers.GetLayer("AddLife")->AddProcess(std::make_unique<JournalProcess>("life", 0, journal));
    // Re-adding an existing name keeps the layer and its processes.
    layers.AddLayer("AddLife");
    EXPECT_TRUE(layers.HasProcesses("AddLife")) << "adding a layer again keeps it";
    layers.UpdateAll(0.1f);
    // "life" in AddLife updates before "title" in StartLevel, which is name order, not the order
    // the layers were added.
    EXPECT_EQ(journal, (Lines { "update life", "update title" }));
    journal.clear();

    layers.ClearAll();
    // ClearAll destroys the processes without a last update, again in name order.
    EXPECT_EQ(journal, (Lines { "gone life", "gone title" }));
    EXPECT_FALSE(layers.HasProcesses("StartLevel"));
    // An unknown name gives null.
    EXPECT_EQ(layers.GetLayer("Nowhere"), nullptr);
}

TEST(ScoreIncreaserTest, CountsAPointPerIntervalAndEveryDuePointAtOnce)
{
    hiddentest::CommonConstants common;
    const auto constants = hiddentest::MakeConstants({ "ScoreCounterPos 0 0" });
    struct Case {
        int amount;
        float interval;
        float firstCheck; // seconds run in steps of 5 ms
        int addedThen;
        float secondCheck;
    };
    // Point k + 1 comes once more than k intervals have passed.
    const Case cases[] = {
        { 7, 0.05f, 0.29f, 6, 0.31f },
        { 100, 0.01f, 0.495f, 50, 1.0f + 0.005f },
    };
    for (const Case& c : cases) {
        ScoreCounter counter(*constants, 1000);
        ISpyScoreIncreaser increaser(counter, c.amount);
        EXPECT_FLOAT_EQ(increaser.GetInterval(), c.interval);
        float t = 0.0f;
        increaser.Update(0.005f);
        t += 0.005f;
        EXPECT_EQ(increaser.GetAdded(), 1) << "the first point at the first update";
        // The 1e-4 margin keeps accumulated float error from running one extra 5 ms step past the
        // check time.
        for (; t < c.firstCheck - 1e-4f; t += 0.005f) {
            increaser.Update(0.005f);
        }
        EXPECT_EQ(increaser.GetAdded(), c.addedThen) << c.amount;
        EXPECT_FALSE(increaser.IsFinished()) << c.amount;
        for (; t < c.secondCheck - 1e-4f; t += 0.005f) {
            increaser.Update(0.005f);
        }
        EXPECT_TRUE(increaser.IsFinished()) << c.amount;
        // The score counter started at 1000, so it ends at 1000 plus the amount.
        EXPECT_EQ(counter.GetScore(), 1000 + c.amount);
    }

    ScoreCounter counter(*constants, 0);
    ISpyScoreIncreaser slow(counter, 100);
    // A single 2 s frame is far longer than 100 intervals.
    slow.Update(2.0f);
    EXPECT_EQ(counter.GetScore(), 100) << "a long frame adds every due point, and no more";
    EXPECT_TRUE(slow.IsFinished());

    Lines journal;
    ISpyProcessesLayer layer("ScoreIncreasing");
    // An amount of 0 finishes at its first update and leaves the score at 100.
    layer.AddProcess(std::make_unique<ISpyScoreIncreaser>(counter, 0));
    layer.Update(0.01f);
    EXPECT_FALSE(layer.HasProcesses()) << "nothing to count: gone at its first update";
    EXPECT_EQ(counter.GetScore(), 100);
}

// The processes that draw, on the recording device, with a player whose
// lives they count.
class DrawnProcessesTest : public hiddentest::HiddenFixture {
protected:
    // This makes "P" the only profile and the active one, with 3 lives at stage 2. It registers
    // the two samples so their plays can be taken. The constants place the panel's title and
    // lives, which the glow check uses.
    void SetUp() override
    {
        HiddenFixture::SetUp();
        gameInfo.profiles.emplace("P", PlayerInfo("P"));
        gameInfo.activePlayerName = "P";
        gameInfo.ResetPlayerLookup();
        gameInfo.setLives(3);
        gameInfo.setStage(2);
        samples.Add("AddLife");
        samples.Add("ispy_level_complete");
        constants = hiddentest::MakeConstants({ "PanelTitlePos 100 500", "PanelLivesPos 60 40",
            "PanelBackground #ISpyPanel", "Background8Shift 0 0" });
    }
    void TearDown() override
    {
        // The global game info is cleared so that later tests do not find player P.
        gameInfo.profiles.clear();
        gameInfo.activePlayerName.clear();
        gameInfo.ResetPlayerLookup();
        HiddenFixture::TearDown();
    }

    // The draws since the last call made with the device texture.
    std::vector<FakeGfxRecord::Draw> Take(Platform::GfxTexture texture)
    {
        // Filtering by texture and then clearing means each call sees only the draws made since
        // the previous call.
        const auto found = hiddentest::DrawsOf(record, texture);
        record.draws.clear();
        return found;
    }

    ParticleManager manager;
    // The observer records each effect started through it.
    Core::EffectObserver observer { manager };
    std::unique_ptr<ISpyConstants> constants;
};

TEST_F(DrawnProcessesTest, AnExtraLifeCountsAtOnceGlowsAfterASecondAndEndsAfterThree)
{
    const Platform::GfxTexture font = AddBlockFont("ScoreBig");
    ISpyPanel panel(*constants);
    panel.SetInfo("Karfagen", 3, 1, true);
    samples.TakePlayed();
    ISpyProcessesLayer layer("AddLife");
    // Adding the process by itself gives the life: 3 becomes 4 both in gameInfo and on the panel,
    // one AddLife sample plays, and one LifeBonus effect starts.
    layer.AddProcess(std::make_unique<AddLifeProcess>(panel, observer));
    EXPECT_EQ(gameInfo.getLives(), 4);
    EXPECT_EQ(panel.GetLives(), 4);
    EXPECT_EQ(samples.TakePlayed(), Lines { "AddLife" });
    EXPECT_EQ(observer.GetEntries().size(), 1u);
    EXPECT_EQ(observer.GetEntries().front().name, "LifeBonus");

    record.draws.clear();
    // 99 steps of 0.01 s make 0.99 s.
    for (int i = 0; i < 99; ++i) {
        layer.Update(0.01f);
        layer.Draw();
    }
    EXPECT_TRUE(Take(font).empty()) << "no glow in the first second";
    // This brings the time to 1.01 s, past the one-second mark.
    layer.Update(0.02f);
    layer.Draw();
    const auto glow = Take(font);
    ASSERT_EQ(glow.size(), 1u);
    EXPECT_EQ(glow[0].destination, Platform::GfxBlendFactor::One) << "additive";
    // The top byte of the packed vertex colour is its alpha, which must lie between about 1/8 and
    // 3/4 of 255.
    const int alpha = static_cast<int>(glow[0].vertices.at(0).color >> 24);
    EXPECT_GE(alpha, 255 / 8 - 1);
    EXPECT_LE(alpha, 255 * 3 / 4 + 1);
    float sumX = 0.0f;
    float sumY = 0.0f;
    // The mean of the glow's world vertices lands on PanelLivesPos, which is 60, 40.
    for (size_t i = 0; i < glow[0].vertices.size(); ++i) {
        sumX += hiddentest::WorldVertex(glow[0], i).x;
        sumY += hiddentest::WorldVertex(glow[0], i).y;
    }
    const float n = static_cast<float>(glow[0].vertices.size());
    EXPECT_NEAR(sumX / n, 60.0f, 3.0f) << "on the panel's lives";
    EXPECT_NEAR(sumY / n, 40.0f, 1.0f);

    // 189 more steps bring the time to 2.90 s; 11 more after them reach 3.01 s.
    for (int i = 0; i < 189; ++i) {
        layer.Update(0.01f);
    }
    EXPECT_TRUE(layer.HasProcesses()) << "2.9 s";
    for (int i = 0; i < 11; ++i) {
        layer.Update(0.01f);
    }
    EXPECT_FALSE(layer.HasProcesses()) << "3 s";
    EXPECT_EQ(gameInfo.getLives(), 4);

    layer.AddProcess(std::make_unique<AddLifeProcess>(panel, observer));
    // The second process added its life when it was added, and Clear does not undo that.
    layer.Clear();
    EXPECT_EQ(gameInfo.getLives(), 5) << "clearing the layer takes no life back";
}

TEST_F(DrawnProcessesTest, TheTitleGrowsInWithItsHaloAndStaysWhileItsCaptionRuns)
{
    RectangleTexture* name = pictures.Add("#CountryName2", 200, 60);
    AddBlockFont("Round");
    texts.AddString("Round", "Round");
    const Platform::GfxTexture picture = HandleOf("#CountryName2");
    ISpyProcessesLayer layer("StartLevel");
    auto owned = std::make_unique<LevelStartTextProcess>(Point(500, 300), 2, observer);
    LevelStartTextProcess& title = *owned;
    layer.AddProcess(std::move(owned));
    // Adding the process sets the picture to linear filtering and address mode 1.
    EXPECT_EQ(name->GetFilter(), kLinearFilter);
    EXPECT_EQ(name->GetAddressMode(), 1);
    // The caption is placed 100 above the title's point.
    EXPECT_EQ(title.GetCaption().GetPosition(), Point(500, 200));

    record.draws.clear();
    // After 0.25 s nothing is drawn yet.
    layer.Update(0.25f);
    layer.Draw();
    EXPECT_TRUE(Take(picture).empty()) << "half a second of delay";
    // At 0.5 s the delay ends and the title starts out flat and wide.
    layer.Update(0.25f);
    EXPECT_FLOAT_EQ(title.GetScale().x, 3.0f) << "flat and three times as wide";
    EXPECT_FLOAT_EQ(title.GetScale().y, 0.1f);

    layer.Update(0.9f); // t = 0.3: fully in
    layer.Draw();
    const auto drawn = Take(picture);
    // The halo is drawn in the texture's alpha form with black vertices at alpha 77, and then the
    // picture at full alpha.
    ASSERT_EQ(drawn.size(), 2u) << "the halo, then the picture";
    EXPECT_EQ(drawn[0].colorOp, Platform::GfxColorOp::VertexColorAlpha);
    EXPECT_EQ(drawn[0].vertices.at(0).color & 0xffffffu, 0u) << "a black halo";
    EXPECT_EQ(static_cast<int>(drawn[0].vertices.at(0).color >> 24), 77);
    EXPECT_EQ(static_cast<int>(drawn[1].vertices.at(0).color >> 24), 255);
    // The picture is centred on its point.
    const FPoint middle = hiddentest::WorldPoint(drawn[1], 100.0f, 30.0f);
    EXPECT_NEAR(middle.x, 500.0f, 0.5f);
    EXPECT_NEAR(middle.y, 300.0f, 0.5f);

    float t = 1.4f;
    // The title's time runs past kDuration while its caption keeps running, so the process stays
    // in the layer.
    for (; t < 3.55f; t += 0.05f) {
        layer.Update(0.05f);
        layer.Draw();
    }
    record.draws.clear();
    ASSERT_TRUE(layer.HasProcesses());
    EXPECT_FALSE(title.GetCaption().IsFinished());
    EXPECT_GT(title.GetTime(), LevelStartTextProcess::kDuration);
    layer.Update(0.05f);
    layer.Draw();
    EXPECT_TRUE(Take(picture).empty()) << "only the caption after its three seconds";
    // The cap of 400 steps, 20 s, stops the loop if the caption never ends.
    for (int i = 0; i < 400 && layer.HasProcesses(); ++i) {
        layer.Update(0.05f);
        layer.Draw();
    }
    EXPECT_FALSE(layer.HasProcesses()) << "ends with its caption";
}

TEST_F(DrawnProcessesTest, PointsRiseTwentyPointsOverASecondAndFade)
{
    const Platform::GfxTexture font = AddBlockFont("scores");
    ISpyProcessesLayer layer("ScoreLevitation");
    auto owned = std::make_unique<ISpyScoreLevitation>("+10", Point(300, 200));
    ISpyScoreLevitation& points = *owned;
    layer.AddProcess(std::move(owned));
    // The starting position is 30 below the given point in y: 200 becomes 230.
    EXPECT_EQ(points.GetPosition(), Point(300, 230));
    layer.Update(0.5f);
    EXPECT_EQ(points.GetPrintPoint(), Point(300, 240));
    EXPECT_FLOAT_EQ(points.GetAlpha(), 1.0f);
    EXPECT_NEAR(points.GetScale(), 0.6f, 0.05f);
    record.draws.clear();
    layer.Draw();
    const auto drawn = Take(font);
    ASSERT_EQ(drawn.size(), 1u);
    // Three glyphs, "+10", at six vertices each.
    EXPECT_EQ(drawn[0].vertexCount, 3 * 6);
    // After 0.99 s it is still present; at 1.01 s it is gone.
    layer.Update(0.49f);
    EXPECT_TRUE(layer.HasProcesses());
    layer.Update(0.02f);
    EXPECT_FALSE(layer.HasProcesses());
}

TEST_F(DrawnProcessesTest, AnAssembledArtefactFadesInOverASecond)
{
    // The cell is made with null arguments; the test only needs its placed alpha.
    auto cell = std::make_shared<ISpyArtefactAssembled>(nullptr, nullptr, false);
    ISpyProcessesLayer layer("SmallTickAlphaChanger");
    layer.AddProcess(std::make_unique<ISpySmoothAlphaChanger>(0.0f, 1.0f, 0.0f, 1.0f, cell));
    const std::pair<float, float> steps[] = { { 0.25f, 0.25f }, { 0.5f, 0.75f } };
    // The alpha rises linearly: 0.25 at 0.25 s and 0.75 at 0.75 s.
    for (const auto& [dt, alpha] : steps) {
        layer.Update(dt);
        EXPECT_NEAR(cell->GetPlacedAlpha(), alpha, 1e-4f);
    }
    layer.Update(0.25f);
    EXPECT_TRUE(layer.HasProcesses()) << "finished only past its second";
    layer.Update(0.01f);
    EXPECT_FALSE(layer.HasProcesses());
    EXPECT_FLOAT_EQ(cell->GetPlacedAlpha(), 1.0f);
}

TEST_F(DrawnProcessesTest, TheCompleteCaptionWritesItsLettersSlowlyWithAlphaShadowsAndDipsTheMusic)
{
    const Platform::GfxTexture font = AddBlockFont("LevelComplete");
    texts.AddString("LevelComplete", "Done!");
    gameInfo.SetCurrentGameType("Match3");
    ISpyProcessesLayers layers;
    layers.AddLayer("LevelComplete");
    samples.TakePlayed();
    // Flushing first means the pending controller checked below can only have come from the
    // caption.
    Core::kernel.Flush();
    ShowLevelCompleteCaption(layers, "ISpy");
    EXPECT_EQ(samples.TakePlayed(), Lines { "ispy_level_complete" }) << "once, not per letter";
    // One process per letter of "Done!".
    ASSERT_EQ(layers.GetLayer("LevelComplete")->GetCount(), 5);
    // The volume controller stays pending until the next Flush.
    ASSERT_TRUE(Core::kernel.IsPendingAdded());
    Core::kernel.Flush();
    const auto* dip = dynamic_cast<MusicVolumeController*>(Core::kernel.GetActiveControllers().back());
    ASSERT_NE(dip, nullptr);
    EXPECT_EQ(dip->GetTrack(), "ISpy_1") << "the kind's track, whatever the game type";
    EXPECT_FLOAT_EQ(dip->GetRate(), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(dip->GetMidFactor(), -2.0f);
    EXPECT_FLOAT_EQ(dip->GetEndFactor(), 1.0f);
    // The test removes the controller from the kernel and then deletes it itself.
    Core::kernel.RemoveController(const_cast<MusicVolumeController*>(dip));
    delete dip;

    // Letter k starts 0.08 k s late and ends 2.5 s after its start, at 0.4
    // per second.
    layers.UpdateAll(0.1f);
    record.draws.clear();
    layers.Draw("LevelComplete");
    const auto drawn = Take(font);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].colorOp, Platform::GfxColorOp::VertexColorAlpha) << "the shadow in the font's alpha form";
    // 23 more steps bring the time to 2.4 s, before letter 0's end at 2.5 s.
    for (int i = 0; i < 23; ++i) {
        layers.UpdateAll(0.1f);
    }
    EXPECT_EQ(layers.GetLayer("LevelComplete")->GetCount(), 5);
    // The time is now 2.6 s. Letter 2 ends at 0.16 + 2.5 = 2.66 s, so it is still present.
    layers.UpdateAll(0.2f);
    EXPECT_EQ(layers.GetLayer("LevelComplete")->GetCount(), 3) << "letters 0 and 1 end at 2.5 and 2.58 s";
    // Ten more steps reach 3.6 s, past every letter's end.
    for (int i = 0; i < 10; ++i) {
        layers.UpdateAll(0.1f);
    }
    EXPECT_FALSE(layers.HasProcesses("LevelComplete")) << "letter 4 ends at 2.82 s";
}

TEST(LetterTextProcessTest, KindNineLingersOnEightKeysAndOtherKindsAreTheFieldsOwn)
{
    LetterTextProcess letter("A", Point(490, 300), Point(0, 0), 0.0f, 0.4f);
    // Kind 9 has 8 keys spread evenly over global time 0 to 1, so key i sits at i / 7.
    letter.SetKind(9);
    const LetterText& text = letter.GetText();
    ASSERT_EQ(text.scaleSpline.getKeyCount(), 8);
    EXPECT_FLOAT_EQ(text.scaleSpline.getGlobalFrame(0.0f), 0.55f);
    EXPECT_FLOAT_EQ(text.scaleSpline.getGlobalFrame(0.5f), 0.85f);
    EXPECT_FLOAT_EQ(text.scaleSpline.getGlobalFrame(1.0f), 1.15f);
    EXPECT_FLOAT_EQ(text.alphaSpline.getGlobalFrame(5.0f / 7.0f), 1.0f) << "still fully there at key 6";
    const float lastX = text.offsetXSpline.getGlobalFrame(1.0f);
    EXPECT_GE(lastX, -700.0f);
    EXPECT_LT(lastX, 700.0f);
    // The x offset is back to 0 at the seventh key, 6 / 7.
    EXPECT_NEAR(text.offsetXSpline.getGlobalFrame(6.0f / 7.0f), 0.0f, 1e-4f);
    EXPECT_FALSE(text.pendingSound);

    LetterTextProcess field("A", Point(0, 0), Point(0, 0), 0.0f, 0.4f);
    field.SetKind(11);
    LetterText same("A", Point(0, 0), Point(0, 0), 0.0f, 0.4f);
    same.SetKind(11);
    // Setting a kind on the process gives the same splines as setting it on a LetterText directly.
    EXPECT_EQ(field.GetText().alphaSpline.getKeyCount(), same.alphaSpline.getKeyCount());

    // At a rate of 0.4 per second, progress reaches 1 after 2.5 s: 2.49 s is not enough, 2.51 s
    // is.
    letter.Update(2.49f);
    EXPECT_FALSE(letter.IsFinished());
    letter.Update(0.02f);
    EXPECT_TRUE(letter.IsFinished()) << "at progress 1, with no kill";
}

} // namespace
