/*
 * Exercises the screen's layer stack and what each change of it does to the input router, the
 * message queue, the hover state and the script's fade count. It also covers the per-frame update
 * walk, message dispatch and everything Draw puts out. ScreenFixture installs fake application
 * links and three probe layers, and Run turns short words into screen calls so that cases can be
 * written as data. The router, message queue, script fake, game info, render device and journal
 * are shared globals, so each case resets the parts it measures before the step under test.
 * ScreenDrawTest adds a fake graphics device and a recording printer, and it restores the
 * game-info flags it changes.
 */
#include "gui/screen.h"

#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/text_printer.h"
#include "gui/controller_manager.h"
#include "gui/debug_values.h"
#include "gui/input_router.h"
#include "gui/layer.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "state/game_info.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using guitest::Journal;
using guitest::LayerFixture;
using guitest::MakeLayer;
using guitest::TheJournal;

// The application as the screen sees it: its flags, the cursor, and the
// side pictures, whose drawing goes to the journal.
class FakeScreenLinks : public Core::ScreenLinks {
public:
    Point GetCursorPos() const override { return cursor; }
    bool IsInactive() const override { return inactive; }
    bool IsSplashLoopRunning() const override { return splashLoop; }
    bool IsSolidRectDrawn() const override { return solidRect; }
    void ClearSolidRectDrawn() override { solidRect = false; }
    // DrawSideTextures and its mode variant only record themselves, so the side-strip test can
    // compare the order of strips and layer draws.
    void DrawSideTextures() override { TheJournal().push_back("sides"); }
    void DrawSideTexturesForMode(int mode) override
    {
        TheJournal().push_back("sides " + std::to_string(mode));
    }

    // Cursor y counts from the bottom, as the hover test shows, so this default sits at the
    // top-left corner of an 800x600 screen.
    Point cursor = Point(0, 600);
    bool inactive = false;
    bool splashLoop = false;
    // Raised by CoveringWidget while it draws, and cleared by the screen through
    // ClearSolidRectDrawn.
    bool solidRect = false;
};

// A layer with one probe widget "<name>1" that covers the whole screen, or
// the rectangle given (x, y from the top as in layer files).
std::unique_ptr<Layer> ProbeLayer(
    const std::string& name, const std::string& rect = "x=\"0\" y=\"600\" w=\"800\" h=\"600\"")
{
    // The probe is named after its layer with "1" appended, so journal entries such as "A1:update"
    // or "B1:down" show which layer got the event.
    return MakeLayer("<Layer name=\"" + name + "\"><Controls><Probe name=\"" + name + "1\" " + rect
        + "/></Controls></Layer>");
}

std::vector<std::string> NamesOf(const std::vector<Layer*>& layers)
{
    std::vector<std::string> names;
    for (const Layer* layer : layers) {
        names.push_back(layer->GetName());
    }
    return names;
}

std::string RouterLayerName()
{
    // Gives "" when the router holds no layer, which is how the stack cases write "no router
    // layer".
    return inputRouter.GetLayer() != nullptr ? inputRouter.GetLayer()->GetName() : "";
}

class ScreenFixture : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The router is global, so a layer attached by an earlier test is dropped before this one
        // starts.
        inputRouter.Detach();
        // Links go in before any push, because a push reads the cursor from them to hover the new
        // top layer.
        Core::SetScreenLinks(&links);
        layers["A"] = ProbeLayer("A");
        layers["B"] = ProbeLayer("B");
        layers["X"] = ProbeLayer("X");
    }
    void TearDown() override
    {
        // The links die with the fixture, so the global pointer to them is cleared first.
        Core::SetScreenLinks(nullptr);
        inputRouter.Detach();
        LayerFixture::TearDown();
    }

    // "push A", "pop", "remove A", "clear", "push none", "save", "restore".
    void Run(const std::string& op)
    {
        // Splits the step into a verb and an optional name; "pop", "clear", "save" and "restore"
        // leave the name empty.
        std::istringstream words(op);
        std::string verb;
        std::string name;
        words >> verb >> name;
        if (verb == "push") {
            // "none" pushes a null layer to test the logged no-op. Any other unknown name makes
            // map::at throw.
            screen.pushLayer(name == "none" ? nullptr : layers.at(name).get());
        } else if (verb == "pop") {
            screen.popLayer();
        } else if (verb == "remove") {
            screen.removeLayer(name);
        } else if (verb == "clear") {
            screen.Clear();
        } else if (verb == "save") {
            screen.SaveLayers();
        } else if (verb == "restore") {
            screen.RestoreLayers();
        } else {
            // A misspelt step fails the test rather than passing silently as a no-op.
            ADD_FAILURE() << "unknown step " << op;
        }
    }

    Core::ScreenImpl screen;
    FakeScreenLinks links;
    // The fixture owns the layers for the whole test, while the screen and router only get raw
    // pointers from them.
    std::map<std::string, std::unique_ptr<Layer>> layers;
};

// --- The stack ---------------------------------------------------------------

struct StackCase {
    const char* name;
    // A "Queued" message is put after these steps, so queueEmptied tells whether the step under
    // test alone flushed it.
    std::vector<std::string> before; // steps before a message is queued
    std::string step;                // the step under test
    std::vector<std::string> stack;  // bottom first
    std::string router;              // the router's layer; empty for none
    // Whether the message queued just before the step is gone after it.
    bool queueEmptied;
    Journal scriptCalls;
};

