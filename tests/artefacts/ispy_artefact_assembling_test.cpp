// Artefacts being assembled: the timelines of items with and without a
// panel, the crystal's flight and break-up, the pause, the count, what the
// items tell the level and the game state, and the grid that lays them out.
#include "artefacts/ispy_artefact_assembling.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_panel.h"
#include "artefacts/assembling_grid.h"
#include "artefacts/links.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/resources/resource_manager.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/message.h"
#include "gui/script/lua_host.h"
#include "gui/widget.h"
#include "state/game_info.h"

#include "tests/artefacts/panel_test_support.h"
#include "tests/engine/render/image_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using paneltest::Lines;
using Item = ISpyArtefactAssembling;

// Publisher names of every message the level's GameField widget receives, in arrival order. It is
// global because the widget is built by the widget factory from the layer XML, so the fixture
// holds no pointer to it. SetUp clears it before each test.
Lines g_fieldMessages;

// The level widget of the current layer.
class RecordingFieldWidget : public Widget {
public:
    // The two-argument signature is the one CreateWidgetOf needs for the factory registration in
    // SetUp. The XML element is ignored.
    RecordingFieldWidget(const std::string& name, const tinyxml2::XMLElement*) : Widget(name) {}
    // Only the publisher is kept, so tests compare plain sequences such as "ArtefactFlied" or
    // "Crystal assembled".
    void AcceptMessage(const Message& message) override { g_fieldMessages.push_back(message.getPublisher()); }
};

// The owner's effect groups: every call written down, effects numbered from 1.
class RecordingEffects : public AssemblingEffectLinks {
public:
    // Effects get the numbers 1, 2, 3 in creation order. Expectations such as "reset 1" and
    // "finish 1" therefore refer to the first effect the item created.
    int CreateEffect(const std::string& group, const std::string& name) override
    {
        calls.push_back("create " + group + " " + name);
        return ++m_last;
    }
    void ResetEffect(int effect) override { calls.push_back("reset " + std::to_string(effect)); }
    // Moves are counted per effect instead of logged, because a flight moves its trail on every
    // update. The first test checks only that the count passes 20.
    void MoveEffect(int effect, const FPoint&) override { moves[effect]++; }
    void FinishEffect(int effect) override { calls.push_back("finish " + std::to_string(effect)); }
    // One shared flag answers for every effect. It defaults to true, which is why the first test
    // expects the trail to be finished rather than left to run out.
    bool IsLooping(int) override { return looping; }
    void KillGroup(const std::string& group) override { calls.push_back("kill " + group); }
    void DrawGroup(const std::string& group) override { drawn.push_back(group); }
    // Swapping empties calls, so each Take returns only the calls since the previous one. The
    // drawn list and the move counts are not cleared here.
    Lines Take()
    {
        Lines taken;
        taken.swap(calls);
        return taken;
    }

    Lines calls;
    Lines drawn;
    std::map<int, int> moves;
    bool looping = true;

private:
    int m_last = 0;
};

class RecordingProcesses : public AssemblingProcessLinks {
public:
    // Each added text becomes "layer x,y kind n", with " no text" appended only when the text
    // pointer is null. The first test expects "Signature 150,195 kind 11".
    void AddLetterText(const std::string& layer, const Point& at, int kind, std::shared_ptr<RichText> text) override
    {
        added.push_back(layer + " " + std::to_string(at.x) + "," + std::to_string(at.y) + " kind "
            + std::to_string(kind) + (text ? "" : " no text"));
    }
    Lines added;
};

class AssemblingTest : public paneltest::PanelFixture {
protected:
    // The order matters here. The factory must know RecordingFieldWidget before layers.xml is
    // loaded, or the Level layer gets no GameField. The Lua state must also exist before
    // getCurrentLayer is defined. Error lines logged during setup are discarded so tests see only
    // their own.
    void SetUp() override
    {
        PanelFixture::SetUp();
        LoadCatalogue({ "A", "B", "C", "D" });
        g_fieldMessages.clear();
        Script::CreateState();
        // The items ask Lua for the current layer to find the GameField they message. One test
        // redefines this function to raise an error.
        Script::DoString("function getCurrentLayer() return 'Level' end");
        widgetFactory.Register({ "RecordingFieldWidget", &CreateWidgetOf<RecordingFieldWidget> });
        WriteWholeFile("layers.xml",
            R"(<Layers><Layer name="Level"><Controls><RecordingFieldWidget name="GameField"/></Controls></Layer></Layers>)");
        Core::guiManager.LoadLayers("layers.xml");
        TakeErrorLines();
    }
    // Teardown runs in reverse order: layers first, then the Lua state, then the base fixture.
    void TearDown() override
    {
        Core::guiManager.DeleteLayers();
        Script::CloseState();
        PanelFixture::TearDown();
    }

    // For an item at (100, 200), the circle shift puts the count's circle at (130, 180). The
    // centre position (40, 50) is used only when the item is built with centre set. "FlyTrail" is
    // the trail effect's name and "count" is the font the count is printed in.
    std::shared_ptr<const ISpyConstants> ItemConstants()
    {
        return Constants(R"(<BackArtefactCompleteTexture value="#Cell"/><BackArtefactIncompleteTexture value="#CellOff"/>
            <AssemblingCircleShift x="30" y="-20"/><AssemblingCenterPos x="40" y="50"/>
            <FlyAssembled value="FlyTrail"/><AssemblingCountFont value="count"/>)");
    }

    // An item of artefact "A" (one piece in the test pictures).
    std::unique_ptr<Item> MakeItem(int collectMode, int mode, bool centre = false, const std::string& id = "A")
    {
        // The flag right after collectMode is true here. The count test builds a "silent" item
        // with it false and expects no count printed. Tests pass mode -1 for an ordinary item, 1
        // for a match-3 item, and 2 or 3 for crystals.
        auto item = std::make_unique<Item>(&artefactCatalogue.GetArtefact(id), 100, 200, ItemConstants(), &effects,
            collectMode, true, true, mode, centre, false);
        item->SetProcesses(&processes);
        return item;
    }

