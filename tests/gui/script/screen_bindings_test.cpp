/*
 * Tests that Lua scripts drive the program's screen stack, GUI manager layers and widgets, and
 * then checks the result on the C++ side. Each test writes a layers XML file and loads it into the
 * GUI manager, runs script text through Run, and reads back script globals, the Lua error count,
 * the layer stack, the input router, the message queue and the log. SetUp and TearDown both pop
 * every layer, detach the input router and clear the widget journal, so each test starts and ends
 * on an empty screen. kFadeFunctions gives the screen its script-side fade-screen functions and
 * records in the global calls each reset and each set the screen makes.
 */
#include "gui/gui_manager.h"
#include "gui/input_router.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/script/lua_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using guitest::Journal;
using guitest::TheJournal;

// Collects the names of the screen's layers in the order GetLayers gives them; the stack checks
// below expect the bottom layer first and the main layer last.
std::vector<std::string> StackNames()
{
    std::vector<std::string> names;
    for (const Layer* layer : Core::screen.GetLayers()) {
        names.push_back(layer->GetName());
    }
    return names;
}

// Scripts driving the program's screen, GUI manager, layers and widgets
// through the real Lua host. Layer names differ between the tests, since
// the GUI manager keeps the first layer of a name for the whole run.
class ScreenBindingsTest : public luatest::LuaGuiTest {
protected:
    void SetUp() override
    {
        luatest::LuaGuiTest::SetUp();
        EmptyTheScreen();
        TheJournal().clear();
    }
    void TearDown() override
    {
        EmptyTheScreen();
        TheJournal().clear();
        luatest::LuaGuiTest::TearDown();
    }
    // Pops until the stack is empty and then detaches the input router, so that neither the screen
    // nor the router keeps a layer from an earlier test or case.
    static void EmptyTheScreen()
    {
        while (!Core::screen.GetLayers().empty()) {
            Core::screen.popLayer();
        }
        inputRouter.Detach();
    }

    // A layers file with one probe layer of each name.
    void LoadLayers(const std::vector<std::string>& names, const std::string& extra = "")
    {
        // Each layer gets one probe named after it plus "1", so "DriveMenu" holds "DriveMenu1";
        // extra is placed inside the Layers element, after the generated layers.
        std::string xml = "<Layers>";
        for (const std::string& name : names) {
            xml += "<Layer name=\"" + name + "\"><Controls><Probe name=\"" + name
                + "1\"/></Controls></Layer>";
        }
        Core::guiManager.LoadLayers(Write("layers.xml", xml + extra + "</Layers>"));
    }

    void Run(const std::string& code) { Script::DoString(code); }

    // The script side of the fade screens the screen asks about.
    static constexpr const char* kFadeFunctions = R"(
        fades = 0
        calls = ''
        function ResetFadeScreens() fades = 0; calls = calls .. 'reset;' end
        function GetFadeScreensNumber() return fades end
        function SetFadeScreensNumber(n) fades = n; calls = calls .. 'set ' .. n .. ';' end
    )";
};

TEST_F(ScreenBindingsTest, AScriptDrivesTheProgramsScreen)
{
    // The stack goes Menu, then Menu and Options, which SaveLayers records with the fade count 2;
    // Clear and the push of Game replace it, and RestoreLayers brings back Menu and Options
    // without Game.
    LoadLayers({"DriveMenu", "DriveOptions", "DriveGame"});
    Run(kFadeFunctions);
    Run(R"(
        Screen:pushLayer(GUI:getLayer('DriveMenu'))
        first = Screen:getMainLayerName()
        fades = 2
        Screen:pushLayer(GUI:getLayer('DriveOptions'))
        Screen:SaveLayers()
        Screen:Clear()
        Screen:pushLayer(GUI:getLayer('DriveGame'))
        Screen:RestoreLayers()
        restored = Screen:getMainLayerName()
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("first"), "DriveMenu");
    EXPECT_EQ(Global("restored"), "DriveOptions");
    // There is one reset, and then the count 2 that was saved is handed back through
    // SetFadeScreensNumber.
    EXPECT_EQ(Global("calls"), "reset;set 2;");
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"DriveMenu", "DriveOptions"}));
    // The layers on the screen are the GUI manager's own.
    EXPECT_EQ(Core::screen.GetMainLayer(), Core::guiManager.getLayer("DriveOptions"));
    // The input router follows the restored main layer, not the DriveGame layer that was pushed
    // before the restore.
    EXPECT_EQ(inputRouter.GetLayer(), Core::guiManager.getLayer("DriveOptions"));

    // removeLayer takes DriveMenu out from below by name and popLayer removes DriveOptions, so an
    // empty screen reports an empty main layer name.
    Run("Screen:removeLayer('DriveMenu') Screen:popLayer() empty = Screen:getMainLayerName()");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("empty"), "");
    EXPECT_TRUE(Core::screen.GetLayers().empty());
}

