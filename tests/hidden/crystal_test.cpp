/*
 * Tests the crystal scene of a hidden-object level. After a delay the crystal fades in under a
 * darkening fader, then breaks into flying pieces. It waits for those pieces and their dust,
 * clears, and then either ends or opens a tutorial window. The fixture builds a real catalogue
 * entry, particle effects, a sound sample and track, a Lua getCurrentLayer and two layers of
 * MessageRecorder widgets. Messages the scene sends to a level are read back as "layer: text"
 * lines. Run updates the crystal and the effect observer together, so particles age in step with
 * the scene.
 */
#include "hidden/ispy_crystal.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "effects/particle_manager.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/screen.h"
#include "gui/script/lua_host.h"
#include "hidden/ispy_effect_groups.h"

#include "tests/artefacts/panel_test_support.h"
#include "tests/hidden/hidden_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using paneltest::Lines;
using hiddentest::MessageRecorder;

// The crystal's three pieces, 8 x 8 each, side by side.
const Point kCrystalPieces[] = { Point(0, 0), Point(10, 0), Point(20, 0) };

// A crystal of three pieces with a big shift, its scene's effects on an
// observer of the test's own, and the level it reports to: the "GameField"
// of the layer "Current", which the scripts name as current.
class CrystalTest : public paneltest::PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        // Writes the folder for three 8 x 8 pieces that the entry below refers to by path.
        artefacttest::WriteArtefactFolder("crystal/", 30, 10, { { 8, 8 }, { 8, 8 }, { 8, 8 } });
        // The entry's big shift (30, 20) is what the dust test subtracts from the crystal's
        // centre.
        std::string entry = "<Artefacts><Artefact idArtefact=\"Crystal\" path=\"crystal/\" isPrepareLevel=\"false\" "
                            "cx=\"15\" cy=\"5\" bigShiftX=\"30\" bigShiftY=\"20\">";
        for (const Point& at : kCrystalPieces) {
            entry += "<element x=\"" + std::to_string(at.x) + "\" y=\"" + std::to_string(at.y)
                + "\" cx=\"4\" cy=\"4\"/>";
        }
        WriteWholeFile("Artefact.xml", entry + "</Artefact></Artefacts>");
        artefactCatalogue.Clear();
        artefactCatalogue.Load();
        for (const char* name : { "crystal_breaking" }) {
            // Recorded so that TakeSamples can report when the sample plays.
            RecordSample(name);
        }
        sound->AddTrack("crystal_appearing", "", "crystal.ogg", false, true, false, 1.0f);

        std::filesystem::create_directories("textures/Particles");
        texturetest::WriteFilledPng("textures/Particles/spark.png", 8, 8, 255, 255, 255, 255);
        tinyxml2::XMLDocument effects;
        // Every effect uses one small spark texture and short-lived particles, so stopped effects
        // die out within the few tenths of a second the tests run after them.
        effects.Parse("<Effects>"
                      "<Effect name='CrystalStars'><ParticleSystem texture='spark.png' numOfParticles='4' "
                      "lifeInitial='0.2'/></Effect>"
                      "<Effect name='CrystalRays'><ParticleSystem texture='spark.png' numOfParticles='4' "
                      "lifeInitial='0.2'/></Effect>"
                      "<Effect name='ArtDustMy'><ParticleSystem texture='spark.png' numOfParticles='4' "
                      "lifeInitial='0.2'/></Effect>"
                      "<Effect name='LongDust'><ParticleSystem texture='spark.png' numOfParticles='4' "
                      "lifeInitial='0.2'/></Effect>"
                      "</Effects>");
        manager.ReadEffects(effects.RootElement());
        // The group the scene's dust runs in; the tests start their own dust into it.
        groups.Add("AssembledDust");

        Script::CreateState();
        // Scene messages go to the layer this function names, here the one holding "GameField".
        Script::DoString("function getCurrentLayer() return 'Current' end");
        widgetFactory.Register({ "MessageRecorder", &CreateWidgetOf<MessageRecorder> });
        WriteWholeFile("layers.xml",
            "<Layers><Layer name=\"Current\"><Controls><MessageRecorder name=\"GameField\" layer=\"Current\"/>"
            "</Controls></Layer><Layer name=\"Train-Bonus-AfterArtefactBroken\"><Controls><MessageRecorder "
            "name=\"TrainWindow\" layer=\"Train\"/></Controls></Layer></Layers>");
        Core::guiManager.LoadLayers("layers.xml");
        // Makes "Current" the main layer, which the end-of-scene checks compare against.
        Core::screen.pushLayer(Core::guiManager.getLayer("Current"));
        crystal = std::make_unique<ISpyCrystal>(nullptr, &groups, observer);
        // Drops messages, samples and error lines from setup, so each test sees only its own.
        MessageRecorder::Take();
        TakeSamples();
        TakeErrorLines();
    }

    void TearDown() override
    {
        // The crystal goes first, while the groups, layers and script state it may still use are
        // alive.
        crystal.reset();
        groups.KillAll();
        Core::screen.ForgetLayers();
        Core::guiManager.DeleteLayers();
        Script::CloseState();
        MessageRecorder::Take();
        PanelFixture::TearDown();
    }

    // The scene and its effects on for the time given.
    void Run(float seconds, float dt = 0.05f)
    {
        // The 1e-4 margin keeps float rounding in t from adding a step: Run(1.0f) takes 20 steps
        // of 0.05 s, not 21.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            crystal->Update(dt);
            observer.Update(dt);
        }
    }

    // Runs until the crystal leaves the state, at most for the time given.
    void RunWhile(int state, float seconds)
    {
        // The state is checked before each step, so the run stops one step after the crystal
        // leaves it.
        for (float t = 0.0f; t < seconds && crystal->GetState() == state; t += 0.05f) {
            Run(0.05f);
        }
    }

    // The state of the looping appearing track, compared to the fading-in and fading-out states.
    int TrackState() { return sound->FindTrack("crystal_appearing")->state; }

    // The lower left corners on the screen of the draws of piece i.
    std::vector<FPoint> PieceCorners(int i)
    {
        const Platform::GfxTexture piece
            = DeviceTextureOf(artefactCatalogue.GetArtefact("Crystal").GetElement(i).bigTexture);
        std::vector<FPoint> corners;
        for (const FakeGfxRecord::Draw& draw : m_record.draws) {
            // Only draws with piece i's big texture count, and a draw with no vertices has no
            // corner.
            if (draw.texture != piece || draw.vertices.empty()) {
                continue;
            }
            // Starts far above any vertex, so the first vertex sets both minima.
            FPoint low(1e9f, 1e9f);
            for (size_t v = 0; v < draw.vertices.size(); ++v) {
                const FPoint at = hiddentest::WorldVertex(draw, v);
                low = FPoint(std::min(low.x, at.x), std::min(low.y, at.y));
            }
            corners.push_back(low);
        }
        return corners;
    }

    // The alpha of the last untextured full-screen draw: the fader.
    int FaderAlpha()
    {
        for (auto it = m_record.draws.rbegin(); it != m_record.draws.rend(); ++it) {
            if (it->texture == 0 && !it->vertices.empty()) {
                // The vertex colour holds alpha in its top byte, so 255 means fully opaque. The
                // result is -1 when no such draw exists.
                return static_cast<int>(it->vertices.at(0).color >> 24);
            }
        }
        return -1;
    }

    void Draw()
    {
        m_record.draws.clear();
        crystal->Draw();
    }

    // Declared in this order because the observer takes the manager and the groups take the
    // observer, and members are built in declaration order.
    ParticleManager manager;
    Core::EffectObserver observer { manager };
    ISpyEffectGroups groups { observer };
    std::unique_ptr<ISpyCrystal> crystal;
};

