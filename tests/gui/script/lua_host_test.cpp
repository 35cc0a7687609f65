#include "gui/script/lua_host.h"

#include "gui/message.h"
#include "tests/gui/script/lua_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using luatest::LuaTest;

// --- Error reports --------------------------------------------------------------

struct ErrorCase {
    const char* name;
    std::function<void()> run;
    std::string title;
    std::string text; // the whole text, or a part of it when partial
    bool partial;
};

TEST_F(LuaTest, EveryWayIntoLuaLogsOneLineWithItsTitleAndLeavesTheStackAsItWas)
{
    const std::string setup = R"(
        function Fails() error("went wrong", 0) end
        function FailsWithTable() error({}) end
        function UsesMissingValue() return VariableSet():getInt("nothing") end
        function CallsWithWrongTypes() return getPeriod("a", {}) end
        NotAFunction = 5
        function Handler(m) error("handler of " .. m:getPublisher(), 0) end
    )";
    const ErrorCase cases[] = {
        {"missing file",
            [this] { Script::DoFile(Path("missing.lua")); },
            "LUA: Compile error", "File " + Path("missing.lua") + "\ncannot open " + Path("missing.lua"),
            true},
        {"syntax error in a file",
            [this] { Script::DoFile(Write("bad.lua", "x = = 1")); },
            "LUA: Compile error", "File " + Path("bad.lua") + "\n" + Path("bad.lua") + ":1:", true},
        {"error while a file runs",
            [this] { Script::DoFile(Write("run.lua", "error('boom', 0)")); },
            "LUA: Execution error", "File " + Path("run.lua") + "\nboom", false},
        {"syntax error in a string", [] { Script::DoString("x = 1 +"); }, "LUA: Error calling DoString",
            "\nString: x = 1 +", true},
        {"error while a string runs", [] { Script::DoString("error('bad', 0)"); },
            "LUA: Error calling DoString", "bad\nString: error('bad', 0)", false},
        {"missing function", [] { CallLuaFunction("NoSuchFunction"); },
            "LUA: Error calling [NoSuchFunction]", "attempt to call a nil value", true},
        {"global that is no function", [] { CallLuaFunction("NotAFunction"); },
            "LUA: Error calling [NotAFunction]", "attempt to call a number value", true},
        {"function that raises", [] { CallLuaFunction("Fails"); }, "LUA: Error calling [Fails]",
            "went wrong", false},
        {"error that is not text", [] { CallLuaFunction("FailsWithTable"); },
            "LUA: Error calling [FailsWithTable]", "(the error object is a table value)", false},
        {"program function that throws", [] { CallLuaFunction("UsesMissingValue"); },
            "LUA: Error calling [UsesMissingValue]", "boost::bad_get: failed value get using boost::get",
            true},
        {"arguments of the wrong types", [] { CallLuaFunction("CallsWithWrongTypes"); },
            "LUA: Error calling [CallsWithWrongTypes]", "No matching overload found, candidates:", true},
        {"handler that raises", [] { CallLuaHandler("Handler", Message("Back", "press")); },
            "LUA: Error calling [Handler]", "handler of Back", false},
        {"missing handler", [] { CallLuaHandler("NoHandler", Message("Back")); },
            "LUA: Error calling [NoHandler]", "attempt to call a nil value", true},
        {"text wanted, error raised", [] { EXPECT_EQ(CallLuaStringFunction("Fails"), ""); },
            "LUA: Error calling [Fails]", "went wrong", false},
    };
    for (const ErrorCase& c : cases) {
        LogCapture caseLog;
        Script::DoString(setup);
        c.run();
        const std::string text = caseLog.Text();
        const std::string line = c.title + " : </B></Font><Font Size = 1 Color = Black Face = Verdana>"
            + (c.partial ? "" : c.text + "</Font><BR>");
        EXPECT_NE(text.find(line), std::string::npos) << c.name << "\n" << text;
        EXPECT_NE(text.find(c.text), std::string::npos) << c.name << "\n" << text;
        EXPECT_EQ(text.find("Color = Red"), text.rfind("Color = Red")) << c.name << ": one error line";
        EXPECT_EQ(lua_gettop(Script::GetState()), 0) << c.name;
    }
}

