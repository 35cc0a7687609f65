// The start of the game: the progress frames the loading steps draw, the
// branding splashes of the start-up loop and the loading picture that asks
// for a click.
#include "screens/loading_screen.h"
#include "screens/start_screens.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/message_manager.h"
#include "state/game_info.h"
#include "tests/engine/render/image_test_support.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace screenstest {
namespace {

// The pictures of the loading screen in the test's folder: small ones of
// their own sizes, and "LoadScreen.xml" with `stones` stones, stone i a
// 10 x 10 picture at x 100 + 20 i, 40 from the top.
void WriteLoadScreenFiles(int stones)
{
    // Picture files live under textures/Local below the working folder, while LoadScreen.xml and
    // the stone pictures sit in the folder itself.
    std::filesystem::create_directories("textures/Local");
    texturetest::WriteFilledPng("textures/Local/LoadingFon.png", 64, 32, 10, 20, 30, 255);
    texturetest::WriteFilledPng("textures/Local/Loading.png", 40, 20, 200, 200, 200, 255);
    texturetest::WriteFilledPng("textures/Local/LogoText.png", 32, 16, 250, 220, 100, 255);
    std::ofstream xml("LoadScreen.xml");
    xml << "<LoadScreen>";
    for (int i = 0; i < stones; ++i) {
        const std::string file = "stone" + std::to_string(i) + ".png";
        // Each stone's red value is 30 i, so seven stones run from 0 to 180.
        texturetest::WriteFilledPng(file, 10, 10, static_cast<uint8_t>(30 * i), 90, 90, 255);
        xml << "<Stone stoneTex=\"" << file << "\"><stonePos x=\"" << 100 + 20 * i << "\" y=\"40\"/></Stone>";
    }
    xml << "</LoadScreen>";
}

// What a test changes of the game state's start-up fields, put back after it.
class StartUpState {
public:
    // gameInfo is global, so the five fields are copied first and put back in the destructor. The
    // constructor forces a normal, non-screensaver start with progress on and an empty screen
    // mode, while the call counters are left for each test to set.
    StartUpState()
        : m_screensaver(gameInfo.isScreensaver)
        , m_progressOn(gameInfo.loadingProgressOn)
        , m_counted(gameInfo.loadCallsCounted)
        , m_number(gameInfo.loadCallsNumber)
        , m_mode(gameInfo.screenMode)
    {
        gameInfo.isScreensaver = false;
        gameInfo.loadingProgressOn = true;
        gameInfo.screenMode = ScreenModeEmpty;
    }
    ~StartUpState()
    {
        gameInfo.isScreensaver = m_screensaver;
        gameInfo.loadingProgressOn = m_progressOn;
        gameInfo.loadCallsCounted = m_counted;
        gameInfo.loadCallsNumber = m_number;
        gameInfo.screenMode = m_mode;
    }
    StartUpState(const StartUpState&) = delete;
    StartUpState& operator=(const StartUpState&) = delete;

private:
    bool m_screensaver;
    bool m_progressOn;
    int m_counted;
    int m_number;
    int m_mode;
};

// As members, state and log are built anew for every test, so each test starts with the forced
// start-up fields and a fresh log capture.
class StartScreensFixture : public ShopFixture {
protected:
    // The draws of a picture since the last TakeDraws.
    std::vector<FakeGfxRecord::Draw> DrawsOf(const RectangleTexture* picture) const
    {
        std::vector<FakeGfxRecord::Draw> found;
        // A picture that was never loaded, as in screensaver mode, has no draws.
        if (picture == nullptr) {
            return found;
        }
        for (const auto& draw : record.draws) {
            // Draws are matched by the picture's handle and kept in the order they were recorded.
            if (draw.texture == Handle(*picture)) {
                found.push_back(draw);
            }
        }
        return found;
    }
    // Where a draw's lower-left corner lands on the logical screen; the
    // progress frame draws inside the logical screen's ortho, whose world
    // matrix starts at (-400, -300).
    static FPoint OnScreen(const FakeGfxRecord::Draw& draw, bool inOrtho)
    {
        const FPoint corner = Corner(draw);
        // Example: a draw at world (-400, -300) inside the ortho lands on the screen at (0, 0).
        return inOrtho ? FPoint(corner.x + 400.0f, corner.y + 300.0f) : corner;
    }