TEST_F(CrystalTest, AfterItsDelayTheCrystalFadesInUnderTheDarkeningScreenAndBreaks)
{
    crystal->Init("Crystal", false);
    ASSERT_TRUE(crystal->HasCrystal());
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::Idle);
    Draw();
    EXPECT_TRUE(m_record.draws.empty()) << "an idle crystal draws nothing";

    crystal->Appear(1.5f);
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::Appearing);
    EXPECT_EQ(crystal->GetStars().GetCount(), 1u);
    EXPECT_EQ(TrackState(), Sound::kTrackFadingIn);
    EXPECT_TRUE(sound->FindTrack("crystal_appearing")->loop);

    // For the delay only the stars and the hum.
    float highest = 0.0f;
    for (float t = 0.0f; t < 1.45f; t += 0.05f) {
        Run(0.05f);
        Draw();
        // Within the 1.5 s delay the fader must stay at 0 and no piece may be drawn.
        highest = std::max(highest, crystal->GetFaderAlpha());
        EXPECT_TRUE(PieceCorners(0).empty()) << "at " << t;
    }
    EXPECT_EQ(highest, 0.0f);
    EXPECT_EQ(crystal->GetRays().GetCount(), 0u);

    Run(0.1f);
    EXPECT_EQ(crystal->GetRays().GetCount(), 1u) << "the rays come with the crystal";
    Run(1.0f);
    Draw();
    // Its big-shift point stands at (520, 350).
    for (int i = 0; i < 3; ++i) {
        const std::vector<FPoint> corners = PieceCorners(i);
        ASSERT_EQ(corners.size(), 1u) << "piece " << i;
        EXPECT_NEAR(corners[0].x, 520.0f + static_cast<float>(kCrystalPieces[i].x), 0.01f);
        EXPECT_NEAR(corners[0].y, 350.0f + static_cast<float>(kCrystalPieces[i].y), 0.01f);
    }
    // The fader rises 0.3 per second from the end of the delay and reaches 0.6 at the break, 2 s
    // later. At a clock of 2.55 the expected alpha is 1.05 * 0.3 * 255, about 80.
    EXPECT_NEAR(FaderAlpha(), (crystal->GetClock() - 1.5f) * 0.3f * 255.0f, 1.5f) << "on its way to 0.6";

    // Never above 0.6 before the break, which comes 2 s after the delay.
    while (crystal->GetState() == ISpyCrystal::Appearing && crystal->GetClock() < 4.0f) {
        highest = std::max(highest, crystal->GetFaderAlpha());
        Run(0.05f);
    }
    EXPECT_LE(highest, 0.6f + 1e-4f);
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::Breaking);
    // Delay 1.5 s plus 2 s, within one 0.05 s step.
    EXPECT_NEAR(crystal->GetBreakAt(), 3.5f, 0.06f);
    EXPECT_EQ(TakeSamples(), Lines { "crystal_breaking" });
    EXPECT_EQ(TrackState(), Sound::kTrackFadingOut);
    EXPECT_EQ(crystal->GetAssembling()->GetState(), ISpyArtefactAssembling::AssembleEffect);

    // Black 3 s after the break, while the pieces still fly.
    Run(2.9f);
    EXPECT_LT(crystal->GetFaderAlpha(), 1.0f);
    Run(0.15f);
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::Breaking);
    EXPECT_FLOAT_EQ(crystal->GetFaderAlpha(), 1.0f);
    Draw();
    EXPECT_EQ(FaderAlpha(), 255);
    Run(0.5f);
    // Both effects were stopped at the break, and 0.5 s outlives their 0.2 s particles.
    EXPECT_TRUE(crystal->GetRays().IsEmpty() && crystal->GetStars().IsEmpty()) << "both stopped and died out";
}

