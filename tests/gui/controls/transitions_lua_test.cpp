// The transitions as scripts make them: through "controlFactory" and the
// kernel, with Lua handlers, and with parameters of the wrong kind.
#include "gui/controller_manager.h"
#include "gui/input_router.h"
#include "gui/screen.h"
#include "gui/script/lua_host.h"
#include "tests/gui/controls/transition_test_support.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using transitiontest::LayerNamed;
using transitiontest::SetStack;
using transitiontest::Stack;

// The Lua state is built after the fixture's own `SetUp`, so the link and layers already exist.
// Each handler appends to the global `calls`. `Start` fills a `VariableSet` through the callback
// and adds the controller to the kernel, where it only runs after a flush. `TearDown` closes the
// state before the fixture's own teardown.
class TransitionLuaTest : public transitiontest::TransitionFixture {
protected:
    void SetUp() override
    {
        TransitionFixture::SetUp();
        Script::CreateState();
        Script::RegisterBindings();
        Script::DoString(R"(
            calls = ""
            function ResetFadeScreens() calls = calls .. "reset;" end
            function OnCross() calls = calls .. "cross " .. Screen:getMainLayerName() .. ";" end
            function OnEnd() calls = calls .. "end " .. Screen:getMainLayerName() .. ";" end
            function Start(kind, settings)
                local v = VariableSet()
                settings(v)
                kernel:addController(controlFactory:Create(kind, v))
            end)");
    }
    void TearDown() override
    {
        Script::CloseState();
        TransitionFixture::TearDown();
    }

    // `lua_tostring` gives null for a value that is neither a string nor a number, such as nil;
    // that case returns "".
    static std::string LuaCalls()
    {
        lua_State* state = Script::GetState();
        lua_getglobal(state, "calls");
        const std::string text = lua_tostring(state, -1) != nullptr ? lua_tostring(state, -1) : "";
        lua_pop(state, 1);
        return text;
    }

    // Runs the kernel until nothing is pending or running.
    static int RunKernel()
    {
        int frames = 0;
        Core::kernel.Flush();
        // The 400-frame cap stops a transition that never ends. The flush after each update lets
        // controllers added during that frame join in.
        while (!Core::kernel.GetActiveControllers().empty() && frames < 400) {
            Core::kernel.Update(1.0f / 64.0f);
            Core::kernel.Flush();
            ++frames;
        }
        return frames;
    }
};

TEST_F(TransitionLuaTest, ScriptsStartTransitionsWhoseHandlersRunInLua)
{
    SetStack("A");
    Script::DoString(R"(Start("PushLayer", function(v)
        v:setString("Layer1", "X")
        v:setString("CrossHandler", "OnCross")
        v:setString("EndHandler", "OnEnd")
    end))");
    // Creating the PushLayer already puts the fade layer Cross over A, before any kernel frame.
    EXPECT_EQ(Stack(), "A|Cross");
    // 33 frames of 1/64 s each, about half a second.
    EXPECT_EQ(RunKernel(), 33);
    EXPECT_EQ(Stack(), "A|X");
    EXPECT_EQ(LuaCalls(), "cross Cross;end X;");

    Script::DoString(R"(calls = ""
        Start("CrossFade", function(v)
            v:setString("Layer1", "B")
            v:setString("CrossHandler", "OnCross")
            v:setString("EndHandler", "OnEnd")
            v:setFloat("TimeScale", 4)
        end))");
    RunKernel();
    EXPECT_EQ(Stack(), "B");
    // CrossFade calls `ResetFadeScreens` first. When the cross handler runs, there is no
    // main-layer name.
    EXPECT_EQ(LuaCalls(), "reset;cross ;end B;");
    EXPECT_TRUE(TakeErrors().empty());
}

// A handler that fails is logged by the host as any other Lua call, and
// the transition goes on to its end.
TEST_F(TransitionLuaTest, AFailingCrossHandlerIsLoggedUnderTheLuaTitle)
{
    SetStack("A");
    // Level 0 makes Lua's `error` add no position to the message, so the text is exactly "no
    // level".
    Script::DoString(R"(function Broken() error("no level", 0) end
        Start("CrossFade", function(v)
            v:setString("Layer1", "X")
            v:setString("CrossHandler", "Broken")
            v:setString("EndHandler", "OnEnd")
        end))");
    RunKernel();
    EXPECT_EQ(Stack(), "X");
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("LUA: Error calling [Broken]"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no level"), std::string::npos) << errors[0];
    // The failing handler adds nothing to `calls`, and the end handler still runs.
    EXPECT_EQ(LuaCalls(), "reset;end X;");
}

// A parameter of the wrong kind, or a required one left out, is the
// creating script's Lua error: no controller, the stack and the input as
// they were.
TEST_F(TransitionLuaTest, AWrongParameterIsALuaErrorAndLeavesNoController)
{
    // Each entry is the transition kind and the settings function passed to `Start`.
    const char* const settings[] = {
        R"("Fader", function(v) v:setInt("Widget", 1); v:setColor("To", Color(0, 0, 0, 0)) end)",
        R"("Fader", function(v) v:setWidget("Widget", GUI:getLayer("B"):getWidget("B")) end)",
        R"("Fader", function(v) v:setWidget("Widget", GUI:getLayer("B"):getWidget("B"))
            v:setColor("To", Color(0, 0, 0, 0)); v:setString("PopLayer", "yes") end)",
        R"("CrossFade", function(v) v:setString("Layer1", "X"); v:setString("TimeScale", "fast") end)",
        R"("OldCrossFade", function(v) v:setInt("Layer1", 3) end)",
        R"("MyCrossFade", function(v) v:setInt("NumTopLayer", 2) end)",
        R"("PushLayer", function(v) v:setString("Layer1", "X"); v:setBool("EndHandler", true) end)",
        R"("PopLayer", function(v) v:setInt("Num", 1) end)",
    };
    for (const char* setting : settings) {
        SCOPED_TRACE(setting);
        // The stack is reset on each pass so that one entry's outcome cannot carry over to the
        // next. With B on top, the input router is expected to stay on B.
        SetStack("A|B");
        Script::DoString(std::string("Start(") + setting + ")");
        const std::vector<std::string> errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("LUA: Error calling DoString"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("boost::bad_get: failed value get using boost::get"), std::string::npos)
            << errors[0];
        // Nothing is pending, so creation failed before `addController` was reached.
        EXPECT_FALSE(Core::kernel.IsPendingAdded());
        EXPECT_EQ(Stack(), "A|B");
        EXPECT_EQ(inputRouter.GetLayer(), LayerNamed("B"));
    }
}

} // namespace