    StartUpState state;
    LogLines log;
};

// --- The progress frames -------------------------------------------------------------

class LoadingProgressTest : public StartScreensFixture {
protected:
    // One step with `done` steps drawn before and the last start-up's count;
    // the alpha of each stone drawn, in stone order (-1 for a stone not
    // drawn).
    std::vector<int> StoneAlphasOfStep(LoadingScreen& screen, int done, int callsNumber)
    {
        // The counters are set right before the step, and TakeDraws drops earlier draws, so only
        // this step's frame is inspected.
        gameInfo.loadCallsCounted = done;
        gameInfo.loadCallsNumber = callsNumber;
        TakeDraws();
        screen.Step();
        std::vector<int> alphas;
        for (const LoadScreenStone& stone : screen.GetPictures().stones) {
            const auto draws = DrawsOf(stone.picture.get());
            // A stone absent from the frame reads -1; a stone that was drawn reads the alpha of
            // its single draw, which the next line checks.
            alphas.push_back(draws.empty() ? -1 : AlphaOf(draws.front()));
            EXPECT_LE(draws.size(), 1u);
        }
        return alphas;
    }
};

TEST_F(LoadingProgressTest, TheStonesFillAsTheStepsOfTheLastStartUpAreReached)
{
    WriteLoadScreenFiles(7);
    // -1 marks a stone not drawn in the frame.
    const int x = -1;
    const struct {
        const char* name;
        int done;
        int callsNumber;
        std::vector<int> alphas;
    } cases[] = {
        { "half way: three full and the fourth half", 7, 14, { 255, 255, 255, 127, x, x, x } },
        { "a larger count stops short of seven", 20, 1000, { 35, x, x, x, x, x, x } },
        { "a smaller count fills them all early", 6, 5, { 255, 255, 255, 255, 255, 255, 255 } },
        { "the first step", 0, 14, { 0, x, x, x, x, x, x } },
        { "no count known: the first step shows no stone", 0, 0, { 0, x, x, x, x, x, x } },
        { "no count known: every later step all seven", 1, 0, { 255, 255, 255, 255, 255, 255, 255 } },
    };
    for (const auto& c : cases) {
        // The first step of a start-up always shows its frame.
        LoadingScreen screen;
        screen.Init();
        ASSERT_EQ(screen.GetPictures().stones.size(), 7u);
        const int presents = record.presents;
        EXPECT_EQ(StoneAlphasOfStep(screen, c.done, c.callsNumber), c.alphas) << c.name;
        EXPECT_EQ(record.presents, presents + 1) << c.name << ": one whole frame";
        // Every step adds one to the done counter, whatever it drew.
        EXPECT_EQ(gameInfo.loadCallsCounted, c.done + 1) << c.name;
        EXPECT_EQ(gameInfo.loadCallsNumber, c.callsNumber) << c.name << ": the last count is kept for the save";
    }
}

TEST_F(LoadingProgressTest, AStepPresentsAFrameOnlyWhenTheStonesLookDifferent)
{
    const struct {
        const char* name;
        int stones;
        int steps;
        int callsNumber;
        int presents;
    } cases[] = {
        // Ten steps to an eighth of a stone's fade: 56 looks, the last with
        // six stones standing and the seventh at seven eighths; the steps
        // past the count add the frame of all seven standing.
        { "seven stones", 7, 600, 560, 57 },
        { "steps too few for every eighth", 7, 7, 14, 7 },
        { "five stones: the frame stops changing when they stand", 5, 600, 560, 41 },
        { "no stones: every frame would repeat the first", 0, 600, 560, 1 },
    };
    // With a count of 560, each stone takes 560 / 7 = 80 steps and each eighth of a stone 10, so
    // seven stones give 56 looks. At a count of 14, each step adds half a stone, so all seven
    // steps differ. Five stones still fill at 80 steps each: they stand by step 400 after 40
    // looks, and one more frame shows all five standing.
    for (const auto& c : cases) {
        WriteLoadScreenFiles(c.stones);
        LoadingScreen screen;
        screen.Init();
        // The counter starts at zero so the loop walks the count from its first step.
        gameInfo.loadCallsCounted = 0;
        gameInfo.loadCallsNumber = c.callsNumber;
        const int presents = record.presents;
        for (int step = 0; step < c.steps; ++step) {
            screen.Step();
        }
        EXPECT_EQ(record.presents - presents, c.presents) << c.name;
        EXPECT_EQ(gameInfo.loadCallsCounted, c.steps) << c.name << ": every step counts";
    }

    // Every stone is shown standing: the step that completes it presents.
    WriteLoadScreenFiles(7);
    LoadingScreen screen;
    screen.Init();
    gameInfo.loadCallsNumber = 560;
    for (int stone = 1; stone <= 7; ++stone) {
        // The first Step brings the counter to stone x 80, where that stone's share is exactly
        // whole: stone 3 is drawn at 240, and 240 / 560 x 7 = 3. Only the second step's draws are
        // kept.
        gameInfo.loadCallsCounted = stone * 80 - 1;
        screen.Step();
        TakeDraws();
        screen.Step();
        const auto draws = DrawsOf(screen.GetPictures().stones[static_cast<size_t>(stone - 1)].picture.get());
        ASSERT_EQ(draws.size(), 1u) << stone;
        EXPECT_EQ(AlphaOf(draws.front()), 255) << stone;
    }
}

TEST_F(LoadingProgressTest, AFrameShowsTheBackgroundLogoCaptionAndStonesInTheirPlaces)
{
    WriteLoadScreenFiles(7);
    LoadingScreen screen;
    screen.Init();
    // With 14 of 14 done every stone stands, so each one is drawn in the frame.
    gameInfo.loadCallsCounted = 14;
    gameInfo.loadCallsNumber = 14;
    TakeDraws();
    screen.Step();
    const LoadScreenPictures& pictures = screen.GetPictures();
    const auto background = DrawsOf(pictures.background.get());
    const auto logo = DrawsOf(pictures.logo.get());
    const auto caption = DrawsOf(pictures.caption.get());
    ASSERT_EQ(background.size(), 1u);
    ASSERT_EQ(logo.size(), 1u);
    ASSERT_EQ(caption.size(), 1u);
    // Drawn in that order, under the stones.
    EXPECT_EQ(record.draws.front().texture, background.front().texture);
    // Positions are taken on the 800 x 600 logical screen, after the ortho's (-400, -300) offset
    // is undone.
    EXPECT_EQ(OnScreen(background.front(), true), FPoint(0, 0));
    EXPECT_EQ(OnScreen(logo.front(), true), FPoint(250, 414));
    // 40 x 20, centred on (400, 50).
    EXPECT_EQ(OnScreen(caption.front(), true), FPoint(380, 40));
    for (size_t i = 0; i < pictures.stones.size(); ++i) {
        const auto stone = DrawsOf(pictures.stones[i].picture.get());
        ASSERT_EQ(stone.size(), 1u) << i;
        // Each stone keeps its x of 100 + 20 i from the file, and all of them share the on-screen
        // y of 559.
        EXPECT_EQ(OnScreen(stone.front(), true), FPoint(100.0f + 20.0f * static_cast<float>(i), 559.0f)) << i;
    }
    // One clear for the one frame.
    EXPECT_EQ(record.clears, 1);
}

TEST_F(LoadingProgressTest, WithFewerStonesInTheFileOnlyThoseAreDrawn)
{
    WriteLoadScreenFiles(5);
    LoadingScreen screen;
    screen.Init();
    const int x = -1;
    // Stones fill on the scale of seven even when the file has five. 10 of 14 is five stones, so
    // all five stand; 8 of 14 is four, leaving the fifth at 0; 2 of 14 is one, with the second at
    // 0.
    EXPECT_EQ(StoneAlphasOfStep(screen, 10, 14), std::vector<int>({ 255, 255, 255, 255, 255 }));
    // The same screen is stepped each time, so each frame is compared with the one before it: 14
    // of 14 looks like 10 of 14 and is not drawn.
    EXPECT_EQ(StoneAlphasOfStep(screen, 14, 14), std::vector<int>({ x, x, x, x, x }))
        << "all five still standing: the frame would repeat the last one";
    EXPECT_EQ(StoneAlphasOfStep(screen, 8, 14), std::vector<int>({ 255, 255, 255, 255, 0 }));
    EXPECT_EQ(StoneAlphasOfStep(screen, 2, 14), std::vector<int>({ 255, 0, x, x, x }));
}

TEST_F(LoadingProgressTest, WithoutItsFileTheFrameHasNoStonesAndOneLogLine)
{
    // The pictures are still written, so only the stone layout is missing.
    WriteLoadScreenFiles(0);
    std::filesystem::remove("LoadScreen.xml");
    // Earlier log lines are dropped, so the count below covers Init alone.
    log.Take();
    LoadingScreen screen;
    screen.Init();
    EXPECT_TRUE(screen.GetPictures().stones.empty());
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("LoadScreen.xml"), std::string::npos) << lines.front();
    screen.Step();
    // Even without stones, the frame is still presented with its background.
    EXPECT_EQ(record.presents, 1);
    EXPECT_EQ(DrawsOf(screen.GetPictures().background.get()).size(), 1u);
}