TEST_F(ScreenFixture, EachStackStepLeavesItsExpectedTopLayer)
{
    // Removing a name drops only the highest layer with it ("A X B X" becomes "A X B"). Popping
    // the last layer or clearing leaves the router on its old layer, while removing the only layer
    // detaches it. Clear alone calls the script's ResetFadeScreens.
    const StackCase cases[] = {
        { "push", { "push A" }, "push B", { "A", "B" }, "B", true, {} },
        { "push again", { "push A" }, "push A", { "A", "A" }, "A", true, {} },
        { "pop to a layer", { "push A", "push B" }, "pop", { "A" }, "A", true, {} },
        { "pop the last", { "push A" }, "pop", {}, "A", false, {} },
        { "pop nothing", {}, "pop", {}, "", false, {} },
        { "remove the upper of two", { "push A", "push X", "push B", "push X" }, "remove X",
            { "A", "X", "B" }, "B", true, {} },
        { "remove below the top", { "push A", "push X", "push B" }, "remove X", { "A", "B" }, "B", true, {} },
        { "remove the only", { "push X" }, "remove X", {}, "", true, {} },
        { "remove an unknown name", { "push A" }, "remove Nope", { "A" }, "A", false, {} },
        { "clear", { "push A", "push B" }, "clear", {}, "B", false, { "call ResetFadeScreens" } },
        { "push nothing", { "push A" }, "push none", { "A" }, "A", false, {} },
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen and router outlive each case, so both are emptied before that case's own
        // steps run.
        screen.Clear();
        inputRouter.Detach();
        for (const std::string& step : c.before) {
            Run(step);
        }
        Core::MessageManager.Clear();
        Core::MessageManager.putMessage(Message("Queued"));
        // Script calls made by the setup steps are dropped, so only the step's own calls are
        // compared.
        script.calls.clear();

        Run(c.step);

        EXPECT_EQ(NamesOf(screen.GetLayers()), c.stack);
        EXPECT_EQ(RouterLayerName(), c.router);
        EXPECT_EQ(Core::MessageManager.IsEmpty(), c.queueEmptied);
        EXPECT_EQ(script.calls, c.scriptCalls);
        // The main layer name follows the top of the stack, and is "" when the stack is empty.
        EXPECT_EQ(screen.getMainLayerName(), c.stack.empty() ? "" : c.stack.back());
    }
}

TEST_F(ScreenFixture, PushingNoLayerIsLoggedAndChangesNothing)
{
    // Captures log output for the test, so the logged function name and reason can be searched
    // for.
    LogLines log;
    Run("push A");
    Run("push none");
    EXPECT_EQ(NamesOf(screen.GetLayers()), std::vector<std::string>{"A"});
    const std::string text = log.Text();
    EXPECT_NE(text.find("Screen pushLayer"), std::string::npos) << text;
    EXPECT_NE(text.find("no layer to push"), std::string::npos) << text;
}

// The previous layer is the one just below the top, and it is null while fewer than two layers are
// stacked.
TEST_F(ScreenFixture, MainAndPreviousLayers)
{
    EXPECT_EQ(screen.GetMainLayer(), nullptr);
    EXPECT_EQ(screen.GetPreviousLayer(), nullptr);
    Run("push A");
    EXPECT_EQ(screen.GetMainLayer(), layers["A"].get());
    EXPECT_EQ(screen.GetPreviousLayer(), nullptr);
    Run("push B");
    EXPECT_EQ(screen.GetMainLayer(), layers["B"].get());
    EXPECT_EQ(screen.GetPreviousLayer(), layers["A"].get());
}

struct HoverCase {
    const char* name;
    std::vector<std::string> before; // with the cursor away from the probe
    std::string step;                // with the cursor at the point
    Point cursor;
    bool hovered;
};

// "H1" of layer "H" covers x 100..150 and y 500..550 (counted from the bottom).
TEST_F(ScreenFixture, TheNewTopLayerGetsAMouseMoveAtTheCursor)
{
    // Layer files count y from the top, so y 100 with h 50 on a 600-high screen is 500..550 from
    // the bottom.
    layers["H"] = ProbeLayer("H", "x=\"100\" y=\"100\" w=\"50\" h=\"50\"");
    const HoverCase cases[] = {
        {"pushed under the cursor", {}, "push H", Point(120, 520), true},
        {"pushed away from the cursor", {}, "push H", Point(10, 10), false},
        {"uncovered by a pop", {"push H", "push B"}, "pop", Point(120, 520), true},
        {"uncovered by a removal", {"push H", "push B"}, "remove B", Point(120, 520), true},
        {"restored", {"push H", "save", "push B"}, "restore", Point(120, 520), true},
    };
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen.Clear();
        Widget* probe = layers["H"]->getWidget("H1");
        // The probe first sees a move far from its rectangle, so each case starts un-hovered
        // whatever the last case left.
        links.cursor = Point(700, 10);
        probe->MouseMove(links.cursor);
        for (const std::string& step : c.before) {
            Run(step);
        }
        ASSERT_FALSE(probe->IsMouseOver());
        // The cursor is moved only now, so only the step's own mouse move at the new top layer can
        // set the hover.
        links.cursor = c.cursor;
        Run(c.step);
        EXPECT_EQ(probe->IsMouseOver(), c.hovered);
    }
}

