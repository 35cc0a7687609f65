// The country cutscenes and the intro: small movie files, probe layers that
// stand for the old menu scene, the map and the altar level, a test player,
// a sound system over a recording output and the real message queue.
#include "screens/mult_country.h"

#include "effects/rain.h"
#include "engine/resources/resource_manager.h"
#include "engine/sound/sound_system.h"
#include "gui/controls/control_services.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/message_manager.h"
#include "state/game_info.h"
#include "tests/engine/sound/recording_audio_output.h"
#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// What the probe widgets of the intro's layers were sent, "layer/widget message".
Lines g_probed;

class MultProbe : public Widget {
public:
    MultProbe(const std::string& name, const tinyxml2::XMLElement*) : Widget(name) {}
    void AcceptMessage(const Message& message) override
    {
        g_probed.push_back(GetName() + " " + message.getPublisher());
    }
};

// Whether the last mouse button was the right one, as the test says.
class ButtonLinks : public controlstest::RecordingScreenLinks {
public:
    bool IsRightButton() const override { return right; }
    bool right = false;
};

const char* const kTracks[] = { "Map", "StartIntro", "StartThalorn", "StartStorm", "StartMoveDown", "StartMap",
    "StartPress", "IntroMusic", "SceneMusic", "Chime", "Drum" };
const char* const kSamples[] = { "HistoryLay", "AppearRoll", "AppearCrystall" };

// A movie of that many seconds with nothing in it.
void WriteMovie(const std::string& path, float seconds)
{
    WriteWholeFile(path, "<movie duration=\"" + std::to_string(seconds)
            + "\" x=\"0\" y=\"0\" width=\"800\" height=\"600\" frameCount=\"10\"><objects/></movie>");
}

std::string Scene(const std::string& movie, const std::string& inside = "", const std::string& music = "SceneMusic")
{
    return "<Scene movieName=\"" + movie + "\" musicName=\"" + music + "\">" + inside + "</Scene>";
}

std::string Laying(int k, const std::string& scenes)
{
    const int x = 100 + 80 * k;
    return "<Laying tex=\"#Land\" texNoOpen=\"#LandClosed\" texNoMult=\"#LandNoMult\" countryName=\"Name" + std::to_string(k)
        + "\" crystalName=\"NoCrystal\" alpha=\"1\"><position x=\"" + std::to_string(x)
        + "\" y=\"30\"/><posCrystal x=\"400\" y=\"300\"/>" + scenes + "</Laying>";
}

std::string IntroScenes(int count)
{
    std::string scenes;
    for (int i = 0; i < count; ++i) {
        scenes += Scene("", "", i == 0 ? "IntroMusic" : "");
    }
    return scenes;
}

// The intro keys: T0..T(n-1) as written.
std::string IntroKeyTexts(const std::vector<std::string>& times)
{
    std::string text = "<Mult endScaleSity=\"2\" StartScaleSity=\"1.5\" ScaleAltar=\"3\" mapTimerScale=\"0.5\">"
                       "<KeyMoveSity><Key x=\"0\" y=\"0\"/><Key x=\"100\" y=\"50\"/><Key x=\"200\" y=\"-40\"/></KeyMoveSity>"
                       "<KeyMoveMap><Key x=\"10\" y=\"20\"/><Key x=\"-300\" y=\"-200\"/></KeyMoveMap>";
    for (const std::string& t : times) {
        text += "<TimeIntro Key=\"" + t + "\"/>";
    }
    return text + "</Mult>";
}

// The intro keys: T0..T(n-1) as given.
std::string IntroKeys(const std::vector<float>& times)
{
    std::vector<std::string> texts;
    for (float t : times) {
        texts.push_back(std::to_string(t));
    }
    return IntroKeyTexts(texts);
}

const std::vector<float> kSevenTimes = { 0.5f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f };