TEST_F(LoadingProgressTest, NothingIsDrawnOrCountedInScreensaverModeWhenOffBeforeInitOrAfterRelease)
{
    // None of the four cases that follow may present or count: a screen never initialised, the
    // screensaver, progress switched off, and a step after Release.
    WriteLoadScreenFiles(7);
    gameInfo.loadCallsCounted = 3;
    gameInfo.loadCallsNumber = 14;
    {
        LoadingScreen notInitialised;
        notInitialised.Step();
    }
    {
        gameInfo.isScreensaver = true;
        LoadingScreen screensaver;
        screensaver.Init();
        EXPECT_EQ(screensaver.GetPictures().background, nullptr) << "the screensaver loads no picture";
        screensaver.Step();
        gameInfo.isScreensaver = false;
    }
    LoadingScreen screen;
    screen.Init();
    gameInfo.loadingProgressOn = false;
    screen.Step();
    gameInfo.loadingProgressOn = true;
    screen.Release();
    screen.Step();
    EXPECT_EQ(record.presents, 0);
    // The counters keep the values set above, so no step counted.
    EXPECT_EQ(gameInfo.loadCallsCounted, 3);
    EXPECT_EQ(gameInfo.loadCallsNumber, 14);
}

TEST_F(LoadingProgressTest, ReleaseLetsThePicturesGoOnceAndSwitchesTheGameStateToLoading)
{
    WriteLoadScreenFiles(7);
    LoadingScreen screen;
    screen.Init();
    // Handles are collected before Release, because Release empties the picture lists.
    std::vector<Platform::GfxTexture> handles = { Handle(*screen.GetPictures().background),
        Handle(*screen.GetPictures().caption), Handle(*screen.GetPictures().logo) };
    for (const LoadScreenStone& stone : screen.GetPictures().stones) {
        handles.push_back(Handle(*stone.picture));
    }
    screen.Release();
    for (Platform::GfxTexture handle : handles) {
        // Each released handle must be gone from the recorded textures.
        EXPECT_EQ(record.textures.count(handle), 0u) << handle;
    }
    EXPECT_TRUE(screen.GetPictures().stones.empty());
    EXPECT_FALSE(gameInfo.loadingProgressOn);
    EXPECT_EQ(gameInfo.screenMode, ScreenModeLoading);

    // The state is changed by hand, so a second Release that did anything would show up here.
    gameInfo.screenMode = ScreenModeMenu;
    gameInfo.loadingProgressOn = true;
    screen.Release();
    EXPECT_EQ(gameInfo.screenMode, ScreenModeMenu) << "a second release does nothing";
    EXPECT_TRUE(gameInfo.loadingProgressOn);

    // A new start-up in the same process shows the frames again.
    screen.Init();
    screen.Step();
    EXPECT_EQ(record.presents, 1);
}

