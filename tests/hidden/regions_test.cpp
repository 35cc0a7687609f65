// The click regions of a scene: building them from the level file, their
// actions from the actions file, the pointer over them, the artefacts
// dropped on them and recorded in the player's progress, the outline's
// pulse and sweep, and the scene's drawing order of the bonus quest and the
// altar.
#include "engine/render/render_device.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/links.h"
#include "gui/text_table.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_picture.h"
#include "hidden/ispy_regions.h"
#include "hidden/item_settings.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include "tests/engine/render/fake_gfx_device.h"
#include "tests/hidden/scene_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace regionstest {

using scenetest::AnyHolds;
using scenetest::PictureXml;

// Only the last button's side matters here.
class ButtonLinks : public Core::ScreenLinks {
public:
    // Returns an empty point: the tests pass their own points to MouseMove and Click rather than
    // reading the cursor from here.
    Point GetCursorPos() const override { return Point(); }
    // Click reads the button from here, so a test sets right to true to try a right-button drop
    // and then sets it back.
    bool IsRightButton() const override { return right; }
    bool IsInactive() const override { return false; }
    bool IsSplashLoopRunning() const override { return false; }
    bool IsSolidRectDrawn() const override { return false; }
    void ClearSolidRectDrawn() override { }
    void DrawSideTextures() override { }
    void DrawSideTexturesForMode(int) override { }
    bool right = false;
};

// The tooltip test expects region r1, whose artefact is A, to show this line, so this is the table
// entry its tooltip is read from.
const std::map<std::string, std::string> kStrings = { { "A-Region", "Put the amphora here" } };

// Masks and outlines of 20 x 20 with an opaque square of 10 in the middle:
// region "r1" over x 95..104, "r2" over 103..112 (both y 95..104), "r3" a
// mask alone; a decoration, an artefact's piece and an item to show.
const char* const kActions = R"(<actions><defaultAction start="0" duration="1"/>
    <region idRegion="r1" idArtefact="A"><action type="show" objectId="shown"/></region>
    <region idRegion="r2" idArtefact="B"><scoreShift x="5" y="7"/></region>
    <region idRegion="ghost" idArtefact="C"/></actions>)";