    // A panel of the stage's artefacts "A" to "D", all shown.
    std::unique_ptr<ArtefactPanel> MakePanel()
    {
        // The panel's cells come from this stage, so any test that calls MakePanel resets the
        // stage to A to D.
        SetStage({ "A", "B", "C", "D" }, "ISpy", 1);
        tinyxml2::XMLDocument owner;
        owner.Parse(R"(<AssembledArtefacts><pos x="600" y="100"/></AssembledArtefacts>)");
        auto panel = std::make_unique<ArtefactPanel>(owner.RootElement(), PanelConstants(), false);
        panel->FillForLevel(false);
        TakeErrorLines(); // four artefacts for the layout of eight
        return panel;
    }

    // Time advances in 0.05 s steps. The bound is lowered by 1e-4 so float drift cannot add an
    // extra step. For example, Run(item, 3.45f) makes exactly 69 updates. Timing checks bracket
    // each threshold this way, such as 3.45 s and then 0.1 s more around 3.5 s.
    static void Run(Item& item, float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) {
            item.Update(0.05f);
        }
    }

    RecordingEffects effects;
    RecordingProcesses processes;
};

TEST_F(AssemblingTest, TheLastPieceWithAPanelBurstsThenFliesIntoItsCell)
{
    std::unique_ptr<ArtefactPanel> panel = MakePanel();
    std::unique_ptr<Item> item = MakeItem(1, -1);
    item->AttachToPanel(panel.get());
    EXPECT_EQ(item->GetRemaining(), 1);
    // This discards sounds played while building and attaching, so the next check sees only those
    // caused by the last piece.
    TakeSamples();

    item->AddElement(0, true);
    EXPECT_EQ(item->GetState(), Item::AssembleEffect);
    EXPECT_EQ(item->GetRemaining(), 0);
    // Finding the final piece plays the piece sound and then the collected sound. It also records
    // the artefact as found for player "P", as the next lines check.
    EXPECT_EQ(TakeSamples(), (Lines { "artefact_element_flied", "ArtefactCollected" }));
    PlayerInfo& p = gameInfo.GetPlayerInfo("P");
    EXPECT_EQ(p.artefactsFound, (std::vector<std::string> { "A" }));
    EXPECT_EQ(processes.added, (Lines { "Signature 150,195 kind 11" }));

    Run(*item, 3.45f);
    EXPECT_EQ(item->GetState(), Item::AssembleEffect);
    Run(*item, 0.1f);
    EXPECT_EQ(item->GetState(), Item::Fly) << "3.5 s after the last piece";
    // The trail is created and reset when the flight starts, with the same number, 1, that the
    // flight later moves and finishes.
    EXPECT_EQ(effects.Take(), (Lines { "create FlyAssembled FlyTrail", "reset 1" }));
    EXPECT_EQ(TakeSamples(), Lines { "fly_artefact_down" });
    // The panel's cell starts fading in as the flight begins, and becomes Shown only when the
    // flight lands.
    EXPECT_EQ(panel->FindCell("A")->GetState(), ISpyArtefactAssembled::FadingIn);

    Run(*item, 1.55f);
    EXPECT_EQ(item->GetState(), Item::Fly);
    EXPECT_GT(effects.moves[1], 20) << "the trail follows the flight";
    // The level is told nothing until the flight lands.
    EXPECT_TRUE(g_fieldMessages.empty());
    Run(*item, 0.1f);
    EXPECT_EQ(item->GetState(), Item::Done) << "1.6 s of flight";
    EXPECT_EQ(g_fieldMessages, Lines { "ArtefactFlied" });
    EXPECT_EQ(panel->FindCell("A")->GetState(), ISpyArtefactAssembled::Shown);
    EXPECT_EQ(effects.Take(), Lines { "finish 1" }) << "a looping trail is finished";
    EXPECT_TRUE(item->IsFinished());
    EXPECT_TRUE(TakeErrorLines().empty());
}

TEST_F(AssemblingTest, APieceFoundTwiceCountsOnceAndRecordsWhenAsked)
{
    // Only C is in the stage here. D is also built, but its piece is added with recording off, so
    // elementsFound must stay empty.
    SetStage({ "C" }, "ISpy", 1);
    std::unique_ptr<Item> item = MakeItem(1, -1, false, "C");
    ASSERT_EQ(item->GetElementCount(), 1);
    std::unique_ptr<Item> other = MakeItem(1, -1, false, "D");
    other->AddElement(0, false);
    EXPECT_TRUE(gameInfo.GetPlayerInfo("P").elementsFound.empty()) << "not recorded";
    item->AddElement(0, true);
    // A second find of the same piece still plays its sound, but the remaining count stays at 0
    // instead of going below it.
    item->AddElement(0, true);
    EXPECT_EQ(item->GetRemaining(), 0);
    EXPECT_EQ(TakeSamples(), (Lines { "artefact_element_flied", "artefact_element_flied" }));

    // A piece the artefact does not have is logged and ignored.
    std::unique_ptr<Item> third = MakeItem(1, -1, false, "B");
    // Indices 5 and -1 are both outside the one-piece artefact, so each logs one error line and
    // the remaining count stays 1.
    third->AddElement(5, true);
    third->AddElement(-1, true);
    EXPECT_EQ(third->GetRemaining(), 1);
    EXPECT_EQ(TakeErrorLines().size(), 2u);
}

