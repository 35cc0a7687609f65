/*
 * Exercises Layer through widgets built from layer-file text: loading (dev filtering, nested
 * Controls, unknown tags, parent linking, loading-screen steps, handler choice), the order in
 * which input reaches widgets, message dispatch through a recording script link, and background
 * drawing on a recording graphics device. Probe widgets write each call they receive to the shared
 * journal, so most tests check order by filtering it with Entries, or by reading the script link's
 * calls. Each test subclass resets the global state it touches, such as developer mode, the
 * start-script hook, the texture lookup and the render device, in its TearDown before calling the
 * base TearDown.
 */
#include "gui/layer.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/loading_progress.h"
#include "gui/message_manager.h"
#include "state/game_info.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/log_lines.h"

#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using guitest::Entries;
using guitest::Journal;
using guitest::LayerFixture;
using guitest::MakeLayer;
using guitest::ProbeWidget;
using guitest::TheJournal;

// Collects widget names in the vector's order, so comparing the result checks both membership and
// order.
std::vector<std::string> NamesOf(const std::vector<Widget*>& widgets)
{
    std::vector<std::string> names;
    for (const Widget* widget : widgets) {
        names.push_back(widget->GetName());
    }
    return names;
}

// --- Loading ------------------------------------------------------------------

class LayerLoadingTest : public LayerFixture {
protected:
    // gameInfo.dev is global, so it is reset before the base TearDown; otherwise a developer-mode
    // case would carry into later tests.
    void TearDown() override
    {
        gameInfo.dev = false;
        LayerFixture::TearDown();
    }
};

// One row of the dev-attribute table: the attribute text or none, the global developer setting,
// and whether the widget must exist afterwards.
struct DevCase {
    const char* attribute; // null: no "dev" attribute
    bool developerMode;
    bool created;
};

TEST_F(LayerLoadingTest, DevAttributeMustMatchTheDeveloperOption)
{
    // Read down the table: with no attribute the widget is always created; exactly "true" creates
    // it only in developer mode; any other value, including "1" and "TRUE", creates it only
    // outside developer mode.
    const DevCase cases[] = {
        {nullptr, false, true},
        {nullptr, true, true},
        {"true", true, true},
        {"true", false, false},
        {"false", false, true},
        {"false", true, false},
        {"1", false, true},
        {"1", true, false},
        {"TRUE", true, false},
    };
    for (const DevCase& c : cases) {
        gameInfo.dev = c.developerMode;
        // Builds the attribute with its leading space, or nothing at all, so the Probe tag stays
        // well formed either way.
        const std::string dev = c.attribute != nullptr ? std::string(" dev=\"") + c.attribute + "\"" : "";
        auto layer =
            MakeLayer("<Layer name=\"L\"><Controls><Probe name=\"W\"" + dev + "/></Controls></Layer>");
        EXPECT_EQ(layer->IsWidgetExists("W"), c.created)
            << "dev " << (c.attribute != nullptr ? c.attribute : "(none)") << ", developer mode "
            << c.developerMode;
    }
}

