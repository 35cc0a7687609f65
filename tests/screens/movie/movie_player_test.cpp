/*
 * Checks the movie player end to end: each test writes a movie XML and sometimes a Lua script into
 * the fixture's folder, loads it, steps it with Update or Step, and then reads the results back.
 * It checks the player's time and load state, each object's interpolator and visibility, the lists
 * the scripts collect in Lua globals, the logged error lines and the draws recorded by the fake
 * graphics device. The player owns one Lua state, and its globals persist from one movie load to
 * the next, so cases inside one test share it. MovieDrawTest adds a 20 x 12 ball picture and
 * checks where its quad lands in the world and what happens to the render device's matrix and
 * alpha stacks.
 */
#include "screens/movie/movie_player.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include "tests/screens/movie/movie_test_support.h"
#include "tests/support/temp_folder.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using movietest::Curve;
using movietest::Handle;
using movietest::LuaList;
using movietest::LuaNumber;
using movietest::LuaType;
using movietest::Movie;
using movietest::MovieFixture;
using movietest::WorldPoint;

// A movie of `seconds` in 11 frames, one second a frame for 10 s.
std::string Header(float seconds = 10.0f, const std::string& more = "")
{
    // Keys are given in frames and read as frame over frameCount - 1, so with 11 frames and 10 s a
    // key at t 3 sits at progress 0.3, three seconds in; std::to_string writes the duration as
    // "10.000000".
    return "duration=\"" + std::to_string(seconds) + "\" x=\"0\" y=\"0\" width=\"800\" height=\"600\" frameCount=\"11\" "
        + more;
}

// Every test owns a fresh player, so its Lua state, paused flag and loaded movie start anew, while
// files written earlier in the same test stay on disk.
class MoviePlayerTest : public MovieFixture {
protected:
    // Writes the movie (and the script, when there is one), loads it
    // paused, as owners do, and lets it play.
    void Play(const std::string& movie, const std::string& script = "")
    {
        WriteWholeFile("movie.xml", movie);
        // With no script given, any movie.lua written earlier in the same test is left as it was
        // and may still be bound by the movie.
        if (!script.empty()) {
            WriteWholeFile("movie.lua", script);
        }
        player.SetPaused(true);
        player.Load("movie.xml");
        player.SetPaused(false);
    }

    // Objects come back in the order they are written inside the movie's objects element, so index
    // 0 is the first object in the XML.
    const MoviePlayerObject& Object(size_t i) const { return *player.GetObjects().at(i); }

    MoviePlayer player;
};

// A script that writes down the time (progress x 10 s) of every step of the
// objects whose function is "Count".
const char kCountingScript[] = R"(
times = {}
function Init() end
function Count(o, p) times[#times + 1] = p * 10 end
)";

// The player starts unloaded, paused and at time 0. Its Lua state gets only the string, math and
// coroutine libraries plus the Object table, and no file, OS, module, debug or table access. A
// second player gets a state of its own.
TEST_F(MoviePlayerTest, StartsEmptyAndPausedWithALuaStateOfItsOwn)
{
    EXPECT_FALSE(player.IsLoaded());
    EXPECT_TRUE(player.Paused());
    EXPECT_EQ(player.GetTime(), 0.0f);
    lua_State* state = player.GetLuaState();
    ASSERT_NE(state, nullptr);
    for (const char* library : { "string", "math", "coroutine", "Object" }) {
        EXPECT_NE(LuaType(state, library), "nil") << library;
    }
    for (const char* library : { "io", "os", "package", "debug", "table", "require" }) {
        EXPECT_EQ(LuaType(state, library), "nil") << library;
    }
    MoviePlayer other;
    EXPECT_NE(other.GetLuaState(), state);
}

TEST_F(MoviePlayerTest, LongFramesArePlayedInStepsOfTwoHundredths)
{
    Play(Movie(Header(10.0f, "bindedLua=\"movie.lua\""), R"(<objects><picture id="p" luaFunction="Count"/></objects>)"),
        kCountingScript);
    lua_State* state = player.GetLuaState();
    // A 0.25 s update is split into twelve steps of 0.02 s and a last step of the 0.01 s
    // remainder. That makes 13 calls, at 0.02 to 0.24 s and then 0.25 s, since the script records
    // p x 10, which is seconds in a 10 s movie.
    player.Update(0.25f);
    std::vector<double> times = LuaList(state, "times");
    ASSERT_EQ(times.size(), 13u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_NEAR(times[i], 0.02 * static_cast<double>(i + 1), 1e-5) << i;
    }
    // The thirteenth step only covers what was left after the twelve full steps.
    EXPECT_NEAR(times[12] - times[11], 0.01, 1e-5);
    // A frame of exactly a tenth is one step; a shorter one too.
    player.Update(0.1f);
    player.Update(0.05f);
    times = LuaList(state, "times");
    ASSERT_EQ(times.size(), 15u);
    EXPECT_NEAR(times[13], 0.35, 1e-5);
    EXPECT_NEAR(times[14], 0.40, 1e-5);
}