class MultCountryTest : public screenstest::ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        m_output = new RecordingAudioOutput();
        m_sound = std::make_unique<Sound::SoundSystemImpl>(std::unique_ptr<Platform::AudioOutput>(m_output));
        m_sound->Init(nullptr);
        for (const char* track : kTracks) {
            m_sound->AddTrack(track, "Common", std::string(track) + ".ogg", false, true, false, 1.0f);
        }
        for (const char* sample : kSamples) {
            m_sound->AddSample(sample, std::string(sample) + ".wav", 1, 1.0f, -1.0f, 0.0f, -101);
            m_sampleOf["SamplePlay(" + std::to_string(m_sound->FindSample(sample)->variants.at(0).first) + ","] = sample;
        }
        GUI::SetControlSoundSystem(m_sound.get());
        for (int k = 0; k < 8; ++k) {
            texts.AddString("Name" + std::to_string(k), "Land" + std::to_string(k));
        }
        WriteWholeFile("pictures.xml", "<Resources><Textures2D>" + PictureEntry("NoMultMap", 40, 30)
                + PictureEntry("LandNoMult", 30, 20) + PictureEntry("Land", 70, 80) + PictureEntry("LandClosed", 70, 80)
                + "</Textures2D></Resources>");
        Core::g_resourceManager.LoadResource("pictures.xml");
        Core::g_resourceManager.UploadResourceGroup("Common");
        widgetFactory.Register({ "MultProbe", &CreateWidgetOf<MultProbe> });
        WriteWholeFile("probe_layers.xml", "<Layers>"
                                           "<Layer name=\"MainMenuFonOld\"><Controls><MultProbe name=\"MainMenuFonOld\"/></Controls></Layer>"
                                           "<Layer name=\"Map\"><Controls><MultProbe name=\"Map\"/></Controls></Layer>"
                                           "<Layer name=\"PrepareAltarLevel\"><Controls><MultProbe name=\"GameField\"/></Controls></Layer>"
                                           "</Layers>");
        g_probed.clear();
        MultIntroRunning = false;
        gameInfo.inCutscene = false;
        for (int k = 1; k <= 3; ++k) {
            WriteMovie("s" + std::to_string(k) + ".xml", k == 3 ? 12.0f : 5.0f);
        }
        WriteMovie("Video/Intro.xml", 30.0f);
    }

    void TearDown() override
    {
        widget.reset();
        Core::guiManager.DeleteLayers();
        GUI::SetControlSoundSystem(&Sound::g_soundSystem);
        m_sound.reset();
        Core::g_resourceManager.DestroyAll();
        MultIntroRunning = false;
        gameInfo.inCutscene = false;
        g_probed.clear();
        ShopFixture::TearDown();
    }

    static std::string PictureEntry(const std::string& id, int width, int height)
    {
        texturetest::WriteFilledPng(id + ".png", width, height, 255, 255, 255, 255);
        return "<texture2D id=\"" + id + "\" path=\"" + id + ".png\"/>";
    }

    void LoadProbeLayers() { Core::guiManager.LoadLayers("probe_layers.xml"); }

    // The file with the cutscene section holding these layings and the
    // intro keys.
    void WriteConfiguration(const std::string& layings, const std::string& introKeys = IntroKeys(kSevenTimes),
        const std::string& buttons = "")
    {
        WriteWholeFile("MenuEffectOld.xml", "<MenuEffectOld><MultCountry>" + buttons + "<Layings>" + layings
                + "</Layings></MultCountry><MainMenuFonOld>" + introKeys + "</MainMenuFonOld></MenuEffectOld>");
    }

    // Eight layings: the intro of five scenes and seven countries playing
    // s1, s2 and s3, the first country's scenes with these contents.
    void WriteEightLayings(const std::string& firstScene = "", const std::string& buttons = "")
    {
        std::string layings = Laying(0, IntroScenes(5));
        for (int k = 1; k < 8; ++k) {
            layings += Laying(k, Scene("s1.xml", k == 1 ? firstScene : "") + Scene("s2.xml") + Scene("s3.xml"));
        }
        WriteConfiguration(layings, IntroKeys(kSevenTimes), buttons);
    }

    MultCountry& Make()
    {
        widget = std::make_unique<MultCountry>("Mult", nullptr);
        TakeLogLines();
        return *widget;
    }

    void Run(float seconds, float dt = 0.05f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            widget->Update(dt);
        }
    }

    // The queued messages by name, oldest first; the queue is left empty.
    static Lines Messages()
    {
        Lines names;
        while (!Core::MessageManager.IsEmpty()) {
            names.insert(names.begin(), Core::MessageManager.TakeNewest().getPublisher());
        }
        return names;
    }

    Lines Samples()
    {
        Lines played;
        for (const std::string& call : m_output->Take()) {
            for (const auto& [prefix, name] : m_sampleOf) {
                if (call.rfind(prefix, 0) == 0) {
                    played.push_back(name);
                }
            }
        }
        return played;
    }

    int TrackState(const std::string& name) { return m_sound->FindTrack(name)->state; }
    float TrackScale(const std::string& name) { return m_sound->FindTrack(name)->scale; }

    Lines TakeLogLines() { return m_log.Take(); }

    static bool Holds(const Lines& lines, const std::string& text)
    {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    Layer& LayerOf(const std::string& name) { return *Core::guiManager.getLayer(name); }

    // The draws since the last TakeDraws of a picture of the resource manager.
    std::vector<FakeGfxRecord::Draw> DrawsOf(const std::string& hashId)
    {
        std::vector<FakeGfxRecord::Draw> found;
        const RectangleTexture* picture = Core::g_resourceManager.GetTexture(hashId);
        if (picture == nullptr) {
            return found;
        }
        for (const auto& draw : record.draws) {
            if (draw.texture == Handle(*picture)) {
                found.push_back(draw);
            }
        }
        return found;
    }

    std::unique_ptr<MultCountry> widget;
    ButtonLinks links;
    std::unique_ptr<Sound::SoundSystemImpl> m_sound;

private:
    RecordingAudioOutput* m_output = nullptr;
    std::map<std::string, std::string> m_sampleOf;
    LogLines m_log;
};

// --- Configuration and its mends ------------------------------------------------