TEST_F(LayerLoadingTest, NestedControlsFollowTheirParentsToAnyDepth)
{
    // The parent's corner is (10, 600 - 100); a child's file y counts down
    // from its parent's top edge.
    auto layer = MakeLayer(R"(<Layer name="L"><Controls>
        <Probe name="P" x="10" y="100" w="300" h="200"><Controls>
            <Probe name="C" x="5" y="30" w="100" h="50"><Controls>
                <Probe name="G" x="2" y="10" w="10" h="10"/>
            </Controls></Probe>
        </Controls></Probe>
        <Probe name="T" x="1" y="2" w="3" h="4"/>
    </Controls></Layer>)");

    Widget* p = layer->getWidget("P");
    Widget* c = layer->getWidget("C");
    Widget* g = layer->getWidget("G");
    Widget* t = layer->getWidget("T");
    ASSERT_TRUE(p && c && g && t);
    // GetWidgets lists the tree depth first: a parent, then its descendants, then the next
    // top-level sibling.
    EXPECT_EQ(NamesOf(layer->GetWidgets()), (std::vector<std::string>{"P", "C", "G", "T"}));

    EXPECT_EQ(p->GetParent(), nullptr);
    EXPECT_EQ(c->GetParent(), p);
    EXPECT_EQ(g->GetParent(), c);
    EXPECT_EQ(t->GetParent(), nullptr);
    EXPECT_EQ(NamesOf(p->GetChildren()), std::vector<std::string>{"C"});
    EXPECT_EQ(NamesOf(c->GetChildren()), std::vector<std::string>{"G"});
    EXPECT_EQ(c->GetParentName(), "P");
    EXPECT_EQ(g->GetParentName(), "C");

    // Worked through on the 600-line screen: P's y is 600 - 100 = 500. C's relative y is its
    // parent's height minus its own file y, 200 - 30 = 170, so its rect y is 500 + 170 = 670. G's
    // is 50 - 10 = 40 under C, giving 710. T, at the top level, gets 600 - 2 = 598. A widget's own
    // height is never subtracted.
    EXPECT_EQ(p->GetPosition(), Point(10, 500));
    EXPECT_EQ(c->GetRelativePosition(), Point(5, 200 - 30));
    EXPECT_EQ(c->GetRect(), Rect(15, 500 + 170, 100, 50));
    EXPECT_EQ(g->GetRelativePosition(), Point(2, 50 - 10));
    EXPECT_EQ(g->GetRect(), Rect(15 + 2, 670 + 40, 10, 10));
    EXPECT_EQ(t->GetRect(), Rect(1, 598, 3, 4));
}

TEST_F(LayerLoadingTest, OnlyTheFirstInnerControlsMakesChildren)
{
    auto layer = MakeLayer(R"(<Layer name="L"><Controls>
        <Probe name="P" h="100">
            <Controls><Probe name="A"/></Controls>
            <Controls><Probe name="B"/></Controls>
        </Probe>
    </Controls></Layer>)");
    // B is dropped because a second Controls inside the same Probe is ignored, whereas the layer's
    // own Controls elements are all read.
    EXPECT_EQ(NamesOf(layer->GetWidgets()), (std::vector<std::string>{"P", "A"}));
}

TEST_F(LayerLoadingTest, EveryControlsElementIsReadInOrderAndWidgetsKnowTheirLayer)
{
    // The Other element and its Probe are ignored; only Controls elements produce widgets, and
    // both are read in document order.
    auto layer = MakeLayer(R"(<Layer name="Menu"><Controls><Probe name="A"/></Controls>
        <Other><Probe name="X"/></Other><Controls><Probe name="B"/></Controls></Layer>)");
    EXPECT_EQ(layer->GetName(), "Menu");
    EXPECT_EQ(NamesOf(layer->GetWidgets()), (std::vector<std::string>{"A", "B"}));
    for (const Widget* widget : layer->GetWidgets()) {
        EXPECT_EQ(widget->GetLayerName(), "Menu");
    }
}