TEST_F(LoadingProgressTest, OnAWideBackBufferTheFrameIsCentred)
{
    WriteLoadScreenFiles(1);
    UseBackBuffer(1280, 600, true);
    LoadingScreen screen;
    screen.Init();
    TakeDraws();
    screen.Step();
    const auto background = DrawsOf(screen.GetPictures().background.get());
    ASSERT_EQ(background.size(), 1u);
    // A 1280-wide back buffer with the 800 x 600 logical screen centred gives a viewport starting
    // at (1280 - 800) / 2 = 240.
    EXPECT_EQ(background.front().viewport.x, 240);
    EXPECT_EQ(background.front().viewport.width, 800);
}

// --- Splashes -------------------------------------------------------------------------

class SplashesTest : public StartScreensFixture {
protected:
    void SetUp() override
    {
        StartScreensFixture::SetUp();
        // No stones are needed, but the loading pictures still have to exist.
        WriteLoadScreenFiles(0);
        std::filesystem::create_directories("textures/Common");
        texturetest::WriteFilledPng("textures/Common/ws_loading_left.png", 16, 64, 1, 2, 3, 255);
        texturetest::WriteFilledPng("textures/Common/ws_loading_right.png", 16, 64, 1, 2, 3, 255);
        // The branding folder is one level above the working folder, and TearDown removes it after
        // each test.
        std::filesystem::create_directories("../screenbranding");
        texturetest::WriteFilledPng("../screenbranding/loading_wide.png", 48, 24, 90, 10, 10, 255);
        for (const char* name : { "loading.jpg", "splash2.jpg", "splash3.jpg" }) {
            imagetest::WriteJpeg(std::string("../screenbranding/") + name, 32, 24, 3,
                std::vector<uint8_t>(32 * 24 * 3, 90));
        }
    }
    void TearDown() override
    {
        std::filesystem::remove_all("../screenbranding");
        StartScreensFixture::TearDown();
    }

