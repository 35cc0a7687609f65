/*
 * Drives the Lua host through DoFile, DoString and the CallLua functions, and checks what each
 * logs, what it returns and that the Lua stack is empty afterwards. The LuaTest fixture gives each
 * test a new state with the bindings registered, plus a log capture whose Take returns only the
 * lines since the last look. The error cases run a shared setup script and then one failing call
 * each. Later tests cover the repeat counter for errors, which libraries are open, messages passed
 * to handlers, and the raising call that reports to its caller instead of the log.
 */
#include "gui/script/lua_host.h"

#include "gui/layer_services.h"
#include "gui/message.h"
#include "tests/gui/script/lua_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using luatest::LuaTest;

// --- Error reports --------------------------------------------------------------

// How much of the logged text a case knows: all of it, or how it begins,
// ends or what it holds (Lua's own words around the known part vary).
enum class Known { Whole, Start, End, Part };

// One failing way into Lua: run makes the call, title is the head the log line must start with
// before " : ", and known says how text must match the rest of the line.
struct ErrorCase {
    const char* name;
    std::function<void()> run;
    std::string title;
    Known known;
    std::string text;
};

// Compares the logged text after the head with expected, in the way known names. Start uses rfind
// at position 0, so it only matches at the front. End checks the sizes first, so the compare
// offset never goes below zero. For example, End with "\nString: x = 1 +" accepts any parser
// message before that tail.
bool Matches(const std::string& text, Known known, const std::string& expected)
{
    switch (known) {
    case Known::Whole:
        return text == expected;
    case Known::Start:
        return text.rfind(expected, 0) == 0;
    case Known::End:
        return text.size() >= expected.size()
            && text.compare(text.size() - expected.size(), expected.size(), expected) == 0;
    case Known::Part:
        return text.find(expected) != std::string::npos;
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

TEST_F(LuaTest, EveryWayIntoLuaLogsOneLineWithItsTitleAndLeavesTheStackAsItWas)
{
    // Run again before every case, so each case finds the same globals. error(..., 0) raises the
    // bare text with no position added, which lets those cases match the Whole text. NotAFunction
    // is a number, so calling it fails in a different way from calling a name that does not exist.
    const std::string setup = R"(
        function Fails() error("went wrong", 0) end
        function FailsForText() error("no text", 0) end
        function FailsWithTable() error({}) end
        function UsesMissingValue() return VariableSet():getInt("nothing") end
        function CallsWithWrongTypes() return getPeriod("a", {}) end
        NotAFunction = 5
        function Handler(m) error("handler of " .. m:getPublisher(), 0) end
    )";
    const std::string missing = Path("missing.lua");
    const std::string bad = Path("bad.lua");
    const std::string run = Path("run.lua");
    // The paths are built first so that each expected text can name the exact file; missing.lua is
    // never written.
    const ErrorCase cases[] = {
        {"missing file", [&] { Script::DoFile(missing); }, "LUA: Compile error", Known::Start,
            "File " + missing + "\ncannot open " + missing},
        {"syntax error in a file", [&] { Script::DoFile(Write("bad.lua", "x = = 1")); }, "LUA: Compile error",
            Known::Start, "File " + bad + "\n" + bad + ":1:"},
        {"error while a file runs", [&] { Script::DoFile(Write("run.lua", "error('boom', 0)")); },
            "LUA: Execution error", Known::Whole, "File " + run + "\nboom"},
        {"syntax error in a string", [] { Script::DoString("x = 1 +"); }, "LUA: Error calling DoString",
            Known::End, "\nString: x = 1 +"},
        {"error while a string runs", [] { Script::DoString("error('bad', 0)"); },
            "LUA: Error calling DoString", Known::Whole, "bad\nString: error('bad', 0)"},
        {"missing function", [] { CallLuaFunction("NoSuchFunction"); }, "LUA: Error calling [NoSuchFunction]",
            Known::Part, "attempt to call a nil value"},
        {"global that is no function", [] { CallLuaFunction("NotAFunction"); },
            "LUA: Error calling [NotAFunction]", Known::Part, "attempt to call a number value"},
        {"function that raises", [] { CallLuaFunction("Fails"); }, "LUA: Error calling [Fails]", Known::Whole,
            "went wrong"},
        {"error that is not text", [] { CallLuaFunction("FailsWithTable"); },
            "LUA: Error calling [FailsWithTable]", Known::Whole, "(the error object is a table value)"},
        {"program function that throws", [] { CallLuaFunction("UsesMissingValue"); },
            "LUA: Error calling [UsesMissingValue]", Known::Part,
            "boost::bad_get: failed value get using boost::get"},
        {"arguments of the wrong types", [] { CallLuaFunction("CallsWithWrongTypes"); },
            "LUA: Error calling [CallsWithWrongTypes]", Known::Start,
            "No matching overload found, candidates:"},
        {"handler that raises", [] { CallLuaHandler("Handler", Message("Back", "press")); },
            "LUA: Error calling [Handler]", Known::Whole, "handler of Back"},
        {"missing handler", [] { CallLuaHandler("NoHandler", Message("Back")); },
            "LUA: Error calling [NoHandler]", Known::Part, "attempt to call a nil value"},
        {"text wanted, error raised", [] { EXPECT_EQ(CallLuaStringFunction("FailsForText"), ""); },
            "LUA: Error calling [FailsForText]", Known::Whole, "no text"},
    };
    // For each case: run setup, drop its log lines, make the failing call, then require exactly
    // one line with the title head, a matching tail and an empty stack.
    for (const ErrorCase& c : cases) {
        Script::DoString(setup);
        // Clears anything setup logged, so the check below sees only the line from the case
        // itself.
        log.Take();
        c.run();
        const std::vector<std::string> lines = log.Take();
        // An ASSERT here ends the whole test at the first case that logs no line or more than one,
        // and names that case.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        const std::string head = c.title + " : ";
        ASSERT_EQ(lines[0].rfind(head, 0), 0u) << c.name << ": " << lines[0];
        EXPECT_TRUE(Matches(lines[0].substr(head.size()), c.known, c.text)) << c.name << ": " << lines[0];
        // A non-zero top means the error path left a value pushed on the stack.
        EXPECT_EQ(lua_gettop(Script::GetState()), 0) << c.name;
    }
}

// A clock the test moves by hand, in seconds.
class ManualSeconds : public Platform::Clock {
public:
    // One tick per second, so Ticks is the seconds field itself, which starts at 1000.
    int64_t Ticks() override { return seconds; }
    int64_t TicksPerSecond() override { return 1; }
    int64_t seconds = 1000;
};

TEST_F(LuaTest, AnErrorThatComesEveryFrameIsWrittenOnceThenCounted)
{
    ManualSeconds clock;
    // The repeat counter reads time from this local clock until SetClock(nullptr) at the end, so
    // that call must come before the clock goes out of scope.
    OncePerObject::SetClock(&clock);
    Script::DoString(R"(
        function Frame() error("frame broke", 0) end
        function Other() error("other broke", 0) end
    )");
    log.Take();
    // Over 1000 frames, the first Frame error and the first DoString error are each written, and
    // the other 999 of each are only counted. Other fails once, so it is written and has no count.
    for (int frame = 0; frame < 1000; ++frame) {
        CallLuaFunction("Frame");
        Script::DoString("error('string broke', 0)");
    }
    CallLuaFunction("Other");
    std::vector<std::string> lines = log.Take();
    EXPECT_EQ(lines,
        (std::vector<std::string> { "LUA: Error calling [Frame] : frame broke",
            "LUA: Error calling DoString : string broke\nString: error('string broke', 0)",
            "LUA: Error calling [Other] : other broke" }));

    // A count at most once a minute.
    clock.seconds += 59;
    // At 59 s after the start, Frame's count reaches 1000, but a minute has not passed, so nothing
    // is written.
    CallLuaFunction("Frame");
    EXPECT_TRUE(log.Take().empty());
    clock.seconds += 1;
    // At 60 s the count is written, and it includes this call: 999 + 1 + 1 = 1001.
    CallLuaFunction("Frame");
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "LUA: Error calling [Frame] : repeated 1001 times: frame broke" }));
    // The count starts again from this call; SayAllCounts reports it at the end.
    CallLuaFunction("Frame");
    EXPECT_TRUE(log.Take().empty());

    // The end of the program says what is left.
    OncePerObject::SayAllCounts();
    // Two lines are expected: Frame with 1 and DoString with 999. Other never repeated, so it has
    // nothing to say.
    lines = log.Take();
    EXPECT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LUA: Error calling [Frame] : repeated 1 times: frame broke"),
        lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                  "LUA: Error calling DoString : repeated 999 times: string broke\nString: error('string broke', 0)"),
        lines.end());
    // A count is cleared once it has been said, so a second call writes nothing.
    OncePerObject::SayAllCounts();
    EXPECT_TRUE(log.Take().empty()) << "each count once";
    // Puts the counter back on its default clock before the local clock is destroyed.
    OncePerObject::SetClock(nullptr);
}

