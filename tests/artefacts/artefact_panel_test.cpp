// The artefact panel: filling it for a level and for the altar, picking up,
// carrying and returning an artefact, the hover count, freezing for the
// tutorial and the group operations.
#include "artefacts/artefact_panel.h"

#include "artefacts/artefact_catalogue.h"
#include "engine/core/math_utils.h"
#include "engine/resources/resource_manager.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/layer.h"
#include "gui/message.h"
#include "gui/screen.h"
#include "gui/widget.h"
#include "state/game_info.h"

#include "tests/artefacts/panel_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using paneltest::Lines;
using Cell = ISpyArtefactAssembled;
using Ids = std::vector<std::string>;

// This is the position MakePanel's default pos element gives.
const Point kPanelPos(100, 50);
// The panel's cells start 15 points left of its position.
const Point kOrigin(85, 50);

// For n = 3 this gives "X0", "X1", "X2", the ids the layout tests expect in cell order.
Ids NumberedIds(int n)
{
    Ids ids;
    for (int i = 0; i < n; ++i) {
        ids.push_back("X" + std::to_string(i));
    }
    return ids;
}

// The level widget that receives what the panel tells it.
class RecordingField : public Widget {
public:
    // The widget's name is "GameField". It records the publisher of every message it accepts into
    // a journal it does not own, which must outlive it.
    explicit RecordingField(Lines& journal) : Widget("GameField"), m_journal(journal) {}
    void AcceptMessage(const Message& message) override { m_journal.push_back(message.getPublisher()); }

private:
    Lines& m_journal;
};

// Every MakePanel call parses into the same document m_element, and parsing clears what the
// earlier call left there.
class ArtefactPanelTest : public paneltest::PanelFixture {
protected:
    // The default inner text places the panel at kPanelPos. The third constructor argument is
    // passed through as given.
    std::unique_ptr<ArtefactPanel> MakePanel(const std::string& inner = "<pos x=\"100\" y=\"50\"/>",
        bool wobbles = false)
    {
        m_element.Parse(("<AssembledArtefacts>" + inner + "</AssembledArtefacts>").c_str());
        return std::make_unique<ArtefactPanel>(m_element.RootElement(), PanelConstants(), wobbles);
    }

    // A panel of n artefacts of a match-3 stage, all shown.
    std::unique_ptr<ArtefactPanel> ShownPanel(int n)
    {
        // The panel holds n artefacts: the catalogue gets X0 up to X(n-1), and the stage is set to
        // a Match3 stage at round 1. Round 1 on its own shows no cell, as the "nothing to
        // withhold" case below proves, so RevealAll is needed to have every cell shown.
        const Ids ids = NumberedIds(n);
        LoadCatalogue(ids);
        SetStage(ids, "Match3", 1);
        std::unique_ptr<ArtefactPanel> panel = MakePanel();
        panel->FillForLevel(false);
        panel->RevealAll();
        return panel;
    }

    static std::string ShownFlags(const ArtefactPanel& panel)
    {
        // There is one character per cell in cell order, '1' where the cell is shown, for example
        // "11000100".
        std::string flags;
        for (const ArtefactPanel::CellPtr& cell : panel.GetCells()) {
            flags += cell->IsShown() ? '1' : '0';
        }
        return flags;
    }

    // A point inside cell i.
    static Point Inside(const ArtefactPanel& panel, int i)
    {
        // The point is offset (5, 5) from the cell's position. at() throws for an index past the
        // cells rather than reading beyond them.
        return panel.GetCells().at(static_cast<size_t>(i))->GetPosition() + Point(5, 5);
    }

    // Picks cell i and leaves the pointer at p.
    void Carry(ArtefactPanel& panel, int i, const Point& p)
    {
        // The pointer is pressed inside cell i, which must then be carried, and moved to p.
        // TakeSamples drains the pick-up sound so that each case sees only the sounds of its own
        // steps.
        panel.OnMouseDown(Inside(panel, i));
        ASSERT_TRUE(panel.IsCarrying());
        links.cursor = p;
        TakeSamples();
    }

    tinyxml2::XMLDocument m_element;
};

// --- Filling --------------------------------------------------------------------------

