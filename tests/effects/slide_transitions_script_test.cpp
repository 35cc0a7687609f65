// The slide transitions as the scripts see them: made through the factory
// from Lua, calling Lua end handlers.
#include "effects/slide_transitions.h"
#include "gui/script/lua_host.h"

#include "tests/effects/slide_test_support.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using slidetest::MakeKeys;
using slidetest::Names;

// Gives each test a new Lua state, closed before the base fixture empties the kernel and deletes
// the layers.
class SlideScriptTest : public slidetest::SlideFixture {
protected:
    void SetUp() override
    {
        SlideFixture::SetUp();
        // The scripts below use VariableSet(), controlFactory and kernel from Lua, so the bindings
        // go into the new state before any DoString.
        Script::CreateState();
        Script::RegisterBindings();
    }
    void TearDown() override
    {
        Script::CloseState();
        SlideFixture::TearDown();
    }

    // lua_tostring gives null for nil, booleans and tables, which all come back as "nil"; a number
    // such as ends = 1 comes back as "1". The pop leaves the Lua stack as it was.
    static std::string Global(const char* name)
    {
        lua_State* state = Script::GetState();
        lua_getglobal(state, name);
        const char* text = lua_tostring(state, -1);
        const std::string value = text != nullptr ? text : "nil";
        lua_pop(state, 1);
        return value;
    }

    // The error lines of the Lua host since the last look.
    Names LuaErrors()
    {
        // log.Take empties the log, so each call sees only what was written since the last; rfind
        // from 0 tests for the "LUA: " prefix.
        Names lines;
        for (const std::string& line : log.Take()) {
            if (line.rfind("LUA: ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

TEST_F(SlideScriptTest, AKeyOfTheWrongKindIsTheScriptsErrorAndNoTransitionIsMade)
{
    // Each case gives one key a Lua type the transition cannot read. The read fails with bad_get
    // inside Create, logged as one Lua error, and the script stops there: made is never assigned,
    // after is never set and the kernel gets nothing.
    const struct {
        const char* type;
        const char* setters; // Lua on the set "v"
    } cases[] = {
        { "CrossSlider", "v:setInt('Layer', 3)" },
        { "CrossSlider", "v:setString('Layer', 'Next') v:setString('Type', '2')" },
        { "FadePopSlider", "v:setFloat('Type', 1)" },
        { "FadePushSlider", "v:setString('Layer', 'Dialog') v:setBool('fadeLayer', true)" },
        { "MenuPopSlider", "v:setString('Layer1', 'MyMainMenu') v:setBool('NeedPopLayer', true)" },
        { "MenuPushSlider", "v:setString('Layer', 'MyMainMenu') v:setInt('EndHandler', 1)" },
    };
    for (const auto& c : cases) {
        SetStack({ "Title", "Cross4", "Dialog" });
        // made is reset first so that a value left by an earlier case cannot pass the nil check.
        const std::string code = std::string("made = nil local v = VariableSet() ") + c.setters
            + " made = controlFactory:Create('" + c.type
            + "', v) kernel:addController(made) after = 'ran on'";
        Script::DoString(code);
        const Names errors = LuaErrors();
        ASSERT_EQ(errors.size(), 1u) << c.setters;
        EXPECT_NE(errors[0].find("bad_get"), std::string::npos) << errors[0];
        EXPECT_EQ(Global("made"), "nil") << c.setters;
        EXPECT_EQ(Global("after"), "nil") << c.setters << ": the script stopped at its error";
        EXPECT_FALSE(Core::kernel.IsPendingAdded()) << c.setters;
        EXPECT_EQ(Stack(), (Names { "Title", "Cross4", "Dialog" })) << c.setters;
        EXPECT_EQ(InputLayer(), "Dialog") << c.setters;
        EXPECT_TRUE(samples.TakePlayed().empty()) << c.setters;
    }
}

TEST_F(SlideScriptTest, TheEndHandlerRunsOnceWithTheFrameTimerPausedAndAFailureIsOnlyLogged)
{
    Script::DoString("ends = 0 function Done() ends = ends + 1 end function Broken() error('no luck') end");
    // The timer is paused and resumed once for each named handler, even a missing or failing one,
    // and is untouched with no EndHandler key. In every case the cross slide still ends after 1.0
    // s of Update time with only Next on the stack.
    const struct {
        const char* handler; // null: no key
        std::string ends;
        int pauses;
        const char* logged; // null: nothing
    } cases[] = {
        { "Done", "1", 1, nullptr },
        { nullptr, "0", 0, nullptr },
        { "NoSuchFunction", "0", 1, "[NoSuchFunction]" },
        { "Broken", "0", 1, "no luck" },
    };
    for (const auto& c : cases) {
        const std::string what = c.handler != nullptr ? c.handler : "no handler";
        Script::DoString("ends = 0");
        links.pauses = links.resumptions = 0;
        SetStack({ "Title" });
        VariableSet keys = c.handler != nullptr
            ? MakeKeys({ { "Layer", "Next" }, { "EndHandler", c.handler } })
            : MakeKeys({ { "Layer", "Next" } });
        Start("CrossSlider", keys);
        EXPECT_NEAR(RunToEnd(), 1.0f, 0.011f) << what;
        EXPECT_EQ(Global("ends"), c.ends) << what;
        EXPECT_EQ(links.pauses, c.pauses) << what;
        EXPECT_EQ(links.resumptions, c.pauses) << what;
        const Names errors = LuaErrors();
        if (c.logged == nullptr) {
            EXPECT_TRUE(errors.empty()) << what;
        } else {
            ASSERT_EQ(errors.size(), 1u) << what;
            EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        }
        EXPECT_EQ(Stack(), Names { "Next" }) << what << ": the transition ended normally";
    }
}

} // namespace