TEST_F(ScreenFixture, RestoreBringsBackTheSavedStackAndFadeCount)
{
    Run("push A");
    Run("push B");
    // Save reads the fade count from the script (3). The later value (7) must not be what restore
    // sets back.
    script.intResult = 3;
    Run("save");
    script.intResult = 7;
    Run("clear");
    Run("push X");
    Core::MessageManager.putMessage(Message("Queued"));
    script.calls.clear();

    Run("restore");

    EXPECT_EQ(NamesOf(screen.GetLayers()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(script.calls, Journal{"SetFadeScreensNumber(3)"});
    EXPECT_EQ(RouterLayerName(), "B");
    EXPECT_TRUE(Core::MessageManager.IsEmpty());

    // The saved copy stays for another restore.
    Run("pop");
    Run("restore");
    EXPECT_EQ(NamesOf(screen.GetLayers()), (std::vector<std::string>{"A", "B"}));
}

// Save copies the stack before asking for the fade count. After the failing second save, the saved
// stack is A, B, but the fade count is still 2 from the first save.
TEST_F(ScreenFixture, AFailingFadeCountIsRaisedAfterTheStackWasCopied)
{
    Run("push A");
    script.intResult = 2;
    Run("save");
    Run("push B");
    script.failures["GetFadeScreensNumber"] = "no fades here";
    try {
        Run("save");
        ADD_FAILURE() << "the failure was not raised";
    } catch (const GUI::ScriptError& error) {
        EXPECT_STREQ(error.what(), "no fades here");
    }
    script.failures.clear();
    Run("clear");
    script.calls.clear();
    Run("restore");
    EXPECT_EQ(NamesOf(screen.GetLayers()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(script.calls, Journal{"SetFadeScreensNumber(2)"});
}

// Although restore throws while setting the fade count, the restored stack, the router's layer and
// the flushed queue are all already in place.
TEST_F(ScreenFixture, AFailingRestoreOfTheFadeCountStillMovesInputToTheRestoredTop)
{
    Run("push A");
    Run("save");
    Run("clear");
    Run("push X");
    Core::MessageManager.putMessage(Message("Queued"));
    script.failures["SetFadeScreensNumber"] = "cannot set";
    EXPECT_THROW(Run("restore"), GUI::ScriptError);
    EXPECT_EQ(NamesOf(screen.GetLayers()), std::vector<std::string>{"A"});
    EXPECT_EQ(RouterLayerName(), "A");
    EXPECT_TRUE(Core::MessageManager.IsEmpty());
}

// --- The input router ----------------------------------------------------------

struct RouteCase {
    const char* name;
    std::function<void()> call;
    // What the probe records when layer A holds the router; empty entries are checked separately.
    Journal withLayer;
};

TEST_F(ScreenFixture, TheRouterPassesInputToItsLayerOnlyWhileItHoldsOne)
{
    const Point p(10, 20);
    // A release gives both "up" and "move" to the layer, while the other inputs give one entry
    // each.
    const RouteCase cases[] = {
        {"key", [] { inputRouter.OnKey(-65); }, {"A1:KeyPress -65"}},
        {"press", [&] { inputRouter.OnMouseDown(p); }, {"A1:down"}},
        {"release", [&] { inputRouter.OnMouseUp(p); }, {"A1:up", "A1:move"}},
        {"double click", [&] { inputRouter.OnDoubleClick(p); }, {"A1:double"}},
        {"move", [&] { inputRouter.OnMouseMove(p); }, {"A1:move"}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen.Clear();
        inputRouter.Detach();
        TheJournal().clear();
        c.call();
        EXPECT_TRUE(TheJournal().empty()) << "no layer";

        Run("push A");
        TheJournal().clear();
        c.call();
        EXPECT_EQ(TheJournal(), c.withLayer);

        // Detaching stops input even though A is still the top layer.
        inputRouter.Detach();
        TheJournal().clear();
        c.call();
        EXPECT_TRUE(TheJournal().empty()) << "detached";

        // The next top-layer change attaches again; the lower layer stays
        // out of it.
        Run("push B");
        TheJournal().clear();
        c.call();
        ASSERT_FALSE(TheJournal().empty());
        for (const std::string& entry : TheJournal()) {
            // rfind at position 0 is a prefix test: every entry must come from B's probe, none
            // from A's.
            EXPECT_EQ(entry.rfind("B1:", 0), 0u) << entry;
        }
    }
}

// --- The frame -----------------------------------------------------------------

// Pushes a layer onto the screen when it is updated, as a script run from a
// widget may do.
class PushingWidget : public Widget {
public:
    PushingWidget(Core::ScreenImpl& screen, Layer& layer)
        : Widget("Pusher")
        , m_screen(screen)
        , m_layer(layer)
    {
    }
    // Pushes on every update, so one frame with several of these pushes the same layer several
    // times.
    void Update(float) override { m_screen.pushLayer(&m_layer); }

private:
    Core::ScreenImpl& m_screen;
    Layer& m_layer;
};

TEST_F(ScreenFixture, UpdatesRunBottomUpAndCountTheActivePlayersTime)
{
    gameInfo.profiles.emplace("Ann", PlayerInfo("Ann"));
    // The active player and the lookup are restored at the end, since gameInfo is global.
    const std::string oldActive = gameInfo.activePlayerName;
    gameInfo.activePlayerName = "Ann";
    // The lookup is reset after the active name changes, so the update finds Ann rather than the
    // default player.
    gameInfo.ResetPlayerLookup();
    const float defaultTime = gameInfo.defaultPlayer.totalTime;

    Run("push A");
    Run("push B");
    screen.Update(0.25f);
    screen.Update(0.5f);

    EXPECT_EQ(guitest::Entries("update"), (Journal{"A1:update", "B1:update", "A1:update", "B1:update"}));
    // 0.25 + 0.5 = 0.75 of play time goes to the active profile, and the default player's time
    // stays as it was.
    EXPECT_FLOAT_EQ(gameInfo.profiles.at("Ann").totalTime, 0.75f);
    EXPECT_FLOAT_EQ(gameInfo.defaultPlayer.totalTime, defaultTime);

    gameInfo.profiles.erase("Ann");
    gameInfo.activePlayerName = oldActive;
    gameInfo.ResetPlayerLookup();
}

TEST_F(ScreenFixture, LayersPushedDuringTheUpdatesWaitForTheNextFrame)
{
    Run("push A");
    Run("push B");
    // Enough pushes during the walk to move the stack's storage.
    for (int i = 0; i < 20; ++i) {
        // Added to A after its probe, so A1 updates before the pushes start.
        layers["A"]->AddWidget(new PushingWidget(screen, *layers["X"]));
    }
    screen.Update(0.1f);
    EXPECT_EQ(guitest::Entries("update"), (Journal{"A1:update", "B1:update"}));
    // Two layers at the start plus 20 pushes of X gives 22, though the frame updated only A and B.
    EXPECT_EQ(screen.GetLayers().size(), 22u);
}

// Once, from its update, pushes a layer and runs the screen's updates of a
// whole frame, as a script that waits for a loading layer may do.
class NestingWidget : public Widget {
public:
    NestingWidget(Core::ScreenImpl& screen, Layer& layer)
        : Widget("Nester")
        , m_screen(screen)
        , m_layer(layer)
    {
    }
    void Update(float dt) override
    {
        // Without this guard, the inner walk would reach this widget on A again and nest without
        // end.
        if (m_done) {
            return;
        }
        m_done = true;
        m_screen.pushLayer(&m_layer);
        m_screen.Update(dt);
    }

private:
    Core::ScreenImpl& m_screen;
    Layer& m_layer;
    bool m_done = false;
};

TEST_F(ScreenFixture, UpdatesRunWithinAnUpdateWalkTheStackAsItStandsAndTheOuterWalkGoesOnAsBefore)
{
    Run("push A");
    Run("push B");
    layers["A"]->AddWidget(new NestingWidget(screen, *layers["X"]));
    // Outer walk over A, B: A1, then the nester pushes X and runs a full inner walk A1, B1, X1.
    // The outer walk then goes on with B1 only, and X is not updated twice.
    screen.Update(0.1f);
    // The inner walk meets X; the outer one goes on over the stack it began
    // with.
    EXPECT_EQ(guitest::Entries("update"),
        (Journal{"A1:update", "A1:update", "B1:update", "X1:update", "B1:update"}));
    TheJournal().clear();
    screen.Update(0.1f);
    EXPECT_EQ(guitest::Entries("update"), (Journal{"A1:update", "B1:update", "X1:update"}));
}

TEST_F(ScreenFixture, QueuedMessagesGoToTheTopLayersHandlerOnly)
{
    layers["S1"] = MakeLayer("<Layer name=\"S1\"><Script>OnS1</Script></Layer>");
    layers["S2"] = MakeLayer("<Layer name=\"S2\"><Script>OnS2</Script></Layer>");
    Core::MessageManager.putMessage(Message("Early"));
    // With no layer on the stack, the message stays queued for a later dispatch.
    screen.DispatchMessages();
    EXPECT_EQ(Core::MessageManager.GetSize(), 1u) << "an empty stack leaves the queue alone";

    Run("push S1");
    Run("push S2");
    Core::MessageManager.putMessage(Message("M", "press"));
    script.calls.clear();
    screen.DispatchMessages();
    // Only the top layer's script handler runs, called with the message's two fields.
    EXPECT_EQ(script.calls, Journal{"OnS2(M,press)"});
}

// --- Drawing -------------------------------------------------------------------

// Prints nothing; notes each line with its font, place, alignment and the
// device's colour at the time.
class RecordingPrinter : public ITextPrinter {
public:
    void BindFont(const std::string& name) override { m_font = name; }
    void PrintString(int x, int y, const std::string& text, float, int alignment, bool) override
    {
        // Alignment 0, 1 and 2 print as L, R and C.
        static const char kAlign[] = {'L', 'R', 'C'};
        char colour[16];
        // The device's colour at print time goes into the line as 8 hex digits, so tests see what
        // colour each text was drawn in.
        std::snprintf(colour, sizeof colour, "%08x", g_renderDevice.GetCurrentColor());
        lines.push_back(m_font + " " + std::to_string(x) + "," + std::to_string(y) + " " + kAlign[alignment]
            + " " + colour + " " + text);
    }
    Journal lines;

private:
    std::string m_font;
};

// Sets the covering flag of the links while it draws, as a solid-rectangle
// widget does.
class CoveringWidget : public Widget {
public:
    CoveringWidget(const std::string& name, FakeScreenLinks& links) : Widget(name), m_links(links) {}
    void Draw() override
    {
        TheJournal().push_back(GetName() + ":draw");
        // Raising the flag tells the screen this layer covered the screen; in the side-strip test
        // no strip follows such a layer.
        m_links.solidRect = true;
    }

private:
    FakeScreenLinks& m_links;
};

// Notes the world transform in force while it draws.
class MatrixWidget : public Widget {
public:
    MatrixWidget() : Widget("Matrix") {}
    void Draw() override { world = g_renderDevice.GetTransform(RenderDevice::World); }
    // Starts as all zeros, so a widget that was never drawn fails every point mapping.
    glm::mat4 world = glm::mat4(0.0f);
};

class ScreenDrawTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        screen.SetTextPrinter(&printer);
        // The overlay flags are saved and turned off, so developer lists and browsers show only
        // where a test turns them on.
        m_saved = {gameInfo.debugScreen, gameInfo.saveEnabled, gameInfo.dev};
        gameInfo.debugScreen = 0;
        gameInfo.saveEnabled = false;
        gameInfo.dev = false;
        // Supplies "Game paused" for the veil test's "Paused" text.
        TextTable::SetStrings(&m_strings);
    }
    void TearDown() override
    {
        TextTable::SetStrings(nullptr);
        gameInfo.debugScreen = m_saved.debugScreen;
        gameInfo.saveEnabled = m_saved.saveEnabled;
        gameInfo.dev = m_saved.dev;
        // Watch values, the device and the full-screen flag are global, so each is put back for
        // later tests.
        debugValues.clear();
        g_renderDevice.Release();
        g_renderDevice.SetFullScreen(false);
        ScreenFixture::TearDown();
    }
    // 4:3 windowed, or full screen on a desktop of the size.
    void OpenDevice(int width, int height, bool fullScreen)
    {
        record.desktopWidth = width;
        record.desktopHeight = height;
        g_renderDevice.SetFullScreen(fullScreen);
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), fullScreen ? 0 : 1));
        // Draws made while the device was created are dropped, so only the frame's own draws are
        // counted.
        record.draws.clear();
    }
    // Empties the journal, the printed lines and the device draws, then draws one frame, so each
    // record holds exactly that frame.
    void DrawScreen()
    {
        TheJournal().clear();
        printer.lines.clear();
        record.draws.clear();
        screen.Draw();
    }

    FakeGfxRecord record;
    RecordingPrinter printer;

private:
    struct Saved {
        int debugScreen;
        bool saveEnabled;
        bool dev;
    } m_saved {};
    std::map<std::string, std::string> m_strings = {{"Paused", "Game paused"}};
};