TEST_F(AssemblingTest, ItemsWithoutACellEndOnTheirCompleteCard)
{
    struct Case {
        const char* what;
        int collectMode;
        bool panel;
        bool cell;
        int stateAtOnce;
        size_t errors;
    };
    // stateAtOnce is the state right after the only piece is found. It is Done only for collect
    // mode 1 with no panel. The errors column is compared doubled below, so the panel without its
    // cell expects two error lines.
    const Case cases[] = {
        { "no panel, pieces shown missing", 1, false, false, Item::Done, 0 },
        { "no panel, pieces flash", 0, false, false, Item::AssembleEffect, 0 },
        { "a panel without the cell", 1, true, false, Item::AssembleEffect, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ArtefactPanel> panel = MakePanel();
        // cell is false in every case, so each item here is of artefact B.
        std::unique_ptr<Item> item = MakeItem(c.collectMode, -1, false, c.cell ? "A" : "B");
        if (c.panel) {
            // The panel is emptied before attaching, so the item finds no cell to fly to.
            panel->RemoveAllCells();
            item->AttachToPanel(panel.get());
        }
        item->AddElement(0, false);
        EXPECT_EQ(item->GetState(), c.stateAtOnce);
        Run(*item, 5.0f);
        EXPECT_EQ(item->GetState(), Item::Done);
        // An item already Done ignores FlyToPanel.
        item->FlyToPanel();
        EXPECT_EQ(item->GetState(), Item::Done);
        EXPECT_EQ(TakeErrorLines().size(), c.errors * 2);
        // No flight ever landed, so the level never receives ArtefactFlied.
        EXPECT_TRUE(g_fieldMessages.empty());
    }
}

TEST_F(AssemblingTest, AFailingCurrentLayerIsLoggedAndTellsNobody)
{
    Script::DoString("function getCurrentLayer() error('no layer today') end");
    // This clears lines so that only errors from the item's own run are counted below.
    TakeErrorLines();
    std::unique_ptr<ArtefactPanel> panel = MakePanel();
    std::unique_ptr<Item> item = MakeItem(1, -1);
    item->AttachToPanel(panel.get());
    item->AddElement(0, false);
    Run(*item, 5.2f);
    EXPECT_EQ(item->GetState(), Item::Done);
    EXPECT_TRUE(g_fieldMessages.empty());
    const Lines errors = TakeErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    // The failed layer lookup is logged once with the "LUA: " prefix, and the flight's message
    // goes nowhere.
    EXPECT_NE(errors[0].find("LUA: "), std::string::npos) << errors[0];
}

TEST_F(AssemblingTest, AFoundPieceFlashesForOneAndAHalfSeconds)
{
    std::unique_ptr<Item> item = MakeItem(0, -1);
    std::unique_ptr<ArtefactPanel> panel = MakePanel();
    item->AttachToPanel(panel.get());
    item->AddElement(0, false);
    // With collect mode 0, the found piece counts as just placed at once and for 1.5 s. The check
    // at 1.45 s and then 1.55 s brackets that time.
    EXPECT_TRUE(item->AnyJustPlaced());
    Run(*item, 1.45f);
    EXPECT_TRUE(item->AnyJustPlaced());
    Run(*item, 0.1f);
    EXPECT_FALSE(item->AnyJustPlaced());

    std::unique_ptr<Item> quiet = MakeItem(1, -1);
    quiet->AddElement(0, false);
    EXPECT_FALSE(quiet->AnyJustPlaced()) << "only collect mode 0 flashes";
}

TEST_F(AssemblingTest, TheBonusCrystalFliesInBreaksUpAndFliesAway)
{
    // A fixed seed makes the crystal's random choices repeat on every run.
    SeedRandom(3);
    std::unique_ptr<Item> crystal = MakeItem(0, 2);
    // The bonus crystal (mode 2) aims at (520, 330) less the picture's centre.
    EXPECT_EQ(crystal->GetCrystalTarget(), Point(520, 330) - paneltest::kCentre);
    TakeSamples();
    crystal->StartCrystalFly();
    EXPECT_EQ(crystal->GetState(), Item::Fly);
    EXPECT_EQ(TakeSamples(), Lines { "crystal_ready" });
    Run(*crystal, 2.45f);
    EXPECT_EQ(crystal->GetState(), Item::Fly);
    Run(*crystal, 0.1f);
    EXPECT_EQ(crystal->GetState(), Item::AssembleEffect) << "the break-up after 2.5 s";
    EXPECT_TRUE(TakeErrorLines().empty());
    // The log must hold the flight's start time formatted by FloatToString, so the expected text
    // matches however that function prints 0.
    EXPECT_TRUE(LogHolds(", _startFly = " + FloatToString(0.0f)));

    Run(*crystal, 0.05f);
    // The break-up creates its dust effect on the first update after it starts, one per piece.
    // This artefact has one piece.
    EXPECT_EQ(effects.Take(), Lines { "create AssembledDust ArtDustMy" }) << "one piece, one dust";
    Run(*crystal, 3.9f);
    EXPECT_EQ(effects.Take(), Lines { "finish 1" }) << "its dust ends at 0.7";
    Run(*crystal, 2.0f);
    // The level hears "Crystal-is-now-ours" during the break-up, and only once, as the next check
    // confirms.
    EXPECT_EQ(g_fieldMessages, Lines { "Crystal-is-now-ours" });
    Run(*crystal, 1.0f);
    EXPECT_EQ(g_fieldMessages.size(), 1u) << "once";
    EXPECT_EQ(crystal->GetState(), Item::AssembleEffect);

    // StartHighlight ends the break-up: after 1.5 s the crystal is Done and the level hears
    // "Crystal flied away".
    crystal->StartHighlight();
    Run(*crystal, 1.45f);
    EXPECT_EQ(crystal->GetState(), Item::AssembleEffect);
    Run(*crystal, 0.1f);
    EXPECT_EQ(crystal->GetState(), Item::Done);
    EXPECT_EQ(g_fieldMessages, (Lines { "Crystal-is-now-ours", "Crystal flied away" }));
}

TEST_F(AssemblingTest, TheCrystalWaitsForItsFlashBeforeTellingItIsAssembled)
{
    std::unique_ptr<Item> crystal = MakeItem(0, 2);
    TakeSamples();
    // A crystal's found piece plays its own crystal sound rather than the artefact piece sound.
    crystal->AddElement(0, false);
    EXPECT_EQ(TakeSamples(), Lines { "crystal_element_flied" });
    EXPECT_EQ(crystal->GetState(), Item::AssembleEffect);
    Run(*crystal, 1.45f);
    EXPECT_TRUE(g_fieldMessages.empty()) << "the piece still flashes";
    Run(*crystal, 0.1f);
    EXPECT_EQ(g_fieldMessages, Lines { "Crystal assembled" });
    // The crystal tells the level only after the 1.5 s flash, then waits in WaitingForStatistics
    // instead of ending Done.
    EXPECT_EQ(crystal->GetState(), Item::WaitingForStatistics);
}

TEST_F(AssemblingTest, OtherCrystalsBreakUpAtOnceAndEndDone)
{
    std::unique_ptr<Item> crystal = MakeItem(0, 3);
    // A crystal of mode 3 has its own position as its target, and it skips the flight.
    EXPECT_EQ(crystal->GetCrystalTarget(), crystal->GetPosition());
    crystal->StartCrystalFly();
    // A single small update is enough to move it from the start into the break-up.
    crystal->Update(0.01f);
    EXPECT_EQ(crystal->GetState(), Item::AssembleEffect);
    Run(*crystal, 6.0f);
    EXPECT_EQ(crystal->GetState(), Item::Done);
    // Unlike the mode 2 crystal, this one sends no message while breaking up and ending. It does
    // message from Draw, as a later test shows.
    EXPECT_TRUE(g_fieldMessages.empty());
}

TEST_F(AssemblingTest, APauseEndsFourSecondsAfterItsStart)
{
    std::unique_ptr<Item> item = MakeItem(1, -1);
    // Read with the test's name, a pause given 1.0 ends at 1 + 4 = 5 s. The checks at 4.95 s and
    // then 5.05 s bracket it, after which the item is back in Show.
    item->Pause(1.0f);
    EXPECT_EQ(item->GetState(), Item::Paused);
    Run(*item, 4.95f);
    EXPECT_EQ(item->GetState(), Item::Paused);
    Run(*item, 0.1f);
    EXPECT_EQ(item->GetState(), Item::Show);
}

TEST_F(AssemblingTest, TheCountShiftsLeftByItsDigits)
{
    // The shift in text units for each count from 0 to 11. The count test relies on the entries
    // for 3 (1.0) and 2 (0.5).
    const float expected[] = { 0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.4f, 0.4f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f };
    for (int n = 0; n < 12; ++n) {
        EXPECT_FLOAT_EQ(Item::CountShift(n), expected[n]) << n;
    }
}

TEST_F(AssemblingTest, TheItemCentresOnItsPictureAndKeepsItsTooltipForHiddenObjects)
{
    std::unique_ptr<Item> item = MakeItem(1, -1, true);
    // (100, 200) + the centre position (40, 50) - the picture's centre (9, 7).
    EXPECT_EQ(item->GetPosition(), Point(131, 243));
    // Only ordinary items keep a tooltip. Match-3 (mode 1) and crystal (mode 2) items have none.
    EXPECT_NE(item->GetTooltip(), nullptr);
    EXPECT_EQ(MakeItem(1, 1)->GetTooltip(), nullptr) << "match-3";
    EXPECT_EQ(MakeItem(0, 2)->GetTooltip(), nullptr) << "crystal";
}

// --- The grid -------------------------------------------------------------------------

class AssemblingGridTest : public AssemblingTest {
protected:
    std::unique_ptr<AssemblingGrid> MakeGrid()
    {
        tinyxml2::XMLDocument owner;
        // The grid's origin is (10, 20), with cells 100 apart across and 80 apart between rows.
        owner.Parse(R"(<AssemblingArtefacts><pos x="10" y="20"/><spacing x="100" y="80"/></AssemblingArtefacts>)");
        return std::make_unique<AssemblingGrid>(owner.RootElement(), ItemConstants(), &effects);
    }
};

TEST_F(AssemblingGridTest, AHiddenObjectLevelGetsFourItemsTopRowFirst)
{
    SetStage({ "A", "B", "C", "D" }, "ISpy", 1);
    gameInfo.stages[0].levels[0].type = LevelTypeISpy;
    std::unique_ptr<AssemblingGrid> grid = MakeGrid();
    grid->BuildForISpy();
    ASSERT_EQ(grid->GetItemCount(), 4);
    // The first two items sit on the row at y 20 + 80 = 100, and the test's name calls this the
    // top row. The next two sit at y 20. Columns step 100 across from x 10.
    const Point expected[] = { Point(10, 100), Point(110, 100), Point(10, 20), Point(110, 20) };
    const char* ids[] = { "A", "B", "C", "D" };
    for (int i = 0; i < 4; ++i) {
        // Each item centres its picture on the centre position (40, 50).
        EXPECT_EQ(grid->GetItem(i)->GetPosition(), expected[i] + Point(40, 50) - paneltest::kCentre) << i;
        EXPECT_EQ(grid->GetItem(i)->GetId(), ids[i]);
        EXPECT_TRUE(grid->GetItem(i)->AreTexturesLoaded());
    }
    EXPECT_TRUE(grid->IsVisible());
    EXPECT_EQ(grid->GetElementTotal(), 4);
    EXPECT_EQ(grid->FindItem("C"), grid->GetItem(2));
    // In a filled grid, an unknown id falls back to the first item. In an empty grid, FindItem
    // returns null instead.
    EXPECT_EQ(grid->FindItem("nothing"), grid->GetItem(0));
    EXPECT_FALSE(grid->AllFinished());

    grid->AddElement("B", 0);
    EXPECT_EQ(grid->GetItem(1)->GetState(), Item::Done) << "no panel: done on its card";
    EXPECT_TRUE(TakeErrorLines().empty());

    // Fewer ids than places: one item each, and a log line.
    SetStage({ "A", "B" }, "ISpy", 1);
    gameInfo.stages[0].levels[0].type = LevelTypeISpy;
    std::unique_ptr<AssemblingGrid> short_ = MakeGrid();
    short_->BuildForISpy();
    EXPECT_EQ(short_->GetItemCount(), 2);
    // Two ids for four places give two items and exactly one logged line.
    EXPECT_EQ(TakeErrorLines().size(), 1u);
}

TEST_F(AssemblingGridTest, AnEmptyGridIsFinishedAndForwardsNothing)
{
    std::unique_ptr<AssemblingGrid> grid = MakeGrid();
    EXPECT_TRUE(grid->AllFinished());
    EXPECT_EQ(grid->FindItem("A"), nullptr);
    EXPECT_EQ(grid->GetItem(0), nullptr);
    // On an empty grid, each forwarding call must return without effect, and the element position
    // falls back to a default Point.
    grid->AddElement("A", 0);
    grid->FlyToPanel("A");
    grid->StartHighlight();
    grid->StartCrystalFly();
    EXPECT_EQ(grid->GetElementPosition("A", 0), Point());
    EXPECT_EQ(grid->GetElementTotal(), 0);
}

TEST_F(AssemblingGridTest, TheBonusGridShowsOnlyOnceItFadesIn)
{
    SetStage({ "A" }, "Bonus", 1);
    std::unique_ptr<AssemblingGrid> grid = MakeGrid();
    grid->BuildForBonus();
    ASSERT_EQ(grid->GetItemCount(), 1);
    EXPECT_FALSE(grid->IsVisible());
    // This clears earlier draws so the empty check below sees only the grid's own Draw.
    TakeDrawn();
    grid->Draw();
    EXPECT_TRUE(TakeDrawn().empty());
    // A found piece's flash shows all the same.
    grid->AddElement("A", 0);
    grid->DrawElements();
    // Even while the grid is hidden, DrawElements still draws the flash of a piece just found.
    EXPECT_FALSE(TakeDrawn().empty());

    grid->StartCrystalFly();
    grid->Update(1.0f);
    grid->DrawFlights();
    grid->Update(0.5f);
    // StartFade restarts alpha at 0. It then rises with elapsed time, 0.5 after 0.5 s, and stops
    // at 1.0 even though the later step would carry it past.
    grid->StartFade();
    EXPECT_FLOAT_EQ(grid->GetAlpha(), 0.0f);
    grid->Update(0.5f);
    EXPECT_FLOAT_EQ(grid->GetAlpha(), 0.5f);
    grid->Update(1.0f);
    EXPECT_FLOAT_EQ(grid->GetAlpha(), 1.0f);

    // Without StartFade a grid is whole after its first second.
    std::unique_ptr<AssemblingGrid> plain = MakeGrid();
    plain->Update(0.25f);
    // A grid never told to fade still has its alpha follow time from 0, reaching 0.25 after 0.25
    // s.
    EXPECT_FLOAT_EQ(plain->GetAlpha(), 0.25f);
}

TEST_F(AssemblingGridTest, AMatch3GridHoldsTheRoundsArtefact)
{
    // With the stage's last argument set to 2, the match-3 grid holds the second id, B.
    SetStage({ "A", "B", "C" }, "Match3", 2);
    std::unique_ptr<AssemblingGrid> grid = MakeGrid();
    grid->BuildForMatch3();
    ASSERT_EQ(grid->GetItemCount(), 1);
    EXPECT_EQ(grid->GetItem(0)->GetId(), "B");
    EXPECT_EQ(grid->GetItem(0)->GetTooltip(), nullptr);
    grid->Release();
    EXPECT_EQ(grid->GetItemCount(), 0);
    // Release empties the grid and kills the dust group its items use.
    EXPECT_EQ(effects.Take(), Lines { "kill AssembledDust" });
}

// --- Drawing --------------------------------------------------------------------------

TEST_F(AssemblingTest, EachStateDrawsItsLook)
{
    std::unique_ptr<Item> item = MakeItem(1, -1);
    item->LoadTextures();
    TakeDrawn();
    item->Draw();
    // The card, the picture and the missing piece; the count's font is missing.
    EXPECT_EQ(Pictures(TakeDrawn()), (Lines { "off", "other", "other" }));

    // Collect mode 1 with no panel ends Done at once, but the card is drawn unturned until its
    // turn comes.
    item->AddElement(0, false);
    ASSERT_EQ(item->GetState(), Item::Done);
    item->Draw();
    EXPECT_EQ(Pictures(TakeDrawn()), (Lines { "off", "other" })) << "the card before it turns";
    EXPECT_EQ(effects.drawn, Lines { "AssembledDust" });
    Run(*item, 3.0f);
    // This discards the sounds the turn plays, as the reset test checks big_tick_appearing
    // separately.
    TakeSamples();
    item->Draw();
    EXPECT_EQ(Pictures(TakeDrawn()), Lines { "other" }) << "the tick";
}

TEST_F(AssemblingTest, TheFlightTheBurstAndTheBreakUpDrawTheirLooks)
{
    std::unique_ptr<ArtefactPanel> panel = MakePanel();
    std::unique_ptr<Item> item = MakeItem(1, -1);
    item->LoadTextures();
    item->AttachToPanel(panel.get());
    item->AddElement(0, false);
    // A quarter second into the burst, the item is drawn with its flash.
    Run(*item, 0.25f);
    TakeDrawn();
    item->Draw();
    const std::vector<paneltest::Drawn> burst = TakeEachDrawn();
    ASSERT_GE(burst.size(), 2u);
    // The additive strip is the last thing drawn for the piece, and the FlashCollected effect
    // group is drawn with it.
    EXPECT_EQ(burst.back().picture, "strip") << "the piece flashes, added to the screen";
    EXPECT_EQ(std::count_if(burst.begin(), burst.end(), [](const paneltest::Drawn& d) { return d.picture == "strip"; }),
        1)
        << "once, for the one piece";
    EXPECT_EQ(effects.drawn.back(), "FlashCollected");

    Run(*item, 4.0f);
    ASSERT_EQ(item->GetState(), Item::Fly);
    item->Draw();
    // During the flight, Draw draws nothing, because the flying picture is drawn only by
    // DrawFlight.
    EXPECT_TRUE(TakeDrawn().empty()) << "the flight has its own pass";
    item->DrawFlight();
    const std::vector<paneltest::Drawn> flight = TakeDrawn();
    ASSERT_EQ(Pictures(flight), (Lines { "other", "other" }));
    // The shadow is drawn black first, and then the picture untinted on top.
    EXPECT_EQ(flight[0].rgb, 0u) << "its shadow first";
    EXPECT_EQ(flight[1].rgb, 0xffffffu);

    // A crystal breaking up tells the level once, as its first piece flies off.
    std::unique_ptr<Item> crystal = MakeItem(0, 3);
    crystal->LoadTextures();
    crystal->StartCrystalFly();
    crystal->Update(0.01f);
    // Up to 3.01 s into the break-up, drawing tells the level nothing.
    Run(*crystal, 3.0f);
    crystal->Draw();
    EXPECT_FALSE(TakeDrawn().empty());
    EXPECT_TRUE(g_fieldMessages.empty());
    Run(*crystal, 0.5f);
    crystal->Draw();
    // Two draws after the first piece is off still produce a single message, so Draw sends it
    // once.
    crystal->Draw();
    EXPECT_EQ(g_fieldMessages, Lines { "Crystal breaking started" });
}

TEST_F(AssemblingTest, AJustPlacedPieceFlashesTwiceAdded)
{
    std::unique_ptr<Item> item = MakeItem(0, -1);
    item->LoadTextures();
    item->AddElement(0, false);
    Run(*item, 0.5f);
    TakeDrawn();
    item->DrawElements();
    // At 0.5 s, collect mode 0 draws the pieces normally and then adds the just-placed piece twice
    // with the strip texture.
    EXPECT_EQ(Pictures(TakeEachDrawn()), (Lines { "other", "other", "strip", "strip" }));
}

TEST_F(AssemblingTest, AResetItemTicksAndBreaksUpAgain)
{
    std::unique_ptr<ArtefactPanel> panel = MakePanel();
    std::unique_ptr<Item> item = MakeItem(1, -1);
    item->AttachToPanel(panel.get());
    std::unique_ptr<Item> crystal = MakeItem(0, 3);
    crystal->LoadTextures();
    // Two rounds over the same items show that Reset returns both the item and the crystal to a
    // fresh start.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        item->Reset();
        item->AddElement(0, false);
        // The burst, the flight, and 2 s after the flight's start the card
        // is turning over.
        Run(*item, 5.5f);
        ASSERT_EQ(item->GetState(), Item::Done);
        TakeSamples();
        item->Draw();
        // The turn's sound is played from Draw, not from Update.
        EXPECT_EQ(TakeSamples(), Lines { "big_tick_appearing" }) << "the card turns over";

        crystal->Reset();
        // Clearing messages makes each round's break-up message count on its own.
        g_fieldMessages.clear();
        crystal->StartCrystalFly();
        crystal->Update(0.01f);
        Run(*crystal, 3.5f);
        crystal->Draw();
        EXPECT_EQ(g_fieldMessages, Lines { "Crystal breaking started" });
    }
}