TEST_F(MultCountryTest, AShortFileIsClampedToWhatItHoldsWithOneLineForEachFault)
{
    // Three layings, an intro of two scenes and four intro marks.
    WriteConfiguration(Laying(0, IntroScenes(2)) + Laying(1, Scene("s1.xml")) + Laying(2, Scene("s1.xml")),
        IntroKeys({ 1.0f, 2.0f, 3.0f, 4.0f }));
    widget = std::make_unique<MultCountry>("Mult", nullptr);
    const Lines read = TakeLogLines();
    EXPECT_TRUE(Holds(read, "MenuEffectOld.xml")) << ::testing::PrintToString(read);
    EXPECT_TRUE(Holds(read, "\"Laying\" of \"Mult\": 3 of 8")) << ::testing::PrintToString(read);
    EXPECT_TRUE(Holds(read, "the intro has 2 of its 5 scenes")) << ::testing::PrintToString(read);
    ASSERT_EQ(widget->GetLayings().size(), 3u);

    // A stage past the layings: nothing plays, the scripts go on.
    Player().stage = 5;
    widget->AcceptMessage(Message("InitMult"));
    EXPECT_EQ(widget->GetSelected(), -1);
    EXPECT_EQ(Messages(), Lines({ "EndMult" }));
    EXPECT_TRUE(Holds(TakeLogLines(), "none for stage 5"));
    widget->AcceptMessage(Message("SkipScene"));
    Run(1.0f);
    EXPECT_TRUE(Messages().empty());

    // History: every laying the file holds is reached, none past them.
    widget->AcceptMessage(Message("InitHistory"));
    for (const MultLaying& laying : widget->GetLayings()) {
        EXPECT_TRUE(laying.available) << laying.index;
    }

    // The intro: marks past the fourth take the last, scenes past the second
    // are empty, and a skip reads no mark that is not there.
    Player().stage = 0;
    LoadProbeLayers();
    widget->AcceptMessage(Message("InitMult"));
    EXPECT_TRUE(Holds(TakeLogLines(), "4 of the intro's 7 marks"));
    EXPECT_FLOAT_EQ(widget->IntroTime(3), 4.0f);
    EXPECT_FLOAT_EQ(widget->IntroTime(6), 4.0f);
    widget->AcceptMessage(Message("SkipScene"));
    EXPECT_FLOAT_EQ(widget->GetIntroClock(), 4.0f);
    Run(0.25f);
    EXPECT_EQ(widget->GetIntroPhase(), 6) << "every mark is passed, one an update";
    EXPECT_TRUE(widget->SceneOf(0).texts.empty());
    EXPECT_TRUE(widget->SceneOf(0).musicName.empty());
    Run(0.1f);
    EXPECT_EQ(widget->GetIntroPhase(), 7);
    EXPECT_TRUE(TakeLogLines().empty()) << "each fault was said once";
}

TEST_F(MultCountryTest, WithoutItsSectionTheWidgetShowsItsFrameOnly)
{
    WriteWholeFile("MenuEffectOld.xml", "<MenuEffectOld><MainMenuFonOld/></MenuEffectOld>");
    widget = std::make_unique<MultCountry>("Mult", nullptr);
    Lines read = TakeLogLines();
    read.erase(std::remove_if(read.begin(), read.end(),
                   [](const std::string& l) { return l.find("MenuEffectOld.xml") == std::string::npos; }),
        read.end());
    ASSERT_EQ(read.size(), 2u) << "one line for the section, one for the intro's keys";
    EXPECT_TRUE(Holds(read, "\"MainMenuFonOld/Mult\"")) << read[1];
    EXPECT_TRUE(Holds(read, "\"MultCountry\"")) << read[0];
    EXPECT_TRUE(widget->GetLayings().empty());
    widget->AcceptMessage(Message("InitHistory"));
    widget->MouseMove(Point(120, 50));
    widget->MouseUp(Point(120, 50));
    EXPECT_EQ(widget->GetSelected(), -1);
    TakeDraws();
    widget->Draw();
    const auto frame = DrawsOf("#NoMultMap");
    ASSERT_EQ(frame.size(), 1u) << "the place of the movie shows the map without a cutscene";
    EXPECT_EQ(Corner(frame[0]), FPoint(110.0f, 127.0f));
}

// --- Cutscene mode ----------------------------------------------------------------------

TEST_F(MultCountryTest, SkippingGoesThroughTheBlackToTheNextSceneAndEndsAtTheLast)
{
    WriteEightLayings();
    Player().stage = 1;
    Make().AcceptMessage(Message("InitMult"));
    EXPECT_TRUE(gameInfo.inCutscene);
    EXPECT_FLOAT_EQ(TrackScale("Map"), 0.5f);
    EXPECT_EQ(widget->GetSceneState(), 2);
    EXPECT_EQ(widget->GetPlayer().GetPath(), "s1.xml");
    Run(0.5f);
    Player().StartActionRow();
    const auto counted = [this](int scene) { return Player().actionRows.back().GetValue("SkipScene" + std::to_string(scene)); };

    for (int next = 2; next <= 3; ++next) {
        EXPECT_TRUE(widget->MouseDown(Point(400, 300))) << "any press skips";
        EXPECT_EQ(widget->GetSceneState(), 3);
        EXPECT_EQ(counted(next - 1), "1") << "the skipped scene is counted";
        widget->MouseDown(Point(400, 300));
        EXPECT_EQ(counted(next - 1), "1") << "a press in the black skips nothing";
        Run(0.7f);
        EXPECT_EQ(widget->GetSceneNumber(), next - 1) << "the black covers the change";
        Run(0.1f);
        EXPECT_EQ(widget->GetSceneNumber(), next);
        EXPECT_EQ(widget->GetPlayer().GetPath(), "s" + std::to_string(next) + ".xml");
        Run(0.75f);
        EXPECT_EQ(widget->GetSceneState(), 2);
        EXPECT_TRUE(Messages().empty());
    }
    widget->AcceptMessage(Message("SkipScene"));
    EXPECT_EQ(Messages(), Lines({ "EndMult" }));
    EXPECT_EQ(counted(3), "1");
    EXPECT_EQ(widget->GetFadeState(), 4);
    Run(1.0f);
    EXPECT_EQ(widget->GetFadeState(), 0);
    EXPECT_EQ(widget->GetSceneState(), 0);
    EXPECT_FALSE(widget->GetPlayer().IsLoaded());
    widget->AcceptMessage(Message("SkipScene"));
    EXPECT_TRUE(Messages().empty()) << "a cutscene at rest ends only once";
    EXPECT_EQ(counted(3), "1");

    widget->AcceptMessage(Message("ReleaseResources"));
    EXPECT_FALSE(gameInfo.inCutscene);
    EXPECT_FLOAT_EQ(TrackScale("Map"), 0.5f) << "the map's own controller raises it after a cutscene";
}