struct TransformCase {
    const char* name;
    // The layer's offset, rotation centre, angle in degrees and scale, with a point and where the
    // world transform must take it.
    glm::vec3 offset;
    glm::vec3 centre;
    float angle;
    float scale;
    glm::vec2 from;
    glm::vec2 to;
};

TEST_F(ScreenDrawTest, EachLayerIsDrawnWithItsOffsetRotationAndScaleAboutItsCentre)
{
    OpenDevice(800, 600, false);
    // "all together": (200,100) is (100,0) from the centre (100,100). Turned 180 degrees that is
    // (-100,0), halved (-50,0), back about the centre (50,100), plus the offset (55,105).
    const TransformCase cases[] = {
        {"untouched", {0, 0, 0}, {400, 300, 0}, 0.0f, 1.0f, {123, 45}, {123, 45}},
        {"offset", {10, -20, 0}, {400, 300, 0}, 0.0f, 1.0f, {400, 300}, {410, 280}},
        {"quarter turn about the middle", {0, 0, 0}, {400, 300, 0}, 90.0f, 1.0f, {500, 300}, {400, 400}},
        {"the centre stays", {0, 0, 0}, {400, 300, 0}, 90.0f, 1.0f, {400, 300}, {400, 300}},
        {"scale about the middle", {0, 0, 0}, {400, 300, 0}, 0.0f, 2.0f, {500, 350}, {600, 400}},
        {"all together", {5, 5, 0}, {100, 100, 0}, 180.0f, 0.5f, {200, 100}, {55, 105}},
    };
    auto layer = MakeLayer("<Layer name=\"T\"/>");
    auto* widget = new MatrixWidget;
    layer->AddWidget(widget);
    screen.pushLayer(layer.get());
    ASSERT_EQ(g_renderDevice.GetTransform(RenderDevice::World), glm::mat4(1.0f));
    const size_t depth = g_renderDevice.GetMatrixStackDepth(RenderDevice::World);
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        layer->SetOffset(c.offset);
        layer->SetRotationCenter(c.centre);
        layer->SetAngle(c.angle);
        layer->SetScale(c.scale);
        // Projection mode is set before drawing, to check that Draw leaves the World mode in force
        // afterwards.
        g_renderDevice.SetMatrixMode(RenderDevice::Projection);
        DrawScreen();
        const glm::vec4 to = widget->world * glm::vec4(c.from.x, c.from.y, 0.0f, 1.0f);
        EXPECT_NEAR(to.x, c.to.x, 1e-3);
        EXPECT_NEAR(to.y, c.to.y, 1e-3);
        // The world matrix and its stack depth return to what they were, so the layer's transform
        // pushes and pops balance.
        EXPECT_EQ(g_renderDevice.GetTransform(RenderDevice::World), glm::mat4(1.0f));
        EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), depth);
        EXPECT_EQ(g_renderDevice.GetMatrixMode(), RenderDevice::World);
    }
}

