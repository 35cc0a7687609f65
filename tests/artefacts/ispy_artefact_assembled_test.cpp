// Artefact panel cells: the states over operations and time, the lift under
// the pointer, the hit square, where the small picture goes and what each
// draw pass puts on the recording device.
#include "artefacts/ispy_artefact_assembled.h"

#include "artefacts/artefact_catalogue.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "gui/controls/tooltip_helper.h"

#include "tests/artefacts/panel_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using paneltest::Drawn;
using paneltest::Lines;
using Cell = ISpyArtefactAssembled;

// From kBase, the draw position is the cell centre (+28, +28) less the halved small picture: 25/2
// and 17/2 round down to 12 and 8, giving (116, 220).
const Point kBase(100, 200);
// The small picture (25 x 17) centred in the 56 x 56 cell.
const Point kDrawPosition(100 - 12 + 28, 200 - 8 + 28);

// Cells here are built on the "#Cell" and "#CellOff" pictures from the panel fixture, holding the
// catalogue artefact "A".
class CellTest : public paneltest::PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        // The catalogue must be loaded before MakeCell asks it for "A".
        LoadCatalogue({ "A", "B" });
    }

    // Each call makes a fresh cell at kBase with the panel settings and artefact "A"; by default
    // it wobbles.
    std::unique_ptr<Cell> MakeCell(bool wobbles = true)
    {
        auto cell = std::make_unique<Cell>(Core::g_resourceManager.GetTexture("#Cell"),
            Core::g_resourceManager.GetTexture("#CellOff"), wobbles);
        cell->SetPosition(kBase);
        cell->SetSettings(PanelConstants());
        cell->SetArtefact(&artefactCatalogue.GetArtefact("A"));
        return cell;
    }

    // Joins the tooltip's source lines with no separator; the cell must have a tooltip.
    static std::string TooltipText(const Cell& cell)
    {
        std::string text;
        for (const RichTextLine& line : cell.GetTooltip()->GetText().GetSourceLines()) {
            text += line.text;
        }
        return text;
    }

    // Runs a line of words on the cell: an operation name, or "t=<s>" to
    // advance its clock; "drop" starts a drop from 0 to 0.5 s and
    // "dropAt=<s>" advances it; "flash=<d>" starts the flash-in.
    static void Run(Cell& cell, const std::string& steps)
    {
        std::istringstream words(steps);
        for (std::string word; words >> word;) {
            // Each word splits at its first '='; a word with no '=' gets the value 0, and a value
            // that is not a number makes std::stof throw.
            const size_t equals = word.find('=');
            const std::string name = word.substr(0, equals);
            const float value = equals == std::string::npos ? 0.0f : std::stof(word.substr(equals + 1));
            // The map is rebuilt for each word because its lambdas capture this word's value by
            // reference.
            const std::map<std::string, std::function<void()>> operations = {
                { "t", [&] { cell.Update(value); } },
                { "fadeOut", [&] { cell.StartFadeOut(); } },
                { "show", [&] { cell.ShowArtefact(); } },
                { "freeze", [&] { cell.Freeze(); } },
                { "unfreeze", [&] { cell.Unfreeze(); } },
                { "drag", [&] { cell.StartDrag(Point(120, 225)); } },
                { "place", [&] { cell.Place(); } },
                { "markPlaced", [&] { cell.MarkPlaced(); } },
                { "fading", [&] { cell.StartFading(); } },
                { "drop", [&] { cell.StartDrop(0.0f, 0.5f, Point(300, 300)); } },
                { "dropAt", [&] { cell.UpdateDrop(value); } },
                { "appear", [&] { cell.StartAppear(0.0f, false); } },
                { "endAppear", [&] { cell.EndAppear(); } },
                { "flash", [&] { cell.StartFlashIn(value); } },
            };
            const auto found = operations.find(name);
            // An unknown word fails the test and returns from Run, so the words after it are not
            // run.
            ASSERT_NE(found, operations.end()) << word;
            found->second();
        }
    }
};