class RegionsTest : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        // The 5 is the clear margin on each side of the 20 x 20 picture, which leaves the opaque
        // 10 x 10 square that the hit tests count from.
        scenetest::WriteBoxPicture("box.png", 20, 20, 5);
        // Every draw goes to the fake device and lands in record, which the outline and sweep
        // tests clear and then inspect.
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
        Core::SetScreenLinks(&links);
        TextTable::SetStrings(&kStrings);
        gameInfo.profiles.emplace("P", PlayerInfo("P"));
        gameInfo.activePlayerName = "P";
        // Called after the profiles and the active name change, here and in TearDown, so that
        // GetPlayerInfo("P") and the used-artefact records use the player set up here.
        gameInfo.ResetPlayerLookup();
        // A radius of 3 gives the reach that TheAccuracyRadiusWidensTheMask checks (104 + 3 =
        // 107); "true" makes the outline additive.
        Build(3, "true");
    }

    void TearDown() override
    {
        // Torn down in the reverse order of Build: the regions hold the item list and both are
        // made from the level's pictures, so neither may outlive the level.
        m_regions.reset();
        m_items.reset();
        m_level.reset();
        TextTable::SetStrings(nullptr);
        Core::SetScreenLinks(nullptr);
        gameInfo.profiles.clear();
        gameInfo.activePlayerName.clear();
        gameInfo.ResetPlayerLookup();
        // The texture is unset before the device is released.
        g_renderDevice.SetTexture(0);
        g_renderDevice.Release();
    }

    // Rebuilds the constants, regions, items and actions from scratch so a test can change the
    // radius or the outline mode midway; any ISpyRegion reference taken before the call no longer
    // refers to a live region.
    void Build(int radius, const std::string& additive)
    {
        // The old regions and items are dropped before m_level is replaced, because both refer to
        // the old level's pictures.
        m_regions.reset();
        m_items.reset();
        tinyxml2::XMLDocument constants;
        constants.Parse(("<Constants><AccuracyRadius value=\"" + std::to_string(radius)
            + "\"/><TooltipShowDelayRegion value=\"0.3\"/><IsAdditiveOutline value=\"" + additive
            + "\"/></Constants>")
                            .c_str());
        m_constants = std::make_unique<ISpyConstants>(constants.RootElement());
        // Makes a box picture tagged with a region id and a role: "mask", "outline" or "glow".
        const auto region
            = [](const std::string& id, const std::string& region, const std::string& type, float x) {
                  return PictureXml(id, "box", x, 100, "",
                      "<attributes regionId=\"" + region + "\" type=\"" + type + "\"/>");
              };
        // r1 and r2 each get a mask and an outline, r2 also a glow; r3 has only a mask and is
        // expected to be logged and left out; the piece carries artefact A's element 0; "shown"
        // starts hidden so a show action can reveal it.
        m_level = LoadLevel(scenetest::LevelXml({ { "box", "box.png" } },
            { PictureXml("deco", "box", 300, 300), region("r1mask", "r1", "mask", 100),
                region("r1line", "r1", "outline", 100), region("r2mask", "r2", "mask", 108),
                region("r2line", "r2", "outline", 108), region("r3mask", "r3", "mask", 200),
                region("r2glow", "r2", "glow", 108),
                PictureXml("piece", "box", 400, 400, "", "<attributes idArtefact=\"A\" nElement=\"0\"/>"),
                PictureXml("shown", "box", 500, 500, "visible=\"false\"") }));
        m_items = std::make_unique<ISpyItemList>(m_level->GetPictures(), settings, nullptr, nullptr);
        // The regions get the items so their show actions can reach "shown", and the constants for
        // the accuracy radius.
        m_regions
            = std::make_unique<ISpyRegionList>(m_level->GetPictures(), m_items.get(), m_constants.get());
        WriteWholeFile("actions.xml", kActions);
        m_regions->LoadActions("actions.xml", &drawList);
    }

    ISpyRegionList& Regions() { return *m_regions; }
    // Dereferences without a check, so use it only for ids that exist; "r3" and "ghost" go through
    // GetRegion instead.
    ISpyRegion& Region(const std::string& id) { return *m_regions->GetRegion(id); }
    ISpyItemList& Items() { return *m_items; }
    const ISpyPictureList& Pictures() { return m_level->GetPictures(); }

    FakeGfxRecord record;
    ButtonLinks links;
    ItemSettings settings;
    ISpyDrawList drawList;

private:
    std::unique_ptr<ISpyLevelFile> m_level;
    std::unique_ptr<ISpyConstants> m_constants;
    std::unique_ptr<ISpyItemList> m_items;
    std::unique_ptr<ISpyRegionList> m_regions;
};

TEST_F(RegionsTest, RegionsComeFromTheirMasksAndOutlinesAndTheActionsFile)
{
    EXPECT_EQ(Regions().GetRegions().size(), 2u);
    EXPECT_EQ(Regions().GetRegion("r3"), nullptr);
    // GetId is the outline picture's id, while GetRegionId is the region's own id.
    EXPECT_EQ(Region("r1").GetId(), "r1line");
    EXPECT_EQ(Region("r1").GetArtefactId(), "A");
    EXPECT_EQ(Region("r1").GetActions()->GetCount(), 1);
    EXPECT_EQ(Region("r2").GetActions()->GetCount(), 0);
    // r2's centre (108, 100) plus its score shift (5, 7) gives (113, 107); r1 has no scoreShift
    // and scores at its centre.
    EXPECT_EQ(Region("r2").GetScorePosition(), Point(113, 107));
    EXPECT_EQ(Region("r1").GetScorePosition(), Point(100, 100));
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_TRUE(AnyHolds(errors, "the region r3 has no \"outline\" picture")) << errors.size();
    EXPECT_TRUE(AnyHolds(errors, "the region \"ghost\" is not in the level file"));
    EXPECT_EQ(Regions().GetRegion("ghost"), nullptr) << "no empty region is made";
}