struct SideCase {
    const char* name;
    int width;
    int height;
    bool fullScreen;
    std::vector<std::string> layers; // "*" before a name: its widget covers the screen
    Journal drawn;
};

TEST_F(ScreenDrawTest, SideStripsGoOverTheLayersBelowTheFirstModalMenu)
{
    // On the 1600x900 full screen, a strip follows every layer below the first of Options or
    // HiScores, and none follows from there up. A covering layer is followed by no strip either.
    // The 4:3 screen and the window draw no strips at all.
    const SideCase cases[] = {
        { "a modal menu in the middle", 1600, 900, true, { "Map", "Options", "Shop" },
            { "sides 10", "Map1:draw", "sides", "Options1:draw", "Shop1:draw" } },
        { "no modal menu", 1600, 900, true, { "Map", "Shop" },
            { "sides 10", "Map1:draw", "sides", "Shop1:draw", "sides" } },
        { "a covered layer", 1600, 900, true, { "*Map", "Shop" },
            { "sides 10", "Map1:draw", "Shop1:draw", "sides" } },
        { "a modal menu at the bottom", 1600, 900, true, { "HiScores", "Shop" },
            { "sides 10", "HiScores1:draw", "Shop1:draw" } },
        { "4:3 full screen", 1024, 768, true, { "Map", "Shop" }, { "Map1:draw", "Shop1:draw" } },
        { "a window", 1600, 900, false, { "Map", "Shop" }, { "Map1:draw", "Shop1:draw" } },
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDevice(c.width, c.height, c.fullScreen);
        screen.Clear();
        std::vector<std::unique_ptr<Layer>> stack;
        for (std::string name : c.layers) {
            // A leading "*" gives the layer a CoveringWidget instead of a probe.
            const bool covering = name[0] == '*';
            if (covering) {
                name.erase(0, 1);
                stack.push_back(MakeLayer("<Layer name=\"" + name + "\"/>"));
                stack.back()->AddWidget(new CoveringWidget(name + "1", links));
            } else {
                stack.push_back(ProbeLayer(name));
            }
            screen.pushLayer(stack.back().get());
        }
        DrawScreen();
        EXPECT_EQ(TheJournal(), c.drawn);
        screen.Clear();
        // Each case opens its own device, so this one is released first.
        g_renderDevice.Release();
    }
}

// Draws the whole screen with its texture, and notes that it drew.
class PictureWidget : public Widget {
public:
    PictureWidget(const std::string& name, Platform::GfxTexture texture) : Widget(name), texture(texture) {}
    void Draw() override
    {
        TheJournal().push_back(GetName() + ":draw");
        g_renderDevice.SetTexture(texture);
        g_renderDevice.DrawRect(0, 0, 800, 600);
    }
    // Public, so the test can change which texture the fake device treats as covering the window.
    Platform::GfxTexture texture;
};