// Each case runs on a fresh cell. Paired cases pin down the timing: "show fading t=0.99" is still
// Fading, and 0.02 s more (1.01 s in all) makes it Gone. In the same way, the appear hold ends
// between 0.29 and 0.31 s.
TEST_F(CellTest, OperationsAndTimeLeadThroughTheStates)
{
    struct Case {
        const char* steps;
        int state;
    };
    const Case cases[] = {
        { "", Cell::NotAssembled },
        { "freeze", Cell::NotAssembled },
        { "fadeOut t=5", Cell::FadingIn },
        { "fadeOut t=5 show", Cell::Shown },
        { "show freeze", Cell::Frozen },
        { "show freeze unfreeze", Cell::Shown },
        { "show drag", Cell::Dragging },
        { "show drag freeze", Cell::Dragging },
        { "show drag place", Cell::Placed },
        { "show markPlaced", Cell::Placed },
        { "show fading t=0.99", Cell::Fading },
        { "show fading t=0.99 t=0.02", Cell::Gone },
        { "show drag drop dropAt=0.5", Cell::Dropping },
        { "show drag drop dropAt=0.51", Cell::Shown },
        { "show drag drop freeze", Cell::Frozen },
        { "appear t=5", Cell::Appearing },
        { "show endAppear", Cell::Shown },
        { "appear endAppear t=0.29", Cell::Appeared },
        // Appeared cells stay frozen unless the panel was unfrozen meanwhile.
        { "appear endAppear t=0.29 t=0.02", Cell::Frozen },
        { "appear unfreeze endAppear t=0.31", Cell::Frozen },
        { "appear endAppear unfreeze t=0.31", Cell::Shown },
        { "appear endAppear t=0.31 unfreeze", Cell::Shown },
        { "flash=0 t=2.49", Cell::FlashingIn },
        { "flash=0 t=2.49 t=0.02", Cell::Shown },
        { "flash=0.2 t=2.99", Cell::FlashingIn },
        { "flash=0.2 t=2.99 t=0.02", Cell::Shown },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        std::unique_ptr<Cell> cell = MakeCell();
        Run(*cell, c.steps);
        EXPECT_EQ(cell->GetState(), c.state);
    }
    // A cell built without pictures starts Empty.
    EXPECT_EQ(Cell(nullptr, nullptr, false).GetState(), Cell::Empty);
}

// The rest lasts the delay divided by 0.4: a delay of 0.2 rests for 0.5 s, and the progress stays
// negative until the rest is over.
TEST_F(CellTest, FlashInRestsForTheDelayOverItsSpeed)
{
    for (const float delay : { 0.0f, 0.2f, 0.4f }) {
        SCOPED_TRACE(delay);
        std::unique_ptr<Cell> cell = MakeCell();
        cell->StartFlashIn(delay);
        const float rest = delay / 0.4f;
        // With no delay the rest is 0, so only the moving check runs.
        if (rest > 0.01f) {
            cell->Update(rest - 0.01f);
            EXPECT_LT(cell->GetFlashProgress(), 0.0f) << "still at rest";
        }
        cell->Update(0.02f);
        EXPECT_GT(cell->GetFlashProgress(), 0.0f) << "moving";
        EXPECT_EQ(cell->GetState(), Cell::FlashingIn);
    }
}

// The value moves 10 a second: 0.05 s gives 0.5, and a further 0.07 s would reach 1.2 but is
// clamped to 1; falling from there, 0.03 s gives 0.7.
TEST_F(CellTest, TheLiftRisesAtTenASecondAndStopsOnItsTarget)
{
    SmoothValue lift(0.0f);
    lift.SetTarget(1.0f);
    EXPECT_TRUE(lift.IsRising());
    lift.Update(0.05f);
    EXPECT_FLOAT_EQ(lift.GetValue(), 0.5f);
    lift.Update(0.07f);
    EXPECT_FLOAT_EQ(lift.GetValue(), 1.0f) << "stops exactly at the target";
    EXPECT_FALSE(lift.IsRising());
    lift.SetTarget(0.0f);
    lift.Update(0.03f);
    EXPECT_FLOAT_EQ(lift.GetValue(), 0.7f);
    lift.Update(1.0f);
    EXPECT_FLOAT_EQ(lift.GetValue(), 0.0f);
}