TEST_F(MoviePlayerTest, TheLastStepShowsTheEndAndTheNextUnloads)
{
    Play(Movie(Header(2.0f), R"(<objects><picture id="p"/></objects>)"));
    // 1.5 + 1.0 would reach 2.5 s, but time stops at the 2 s duration with progress 1. The movie
    // stays loaded so its last state can be shown.
    player.Step(1.5f);
    player.Step(1.0f);
    EXPECT_TRUE(player.IsLoaded());
    EXPECT_FLOAT_EQ(player.GetTime(), 2.0f);
    EXPECT_FLOAT_EQ(player.GetProgress(), 1.0f);
    EXPECT_FLOAT_EQ(Object(0).GetInterpolator().GetProgress(), 1.0f);
    // Once the end has been shown, any further step unloads the movie, even one as short as 0.02
    // s. Its objects are cleared and the time goes back to 0.
    player.Step(0.02f);
    EXPECT_FALSE(player.IsLoaded());
    EXPECT_TRUE(player.GetObjects().empty());
    EXPECT_EQ(player.GetTime(), 0.0f);
    // Unloaded, it neither moves nor draws.
    player.Update(0.05f);
    // No object is left to draw, so the draw count must stay where it was.
    const size_t draws = record.draws.size();
    player.Draw(0, 1.0f);
    EXPECT_EQ(record.draws.size(), draws);
}

TEST_F(MoviePlayerTest, MoviesWithoutLengthOrFramesStillPlaySafely)
{
    // A duration of 0 or less ends the movie at its first step, before any
    // object moves.
    for (const char* duration : { "0", "-3", "nan" }) {
        // The header has no frame rectangle, which is enough to test an empty or broken duration;
        // "nan" is read as a duration too.
        Play(Movie(std::string("duration=\"") + duration + "\" frameCount=\"11\" bindedLua=\"movie.lua\"",
                 R"(<objects><picture id="p" luaFunction="Count"/></objects>)"),
            kCountingScript);
        // The movie counts as loaded until the first update; that update ends it without calling
        // any object's function, so times stays empty.
        EXPECT_TRUE(player.IsLoaded()) << duration;
        player.Update(0.01f);
        EXPECT_FALSE(player.IsLoaded()) << duration;
        EXPECT_TRUE(LuaList(player.GetLuaState(), "times").empty()) << duration;
    }

    // Every key and trigger of a movie of one frame is at its start, where
    // a division by 0 would have put them nowhere.
    Play(Movie("duration=\"2\" frameCount=\"1\"",
        R"(<objects><picture id="p">)" + Curve("x", "0:100 5:300")
            + R"(<triggers><trigger t="3" command="hide"/></triggers></picture></objects>)"));
    // With one frame, the key at t 5 and the trigger at t 3 both land at progress 0. The first
    // update therefore fires the hide, and x stays at the first key's 100 however far time moves.
    player.Update(0.0f);
    EXPECT_FLOAT_EQ(Object(0).GetInterpolator().GetX(), 100.0f);
    EXPECT_FALSE(Object(0).IsVisible());
    player.Update(1.0f);
    EXPECT_FLOAT_EQ(Object(0).GetInterpolator().GetX(), 100.0f);

    // A header without its attributes reads 0: no length, over at once.
    Play(Movie("", R"(<objects><picture id="p"/></objects>)"));
    // Movie("") gives a header with no attributes, so the duration reads 0; the objects are still
    // created before the first update ends the movie.
    EXPECT_EQ(player.GetDuration(), 0.0f);
    EXPECT_EQ(player.GetObjects().size(), 1u);
    player.Update(0.01f);
    EXPECT_FALSE(player.IsLoaded());
}