TEST_F(LayerLoadingTest, WidgetsOfOneNameAreAllKeptAndTheFirstIsFound)
{
    auto layer = MakeLayer(R"(<Layer name="L"><Controls>
        <Probe name="Twin" label="first"/><Probe name="Twin" label="second"/>
    </Controls></Layer>)");
    // Both twins stay in the layer, but lookup by name returns the first one created, and names
    // are matched case-sensitively.
    ASSERT_EQ(layer->GetWidgets().size(), 2u);
    auto* found = dynamic_cast<ProbeWidget*>(layer->getWidget("Twin"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetLabel(), "first");
    EXPECT_TRUE(layer->IsWidgetExists("Twin"));
    EXPECT_FALSE(layer->IsWidgetExists("twin"));
    EXPECT_EQ(layer->getWidget("Nobody"), nullptr);

    // Update and Draw still reach both twins, so a duplicate name affects only lookup.
    layer->Update(0.1f);
    layer->Draw();
    EXPECT_EQ(Entries("update"), (Journal{"Twin:update", "Twin:update"}));
    EXPECT_EQ(Entries("draw"), (Journal{"Twin:draw", "Twin:draw"}));
}

TEST_F(LayerLoadingTest, UnregisteredTagsAreLoggedAndSkippedWithTheirChildren)
{
    LogLines log;
    auto layer = MakeLayer(R"(<Layer name="L"><Controls>
        <Probe name="Before"/>
        <Unknown name="Stranger"><Controls><Probe name="Orphan"/></Controls></Unknown>
        <probe name="LowerCase"/>
        <Probe name="After"/>
    </Controls></Layer>)");
    // An unregistered tag, including one that differs from a registered tag only in case, is
    // skipped together with its whole subtree, so Orphan never appears. Loading then carries on
    // with the siblings that follow.
    EXPECT_EQ(NamesOf(layer->GetWidgets()), (std::vector<std::string>{"Before", "After"}));
    const std::string text = log.Text();
    for (const char* line : {"Unknown widget type \"Unknown\" for the widget \"Stranger\"",
             "Unknown widget type \"probe\" for the widget \"LowerCase\""}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

TEST_F(LayerLoadingTest, LoadingScreenStepsOnceForEveryControlElementVisited)
{
    // Static so that the captureless lambda can reach it; it is reset because a static keeps its
    // value across runs within one process.
    static int steps = 0;
    steps = 0;
    SetLoadingProgressStep([] { ++steps; });
    gameInfo.dev = false;
    // Visited: A, its child A1, the filtered D, the unknown U; U's child is
    // never reached.
    MakeLayer(R"(<Layer name="L"><Controls>
        <Probe name="A"><Controls><Probe name="A1"/></Controls></Probe>
        <Probe name="D" dev="true"><Controls><Probe name="D1"/></Controls></Probe>
        <Unknown name="U"><Controls><Probe name="U1"/></Controls></Unknown>
    </Controls></Layer>)");
    // The hook is cleared so that later loads in this process do not call into this test's lambda.
    SetLoadingProgressStep(nullptr);
    // The count is four: A, A1, D and U. D is counted even though it is filtered out, but neither
    // D1 nor U1 is reached, because the Controls of a skipped element are never visited.
    EXPECT_EQ(steps, 4);
}

// Which handler a layer ends up with, seen through what one queued message
// causes.
struct HandlerCase {
    const char* name;
    const char* elements;
    Journal calls;
};

TEST_F(LayerLoadingTest, TheLastHandlerOrScriptElementDecides)
{
    // Each Script or Handler element replaces the choice made by the earlier ones. A Handler
    // selects a handler that makes no script call, and an empty Script leaves the earlier choice
    // in place. In every case the queued message is consumed.
    const HandlerCase cases[] = {
        {"none", "", {}},
        {"plain handler", "<Handler>any</Handler>", {}},
        {"script", "<Script>OnMenu</Script>", {"OnMenu(Go,press)"}},
        {"script then handler", "<Script>OnMenu</Script><Handler>x</Handler>", {}},
        {"handler then script", "<Handler>x</Handler><Script>OnMenu</Script>", {"OnMenu(Go,press)"}},
        {"later script", "<Script>First</Script><Script>Second</Script>", {"Second(Go,press)"}},
        {"empty script keeps the earlier", "<Script>OnMenu</Script><Script></Script>", {"OnMenu(Go,press)"}},
    };
    for (const HandlerCase& c : cases) {
        // The fixture's script link is shared by every case, so its calls are cleared first.
        script.calls.clear();
        auto layer = MakeLayer(std::string("<Layer name=\"L\">") + c.elements + "</Layer>");
        Core::MessageManager.putMessage(Message("Go", "press"));
        layer->DispatchMessages();
        EXPECT_EQ(script.calls, c.calls) << c.name;
        // Even with no handler, or with one that calls nothing, dispatch empties the queue.
        EXPECT_TRUE(Core::MessageManager.IsEmpty()) << c.name;
    }
}

// A layer whose parent linking a test can run on widgets it adds itself.
class LinkingLayer : public Layer {
public:
    // The temporary LayerElement's document is destroyed at the end of this full expression, so
    // the element is valid only while the Layer constructor runs. A Layer element with no children
    // gives an empty layer for AddNamed to fill.
    LinkingLayer() : Layer(guitest::LayerElement("<Layer name=\"Links\"/>").Get()) {}
    using Layer::LinkParents;
};

// Adds a bare Widget that carries only a parent name and leaves the linking to LinkParents; the
// pointer is returned so the test can inspect the result.
Widget* AddNamed(Layer& layer, const std::string& name, const std::string& parentName)
{
    auto* widget = new Widget(name, Rect(0, 0, 10, 10));
    widget->SetParentName(parentName);
    layer.AddWidget(widget);
    return widget;
}

TEST_F(LayerLoadingTest, AParentTheLayerCannotGiveLeavesTheWidgetAtTheTopLevel)
{
    LogLines log;
    LinkingLayer layer;
    Widget* lost = AddNamed(layer, "Lost", "Nowhere");
    Widget* a = AddNamed(layer, "A", "B");
    Widget* b = AddNamed(layer, "B", "A");
    // Linking runs once, after all three widgets are added, so a widget can name a parent that was
    // added after it, as A names B here.
    layer.LinkParents();

    // A parent name that cannot be resolved is cleared rather than kept, and the widget stays at
    // the top level.
    EXPECT_EQ(lost->GetParent(), nullptr);
    EXPECT_EQ(lost->GetParentName(), "");
    // A may follow B, but B following A would make each its own ancestor.
    EXPECT_EQ(a->GetParent(), b);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_TRUE(b->GetChildren().size() == 1 && a->GetChildren().empty());

    // Both failures are logged, each naming the widget and the parent it asked for.
    const std::string text = log.Text();
    EXPECT_NE(text.find("\"Lost\" names the parent \"Nowhere\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"B\" names the parent \"A\""), std::string::npos) << text;
    // Both stay drawable: the tree walk ends.
    layer.Draw();
}

// --- Input ----------------------------------------------------------------------

class LayerInputTest : public LayerFixture {};

// Two overlapping top-level widgets A and B (B created later), and a parent
// P with a child C that refuses presses through its own handling.
const char kInputLayer[] = R"(<Layer name="L"><Controls>
    <Probe name="A" x="0" y="100" w="100" h="100"/>
    <Probe name="B" x="50" y="100" w="100" h="100"/>
    <Probe name="P" x="200" y="100" w="200" h="100"><Controls>
        <Probe name="C" x="10" y="60" w="50" h="50" refuse="true"/>
    </Controls></Probe>
</Controls></Layer>)";

// One press: where it lands, whether the layer reports it as taken, the calls to each widget's own
// handling in journal order, and the widgets left pressed.
struct PressCase {
    const char* name;
    Point at;
    bool taken;
    Journal offered; // own press handling, in order
    std::vector<std::string> pressed;
};

TEST_F(LayerInputTest, PressesGoFromTheLastCreatedWidgetAndChildrenThroughTheBaseFirst)
{
    // On the 600-line screen, A spans x 0-100 and B spans x 50-150, both at y 500-600. P spans x
    // 200-400 at y 500-600, and C sits at (210, 500 + 100 - 60 = 540), 50 by 50. So (75, 550) hits
    // A and B, (220, 550) hits C inside P, (390, 510) hits only P, and (700, 100) hits nothing.
    // The widgets are tried in reverse creation order.
    const PressCase cases[] = {
        // P's own handling offers the press to C once more, through C's own.
        {"overlap goes to the later widget", Point(75, 550), true, {"C:down", "P:down", "C:down", "B:down"},
            {"B"}},
        {"a child takes it through the base before its parent", Point(220, 550), true, {"C:down"}, {"C"}},
        {"the parent outside its child", Point(390, 510), true, {"C:down", "P:down", "C:down"}, {"P"}},
        {"nothing there", Point(700, 100), false, {"C:down", "P:down", "C:down", "B:down", "A:down"}, {}},
    };
    for (const PressCase& c : cases) {
        // Each case gets a fresh layer so that no pressed state carries over, and the journal is
        // cleared after loading.
        auto layer = MakeLayer(kInputLayer);
        TheJournal().clear();
        EXPECT_EQ(layer->MouseDown(c.at), c.taken) << c.name;
        EXPECT_EQ(Entries("down"), c.offered) << c.name;
        std::vector<std::string> pressed;
        // Only the widget that took the press may be left pressed; a press that lands nowhere
        // leaves none pressed.
        for (const Widget* widget : layer->GetWidgets()) {
            if (widget->IsPressed()) {
                pressed.push_back(widget->GetName());
            }
        }
        EXPECT_EQ(pressed, c.pressed) << c.name;
    }
}

struct OrderCase {
    const char* name;
    // A pointer to a Layer member function, so one loop can drive both the release and the double
    // click.
    void (Layer::*event)(const Point&);
    const char* entry;
    Journal order;
};

TEST_F(LayerInputTest, ReleasesAndMovesRunBackwardsAndDoubleClicksForwards)
{
    const OrderCase cases[] = {
        // A parent passes the release on to its child as well.
        {"release", &Layer::MouseUp, "up", {"C:up", "P:up", "C:up", "B:up", "A:up"}},
        {"double click", &Layer::MouseDoubleClick, "double",
            {"A:double", "B:double", "P:double", "C:double"}},
    };
    for (const OrderCase& c : cases) {
        auto layer = MakeLayer(kInputLayer);
        TheJournal().clear();
        ((*layer).*(c.event))(Point(1, 1));
        EXPECT_EQ(Entries(c.entry), c.order) << c.name;
    }

    // A move reaches every widget from the last created, and each parent
    // passes it on to its children as well.
    auto layer = MakeLayer(kInputLayer);
    TheJournal().clear();
    layer->MouseMove(Point(1, 1));
    // C appears twice: once on its own, since it was created last, and once more when its parent P
    // passes the move on.
    EXPECT_EQ(Entries("move"), (Journal{"C:move", "P:move", "C:move", "B:move", "A:move"}));
}

TEST_F(LayerInputTest, KeyPressesReachEveryWidgetInCreationOrder)
{
    auto layer = MakeLayer(kInputLayer);
    TheJournal().clear();
    // The key code is only passed through. The check is that every widget, children included, gets
    // it exactly once, in creation order, without the repeat through the parent that presses and
    // moves show.
    layer->KeyPress(-65);
    EXPECT_EQ(TheJournal(),
        (Journal{"A:KeyPress -65", "B:KeyPress -65", "P:KeyPress -65", "C:KeyPress -65"}));
}

TEST_F(LayerInputTest, UpdatesRunInCreationOrderAndTopLevelTreesAreDrawn)
{
    auto layer = MakeLayer(kInputLayer);
    TheJournal().clear();
    layer->Update(0.25f);
    // Updates and draws run forwards, each parent before its child.
    EXPECT_EQ(Entries("update"), (Journal{"A:update", "B:update", "P:update", "C:update"}));
    layer->Draw();
    EXPECT_EQ(Entries("draw"), (Journal{"A:draw", "B:draw", "P:draw", "C:draw"}));
}

TEST_F(LayerInputTest, RotationCentreFollowsANamedWidget)
{
    LogLines log;
    auto layer = MakeLayer(kInputLayer);
    layer->UpdateRotateCenter("B");
    // B's rect is (50, 500, 100, 100), so its centre is (50 + 50, 500 + 50) = (100, 550).
    EXPECT_EQ(layer->GetRotationCenter(), glm::vec3(50 + 50.0f, 500 + 50.0f, 0.0f));
    // A missing name leaves the previous centre in place and logs the name.
    layer->UpdateRotateCenter("Missing");
    EXPECT_EQ(layer->GetRotationCenter(), glm::vec3(100.0f, 550.0f, 0.0f));
    EXPECT_NE(log.Text().find("no widget \"Missing\""), std::string::npos);
}

TEST_F(LayerInputTest, ResetPositionsBringsEveryWidgetBack)
{
    auto layer = MakeLayer(kInputLayer);
    Widget* a = layer->getWidget("A");
    Widget* c = layer->getWidget("C");
    // C's start is taken from GetInitialPosition rather than worked out by hand, and compared with
    // C's position after the reset.
    const Point cStart = c->GetInitialPosition();
    a->setPosition(Point(300, 300));
    // A is moved through setPosition and C through SetCenterPosition, to show that the reset
    // undoes both kinds of move.
    c->SetCenterPosition(Point(5, 5));
    layer->ResetPositions();
    // (0, 500) is A's file y of 100, counted down from the top of the 600 lines.
    EXPECT_EQ(a->GetPosition(), Point(0, 500));
    EXPECT_EQ(c->GetPosition(), cStart);
}

// --- Messages -------------------------------------------------------------------

class LayerMessageTest : public LayerFixture {
protected:
    void TearDown() override
    {
        // The start-script hook is global, so it is cleared before the base TearDown.
        GUI::SetStartScriptRunningTest(nullptr);
        LayerFixture::TearDown();
    }
};

TEST_F(LayerMessageTest, TheHandlerTakesTheNewestMessageFirstUntilTheQueueIsEmpty)
{
    auto layer = MakeLayer("<Layer name=\"L\"><Script>OnL</Script></Layer>");
    Core::MessageManager.putMessage(Message("A", "press"));
    Core::MessageManager.putMessage(Message("B", "up"));
    layer->DispatchMessages();
    // B was put last yet is handled first, because dispatch takes the newest message each time and
    // keeps going until the queue is empty.
    EXPECT_EQ(script.calls, (Journal{"OnL(B,up)", "OnL(A,press)"}));
    EXPECT_TRUE(Core::MessageManager.IsEmpty());
}

TEST_F(LayerMessageTest, AMessagePostedByTheHandlerIsTakenInTheSameDispatch)
{
    // A link that posts a reply while it handles A, to show where that reply lands.
    class PostingLink : public GUI::ScriptLink {
    public:
        void DoFile(const std::string&) override {}
        void CallHandler(const std::string&, const Message& message) override
        {
            seen.push_back(message.getPublisher());
            if (message.is("A")) {
                Core::MessageManager.putMessage(Message("Reply"));
            }
        }
        Journal seen;
    } link;
    // Replaces the fixture's recording link for this test only.
    GUI::SetScriptLink(&link);
    auto layer = MakeLayer("<Layer name=\"L\"><Script>OnL</Script></Layer>");
    Core::MessageManager.putMessage(Message("Old"));
    Core::MessageManager.putMessage(Message("A"));
    layer->DispatchMessages();
    // Reply comes straight after A and before the older Old, because once posted it is the newest
    // message.
    EXPECT_EQ(link.seen, (Journal{"A", "Reply", "Old"}));
}

TEST_F(LayerMessageTest, MessagesWaitWhileTheStartScriptRuns)
{
    // Static so that the captureless lambda can read it; it is reset for repeated runs.
    static bool running = true;
    running = true;
    GUI::SetStartScriptRunningTest([] { return running; });
    auto layer = MakeLayer("<Layer name=\"L\"><Script>OnL</Script></Layer>");
    Core::MessageManager.putMessage(Message("A"));
    layer->DispatchMessages();
    EXPECT_TRUE(script.calls.empty());
    // While the hook reports true, dispatch calls nothing and the message stays queued.
    EXPECT_EQ(Core::MessageManager.GetSize(), 1u);

    running = false;
    layer->DispatchMessages();
    // Message("A") has empty data, which gives "OnL(A,)".
    EXPECT_EQ(script.calls, Journal{"OnL(A,)"});
}

TEST_F(LayerMessageTest, AScriptHandlerWithoutALuaHostIsLoggedAndTheMessageConsumed)
{
    LogLines log;
    // With no script link at all the Script handler cannot run, yet dispatch still removes the
    // message and logs the handler's name.
    GUI::SetScriptLink(nullptr);
    auto layer = MakeLayer("<Layer name=\"L\"><Script>OnL</Script></Layer>");
    Core::MessageManager.putMessage(Message("A"));
    layer->DispatchMessages();
    EXPECT_TRUE(Core::MessageManager.IsEmpty());
    EXPECT_NE(log.Text().find("No Lua host to call the handler OnL"), std::string::npos);
}

// --- Drawing --------------------------------------------------------------------

// The recording device, also noting the viewport of every draw.
class ViewportNotingDevice : public FakeGfxDevice {
public:
    // Holds references to the shared record and to the viewport list, both of which are fixture
    // members that outlive the device.
    ViewportNotingDevice(FakeGfxRecord& record, std::vector<Platform::GfxViewport>& viewports)
        : FakeGfxDevice(record), m_record(record), m_viewports(viewports)
    {
    }
    void DrawPrimitiveUP(
        Platform::GfxPrimitive primitive, const Platform::GfxVertex* vertices, int vertexCount) override
    {
        // Appends one viewport for each draw call, in call order, before forwarding it; the tests
        // read viewports[i] against record.draws[i].
        m_viewports.push_back(m_record.viewport);
        FakeGfxDevice::DrawPrimitiveUP(primitive, vertices, vertexCount);
    }

private:
    FakeGfxRecord& m_record;
    std::vector<Platform::GfxViewport>& m_viewports;
};

// A function-local static map from texture name to the fixture's textures. TearDown empties it
// because the pointers die with the fixture.
std::map<std::string, RectangleTexture*>& Textures()
{
    static std::map<std::string, RectangleTexture*> textures;
    return textures;
}

// The lookup installed for layers. Unknown names return null, and a background whose texture is
// null is not drawn.
RectangleTexture* LookUpTexture(const std::string& id)
{
    auto it = Textures().find(id);
    return it == Textures().end() ? nullptr : it->second;
}

// The far corner of a drawn rectangle.
Point FarCorner(const FakeGfxRecord::Draw& draw)
{
    // Takes the largest x and y over the draw's vertices, each truncated to int.
    Point corner;
    for (const Platform::GfxVertex& v : draw.vertices) {
        corner.x = std::max(corner.x, static_cast<int>(v.x));
        corner.y = std::max(corner.y, static_cast<int>(v.y));
    }
    return corner;
}

// Two uploaded backgrounds: "#Back" 30 x 20 (texture 32 x 32) and "#Wide"
// 100 x 54 (texture 128 x 64).
class LayerDrawTest : public LayerFixture {
protected:
    // The device is created before the textures are uploaded, the lookup is installed before the
    // tests build their layers, and a frame and the logical viewport are begun before any drawing.
    // A failing ASSERT only returns from this helper, so m_open, set last, tells TearDown whether
    // the frame was opened.
    void OpenDevice(int width, int height, bool fullScreen)
    {
        record.desktopWidth = width;
        record.desktopHeight = height;
        g_renderDevice.SetFullScreen(fullScreen);
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<ViewportNotingDevice>(record, viewports), 0));
        texturetest::WriteFilledPng("back.png", 30, 20, 10, 20, 30, 255);
        texturetest::WriteFilledPng("wide.png", 100, 54, 40, 50, 60, 255);
        back = std::make_unique<RectangleTexture>("back.png", false);
        ASSERT_TRUE(back->Upload(true));
        wide = std::make_unique<RectangleTexture>("wide.png", false);
        ASSERT_TRUE(wide->Upload(true));
        Textures() = {{"#Back", back.get()}, {"#Wide", wide.get()}};
        GUI::SetLayerTextureLookup(&LookUpTexture);
        g_renderDevice.BeginFrame();
        g_renderDevice.SetLogicalViewport();
        m_open = true;
    }
    void TearDown() override
    {
        GUI::SetLayerTextureLookup(nullptr);
        Textures().clear();
        // PopOrtho runs only when OpenDevice got all the way through.
        if (m_open) {
            g_renderDevice.PopOrtho();
        }
        back.reset();
        wide.reset();
        g_renderDevice.Release();
        // Full screen is global device state, so it is set back for later tests.
        g_renderDevice.SetFullScreen(false);
        LayerFixture::TearDown();
    }
    // The device texture of a background.
    static Platform::GfxTexture Handle(const RectangleTexture& texture)
    {
        // Binding a texture and then reading the last bound one gives its device handle, to
        // compare with record.draws[i].texture.
        texture.Bind();
        return g_renderDevice.GetLastBoundTexture();
    }

    texturetest::PictureWorkspace workspace;
    FakeGfxRecord record;
    std::vector<Platform::GfxViewport> viewports;
    std::unique_ptr<RectangleTexture> back;
    std::unique_ptr<RectangleTexture> wide;

private:
    bool m_open = false;
};