// The hover sample plays when the lift is at rest below 1, or falling. It does not play while the
// lift is rising or once it has reached 1. TakeSamples empties the record each time.
TEST_F(CellTest, HoveringPlaysTheSampleOnlyWhenTheLiftIsNotAlreadyUp)
{
    std::unique_ptr<Cell> cell = MakeCell();
    cell->ShowArtefact();
    cell->MouseOver();
    EXPECT_EQ(TakeSamples(), Lines { "artefact_mouse_over" });
    cell->Update(0.05f);
    cell->MouseOver();
    EXPECT_TRUE(TakeSamples().empty()) << "rising";
    cell->Update(1.0f);
    EXPECT_FLOAT_EQ(cell->GetLift(), 1.0f);
    cell->MouseOver();
    EXPECT_TRUE(TakeSamples().empty()) << "already lifted";
    cell->MouseLeave();
    cell->Update(0.05f);
    cell->MouseOver();
    EXPECT_EQ(TakeSamples(), Lines { "artefact_mouse_over" }) << "falling";

    std::unique_ptr<Cell> still = MakeCell(false);
    still->MouseOver();
    still->Update(1.0f);
    EXPECT_TRUE(TakeSamples().empty());
    EXPECT_FLOAT_EQ(still->GetLift(), 0.0f) << "a cell without wobble never lifts";
}