TEST_F(MoviePlayerTest, AFileThatIsNoMovieIsAnEmptyMovieOfTheLengthBefore)
{
    // Nothing before: 0 s, over at the first update.
    player.Load("missing.xml");
    player.SetPaused(false);
    EXPECT_TRUE(player.IsLoaded());
    EXPECT_TRUE(player.GetObjects().empty());
    player.Update(0.01f);
    EXPECT_FALSE(player.IsLoaded());

    Play(Movie(Header(2.0f), R"(<objects><picture id="p"/></objects>)"));
    // The three texts are an empty file, a root element other than movie, and XML that does not
    // parse. Each leaves an empty movie that keeps the 2 s duration of the movie loaded before it.
    for (const char* text : { "", "<film duration=\"9\"><objects><picture id=\"p\"/></objects></film>", "<movie" }) {
        WriteWholeFile("other.xml", text);
        player.Load(std::string(*text == '\0' ? "missing.xml" : "other.xml"));
        EXPECT_TRUE(player.IsLoaded()) << text;
        EXPECT_TRUE(player.GetObjects().empty()) << text;
        EXPECT_FLOAT_EQ(player.GetDuration(), 2.0f) << text;
    }
    // Time reaches 2.0 s after two updates of 1 s, and the movie still shows its end; only the
    // next update unloads it.
    player.Update(1.0f);
    EXPECT_TRUE(player.IsLoaded());
    player.Update(1.0f);
    for (int i = 0; i < 3; ++i) {
        player.Update(0.05f);
    }
    EXPECT_FALSE(player.IsLoaded());
    // None of these broken or missing files writes an error line.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(MoviePlayerTest, WhilePausedNothingMovesButTheMovieStillDraws)
{
    movietest::WritePicture("ball.png", 8, 8, 255, 255, 255, 255);
    Play(Movie(Header(10.0f, "bindedLua=\"movie.lua\""),
             R"(<Resources><texture id="ball" path="ball.png"/>
                <Animation id="strip" path="ball.png" frameWidth="4" frameHeight="4" first="0" last="3"/></Resources>
                <objects><picture id="p" resId="ball" luaFunction="Count">)"
                 + Curve("x", "0:0:linear 10:100:linear")
                 + R"(<triggers><trigger t="5" command="hide"/></triggers></picture>
                <animation id="a" resId="strip"><fps><key t="0" value="10"/></fps></animation></objects>)"),
        kCountingScript);
    // One 0.1 s update is a single step, so exactly one Lua call has been recorded when the pause
    // starts.
    player.Update(0.1f);
    const float time = player.GetTime();
    const int frame = static_cast<const MoviePlayerAnimation&>(Object(1)).GetStepper().GetCurrent();
    player.SetPaused(true);
    // Sixty updates of 0.1 s would pass the hide trigger at t 5 if the movie were playing. The
    // picture staying visible shows that triggers wait too while paused.
    for (int i = 0; i < 60; ++i) {
        player.Update(0.1f);
    }
    EXPECT_EQ(player.GetTime(), time);
    EXPECT_EQ(static_cast<const MoviePlayerAnimation&>(Object(1)).GetStepper().GetCurrent(), frame);
    EXPECT_TRUE(Object(0).IsVisible());
    EXPECT_EQ(LuaList(player.GetLuaState(), "times").size(), 1u);
    const size_t draws = record.draws.size();
    player.Draw(0, 1.0f);
    // Paused, the picture and the animation still each make one draw.
    EXPECT_EQ(record.draws.size(), draws + 2);
}