    // The stages the widget goes through in steps of dt until it is done
    // or `seconds` have passed, each once.
    static std::vector<int> Stages(SplashesWidget& splashes, float seconds, float dt = 0.05f)
    {
        std::vector<int> stages { splashes.GetStage() };
        // t advances in float steps of dt, and the loop also stops once the widget reports Done,
        // so Done is the last stage recorded.
        for (float t = 0.0f; t < seconds && splashes.GetStage() != SplashesWidget::Done; t += dt) {
            splashes.Update(dt);
            // Only changes are appended, so each stage appears once even over many updates.
            if (splashes.GetStage() != stages.back()) {
                stages.push_back(splashes.GetStage());
            }
        }
        return stages;
    }
};

// Notes the end of the splash loop.
class SplashLoopLinks : public controlstest::RecordingScreenLinks {
public:
    // Counts each end of the loop, so a test can check that it comes exactly once.
    void EndSplashLoop() override { ++ends; }
    int ends = 0;
};

TEST_F(SplashesTest, EachPictureFadesInStaysAndFadesOutThenTheLoadingPictureEndsTheLoop)
{
    SplashLoopLinks links;
    SplashesWidget splashes("Splashes", 2);
    // With two splashes, the stages run 0 and 1 for the pictures, then 100 for the loading picture
    // and 101 for done. Drawing the done stage ends the loop once.
    EXPECT_EQ(Stages(splashes, 20.0f), std::vector<int>({ 0, 1, 100, 101 }));
    splashes.Draw();
    EXPECT_EQ(links.ends, 1);

    // The first picture: half a second in, 3.5 s from the start of the
    // fade-in to the fade-out, half a second out.
    SplashesWidget timed("Splashes", 1);
    // A quarter second into a half-second fade-in gives a fade of 0.5.
    timed.Update(0.25f);
    EXPECT_TRUE(timed.IsFading());
    EXPECT_FLOAT_EQ(timed.GetFade(), 0.5f);
    timed.Update(0.25f);
    EXPECT_FALSE(timed.IsFading());
    // Twelve more quarter seconds reach 3.5 s from the start, still before the fade-out.
    for (int i = 0; i < 12; ++i) {
        timed.Update(0.25f);
    }
    EXPECT_FALSE(timed.IsFading()) << "at 3.5 s";
    timed.Update(0.25f);
    EXPECT_TRUE(timed.IsFadingOut());
    // The fade-out lasts half a second. With one splash the loading picture follows, and half a
    // second later the widget is done.
    timed.Update(0.5f);
    EXPECT_EQ(timed.GetStage(), SplashesWidget::LoadingPicture);
    timed.Update(0.5f);
    EXPECT_EQ(timed.GetStage(), SplashesWidget::Done);
    // timed is never drawn, so the count stays at the first widget's single end.
    EXPECT_EQ(links.ends, 1) << "the loop ends when the done stage is drawn";
}