TEST_F(RegionsTest, FaultyActionsFilesAreLogged)
{
    const struct {
        const char* what;
        const char* file;
        const char* logged;
    } cases[] = {
        { "unreadable", "<actions>", "the regions accept nothing" },
        { "no defaults",
            "<a><region idRegion=\"r1\" idArtefact=\"A\"><action type=\"show\" objectId=\"shown\"/></region>"
            "<region idRegion=\"r2\" idArtefact=\"B\"/></a>",
            "there is no \"defaultAction\"" },
        { "a region left out", "<a><defaultAction start=\"0\" duration=\"1\"/><region idRegion=\"r1\"/></a>",
            "the region r2 has no \"region\" element" },
    };
    for (const auto& c : cases) {
        // Clears the errors left by the previous case so that each case is judged only on its own
        // log.
        TakeErrors();
        WriteWholeFile("faulty.xml", c.file);
        Regions().LoadActions("faulty.xml", &drawList);
        EXPECT_TRUE(AnyHolds(TakeErrors(), c.logged)) << c.what;
    }
    // A file that does not exist must be reported with its name.
    Regions().LoadActions("missing.xml", &drawList);
    EXPECT_TRUE(AnyHolds(TakeErrors(), "Actions file missing.xml")) << "one line naming the file";
}

TEST_F(RegionsTest, TheAccuracyRadiusWidensTheMask)
{
    // The mask's last opaque column is 104.
    EXPECT_TRUE(Region("r1").Contains(Point(107, 100)));
    EXPECT_FALSE(Region("r1").Contains(Point(108, 100)));
    // Rows work the same way: the opaque rows are 95..104, so 95 - 3 = 92 still hits and 91
    // misses.
    EXPECT_TRUE(Region("r1").Contains(Point(100, 92)));
    EXPECT_FALSE(Region("r1").Contains(Point(100, 91)));
}