TEST_F(MoviePlayerTest, TriggersFireWhenPlaybackPassesThemAndCarryOutTheirCommand)
{
    // The two triggers at t 3 share one time, and the trigger with no t is dropped, leaving the
    // four times 0, 3, 5 and 7.
    Play(Movie(Header(10.0f), R"(<objects><picture id="p"><triggers>
        <trigger t="0" command="hide"/>
        <trigger t="3" command="show"/>
        <trigger t="3" command="hide"/>
        <trigger t="5" command="hide"/>
        <trigger t="7" command="jump"/>
        <trigger command="show"/>
        </triggers></picture></objects>)"));
    const auto fired = [this] {
        std::vector<float> times;
        for (const auto& entry : Object(0).GetInterpolator().GetTriggers()) {
            if (entry.second.fired) {
                times.push_back(entry.first);
            }
        }
        return times;
    };
    // One trigger for each time, and none without a frame.
    EXPECT_EQ(Object(0).GetInterpolator().GetTriggers().size(), 4u);
    EXPECT_TRUE(fired().empty());
    // The first step marks the triggers at 0.
    player.Update(0.0f);
    EXPECT_EQ(fired(), std::vector<float>({ 0.0f }));
    EXPECT_FALSE(Object(0).IsVisible());
    // (previous, current]: frame 3 fires on the step that reaches it.
    player.Step(2.99f);
    EXPECT_EQ(fired().size(), 1u);
    player.Step(0.01f);
    EXPECT_EQ(fired().size(), 2u);
    // Visible after the step to t 3 means the first trigger written at that time, "show", was kept
    // and the second, "hide", was dropped.
    EXPECT_TRUE(Object(0).IsVisible());
    // A step that does not move the progress marks nothing again.
    player.Step(0.0f);
    EXPECT_TRUE(Object(0).IsVisible());
    // Passing two at once fires both; an unknown command changes nothing.
    player.Step(4.5f);
    EXPECT_EQ(fired().size(), 4u);
    EXPECT_FALSE(Object(0).IsVisible());
}

TEST_F(MoviePlayerTest, CommandsOfEachKindOfObject)
{
    movietest::WritePicture("ball.png", 8, 8, 255, 255, 255, 255);
    Play(Movie(Header(), R"(<Resources>
            <texture id="ball" path="ball.png"/>
            <Animation id="strip" path="ball.png" frameWidth="4" frameHeight="4" first="0" last="3"/>
            <Effect id="fire"><ParticleSystem numOfParticles="4" lifeInitial="1" bornTime="0"/></Effect>
        </Resources><objects>
            <picture id="p" resId="ball"/>
            <animation id="a" resId="strip"><fps><key t="0" value="10"/></fps></animation>
            <effect id="e" resId="fire"/>
        </objects>)"));
    struct Case {
        size_t object;
        const char* command;
        bool understood;
    } cases[] = {
        { 0, "hide", true }, { 0, "show", true }, { 0, "start", false }, { 0, "stop", false },
        { 1, "stop", true }, { 1, "start", true }, { 1, "hide", true }, { 1, "dance", false },
        { 2, "stop", true }, { 2, "start", true }, { 2, "Show", false },
    };
    // ExecuteCommand reports whether the object's kind understands the command. Pictures take hide
    // and show; animations take stop, start and hide; effects take stop and start; anything else
    // returns false. Run in this order, the cases leave the animation hidden but started.
    for (const Case& c : cases) {
        auto& object = *player.GetObjects().at(c.object);
        EXPECT_EQ(object.ExecuteCommand(c.command), c.understood) << c.object << " " << c.command;
    }
    // A hidden animation goes on playing.
    const auto& animation = static_cast<const MoviePlayerAnimation&>(Object(1));
    EXPECT_FALSE(animation.IsVisible());
    // At 10 frames a second, one update of 0.1 s moves the animation on by one frame even while it
    // is hidden.
    player.Update(0.1f);
    EXPECT_EQ(animation.GetStepper().GetCurrent(), 1);
    // "stop" keeps the frame at 1 through the next update, and "start" carries on from there to
    // frame 2.
    player.GetObjects().at(1)->ExecuteCommand("stop");
    player.Update(0.1f);
    EXPECT_EQ(animation.GetStepper().GetCurrent(), 1);
    player.GetObjects().at(1)->ExecuteCommand("start");
    player.Update(0.1f);
    EXPECT_EQ(animation.GetStepper().GetCurrent(), 2);
}

TEST_F(MoviePlayerTest, AnimationsStepAtTheirCurveRate)
{
    for (int i = 1; i <= 4; ++i) {
        movietest::WritePicture("f" + std::to_string(i) + ".png", 4, 4, 255, 255, 255, 255);
    }
    // The resource names four frames, from first 1 with count 4 and the prefix "f", which are the
    // four files written above.
    const std::string resources
        = R"(<Resources><FrameAnimation id="f" path="" prefix="f" extension="png" first="1" count="4" step="1"/></Resources>)";
    struct Case {
        const char* pingpong;
        std::vector<int> frames;
    } cases[] = {
        { "false", { 0, 1, 2, 3, 0, 1, 2, 3 } },
        { "true", { 0, 1, 2, 3, 2, 1, 0, 1 } },
    };
    for (const Case& c : cases) {
        // With 10 frames a second and 0.1 s updates, each update shows the next frame. Ping-pong
        // turns at frame 3 and at frame 0 without showing either end frame twice.
        Play(Movie(Header(), resources + "<objects><animation id=\"a\" resId=\"f\" pingpong=\"" + c.pingpong + "\">"
                + Curve("fps", "0:10") + "</animation></objects>"));
        const auto& animation = static_cast<const MoviePlayerAnimation&>(Object(0));
        EXPECT_EQ(animation.IsPingPong(), std::string(c.pingpong) == "true");
        std::vector<int> frames;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            frames.push_back(animation.GetStepper().GetCurrent());
            player.Update(0.1f);
        }
        EXPECT_EQ(frames, c.frames) << c.pingpong;
        // A frame must have been resolved for the step the animation is on.
        EXPECT_NE(animation.GetCurrentFrame(), nullptr);
    }
}

TEST_F(MoviePlayerTest, ScriptCallsEachObjectsFunctionWithItsObjectAndTheProgress)
{
    Play(Movie(Header(10.0f, "bindedLua=\"movie.lua\""), R"(<objects>
            <picture id="mover" luaFunction="Move"/>
            <picture id="still"/>
        </objects>)"),
        R"(
seen = ""
function Init() initialised = true end
function Move(o, p)
    seen = o.id .. " " .. o.x .. " " .. o.xZoom
    o.x = 5 + p * 10
    o.y = -2
    o.xZoom = 2
    o.yZoom = 3
    o.angle = 30
end
)");
    // The first update runs Init once before any object function. After 0.1 s of a 10 s movie, p
    // is 0.01, so Move sets x to 5 + 0.01 x 10 = 5.1.
    player.Update(0.1f);
    lua_State* state = player.GetLuaState();
    EXPECT_EQ(LuaType(state, "initialised"), "boolean");
    const MoviePlayerLuaObject& lua = Object(0).GetLuaObject();
    EXPECT_FLOAT_EQ(lua.x, 5.1f);
    EXPECT_FLOAT_EQ(lua.y, -2.0f);
    EXPECT_FLOAT_EQ(lua.xZoom, 2.0f);
    EXPECT_FLOAT_EQ(lua.yZoom, 3.0f);
    EXPECT_FLOAT_EQ(lua.angle, 30.0f);
    EXPECT_EQ(lua.id, "mover");
    // Each call starts from no offsets.
    player.Update(0.1f);
    lua_getglobal(state, "seen");
    EXPECT_STREQ(lua_tostring(state, -1), "mover 0 1");
    lua_pop(state, 1);
    EXPECT_FLOAT_EQ(Object(1).GetLuaObject().x, 0.0f);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(MoviePlayerTest, AFailingFunctionStopsOnlyItsObjectAndIsLoggedOnce)
{
    Play(Movie(Header(10.0f, "bindedLua=\"movie.lua\""), R"(<objects>
            <picture id="bad1" luaFunction="Bad"/>
            <picture id="good" luaFunction="Count"/>
            <picture id="bad2" luaFunction="Bad"/>
            <picture id="nameless" luaFunction="Missing"/>
            <picture id="writer" luaFunction="WriteId"/>
        </objects>)"),
        std::string(kCountingScript) + R"(
function Bad(o, p) error("broken at " .. p) end
function WriteId(o, p) o.id = "other" end
)");
    // Five updates give five calls, and only the Count object keeps running through all of them.
    for (int i = 0; i < 5; ++i) {
        player.Update(0.1f);
    }
    EXPECT_EQ(LuaList(player.GetLuaState(), "times").size(), 5u);
    for (size_t i : { 0u, 2u, 3u, 4u }) {
        EXPECT_TRUE(Object(i).IsLuaDisabled()) << i;
    }
    EXPECT_FALSE(Object(1).IsLuaDisabled());
    // Once per function and movie, with the movie and the object named.
    const std::vector<std::string> errors = ErrorLines();
    // Only three lines: Bad is logged for bad1, and bad2's failure of the same function is held
    // back. Missing is logged because the function does not exist, and WriteId because it writes
    // the read-only id.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("LUA: Error calling [Bad]"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("movie.xml"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("bad1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("broken at"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("LUA: Error calling [Missing]"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("LUA: Error calling [WriteId]"), std::string::npos) << errors[2];
    // The read-only id kept its value.
    EXPECT_EQ(Object(4).GetLuaObject().id, "writer");

    // The next movie first counts what the last one did not repeat (the
    // second object of the failing function), then says its own errors again.
    player.Load("movie.xml");
    // The new load first logs the summary of the held-back failure, then the new movie's errors
    // again. That makes 3 old lines + 1 summary + 3 new = 7, with the summary at index 3.
    player.Update(0.1f);
    const std::vector<std::string> again = ErrorLines();
    ASSERT_EQ(again.size(), 7u);
    EXPECT_NE(again[3].find("repeated 1 times"), std::string::npos) << again[3];
    EXPECT_NE(again[3].find("Bad"), std::string::npos) << again[3];
    EXPECT_NE(again[4].find("LUA: Error calling [Bad]"), std::string::npos) << again[4];
}

TEST_F(MoviePlayerTest, WithoutAWorkingInitNoFunctionIsCalled)
{
    struct Case {
        const char* what;
        const char* script;
        const char* logged;
    } cases[] = {
        { "no Init", "times = {}\nfunction Count(o, p) times[#times + 1] = p end", "LUA: Error calling [Init]" },
        { "Init fails", "times = {}\nfunction Init() error('no') end\nfunction Count(o, p) times[#times + 1] = p end",
            "LUA: Error calling [Init]" },
        { "the script does not compile", "times = {} function Count(o, p", "LUA: Compile error" },
        { "the script fails", "times = {}\nerror('stop here')", "LUA: Execution error" },
    };
    // Four ways Init can fail: no Init, an Init that errors, a script that does not compile, and a
    // script that errors while it runs. Each writes exactly one new error line.
    for (const Case& c : cases) {
        const size_t before = ErrorLines().size();
        Play(Movie(Header(10.0f, "bindedLua=\"movie.lua\""), R"(<objects><picture id="p" luaFunction="Count">)"
                + Curve("x", "0:0:linear 10:100:linear") + "</picture></objects>"),
            c.script);
        player.Update(0.1f);
        // Init is still pending after the update, and no object function is called while it is.
        EXPECT_TRUE(player.IsInitPending()) << c.what;
        EXPECT_TRUE(LuaList(player.GetLuaState(), "times").empty()) << c.what;
        // The curves play all the same.
        EXPECT_NEAR(Object(0).GetInterpolator().GetX(), 1.0f, 1e-4f) << c.what;
        const std::vector<std::string> errors = ErrorLines();
        ASSERT_EQ(errors.size(), before + 1) << c.what;
        EXPECT_NE(errors.back().find(c.logged), std::string::npos) << errors.back();
    }
    // A movie that names no script has none.
    Play(Movie(Header(), R"(<objects><picture id="p" luaFunction="Count"/></objects>)"));
    // Without bindedLua no script is loaded, even though the object names a function.
    EXPECT_FALSE(player.HasScript());
}

TEST_F(MoviePlayerTest, AScriptThatNeverReturnsIsStoppedAndLoggedAndTheMoviePlays)
{
    struct Case {
        const char* what;
        const char* script;
        const char* logged;
        // counted is false in the first two cases, because a hang in the file or in Init leaves
        // Init pending and no function runs.
        bool counted; // whether the object of a working function still runs
    } cases[] = {
        { "the file", "times = {}\nwhile true do end", "LUA: Execution error", false },
        { "Init", "times = {}\nfunction Init() while true do end end\nfunction Count(o, p) times[#times + 1] = p end",
            "LUA: Error calling [Init]", false },
        { "an object's function",
            "times = {}\nfunction Init() end\nfunction Count(o, p) times[#times + 1] = p end\n"
            "function Spin(o, p) local n = 0 while true do n = n + 1 end end",
            "LUA: Error calling [Spin]", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = ErrorLines().size();
        Play(Movie(Header(10.0f, "bindedLua=\"movie.lua\""),
                 R"(<objects><picture id="spin" luaFunction="Spin"/><picture id="p" luaFunction="Count"/></objects>)"),
            c.script);
        // Two updates are made, and still only one new error line is expected. In the last case
        // Count runs on both, giving two entries, while Spin is stopped after running for more
        // than 1 second.
        player.Update(0.1f);
        player.Update(0.1f);
        EXPECT_EQ(LuaList(player.GetLuaState(), "times").size(), c.counted ? 2u : 0u);
        const std::vector<std::string> errors = ErrorLines();
        ASSERT_EQ(errors.size(), before + 1);
        EXPECT_NE(errors.back().find(c.logged), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find("The script was stopped: it ran for more than 1 seconds"), std::string::npos)
            << errors.back();
    }
}

TEST_F(MoviePlayerTest, TheLuaStateAndItsGlobalsOutliveAMovie)
{
    Play(Movie(Header(10.0f, "bindedLua=\"movie.lua\""), R"(<objects><picture id="p" luaFunction="Keep"/></objects>)"),
        "kept = 42\nfunction Init() end\nfunction Keep(o, p) saved = o; o.x = 7 end");
    // Keep stores its Lua object in the global saved and sets that object's x to 7.
    player.Update(0.1f);
    WriteWholeFile("second.lua", "function Init() end\nfunction Look(o, p) looked = saved.x + kept end");
    WriteWholeFile("second.xml",
        Movie(Header(10.0f, "bindedLua=\"second.lua\""), R"(<objects><picture id="q" luaFunction="Look"/></objects>)"));
    // Loading the second movie replaces the first movie's objects but keeps the Lua state, so kept
    // and saved are still there for Look.
    player.Load("second.xml");
    player.Update(0.1f);
    lua_State* state = player.GetLuaState();
    EXPECT_EQ(LuaNumber(state, "kept"), 42.0);
    // The first movie's object went with its movie; the Lua object it kept
    // lives on in Lua.
    EXPECT_EQ(LuaNumber(state, "looked"), 49.0);
    EXPECT_TRUE(ErrorLines().empty());
}

// --- Drawing ------------------------------------------------------------------------------

class MovieDrawTest : public MoviePlayerTest {
protected:
    // The draws of the picture "ball.png" (20 x 12, in a texture of 32 x 16).
    std::vector<FakeGfxRecord::Draw> BallDraws() const
    {
        // FindTexture's result is dereferenced, so this may only be called once a movie with a
        // "ball" texture resource is loaded.
        return movietest::DrawsOf(record, Handle(*player.GetResources().FindTexture("ball")));
    }

    std::string BallMovie(const std::string& header, const std::string& curves)
    {
        movietest::WritePicture("ball.png", 20, 12, 255, 255, 255, 255);
        return Movie(header, R"(<Resources><texture id="ball" path="ball.png"/></Resources>
            <objects><picture id="p" resId="ball">)" + curves + "</picture></objects>");
    }
};

TEST_F(MovieDrawTest, APictureCoversItsTextureTurnedAndZoomedAboutItsPivot)
{
    Play(BallMovie(Header(),
        Curve("x", "0:100") + Curve("y", "0:200") + Curve("centerX", "0:10") + Curve("centerY", "0:6")
            + Curve("xZoom", "0:2") + Curve("yZoom", "0:3") + Curve("angle", "0:90") + Curve("alpha", "0:0.5")));
    // An update of 0 s applies the curves' values at progress 0 before the draw.
    player.Update(0.0f);
    record.draws.clear();
    player.Draw(0, 1.0f);
    const std::vector<FakeGfxRecord::Draw> draws = BallDraws();
    ASSERT_EQ(draws.size(), 1u);
    const FakeGfxRecord::Draw& draw = draws[0];
    // The quad spans the texture, not the picture.
    float right = 0.0f;
    float top = 0.0f;
    // The largest vertex coordinates give the quad's extent in object space.
    for (const Platform::GfxVertex& v : draw.vertices) {
        right = std::max(right, v.x);
        top = std::max(top, v.y);
    }
    EXPECT_FLOAT_EQ(right, 32.0f);
    EXPECT_FLOAT_EQ(top, 16.0f);
    // The pivot lands on the position; one point along x goes 2 up (a
    // quarter turn left), one along y 3 left.
    const FPoint pivot = WorldPoint(draw, 10.0f, 6.0f);
    EXPECT_NEAR(pivot.x, 100.0f, 1e-3f);
    EXPECT_NEAR(pivot.y, 200.0f, 1e-3f);
    const FPoint alongX = WorldPoint(draw, 11.0f, 6.0f);
    EXPECT_NEAR(alongX.x, 100.0f, 1e-3f);
    EXPECT_NEAR(alongX.y, 202.0f, 1e-3f);
    const FPoint alongY = WorldPoint(draw, 10.0f, 7.0f);
    EXPECT_NEAR(alongY.x, 97.0f, 1e-3f);
    EXPECT_NEAR(alongY.y, 200.0f, 1e-3f);
    // Alpha 0.5 x 255 is 127.5, and the colour's top byte holds 127.
    EXPECT_EQ(draw.vertices[0].color >> 24, 127u);
    // Everything pushed is popped again.
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), 0u);
    EXPECT_EQ(g_renderDevice.GetAlphaStackDepth(), 1u);
    EXPECT_EQ(g_renderDevice.GetMatrixMode(), RenderDevice::World);
}

TEST_F(MovieDrawTest, ZoomsAndOpacityAreHeldWithinTheirRange)
{
    struct Case {
        const char* zoom;
        const char* alpha;
        float xScale;
        uint32_t alphaByte;
    } cases[] = {
        { "0", "1.5", 0.001f, 255u },
        { "-4", "0.6", 0.001f, 153u },
        { "0.5", "0.2", 0.5f, 51u },
    };
    for (const Case& c : cases) {
        // Zooms of 0 and -4 are raised to 0.001. Alpha is held to at most 1, so 1.5 gives 255,
        // while 0.6 gives 153 and 0.2 gives 51.
        Play(BallMovie(Header(), Curve("xZoom", std::string("0:") + c.zoom) + Curve("alpha", std::string("0:") + c.alpha)));
        player.Update(0.0f);
        record.draws.clear();
        player.Draw(0, 1.0f);
        const std::vector<FakeGfxRecord::Draw> draws = BallDraws();
        ASSERT_EQ(draws.size(), 1u) << c.zoom;
        // The x scale is measured as the world distance between object points (0, 0) and (1, 0).
        EXPECT_NEAR(WorldPoint(draws[0], 1.0f, 0.0f).x - WorldPoint(draws[0], 0.0f, 0.0f).x, c.xScale, 1e-6f) << c.zoom;
        EXPECT_EQ(draws[0].vertices[0].color >> 24, c.alphaByte) << c.alpha;
    }
}

TEST_F(MovieDrawTest, TheLuaOffsetsAddToTheCurves)
{
    WriteWholeFile("movie.lua", "function Init() end\nfunction Nudge(o, p) o.x = 5; o.y = 7; o.xZoom = 2; o.angle = 90 end");
    movietest::WritePicture("ball.png", 20, 12, 255, 255, 255, 255);
    Play(Movie(Header(10.0f, "bindedLua=\"movie.lua\""), R"(<Resources><texture id="ball" path="ball.png"/></Resources>
        <objects><picture id="p" resId="ball" luaFunction="Nudge">)"
            + Curve("x", "0:100") + Curve("y", "0:50") + Curve("xZoom", "0:3") + "</picture></objects>"));
    player.Update(0.1f);
    record.draws.clear();
    player.Draw(0, 1.0f);
    const std::vector<FakeGfxRecord::Draw> draws = BallDraws();
    ASSERT_EQ(draws.size(), 1u);
    const FPoint origin = WorldPoint(draws[0], 0.0f, 0.0f);
    // The Lua offsets add to the curves: x 100 + 5 = 105 and y 50 + 7 = 57. The quarter turn comes
    // only from Lua.
    EXPECT_NEAR(origin.x, 105.0f, 1e-3f);
    EXPECT_NEAR(origin.y, 57.0f, 1e-3f);
    // Zoom 3 x 2 along x, turned a quarter: one point along x goes 6 up.
    const FPoint alongX = WorldPoint(draws[0], 1.0f, 0.0f);
    EXPECT_NEAR(alongX.x, 105.0f, 1e-3f);
    EXPECT_NEAR(alongX.y, 63.0f, 1e-3f);
}