TEST_F(SplashesTest, WithoutSplashesTheLoadingPictureComesFirst)
{
    SplashesWidget splashes("Splashes", 0);
    EXPECT_EQ(splashes.GetStage(), SplashesWidget::LoadingPicture);
    EXPECT_EQ(Stages(splashes, 5.0f), std::vector<int>({ 100, 101 }));
}

TEST_F(SplashesTest, AClickDuringAFadeDoesNothingAndBetweenFadesStartsTheFadeOut)
{
    SplashesWidget splashes("Splashes", 3);
    splashes.Update(0.2f);
    // At 0.2 s the fade-in is still running: MouseDown reports the click as handled, yet it starts
    // nothing.
    EXPECT_TRUE(splashes.MouseDown(Point(400, 300)));
    EXPECT_FALSE(splashes.IsFadingOut()) << "still fading in";
    splashes.Update(0.4f);
    ASSERT_FALSE(splashes.IsFading());
    EXPECT_TRUE(splashes.MouseDown(Point(400, 300)));
    EXPECT_TRUE(splashes.IsFadingOut());
    // The fade-out restarts the stage's clock at zero.
    EXPECT_FLOAT_EQ(splashes.GetTime(), 0.0f);
    // A click during the fade-out is ignored, so half a second later only one picture has passed.
    EXPECT_TRUE(splashes.MouseDown(Point(400, 300)));
    splashes.Update(0.5f);
    EXPECT_EQ(splashes.GetStage(), 1) << "one click, one picture";
}

TEST_F(SplashesTest, TheVeilDarkensAsAPictureFadesOutAndLightensAsTheNextFadesIn)
{
    SplashesWidget splashes("Splashes", 2);
    // The veil is the draw with texture 0; -1 means the frame had none.
    auto veilAlpha = [this, &splashes]() {
        TakeDraws();
        splashes.Draw();
        int alpha = -1;
        for (const auto& draw : record.draws) {
            if (draw.texture == 0) {
                alpha = AlphaOf(draw);
            }
        }
        return alpha;
    };
    splashes.Update(0.125f);
    // 0.125 s of a 0.5 s fade-in is a quarter, which leaves the veil at 255 x 0.75 = 191.25,
    // truncated to 191.
    EXPECT_EQ(veilAlpha(), 191) << "a quarter faded in";
    splashes.Update(0.5f);
    EXPECT_EQ(veilAlpha(), -1) << "no veil while the picture stands";
    splashes.MouseDown(Point(0, 0));
    splashes.Update(0.375f);
    // 0.375 s of the 0.5 s fade-out is three quarters, giving the same 191 as the veil darkens.
    EXPECT_EQ(veilAlpha(), 191) << "three quarters faded out";
}

TEST_F(SplashesTest, ReleaseLetsEveryPictureGo)
{
    const size_t before = record.textures.size();
    SplashesWidget splashes("Splashes", 3);
    // Three splashes add nine textures, and the Release message frees exactly those.
    EXPECT_EQ(record.textures.size(), before + 9);
    splashes.AcceptMessage(Message("Release"));
    EXPECT_EQ(record.textures.size(), before);
}

// --- The loading picture in the frame loop ------------------------------------------------

class LoadScreenWidgetTest : public StartScreensFixture {
protected:
    void SetUp() override
    {
        StartScreensFixture::SetUp();
        WriteLoadScreenFiles(7);
        texts.AddString("ClickToStart", "Click");
        // The message queue is cleared, so TakeMessages later sees only this test's posts.
        Core::MessageManager.Clear();
    }
};