TEST_F(CrystalTest, TheSceneWaitsForThePiecesAndTheDustThenClearsAndIsOver)
{
    crystal->Init("Crystal", false);
    crystal->Appear(0.0f);
    RunWhile(ISpyCrystal::Appearing, 3.0f);
    ASSERT_EQ(crystal->GetState(), ISpyCrystal::Breaking);
    // Dust that goes on after the pieces have flown keeps the scene waiting.
    ParticleEffectHandle dust = groups.StartEffect("AssembledDust", "LongDust");
    // Eight seconds is enough for the pieces but not for this dust, so the scene stays in Breaking
    // and sends nothing.
    Run(8.0f);
    ASSERT_TRUE(crystal->GetAssembling()->IsDone()) << "the pieces have flown";
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::Breaking);
    EXPECT_TRUE(MessageRecorder::Take().empty());

    dust.Get()->Finish();
    // Once the dust finishes, the scene fades and tells the current level that everything has
    // faded.
    RunWhile(ISpyCrystal::Breaking, 2.0f);
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::Fading);
    EXPECT_EQ(MessageRecorder::Take(), Lines { "Current: Fader faded everything" });
    Draw();
    EXPECT_TRUE(PieceCorners(0).empty()) << "the pieces have gone; the crystal is not drawn whole again";
    EXPECT_GT(FaderAlpha(), 200);

    // Fading lasts about half a second: still Fading after 0.45 s, Idle after 0.1 s more.
    Run(0.45f);
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::Fading);
    Run(0.1f);
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::Idle);
    EXPECT_EQ(MessageRecorder::Take(), Lines { "Current: Fader finished" });
    EXPECT_EQ(Core::screen.GetMainLayer()->GetName(), "Current");
    // Without the first-level flag no tutorial is waiting, so closing the window is refused.
    EXPECT_FALSE(crystal->OnTrainWindowClosed());
}