TEST_F(ArtefactPanelTest, TwelveArtefactsStandInThreeColumnsTopFirst)
{
    // Cell i stands in column i / 4, 60 points apart, and row 3 - i % 4, 59 points apart. For
    // example, cell 0 is at kOrigin + (0, 177), cell 5 at + (60, 118) and cell 11 at + (120, 0).
    std::unique_ptr<ArtefactPanel> panel = ShownPanel(12);
    ASSERT_EQ(panel->GetCellCount(), 12);
    for (int i = 0; i < 12; ++i) {
        const int column = i / 4;
        const int row = 3 - i % 4;
        EXPECT_EQ(panel->GetCells()[static_cast<size_t>(i)]->GetPosition(), kOrigin + Point(column * 60, row * 59))
            << i;
        EXPECT_EQ(panel->GetCells()[static_cast<size_t>(i)]->GetArtefactId(), "X" + std::to_string(i));
    }
    // GetCellPosition gives the cell's draw position, not GetPosition.
    EXPECT_EQ(panel->GetCellPosition(0), panel->GetCells()[0]->GetDrawPosition());
}

TEST_F(ArtefactPanelTest, OtherCountsTakeTheLayoutOfEight)
{
    // With eight artefacts the columns hold 2, 4 and 2 cells. The offsets are taken from kOrigin
    // in cell order.
    std::unique_ptr<ArtefactPanel> panel = ShownPanel(8);
    const Point expected[] = { Point(0, 118), Point(0, 59), Point(60, 177), Point(60, 118), Point(60, 59),
        Point(60, 0), Point(120, 118), Point(120, 59) };
    ASSERT_EQ(panel->GetCellCount(), 8);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(panel->GetCells()[i]->GetPosition(), kOrigin + expected[i]) << i;
    }
}

TEST_F(ArtefactPanelTest, CompletedRoundsAndFoundArtefactsShowAsAssembled)
{
    // The round is both the stage round and the player's count of completed levels. With twelve
    // cells, rounds 3 and 5 show 2 and 4 cells, one fewer than the round, while round 6 shows 8,
    // as the fifth completed level opens the next column. Withholding the last level at round 6
    // shows 4. With eight cells, round 4 shows 6.
    struct Case {
        const char* what;
        int n;
        const char* gameType;
        int round;        // or the completed levels of the bonus box
        bool withholdLast;
        int bonusLevel;
        Ids found;
        const char* shown;
    };
    // In the bonus box, 3 completed levels with bonusLevel 2 show cells 0 and 2 but not 1. Extreme
    // rounds show either all cells or only the found ones.
    const Case cases[] = {
        { "two rounds done", 12, "Match3", 3, false, 0, {}, "110000000000" },
        { "four done: the first level's cells only", 12, "Match3", 5, false, 0, {}, "111100000000" },
        { "five done jump three cells", 12, "Match3", 6, false, 0, {}, "111111110000" },
        { "the last one withheld", 12, "Match3", 6, true, 0, {}, "111100000000" },
        { "nothing to withhold", 12, "Match3", 1, true, 0, {}, "000000000000" },
        { "eight cells: three done jump", 8, "Match3", 4, false, 0, {}, "11111100" },
        { "eight cells: two done", 8, "Match3", 3, false, 0, {}, "11000000" },
        { "found later artefacts show too", 8, "Match3", 3, false, 0, { "X5", "X1", "elsewhere" }, "11000100" },
        { "the bonus box's levels, the current one hidden", 8, "BonusMatch3", 3, false, 2, {}, "10100000" },
        { "bonus boxes never jump", 8, "BonusMatch3", 4, false, 9, { "X6" }, "11110010" },
        { "the bonus box withheld", 8, "BonusMatch3", 4, true, 9, {}, "11100000" },
        // Saved rounds no play reaches: every cell or none, never a wrap.
        { "a round past every level", 12, "Match3", 2147483647, false, 0, {}, "111111111111" },
        { "a round past every level, the last withheld", 12, "Match3", 2147483647, true, 0, {}, "111111111111" },
        { "a round before the first", 8, "Match3", -2147483647 - 1, false, 0, { "X2" }, "00100000" },
        { "a bonus box past its levels", 8, "BonusMatch3", 2147483647, false, 9, {}, "11111111" },
    };
    // The found ids go to artefactsFound for Match3 and to bonusArtefactsFound for BonusMatch3, so
    // each game type reads only its own list. "elsewhere" is on no cell and changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ids ids = NumberedIds(c.n);
        LoadCatalogue(ids);
        SetStage(ids, c.gameType, c.round);
        PlayerInfo& p = gameInfo.GetPlayerInfo("P");
        p.bonusStage = 1;
        p.openingBonusBox = 1;
        p.numOfCompleteLevels = c.round;
        p.bonusLevel = c.bonusLevel;
        p.artefactsFound = c.gameType == std::string("Match3") ? c.found : Ids {};
        p.bonusArtefactsFound = c.gameType == std::string("Match3") ? Ids {} : c.found;
        std::unique_ptr<ArtefactPanel> panel = MakePanel();
        panel->FillForLevel(c.withholdLast);
        EXPECT_EQ(ShownFlags(*panel), c.shown);
        // A cell that is not shown must still have been given its artefact.
        for (const ArtefactPanel::CellPtr& cell : panel->GetCells()) {
            EXPECT_TRUE(cell->IsShown() || cell->IsSet()) << cell->GetArtefactId();
        }
    }
}