// A message is posted while QueueBelow is the main layer; after QueueAbove is pushed, the
// program's message queue is expected to be empty.
TEST_F(ScreenBindingsTest, PushingALayerEmptiesTheQueueOfTheOneBelow)
{
    LoadLayers({"QueueBelow", "QueueAbove"});
    Run("Screen:pushLayer(GUI:getLayer('QueueBelow'))");
    Core::MessageManager.putMessage(Message("ForBelow"));
    Run("Screen:pushLayer(GUI:getLayer('QueueAbove'))");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_TRUE(Core::MessageManager.IsEmpty());
}

TEST_F(ScreenBindingsTest, AnUnknownLayerIsNilAndPushingItIsLoggedAndIgnored)
{
    LoadLayers({"KnownLayer"});
    // An unknown name gives nil rather than a Lua error, and both pushes of nil are logged and
    // leave KnownLayer alone on the stack.
    Run(R"(
        Screen:pushLayer(GUI:getLayer('KnownLayer'))
        unknownIsNil = GUI:getLayer('NoSuchLayer') == nil
        Screen:pushLayer(GUI:getLayer('NoSuchLayer'))
        Screen:pushLayer(nil)
        top = Screen:getMainLayerName()
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("unknownIsNil"), "true");
    EXPECT_EQ(Global("top"), "KnownLayer");
    EXPECT_EQ(StackNames(), std::vector<std::string>{"KnownLayer"});
    EXPECT_NE(log.Text().find("Screen pushLayer"), std::string::npos);
}

// One fade failure case: name labels the trace, functions is script text run after a successful
// save, call is the statement that fails, and text must appear in the pcall message and in the
// logged line.
struct RaisedCase {
    const char* name;
    const char* functions; // the script's fade functions
    const char* call;
    const char* text;      // in the error the script sees
};

TEST_F(ScreenBindingsTest, FailuresOfTheFadeFunctionsReachTheScriptThatCalled)
{
    LoadLayers({"RaiseLayer"});
    // In the failing restore the saved count is 0, because each pass reruns kFadeFunctions, which
    // sets fades to 0 before the save, so the error reads "cannot set 0". Level 0 in error leaves
    // out the position prefix, which keeps the text exact.
    const RaisedCase cases[] = {
        { "a failing count", "function GetFadeScreensNumber() error('no count here', 0) end",
            "Screen:SaveLayers()", "no count here" },
        { "a missing count", "GetFadeScreensNumber = nil", "Screen:SaveLayers()", "attempt to call" },
        { "a count that is no number", "function GetFadeScreensNumber() return {} end", "Screen:SaveLayers()",
            "wrong type" },
        { "a failing restore", "function SetFadeScreensNumber(n) error('cannot set ' .. n, 0) end",
            "Screen:RestoreLayers()", "cannot set 0" },
        { "a wrong argument", "", "Screen:pushLayer(5)", "No matching overload found, candidates:" },
    };
    for (const RaisedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every pass starts from working fade functions and saves once, so RestoreLayers has a
        // saved stack; only then does the case break a function. The last case's empty text runs
        // nothing.
        Run(kFadeFunctions);
        Run("Screen:pushLayer(GUI:getLayer('RaiseLayer')) Screen:SaveLayers()");
        Run(c.functions);
        ASSERT_EQ(LuaErrorLines(), 0);

        // Caught by the script itself ...
        Run(std::string("ok, message = pcall(function() ") + c.call + " end) message = tostring(message)");
        EXPECT_EQ(LuaErrorLines(), 0);
        EXPECT_EQ(Global("ok"), "false");
        EXPECT_NE(Global("message").find(c.text), std::string::npos) << Global("message");

        // ... or logged where the program entered Lua.
        Run(c.call);
        const std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("LUA: Error calling DoString", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.text), std::string::npos) << lines[0];
        EXPECT_EQ(lua_gettop(Script::GetState()), 0);
        // The next pass pushes RaiseLayer again, so the stack from this pass is removed first.
        EmptyTheScreen();
    }
}