// The dust starts where the pieces fly off, in the crystal's own places, so
// it is drawn under the crystal's translation, as the pieces are; drawn
// without it, it would stand 490 points to the left of them.
TEST_F(CrystalTest, TheDustIsDrawnWhereThePiecesFlyInTheCrystalsOwnPlaces)
{
    texturetest::WriteFilledPng("textures/Particles/dust.png", 8, 8, 200, 180, 120, 255);
    tinyxml2::XMLDocument effects;
    effects.Parse("<Effects><Effect name='MarkedDust'><ParticleSystem texture='dust.png' numOfParticles='1' "
                  "lifeInitial='5'/></Effect></Effects>");
    manager.ReadEffects(effects.RootElement());
    crystal->Init("Crystal", false);
    crystal->Appear(0.0f);
    RunWhile(ISpyCrystal::Appearing, 3.0f);
    ASSERT_EQ(crystal->GetState(), ISpyCrystal::Breaking);
    ParticleEffectHandle dust = groups.StartEffect("AssembledDust", "MarkedDust");
    ASSERT_NE(dust.Get(), nullptr);
    // The effect gets a point of its own, which must not move its world translation.
    dust.Get()->posX = 10.0f;
    dust.Get()->posY = 5.0f;
    Run(0.2f);
    Draw();
    // The cache key uses backslashes.
    const RectangleTexture* picture = manager.GetTextureCache().Get("textures\\Particles\\dust.png");
    ASSERT_NE(picture, nullptr);
    // Particles are drawn from the particle vertex buffer, placed by the
    // world matrix of the draw.
    std::vector<FPoint> origins;
    for (const FakeGfxRecord::Draw& draw : m_record.draws) {
        if (draw.texture == DeviceTextureOf(*picture)) {
            // Elements 12 and 13 of the 16-float world matrix are its x and y translation.
            origins.push_back(FPoint(draw.world[12], draw.world[13]));
        }
    }
    ASSERT_FALSE(origins.empty()) << "the dust was not drawn";
    // The crystal's translation: its centre (520, 350) less its big shift
    // (30, 20), the one its pieces are drawn under; the effect's own point
    // comes on top of it.
    for (const FPoint& at : origins) {
        EXPECT_FLOAT_EQ(at.x, 490.0f);
        EXPECT_FLOAT_EQ(at.y, 330.0f);
    }
    // Ends the five-second dust before teardown.
    dust.Get()->Finish();
}