TEST_F(ArtefactPanelTest, AStageShortOfIdsFillsOnlyThePositionsItNames)
{
    // Five ids take the first five positions of the eight layout, so cell 4 is at kOrigin + (60,
    // 59). Falling short logs one error.
    const Ids ids = NumberedIds(5);
    LoadCatalogue(ids);
    SetStage(ids, "Match3", 1);
    std::unique_ptr<ArtefactPanel> panel = MakePanel();
    panel->FillForLevel(false);
    EXPECT_EQ(panel->GetCellCount(), 5);
    EXPECT_EQ(panel->GetCells()[4]->GetPosition(), kOrigin + Point(60, 59));
    ASSERT_EQ(TakeErrorLines().size(), 1u);

    // Filling again starts afresh and gives the small pictures back.
    ArtefactPicture& first = artefactCatalogue.GetArtefact("X0");
    // Filling loaded the small pictures of every cell's artefact, and RemoveAllCells gives them
    // back.
    EXPECT_TRUE(first.AreSmallTexturesLoaded());
    panel->RemoveAllCells();
    EXPECT_EQ(panel->GetCellCount(), 0);
    EXPECT_FALSE(first.AreSmallTexturesLoaded());
}

TEST_F(ArtefactPanelTest, AnUnknownIdShowsTheFirstArtefact)
{
    // "Unknown" is not in the catalogue, so its cell gets the catalogue's first picture, the same
    // one GetArtefact hands out for any unknown id.
    LoadCatalogue({ "Known" });
    SetStage({ "Known", "Unknown" }, "Match3", 1);
    std::unique_ptr<ArtefactPanel> panel = MakePanel();
    panel->FillForLevel(false);
    ASSERT_EQ(panel->GetCellCount(), 2);
    EXPECT_EQ(panel->GetCells()[1]->GetArtefact(), &artefactCatalogue.GetArtefact("Known"));
}

TEST_F(ArtefactPanelTest, TheAltarTakesItsCellsFromTheWantedFile)
{
    // Altar cells stand at the x and y of each element in the wanted file, with no kOrigin offset,
    // and the "other" element adds no cell. Cell A's draw position comes to (316, 60) plus
    // kSubstrShift.
    LoadCatalogue({ "A", "T" });
    WriteWholeFile("wanted.xml",
        R"(<Elements><element x="300" y="40" artefactId="A"/><other/><element x="360" y="40" artefactId="T"/></Elements>)");
    std::unique_ptr<ArtefactPanel> panel = MakePanel(R"(<ElementsWanted file="wanted.xml"/>)");
    panel->FillForAltar();
    ASSERT_EQ(panel->GetCellCount(), 2);
    const ArtefactPanel::CellPtr& a = panel->GetCells()[0];
    EXPECT_EQ(a->GetPosition(), Point(300, 40));
    EXPECT_EQ(a->GetState(), Cell::Shown);
    EXPECT_EQ(a->GetDrawPosition(), Point(300 - 12 + 28, 40 - 8 + 28) + paneltest::kSubstrShift);
    EXPECT_TRUE(artefactCatalogue.GetArtefact("T").AreSmallTexturesLoaded());

    // The training artefact is the second cell: it alone stays pickable.
    panel->FreezeExceptTraining();
    EXPECT_EQ(a->GetState(), Cell::Frozen);
    EXPECT_EQ(panel->GetCells()[1]->GetState(), Cell::Shown);
    EXPECT_TRUE(TakeErrorLines().empty());

    struct Case {
        const char* inner;
        const char* file;
    };
    // The broken cases are a missing file, truncated XML, a document with a comment but no root,
    // and no ElementsWanted at all. Each fills no cell and logs exactly one error, which names the
    // file when there is one.
    const Case broken[] = {
        { R"(<ElementsWanted file="missing.xml"/>)", nullptr },
        { R"(<ElementsWanted file="broken.xml"/>)", "<Elements><element x=" },
        { R"(<ElementsWanted file="broken.xml"/>)", "<?xml version='1.0'?><!-- no element -->" },
        { "", nullptr },
    };
    for (const Case& c : broken) {
        SCOPED_TRACE(c.inner);
        // "broken.xml" is written afresh for each case that gives text, so no case reads the
        // previous one's file.
        if (c.file != nullptr) {
            WriteWholeFile("broken.xml", c.file);
        }
        std::unique_ptr<ArtefactPanel> altar = MakePanel(c.inner);
        altar->FillForAltar();
        EXPECT_EQ(altar->GetCellCount(), 0);
        const Lines errors = TakeErrorLines();
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
        if (c.file != nullptr) {
            EXPECT_NE(errors[0].find("broken.xml"), std::string::npos) << errors[0];
        }
    }
}

