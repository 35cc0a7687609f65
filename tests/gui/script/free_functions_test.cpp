/*
 * Checks the Lua free functions: the period helper, the math helpers compared with the program's
 * own, and each script call forwarded through the link table from Script::GetFreeFunctionLinks.
 * Recording links add one line per call to a shared journal, so a test can compare the sequence of
 * link calls a script caused. Tests that replace the table rely on TearDown to put the program's
 * links back. The resource test relies on those program links reaching the real resource manager.
 * Calls with no link behind them are expected to show up only in the log.
 */
#include "gui/script/free_functions.h"

#include "engine/core/math_utils.h"
#include "engine/resources/resource_manager.h"
#include "tests/gui/script/lua_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Function-local static journal shared by every recording lambda, so lambdas without captures can
// write to it; SetUp empties it so no test sees another test's calls.
Journal& Calls()
{
    static Journal calls;
    return calls;
}

// Links that write what they are asked into the journal.
Script::FreeFunctionLinks RecordingLinks()
{
    // Each link appends a fixed text, plus its argument where it has one, so an expected journal
    // states both which link ran and what it received.
    Script::FreeFunctionLinks links;
    links.closeApplication = [] { Calls().push_back("close window"); };
    links.pauseFrameTimer = [] { Calls().push_back("pause timer"); };
    links.resumeFrameTimer = [] { Calls().push_back("resume timer"); };
    links.setWindowed = [](bool windowed) { Calls().push_back(windowed ? "windowed" : "full screen"); };
    links.setCustomCursor = [](bool allowed) { Calls().push_back(allowed ? "cursor on" : "cursor off"); };
    links.loadResource = [](const std::string& path) { Calls().push_back("load resources " + path); };
    links.uploadResource = [](const std::string& id) { Calls().push_back("upload " + id); };
    links.uploadResourceGroup = [](const std::string& group) { Calls().push_back("upload group " + group); };
    links.releaseResource = [](const std::string& id) { Calls().push_back("release " + id); };
    links.releaseResourceGroup = [](const std::string& group) {
        Calls().push_back("release group " + group);
    };
    links.resourceWriteInfo = [] { Calls().push_back("resource info"); };
    links.loadEffects = [](const std::string& path) { Calls().push_back("effects " + path); };
    links.loadParticles = [](const std::string& path) { Calls().push_back("particles " + path); };
    links.initPlaneRain = [] { Calls().push_back("rain"); };
    links.loadArtefacts = [] { Calls().push_back("artefacts"); };
    return links;
}

class FreeFunctionTest : public luatest::LuaTest {
protected:
    void SetUp() override
    {
        luatest::LuaTest::SetUp();
        Calls().clear();
    }
    void TearDown() override
    {
        // Puts back the program's links after tests that swap in recording or empty links, so
        // later tests reach the real window and resource code.
        Script::GetFreeFunctionLinks() = Script::ProgramFreeFunctionLinks();
        luatest::LuaTest::TearDown();
    }
};

struct PeriodCase {
    float a;
    float b;
    float expected;
};

TEST_F(FreeFunctionTest, GetPeriodCutsTheQuotientTowardsZero)
{
    // Cases trace truncation: 7.5 / 2 is 3.75, cut to 3, leaving 7.5 - 6 = 1.5; -7.5 / 2 is -3.75,
    // cut to -3, leaving -1.5, so the sign follows the first value; a negative divisor still gives
    // 1.5; 6 / 3 leaves 0.
    const PeriodCase cases[] = {
        {7.5f, 2.0f, 1.5f}, {-7.5f, 2.0f, -1.5f}, {7.5f, -2.0f, 1.5f}, {6.0f, 3.0f, 0.0f}, {1.0f, 3.0f, 1.0f},
    };
    for (const PeriodCase& c : cases) {
        EXPECT_FLOAT_EQ(Script::GetPeriod(c.a, c.b), c.expected) << c.a << " " << c.b;
    }
    // The same value through Lua; Global reads a global back as text, so -1.5 is compared as a
    // string.
    Script::DoString("p = getPeriod(-7.5, 2)");
    EXPECT_EQ(Global("p"), "-1.5");
}

TEST_F(FreeFunctionTest, LerpAndEaseAreTheProgramsOwn)
{
    // A t of 1.5 lies outside 0..1, so the Lua lerp must give what LerpClamped gives for the same
    // arguments.
    Script::DoString("a = lerp(0, 10, 1.5) b = lerp(2, 4, 0.25) c = ease(0.3, 0.5, 0.5)");
    EXPECT_EQ(std::stof(Global("a")), LerpClamped(0.0f, 10.0f, 1.5f));
    EXPECT_EQ(std::stof(Global("b")), LerpClamped(2.0f, 4.0f, 0.25f));
    EXPECT_FLOAT_EQ(std::stof(Global("c")), ease(0.3f, 0.5f, 0.5f));
}

struct ForwardCase {
    const char* script;
    Journal calls;
};