// A playing movie is drawn on opaque black over its whole window, 15
// points lower in cutscene mode: pictures that do not cover the window
// leave no part of the screen under the cutscene showing.
TEST_F(MultCountryTest, AMovieIsDrawnOnBlackOverItsWholeWindow)
{
    WriteEightLayings();
    Player().stage = 2;
    Make().AcceptMessage(Message("InitMult"));
    for (int frame = 0; frame < 40 && !widget->GetPlayer().IsLoaded(); ++frame) {
        widget->Update(0.05f);
    }
    ASSERT_TRUE(widget->GetPlayer().IsLoaded());
    TakeDraws();
    widget->Draw();
    ASSERT_FALSE(record.draws.empty());
    const FakeGfxRecord::Draw& ground = record.draws.front();
    EXPECT_EQ(ground.texture, 0u);
    ASSERT_FALSE(ground.vertices.empty());
    float left = 800.0f, right = 0.0f, bottom = 600.0f, top = 0.0f;
    for (const Platform::GfxVertex& v : ground.vertices) {
        EXPECT_EQ(v.color, 0xff000000u);
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        bottom = std::min(bottom, v.y);
        top = std::max(top, v.y);
    }
    EXPECT_EQ(FPoint(left, bottom), FPoint(110.0f, 90.0f));
    EXPECT_EQ(FPoint(right, top), FPoint(700.0f, 515.0f));
}

TEST_F(MultCountryTest, ACountryPlaysItsScenesThenTheRollAndTheCrystalAndEnds)
{
    WriteEightLayings();
    Player().stage = 2;
    Make().AcceptMessage(Message("InitMult"));
    Lines states;
    int last = widget->GetSceneState();
    for (int frame = 0; frame < 1000 && Messages().empty(); ++frame) {
        widget->Update(0.05f);
        if (widget->GetSceneState() != last) {
            last = widget->GetSceneState();
            states.push_back(std::to_string(last) + "@" + std::to_string(widget->GetSceneNumber()));
        }
        if (frame % 10 == 0) {
            widget->Draw();
        }
    }
    // Scenes 1 and 2 end 0.75 s before their 5 s; the roll starts 9.5 s
    // before the end of the 12 s of scene 3.
    EXPECT_EQ(states, Lines({ "3@1", "2@2", "3@2", "2@3", "4@3", "5@3", "6@3", "7@3", "8@3" }));
    EXPECT_EQ(widget->GetFadeState(), 4);
    EXPECT_EQ(widget->GetLayings()[2].state, MultLaying::Deselecting);
    EXPECT_EQ(Samples(), Lines({ "AppearRoll", "AppearCrystall" }));
    EXPECT_TRUE(Holds(TakeLogLines(), "\"NoCrystal\" is not in the artefact catalogue"));
}

TEST_F(MultCountryTest, TheLastSceneHoldsItsLastPictureUnderTheRoll)
{
    // A last scene shorter than the roll's lead: the roll starts at once.
    WriteEightLayings();
    WriteMovie("s3.xml", 3.0f);
    Player().stage = 1;
    Make().AcceptMessage(Message("InitMult"));
    widget->AcceptMessage(Message("SkipScene"));
    Run(1.5f);
    widget->AcceptMessage(Message("SkipScene"));
    Run(0.8f);
    ASSERT_EQ(widget->GetSceneNumber(), 3);
    Run(0.8f);
    EXPECT_EQ(widget->GetSceneState(), 4);
    EXPECT_TRUE(widget->IsRollShown());
    Run(2.3f, 0.02f);
    EXPECT_TRUE(widget->GetPlayer().IsLoaded()) << "paused 0.05 s before its end, not unloaded";
    EXPECT_TRUE(widget->GetPlayer().Paused());
    EXPECT_GT(widget->GetPlayer().GetTime(), 2.9f);
    EXPECT_LT(widget->GetPlayer().GetTime(), 2.97f);
}