// An artefact "G" of one piece with one glow spot, and "P" of three pieces
// lying at the heights 40, 0 and 20.
class AssemblingPiecesTest : public AssemblingTest {
protected:
    void SetUp() override
    {
        AssemblingTest::SetUp();
        // The folder and Artefact.xml are written before reloading the catalogue, so G and P
        // resolve their pictures.
        artefacttest::WriteArtefactFolder("tall/", 40, 60, { { 8, 8 }, { 8, 8 }, { 8, 8 } });
        WriteWholeFile("Artefact.xml", R"(<Artefacts>
            <Artefact idArtefact="G" path="art/" isPrepareLevel="false" cx="9" cy="7">
                <element x="0" y="0" cx="4" cy="4"><Points><Point x="1" y="1"/></Points></element></Artefact>
            <Artefact idArtefact="P" path="tall/" isPrepareLevel="false" cx="20" cy="30">
                <element x="0" y="40" cx="4" cy="4"/><element x="10" y="0" cx="4" cy="4"/>
                <element x="20" y="20" cx="4" cy="4"/></Artefact>
            </Artefacts>)");
        // The catalogue is cleared and reloaded from this file, so this fixture's tests use G and
        // P.
        artefactCatalogue.Clear();
        artefactCatalogue.Load();
        TakeErrorLines();
    }