TEST_F(ScreenBindingsTest, LayerMethodsFindWidgetsAndMoveTheRotationCentre)
{
    Core::guiManager.LoadLayers(Write("layers.xml", R"(<Layers><Layer name="Finder"><Controls>
        <Probe name="Box" x="100" y="200" w="40" h="20"/></Controls></Layer></Layers>)"));
    // UpdateRotateCenter sets the layer's rotation centre to the centre of the named widget: 100 +
    // 40 / 2 = 120 and 400 + 20 / 2 = 410.
    Run(R"(
        local layer = GUI:getLayer('Finder')
        hasBox = layer:IsWidgetExists('Box')
        hasNone = layer:IsWidgetExists('None')
        boxFound = layer:getWidget('Box') ~= nil
        noneIsNil = layer:getWidget('None') == nil
        layer:UpdateRotateCenter('Box')
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("hasBox"), "true");
    EXPECT_EQ(Global("hasNone"), "false");
    EXPECT_EQ(Global("boxFound"), "true");
    EXPECT_EQ(Global("noneIsNil"), "true");
    // The probe stands at (100, 600 - 200) and is 40 x 20.
    EXPECT_EQ(Core::guiManager.getLayer("Finder")->GetRotationCenter(), glm::vec3(120.0f, 410.0f, 0.0f));
}

TEST_F(ScreenBindingsTest, WidgetMethodsReachTheWidgetsOwnClass)
{
    Core::guiManager.LoadLayers(Write("layers.xml", R"(<Layers><Layer name="Widgets"><Controls>
        <Probe name="Panel" x="0" y="0" w="100" h="60"><Controls><Probe name="Inner"/></Controls></Probe>
        </Controls></Layer></Layers>)"));
    // Panel is a 100 x 60 probe with one child, Inner. The script posts a message, queries the
    // probe, looks up children, and then moves the panel: setInitPosition stores (50, 500),
    // setPosition(0, 0) moves it away, and ResetPosition brings it back. The Report message is
    // queued before its variables are filled in; the checks then read those variables from the
    // queued message.
    Run(R"(
        local panel = GUI:getLayer('Widgets'):getWidget('Panel')
        panel:AcceptMessage(Message('Hello', 'there'))
        answer = panel:QueryState(Message('Ask'))
        answer = answer:getPublisher() .. '/' .. answer:getData()
        innerFound = panel:getChild('Inner') ~= nil
        otherIsNil = panel:getChild('Other') == nil
        panel:setVisible(false)
        panel:setColor(Color(10, 20, 30))
        panel:setPosition(Point(50, 100))
        panel:setInitPosition()
        panel:setPosition(Point(0, 0))
        panel:ResetPosition()
        local v = VariableSet()
        v:setPoint('reset', panel:GetCenterPosition())
        panel:SetCenterPosition(Point(300, 200))
        v:setPoint('centre', panel:GetCenterPosition())
        local m = Message('Report')
        MessageManager:putMessage(m)
        m:getVariables():setPoint('reset', v:getPoint('reset'))
        m:getVariables():setPoint('centre', v:getPoint('centre'))
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("answer"), "Panel/answer to Ask");
    EXPECT_EQ(Global("innerFound"), "true");
    EXPECT_EQ(Global("otherIsNil"), "true");
    // The probe records each accepted message in the journal as name, publisher and data.
    EXPECT_EQ(TheJournal(), Journal{"Panel:Hello there"});

    Widget* panel = Core::guiManager.getLayer("Widgets")->getWidget("Panel");
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(panel->GetColor(), Color(10, 20, 30, 255));
    // setColor also reaches the child, and the three-number Color compares equal to the colour
    // with alpha 255.
    EXPECT_EQ(panel->getChild("Inner")->GetColor(), Color(10, 20, 30, 255));
    ASSERT_EQ(Core::MessageManager.GetSize(), 1u);
    const Message report = Core::MessageManager.TakeNewest();
    // setPosition counts y from the top: (50, 600 - 100), centred 50 x 30 in.
    EXPECT_EQ(report.getVariables().getPoint("reset"), Point(100, 530));
    EXPECT_EQ(report.getVariables().getPoint("centre"), Point(300, 200));
}

} // namespace