TEST_F(MovieDrawTest, TheMovieZoomsAboutItsFramesCentreAndMovesUpByTheOffset)
{
    struct Case {
        int yOffset;
        float scale;
        FPoint atOrigin; // where the object's point (0, 0) lands
    } cases[] = {
        { 0, 1.0f, FPoint(150.0f, 100.0f) },
        { -15, 1.0f, FPoint(150.0f, 85.0f) },
        // Frame (50, 20) 400 x 300: centre (250, 170).
        { 0, 0.5f, FPoint(200.0f, 135.0f) },
        { 10, 0.8f, FPoint(170.0f, 122.0f) },
    };
    for (const Case& c : cases) {
        Play(BallMovie("duration=\"10\" x=\"50\" y=\"20\" width=\"400\" height=\"300\" frameCount=\"11\"",
            Curve("x", "0:150") + Curve("y", "0:100")));
        player.Update(0.0f);
        record.draws.clear();
        // Each coordinate is zoomed about the frame's centre after the offset is added to y. For
        // 10 and 0.8, x is 250 + (150 - 250) x 0.8 = 170 and y is 170 + (100 + 10 - 170) x 0.8 =
        // 122.
        player.Draw(c.yOffset, c.scale);
        const std::vector<FakeGfxRecord::Draw> draws = BallDraws();
        ASSERT_EQ(draws.size(), 1u);
        const FPoint origin = WorldPoint(draws[0], 0.0f, 0.0f);
        EXPECT_NEAR(origin.x, c.atOrigin.x, 1e-3f) << c.yOffset << " " << c.scale;
        EXPECT_NEAR(origin.y, c.atOrigin.y, 1e-3f) << c.yOffset << " " << c.scale;
        // The world matrices pushed for each case are popped again.
        EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), 0u);
    }
}