// The layers under one that covered the window in the last frame are not
// drawn while it still covers it; one that stops covering it has its draws
// taken back and the frame is drawn from the bottom, as without the
// leaving out. Wide screens, a device that finds no covers and the leaving
// out turned off draw every layer.
TEST_F(ScreenDrawTest, LayersUnderOneThatCoversTheWindowAreLeftOut)
{
    OpenDevice(800, 600, false);
    record.findsCovers = true;
    // The fake device reports draws of texture 7 as covering the whole window.
    record.coveringTexture = 7;
    auto sea = MakeLayer("<Layer name=\"Sea\"/>");
    auto menu = MakeLayer("<Layer name=\"Menu\"/>");
    auto map = MakeLayer("<Layer name=\"Map\"/>");
    auto tip = MakeLayer("<Layer name=\"Tip\"/>");
    sea->AddWidget(new PictureWidget("SeaPicture", 3));
    menu->AddWidget(new PictureWidget("MenuPicture", 4));
    auto* mapPicture = new PictureWidget("MapPicture", 7);
    map->AddWidget(mapPicture);
    tip->AddWidget(new PictureWidget("TipPicture", 5));
    for (Layer* layer : { sea.get(), menu.get(), map.get(), tip.get() }) {
        screen.pushLayer(layer);
    }
    // One frame, giving the textures the device was asked to draw, in order.
    const auto frame = [&] {
        TheJournal().clear();
        record.draws.clear();
        g_renderDevice.BeginFrame();
        screen.Draw();
        Journal textures;
        for (const FakeGfxRecord::Draw& draw : record.draws) {
            textures.push_back(std::to_string(draw.texture));
        }
        return textures;
    };
    const Journal all { "SeaPicture:draw", "MenuPicture:draw", "MapPicture:draw", "TipPicture:draw" };

    // The first two frames find the cover, the same in both; the next ones
    // leave out what it hides.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(frame(), (Journal { "3", "4", "7", "5" }));
        EXPECT_EQ(TheJournal(), all);
        EXPECT_EQ(screen.LayersLeftOutOfLastFrame(), 0);
    }
    for (int i = 0; i < 2; ++i) {
        // Sea and Menu lie under the covering map and are left out: two layers.
        EXPECT_EQ(frame(), (Journal { "7", "5" }));
        EXPECT_EQ(TheJournal(), (Journal { "MapPicture:draw", "TipPicture:draw" }));
        EXPECT_EQ(screen.LayersLeftOutOfLastFrame(), 2);
    }
    EXPECT_EQ(record.takeBacks, 0);

    // The map no longer covers: its first draw is taken back, and the
    // device is asked to draw what it is asked without the leaving out.
    mapPicture->texture = 8;
    EXPECT_EQ(frame(), (Journal { "3", "4", "8", "5" }));
    // The map is asked first, its draw no longer covers, so the draw is taken back and all four
    // layers are drawn from the bottom.
    EXPECT_EQ(TheJournal(), (Journal { "MapPicture:draw", "SeaPicture:draw", "MenuPicture:draw", "MapPicture:draw",
                                "TipPicture:draw" }));
    EXPECT_EQ(record.takeBacks, 1);
    EXPECT_EQ(screen.LayersLeftOutOfLastFrame(), 0);
    // And the frame after it is drawn whole without asking the map first.
    EXPECT_EQ(frame(), (Journal { "3", "4", "8", "5" }));
    EXPECT_EQ(TheJournal(), all);

    // A cover found again; a stack changed under it keeps to what shows.
    mapPicture->texture = 7;
    frame();
    screen.removeLayer("Menu");
    // After Menu is removed, the stack Sea, Map, Tip is drawn whole for two frames before Sea is
    // left out again. Menu pushed above the map is still drawn.
    EXPECT_EQ(frame(), (Journal { "3", "7", "5" }));
    EXPECT_EQ(frame(), (Journal { "3", "7", "5" }));
    EXPECT_EQ(frame(), (Journal { "7", "5" }));
    screen.pushLayer(menu.get());
    EXPECT_EQ(frame(), (Journal { "7", "5", "4" }));

    // A map that leaves a strip of the window open: once found, the layers
    // under it are drawn first, kept within the strip alone.
    record.partlyCoveringTexture = 6;
    record.leftOpen = Platform::GfxRect { 0, 0, 800, 10 };
    // After the map was taken back, it must leave the same strip open for
    // twice as many frames before it is drawn first again.
    mapPicture->texture = 6;
    // Texture 6 leaves the top 10 rows open. The first frame with it takes the map's draw back,
    // which makes two take-backs.
    EXPECT_EQ(frame(), (Journal { "3", "6", "5", "4" }));
    EXPECT_EQ(record.takeBacks, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(frame(), (Journal { "3", "6", "5", "4" }));
        EXPECT_TRUE(record.draws[0].keptWithin.empty());
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(frame(), (Journal { "3", "6", "5", "4" }));
        EXPECT_EQ(TheJournal(), (Journal { "SeaPicture:draw", "MapPicture:draw", "TipPicture:draw", "MenuPicture:draw" }));
        ASSERT_EQ(record.draws.size(), 4u);
        // Sea, the one layer under the map, is now drawn first and clipped to the open strip.
        EXPECT_EQ(record.draws[0].keptWithin, std::vector<Platform::GfxRect> { record.leftOpen });
        EXPECT_TRUE(record.draws[1].keptWithin.empty());
        EXPECT_EQ(screen.LayersLeftOutOfLastFrame(), 1);
    }
    // It opens more of the window than before: the frame is drawn again
    // from the bottom, every layer whole.
    record.leftOpen = Platform::GfxRect { 0, 0, 800, 20 };
    // A wider open strip (20 rows) counts as a change: a third take-back, and every layer is drawn
    // unclipped.
    EXPECT_EQ(frame(), (Journal { "3", "6", "5", "4" }));
    EXPECT_EQ(record.takeBacks, 3);
    EXPECT_TRUE(record.draws[0].keptWithin.empty());
    // The map covers again before the cases, so each case shows that its setting alone brings back
    // all four draws.
    mapPicture->texture = 7;
    frame();

    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<void()> unset;
    };
    const Case cases[] = {
        { "the leaving out off", [&] { screen.SetLeavingOutCoveredLayers(false); },
            [&] { screen.SetLeavingOutCoveredLayers(true); } },
        { "a device that finds no covers", [&] { record.findsCovers = false; }, [&] { record.findsCovers = true; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(frame(), (Journal { "3", "7", "5", "4" }));
            EXPECT_EQ(screen.LayersLeftOutOfLastFrame(), 0);
        }
        c.unset();
        // One frame with the default setting back, before the next case starts.
        frame();
    }
    for (Layer* layer : { sea.get(), map.get(), tip.get(), menu.get() }) {
        // The layers are locals, so they come off the screen before they are destroyed.
        screen.removeLayer(layer->GetName());
    }
}

TEST_F(ScreenDrawTest, OnAWideScreenEveryLayerIsDrawn)
{
    OpenDevice(1600, 900, true);
    record.findsCovers = true;
    record.coveringTexture = 7;
    auto sea = MakeLayer("<Layer name=\"Sea\"/>");
    auto map = MakeLayer("<Layer name=\"Map\"/>");
    sea->AddWidget(new PictureWidget("SeaPicture", 3));
    map->AddWidget(new PictureWidget("MapPicture", 7));
    screen.pushLayer(sea.get());
    screen.pushLayer(map.get());
    // Three frames, one more than the two that find a cover on the 4:3 window, and still nothing
    // is left out.
    for (int i = 0; i < 3; ++i) {
        g_renderDevice.BeginFrame();
        DrawScreen();
        EXPECT_EQ(Entries("draw"), (Journal { "SeaPicture:draw", "MapPicture:draw" }));
    }
    screen.removeLayer("Map");
    screen.removeLayer("Sea");
}