    // A crystal of "G" broken up until its piece is `progress` of the way.
    std::unique_ptr<Item> BrokenUp(float seconds)
    {
        // A mode 3 crystal of G: its first update starts the break-up, and Run then adds the given
        // seconds.
        std::unique_ptr<Item> crystal = MakeItem(0, 3, false, "G");
        crystal->LoadTextures();
        crystal->StartCrystalFly();
        crystal->Update(0.01f);
        Run(*crystal, seconds);
        return crystal;
    }

    // The side of a glow spot drawn at the size.
    static float GlowSide(float size) { return 64.0f * 0.3f * size; }
};

TEST_F(AssemblingPiecesTest, TheCutsceneShowsThePieceInQuartersThatEachEndWhereTheNextBegins)
{
    const float flash = 0.8f;
    struct Case {
        float p;
        int alpha;       // the piece
        int added;       // how many times it is added, each with alpha
        float addedAlpha;
        float glowSize;  // 0.4 of S
        bool substr;     // the first piece past 0.75 adds the whole picture twice
    } cases[] = {
        { 0.125f, 0, 0, 0.0f, 0.4f * 0.5f, false },
        { 0.375f, 102, 2, 0.35f * flash, 0.4f * 1.75f, false },
        { 0.625f, 230, 2, 0.85f * flash, 0.4f * 2.5f, false },
        { 0.875f, 255, 2, 0.5f * flash, 0.4f * 1.25f, true },
        { 1.0f, 255, 0, 0.0f, 0.0f, true },
    };
    std::unique_ptr<Item> crystal = BrokenUp(0.5f);
    // The first piece's progress after 0.5 s sets the speed ratio below. It must be clearly above
    // 0 so that dividing by it stays meaningful.
    const float progress = crystal->GetElements().At(0).scatterProgress;
    ASSERT_GT(progress, 0.05f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        TakeDrawn();
        // A speed that takes the piece to p; 1 is where it stays.
        crystal->DrawForCutscene(flash, c.p == 1.0f ? 1000.0f : c.p / progress);
        const std::vector<paneltest::Drawn> drawn = TakeEachDrawn();
        // The complete picture, the piece, its additions, its glow spot.
        ASSERT_EQ(drawn.size(), 3u + c.added + (c.substr ? 2u : 0u));
        EXPECT_EQ(drawn[0].alpha, 255) << "the complete picture";
        EXPECT_NEAR(drawn[1].alpha, c.alpha, 1) << "the piece";
        for (int k = 0; k < c.added; ++k) {
            EXPECT_EQ(drawn[2 + k].picture, "strip");
            EXPECT_NEAR(drawn[2 + k].alpha, c.addedAlpha * 255.0f, 1.0f);
        }
        EXPECT_NEAR(drawn[2 + c.added].width, GlowSide(c.glowSize), 0.01f) << "the glow";
        if (c.substr) {
            EXPECT_NEAR(drawn.back().alpha, 4.0f * (c.p - 0.75f) * flash * 255.0f, 1.0f);
        }
    }
}