TEST_F(MovieDrawTest, InFullScreenTheViewportIsTheLogicalScreenAndTheStacksAreAsBefore)
{
    // The device is recreated in full screen over a fake 1280 x 720 desktop, with the world matrix
    // mode selected, so the draw can be checked against the stack depths taken just before it.
    g_renderDevice.Release();
    record.desktopWidth = 1280;
    record.desktopHeight = 720;
    g_renderDevice.SetFullScreen(true);
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 0));
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    Play(BallMovie(Header(), Curve("x", "0:10")));
    player.Update(0.0f);
    const size_t projections = g_renderDevice.GetMatrixStackDepth(RenderDevice::Projection);
    const size_t worlds = g_renderDevice.GetMatrixStackDepth(RenderDevice::World);
    player.Draw(0, 1.0f);
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::Projection), projections);
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), worlds);
    EXPECT_EQ(g_renderDevice.GetMatrixMode(), RenderDevice::World);
    // 4:3 of 720 lines is 960 pixels, centred (the device rounds down).
    EXPECT_NEAR(g_renderDevice.GetViewport().x, 160, 1);
    EXPECT_NEAR(g_renderDevice.GetViewport().width, 960, 1);
}

TEST_F(MovieDrawTest, AHiddenObjectOrAResourceOfAnotherKindDrawsNothing)
{
    movietest::WritePicture("ball.png", 20, 12, 255, 255, 255, 255);
    Play(Movie(Header(), R"(<Resources><texture id="ball" path="ball.png"/>
            <Effect id="fire"><ParticleSystem numOfParticles="2" lifeInitial="1"/></Effect></Resources>
        <objects>
            <picture id="hidden" resId="ball"><triggers><trigger t="0" command="hide"/></triggers></picture>
            <picture id="effectAsPicture" resId="fire"/>
            <picture id="unknown" resId="nothing"/>
            <animation id="pictureAsAnimation" resId="ball"/>
            <text id="pictureAsText" resId="ball"/>
            <effect id="pictureAsEffect" resId="ball"/>
        </objects>)"));
    // The hidden picture fires its hide at the first step. Every other object has either a missing
    // resource or one of the wrong kind, so there is nothing to draw.
    player.Update(0.0f);
    record.draws.clear();
    player.Draw(0, 1.0f);
    EXPECT_TRUE(record.draws.empty());
    EXPECT_EQ(static_cast<const MoviePlayerPicture&>(Object(1)).GetTexture(), nullptr);
    EXPECT_EQ(static_cast<const MoviePlayerAnimation&>(Object(3)).GetCurrentFrame(), nullptr);
    EXPECT_EQ(static_cast<const MoviePlayerText&>(Object(4)).GetTexture(), nullptr);
    EXPECT_TRUE(static_cast<const MoviePlayerEffect&>(Object(5)).GetEffect().emitters.empty());
    // None of them steps into what is not there.
    player.Update(1.0f);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(MovieDrawTest, AnEffectsEmitterFollowsItsCurvesInTheObjectsFrame)
{
    Play(Movie(Header(), R"(<Resources><Effect id="fire">
            <ParticleSystem numOfParticles="8" lifeInitial="1" startTime="0.5" bornTime="0"/></Effect></Resources>
        <objects><effect id="e" resId="fire">)"
            + Curve("x", "0:100") + Curve("y", "0:50") + Curve("angle", "0:90") + Curve("xZoom", "0:2")
            + Curve("yZoom", "0:4") + Curve("centerX", "0:5") + Curve("centerY", "0:6")
            + Curve("emitterPosX", "0:100 10:80") + Curve("emitterPosY", "0:70") + "</effect></objects>"));
    const ParticleEffect& effect = static_cast<const MoviePlayerEffect&>(Object(0)).GetEffect();
    // Placed before the first step and restarted there: the emitter 20
    // points above the object, a quarter turn left, is 20 along its x,
    // halved by the zoom.
    EXPECT_NEAR(effect.posX, 15.0f, 1e-3f);
    EXPECT_NEAR(effect.posY, 6.0f, 1e-3f);
    ASSERT_EQ(effect.emitters.size(), 1u);
    EXPECT_NEAR(effect.emitters[0].position.x, 15.0f, 1e-3f);
    // Half way the emitter has moved 10 to the left, which is 10 along the
    // object's y, quartered by its zoom.
    player.Step(5.0f);
    EXPECT_NEAR(effect.posX, 15.0f, 1e-3f);
    EXPECT_NEAR(effect.posY, 8.5f, 1e-3f);
    // The effect's own clock has advanced along with the movie.
    EXPECT_GT(effect.time, 0.0f);
    // "stop" lets the emitters end, "start" starts them again.
    player.GetObjects().at(0)->ExecuteCommand("stop");
    EXPECT_FALSE(effect.emitters[0].respawn);
    player.GetObjects().at(0)->ExecuteCommand("start");
    EXPECT_EQ(effect.time, 0.0f);
}

} // namespace