struct VeilCase {
    bool inactive;
    bool splashLoop;
    bool veiled;
};

TEST_F(ScreenDrawTest, AnInactiveWindowShowsThePausedTextOverABlackVeil)
{
    OpenDevice(800, 600, false);
    // The veil shows only when the window is inactive and no splash loop is running.
    const VeilCase cases[] = {
        {false, false, false},
        {true, false, true},
        {true, true, false},
        {false, true, false},
    };
    for (const VeilCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "inactive " << c.inactive << ", splash loop " << c.splashLoop);
        links.inactive = c.inactive;
        links.splashLoop = c.splashLoop;
        const uint32_t colour = g_renderDevice.GetCurrentColor();
        // A texture left bound must not reach the veil, which must be drawn untextured.
        g_renderDevice.SetTexture(77); // left bound by an earlier draw
        DrawScreen();
        if (!c.veiled) {
            EXPECT_TRUE(record.draws.empty());
            EXPECT_TRUE(printer.lines.empty());
            continue;
        }
        ASSERT_EQ(record.draws.size(), 1u);
        const FakeGfxRecord::Draw& veil = record.draws[0];
        EXPECT_EQ(veil.texture, 0u);
        ASSERT_FALSE(veil.vertices.empty());
        float right = 0.0f;
        float top = 0.0f;
        for (const Platform::GfxVertex& v : veil.vertices) {
            EXPECT_EQ(v.color, 0xaf000000u);
            right = std::max(right, v.x);
            top = std::max(top, v.y);
        }
        // The veil's vertices reach 800 by 600, so it spans the whole window.
        EXPECT_FLOAT_EQ(right, 800.0f);
        EXPECT_FLOAT_EQ(top, 600.0f);
        char expected[64];
        // The paused text is centred at (400,300) in the colour current before the frame, and that
        // colour is current again afterwards.
        std::snprintf(expected, sizeof expected, "ActiveFont 400,300 C %08x Game paused", colour);
        EXPECT_EQ(printer.lines, Journal{expected});
        EXPECT_EQ(g_renderDevice.GetCurrentColor(), colour);
    }
}

// A controller that runs until the test kills it.
class NamedController : public IController {
public:
    explicit NamedController(const std::string& controllerName) : IController(controllerName) {}
    void Update(float) override {}
    // Never finishes, so it stays listed until the test kills it.
    bool IsFinished() override { return false; }
};

// Menu has no uploaded ids, so it is left out of the developer list, which counts two groups.
std::vector<Core::ResourceGroupView> TwoGroups()
{
    return {{"Common", {"Logo", "Button"}}, {"Menu", {}}, {"Shop", {"Coin"}}};
}

std::vector<std::string> TwoEffects() { return {"Sparks", "Smoke"}; }

TEST_F(ScreenDrawTest, TheDeveloperListsShowControllersLayersGroupsAndEffects)
{
    OpenDevice(800, 600, false);
    auto* controller = new NamedController("Fade");
    Core::kernel.addController(controller);
    // The kernel is flushed so the newly added controller is listed in this frame.
    Core::kernel.Flush();
    screen.SetResourceGroupsSource(&TwoGroups);
    screen.SetRunningEffectsSource(&TwoEffects);
    Run("push A");
    Run("push B");
    script.intResult = 4;
    gameInfo.debugScreen = 1;
    gameInfo.saveEnabled = true;
    const uint32_t colour = g_renderDevice.GetCurrentColor();

    DrawScreen();

    // Layers are listed top first, with the top one in its own colour. Each list starts 20 below
    // its heading; layer and group rows are 15 apart, effect rows 12. The fade count (4) follows
    // the layers.
    const Journal expected = {
        "arialSmall 30,580 L 40000000 Controllers (1):",
        "arialSmall 30,560 L ff00ff00 Fade",
        "arialSmall 280,580 L ff00ff00 Layers(2):",
        "arialSmall 280,560 L ffffff00 B",
        "arialSmall 280,545 L ff00ff00 A",
        "arialSmall 280,530 L ff00ff00 fadeScreens: 4",
        "arialSmall 400,580 L ff00ff00 Resource groups(2):",
        "arialSmall 400,560 L ff00ff00 Common",
        "arialSmall 400,545 L ff00ff00 Shop",
        "arialSmall 600,580 L ff00ff00 Particle Effects(2):",
        "arialSmall 600,560 L ff00ff00 Sparks",
        "arialSmall 600,548 L ff00ff00 Smoke",
    };
    EXPECT_EQ(printer.lines, expected);
    // The dimming rectangle, and the colour as it was for what comes after.
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_EQ(record.draws[0].vertices[0].color, 0x40000000u);
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), colour);

    // Without saving allowed (the start script still runs) nothing shows.
    gameInfo.saveEnabled = false;
    DrawScreen();
    EXPECT_TRUE(printer.lines.empty());
    EXPECT_TRUE(record.draws.empty());

    // The controller is killed, the kernel updated once and the sources unset, so none of them
    // reach later tests.
    controller->killed = true;
    Core::kernel.Update(0.0f);
    screen.SetResourceGroupsSource(nullptr);
    screen.SetRunningEffectsSource(nullptr);
}

TEST_F(ScreenDrawTest, AFailingFadeCountShowsZeroAndIsLogged)
{
    OpenDevice(800, 600, false);
    gameInfo.debugScreen = 1;
    gameInfo.saveEnabled = true;
    script.failures["GetFadeScreensNumber"] = "attempt to call a nil value";
    DrawScreen();
    // A failed fade-count call prints 0 in place of the count.
    EXPECT_EQ(std::count(
                  printer.lines.begin(), printer.lines.end(), "arialSmall 280,560 L 40000000 fadeScreens: 0"),
        1);
    // The error is passed on through the script fake, recorded as its last call.
    EXPECT_EQ(script.calls.back(), "error GetFadeScreensNumber: attempt to call a nil value");
}