TEST_F(MultCountryTest, SubtitlesWaitTheirPauseRiseInASecondAndFadeInTheirLast)
{
    texts.AddFormatted("First", "one", "small");
    texts.AddFormatted("Second", "two", "small");
    WriteEightLayings("<Text Text=\"First\" Time=\"1\" Pause=\"0\"><pos x=\"400\" y=\"100\"/></Text>"
                      "<Text Text=\"Second\" Time=\"5\" Pause=\"2\"><pos x=\"400\" y=\"100\"/></Text>"
                      "<Music Name=\"Chime\" Pause=\"1.5\"/><Music Name=\"Drum\" Pause=\"3\"/>");
    WriteMovie("s1.xml", 20.0f);
    Player().stage = 1;
    Make().AcceptMessage(Message("InitMult"));
    EXPECT_EQ(TrackState("SceneMusic"), Sound::kTrackPlaying);
    const MultScene& scene = widget->SceneOf(1);
    const float dt = 0.01f;
    // The first start waits its second of "time left", then "First" shows
    // for its second.
    Run(1.0f + dt, dt);
    EXPECT_EQ(scene.index, 0);
    EXPECT_EQ(TrackState("Chime"), Sound::kTrackStopped);
    Run(0.6f, dt);
    EXPECT_EQ(TrackState("Chime"), Sound::kTrackPlaying) << "1.5 s after the start";
    Run(0.45f, dt);
    EXPECT_EQ(scene.index, 1) << "after the first's second";
    Run(1.9f, dt);
    EXPECT_FLOAT_EQ(scene.alpha, 0.0f) << "still waiting its pause";
    Run(0.2f, dt);
    EXPECT_GT(scene.alpha, 0.0f);
    EXPECT_LT(scene.alpha, 100.0f);
    Run(1.0f, dt);
    EXPECT_FLOAT_EQ(scene.alpha, 255.0f) << "full about a second later";
    Run(2.5f, dt);
    EXPECT_FLOAT_EQ(scene.alpha, 255.0f);
    Run(0.5f, dt);
    EXPECT_GT(scene.alpha, 100.0f);
    EXPECT_LT(scene.alpha, 255.0f) << "fading in its last second";
    EXPECT_EQ(TrackState("Drum"), Sound::kTrackPlaying);

    // Stopping the scene fades its music.
    widget->AcceptMessage(Message("SkipScene"));
    EXPECT_EQ(TrackState("Chime"), Sound::kTrackFadingOut);
    EXPECT_EQ(TrackState("SceneMusic"), Sound::kTrackFadingOut);
    for (const MultMusic& entry : widget->GetLayings()[1].scenes[0].music) {
        EXPECT_LT(entry.countdown, 0.0f);
    }
}

// --- History mode -------------------------------------------------------------------------------

TEST_F(MultCountryTest, HistoryShowsAnUnreachedCountryAsItsPictureWithoutACutscene)
{
    WriteEightLayings();
    Player().stage = 2;
    Make().AcceptMessage(Message("InitHistory"));
    EXPECT_TRUE(gameInfo.inCutscene);
    EXPECT_FLOAT_EQ(TrackScale("Map"), 0.5f);
    EXPECT_EQ(widget->GetFadeState(), 0);
    ASSERT_FALSE(widget->GetLayings()[5].available);
    EXPECT_TRUE(widget->GetLayings()[2].available);

    // The right button does nothing.
    const Point fifth(100 + 80 * 5 + 10, 50);
    widget->MouseMove(fifth);
    EXPECT_TRUE(widget->GetLayings()[5].hover);
    EXPECT_EQ(cursor.Take(), Lines({ "active" }));
    links.right = true;
    EXPECT_FALSE(widget->MouseDown(fifth));
    widget->MouseUp(fifth);
    EXPECT_EQ(widget->GetSelected(), -1);
    EXPECT_TRUE(cursor.Take().empty());
    EXPECT_TRUE(Samples().empty());

    links.right = false;
    widget->MouseDown(fifth);
    EXPECT_EQ(cursor.Take(), Lines({ "pressed" }));
    widget->MouseUp(fifth);
    EXPECT_EQ(widget->GetSelected(), 5);
    EXPECT_EQ(Samples(), Lines({ "HistoryLay" }));
    EXPECT_EQ(widget->GetFadeState(), 5);
    EXPECT_EQ(widget->GetSceneState(), 0) << "no movie starts";
    Run(0.4f);
    TakeDraws();
    widget->Draw();
    auto noMult = DrawsOf("#LandNoMult");
    ASSERT_EQ(noMult.size(), 1u);
    EXPECT_EQ(Corner(noMult[0]), FPoint(110.0f, 127.0f));
    EXPECT_NEAR(AlphaOf(noMult[0]), 0.6f * 255.0f, 4.0f) << "fading in at 1.5 a second";
    Run(0.4f);
    EXPECT_EQ(widget->GetFadeState(), 1);
    EXPECT_EQ(widget->GetLayings()[5].state, MultLaying::Playing);
    TakeDraws();
    widget->Draw();
    noMult = DrawsOf("#LandNoMult");
    ASSERT_EQ(noMult.size(), 1u);
    EXPECT_EQ(AlphaOf(noMult[0]), 255);

    widget->AcceptMessage(Message("ReleaseResources"));
    EXPECT_FLOAT_EQ(TrackScale("Map"), 1.0f);
    EXPECT_FALSE(gameInfo.inCutscene);
}