TEST_F(LuaTest, WithoutAStateEveryWayLogsAndReturns)
{
    Script::CloseState();
    Script::DoFile(folder / "any.lua");
    Script::DoString("x = 1");
    CallLuaFunction("F");
    CallLuaHandler("H", Message("M"));
    EXPECT_EQ(CallLuaStringFunction("S"), "");
    EXPECT_EQ(ErrorLines(), 5);
}

// --- The state ------------------------------------------------------------------

struct LibraryCase {
    const char* global;
    const char* type;
};

TEST_F(LuaTest, OnlyTheBaseCoroutineStringAndMathLibrariesAreOpen)
{
    const LibraryCase cases[] = {
        {"print", "function"}, {"pcall", "function"}, {"coroutine", "table"}, {"string", "table"},
        {"math", "table"}, {"table", "nil"}, {"io", "nil"}, {"os", "nil"}, {"package", "nil"},
        {"debug", "nil"}, {"require", "nil"}, {"bit32", "nil"},
    };
    for (const LibraryCase& c : cases) {
        EXPECT_EQ(Global(c.global), c.type) << c.global;
    }
}

TEST_F(LuaTest, ScriptsCanUseStringsMathAndCoroutines)
{
    Script::DoString(R"(
        local co = coroutine.create(function(a) local b = coroutine.yield(a + 1) return b * 2 end)
        local _, first = coroutine.resume(co, 1)
        local _, second = coroutine.resume(co, 10)
        result = ("abc"):upper() .. string.format("%d", math.floor(7.9)) .. first .. second
    )");
    EXPECT_EQ(Global("result"), "ABC7220");
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(LuaTest, GlobalsLiveAsLongAsTheStateAndASecondCreateKeepsIt)
{
    Script::DoFile(Write("start.lua", "function getCurrentLayer() return 'Menu' end\ncount = 1"));
    Script::CreateState();
    Script::DoString("count = count + 1");
    EXPECT_EQ(Global("count"), "2");
    EXPECT_EQ(CallLuaStringFunction("getCurrentLayer"), "Menu");
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(LuaTest, AFunctionWhoseResultIsNotTextGivesAnEmptyText)
{
    Script::DoString("function Number() return 5 end");
    EXPECT_EQ(CallLuaStringFunction("Number"), "");
    EXPECT_NE(log.Text().find("LUA: Error calling [Number]"), std::string::npos);
    EXPECT_EQ(lua_gettop(Script::GetState()), 0);
}

// --- Calling with a message -----------------------------------------------------

TEST_F(LuaTest, AHandlerGetsAMessageOfItsOwnThatSharesTheVariables)
{
    Script::DoString(R"(
        function OnMessage(m)
            seen = m:getPublisher() .. "/" .. m:getData() .. "/" .. m:getIntegerParam()
                .. "/" .. tostring(m:is("Play", "press")) .. "/" .. tostring(m:is("Play"))
                .. "/" .. tostring(m:is("Quit")) .. "/" .. m:getVariables():getString("from")
            kept = m
            m:getVariables():setInt("answer", 42)
        end
    )");
    Message message("Play", "press", 3);
    message.getVariables().setString("from", "program");
    CallLuaHandler("OnMessage", message);
    EXPECT_EQ(Global("seen"), "Play/press/3/true/true/false/program");
    EXPECT_EQ(message.getVariables().getInt("answer"), 42);

    // The script's copy outlives the call and the program's message.
    message = Message();
    Script::DoString("later = kept:getPublisher() .. kept:getVariables():getInt('answer')");
    EXPECT_EQ(Global("later"), "Play42");

    // A set a script keeps stays valid after its message is collected.
    Script::DoString("vars = kept:getVariables() kept = nil collectgarbage() late = vars:getString('from')");
    EXPECT_EQ(Global("late"), "program");
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(LuaTest, ScriptsBuildMessagesWithEveryConstructor)
{
    Script::DoString(R"(
        local a = Message("A")
        local b = Message("B", "data")
        local c = Message("C", 7)
        local d = Message("D", "more", 9)
        local v = VariableSet()
        v:setFloat("f", 1.5) v:setBool("b", true)
        made = a:getPublisher() .. b:getData() .. c:getIntegerParam() .. d:getData() .. d:getIntegerParam()
            .. v:getFloat("f") .. tostring(v:getBool("b"))
    )");
    EXPECT_EQ(Global("made"), "Adata7more91.5true");
    EXPECT_EQ(ErrorLines(), 0);
}

} // namespace