std::vector<Core::ResourceGroupView> ManyIds()
{
    // 50 ids: more than fit in one 48-row column of the browser.
    Core::ResourceGroupView big{"Big", {}};
    for (int i = 0; i < 50; ++i) {
        big.uploadedIds.push_back("id" + std::to_string(i));
    }
    return {big, {"Empty", {}}, {"Small", {"One"}}};
}

struct BrowserCase {
    const char* name;
    Point cursor;
    // The group row the cursor should highlight, counted from the top.
    int barRow; // -1: no bar
};

TEST_F(ScreenDrawTest, TheResourceBrowserListsEveryGroupAndTheIdsOfTheOneUnderTheCursor)
{
    OpenDevice(800, 600, false);
    screen.SetResourceGroupsSource(&ManyIds);
    gameInfo.debugScreen = 2;
    gameInfo.saveEnabled = true;
    // Rows are 20 high from y 600 down and the list ends before x 120. (119,581) is still row 0
    // and (0,545) is row 2 (540..560). x 120 lies right of the list, and y 530 is below its three
    // rows.
    const BrowserCase cases[] = {
        {"first row", Point(50, 590), 0},
        {"first row, lowest point", Point(119, 581), 0},
        {"third row", Point(0, 545), 2},
        {"right of the list", Point(120, 590), -1},
        {"below the list", Point(50, 530), -1},
    };
    for (const BrowserCase& c : cases) {
        SCOPED_TRACE(c.name);
        links.cursor = c.cursor;
        DrawScreen();
        ASSERT_GE(printer.lines.size(), 3u);
        EXPECT_EQ(printer.lines[0], "arialSmall 10,580 L ffffff00 Big");
        // A group with no uploaded ids is printed in a different colour from the others.
        EXPECT_EQ(printer.lines[1], "arialSmall 10,560 L ff808020 Empty");
        EXPECT_EQ(printer.lines[2], "arialSmall 10,540 L ffffff00 Small");
        if (c.barRow < 0) {
            EXPECT_EQ(printer.lines.size(), 3u);
            EXPECT_EQ(record.draws.size(), 1u) << "the dimming only";
            continue;
        }
        ASSERT_EQ(record.draws.size(), 2u);
        float bottom = 1000.0f;
        float top = 0.0f;
        for (const Platform::GfxVertex& v : record.draws[1].vertices) {
            EXPECT_EQ(v.color, 0x500000ffu);
            bottom = std::min(bottom, v.y);
            top = std::max(top, v.y);
        }
        // The bar for row r spans y 580-20r to 600-20r, for example 540..560 for row 2.
        EXPECT_FLOAT_EQ(bottom, 580.0f - 20.0f * c.barRow);
        EXPECT_FLOAT_EQ(top, 600.0f - 20.0f * c.barRow);
        if (c.barRow == 0) {
            // 48 ids a column from y 580 down to 16, then a new column.
            ASSERT_EQ(printer.lines.size(), 3u + 50u);
            EXPECT_EQ(printer.lines[3], "arialSmall 120,580 L ff00ff00 id0");
            // Ids step down 12 from 580, so id47 sits at 580 - 47*12 = 16, and id48 starts a
            // column 120 further right.
            EXPECT_EQ(printer.lines[3 + 47], "arialSmall 120,16 L ff00ff00 id47");
            EXPECT_EQ(printer.lines[3 + 48], "arialSmall 240,580 L ff00ff00 id48");
        } else {
            EXPECT_EQ(printer.lines.back(), "arialSmall 120,580 L ff00ff00 One");
        }
    }
    screen.SetResourceGroupsSource(nullptr);
}

TEST_F(ScreenDrawTest, TheProgramsResourceManagerAndDeviceFontsServeByDefault)
{
    OpenDevice(800, 600, false);
    TempFolder folder;
    WriteWholeFile(folder / "res.xml", "<Resources><Textures2D><texture2D id=\"DefaultViewPicture\" "
                                       "path=\"none.png\" group=\"DefaultViewGroup\" upload=\"false\"/>"
                                       "</Textures2D></Resources>");
    Core::g_resourceManager.LoadResource(folder / "res.xml");
    gameInfo.debugScreen = 2;
    gameInfo.saveEnabled = true;
    DrawScreen();
    // A row a group of the program's manager, this one with nothing uploaded.
    EXPECT_EQ(printer.lines.size(), Core::ViewProgramResourceGroups().size());
    const std::string row = "L ff808020 DefaultViewGroup";
    EXPECT_EQ(std::count_if(printer.lines.begin(), printer.lines.end(),
                  [&](const std::string& line) {
                      // Counts the lines that end with the group's row, that is its colour and
                      // name, since the lines start with font and position.
                      return line.size() > row.size() && line.find(row) == line.size() - row.size();
                  }),
        1);

    // Without a printer of its own the screen binds the device's fonts,
    // which names the missing one.
    LogLines log;
    screen.SetTextPrinter(nullptr);
    DrawScreen();
    // With no printer of its own, the screen binds the device's fonts, and the log names the
    // missing one.
    EXPECT_NE(log.Text().find("arialSmall"), std::string::npos);
}

TEST_F(ScreenDrawTest, TheWatchListShowsInDeveloperModeInNameOrder)
{
    OpenDevice(800, 600, false);
    debugValues["volume"] = 2.5f;
    debugValues["alpha"] = 1.0f;
    DrawScreen();
    // Without the developer flag, watch values are not printed even when they are set.
    EXPECT_TRUE(printer.lines.empty()) << "not in developer mode";

    gameInfo.dev = true;
    DrawScreen();
    char colour[16];
    std::snprintf(colour, sizeof colour, "%08x", g_renderDevice.GetCurrentColor());
    // Rows are right-aligned at x 755 from y 400, 15 apart, alpha before volume though volume was
    // set first, with values printed to six decimals.
    EXPECT_EQ(printer.lines, (Journal{std::string("arial 755,400 R ") + colour + " alpha: 1.000000",
                                 std::string("arial 755,385 R ") + colour + " volume: 2.500000"}));
}

} // namespace