const char kBackgroundLayer[] = R"(<Layer name="L">
    <Background><texture name="#Back"/></Background>
    <BackgroundWide><texture name="#Wide"/></BackgroundWide>
    <Controls><Probe name="W"/></Controls></Layer>)";

TEST_F(LayerDrawTest, OnA4x3ScreenBothBackgroundsAreDrawnBeforeTheWidgets)
{
    OpenDevice(1024, 768, true);
    auto layer = MakeLayer(kBackgroundLayer);
    record.draws.clear();
    TheJournal().clear();
    layer->Draw();

    ASSERT_EQ(record.draws.size(), 2u);
    EXPECT_EQ(record.draws[0].texture, Handle(*back));
    // On 1024x768 the back picture is drawn first, and its far corner is (32, 32): the size of its
    // texture, not of the 30 x 20 picture. The wide picture follows at (128, 64), and the widget
    // draws after both.
    EXPECT_EQ(FarCorner(record.draws[0]), Point(32, 32));
    EXPECT_EQ(record.draws[1].texture, Handle(*wide));
    EXPECT_EQ(FarCorner(record.draws[1]), Point(128, 64));
    EXPECT_EQ(TheJournal(), Journal{"W:draw"});
}

TEST_F(LayerDrawTest, OnAWideScreenTheWideBackgroundFillsTheBackBufferAndTheCentredAreaReturns)
{
    OpenDevice(1600, 900, true);
    ASSERT_TRUE(g_renderDevice.IsWidescreen());
    auto layer = MakeLayer(kBackgroundLayer);
    const Platform::GfxViewport centred = g_renderDevice.GetViewport();
    ASSERT_EQ(centred.x, 200); // (1600 - 900 / 600 * 800) / 2
    ASSERT_EQ(centred.width, 1200);
    // The matrix stack depths and the world transform are saved so the end of the test can check
    // that Draw restored them.
    size_t depths[3];
    for (int mode = 1; mode <= 3; ++mode) {
        depths[mode - 1] = g_renderDevice.GetMatrixStackDepth(mode);
    }
    const glm::mat4 world = g_renderDevice.GetTransform(RenderDevice::World);
    record.draws.clear();
    viewports.clear();

    layer->Draw();

    ASSERT_EQ(record.draws.size(), 2u);
    EXPECT_EQ(record.draws[0].texture, Handle(*back));
    // The plain background is drawn in the centred 1200-wide viewport.
    EXPECT_EQ(viewports[0].x, centred.x);
    // The wide picture: its texture's width and its own height, on the whole
    // back buffer, scaled for a 1080-line picture (1080 / 54 upwards).
    EXPECT_EQ(record.draws[1].texture, Handle(*wide));
    EXPECT_EQ(FarCorner(record.draws[1]), Point(128, 54));
    EXPECT_EQ(viewports[1].x, 0);
    EXPECT_EQ(viewports[1].width, 1600);
    EXPECT_EQ(viewports[1].height, 900);
    EXPECT_FLOAT_EQ(record.draws[1].world[0], 0.71684587f * record.draws[0].world[0]);
    EXPECT_FLOAT_EQ(record.draws[1].world[5], 20.0f * record.draws[0].world[5]);

    const Platform::GfxViewport after = g_renderDevice.GetViewport();
    // After Draw the centred viewport is back, so drawing that follows uses the centred area
    // again.
    EXPECT_EQ(after.x, centred.x);
    EXPECT_EQ(after.width, centred.width);
    EXPECT_EQ(after.height, centred.height);
    for (int mode = 1; mode <= 3; ++mode) {
        EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(mode), depths[mode - 1]) << "mode " << mode;
    }
    EXPECT_EQ(g_renderDevice.GetMatrixMode(), RenderDevice::World);
    EXPECT_EQ(g_renderDevice.GetTransform(RenderDevice::World), world);
}

TEST_F(LayerDrawTest, PicturesTheResourceManagerLacksAreNotDrawn)
{
    OpenDevice(1600, 900, true);
    auto layer = MakeLayer(R"(<Layer name="L">
        <Background><texture name="#Missing"/></Background>
        <BackgroundWide><texture/></BackgroundWide>
        <Controls><Probe name="W"/></Controls></Layer>)");
    record.draws.clear();
    TheJournal().clear();
    layer->Draw();
    // "#Missing" is not in the lookup map and the second texture has no name, so neither
    // background is drawn, while the widget still is.
    EXPECT_TRUE(record.draws.empty());
    EXPECT_EQ(TheJournal(), Journal{"W:draw"});
}

} // namespace