// The cell is hit on the square from kBase to 55 inclusive on both axes; 56 and -1 fall outside.
TEST_F(CellTest, NearMeansTheSquareOf56FromTheLowerLeftCorner)
{
    std::unique_ptr<Cell> cell = MakeCell();
    struct Case {
        Point offset;
        bool near;
    };
    const Case cases[] = {
        { Point(0, 0), true }, { Point(55, 55), true }, { Point(55, 0), true }, { Point(0, 55), true },
        { Point(56, 0), false }, { Point(0, 56), false }, { Point(-1, 10), false }, { Point(10, -1), false },
        // A circle of the cell's size would not hold the far corner.
        { Point(54, 54), true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell->IsNear(kBase + c.offset), c.near) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(CellTest, TheSmallPictureIsCentredAndGrabbedAtItsScaledCentre)
{
    std::unique_ptr<Cell> cell = MakeCell();
    EXPECT_EQ(cell->GetDrawPosition(), kDrawPosition) << "halves of 25 x 17 round down";
    // The centre (9, 7) at 0.625 is (5.625, 4.375), rounded to (6, 4).
    EXPECT_EQ(cell->GetGrabCentre(), kDrawPosition + Point(6, 4));

    cell->SetPosition(Point(10, 20));
    EXPECT_EQ(cell->GetDrawPosition(), Point(10 - 12 + 28, 20 - 8 + 28)) << "moves with the cell";

    // A left tooltip moves the picture by the panel's substr shift and builds a wider hint frame.
    cell->UseLeftTooltip();
    EXPECT_EQ(cell->GetDrawPosition(), Point(10 - 12 + 28, 20 - 8 + 28) + paneltest::kSubstrShift);
    ASSERT_NE(cell->GetTooltip(), nullptr);
    // The middle of the hint frame is 200 wide between its slices.
    const TooltipHelper::Sides& slices = cell->GetTooltip()->GetSlices();
    EXPECT_EQ(cell->GetTooltip()->GetWidth(), 200 + slices.left + slices.right);

    // With no cell picture there is no half-cell offset, so the picture sits at kBase less its
    // halves (12, 8).
    Cell bare(nullptr, nullptr, false);
    bare.SetPosition(kBase);
    bare.SetArtefact(&artefactCatalogue.GetArtefact("A"));
    EXPECT_EQ(bare.GetDrawPosition(), kBase - Point(12, 8)) << "no cell picture: no half cell";
}

// The tooltip text follows the state, and the tooltip is anchored at the cell centre, kBase + (28,
// 28).
TEST_F(CellTest, TheTooltipTellsWhatTheCellHolds)
{
    std::unique_ptr<Cell> cell = MakeCell();
    ASSERT_NE(cell->GetTooltip(), nullptr);
    EXPECT_EQ(TooltipText(*cell), "Not yet assembled");
    EXPECT_EQ(cell->GetTooltip()->GetAnchor(), kBase + Point(28, 28));
    cell->ShowArtefact();
    EXPECT_EQ(TooltipText(*cell), "About A");
    cell->Place();
    EXPECT_EQ(TooltipText(*cell), "Placed");

    // A cell with no artefact must take every tooltip call without a tooltip to act on.
    Cell none(nullptr, nullptr, true);
    none.ShowArtefact();
    none.Place();
    none.ShowTooltipAt(kBase);
    none.HideTooltip();
    none.DrawTooltip();
    EXPECT_EQ(none.GetTooltip(), nullptr) << "a cell without an artefact has no tooltip and skips it";
}

// --- Drawing --------------------------------------------------------------------------

class CellDrawTest : public CellTest {
protected:
    // Taking the record first leaves only this pass's draws in the result.
    std::vector<Drawn> DrawBackground(Cell& cell)
    {
        TakeDrawn();
        cell.DrawBackground();
        return TakeDrawn();
    }
    std::vector<Drawn> DrawContent(Cell& cell)
    {
        TakeDrawn();
        cell.DrawContent();
        return TakeDrawn();
    }
};

// Each case draws both passes on a fresh cell and compares the picture names. The last case uses a
// cell with a picture but no artefact, which draws nothing in either pass.
TEST_F(CellDrawTest, EachPassDrawsWhatTheStateShows)
{
    struct Case {
        const char* steps;
        Lines background;
        Lines content;
    };
    const Case cases[] = {
        { "", { "off", "substr" }, {} },
        { "fadeOut t=0.75", { "off", "substr", "cell" }, {} },
        { "show", { "cell" }, { "small", "small" } },
        { "show freeze", { "cell" }, { "small", "small" } },
        { "show drag", { "cell" }, {} },
        { "show drag drop", { "cell" }, {} },
        { "show markPlaced", { "cell" }, { "tick" } },
        { "show fading t=0.5", { "cell" }, { "tick" } },
        { "show fading t=1.5", {}, {} },
        // The shine strips at phase 0.2, where they show.
        { "appear t=0.6", { "cell" }, { "small", "small", "strip" } },
        { "appear t=0.5 endAppear t=0.1", { "cell" }, { "small", "small", "strip" } },
        { "flash=0 t=1", { "cell" }, { "small", "small", "strip" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        std::unique_ptr<Cell> cell = MakeCell();
        Run(*cell, c.steps);
        EXPECT_EQ(Pictures(DrawBackground(*cell)), c.background);
        EXPECT_EQ(Pictures(DrawContent(*cell)), c.content);
    }
    Cell empty(Core::g_resourceManager.GetTexture("#Cell"), nullptr, false);
    EXPECT_TRUE(DrawBackground(empty).empty());
    EXPECT_TRUE(DrawContent(empty).empty());
}

// The off look is drawn at kBase and its silhouette 2 right and 3 down. The fade runs 1.5 s, so at
// 0.75 s all three draws are near 127 of 255. After that the off look stays at 0 and the cell at
// 255.
TEST_F(CellDrawTest, TheOffLookSitsOnTheCellAndCrossFadesToTheAssembledOne)
{
    std::unique_ptr<Cell> cell = MakeCell();
    std::vector<Drawn> drawn = DrawBackground(*cell);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(drawn[0].x, 100.0f);
    EXPECT_FLOAT_EQ(drawn[0].y, 200.0f);
    EXPECT_FLOAT_EQ(drawn[1].x, 102.0f) << "the silhouette moved by its shift";
    EXPECT_FLOAT_EQ(drawn[1].y, 203.0f);

    cell->StartFadeOut();
    cell->Update(0.75f);
    drawn = DrawBackground(*cell);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_NEAR(drawn[0].alpha, 127, 1) << "halfway through 1.5 s";
    EXPECT_NEAR(drawn[1].alpha, 127, 1);
    EXPECT_NEAR(drawn[2].alpha, 127, 1);
    cell->Update(5.0f);
    drawn = DrawBackground(*cell);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].alpha, 0);
    EXPECT_EQ(drawn[2].alpha, 255) << "the fade holds at its end";
}

// After 0.05 s of hover the lift is 0.5 when the cell wobbles and 0 when it does not. With a lift
// of 0.5, the shadow moves by (+5, -2.5) to (121, 217.5) and the picture by (0, +2.5) to (116,
// 222.5).
TEST_F(CellDrawTest, TheAssembledPictureFloatsAboveItsShadowByTheLift)
{
    for (const bool wobbles : { true, false }) {
        SCOPED_TRACE(wobbles);
        std::unique_ptr<Cell> cell = MakeCell(wobbles);
        cell->ShowArtefact();
        cell->MouseOver();
        cell->Update(0.05f);
        const float lift = wobbles ? 0.5f : 0.0f;
        const std::vector<Drawn> drawn = DrawContent(*cell);
        ASSERT_EQ(drawn.size(), 2u);
        const float x = static_cast<float>(kDrawPosition.x);
        const float y = static_cast<float>(kDrawPosition.y);
        EXPECT_FLOAT_EQ(drawn[0].x, x + 10.0f * lift);
        EXPECT_FLOAT_EQ(drawn[0].y, y - 5.0f * lift);
        EXPECT_EQ(drawn[0].rgb, 0u) << "the shadow is black";
        EXPECT_EQ(drawn[0].alpha, 120);
        EXPECT_FLOAT_EQ(drawn[1].x, x);
        EXPECT_FLOAT_EQ(drawn[1].y, y + 5.0f * lift);
        EXPECT_EQ(drawn[1].rgb, 0xffffffu);
        EXPECT_EQ(drawn[1].alpha, 255);
    }
}

// At 0.8 s the strip shows; at 1.9 s the glint still runs, and by 2.1 s it has stopped and only
// the two small draws remain.
TEST_F(CellDrawTest, TheGlintRunsTwoSecondsOverThePicture)
{
    std::unique_ptr<Cell> cell = MakeCell();
    cell->ShowArtefact();
    cell->StartGlint();
    cell->Update(0.8f);
    EXPECT_EQ(Pictures(DrawContent(*cell)), (Lines { "small", "small", "strip" }));
    cell->Update(1.1f);
    EXPECT_TRUE(cell->IsGlintRunning());
    cell->Update(0.2f);
    EXPECT_FALSE(cell->IsGlintRunning());
    EXPECT_EQ(Pictures(DrawContent(*cell)), (Lines { "small", "small" }));
}

// The tick sits at kBase + (4, 6); Place leaves its alpha at 0, and an alpha of 0.5 draws near
// 127.
TEST_F(CellDrawTest, ThePlacedTickTakesItsOffsetAndAlpha)
{
    std::unique_ptr<Cell> cell = MakeCell();
    cell->ShowArtefact();
    cell->Place();
    EXPECT_EQ(DrawContent(*cell).at(0).alpha, 0) << "placing leaves the tick to its alpha changer";
    cell->SetPlacedAlpha(0.5f);
    const Drawn tick = DrawContent(*cell).at(0);
    EXPECT_NEAR(tick.alpha, 127, 1);
    EXPECT_FLOAT_EQ(tick.x, 104.0f);
    EXPECT_FLOAT_EQ(tick.y, 206.0f);
}

// Grabbed 3 right and 4 down of the draw position, with the pointer at (400, 300), the picture
// first sits at (397, 296) plus a full lift of 5 in y, with the shadow 10 to the right. By 0.09 s
// the pointer holds the cell centre, 28 in from the corner.
TEST_F(CellDrawTest, ACarriedArtefactEasesFromItsGrabPointToTheCellCentre)
{
    std::unique_ptr<Cell> cell = MakeCell();
    cell->ShowArtefact();
    const Point grab = kDrawPosition + Point(3, 4);
    cell->StartDrag(grab);
    const Point pointer(400, 300);
    cell->DrawDragged(pointer);
    std::vector<Drawn> drawn = TakeDrawn();
    ASSERT_EQ(drawn.size(), 2u);
    // At first the picture stays where it was taken, lifted fully.
    EXPECT_FLOAT_EQ(drawn[1].x, 400.0f - 3.0f);
    EXPECT_FLOAT_EQ(drawn[1].y, 300.0f - 4.0f + 5.0f);
    EXPECT_FLOAT_EQ(drawn[0].x, 400.0f - 3.0f + 10.0f);

    cell->Update(0.09f);
    cell->DrawDragged(pointer);
    drawn = TakeDrawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(drawn[1].x, 400.0f - 28.0f) << "then the pointer holds the cell's centre";
    EXPECT_FLOAT_EQ(drawn[1].y, 300.0f - 28.0f + 5.0f);
}

// The drop runs from 1 s to 2 s, starting from the drag pointer (428, 328) less half a cell, which
// is (400, 300). At 1.5 s the progress is 0.5, so x = 400 + (116 - 400) * 0.5 = 258 and y = 260,
// plus a lift of 0.5 times 5.
TEST_F(CellDrawTest, ADroppingArtefactFliesFromThePointerToItsPlaceAndSettles)
{
    std::unique_ptr<Cell> cell = MakeCell();
    cell->ShowArtefact();
    cell->StartDrag(kDrawPosition);
    cell->StartDrop(1.0f, 2.0f, Point(428, 328));
    EXPECT_FLOAT_EQ(cell->GetLift(), 0.0f);
    cell->UpdateDrop(1.5f);
    EXPECT_FLOAT_EQ(cell->GetDropProgress(), 0.5f);
    cell->DrawDropping();
    const std::vector<Drawn> drawn = TakeDrawn();
    ASSERT_EQ(drawn.size(), 2u);
    // From the pointer less half a cell, (400, 300), halfway home.
    const float x = 400.0f + (static_cast<float>(kDrawPosition.x) - 400.0f) * 0.5f;
    const float y = 300.0f + (static_cast<float>(kDrawPosition.y) - 300.0f) * 0.5f;
    EXPECT_FLOAT_EQ(drawn[1].x, x);
    EXPECT_FLOAT_EQ(drawn[1].y, y + 2.5f) << "lift 1 - progress";

    // A drop of no length ends at once instead of dividing by nothing.
    cell->StartDrop(3.0f, 3.0f, Point(428, 328));
    // Start and end are both 3 s, so the drop finishes on its first update.
    cell->UpdateDrop(3.0f);
    EXPECT_EQ(cell->GetState(), Cell::Shown);
    EXPECT_FLOAT_EQ(cell->GetDropProgress(), 1.0f);
}

// Every wobble speed has a magnitude from 1.8 to 3.2 and either sign, and the phase lies in [0,
// 10). Twenty draws from seed 1 must show both signs.
TEST_F(CellDrawTest, TheWobbleSpeedsCarryRandomSigns)
{
    SeedRandom(1);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 20; ++i) {
        const WobbleParams w;
        for (const float speed : { w.a1, w.a2, w.b1, w.b2 }) {
            EXPECT_GE(std::abs(speed), 1.8f);
            EXPECT_LE(std::abs(speed), 3.2f);
            negative = negative || speed < 0.0f;
            positive = positive || speed > 0.0f;
        }
        EXPECT_GE(w.phase, 0.0f);
        EXPECT_LT(w.phase, 10.0f);
    }
    EXPECT_TRUE(negative && positive);
}

} // namespace