TEST_F(MultCountryTest, HistoryPicksAReachedCountryThroughTheBlackAndMovesAnotherAside)
{
    WriteEightLayings();
    Player().stage = 3;
    Make().AcceptMessage(Message("InitHistory"));
    const Point second(100 + 80 * 2 + 10, 50);
    widget->MouseMove(second);
    widget->MouseUp(second);
    EXPECT_EQ(widget->GetSceneState(), 1);
    EXPECT_EQ(widget->GetLayings()[2].state, MultLaying::Selecting);
    Run(0.65f);
    EXPECT_FALSE(widget->GetPlayer().IsLoaded()) << "loaded under the black";
    Run(0.1f);
    EXPECT_EQ(widget->GetPlayer().GetPath(), "s1.xml");
    EXPECT_EQ(widget->GetFadeState(), 2);
    EXPECT_EQ(widget->GetLayings()[2].state, MultLaying::Playing);
    widget->MouseMove(second);
    widget->MouseUp(second);
    EXPECT_EQ(widget->GetSelected(), 2) << "no pick while the selection starts";
    Run(0.7f);
    EXPECT_EQ(widget->GetSceneState(), 2);

    const Point third(100 + 80 * 3 + 10, 50);
    widget->MouseMove(third);
    widget->MouseUp(third);
    EXPECT_EQ(widget->GetLayings()[2].state, MultLaying::Deselecting);
    EXPECT_EQ(widget->GetLayings()[3].state, MultLaying::Selecting);
    EXPECT_EQ(TrackState("SceneMusic"), Sound::kTrackFadingOut);
    Run(0.75f);
    EXPECT_EQ(widget->GetLayings()[2].state, MultLaying::Idle);
    EXPECT_EQ(widget->GetPrevious(), 2);
    EXPECT_TRUE(Messages().empty());
}

// --- The intro ----------------------------------------------------------------------------------------