TEST_F(ArtefactPanelTest, MissingConstantsAndPicturesAreLoggedAndLeftUndrawn)
{
    // No pos element puts the panel at (0, 0), so the single cell stands at (0, 0) - (15, 0) + (0,
    // 118) = (-15, 118). The constants name the unknown texture "#Nowhere".
    LoadCatalogue({ "A" });
    SetStage({ "A" }, "Match3", 2);
    m_element.Parse("<AssembledArtefacts/>");
    ArtefactPanel panel(m_element.RootElement(), Constants(R"(<CellTextureId value="#Nowhere"/>)"), false);
    // Four unknown constants and an unknown picture id, twice.
    EXPECT_GE(TakeErrorLines().size(), 5u);
    panel.FillForLevel(false);
    TakeErrorLines();
    EXPECT_EQ(panel.GetCells()[0]->GetPosition(), Point(-15, 118)) << "no pos: (0, 0)";
    TakeDrawn();
    panel.DrawCells();
    // Without a cell texture only the artefact's own small picture is drawn, and it is drawn
    // twice.
    EXPECT_EQ(Pictures(TakeDrawn()), (Lines { "small", "small" })) << "only the artefact itself";

    // The drop range reads 0..0: a left click at x = 0 returns, at 1 not.
    links.cursor = Point(0, 0);
    // Pressing on the cell's own position picks it up.
    panel.OnMouseDown(panel.GetCells()[0]->GetPosition());
    ASSERT_TRUE(panel.IsCarrying());
    panel.OnMouseDown(Point(1, 300));
    EXPECT_TRUE(panel.IsCarrying());
    panel.OnMouseDown(Point(0, 300));
    EXPECT_FALSE(panel.IsCarrying());
}

// --- Picking and carrying -------------------------------------------------------------

TEST_F(ArtefactPanelTest, OnlyShownAndAppearingCellsArePicked)
{
    // Before the press on cell 2, each case puts the cell in its state. Setting the cell's
    // artefact again leaves it not assembled. A picked cell is dragged, hides its tooltip, plays
    // "artefact_picked" and becomes the current id.
    struct Case {
        const char* what;
        void (*prepare)(Cell&);
        bool picked;
    };
    const Case cases[] = {
        { "shown", [](Cell&) {}, true },
        { "appearing", [](Cell& c) { c.StartAppear(0.0f, false); }, true },
        { "frozen", [](Cell& c) { c.Freeze(); }, false },
        { "not assembled", [](Cell& c) { c.SetArtefact(c.GetArtefact()); }, false },
        { "placed", [](Cell& c) { c.Place(); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ArtefactPanel> panel = ShownPanel(8);
        Cell& cell = *panel->GetCells()[2];
        c.prepare(cell);
        panel->OnMouseDown(Inside(*panel, 2));
        EXPECT_EQ(panel->IsCarrying(), c.picked);
        EXPECT_EQ(panel->GetCurrentArtefactId(), c.picked ? "X2" : "");
        EXPECT_EQ(TakeSamples(), c.picked ? Lines { "artefact_picked" } : Lines {});
        if (c.picked) {
            EXPECT_EQ(cell.GetState(), Cell::Dragging);
            EXPECT_FALSE(cell.GetTooltip()->IsShowing());
        }
    }
}

TEST_F(ArtefactPanelTest, AFrozenPanelTellsTheLevelBelowWhenTheTrainingArtefactIsPicked)
{
    // "T" in the middle makes cell 1 the training artefact. The field is on a layer under the top
    // one, which is where a frozen panel sends its message.
    const Ids ids = { "X0", "T", "X2" };
    LoadCatalogue(ids);
    SetStage(ids, "Match3", 1);
    std::unique_ptr<ArtefactPanel> panel = MakePanel();
    panel->FillForLevel(false);
    panel->RevealAll();

    Lines received;
    Layer below(nullptr);
    below.AddWidget(new RecordingField(received));
    Layer top(nullptr);
    Core::screen.pushLayer(&below);
    Core::screen.pushLayer(&top);

    // After freezing, only cell 1 can be picked.
    panel->FreezeExceptTraining();
    panel->OnMouseDown(Inside(*panel, 0));
    EXPECT_FALSE(panel->IsCarrying()) << "the others are frozen";
    panel->OnMouseDown(Inside(*panel, 1));
    ASSERT_TRUE(panel->IsCarrying());
    EXPECT_EQ(received, Lines { "ArtefactPicked" });

    // While frozen the carried artefact does not go back.
    links.rightButton = true;
    // The right button is held, yet neither the click nor ReturnCurrent nor ReleaseCurrent ends
    // the carry while the panel is frozen.
    panel->OnMouseDown(Point(10, 10));
    panel->ReturnCurrent();
    panel->ReleaseCurrent();
    EXPECT_TRUE(panel->IsCarrying());

    panel->Unfreeze();
    // Once unfrozen, the same right-button click starts the return flight, and the field receives
    // no second message.
    panel->OnMouseDown(Point(10, 10));
    EXPECT_TRUE(panel->GetCurrentCell()->IsDropping());
    EXPECT_EQ(received.size(), 1u);

    // With no layer below the top nobody is told.
    Core::screen.ForgetLayers();
    // Only the top layer is left, so picking still works but the journal stays at one entry.
    Core::screen.pushLayer(&top);
    std::unique_ptr<ArtefactPanel> alone = MakePanel();
    alone->FillForLevel(false);
    alone->RevealAll();
    alone->FreezeExceptTraining();
    alone->OnMouseDown(Inside(*alone, 1));
    EXPECT_TRUE(alone->IsCarrying());
    EXPECT_EQ(received.size(), 1u);
    Core::screen.ForgetLayers();
}

TEST_F(ArtefactPanelTest, WithoutTheTrainingArtefactFreezingKeepsEveryCellFrozen)
{
    // With no "T" on the panel, freezing leaves no cell pickable, and the panel reports itself
    // frozen.
    std::unique_ptr<ArtefactPanel> panel = ShownPanel(8);
    panel->FreezeExceptTraining();
    for (const ArtefactPanel::CellPtr& cell : panel->GetCells()) {
        EXPECT_EQ(cell->GetState(), Cell::Frozen);
    }
    EXPECT_TRUE(panel->IsFrozen());
}

TEST_F(ArtefactPanelTest, AClickOverThePanelOrWithTheRightButtonReturnsTheCarriedArtefact)
{
    struct Case {
        int x;
        bool right;
        bool returns;
    };
    // The constants' drop range is 600..780.
    const Case cases[] = {
        { 600, false, true }, { 780, false, true }, { 781, false, false }, { 599, false, false },
        { 100, true, true },
    };
    // Both ends of the range return the artefact, while 599 and 781 do not. The right button
    // returns it at x = 100, far outside the range. A return starts the drop and plays
    // "artefact_dropped".
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << (c.right ? " right" : " left"));
        std::unique_ptr<ArtefactPanel> panel = ShownPanel(8);
        Carry(*panel, 3, Point(c.x, 300));
        links.rightButton = c.right;
        panel->OnMouseDown(Point(c.x, 300));
        // The button is cleared so that the next case and Carry start with a left click.
        links.rightButton = false;
        EXPECT_EQ(panel->IsCarrying(), !c.returns);
        EXPECT_EQ(panel->GetCurrentCell()->IsDropping(), c.returns);
        EXPECT_EQ(TakeSamples(), c.returns ? Lines { "artefact_dropped" } : Lines {});
    }
}

TEST_F(ArtefactPanelTest, TheReturnFlightTakesDistanceOverItsSpeed)
{
    struct Case {
        int distance;
        float seconds;
    };
    // The times fit a speed of 2000 + 3 × distance points per second, capped at 5000. For example,
    // 100 points take 100 / 2300 seconds and 1000 points take 1000 / 5000 = 0.2.
    const Case cases[] = {
        { 1000, 0.2f }, { 500, 500.0f / 3500.0f }, { 100, 100.0f / 2300.0f }, { 2500, 0.5f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        std::unique_ptr<ArtefactPanel> panel = ShownPanel(8);
        const Point grab = panel->GetCells()[0]->GetGrabCentre();
        Carry(*panel, 0, grab + Point(0, c.distance));
        panel->ReturnCurrent();
        // At 99% of the flight time the progress reads 0.99, so it grows in step with time.
        // Another 2% ends the flight, releases the cell and shows it again.
        panel->AdvanceTime(c.seconds * 0.99f);
        panel->DrawCurrent();
        EXPECT_TRUE(panel->GetCurrentCell()->IsDropping());
        EXPECT_NEAR(panel->GetCurrentCell()->GetDropProgress(), 0.99f, 1e-3f);
        panel->AdvanceTime(c.seconds * 0.02f);
        panel->DrawCurrent();
        EXPECT_EQ(panel->GetCurrentCell(), nullptr) << "home again: released";
        EXPECT_TRUE(panel->GetCells()[0]->IsShown());
    }

    // Let go right over its own grab point, it is home at once.
    std::unique_ptr<ArtefactPanel> panel = ShownPanel(8);
    // Dropped at zero distance, the artefact is home on the first DrawCurrent.
    Carry(*panel, 0, panel->GetCells()[0]->GetGrabCentre());
    panel->ReleaseCurrent();
    panel->DrawCurrent();
    EXPECT_EQ(panel->GetCurrentCell(), nullptr);
}

TEST_F(ArtefactPanelTest, TheCarriedArtefactIsPlacedShownOrPickedByTheOwner)
{
    std::unique_ptr<ArtefactPanel> panel = ShownPanel(8);
    // PickFirstShown picks without a click, so no sound plays. While one is carried, a second call
    // changes nothing.
    panel->PickFirstShown();
    ASSERT_TRUE(panel->IsCarrying());
    EXPECT_EQ(panel->GetCurrentArtefactId(), "X0");
    EXPECT_TRUE(TakeSamples().empty()) << "no click, no sample";
    panel->PickFirstShown();
    EXPECT_EQ(panel->GetCurrentArtefactId(), "X0") << "one at a time";
    panel->PlaceCurrent();
    EXPECT_EQ(panel->GetCurrentCell(), nullptr);
    EXPECT_TRUE(panel->GetCells()[0]->IsPlaced());
    EXPECT_EQ(panel->FindLastPlaced(), panel->GetCells()[0]);

    // X0 is placed, so the first shown cell is now X1.
    panel->PickFirstShown();
    EXPECT_EQ(panel->GetCurrentArtefactId(), "X1");
    EXPECT_FALSE(panel->OnMouseMove(Inside(*panel, 2), true)) << "nothing hovers while one is carried";
    panel->ShowCurrent();
    EXPECT_EQ(panel->GetCurrentCell(), nullptr);
    EXPECT_TRUE(panel->GetCells()[1]->IsShown());
}

// --- Hovering -------------------------------------------------------------------------

TEST_F(ArtefactPanelTest, HoveringCountsThePickableCellsUnderThePointer)
{
    // A stands at (100, 100), B at (130, 110) and C at (400, 100). (105, 105) is over A alone,
    // while (140, 120) is over both A and B. OnMouseMove returns true only with exactly one
    // pickable cell under the pointer, and then it plays "artefact_mouse_over".
    LoadCatalogue({ "A", "B", "C" });
    // Two cells overlapping, and one far off.
    WriteWholeFile("wanted.xml", R"(<Elements><element x="100" y="100" artefactId="A"/>
        <element x="130" y="110" artefactId="B"/><element x="400" y="100" artefactId="C"/></Elements>)");
    std::unique_ptr<ArtefactPanel> panel = MakePanel(R"(<ElementsWanted file="wanted.xml"/>)", true);
    panel->FillForAltar();
    TakeSamples();
    EXPECT_TRUE(panel->OnMouseMove(Point(105, 105), true));
    EXPECT_EQ(TakeSamples(), Lines { "artefact_mouse_over" });
    EXPECT_TRUE(panel->GetCells()[0]->GetTooltip()->IsShowing());
    EXPECT_FALSE(panel->OnMouseMove(Point(140, 120), true)) << "two at once";
    EXPECT_FALSE(panel->OnMouseMove(Point(300, 300), true));
    EXPECT_FALSE(panel->GetCells()[0]->GetTooltip()->IsShowing());

    // A cell not assembled shows its tooltip but does not count.
    panel->GetCells()[2]->SetArtefact(panel->GetCells()[2]->GetArtefact());
    // C is not assembled, so at (405, 105) no pickable cell is counted.
    EXPECT_FALSE(panel->OnMouseMove(Point(405, 105), true));
    EXPECT_TRUE(panel->GetCells()[2]->GetTooltip()->IsShowing());
}

// --- Queries and group operations -----------------------------------------------------

TEST_F(ArtefactPanelTest, QueriesAndGroupOperations)
{
    // An empty panel has nothing left to place, nothing placed and nothing to pick. Together these
    // queries and GetCellPosition(0), which answers (0, 0), log one error line.
    std::unique_ptr<ArtefactPanel> empty = MakePanel();
    EXPECT_TRUE(empty->AllPlaced()) << "nothing left to place";
    EXPECT_EQ(empty->FindLastPlaced(), nullptr);
    EXPECT_EQ(empty->PickRandomShown(), nullptr);
    EXPECT_EQ(empty->GetCellPosition(0), Point());
    EXPECT_EQ(TakeErrorLines().size(), 1u);

    std::unique_ptr<ArtefactPanel> panel = ShownPanel(8);
    EXPECT_EQ(panel->FindCell("X3"), panel->GetCells()[3]);
    EXPECT_EQ(panel->FindCell("nothing"), nullptr);
    EXPECT_FALSE(panel->AllPlaced());
    for (int i = 0; i < 8; ++i) {
        // Cells are marked placed by artefact id; after all eight ids the panel counts as all
        // placed.
        panel->MarkPlaced("X" + std::to_string(i));
    }
    EXPECT_TRUE(panel->AllPlaced());

    // Cell i starts its flash at -0.05 × i, so cell 7 begins at -0.35 and the flashes follow one
    // another.
    panel->StartFlashIn();
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(panel->GetCells()[i]->GetFlashProgress(), -0.05f * static_cast<float>(i));
    }
    // A fade that has run for 1.01 seconds leaves every cell gone, and the panel's time adds up
    // the updates.
    panel->FadeOutAll();
    panel->Update(1.01f);
    for (const ArtefactPanel::CellPtr& cell : panel->GetCells()) {
        EXPECT_EQ(cell->GetState(), Cell::Gone);
    }
    EXPECT_FLOAT_EQ(panel->GetTime(), 1.01f);

    for (const ArtefactPanel::CellPtr& cell : panel->GetCells()) {
        cell->StartAppear(0.0f, true);
    }
    // EndAppearAll takes each appearing cell to Appeared.
    panel->EndAppearAll();
    EXPECT_EQ(panel->GetCells()[7]->GetState(), Cell::Appeared);
}

TEST_F(ArtefactPanelTest, ARandomPickIsUniformAmongTheShownCells)
{
    // Cells 0, 6 and 7 are placed, 3 frozen and 5 fading, so only X1, X2 and X4 stay shown. With
    // the seed fixed, 3000 picks give about 1000 each, and each count must fall between 850 and
    // 1150.
    std::unique_ptr<ArtefactPanel> panel = ShownPanel(8);
    panel->GetCells()[0]->Place();
    panel->GetCells()[3]->Freeze();
    panel->GetCells()[5]->StartFading();
    panel->GetCells()[6]->Place();
    panel->GetCells()[7]->Place();
    SeedRandom(12345);
    std::map<std::string, int> picks;
    for (int i = 0; i < 3000; ++i) {
        const ArtefactPanel::CellPtr cell = panel->PickRandomShown();
        ASSERT_NE(cell, nullptr);
        ++picks[cell->GetArtefactId()];
    }
    ASSERT_EQ(picks.size(), 3u);
    for (const char* id : { "X1", "X2", "X4" }) {
        EXPECT_GT(picks[id], 850) << id;
        EXPECT_LT(picks[id], 1150) << id;
    }
}

} // namespace