TEST_F(LuaTest, WithoutAStateEveryWayLogsAndReturns)
{
    // With the state closed, each of the five entry points logs one LUA line and returns; the
    // string call returns empty text.
    Script::CloseState();
    Script::DoFile(folder / "any.lua");
    Script::DoString("x = 1");
    CallLuaFunction("F");
    CallLuaHandler("H", Message("M"));
    EXPECT_EQ(CallLuaStringFunction("S"), "");
    EXPECT_EQ(LuaErrorLines(), 5);
}

// --- The state ------------------------------------------------------------------

struct LibraryCase {
    const char* global;
    const char* type;
};

TEST_F(LuaTest, OnlyTheBaseCoroutineStringAndMathLibrariesAreOpen)
{
    // Global gives the type name for values that are not text. The base functions and the
    // coroutine, string and math tables must be present, while table, io, os, package, debug,
    // require and bit32 must be nil.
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
    // Worked trace: the first resume passes 1 and yields 2; the second passes 10 as b, so the
    // coroutine returns 20. The result is "ABC" .. "7" .. "2" .. "20".
    Script::DoString(R"(
        local co = coroutine.create(function(a) local b = coroutine.yield(a + 1) return b * 2 end)
        local _, first = coroutine.resume(co, 1)
        local _, second = coroutine.resume(co, 10)
        result = ("abc"):upper() .. string.format("%d", math.floor(7.9)) .. first .. second
    )");
    EXPECT_EQ(Global("result"), "ABC7220");
    EXPECT_EQ(LuaErrorLines(), 0);
}