TEST_F(FreeFunctionTest, EachCallReachesItsLinkWithItsArguments)
{
    // The whole table is replaced, so every call below lands in the journal rather than in window
    // or resource code.
    Script::GetFreeFunctionLinks() = RecordingLinks();
    // The window-mode cases expect the timer paused before the switch and resumed after it, in
    // that order; LoadEffectsGroup passes only its path to loadEffects, and the last case expects
    // no link call at all.
    const ForwardCase cases[] = {
        {"CloseApplication()", {"close window"}},
        {"SetFullscreenMode()", {"pause timer", "full screen", "resume timer"}},
        {"SetWindowedMode()", {"pause timer", "windowed", "resume timer"}},
        {"SetCustomCursor(false)", {"cursor off"}},
        {"LoadResource('Common.xml')", {"load resources Common.xml"}},
        {"UploadResource('#Logo')", {"upload #Logo"}},
        {"UploadResourceGroup('Menu')", {"upload group Menu"}},
        {"ReleaseResource('#Logo')", {"release #Logo"}},
        {"ReleaseResourceGroup('Menu')", {"release group Menu"}},
        {"ResourceWriteInfo()", {"resource info"}},
        {"LoadEffects('fx.xml')", {"effects fx.xml"}},
        {"LoadEffectsGroup('fx.xml', 'Any')", {"effects fx.xml"}},
        {"LoadParticles('ps.xml')", {"particles ps.xml"}},
        {"InitPlaneRain()", {"rain"}},
        {"LoadArtefacts()", {"artefacts"}},
        {"NeedGetScreensaver() ResetSplash()", {}},
    };
    for (const ForwardCase& c : cases) {
        // Cleared per case so each journal holds only what that one script caused.
        Calls().clear();
        Script::DoString(c.script);
        EXPECT_EQ(Calls(), c.calls) << c.script;
    }
    EXPECT_EQ(LuaErrorLines(), 0);
}

TEST_F(FreeFunctionTest, LoadEffectsGroupFramesTheLoadWithTwoLogLines)
{
    // Only this link is replaced; it records the log file's size at the moment of the load.
    Script::GetFreeFunctionLinks().loadEffects = [](const std::string& path) {
        const size_t logSize = ReadWholeFile(GetLog().GetPath()).size();
        Calls().push_back("loaded with the log at " + std::to_string(logSize));
        (void)path;
    };
    Script::DoString("LoadEffectsGroup('effects/Menu.xml', 'Menu')");
    const std::string text = log.Text();
    const size_t start = text.find("Start load particles: effects/Menu.xml");
    const size_t end = text.find("Particles loaded: effects/Menu.xml");
    ASSERT_NE(start, std::string::npos) << text;
    ASSERT_NE(end, std::string::npos) << text;
    ASSERT_EQ(Calls().size(), 1u);
    // The recorded size is the number after the last space; lying past the start line's offset and
    // before the end line's offset shows that the start line was written before the load and the
    // end line after it.
    const size_t logSizeAtLoad = std::stoul(Calls()[0].substr(Calls()[0].rfind(' ') + 1));
    EXPECT_GT(logSizeAtLoad, start);
    EXPECT_LT(logSizeAtLoad, end);
}

TEST_F(FreeFunctionTest, ResourceCallsReachTheProgramsResourceManager)
{
    // A texture entry with upload off, in its own group, gives the later steps one known entry to
    // follow by id and by group.
    const std::string file = Write("res.xml", "<Resources><Textures2D>"
        "<texture2D id=\"LuaPicture\" path=\"missing.png\" group=\"LuaGroup\" upload=\"false\"/>"
        "</Textures2D></Resources>");
    Script::DoString("LoadResource('" + file + "')");
    const auto& entries = Core::g_resourceManager.GetRectangleTextures();
    ASSERT_EQ(entries.count("LuaPicture"), 1u);
    const auto& entry = entries.at("LuaPicture");
    const struct {
        const char* script;
        bool held;
    } steps[] = {
        {"UploadResourceGroup('LuaGroup')", true},
        {"ReleaseResourceGroup('LuaGroup')", false},
        {"UploadResource('LuaPicture')", true},
        {"ResourceWriteInfo()", true},
        {"ReleaseResource('LuaPicture')", false},
    };
    // Each step reads heldByGroup on the same entry reference, so group and single uploads and
    // releases are checked on the program's manager; writing the info leaves the entry held.
    for (const auto& step : steps) {
        Script::DoString(step.script);
        EXPECT_EQ(entry.heldByGroup, step.held) << step.script;
    }
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_NE(log.Text().find("Uploaded resources:"), std::string::npos);
    // No "not available" line means every call here found a program link.
    EXPECT_EQ(log.Text().find("not available"), std::string::npos);
}

TEST_F(FreeFunctionTest, ACallNobodyHandlesYetIsLoggedAndDoesNothingElse)
{
    // A default-built table has no links set, so each call has nothing to forward to.
    Script::GetFreeFunctionLinks() = Script::FreeFunctionLinks();
    Script::DoString("SetCustomCursor(true) LoadArtefacts() InitPlaneRain() LoadParticles('p.xml') "
                     "LoadEffects('e.xml') SetFullscreenMode() LoadResource('Common.xml')");
    const std::string text = log.Text();
    for (const char* call : {"SetCustomCursor(true)", "LoadArtefacts()", "InitPlaneRain()",
             "LoadParticles(\"p.xml\")", "LoadEffects(\"e.xml\")", "SetFullscreenMode()",
             "LoadResource(\"Common.xml\")"}) {
        // String arguments appear in double quotes in the log line, even though the script used
        // single quotes.
        EXPECT_NE(text.find(std::string("Lua ") + call + ": not available"), std::string::npos) << call;
    }
    EXPECT_EQ(LuaErrorLines(), 0);

    // Without the window link the timer is left alone.
    Script::GetFreeFunctionLinks().pauseFrameTimer = [] { Calls().push_back("pause timer"); };
    Script::DoString("SetWindowedMode()");
    EXPECT_TRUE(Calls().empty());
}

} // namespace