TEST_F(AssemblingPiecesTest, TheCutscenesOverLookGlowsThenFadesItsAddedPicture)
{
    const float flash = 0.6f;
    struct Case {
        float k;
        float glowSize; // 0.4 of S
        float added;
    } cases[] = {
        { 0.3f, 0.4f * 1.5f, flash },
        { 0.7f, 0.4f * 3.0f, flash },
        { 0.9f, 0.4f * 1.5f, flash / 3.0f },
        { 2.0f, 0.0f, 0.0f },
    };
    std::unique_ptr<Item> item = MakeItem(1, -1, false, "G");
    item->LoadTextures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        TakeDrawn();
        item->DrawForCutsceneOver(flash, c.k);
        const std::vector<paneltest::Drawn> drawn = TakeEachDrawn();
        // The complete picture, the glow spot, the picture and twice added.
        ASSERT_EQ(drawn.size(), 5u);
        EXPECT_NEAR(drawn[1].width, GlowSide(c.glowSize), 0.01f);
        EXPECT_EQ(drawn[2].alpha, 255);
        for (size_t i : { 3u, 4u }) {
            EXPECT_EQ(drawn[i].picture, "strip");
            EXPECT_NEAR(drawn[i].alpha, c.added * 255.0f, 1.0f);
        }
    }
}