TEST_F(LuaTest, GlobalsLiveAsLongAsTheStateAndASecondCreateKeepsIt)
{
    Script::DoFile(Write("start.lua", "function getCurrentLayer() return 'Menu' end\ncount = 1"));
    // A second CreateState keeps the existing state, so count from the file is still 1 and becomes
    // 2.
    Script::CreateState();
    Script::DoString("count = count + 1");
    EXPECT_EQ(Global("count"), "2");
    EXPECT_EQ(CallLuaStringFunction("getCurrentLayer"), "Menu");
    EXPECT_EQ(LuaErrorLines(), 0);
}

TEST_F(LuaTest, AFunctionWhoseResultIsNotTextGivesAnEmptyText)
{
    // A number is not accepted as text: the call logs an error, returns empty text and pops what
    // it pushed.
    Script::DoString("function Number() return 5 end");
    EXPECT_EQ(CallLuaStringFunction("Number"), "");
    EXPECT_NE(log.Text().find("LUA: Error calling [Number]"), std::string::npos);
    EXPECT_EQ(lua_gettop(Script::GetState()), 0);
}

// --- Calling with a message -----------------------------------------------------

TEST_F(LuaTest, AHandlerGetsAMessageOfItsOwnThatSharesTheVariables)
{
    // The handler stores the message in a global so later chunks can use it. is with only a
    // publisher compares the publisher alone, so Play gives true and Quit gives false.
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
    // The script's setInt shows up on the program's message, because both copies share one
    // variable set.
    EXPECT_EQ(message.getVariables().getInt("answer"), 42);

    // The script's copy outlives the call and the program's message.
    message = Message();
    Script::DoString("later = kept:getPublisher() .. kept:getVariables():getInt('answer')");
    EXPECT_EQ(Global("later"), "Play42");

    // A set a script keeps stays valid after its message is collected.
    Script::DoString("vars = kept:getVariables() kept = nil collectgarbage() late = vars:getString('from')");
    EXPECT_EQ(Global("late"), "program");
    EXPECT_EQ(LuaErrorLines(), 0);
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
    EXPECT_EQ(LuaErrorLines(), 0);
}

// For a caller that must know whether a function ran: a failure comes back
// as ScriptError with Lua's message, nothing is logged, and the stack is
// left as it was; without a host the call fails the same way.
TEST_F(LuaTest, ARaisingCallReportsItsFailureToTheCallerInsteadOfTheLog)
{
    Script::DoString(R"(
        ran = 0
        function Runs() ran = ran + 1 end
        function Fails() error("went wrong", 0) end
    )");
    log.Take();
    GUI::CallScriptFunctionRaising("Runs");
    EXPECT_EQ(Global("ran"), "1");
    // Both a raising function and a missing name must throw ScriptError. Only Fails has a known
    // message, because error(..., 0) adds no position.
    for (const char* function : { "Fails", "NoSuchFunction" }) {
        try {
            GUI::CallScriptFunctionRaising(function);
            ADD_FAILURE() << function << " did not raise";
        } catch (const GUI::ScriptError& error) {
            EXPECT_NE(std::string(error.what()), "") << function;
            if (std::string(function) == "Fails") {
                EXPECT_STREQ(error.what(), "went wrong");
            }
        }
        EXPECT_EQ(lua_gettop(Script::GetState()), 0) << function;
    }
    // Each failure went only to the exception, so nothing was logged.
    EXPECT_TRUE(log.Take().empty());

    Script::CloseState();
    // Without a state, the raising call throws instead of logging.
    EXPECT_THROW(GUI::CallScriptFunctionRaising("Runs"), GUI::ScriptError);
}

} // namespace