TEST_F(RegionsTest, AnAccuracyRadiusOutOfRangeIsBroughtIntoItAndLogged)
{
    // The last case is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // an int.
    struct Case {
        int radius;
        int reach; // pixels right of the mask's last opaque column that still hit
        bool logged;
    } cases[] = {
        { 0, 0, false },
        { 32, 32, false },
        { 33, 32, true },
        // Once a freeze at the first pointer move: a square of hit tests
        // as wide as the number.
        { 2147483647, 32, true },
        // Once a region no drop could ever reach.
        { -1, 0, true },
        { -2147483647 - 1, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        TakeErrors();
        Build(c.radius, "true");
        // With reach r, column 104 + r hits and 105 + r misses; for radius 33 the reach is clamped
        // to 32, so 136 hits and 137 misses.
        EXPECT_TRUE(Region("r1").Contains(Point(104 + c.reach, 100)));
        EXPECT_FALSE(Region("r1").Contains(Point(105 + c.reach, 100)));
        // The message quotes the radius as given, not the clamped value.
        EXPECT_EQ(AnyHolds(TakeErrors(), "\"AccuracyRadius\" " + std::to_string(c.radius) + " is out of 0..32"),
            c.logged);
    }
}

// With radius 3, r1 hits x 92..107 and r2 hits x 100..115, so 104 is in both, 97 is in r1 only,
// 111 is in r2 only and 150 is in neither.
TEST_F(RegionsTest, ThePointerTakesTheSmallerIdAndKeepsTheCurrentRegionWhileInside)
{
    const struct {
        const char* what;
        std::vector<Point> path;
        const char* current; // "" for none
    } cases[] = {
        { "into the overlap from outside", { Point(50, 50), Point(104, 100) }, "r1" },
        { "from r2 into the overlap", { Point(111, 100), Point(104, 100) }, "r2" },
        { "from r1 out to r2 only", { Point(97, 100), Point(111, 100) }, "r2" },
        { "out of both", { Point(97, 100), Point(150, 100) }, "" },
    };
    for (const auto& c : cases) {
        // Clears the current region before each path so that no case starts with the previous
        // case's hover.
        Regions().HoverOff(true);
        for (const Point& p : c.path) {
            Regions().MouseMove(p, false);
        }
        ISpyRegion* current = Regions().GetCurrent();
        EXPECT_EQ(current != nullptr ? current->GetRegionId() : "", c.current) << c.what;
        EXPECT_EQ(Region("r1").IsHovered(), std::string(c.current) == "r1") << c.what;
        EXPECT_EQ(Region("r2").IsHovered(), std::string(c.current) == "r2") << c.what;
    }
}

TEST_F(RegionsTest, DropsTakeOnlyTheRightArtefactFromTheLeftButton)
{
    const Point inside(98, 100);
    // Hovers r1 first, so the drops below land on a hovered region.
    Regions().MouseMove(inside, false);
    // The wrong artefact is refused, and the region stays unused.
    EXPECT_FALSE(Regions().Click(inside, "B"));
    EXPECT_FALSE(Region("r1").IsUsed());
    links.right = true;
    EXPECT_FALSE(Regions().Click(inside, "A"));
    EXPECT_FALSE(Region("r1").IsUsed());
    links.right = false;
    EXPECT_FALSE(Regions().Click(Point(300, 300), "A")) << "away from the region";
    EXPECT_TRUE(Regions().Click(inside, "A"));
    EXPECT_TRUE(Region("r1").IsUsed());
    EXPECT_TRUE(Region("r1").IsRunning());
    // An accepted drop is also stored in the active player's progress.
    EXPECT_EQ(gameInfo.GetPlayerInfo("P").usedArtefacts.count("A"), 1u);
}

TEST_F(RegionsTest, RunningActionsFreezeTheHoverAndAUsedRegionIsNeverHovered)
{
    const Point inside(98, 100);
    Regions().MouseMove(inside, false);
    // The default action runs from 0 for 1 second, and the show takes it.
    ASSERT_TRUE(Regions().Click(inside, "A"));
    // The show runs for a second: the pointer changes nothing meanwhile.
    EXPECT_TRUE(Regions().MouseMove(Point(111, 100), false));
    EXPECT_EQ(Regions().GetCurrent(), &Region("r1"));
    EXPECT_FALSE(Region("r2").IsHovered());
    Regions().Update(0.5f);
    EXPECT_EQ(Items().GetItem("shown")->GetState(), ISpyItem::InScene);
    // 0.5 + 0.6 = 1.1 s passes the one-second duration, so the action has ended.
    Regions().Update(0.6f);
    EXPECT_FALSE(Regions().IsCurrentRunning());
    Regions().MouseMove(Point(150, 100), false);
    // Coming back over a used region hovers nothing, and MouseMove reports false.
    EXPECT_FALSE(Regions().MouseMove(Point(97, 100), false));
    EXPECT_FALSE(Region("r1").IsHovered());
}

TEST_F(RegionsTest, ArtefactsAreUsedAndResetByIdAndRecorded)
{
    // An artefact no region takes returns (0, 0), sets no current region and records nothing.
    EXPECT_EQ(Regions().UseArtefact("Z"), Point(0, 0));
    EXPECT_EQ(Regions().GetCurrent(), nullptr);
    EXPECT_TRUE(gameInfo.GetPlayerInfo("P").usedArtefacts.empty());
    // Returns r2's centre, not its score position (113, 107).
    EXPECT_EQ(Regions().UseArtefact("B"), Point(108, 100));
    EXPECT_TRUE(Region("r2").IsUsed());
    EXPECT_EQ(gameInfo.GetPlayerInfo("P").usedArtefacts.count("B"), 1u);
    Regions().ResetArtefact("B");
    EXPECT_FALSE(Region("r2").IsUsed());
    EXPECT_EQ(gameInfo.GetPlayerInfo("P").usedArtefacts.count("B"), 0u);
    // A region used before shows its end state at once.
    Region("r1").ApplyUsed();
    EXPECT_TRUE(Region("r1").IsUsed());
    EXPECT_FALSE(Region("r1").IsRunning());
    EXPECT_EQ(Items().GetItem("shown")->GetState(), ISpyItem::InScene);
}

TEST_F(RegionsTest, TheOutlinePulsesWhileHovered)
{
    ISpyRegion& region = Region("r1");
    record.draws.clear();
    region.Draw(false);
    EXPECT_TRUE(record.draws.empty()) << "not hovered, not sweeping";
    region.HoverOn(Point(100, 100), true);
    const struct {
        float after;
        float alpha;
    } steps[] = { { 0.0f, 0.2f }, { 0.125f, 0.6f }, { 0.125f, 1.0f }, { 0.25f, 0.2f } };
    for (const auto& step : steps) {
        region.Update(step.after);
        EXPECT_NEAR(region.GetPulseAlpha(), step.alpha, 1e-4f) << region.GetHoverTime();
        record.draws.clear();
        region.Draw(false);
        ASSERT_EQ(record.draws.size(), 1u);
        EXPECT_EQ(record.draws[0].destination, Platform::GfxBlendFactor::One) << "added to the screen";
        // The alpha sits in the top byte of the vertex colour, so 0.6 shows as about 153.
        EXPECT_NEAR(static_cast<float>(record.draws[0].vertices[0].color >> 24), step.alpha * 255.0f, 1.0f);
    }
    // Build destroys the region that region referred to, so the rest of the test looks r1 up
    // again.
    Build(3, "false");
    Region("r1").HoverOn(Point(100, 100), true);
    record.draws.clear();
    Region("r1").Draw(false);
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_NE(record.draws[0].destination, Platform::GfxBlendFactor::One) << "blended as usual";
}

TEST_F(RegionsTest, ASweepBackWaitsItsDelayThenRunsASecondAndAHalf)
{
    ISpyRegion& region = Region("r2");
    // Cumulative times run 0.25, 0.45, 1.05, 1.55 and 2.05 s: still in the 0.5 s delay for the
    // first two, 0.55 s and 1.05 s into the sweep for the next two, and past 0.5 + 1.5 = 2.0 s for
    // the last.
    region.StartSweepBack(0.5f);
    // Drawn while the band lies over the picture: across by 0.75 s of the
    // sweep's 1.5, back by its end.
    const struct {
        float after;
        bool drawn;
        bool sweeping;
    } steps[] = { { 0.25f, false, true }, { 0.2f, false, true }, { 0.6f, true, true }, { 0.5f, true, true },
        { 0.5f, false, false } };
    float clock = 0.0f;
    for (const auto& step : steps) {
        region.Update(step.after);
        clock += step.after;
        record.draws.clear();
        region.Draw(false);
        EXPECT_EQ(!record.draws.empty(), step.drawn) << clock;
        EXPECT_EQ(region.IsSweeping(), step.sweeping) << clock;
    }
    // SweepAll starts the sweep on every region at once.
    Regions().SweepAll();
    EXPECT_TRUE(Region("r1").IsSweeping());
    EXPECT_TRUE(Region("r2").IsSweeping());
}

TEST_F(RegionsTest, TheTooltipShowsTheArtefactsRegionText)
{
    EXPECT_EQ(Region("r1").GetTooltip().GetText().GetLineText(0), "Put the amphora here");
}

// A reload of the actions file (a developer's key) takes the new start,
// duration and artefact of each region; the tooltip keeps the text it was
// given when the level was read, and the score's shift the file's new one.
TEST_F(RegionsTest, AReloadTakesTheNewTimesAndArtefactButKeepsTheTooltip)
{
    WriteWholeFile("again.xml", R"(<actions><defaultAction start="0.5" duration="3"/>
        <region idRegion="r1" idArtefact="B"><action type="show" objectId="shown" start="2"/></region>
        <region idRegion="r2" idArtefact="A"><scoreShift x="9" y="1"/></region></actions>)");
    // r1's action gives its own start of 2, which overrides the new default of 0.5, while its
    // duration falls back to the new default of 3.
    Regions().ReloadActions("again.xml");
    const ISpyActionList* actions = Region("r1").GetActions();
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->GetCount(), 1);
    EXPECT_FLOAT_EQ(actions->Get(0).GetStart(), 2.0f);
    EXPECT_FLOAT_EQ(actions->Get(0).GetDuration(), 3.0f) << "the new default duration";
    EXPECT_EQ(Region("r1").GetArtefactId(), "B");
    EXPECT_EQ(Region("r2").GetArtefactId(), "A");
    EXPECT_EQ(Region("r1").GetTooltip().GetText().GetLineText(0), "Put the amphora here");
    // The shift is measured from the centre, so the new (9, 1) replaces the old (5, 7).
    EXPECT_EQ(Region("r2").GetScorePosition() - Region("r2").GetCentre(), Point(9, 1));
}

TEST_F(RegionsTest, TheDrawListHoldsOutlinesAndItemsButNoPieces)
{
    ISpyDrawList list;
    // Expected: the decoration, one entry per region, then the shown item; the artefact's piece,
    // the masks, r3 and the glow get no entries of their own.
    FillDrawList(Pictures(), Items(), Regions(), list);
    std::vector<const ISpyObject*> objects(list.GetObjects().begin(), list.GetObjects().end());
    const std::vector<const ISpyObject*> expected
        = { Items().GetItem("deco"), &Region("r1"), &Region("r2"), Items().GetItem("shown") };
    EXPECT_EQ(objects, expected);
}

} // namespace regionstest