// A font of the ten digits, each a block 6 wide in a cell of its own: the
// digit drawn shows in its glyph's texture coordinates.
void WriteDigitFont(const std::string& name)
{
    // Each digit's glyph sits 8 pixels apart across the texture, so digit 3 starts at x 24. The
    // char value is the character code of the digit.
    std::string metrics = "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\nyOffset = 0\nnumChars = 10\n";
    for (int digit = 0; digit < 10; ++digit) {
        metrics += "char = " + std::to_string('0' + digit) + "; A = 1; B = 6; C = 1; x = " + std::to_string(8 * digit)
            + "; y = 12;\n";
    }
    WriteWholeFile("font/" + name + ".txt", metrics);
    imagetest::PngFile png;
    png.width = 128;
    png.height = 16;
    png.colorType = PNG_COLOR_TYPE_RGBA;
    // Every byte of the 128 × 16 RGBA image is 255, so each glyph is a solid opaque block.
    png.rows.assign(static_cast<size_t>(png.width * png.height * 4), 255);
    imagetest::WritePng("font/" + name + ".png", png);
}

// The count of missing pieces over the card: in its font, scaled 0.875
// (pulsing larger near the end of a pause), centred at the circle's place
// less the shift of its digit; none once the artefact is complete, nor for
// an item that shows no count.
TEST_F(AssemblingPiecesTest, TheCountOfMissingPiecesIsPrintedInItsFontAtTheCircle)
{
    // The font folder must exist before WriteDigitFont writes into it.
    std::filesystem::create_directories("font");
    WriteDigitFont("count");
    Platform::GfxTexture glyphs = 0;
    {
        Font font("count", false, 1.0f);
        ASSERT_TRUE(g_renderDevice.AddFont(font));
        ASSERT_NE(font.GetTexture(), nullptr);
        glyphs = DeviceTextureOf(*font.GetTexture());
    }
    // The printed glyphs: the digit each shows and its box on the screen.
    struct Glyph {
        int digit;
        float left;
        float bottom;
        float width;
        float height;
    };
    // This groups each glyph-texture draw into runs of six vertices, one glyph per run. Each
    // vertex is put through the draw's world matrix (entries 0, 4, 12 for x and 1, 5, 13 for y),
    // and the screen box and smallest u are kept. A u of 24/128 gives 24 × 128 / 8 / 128 = 3. The
    // draws are cleared so the next call sees only new ones.
    const auto printed = [this, glyphs] {
        std::vector<Glyph> found;
        for (const FakeGfxRecord::Draw& draw : m_record.draws) {
            // The texture test in the loop condition skips draws with any other texture.
            for (size_t v = 0; draw.texture == glyphs && v + 6 <= draw.vertices.size(); v += 6) {
                float box[4] = { 1e9f, 1e9f, -1e9f, -1e9f };
                float u = 1e9f;
                for (size_t k = v; k < v + 6; ++k) {
                    const Platform::GfxVertex& p = draw.vertices[k];
                    const float* m = draw.world;
                    const float x = p.x * m[0] + p.y * m[4] + m[12];
                    const float y = p.x * m[1] + p.y * m[5] + m[13];
                    box[0] = std::min(box[0], x);
                    box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x);
                    box[3] = std::max(box[3], y);
                    u = std::min(u, p.u);
                }
                found.push_back({ static_cast<int>(std::lround(u * 128.0f / 8.0f)), box[0], box[1], box[2] - box[0],
                    box[3] - box[1] });
            }
        }
        m_record.draws.clear();
        return found;
    };

    // One item of the three pieces of "P", its count's circle at (100, 200)
    // + (30, -20), step by step.
    const Point circle(130, 180);
    struct Step {
        const char* what;
        std::function<void(Item&)> act;
        int digit; // -1: no count
        float shift;
        float scale;
    };
    // With three missing, the shift is 1.0 and the scale 0.875. So x = 130 − 1 = 129, and left =
    // 129 − 10 × 0.875 / 2 + 0.875 = 125.5. The width is 6 × 0.875 = 5.25 and the height 14.
    const Step steps[] = {
        { "three pieces missing", [](Item&) {}, 3, 1.0f, 0.875f },
        { "a piece found", [](Item& i) { i.AddElement(0, false); }, 2, 0.5f, 0.875f },
        { "at the height of a pause's pulse",
            [](Item& i) {
                // The pause starts at once, and 3.2 s in, its pulse scales the count by 1.25. One
                // more second puts it past its 4 s end.
                i.Pause(0.0f);
                Run(i, 3.2f);
            },
            2, 0.5f, 0.875f * 1.25f },
        { "the pause over", [](Item& i) { Run(i, 1.0f); }, 2, 0.5f, 0.875f },
        { "every piece found",
            [](Item& i) {
                i.AddElement(1, false);
                i.AddElement(2, false);
            },
            -1, 0.0f, 0.0f },
    };
    std::unique_ptr<Item> item = MakeItem(1, -1, false, "P");
    item->LoadTextures();
    for (const Step& step : steps) {
        step.act(*item);
        m_record.draws.clear();
        item->Draw();
        const std::vector<Glyph> drawn = printed();
        if (step.digit < 0) {
            EXPECT_TRUE(drawn.empty()) << step.what;
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u) << step.what;
        const Glyph& g = drawn.front();
        EXPECT_EQ(g.digit, step.digit) << step.what;
        // The text is centred on its pen's width (A 1 + B 6 + C 1 + track 2
        // for one digit); the glyph's block starts A after the pen.
        const float x = static_cast<float>(circle.x) - step.shift;
        EXPECT_NEAR(g.left, x - 10.0f * step.scale / 2.0f + 1.0f * step.scale, 0.01f) << step.what;
        EXPECT_NEAR(g.bottom, static_cast<float>(circle.y), 0.01f) << step.what;
        EXPECT_NEAR(g.width, 6.0f * step.scale, 0.01f) << step.what;
        EXPECT_NEAR(g.height, 16.0f * step.scale, 0.01f) << step.what;
    }

    // An item that shows no count prints nothing.
    Item silent(&artefactCatalogue.GetArtefact("P"), 100, 200, ItemConstants(), &effects, 1, false, true, -1, false,
        false);
    silent.LoadTextures();
    m_record.draws.clear();
    silent.Draw();
    EXPECT_TRUE(printed().empty());
    // Clearing fonts keeps the count font from leaking into later tests.
    g_renderDevice.ClearFonts();
}