TEST_F(MultCountryTest, TheIntroPassesItsMarksInOrderWithTheirMessages)
{
    struct Case {
        bool history;
        Lines posted;
    } cases[] = {
        { false, { "GoToThalorn", "GoFromThalorn", "GoToMapNoHistory", "GoToAltarNoHistory", "EndIntroMult" } },
        { true, { "GoToThalorn", "GoFromThalorn", "GoToMap", "GoToAltar", "EndIntro" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history ? "history" : "cutscene");
        WriteEightLayings();
        LoadProbeLayers();
        Player().stage = 0;
        Make();
        g_probed.clear();
        if (c.history) {
            widget->AcceptMessage(Message("InitHistory"));
            widget->MouseMove(Point(110, 50));
            widget->MouseUp(Point(110, 50));
            EXPECT_EQ(TrackState("Map"), Sound::kTrackFadingOut) << "faded out for the intro";
            Run(0.7f);
            EXPECT_EQ(Messages(), Lines({ "EndIntro", "StartIntro" })) << "the pick ends a running intro first";
        } else {
            widget->AcceptMessage(Message("InitMult"));
        }
        ASSERT_TRUE(widget->IsIntroActive());
        EXPECT_TRUE(MultIntroRunning);
        EXPECT_EQ(widget->GetStageLayer(), &LayerOf("MainMenuFonOld"));
        const float lift = c.history ? 15.0f : 0.0f;
        widget->Update(0.05f);
        EXPECT_FLOAT_EQ(LayerOf("MainMenuFonOld").GetScale(), 2.0f);
        EXPECT_FLOAT_EQ(LayerOf("MainMenuFonOld").GetOffset().y, -40.0f + lift) << "the flight's end";

        Lines posted;
        Lines marks;
        std::map<int, float> reached;
        float clock = 0.0f;
        int phase = widget->GetIntroPhase();
        for (int frame = 0; frame < 2000 && !(Holds(posted, "EndIntro")); ++frame) {
            widget->Update(0.05f);
            clock += 0.05f;
            for (const std::string& m : Messages()) {
                posted.push_back(m);
                if (m == "GoFromThalorn") {
                    widget->AcceptMessage(Message("SceneSityStorm"));
                }
                if (m == "GoToThalorn") {
                    widget->AcceptMessage(Message("SceneThalorn"));
                }
            }
            if (widget->GetIntroPhase() != phase) {
                phase = widget->GetIntroPhase();
                reached[phase] = clock;
            }
            if (phase == 6 && widget->GetStageLayer() == &LayerOf("PrepareAltarLevel") && !marks.empty()
                && marks.back() != "altar") {
                marks.push_back("altar");
            }
            if (phase == 5 && (marks.empty() || marks.back() != "map")) {
                marks.push_back("map");
                EXPECT_EQ(widget->GetStageLayer(), &LayerOf("Map"));
            }
        }
        EXPECT_EQ(posted, c.posted);
        EXPECT_EQ(marks, Lines({ "map", "altar" }));
        // The clock runs at a quarter: T1 = 10 is 40 s in.
        EXPECT_NEAR(reached[2], 40.0f, 0.15f);
        EXPECT_NEAR(reached[7] - reached[6], c.history ? 6.0f : 4.0f, 0.1f) << "half a mark later in history";
        EXPECT_EQ(g_probed, Lines({ "MainMenuFonOld StartAppear", "MainMenuFonOld MultStorm",
                                "MainMenuFonOld MultMoveDown", "GameField StopBlick" }));
        // The map flight's end, lifted in history.
        EXPECT_FLOAT_EQ(LayerOf("Map").GetOffset().y, -200.0f + lift);

        g_probed.clear();
        widget->AcceptMessage(Message(c.history ? "EndIntro" : "ReleaseResources"));
        EXPECT_FALSE(widget->IsIntroActive());
        EXPECT_FALSE(MultIntroRunning);
        for (const char* name : { "Map", "MainMenuFonOld", "PrepareAltarLevel" }) {
            EXPECT_EQ(LayerOf(name).GetOffset(), glm::vec3(0.0f, 0.0f, 0.0f)) << name;
            EXPECT_FLOAT_EQ(LayerOf(name).GetScale(), 1.0f) << name;
        }
        EXPECT_EQ(g_probed, Lines({ "Map EndMult", "MainMenuFonOld EndMult", "GameField EndMult" }));
        widget.reset();
        Core::guiManager.DeleteLayers();
        Messages();
    }
}

TEST_F(MultCountryTest, TheIntroStartsTheStormAndEndIntroFadesItsSixTracks)
{
    WriteEightLayings();
    LoadProbeLayers();
    Player().stage = 0;
    Make().AcceptMessage(Message("InitMult"));
    EXPECT_TRUE(MultIntroRunning);
    EXPECT_TRUE(gameInfo.inCutscene);
    EXPECT_EQ(TrackState("IntroMusic"), Sound::kTrackPlaying);
    for (const char* track : { "StartIntro", "StartThalorn", "StartStorm", "StartMoveDown", "StartMap", "StartPress" }) {
        m_sound->PlayTrack(track, false);
    }
    widget->AcceptMessage(Message("EndIntro"));
    for (const char* track : { "StartIntro", "StartThalorn", "StartStorm", "StartMoveDown", "StartMap", "StartPress" }) {
        EXPECT_EQ(TrackState(track), Sound::kTrackFadingOut) << track;
    }
    EXPECT_FALSE(MultIntroRunning);
    EXPECT_TRUE(gameInfo.inCutscene) << "until the screen lets its resources go";
    widget->AcceptMessage(Message("ReleaseResources"));
    EXPECT_FALSE(gameInfo.inCutscene);
}

TEST_F(MultCountryTest, SkippingTheIntroOnlyJumpsItsClock)
{
    WriteEightLayings("", "<ButtonSkip><Button name=\"SkipIntro\"><state normal=\"#Land\" active=\"#Land\" "
                          "pressed=\"#Land\"/><position x=\"600\" y=\"100\"/></Button></ButtonSkip>");
    LoadProbeLayers();
    Player().stage = 0;
    Make().AcceptMessage(Message("InitMult"));
    Run(2.0f);
    ASSERT_EQ(widget->GetIntroPhase(), 1);
    Messages();

    // In the city flight: to T3, then T1, T2 and T3 in the next three updates.
    widget->AcceptMessage(Message("SkipScene"));
    EXPECT_FLOAT_EQ(widget->GetIntroClock(), 12.0f);
    widget->Update(0.01f);
    EXPECT_EQ(widget->GetIntroPhase(), 2);
    EXPECT_EQ(Messages(), Lines({ "GoToThalorn" }));
    widget->Update(0.01f);
    EXPECT_EQ(widget->GetIntroPhase(), 3);
    widget->Update(0.01f);
    EXPECT_EQ(widget->GetIntroPhase(), 4);
    Run(0.8f);
    EXPECT_EQ(Messages(), Lines({ "GoFromThalorn" }));

    // A press on the skip button counts and its release asks the scripts
    // to skip; one beside it is neither taken nor counted. The button's
    // 70x80 picture has its lower-left corner at (600, 100), y up; a draw
    // places it.
    Player().StartActionRow();
    widget->Draw();
    const float clock = widget->GetIntroClock();
    const Point onButton(635, 540);
    widget->MouseMove(onButton);
    EXPECT_TRUE(widget->MouseDown(onButton));
    widget->MouseUp(onButton);
    EXPECT_EQ(Player().actionRows.back().GetValue("SkipIntro"), "1");
    EXPECT_TRUE(Holds(Messages(), "SkipIntro"));
    const Point beside(10, 10);
    widget->MouseMove(beside);
    EXPECT_FALSE(widget->MouseDown(beside));
    widget->MouseUp(beside);
    EXPECT_EQ(Player().actionRows.back().GetValue("SkipIntro"), "1");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(widget->GetIntroClock(), clock) << "only the scripts' answer skips";
    Run(4.0f);
    ASSERT_EQ(widget->GetIntroPhase(), 5);
    EXPECT_EQ(Messages(), Lines({ "GoToMapNoHistory" }));
    widget->AcceptMessage(Message("SkipScene"));
    EXPECT_FLOAT_EQ(widget->GetIntroClock(), 14.0f);
    widget->Update(0.01f);
    EXPECT_EQ(widget->GetIntroPhase(), 6);
    EXPECT_EQ(Messages(), Lines({ "GoToAltarNoHistory" })) << "no GoFromThalorn, no EndMult";
    EXPECT_TRUE(widget->IsIntroActive());
    EXPECT_TRUE(MultIntroRunning);
}

TEST_F(MultCountryTest, IntroMarksThatTheClockCannotPassAreLoggedAndTakeTheMarkBefore)
{
    struct Case {
        std::vector<std::string> keys;
        std::vector<float> times;
        const char* logged; // nullptr: nothing
    } cases[] = {
        { { "0.5", "10", "11", "12", "13", "14", "15" }, { 0.5f, 10, 11, 12, 13, 14, 15 }, nullptr },
        { { "0.5", "10", "11", "nan", "13", "14", "15" }, { 0.5f, 10, 11, 11, 13, 14, 15 }, "mark 3 \"nan\"" },
        { { "0.5", "10", "11", "1e30", "13", "14", "15" }, { 0.5f, 10, 11, 11, 13, 14, 15 }, "mark 3 \"1e30\"" },
        { { "0.5", "10", "11", "12", "13", "14", "inf" }, { 0.5f, 10, 11, 12, 13, 14, 14 }, "mark 6 \"inf\"" },
        { { "0.5", "10", "11", "5", "13", "14", "15" }, { 0.5f, 10, 11, 11, 13, 14, 15 }, "mark 3 \"5\"" },
        { { "-1", "10", "11", "12", "13", "14", "60" }, { 0, 10, 11, 12, 13, 14, 60 }, "mark 0 \"-1\"" },
        { { "0.5", "10", "11", "12", "13", "14", "61" }, { 0.5f, 10, 11, 12, 13, 14, 14 }, "mark 6 \"61\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys[3] + " " + c.keys[6]);
        std::string layings = Laying(0, IntroScenes(5));
        for (int k = 1; k < 8; ++k) {
            layings += Laying(k, Scene("s1.xml") + Scene("s2.xml") + Scene("s3.xml"));
        }
        WriteConfiguration(layings, IntroKeyTexts(c.keys));
        LoadProbeLayers();
        Player().stage = 0;
        Make().AcceptMessage(Message("InitMult"));
        const Lines log = TakeLogLines();
        EXPECT_EQ(Holds(log, "TimeIntro"), c.logged != nullptr) << ::testing::PrintToString(log);
        if (c.logged != nullptr) {
            EXPECT_TRUE(Holds(log, c.logged)) << ::testing::PrintToString(log);
        }
        for (int i = 0; i < 7; ++i) {
            EXPECT_FLOAT_EQ(widget->IntroTime(i), c.times[static_cast<size_t>(i)]) << i;
        }
        // A skip moves the intro on, and each update passes the next mark.
        Run(2.0f);
        ASSERT_EQ(widget->GetIntroPhase(), 1);
        widget->AcceptMessage(Message("SkipScene"));
        EXPECT_FLOAT_EQ(widget->GetIntroClock(), c.times[3]);
        for (int i = 0; i < 3; ++i) {
            widget->Update(0.01f);
        }
        EXPECT_EQ(widget->GetIntroPhase(), 4);
        widget.reset();
        Messages();
    }
}

TEST_F(MultCountryTest, AMissingLayerOfTheIntroIsSaidOnceAndSkipped)
{
    WriteEightLayings();
    Player().stage = 0;
    Make().AcceptMessage(Message("InitMult"));
    Run(70.0f, 0.1f);
    const Lines said = TakeLogLines();
    for (const char* layer : { "MainMenuFonOld", "Map", "PrepareAltarLevel" }) {
        EXPECT_EQ(std::count_if(said.begin(), said.end(),
                      [&](const std::string& l) { return l.find(std::string("no layer \"") + layer) != std::string::npos; }),
            1)
            << layer << ::testing::PrintToString(said);
    }
    EXPECT_TRUE(Holds(Messages(), "EndIntroMult"));
    widget->AcceptMessage(Message("ReleaseResources"));
    EXPECT_FALSE(MultIntroRunning);
}

TEST_F(MultCountryTest, DeveloperKeysReadTheFileAgainSkipAndRestartTheIntro)
{
    WriteEightLayings();
    LoadProbeLayers();
    Player().stage = 0;
    Make().AcceptMessage(Message("InitMult"));
    Run(2.0f);
    const bool dev = gameInfo.dev;
    gameInfo.dev = false;
    widget->AcceptMessage(Message("KeyPress", "109"));
    EXPECT_EQ(widget->GetIntroPhase(), 1) << "keys only in developer mode";
    gameInfo.dev = true;
    // "m": the intro again, at its third mark, moving down.
    widget->AcceptMessage(Message("KeyPress", "109"));
    EXPECT_EQ(widget->GetIntroPhase(), 4);
    EXPECT_FLOAT_EQ(widget->GetIntroClock(), 12.0f);
    EXPECT_EQ(widget->GetStageLayer(), &LayerOf("MainMenuFonOld"));
    // "s": the skip, here the intro's clock jump to its fourth mark.
    widget->AcceptMessage(Message("KeyPress", "115"));
    EXPECT_FLOAT_EQ(widget->GetIntroClock(), 12.0f) << "the mark is still the first";
    Messages();
    // "u": the file again, one country fewer, and the history row.
    std::string layings = Laying(0, IntroScenes(5));
    for (int k = 1; k < 7; ++k) {
        layings += Laying(k, Scene("s1.xml"));
    }
    WriteConfiguration(layings);
    widget->AcceptMessage(Message("KeyPress", "117"));
    gameInfo.dev = dev;
    EXPECT_EQ(widget->GetLayings().size(), 7u);
    EXPECT_TRUE(widget->IsHistoryMode());
    EXPECT_FALSE(widget->IsIntroActive());
    EXPECT_FALSE(MultIntroRunning);
    EXPECT_EQ(widget->GetSelected(), -1);
    EXPECT_EQ(Messages(), Lines({ "EndIntro" }));
    EXPECT_EQ(LayerOf("MainMenuFonOld").GetOffset(), glm::vec3(0.0f, 0.0f, 0.0f));
}

} // namespace