TEST_F(LoadScreenWidgetTest, SetModeOneReleasesTheProgressFramesAndInvitesAClickThatPostsStart)
{
    LoadScreenWidget widget("LoadScreen", nullptr);
    EXPECT_EQ(widget.GetPictures().stones.size(), 7u);
    // The program's loading screen is released once per process: an
    // earlier test may have done it.
    const bool releasedBefore = GetLoadingScreen().IsReleased();
    widget.AcceptMessage(Message("SetMode", "0"));
    EXPECT_EQ(widget.GetMode(), 0);
    EXPECT_EQ(GetLoadingScreen().IsReleased(), releasedBefore) << "mode 0 keeps the progress frames";

    widget.AcceptMessage(Message("SetMode", "1"));
    EXPECT_EQ(widget.GetMode(), 1);
    EXPECT_TRUE(GetLoadingScreen().IsReleased());
    EXPECT_FALSE(widget.GetEffects().IsEmpty()) << "the glow starts";
    // The caption fades out over a second, then the click text fades in.
    widget.Update(0.5f);
    // In mode 1 a negative fade runs the caption out: half a second gives -0.5, and after 2.0 s
    // more it has crossed over to the click text, held at 1.0.
    EXPECT_FLOAT_EQ(widget.GetFade(), -0.5f);
    widget.Update(2.0f);
    EXPECT_FLOAT_EQ(widget.GetFade(), 1.0f);

    // The click is not reported as handled, but it posts the Start message.
    EXPECT_FALSE(widget.MouseDown(Point(400, 300)));
    EXPECT_EQ(controlstest::TakeMessages(), controlstest::Lines({ "Start " }));
}

TEST_F(LoadScreenWidgetTest, TheCaptionFadesOutBeforeTheClickTextShows)
{
    LoadScreenWidget widget("LoadScreen", nullptr);
    const RectangleTexture* caption = widget.GetPictures().caption.get();
    TakeDraws();
    widget.Draw();
    ASSERT_EQ(DrawsOf(caption).size(), 1u);
    // Before mode 1 the caption is fully opaque.
    EXPECT_EQ(AlphaOf(DrawsOf(caption).front()), 255);
    widget.AcceptMessage(Message("SetMode", "1"));
    widget.Update(0.25f);
    TakeDraws();
    widget.Draw();
    ASSERT_EQ(DrawsOf(caption).size(), 1u);
    // 0.25 s into the one-second fade-out leaves 255 x 0.75 = 191.
    EXPECT_EQ(AlphaOf(DrawsOf(caption).front()), 191);
    widget.Update(1.0f);
    TakeDraws();
    widget.Draw();
    EXPECT_TRUE(DrawsOf(caption).empty()) << "the click text has taken its place";
    // The stones remain in the frame; the last one is checked.
    EXPECT_EQ(DrawsOf(widget.GetPictures().stones.back().picture.get()).size(), 1u);
}

TEST_F(LoadScreenWidgetTest, TheLogoShineRunsFromLeftToRightThenWaitsFiveToTenSeconds)
{
    LoadScreenWidget widget("LoadScreen", nullptr);
    // The first wait is drawn from [6, 10) s, and later waits from [5, 10).
    EXPECT_GE(widget.GetShineTimer(), 6.0f);
    EXPECT_LT(widget.GetShineTimer(), 10.0f);
    const RectangleTexture* logo = widget.GetPictures().logo.get();
    // The logo, then the strips of the band over it, each twice, additively.
    auto logoDraws = [this, &widget, logo]() {
        TakeDraws();
        widget.Draw();
        return DrawsOf(logo);
    };
    EXPECT_EQ(logoDraws().size(), 1u) << "the band starts left of the logo";
    // At 1.5 s the band lies over the logo: one logo draw plus two per strip, the last with
    // additive blending.
    widget.Update(1.5f);
    const auto sweep = logoDraws();
    ASSERT_GT(sweep.size(), 3u);
    EXPECT_EQ((sweep.size() - 1) % 2, 0u);
    EXPECT_EQ(sweep.back().destination, Platform::GfxBlendFactor::One);
    widget.Update(2.8f);
    EXPECT_EQ(logoDraws().size(), 1u) << "the sweep has passed";
    // By 10.3 s in all, every first wait under 10 s has run out, so the drawing step that follows
    // starts the next sweep at position -1.
    widget.Update(6.0f);
    logoDraws();
    EXPECT_FLOAT_EQ(widget.GetShinePos(), -1.0f) << "the next sweep";
    EXPECT_GE(widget.GetShineTimer(), 5.0f);
    EXPECT_LT(widget.GetShineTimer(), 10.0f);
    widget.Update(1.5f);
    // 1.5 s into the new sweep, the logo is drawn as many times as in the first sweep.
    EXPECT_EQ(logoDraws().size(), sweep.size());
}

} // namespace
} // namespace screenstest