TEST_F(AssemblingPiecesTest, TheBreakUpTakesTheTopPiecesFirst)
{
    std::unique_ptr<Item> crystal = MakeItem(0, 3, false, "P");
    crystal->StartCrystalFly();
    // The first update starts the break-up, and every later Run adds to this 0.01 s.
    crystal->Update(0.01f);
    ASSERT_EQ(crystal->GetState(), Item::AssembleEffect);
    // The top piece (40 high) at once, the one at 20 a fifth of a second
    // later, the bottom one after two fifths.
    const struct {
        float after;
        bool moving[3];
    } steps[] = {
        { 0.1f, { true, false, false } },
        { 0.2f, { true, false, true } },
        { 0.2f, { true, true, true } },
    };
    for (const auto& step : steps) {
        Run(*crystal, step.after);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(crystal->GetElements().At(i).scatterProgress > 0.0f, step.moving[i]) << i;
        }
    }
    // Each piece creates its own dust effect as it starts moving.
    EXPECT_EQ(effects.Take(), (Lines { "create AssembledDust ArtDustMy", "create AssembledDust ArtDustMy",
                                  "create AssembledDust ArtDustMy" }));
    // The top piece also ends first: five seconds after its start, the
    // others a sixth of their delay later still.
    Run(*crystal, 5.0f - 0.5f);
    EXPECT_GT(crystal->GetElements().At(0).scatterProgress, 1.0f);
    EXPECT_LT(crystal->GetElements().At(1).scatterProgress, 1.0f);
    EXPECT_EQ(crystal->GetState(), Item::AssembleEffect);
    Run(*crystal, 0.5f);
    // Only when every piece has ended does the crystal become Done.
    EXPECT_EQ(crystal->GetState(), Item::Done);
}

TEST_F(AssemblingTest, TheDeveloperDragsThePictureByItsCardAndKeepsTheShift)
{
    std::unique_ptr<Item> item = MakeItem(1, -1);
    item->LoadTextures();
    const Point inside = item->GetPosition() + Point(5, 5);
    struct Case {
        const char* what;
        bool developer;
        Point press;
        Point shift;
    } cases[] = {
        { "not a developer", false, inside, Point() },
        { "pressed beside the card", true, item->GetPosition() + Point(paneltest::kCellSide + 1, 5), Point() },
        { "dragged", true, inside, Point(7, -3) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gameInfo.dev = c.developer;
        const Point before = item->GetBigShift();
        item->DebugMouseDown(c.press);
        item->DebugMouseMove(c.press + Point(7, -3));
        TakeDrawn();
        item->Draw();
        const std::vector<paneltest::Drawn> drawn = TakeDrawn();
        ASSERT_FALSE(drawn.empty());
        // During a drag, the last drawn picture (the missing piece) is offset by the shift so far.
        EXPECT_FLOAT_EQ(drawn.back().x, static_cast<float>(item->GetPosition().x + before.x + c.shift.x))
            << "the missing piece follows while dragging";
        item->DebugMouseUp(c.press + Point(7, -3));
        EXPECT_EQ(item->GetBigShift(), before + c.shift);
        // The shift is also stored on the catalogue's artefact, so other items of A would share
        // it.
        EXPECT_EQ(artefactCatalogue.GetArtefact("A").GetBigShift(), before + c.shift) << "the picture keeps it";
    }
    // Developer mode is switched off again so later tests do not run with it.
    gameInfo.dev = false;
}

} // namespace