TEST_F(CrystalTest, OnTheFirstLevelTheSceneIsOverOnlyWhenItsTutorialWindowCloses)
{
    // With the first-level flag, the scene ends in WaitingForTutorial and not in Idle.
    crystal->Init("Crystal", true);
    // Closing a window in any other state changes nothing and sends nothing.
    EXPECT_FALSE(crystal->OnTrainWindowClosed());
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::Idle);
    crystal->Appear(1.0f);
    for (const int state : { ISpyCrystal::Appearing, ISpyCrystal::Breaking, ISpyCrystal::Fading }) {
        // Waits up to 20 s for each state in turn, then checks that closing the window there is
        // refused, changes nothing and sends nothing.
        for (float t = 0.0f; t < 20.0f && crystal->GetState() != state; t += 0.05f) {
            Run(0.05f);
        }
        ASSERT_EQ(crystal->GetState(), state);
        MessageRecorder::Take();
        EXPECT_FALSE(crystal->OnTrainWindowClosed()) << state;
        EXPECT_EQ(crystal->GetState(), state);
        EXPECT_TRUE(MessageRecorder::Take().empty()) << state;
    }
    RunWhile(ISpyCrystal::Fading, 1.0f);
    // The tutorial layer becomes the main layer, and both levels are told: the current one to show
    // a window, the tutorial one to init. The fader is cleared.
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::WaitingForTutorial);
    EXPECT_EQ(Core::screen.GetMainLayer()->GetName(), "Train-Bonus-AfterArtefactBroken");
    EXPECT_EQ(MessageRecorder::Take(), (Lines { "Current: OnShowWindow", "Train: Init" }));
    EXPECT_EQ(crystal->GetFaderAlpha(), 0.0f);
    Run(5.0f);
    EXPECT_TRUE(MessageRecorder::Take().empty()) << "no end while the window is open";

    // Only this close ends the scene, and it sends the finished message. A second close is
    // refused.
    EXPECT_TRUE(crystal->OnTrainWindowClosed());
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::Idle);
    EXPECT_EQ(MessageRecorder::Take(), Lines { "Current: Fader finished" });
    EXPECT_FALSE(crystal->OnTrainWindowClosed()) << "once";
}

TEST_F(CrystalTest, AReleasedCrystalStopsItsSceneAndDrawsNothing)
{
    // With a 0.5 s delay, 1 s releases during the appearing phase and 4 s releases after the break
    // at 2.5 s. The same crystal object is initialised again on each pass.
    for (const float releaseAt : { 1.0f, 4.0f }) {
        crystal->Init("Crystal", false);
        crystal->Appear(0.5f);
        Run(releaseAt);
        crystal->Release();
        EXPECT_EQ(crystal->GetState(), ISpyCrystal::Idle);
        EXPECT_FALSE(crystal->HasCrystal());
        Draw();
        // After Release nothing is drawn, the effects die out and no message is sent, however long
        // the run.
        EXPECT_TRUE(m_record.draws.empty()) << "released at " << releaseAt;
        Run(10.0f);
        EXPECT_TRUE(crystal->GetRays().IsEmpty() && crystal->GetStars().IsEmpty());
        EXPECT_TRUE(MessageRecorder::Take().empty()) << "released at " << releaseAt;
    }
}

TEST_F(CrystalTest, ACrystalTheCatalogueLacksIsLoggedAndTheSceneStillEnds)
{
    // An id missing from the catalogue leaves no crystal and logs an error naming it. The scene
    // still runs and sends both end messages.
    crystal->Init("NoSuchCrystal", false);
    EXPECT_FALSE(crystal->HasCrystal());
    const Lines errors = TakeErrorLines();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
        [](const std::string& line) { return line.find("NoSuchCrystal") != std::string::npos; }));
    crystal->Appear(0.0f);
    Run(3.0f);
    Draw();
    RunWhile(ISpyCrystal::Fading, 1.0f);
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::Idle);
    const Lines expected = { "Current: Fader faded everything", "Current: Fader finished" };
    EXPECT_EQ(MessageRecorder::Take(), expected);
}

TEST_F(CrystalTest, AMessageWithNoLevelToTakeItIsLoggedAndSkipped)
{
    // No layer is named "Elsewhere", so neither end message finds a level. Each one logs an error
    // naming the layer, while 13 s still takes the scene to Idle.
    Script::DoString("function getCurrentLayer() return 'Elsewhere' end");
    crystal->Init("Crystal", false);
    crystal->Appear(0.0f);
    Run(13.0f);
    EXPECT_EQ(crystal->GetState(), ISpyCrystal::Idle);
    EXPECT_TRUE(MessageRecorder::Take().empty());
    const Lines errors = TakeErrorLines();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                  [](const std::string& line) { return line.find("Elsewhere") != std::string::npos; }),
        2)
        << "the faded and the finished message";
}

} // namespace
