// The country cutscenes and the intro: small movie files, probe layers that
// stand for the old menu scene, the map and the altar level, a test player,
// a sound system over a recording output and the real message queue.
#include "screens/mult_country.h"

#include "effects/rain.h"
#include "artefacts/artefact_catalogue.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "engine/sound/sound_system.h"
#include "gui/controls/control_services.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "state/game_info.h"
#include "tests/engine/sound/recording_audio_output.h"
#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// What the probe widgets of the intro's layers were sent, "layer/widget message".
Lines g_probed;

// Probe widget for the intro's layers: it ignores its XML entry and logs each message it receives
// into g_probed as "<its name> <publisher>".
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
    // Returns whatever the test put in right, so a press can be made to count as a right-button
    // press.
    bool IsRightButton() const override { return right; }
    bool right = false;
};

// Each name here is added as a track in SetUp, so TrackState and TrackScale can find it.
const char* const kTracks[] = { "Map", "StartIntro", "StartThalorn", "StartStorm", "StartMoveDown", "StartMap",
    "StartPress", "IntroMusic", "SceneMusic", "Chime", "Drum" };
// Samples added in SetUp; Samples() turns their recorded play calls back into these names.
const char* const kSamples[] = { "HistoryLay", "AppearRoll", "AppearCrystall" };

// A movie of that many seconds with nothing in it.
void WriteMovie(const std::string& path, float seconds)
{
    // std::to_string writes six decimals, so 5 becomes "5.000000"; the movie has an empty object
    // list and so has a length but nothing to draw.
    WriteWholeFile(path, "<movie duration=\"" + std::to_string(seconds)
            + "\" x=\"0\" y=\"0\" width=\"800\" height=\"600\" frameCount=\"10\"><objects/></movie>");
}

std::string Scene(const std::string& movie, const std::string& inside = "", const std::string& music = "SceneMusic")
{
    // movieName and musicName go straight into the attributes; the intro's scenes pass an empty
    // movie name.
    return "<Scene movieName=\"" + movie + "\" musicName=\"" + music + "\">" + inside + "</Scene>";
}

std::string Laying(int k, const std::string& scenes, const std::string& crystal = "NoCrystal")
{
    // Laying k's picture stands at x = 100 + 80k, y = 30. With the 70 x 80 "#Land" picture the
    // tests click at (x + 10, 50) to land on it, e.g. (270, 50) for k = 2.
    const int x = 100 + 80 * k;
    // countryName is "Name<k>", which SetUp maps to the text "Land<k>".
    return "<Laying tex=\"#Land\" texNoOpen=\"#LandClosed\" texNoMult=\"#LandNoMult\" countryName=\"Name" + std::to_string(k)
        + "\" crystalName=\"" + crystal + "\" alpha=\"1\"><position x=\"" + std::to_string(x)
        + "\" y=\"30\"/><posCrystal x=\"400\" y=\"300\"/>" + scenes + "</Laying>";
}

std::string IntroScenes(int count)
{
    std::string scenes;
    for (int i = 0; i < count; ++i) {
        // Only the first intro scene names a music track.
        scenes += Scene("", "", i == 0 ? "IntroMusic" : "");
    }
    return scenes;
}

// The intro keys: T0..T(n-1) as written.
std::string IntroKeyTexts(const std::vector<std::string>& times)
{
    // Fixed flight keys for the city and the map, plus one TimeIntro per entry written exactly as
    // given, so malformed text such as "nan" reaches the widget's reader unchanged.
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
    // Each time goes through std::to_string, so 0.5f is written as "0.500000".
    std::vector<std::string> texts;
    for (float t : times) {
        texts.push_back(std::to_string(t));
    }
    return IntroKeyTexts(texts);
}

// The seven marks T0..T6 used by most tests; the intro checks trace against them, e.g. T3 = 12 and
// T5 = 14.
const std::vector<float> kSevenTimes = { 0.5f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f };

class MultCountryTest : public screenstest::ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        // The raw pointer is kept so Take() can be called while the sound system owns the output;
        // it stays valid until m_sound is reset in TearDown.
        m_output = new RecordingAudioOutput();
        m_sound = std::make_unique<Sound::SoundSystemImpl>(std::unique_ptr<Platform::AudioOutput>(m_output));
        m_sound->Init(nullptr);
        for (const char* track : kTracks) {
            m_sound->AddTrack(track, "Common", std::string(track) + ".ogg", false, true, false, 1.0f);
        }
        for (const char* sample : kSamples) {
            m_sound->AddSample(sample, std::string(sample) + ".wav", 1, 1.0f, -1.0f, 0.0f, -101);
            // Maps the output's call prefix "SamplePlay(<id>," for the sample's first variant to
            // the sample's name, which Samples() uses to read recorded calls.
            m_sampleOf["SamplePlay(" + std::to_string(m_sound->FindSample(sample)->variants.at(0).first) + ","] = sample;
        }
        // Controls play through this sound system; TearDown points them back at the global one
        // before m_sound is freed.
        GUI::SetControlSoundSystem(m_sound.get());
        for (int k = 0; k < 8; ++k) {
            // The text table gives countries 0..7 the names "Land0" to "Land7".
            texts.AddString("Name" + std::to_string(k), "Land" + std::to_string(k));
        }
        // The sizes matter: "#Land" is 70 x 80, and the click points and drawn corners in the
        // tests depend on it.
        WriteWholeFile("pictures.xml", "<Resources><Textures2D>" + PictureEntry("NoMultMap", 40, 30)
                + PictureEntry("LandNoMult", 30, 20) + PictureEntry("Land", 70, 80) + PictureEntry("LandClosed", 70, 80)
                + "</Textures2D></Resources>");
        Core::g_resourceManager.LoadResource("pictures.xml");
        // Uploaded so that Handle gives each picture a nonzero device texture to match draws
        // against.
        Core::g_resourceManager.UploadResourceGroup("Common");
        widgetFactory.Register({ "MultProbe", &CreateWidgetOf<MultProbe> });
        // Three layers with one probe each. The altar layer's probe is named GameField, which is
        // why g_probed shows "GameField ..." lines. Only tests that call LoadProbeLayers load
        // them.
        WriteWholeFile("probe_layers.xml", "<Layers>"
                                           "<Layer name=\"MainMenuFonOld\"><Controls><MultProbe name=\"MainMenuFonOld\"/></Controls></Layer>"
                                           "<Layer name=\"Map\"><Controls><MultProbe name=\"Map\"/></Controls></Layer>"
                                           "<Layer name=\"PrepareAltarLevel\"><Controls><MultProbe name=\"GameField\"/></Controls></Layer>"
                                           "</Layers>");
        // These globals are shared by every test, so they are reset here and an intro or cutscene
        // flag cannot carry over into the next test.
        g_probed.clear();
        MultIntroRunning = false;
        gameInfo.inCutscene = false;
        // s1 and s2 last 5 s and s3 lasts 12 s; the timing tests count against these lengths.
        for (int k = 1; k <= 3; ++k) {
            WriteMovie("s" + std::to_string(k) + ".xml", k == 3 ? 12.0f : 5.0f);
        }
        WriteMovie("Video/Intro.xml", 30.0f);
    }

    void TearDown() override
    {
        // The widget is destroyed first, before the layers and sound system it worked with. The
        // control sound system is pointed back at the global one before m_sound, and the output it
        // owns, are freed.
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
        // Writes a white picture of the given size next to its entry, so the resources load from
        // files in the working folder.
        texturetest::WriteFilledPng(id + ".png", width, height, 255, 255, 255, 255);
        return "<texture2D id=\"" + id + "\" path=\"" + id + ".png\"/>";
    }

    void LoadProbeLayers() { Core::guiManager.LoadLayers("probe_layers.xml"); }

    // The file with the cutscene section holding these layings and the
    // intro keys.
    void WriteConfiguration(const std::string& layings, const std::string& introKeys = IntroKeys(kSevenTimes),
        const std::string& buttons = "")
    {
        // Layings go into the MultCountry section and intro keys into MainMenuFonOld, both in
        // MenuEffectOld.xml, which the widget reads when built and again on the developer key 'u'.
        WriteWholeFile("MenuEffectOld.xml", "<MenuEffectOld><MultCountry>" + buttons + "<Layings>" + layings
                + "</Layings></MultCountry><MainMenuFonOld>" + introKeys + "</MainMenuFonOld></MenuEffectOld>");
    }

    // Eight layings: the intro of five scenes and seven countries playing
    // s1, s2 and s3, the first country's scenes with these contents.
    void WriteEightLayings(const std::string& firstScene = "", const std::string& buttons = "")
    {
        // Laying 0 holds the intro; countries 1..7 each play s1, s2 and s3.
        std::string layings = Laying(0, IntroScenes(5));
        for (int k = 1; k < 8; ++k) {
            // Only country 1's first scene gets the extra contents.
            layings += Laying(k, Scene("s1.xml", k == 1 ? firstScene : "") + Scene("s2.xml") + Scene("s3.xml"));
        }
        WriteConfiguration(layings, IntroKeys(kSevenTimes), buttons);
    }

    MultCountry& Make()
    {
        // Building the widget reads the configuration and may log; those lines are taken and
        // dropped so that later checks see only new ones.
        widget = std::make_unique<MultCountry>("Mult", nullptr);
        TakeLogLines();
        return *widget;
    }

    void Run(float seconds, float dt = 0.05f)
    {
        // The 1e-4 margin keeps float drift from adding an update: Run(1.0f) makes 20 updates of
        // 0.05, and Run(0.25f) makes 5.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            widget->Update(dt);
        }
    }

    // The queued messages by name, oldest first; the queue is left empty.
    static Lines Messages()
    {
        // TakeNewest hands back the newest message, so each one is inserted at the front to give
        // oldest first; the queue ends empty.
        Lines names;
        while (!Core::MessageManager.IsEmpty()) {
            names.insert(names.begin(), Core::MessageManager.TakeNewest().getPublisher());
        }
        return names;
    }

    Lines Samples()
    {
        Lines played;
        // Drains the recording output; a call counts as a sample when it starts with one of the
        // prefixes built in SetUp.
        for (const std::string& call : m_output->Take()) {
            for (const auto& [prefix, name] : m_sampleOf) {
                if (call.rfind(prefix, 0) == 0) {
                    played.push_back(name);
                }
            }
        }
        return played;
    }

    // FindTrack's result is dereferenced, so the name must be one of kTracks.
    int TrackState(const std::string& name) { return m_sound->FindTrack(name)->state; }
    float TrackScale(const std::string& name) { return m_sound->FindTrack(name)->scale; }

    Lines TakeLogLines() { return m_log.Take(); }

    static bool Holds(const Lines& lines, const std::string& text)
    {
        // True when any line contains the text as a substring.
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    Layer& LayerOf(const std::string& name) { return *Core::guiManager.getLayer(name); }

    // The draws since the last TakeDraws of a picture of the resource manager.
    std::vector<FakeGfxRecord::Draw> DrawsOf(const std::string& hashId)
    {
        // A hash id the resource manager does not know gives an empty list; otherwise draws are
        // matched by device texture.
        std::vector<FakeGfxRecord::Draw> found;
        const RectangleTexture* picture = Core::g_resourceManager.GetTexture(hashId);
        if (picture == nullptr) {
            return found;
        }
        for (const auto& draw : record.draws) {
            // Handle binds the picture to read its handle but adds no draw to the record.
            if (draw.texture == Handle(*picture)) {
                found.push_back(draw);
            }
        }
        return found;
    }

    std::unique_ptr<MultCountry> widget;
    ButtonLinks links;
    // Public so tests can play tracks directly on the same system the widget uses.
    std::unique_ptr<Sound::SoundSystemImpl> m_sound;

private:
    // Not owned: the sound system made in SetUp owns it.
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
    // Built directly rather than through Make, so the log lines written while reading the file are
    // kept for the checks below.
    widget = std::make_unique<MultCountry>("Mult", nullptr);
    const Lines read = TakeLogLines();
    EXPECT_TRUE(Holds(read, "MenuEffectOld.xml")) << ::testing::PrintToString(read);
    // Three of the eight expected layings are present, and the intro laying holds two of its five
    // scenes.
    EXPECT_TRUE(Holds(read, "\"Laying\" of \"Mult\": 3 of 8")) << ::testing::PrintToString(read);
    EXPECT_TRUE(Holds(read, "the intro has 2 of its 5 scenes")) << ::testing::PrintToString(read);
    ASSERT_EQ(widget->GetLayings().size(), 3u);

    // A stage past the layings: nothing plays, the scripts go on.
    Player().stage = 5;
    // Stage 5 points past the three layings, so InitMult selects nothing and posts EndMult at
    // once.
    widget->AcceptMessage(Message("InitMult"));
    EXPECT_EQ(widget->GetSelected(), -1);
    EXPECT_EQ(Messages(), Lines({ "EndMult" }));
    EXPECT_TRUE(Holds(TakeLogLines(), "none for stage 5"));
    // After that early end, a skip and a second of updates post nothing more.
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
    // Stage 0 with the probe layers loaded starts the intro.
    LoadProbeLayers();
    widget->AcceptMessage(Message("InitMult"));
    EXPECT_TRUE(Holds(TakeLogLines(), "4 of the intro's 7 marks"));
    // Marks 4..6 are absent and repeat the last given one, 4.0.
    EXPECT_FLOAT_EQ(widget->IntroTime(3), 4.0f);
    EXPECT_FLOAT_EQ(widget->IntroTime(6), 4.0f);
    // The skip jumps the clock to mark 3, which is also 4.0 here.
    widget->AcceptMessage(Message("SkipScene"));
    EXPECT_FLOAT_EQ(widget->GetIntroClock(), 4.0f);
    // Five updates of 0.05 s; the phase moves one mark per update.
    Run(0.25f);
    EXPECT_EQ(widget->GetIntroPhase(), 6) << "every mark is passed, one an update";
    EXPECT_TRUE(widget->SceneOf(0).texts.empty());
    EXPECT_TRUE(widget->SceneOf(0).musicName.empty());
    // Two more updates reach phase 7.
    Run(0.1f);
    EXPECT_EQ(widget->GetIntroPhase(), 7);
    // The intro's run logs no fault a second time.
    EXPECT_TRUE(TakeLogLines().empty()) << "each fault was said once";
}

TEST_F(MultCountryTest, WithoutItsSectionTheWidgetShowsItsFrameOnly)
{
    // The file has no MultCountry section and an empty MainMenuFonOld.
    WriteWholeFile("MenuEffectOld.xml", "<MenuEffectOld><MainMenuFonOld/></MenuEffectOld>");
    widget = std::make_unique<MultCountry>("Mult", nullptr);
    Lines read = TakeLogLines();
    // Keeps only the lines that name the file.
    read.erase(std::remove_if(read.begin(), read.end(),
                   [](const std::string& l) { return l.find("MenuEffectOld.xml") == std::string::npos; }),
        read.end());
    ASSERT_EQ(read.size(), 2u) << "one line for the section, one for the intro's keys";
    EXPECT_TRUE(Holds(read, "\"MainMenuFonOld/Mult\"")) << read[1];
    EXPECT_TRUE(Holds(read, "\"MultCountry\"")) << read[0];
    EXPECT_TRUE(widget->GetLayings().empty());
    widget->AcceptMessage(Message("InitHistory"));
    // Hover and release with no layings select nothing.
    widget->MouseMove(Point(120, 50));
    widget->MouseUp(Point(120, 50));
    EXPECT_EQ(widget->GetSelected(), -1);
    TakeDraws();
    widget->Draw();
    const auto frame = DrawsOf("#NoMultMap");
    // "#NoMultMap" is drawn once where the movie would be, its corner at (110, 127).
    ASSERT_EQ(frame.size(), 1u) << "the place of the movie shows the map without a cutscene";
    EXPECT_EQ(Corner(frame[0]), FPoint(110.0f, 127.0f));
}

// --- Cutscene mode ----------------------------------------------------------------------

TEST_F(MultCountryTest, SkippingGoesThroughTheBlackToTheNextSceneAndEndsAtTheLast)
{
    WriteEightLayings();
    // Stage 1 selects country 1: its first scene plays s1.xml in scene state 2, with the map track
    // at half scale.
    Player().stage = 1;
    Make().AcceptMessage(Message("InitMult"));
    EXPECT_TRUE(gameInfo.inCutscene);
    EXPECT_FLOAT_EQ(TrackScale("Map"), 0.5f);
    EXPECT_EQ(widget->GetSceneState(), 2);
    EXPECT_EQ(widget->GetPlayer().GetPath(), "s1.xml");
    Run(0.5f);
    // A fresh action row, so the skip counts below start from zero in it.
    Player().StartActionRow();
    // Reads SkipScene<n> from the newest action row.
    const auto counted = [this](int scene) { return Player().actionRows.back().GetValue("SkipScene" + std::to_string(scene)); };

    for (int next = 2; next <= 3; ++next) {
        // A press in state 2 starts the black (state 3) and counts the skipped scene once.
        EXPECT_TRUE(widget->MouseDown(Point(400, 300))) << "any press skips";
        EXPECT_EQ(widget->GetSceneState(), 3);
        EXPECT_EQ(counted(next - 1), "1") << "the skipped scene is counted";
        widget->MouseDown(Point(400, 300));
        EXPECT_EQ(counted(next - 1), "1") << "a press in the black skips nothing";
        // The scene number changes between 0.7 and 0.8 s into the black; 0.75 s later the new
        // scene is back in state 2.
        Run(0.7f);
        EXPECT_EQ(widget->GetSceneNumber(), next - 1) << "the black covers the change";
        Run(0.1f);
        EXPECT_EQ(widget->GetSceneNumber(), next);
        EXPECT_EQ(widget->GetPlayer().GetPath(), "s" + std::to_string(next) + ".xml");
        Run(0.75f);
        EXPECT_EQ(widget->GetSceneState(), 2);
        EXPECT_TRUE(Messages().empty());
    }
    // Skipping the last scene posts EndMult and starts fade state 4, which returns to 0 a second
    // later with the player unloaded.
    widget->AcceptMessage(Message("SkipScene"));
    EXPECT_EQ(Messages(), Lines({ "EndMult" }));
    EXPECT_EQ(counted(3), "1");
    EXPECT_EQ(widget->GetFadeState(), 4);
    Run(1.0f);
    EXPECT_EQ(widget->GetFadeState(), 0);
    EXPECT_EQ(widget->GetSceneState(), 0);
    EXPECT_FALSE(widget->GetPlayer().IsLoaded());
    // Once ended, a further skip posts nothing and counts nothing.
    widget->AcceptMessage(Message("SkipScene"));
    EXPECT_TRUE(Messages().empty()) << "a cutscene at rest ends only once";
    EXPECT_EQ(counted(3), "1");

    // ReleaseResources clears the cutscene flag but leaves the map track at half scale.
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
    // Waits up to 40 updates for the scene's movie to load.
    for (int frame = 0; frame < 40 && !widget->GetPlayer().IsLoaded(); ++frame) {
        widget->Update(0.05f);
    }
    ASSERT_TRUE(widget->GetPlayer().IsLoaded());
    TakeDraws();
    widget->Draw();
    ASSERT_FALSE(record.draws.empty());
    // The first draw is the untextured ground, and every vertex must be opaque black.
    const FakeGfxRecord::Draw& ground = record.draws.front();
    EXPECT_EQ(ground.texture, 0u);
    ASSERT_FALSE(ground.vertices.empty());
    // Bounds start inverted so the first vertex sets them.
    float left = 800.0f, right = 0.0f, bottom = 600.0f, top = 0.0f;
    for (const Platform::GfxVertex& v : ground.vertices) {
        EXPECT_EQ(v.color, 0xff000000u);
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        bottom = std::min(bottom, v.y);
        top = std::max(top, v.y);
    }
    // The ground must span (110, 90) to (700, 515).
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
    // Runs until the first message is posted, or 1000 updates have passed.
    for (int frame = 0; frame < 1000 && Messages().empty(); ++frame) {
        widget->Update(0.05f);
        // Records each change of scene state as "state@scene".
        if (widget->GetSceneState() != last) {
            last = widget->GetSceneState();
            states.push_back(std::to_string(last) + "@" + std::to_string(widget->GetSceneNumber()));
        }
        // Drawing every tenth update also runs the draw code through each state.
        if (frame % 10 == 0) {
            widget->Draw();
        }
    }
    // Scenes 1 and 2 end 0.75 s before their 5 s; the roll starts 9.5 s
    // before the end of the 12 s of scene 3.
    EXPECT_EQ(states, Lines({ "3@1", "2@2", "3@2", "2@3", "4@3", "5@3", "6@3", "7@3", "8@3" }));
    EXPECT_EQ(widget->GetFadeState(), 4);
    EXPECT_EQ(widget->GetLayings()[2].state, MultLaying::Deselecting);
    // The roll and crystal samples play once each, in that order.
    EXPECT_EQ(Samples(), Lines({ "AppearRoll", "AppearCrystall" }));
    // The laying's crystal name "NoCrystal" is missing from the catalogue, and this is logged.
    EXPECT_TRUE(Holds(TakeLogLines(), "\"NoCrystal\" is not in the artefact catalogue"));
}

TEST_F(MultCountryTest, TheLastSceneHoldsItsLastPictureUnderTheRoll)
{
    // A last scene shorter than the roll's lead: the roll starts at once.
    WriteEightLayings();
    // s3 is rewritten to 3 s, shorter than the roll's 9.5 s lead.
    WriteMovie("s3.xml", 3.0f);
    Player().stage = 1;
    Make().AcceptMessage(Message("InitMult"));
    // Skips scene 1, then scene 2 after 1.5 s; 0.8 s later scene 3 has begun, and after 0.8 s more
    // the roll is shown.
    widget->AcceptMessage(Message("SkipScene"));
    Run(1.5f);
    widget->AcceptMessage(Message("SkipScene"));
    Run(0.8f);
    ASSERT_EQ(widget->GetSceneNumber(), 3);
    Run(0.8f);
    EXPECT_EQ(widget->GetSceneState(), 4);
    EXPECT_TRUE(widget->IsRollShown());
    // Steps of 0.02 s catch the pause near the end: the player stops between 2.9 and 2.97 s and
    // stays loaded.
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
    // First shows at time 1 with no pause and Second at time 5 after a pause of 2; Chime starts
    // after 1.5 s and Drum after 3.
    WriteEightLayings("<Text Text=\"First\" Time=\"1\" Pause=\"0\"><pos x=\"400\" y=\"100\"/></Text>"
                      "<Text Text=\"Second\" Time=\"5\" Pause=\"2\"><pos x=\"400\" y=\"100\"/></Text>"
                      "<Music Name=\"Chime\" Pause=\"1.5\"/><Music Name=\"Drum\" Pause=\"3\"/>");
    // s1 lasts 20 s so the scene does not end during the checks.
    WriteMovie("s1.xml", 20.0f);
    Player().stage = 1;
    Make().AcceptMessage(Message("InitMult"));
    EXPECT_EQ(TrackState("SceneMusic"), Sound::kTrackPlaying);
    // Held by reference across updates, so the checks below read live values.
    const MultScene& scene = widget->SceneOf(1);
    // The runs below add up to 1.01, 1.61, 2.06, 3.96, 4.16, 5.16, 7.66 and 8.16 s at the
    // successive checks.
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
    // Skipping stops the scene: its music fades, and every music entry's countdown goes negative.
    for (const MultMusic& entry : widget->GetLayings()[1].scenes[0].music) {
        EXPECT_LT(entry.countdown, 0.0f);
    }
}

// --- History mode -------------------------------------------------------------------------------

TEST_F(MultCountryTest, HistoryShowsAnUnreachedCountryAsItsPictureWithoutACutscene)
{
    WriteEightLayings();
    Player().stage = 2;
    // Stage 2 in history: countries up to 2 are reached, and country 5 is not.
    Make().AcceptMessage(Message("InitHistory"));
    EXPECT_TRUE(gameInfo.inCutscene);
    EXPECT_FLOAT_EQ(TrackScale("Map"), 0.5f);
    EXPECT_EQ(widget->GetFadeState(), 0);
    ASSERT_FALSE(widget->GetLayings()[5].available);
    EXPECT_TRUE(widget->GetLayings()[2].available);

    // The right button does nothing.
    const Point fifth(100 + 80 * 5 + 10, 50);
    // Inside country 5's picture, whose corner is at (500, 30).
    widget->MouseMove(fifth);
    EXPECT_TRUE(widget->GetLayings()[5].hover);
    EXPECT_EQ(cursor.Take(), Lines({ "active" }));
    // A right-button press and release neither select nor play a sound.
    links.right = true;
    EXPECT_FALSE(widget->MouseDown(fifth));
    widget->MouseUp(fifth);
    EXPECT_EQ(widget->GetSelected(), -1);
    EXPECT_TRUE(cursor.Take().empty());
    EXPECT_TRUE(Samples().empty());

    links.right = false;
    // A left press sets the pressed cursor; the release picks country 5, plays HistoryLay and
    // starts fade state 5 without a movie.
    widget->MouseDown(fifth);
    EXPECT_EQ(cursor.Take(), Lines({ "pressed" }));
    widget->MouseUp(fifth);
    EXPECT_EQ(widget->GetSelected(), 5);
    EXPECT_EQ(Samples(), Lines({ "HistoryLay" }));
    EXPECT_EQ(widget->GetFadeState(), 5);
    EXPECT_EQ(widget->GetSceneState(), 0) << "no movie starts";
    // After 0.4 s the picture's alpha is 0.6 of 255; by 0.8 s it is full and the fade state is 1.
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

    // Unlike cutscene mode, leaving the history raises the map track back to 1.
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
    // A move followed by a release is enough to pick; no MouseDown is sent.
    widget->MouseMove(second);
    widget->MouseUp(second);
    EXPECT_EQ(widget->GetSceneState(), 1);
    EXPECT_EQ(widget->GetLayings()[2].state, MultLaying::Selecting);
    // At 0.65 s the movie is not yet loaded; by 0.75 s s1 plays under fade state 2.
    Run(0.65f);
    EXPECT_FALSE(widget->GetPlayer().IsLoaded()) << "loaded under the black";
    Run(0.1f);
    EXPECT_EQ(widget->GetPlayer().GetPath(), "s1.xml");
    EXPECT_EQ(widget->GetFadeState(), 2);
    EXPECT_EQ(widget->GetLayings()[2].state, MultLaying::Playing);
    // A second pick while the selection is starting is ignored.
    widget->MouseMove(second);
    widget->MouseUp(second);
    EXPECT_EQ(widget->GetSelected(), 2) << "no pick while the selection starts";
    Run(0.7f);
    EXPECT_EQ(widget->GetSceneState(), 2);

    const Point third(100 + 80 * 3 + 10, 50);
    // Picking country 3 deselects country 2 and fades out its scene music.
    widget->MouseMove(third);
    widget->MouseUp(third);
    EXPECT_EQ(widget->GetLayings()[2].state, MultLaying::Deselecting);
    EXPECT_EQ(widget->GetLayings()[3].state, MultLaying::Selecting);
    EXPECT_EQ(TrackState("SceneMusic"), Sound::kTrackFadingOut);
    // After 0.75 s country 2 is idle and kept as the previous one, and no message has been posted.
    Run(0.75f);
    EXPECT_EQ(widget->GetLayings()[2].state, MultLaying::Idle);
    EXPECT_EQ(widget->GetPrevious(), 2);
    EXPECT_TRUE(Messages().empty());
}

// --- The intro ----------------------------------------------------------------------------------------

TEST_F(MultCountryTest, TheIntroPassesItsMarksInOrderWithTheirMessages)
{
    // Both modes post the same sequence; history uses GoToMap, GoToAltar and EndIntro where
    // cutscene mode uses the NoHistory names and EndIntroMult.
    struct Case {
        bool history;
        Lines posted;
    } cases[] = {
        { false, { "GoToThalorn", "GoFromThalorn", "GoToMapNoHistory", "GoToAltarNoHistory", "EndIntroMult" } },
        { true, { "GoToThalorn", "GoFromThalorn", "GoToMap", "GoToAltar", "EndIntro" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history ? "history" : "cutscene");
        // Each case builds a fresh configuration, layer set and widget.
        WriteEightLayings();
        LoadProbeLayers();
        Player().stage = 0;
        Make();
        // Drops probe messages sent while the widget was being built.
        g_probed.clear();
        if (c.history) {
            widget->AcceptMessage(Message("InitHistory"));
            // In history mode a pick of country 0 starts the intro and fades the map track; 0.7 s
            // later EndIntro, then StartIntro, have been posted.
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
        // History mode raises the layers by 15 points.
        const float lift = c.history ? 15.0f : 0.0f;
        widget->Update(0.05f);
        // After one update the city layer is at the end scale of 2, and at the last city key's y
        // of -40 from IntroKeyTexts.
        EXPECT_FLOAT_EQ(LayerOf("MainMenuFonOld").GetScale(), 2.0f);
        EXPECT_FLOAT_EQ(LayerOf("MainMenuFonOld").GetOffset().y, -40.0f + lift) << "the flight's end";

        Lines posted;
        Lines marks;
        std::map<int, float> reached;
        float clock = 0.0f;
        int phase = widget->GetIntroPhase();
        // Up to 2000 updates of 0.05 s, stopping once a message containing EndIntro is posted.
        for (int frame = 0; frame < 2000 && !(Holds(posted, "EndIntro")); ++frame) {
            widget->Update(0.05f);
            clock += 0.05f;
            // The test sends the replies: SceneThalorn for GoToThalorn and SceneSityStorm for
            // GoFromThalorn.
            for (const std::string& m : Messages()) {
                posted.push_back(m);
                if (m == "GoFromThalorn") {
                    widget->AcceptMessage(Message("SceneSityStorm"));
                }
                if (m == "GoToThalorn") {
                    widget->AcceptMessage(Message("SceneThalorn"));
                }
            }
            // Records the clock at which each new phase is reached.
            if (widget->GetIntroPhase() != phase) {
                phase = widget->GetIntroPhase();
                reached[phase] = clock;
            }
            // The altar mark is taken once phase 6 shows the altar layer, after the map mark.
            if (phase == 6 && widget->GetStageLayer() == &LayerOf("PrepareAltarLevel") && !marks.empty()
                && marks.back() != "altar") {
                marks.push_back("altar");
            }
            // The map mark is taken once in phase 5, which must show the map layer.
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
        // Ending restores every layer's offset and scale and sends EndMult to each probe.
        widget->AcceptMessage(Message(c.history ? "EndIntro" : "ReleaseResources"));
        EXPECT_FALSE(widget->IsIntroActive());
        EXPECT_FALSE(MultIntroRunning);
        for (const char* name : { "Map", "MainMenuFonOld", "PrepareAltarLevel" }) {
            EXPECT_EQ(LayerOf(name).GetOffset(), glm::vec3(0.0f, 0.0f, 0.0f)) << name;
            EXPECT_FLOAT_EQ(LayerOf(name).GetScale(), 1.0f) << name;
        }
        EXPECT_EQ(g_probed, Lines({ "Map EndMult", "MainMenuFonOld EndMult", "GameField EndMult" }));
        // Drops this case's widget, layers and messages before the next case.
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
    // The six start tracks are played by hand so EndIntro has them to fade.
    for (const char* track : { "StartIntro", "StartThalorn", "StartStorm", "StartMoveDown", "StartMap", "StartPress" }) {
        m_sound->PlayTrack(track, false);
    }
    widget->AcceptMessage(Message("EndIntro"));
    for (const char* track : { "StartIntro", "StartThalorn", "StartStorm", "StartMoveDown", "StartMap", "StartPress" }) {
        EXPECT_EQ(TrackState(track), Sound::kTrackFadingOut) << track;
    }
    // EndIntro clears MultIntroRunning, but the cutscene flag stays set until ReleaseResources.
    EXPECT_FALSE(MultIntroRunning);
    EXPECT_TRUE(gameInfo.inCutscene) << "until the screen lets its resources go";
    widget->AcceptMessage(Message("ReleaseResources"));
    EXPECT_FALSE(gameInfo.inCutscene);
}

TEST_F(MultCountryTest, SkippingTheIntroOnlyJumpsItsClock)
{
    // One skip button that uses the "#Land" picture, at (600, 100).
    WriteEightLayings("", "<ButtonSkip><Button name=\"SkipIntro\"><state normal=\"#Land\" active=\"#Land\" "
                          "pressed=\"#Land\"/><position x=\"600\" y=\"100\"/></Button></ButtonSkip>");
    LoadProbeLayers();
    Player().stage = 0;
    Make().AcceptMessage(Message("InitMult"));
    // Two seconds of intro reach phase 1; the messages so far are dropped.
    Run(2.0f);
    ASSERT_EQ(widget->GetIntroPhase(), 1);
    Messages();

    // In the city flight: to T3, then T1, T2 and T3 in the next three updates.
    widget->AcceptMessage(Message("SkipScene"));
    EXPECT_FLOAT_EQ(widget->GetIntroClock(), 12.0f);
    widget->Update(0.01f);
    EXPECT_EQ(widget->GetIntroPhase(), 2);
    // GoToThalorn is posted on reaching phase 2, and GoFromThalorn follows within the next 0.8 s.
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
    // Drawn so the button has its screen place before the mouse reaches it.
    widget->Draw();
    const float clock = widget->GetIntroClock();
    const Point onButton(635, 540);
    widget->MouseMove(onButton);
    EXPECT_TRUE(widget->MouseDown(onButton));
    widget->MouseUp(onButton);
    // The press counts in the action row, and the release posts SkipIntro.
    EXPECT_EQ(Player().actionRows.back().GetValue("SkipIntro"), "1");
    EXPECT_TRUE(Holds(Messages(), "SkipIntro"));
    const Point beside(10, 10);
    widget->MouseMove(beside);
    // Beside the button the press is refused, and nothing is counted or posted.
    EXPECT_FALSE(widget->MouseDown(beside));
    widget->MouseUp(beside);
    EXPECT_EQ(Player().actionRows.back().GetValue("SkipIntro"), "1");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(widget->GetIntroClock(), clock) << "only the scripts' answer skips";
    // Four more seconds reach phase 5.
    Run(4.0f);
    ASSERT_EQ(widget->GetIntroPhase(), 5);
    EXPECT_EQ(Messages(), Lines({ "GoToMapNoHistory" }));
    // Here the skip jumps the clock to T5 = 14; the next update enters phase 6 with the intro
    // still running.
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
    // Per the table, "nan", "1e30" and "5" at mark 3 take mark 2's 11; "inf" and "61" at mark 6
    // take mark 5's 14 while "60" is kept; and "-1" at mark 0 becomes 0.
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
        // Each trace is named by the two marks that vary.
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
        // "TimeIntro" appears in the log exactly when a mark was replaced, together with that
        // mark's index and text.
        EXPECT_EQ(Holds(log, "TimeIntro"), c.logged != nullptr) << ::testing::PrintToString(log);
        if (c.logged != nullptr) {
            EXPECT_TRUE(Holds(log, c.logged)) << ::testing::PrintToString(log);
        }
        for (int i = 0; i < 7; ++i) {
            EXPECT_FLOAT_EQ(widget->IntroTime(i), c.times[static_cast<size_t>(i)]) << i;
        }
        // A skip moves the intro on, and each update passes the next mark.
        Run(2.0f);
        // Two seconds reach phase 1; the skip then jumps to the replaced T3, and three updates
        // reach phase 4.
        ASSERT_EQ(widget->GetIntroPhase(), 1);
        widget->AcceptMessage(Message("SkipScene"));
        EXPECT_FLOAT_EQ(widget->GetIntroClock(), c.times[3]);
        for (int i = 0; i < 3; ++i) {
            widget->Update(0.01f);
        }
        EXPECT_EQ(widget->GetIntroPhase(), 4);
        // Widget and messages are cleared before the next case.
        widget.reset();
        Messages();
    }
}

TEST_F(MultCountryTest, AMissingLayerOfTheIntroIsSaidOnceAndSkipped)
{
    // No LoadProbeLayers call, so the three layers the intro moves are absent.
    WriteEightLayings();
    Player().stage = 0;
    Make().AcceptMessage(Message("InitMult"));
    // Seventy seconds of 0.1 s updates run the whole intro; each missing layer is logged once, and
    // EndIntroMult is still posted.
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
    // The developer flag is global, so it is saved here and restored below.
    const bool dev = gameInfo.dev;
    gameInfo.dev = false;
    // Key codes are ASCII: 109 is 'm', 115 is 's' and 117 is 'u'. With developer mode off the key
    // is ignored.
    widget->AcceptMessage(Message("KeyPress", "109"));
    EXPECT_EQ(widget->GetIntroPhase(), 1) << "keys only in developer mode";
    gameInfo.dev = true;
    // "m": the intro again, at its third mark, moving down.
    widget->AcceptMessage(Message("KeyPress", "109"));
    // 'm' restarts the intro at phase 4, with the clock at 12, on the city layer.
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
    // 'u' rereads the file with seven layings and switches to history mode; it ends the intro with
    // EndIntro and resets the city layer's offset.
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

// --- What the player sees ------------------------------------------------------------------------

constexpr float kPiF = 3.14159265f;

// The frame's pictures in sizes of their own, the fonts of the cutscene's
// texts, and the places where a draw lands on the screen.
class MultCountryDrawTest : public MultCountryTest {
protected:
    void SetUp() override
    {
        MultCountryTest::SetUp();
        // Frame pictures of distinct sizes, so each one's draws can be told apart in the record.
        const struct {
            const char* id;
            int width, height;
        } frame[] = {
            { "MultFon", 80, 60 }, { "MultRamka", 60, 40 }, { "MultRoll", 20, 50 }, { "MultRollRome", 90, 30 },
            { "MainMenuTitleMask", 32, 16 }, { "MultCountryFon", 50, 50 }, { "MultLine", 44, 4 },
            { "MultLeftCork", 10, 12 }, { "MultRightCork", 12, 10 }, { "MultCenterCork", 14, 8 },
            { "MultLeftShade", 16, 6 }, { "MultRightShade", 18, 6 }, { "MultCenterShade", 20, 6 },
        };
        std::string entries;
        for (const auto& f : frame) {
            entries += PictureEntry(f.id, f.width, f.height);
        }
        WriteWholeFile("frame.xml", "<Resources><Textures2D>" + entries + "</Textures2D></Resources>");
        Core::g_resourceManager.LoadResource("frame.xml");
        Core::g_resourceManager.UploadResourceGroup("Common");
        // Each font is a block font whose device texture is kept in fonts for TextDraws and
        // CentredText.
        for (const char* font : { "TextInPanel17", "CountryName", "MultCountryOpen", "MultCountryNoOpen", "small" }) {
            fonts[font] = AddBlockFont(font);
        }
        // The skip hint's text.
        texts.AddString("ClickToSkip", "Skip");
    }

    void TearDown() override
    {
        // Fonts and the artefact catalogue are global, so they are cleared before the base
        // teardown.
        g_renderDevice.ClearFonts();
        artefactCatalogue.Clear();
        MultCountryTest::TearDown();
    }

    // A point of a draw's own space on the screen, through its world matrix.
    static FPoint WorldOf(const FakeGfxRecord::Draw& draw, float x, float y)
    {
        // The same column-major transform as WorldPoint, with z taken as 0.
        return FPoint(draw.world[0] * x + draw.world[4] * y + draw.world[12],
            draw.world[1] * x + draw.world[5] * y + draw.world[13]);
    }
    struct Box {
        float left, bottom, right, top;
        FPoint Centre() const { return FPoint((left + right) / 2.0f, (bottom + top) / 2.0f); }
    };
    static Box BoxOf(const FakeGfxRecord::Draw& draw)
    {
        // Starts inverted so the first vertex sets all four sides; a draw without vertices keeps
        // these bounds.
        Box box { 1e9f, 1e9f, -1e9f, -1e9f };
        for (const Platform::GfxVertex& v : draw.vertices) {
            const FPoint p = WorldOf(draw, v.x, v.y);
            box = Box { std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x),
                std::max(box.top, p.y) };
        }
        return box;
    }
    // The untextured draws are the black grounds, flashes and veils.
    std::vector<FakeGfxRecord::Draw> Untextured() const
    {
        std::vector<FakeGfxRecord::Draw> found;
        for (const auto& draw : record.draws) {
            if (draw.texture == 0) {
                found.push_back(draw);
            }
        }
        return found;
    }
    // The draws of the device texture of that size (a movie's own picture).
    std::vector<FakeGfxRecord::Draw> DrawsSized(int width, int height) const
    {
        // Movie pictures are not in the resource manager, so they are found by the recorded size
        // of their device texture; a draw whose texture has no record is skipped.
        std::vector<FakeGfxRecord::Draw> found;
        for (const auto& draw : record.draws) {
            const auto texture = record.textures.find(draw.texture);
            if (draw.texture != 0 && texture != record.textures.end() && texture->second.width == width
                && texture->second.height == height) {
                found.push_back(draw);
            }
        }
        return found;
    }
    // Where a text printed centred at `at` in the font starts; the record is
    // left as it was.
    FPoint CentredText(const std::string& font, const std::string& text, const Point& at)
    {
        // Prints the text centred at the origin into a cleared record and takes the corner of its
        // one draw. It then puts the saved draws back and shifts the corner by at.
        const auto kept = record.draws;
        TakeDraws();
        g_renderDevice.BindFont(font);
        g_renderDevice.PrintString(0, 0, text, 1.0f, 2, false);
        const std::vector<FPoint> corners = CornersOf(fonts.at(font));
        record.draws = kept;
        EXPECT_EQ(corners.size(), 1u) << font;
        // With no draw, FPoint() is returned after the failed EXPECT.
        return corners.empty() ? FPoint() : FPoint(corners[0].x + at.x, corners[0].y + at.y);
    }
    std::vector<FakeGfxRecord::Draw> TextDraws(const std::string& font) const
    {
        std::vector<FakeGfxRecord::Draw> found;
        for (const auto& draw : record.draws) {
            if (draw.texture == fonts.at(font)) {
                found.push_back(draw);
            }
        }
        return found;
    }

    // Country 1 played in the mode up to its roll: scene 3, scene state 4,
    // the second timer at 0. Its last scene shows an 8 x 8 ball at
    // (100, 200) of the movie for 3 s.
    void PlayToTheRoll(bool history)
    {
        // Countries 1..7 name "Crystal" as their crystal.
        std::string layings = Laying(0, IntroScenes(5));
        for (int k = 1; k < 8; ++k) {
            layings += Laying(k, Scene("s1.xml") + Scene("s2.xml") + Scene("s3.xml"), "Crystal");
        }
        WriteConfiguration(layings);
        texturetest::WriteFilledPng("ball.png", 8, 8, 255, 255, 255, 255);
        // s3 becomes 3 s long, with a single 8 x 8 ball at (100, 200).
        WriteWholeFile("s3.xml", "<movie duration=\"3\" x=\"0\" y=\"0\" width=\"800\" height=\"600\" frameCount=\"10\">"
                                 "<Resources><texture id=\"ball\" path=\"ball.png\"/></Resources><objects>"
                                 "<picture id=\"ball\" resId=\"ball\"><x><key t=\"0\" value=\"100\" linear=\"true\"/></x>"
                                 "<y><key t=\"0\" value=\"200\" linear=\"true\"/></y></picture></objects></movie>");
        Player().stage = 1;
        Make();
        // In history, country 1 is picked at (190, 50) and given 1.4 s to start its movie before
        // the skips.
        if (history) {
            widget->AcceptMessage(Message("InitHistory"));
            const Point first(100 + 80 + 10, 50);
            widget->MouseMove(first);
            widget->MouseUp(first);
            Run(1.4f);
        } else {
            widget->AcceptMessage(Message("InitMult"));
        }
        // Skips scene 1, waits through the black, skips scene 2, then steps 0.01 s at a time, at
        // most 300 times, until the roll's state 4.
        widget->AcceptMessage(Message("SkipScene"));
        Run(1.5f);
        widget->AcceptMessage(Message("SkipScene"));
        for (int i = 0; i < 300 && widget->GetSceneState() != 4; ++i) {
            widget->Update(0.01f);
        }
        EXPECT_EQ(widget->GetSceneNumber(), 3);
        EXPECT_EQ(widget->GetSceneState(), 4);
        EXPECT_EQ(widget->GetSecondTimer(), 0.0f);
    }

    // On to the scene state, then its second timer to `timer` at its rate.
    void PlayTo(int state, float timer)
    {
        // Steps short enough for the last scene's pause just before its end.
        static const float rates[] = { 0, 0, 0, 0, 0.4f, 0.45f, 0.2f, 0.12f };
        // Rates are indexed by scene state, as timer units per second; the tests call PlayTo only
        // with states 4 to 8.
        for (int i = 0; i < 2000 && widget->GetSceneState() < state; ++i) {
            widget->Update(0.02f);
        }
        ASSERT_EQ(widget->GetSceneState(), state);
        // State 8 has no rate, so for it PlayTo only waits for the state. Otherwise the remaining
        // time is split into steps of at most 0.02 s: e.g. from 0 to 0.3 at 0.45 a second takes
        // 0.667 s in 34 steps.
        if (state < 8 && timer > widget->GetSecondTimer()) {
            const float seconds = (timer - widget->GetSecondTimer()) / rates[state];
            const int steps = static_cast<int>(std::ceil(seconds / 0.02f));
            for (int i = 0; i < steps; ++i) {
                widget->Update(seconds / static_cast<float>(steps));
            }
        }
        ASSERT_EQ(widget->GetSceneState(), state);
    }

    std::map<std::string, Platform::GfxTexture> fonts;
};

// The cutscene's frame over the movie, the skip hint at (400, 95), the
// country's name at (400, 510) and the subtitles at their points, 20 points
// lower in cutscene mode; the history screen shows neither frame nor hint.
TEST_F(MultCountryDrawTest, TheFrameTheSkipHintTheNameAndTheSubtitlesStandOnTheirPoints)
{
    // A single subtitle at (300, 100), shown at time 5 with no pause.
    texts.AddFormatted("Line", "one", "small");
    const std::string subtitle = "<Text Text=\"Line\" Time=\"5\" Pause=\"0\"><pos x=\"300\" y=\"100\"/></Text>";
    for (bool history : { false, true }) {
        SCOPED_TRACE(history ? "history" : "cutscene");
        WriteEightLayings(subtitle);
        Player().stage = 1;
        Make();
        if (history) {
            widget->AcceptMessage(Message("InitHistory"));
            // Picks country 1 in history mode.
            widget->MouseMove(Point(190, 50));
            widget->MouseUp(Point(190, 50));
        } else {
            widget->AcceptMessage(Message("InitMult"));
        }
        // Waits up to 4 s for the subtitle's alpha to reach 150.
        for (int i = 0; i < 400 && widget->SceneOf(1).alpha < 150.0f; ++i) {
            widget->Update(0.01f);
        }
        ASSERT_EQ(widget->SceneOf(1).index, 0);
        const MultLaying& country = widget->GetLayings()[1];
        TakeDraws();
        widget->Draw();

        const auto fon = DrawsOf("#MultFon");
        const auto ramka = DrawsOf("#MultRamka");
        const auto hint = TextDraws("TextInPanel17");
        // In history mode neither ground, frame nor hint is drawn; in cutscene mode each is drawn
        // once.
        ASSERT_EQ(fon.size(), history ? 0u : 1u);
        ASSERT_EQ(ramka.size(), history ? 0u : 1u);
        ASSERT_EQ(hint.size(), history ? 0u : 1u);
        if (!history) {
            EXPECT_EQ(Corner(fon[0]), FPoint(0.0f, 0.0f));
            EXPECT_EQ(Corner(ramka[0]), FPoint(105.0f, 110.0f));
            EXPECT_EQ(Corner(hint[0]), CentredText("TextInPanel17", "Skip", Point(400, 95)));
        }
        const auto name = TextDraws("CountryName");
        ASSERT_EQ(name.size(), 1u);
        // The name is centred at (400, 510), with the country's highlight fade as its alpha.
        EXPECT_EQ(Corner(name[0]), CentredText("CountryName", "Land1", Point(400, 510)));
        EXPECT_NEAR(AlphaOf(name[0]), country.highlightFade * 255.0f, 1.0f);
        EXPECT_GT(country.highlightFade, 0.0f);

        const auto line = TextDraws("small");
        ASSERT_EQ(line.size(), 1u);
        EXPECT_NEAR(AlphaOf(line[0]), widget->SceneOf(1).alpha, 1.0f);
        // The expected subtitle place comes from printing the same lines at (300, 80) in cutscene
        // mode or (300, 100) in history, into a cleared record that is restored afterwards.
        const auto kept = record.draws;
        TakeDraws();
        g_renderDevice.PrintLines(Point(300, history ? 100 : 80), TextTable::GetFormattedText("Line")->GetLines(), 1, 2);
        const std::vector<FPoint> expected = CornersOf(fonts.at("small"));
        record.draws = kept;
        ASSERT_EQ(expected.size(), 1u);
        EXPECT_EQ(Corner(line[0]), expected[0]);
        widget.reset();
    }
}

// Black over the movie's window (110, 105, 590 x 410): the flash of a
// starting selection at sin(t x pi), the one between scenes at
// cos(t x 2 pi / 3), and the veil under the roll at sin(roll x pi / 2) x 130.
TEST_F(MultCountryDrawTest, TheBlackFlashesCoverTheMoviesWindowAtTheirPhasesAlphas)
{
    // The flash is the last untextured draw. It must cover (110, 105) to (700, 515), be black, and
    // blend by source alpha.
    const auto expectFlash = [this](float alpha, const std::string& what) {
        const auto rects = Untextured();
        ASSERT_FALSE(rects.empty()) << what;
        const FakeGfxRecord::Draw& flash = rects.back();
        const Box box = BoxOf(flash);
        EXPECT_EQ(FPoint(box.left, box.bottom), FPoint(110.0f, 105.0f)) << what;
        EXPECT_EQ(FPoint(box.right, box.top), FPoint(700.0f, 515.0f)) << what;
        EXPECT_NEAR(AlphaOf(flash), alpha, 1.0f) << what;
        EXPECT_EQ(flash.vertices.at(0).color & 0xffffffu, 0u) << what;
        EXPECT_EQ(flash.source, Platform::GfxBlendFactor::SrcAlpha) << what;
        EXPECT_EQ(flash.destination, Platform::GfxBlendFactor::InvSrcAlpha) << what;
    };

    // A pick in the history: the selection's timer runs 0.75 a second.
    WriteEightLayings();
    // Stage 3 in history, with country 1 picked.
    Player().stage = 3;
    Make().AcceptMessage(Message("InitHistory"));
    widget->MouseMove(Point(190, 50));
    widget->MouseUp(Point(190, 50));
    // After 0.4 s and after 1.2 s the selection is still starting, and the flash's alpha follows
    // its timer.
    for (float dt : { 0.4f, 0.8f }) {
        widget->Update(dt);
        ASSERT_EQ(widget->GetSceneState(), 1);
        TakeDraws();
        widget->Draw();
        expectFlash(std::sin(widget->GetStateTimer() * kPiF) * 255.0f, "starting");
    }

    // Between scenes in cutscene mode, the timer from -0.75 at 1 a second.
    Player().stage = 2;
    // A new widget in cutscene mode replaces the first; it skips once and is checked three times
    // in the black.
    Make().AcceptMessage(Message("InitMult"));
    Run(0.5f);
    widget->AcceptMessage(Message("SkipScene"));
    for (float dt : { 0.25f, 0.5f, 0.5f }) {
        widget->Update(dt);
        ASSERT_EQ(widget->GetSceneState(), 3);
        TakeDraws();
        widget->Draw();
        expectFlash(std::cos(widget->GetBetweenTimer() * 2.0f * kPiF / 3.0f) * 255.0f, "between scenes");
    }
    widget.reset();

    // The veil under the roll, its value rising 0.9 a second.
    PlayToTheRoll(false);
    // At the roll, each of two half-second updates draws the movie's ground and then the veil.
    for (float dt : { 0.5f, 0.5f }) {
        widget->Update(dt);
        TakeDraws();
        widget->Draw();
        ASSERT_GE(Untextured().size(), 2u) << "the movie's ground, then the veil";
        expectFlash(std::sin(widget->GetRollValue() * kPiF / 2.0f) * 130.0f, "roll");
    }
}

// The roll unrolls inside its clip (w + 200, 150 - r, 600 - w, 250) with
// w = 599 (1 - e), its picture sliding in from -339, the rolled edge at
// (170 + w, 170 + r); then both move by (-500, -328) e and grow to twice
// their size, while the movie shrinks by 0.2 e about its middle. r is -20
// in cutscene mode, and the movie there stands 15 points lower.
TEST_F(MultCountryDrawTest, TheRollUnrollsInItsClipThenMovesAndZoomsIntoTheCorner)
{
    const struct {
        int state;
        float timer;
    } steps[] = { { 4, 0.25f }, { 4, 0.6f }, { 4, 0.8f }, { 4, 0.98f }, { 5, 0.3f }, { 5, 0.8f }, { 6, 0.1f } };
    for (bool history : { false, true }) {
        SCOPED_TRACE(history ? "history" : "cutscene");
        PlayToTheRoll(history);
        // r and the movie's y for the mode: in cutscene mode the ball stands at 185, 15 lower than
        // 200.
        const float r = history ? 0.0f : -20.0f;
        const float movieY = history ? 200.0f : 185.0f;
        for (const auto& step : steps) {
            PlayTo(step.state, step.timer);
            const float t = widget->GetSecondTimer();
            // A negative timer counts as not yet eased.
            const float e = t >= 0.0f ? ease(t, 0.2f, 0.2f) : 0.0f;
            SCOPED_TRACE(std::to_string(step.state) + " at " + std::to_string(t));
            TakeDraws();
            widget->Draw();
            const auto picture = DrawsOf("#MultRollRome");
            const auto edge = DrawsOf("#MultRoll");
            const auto ball = DrawsSized(8, 8);
            ASSERT_EQ(picture.size(), 1u);
            ASSERT_EQ(edge.size(), 1u);
            const Platform::GfxViewport screen { 0, 0, 800, 600, 0.0f, 1.0f };
            EXPECT_EQ(edge[0].viewport, screen);
            if (step.state == 4) {
                // e = 0.5 gives unrolled = 299.5 and w = 299, so the clip's left edge is at 499
                // and x = 0.5 - 339 = -338.5.
                const float unrolled = 599.0f * (1.0f - e);
                const int w = static_cast<int>(std::floor(unrolled));
                float x = unrolled - static_cast<float>(w) - 339.0f;
                // Past e = 0.7 the picture slides on by up to 364 more.
                if (e > 0.7f) {
                    x += 364.0f * ease((e - 0.7f) / 0.3f, 0.3f, 0.3f);
                }
                // In cutscene mode r = -20 moves the clip to y 170.
                const int clipY = 150 - static_cast<int>(r);
                EXPECT_EQ(picture[0].viewport, (Platform::GfxViewport { w + 200, clipY, 600 - w, 250, 0.0f, 0.0f }));
                // The clip's own space has its origin in the clip's middle.
                const FPoint corner = Corner(picture[0]);
                // The clip's origin is its middle, so the corner plus half the clip's width gives
                // x.
                EXPECT_NEAR(corner.x + (600.0f - static_cast<float>(w)) / 2.0f, x, 1e-3f);
                EXPECT_NEAR(corner.y + 125.0f, 0.0f, 1e-3f);
                EXPECT_EQ(Corner(edge[0]), FPoint(170.0f + static_cast<float>(w), 170.0f + r));
                ASSERT_EQ(ball.size(), 1u);
                EXPECT_EQ(WorldOf(ball[0], 0.0f, 0.0f), FPoint(100.0f, movieY));
                continue;
            }
            // In state 5 the move follows e; after that it stays at its end, with k = 1.
            const float k = step.state == 5 ? e : 1.0f;
            EXPECT_EQ(picture[0].viewport, screen);
            const FPoint corner = Corner(picture[0]);
            // Scaled by 1 + k, then moved: at k = 1 the picture's corner x is -500 + 450 = -50.
            EXPECT_NEAR(corner.x, -500.0f * k + (1.0f + k) * 225.0f, 1e-2f);
            EXPECT_NEAR(corner.y, -328.0f * k + (1.0f + k) * (213.0f + r), 1e-2f);
            const FPoint edgeCorner = Corner(edge[0]);
            EXPECT_NEAR(edgeCorner.x, -500.0f * k + (1.0f + k) * 170.0f, 1e-2f);
            EXPECT_NEAR(edgeCorner.y, -328.0f * k + (1.0f + k) * (170.0f + r), 1e-2f);
            EXPECT_NEAR(picture[0].world[0], 1.0f + k, 1e-5f);
            EXPECT_NEAR(picture[0].world[5], 1.0f + k, 1e-5f);
            if (step.state == 5) {
                ASSERT_EQ(ball.size(), 1u);
                // The movie shrinks toward (400, 300) by z = 1 - 0.2e.
                const float z = 1.0f - 0.2f * e;
                const FPoint at = WorldOf(ball[0], 0.0f, 0.0f);
                EXPECT_NEAR(at.x, 400.0f + (100.0f - 400.0f) * z, 1e-2f);
                EXPECT_NEAR(at.y, 300.0f + (movieY - 300.0f) * z, 1e-2f);
            } else {
                EXPECT_TRUE(ball.empty()) << "the movie is gone";
            }
        }
        widget.reset();
    }
}

// The crystal's mask sits centred on the crystal, 40 points lower in
// cutscene mode, and fades in with the assembling; the light shakes it by
// (sin 5 pi e x 2, sin 6 pi e x 3) and turns it by sin 4 pi e x 2 degrees.
TEST_F(MultCountryDrawTest, TheCrystalsMaskFadesInAndWobblesWithItsLight)
{
    // One artefact, "Crystal", so the assembling exists and its position can be read.
    WriteWholeFile("Artefact.xml", "<Artefacts><Artefact idArtefact=\"Crystal\" path=\"crystal/\" "
                                   "isPrepareLevel=\"false\" cx=\"9\" cy=\"7\"><element x=\"0\" y=\"0\" cx=\"4\" "
                                   "cy=\"4\"/></Artefact></Artefacts>");
    artefactCatalogue.Clear();
    artefactCatalogue.Load();
    const struct {
        int state;
        float timer;
    } steps[] = { { 6, 0.3f }, { 6, 0.95f }, { 7, 0.3f }, { 7, 0.9f }, { 8, 0.0f } };
    for (bool history : { false, true }) {
        SCOPED_TRACE(history ? "history" : "cutscene");
        PlayToTheRoll(history);
        for (const auto& step : steps) {
            PlayTo(step.state, step.timer);
            ASSERT_NE(widget->GetAssembling(), nullptr);
            SCOPED_TRACE(std::to_string(step.state) + " at " + std::to_string(widget->GetSecondTimer()));
            TakeDraws();
            widget->Draw();
            const auto mask = DrawsOf("#MainMenuTitleMask");
            ASSERT_EQ(mask.size(), 1u);
            // The mask fades in by the eased timer in state 6 and stays at full alpha after that.
            const float alpha = step.state == 6 ? ease(widget->GetSecondTimer(), 0.2f, 0.2f) : 1.0f;
            EXPECT_NEAR(AlphaOf(mask[0]), alpha * 255.0f, 1.0f);

            // The shake and the turn both follow the eased light.
            const float e = ease(widget->GetLight(), 0.3f, 0.3f);
            const Point base = widget->GetAssembling()->GetPosition() + widget->GetAssembling()->GetBigShift();
            const float x = static_cast<float>(base.x) + std::sin(5.0f * kPiF * e) * 2.0f;
            const float y = static_cast<float>(base.y) + std::sin(6.0f * kPiF * e) * 3.0f - (history ? 0.0f : 40.0f);
            // The turn angle is read back from the first column of the matrix.
            const float degrees = std::atan2(mask[0].world[1], mask[0].world[0]) * 180.0f / kPiF;
            EXPECT_NEAR(degrees, std::sin(4.0f * kPiF * e) * 2.0f, 1e-3f);
            // Turned about the crystal's shaken point, which stays put.
            const FPoint still = WorldOf(mask[0], x, y);
            // The pivot maps to itself, so the turn is about the shaken point.
            EXPECT_NEAR(still.x, x, 1e-3f);
            EXPECT_NEAR(still.y, y, 1e-3f);
            const Box box = BoxOf(mask[0]);
            // The box's centre must be within 1 point, as the mask is placed on whole points.
            EXPECT_NEAR(box.Centre().x, x, 1.0f) << "centred on whole points";
            EXPECT_NEAR(box.Centre().y, y, 1.0f);
            if (step.state == 7 && step.timer > 0.5f) {
                EXPECT_GT(std::abs(degrees), 0.1f) << "the light has come up";
            }
        }
        widget.reset();
    }
}

// The history row: its ground, the idle countries from the last to the
// first with their names centred 22 points up in the font of a reached or
// a closed country, the line at (100, 117); a chosen country rises by
// (a, 2a) between its shade and its cork, both at alpha a.
TEST_F(MultCountryDrawTest, TheHistoryRowLiftsAChosenCountryBetweenItsShadeAndItsCork)
{
    // Stage 3 in history: countries 0..3 are reached and drawn with "#Land", countries 4..7 with
    // "#LandClosed".
    WriteEightLayings();
    Player().stage = 3;
    Make().AcceptMessage(Message("InitHistory"));
    TakeDraws();
    widget->Draw();
    const auto ground = DrawsOf("#MultCountryFon");
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_EQ(Corner(ground[0]), FPoint(0.0f, 0.0f));
    std::vector<FPoint> pictures;
    // Collects the corners of both pictures in draw order.
    for (const auto& draw : record.draws) {
        if (draw.texture == Handle(*Core::g_resourceManager.GetTexture("#Land"))
            || draw.texture == Handle(*Core::g_resourceManager.GetTexture("#LandClosed"))) {
            pictures.push_back(Corner(draw));
        }
    }
    const auto open = DrawsOf("#Land");
    const auto closed = DrawsOf("#LandClosed");
    ASSERT_EQ(open.size(), 4u);
    ASSERT_EQ(closed.size(), 4u);
    ASSERT_EQ(pictures.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        // The row is drawn from the last country to the first, so country k's picture is at index
        // 7 - k.
        EXPECT_EQ(pictures[static_cast<size_t>(7 - k)], FPoint(100.0f + 80.0f * k, 30.0f)) << k;
        // Each font's names are also drawn last to first: open names 3 down to 0, closed names 7
        // down to 4.
        const auto names = TextDraws(k <= 3 ? "MultCountryOpen" : "MultCountryNoOpen");
        ASSERT_EQ(names.size(), 4u);
        EXPECT_EQ(Corner(names[static_cast<size_t>(k <= 3 ? 3 - k : 7 - k)]),
            CentredText(k <= 3 ? "MultCountryOpen" : "MultCountryNoOpen", "Land" + std::to_string(k),
                Point(100 + 80 * k + 35, 30 + 22)))
            << k;
    }
    const auto line = DrawsOf("#MultLine");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(Corner(line[0]), FPoint(100.0f, 117.0f));
    // Index of the first draw with that texture.
    const auto at = [this](Platform::GfxTexture texture) {
        return std::find_if(record.draws.begin(), record.draws.end(),
                   [&](const FakeGfxRecord::Draw& d) { return d.texture == texture; })
            - record.draws.begin();
    };
    // The line is drawn after the row's pictures.
    EXPECT_GT(at(line[0].texture), at(open[0].texture)) << "the line over the row";

    const struct {
        int country;
        const char* shade;
        const char* cork;
        Point shadeBy; // below and left of the picture's corner
        Point corkAt; // from the picture's corner
    } cases[] = {
        { 0, "#MultLeftShade", "#MultLeftCork", Point(35, 14), Point(-21, 65) },
        { 7, "#MultRightShade", "#MultRightCork", Point(13, 11), Point(-7, 67) },
        { 3, "#MultCenterShade", "#MultCenterCork", Point(10, 9), Point(-6, 55) },
    };
    // Stage 7 reaches every country, so each picture is "#Land".
    Player().stage = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        Make().AcceptMessage(Message("InitHistory"));
        const Point on(100 + 80 * c.country + 10, 50);
        widget->MouseMove(on);
        widget->MouseUp(on);
        ASSERT_EQ(widget->GetSelected(), c.country);
        // Rising at 4 a second: half way, then risen.
        for (float dt : { 0.125f, 0.25f }) {
            // The rise takes 0.25 s, so 0.125 s gives a = 0.5, and the second update, 0.375 s in
            // all, completes it.
            widget->Update(dt);
            const MultLaying& chosen = widget->GetLayings()[static_cast<size_t>(c.country)];
            const float a = chosen.state == MultLaying::Selecting ? 0.5f : 1.0f;
            SCOPED_TRACE(a);
            TakeDraws();
            widget->Draw();
            const float x = 100.0f + 80.0f * c.country;
            const auto shade = DrawsOf(c.shade);
            const auto cork = DrawsOf(c.cork);
            ASSERT_EQ(shade.size(), 1u);
            ASSERT_EQ(cork.size(), 1u);
            EXPECT_EQ(Corner(shade[0]), FPoint(x - c.shadeBy.x, 30.0f - c.shadeBy.y));
            // x moves only in whole points (floor(0.5) = 0, floor(1) = 1), while y rises by 2a.
            EXPECT_EQ(Corner(cork[0]), FPoint(x + c.corkAt.x + std::floor(a), 30.0f + c.corkAt.y + 2.0f * a));
            EXPECT_NEAR(AlphaOf(shade[0]), 255.0f * a, 1.0f);
            EXPECT_NEAR(AlphaOf(cork[0]), 255.0f * a, 1.0f);
            // The picture: the row's seven idle ones, then the chosen one, lifted.
            const auto lifted = DrawsOf("#Land");
            // Eight "#Land" draws, with the chosen one last.
            ASSERT_EQ(lifted.size(), 8u);
            EXPECT_EQ(Corner(lifted.back()), FPoint(x + std::floor(a), 30.0f + 2.0f * a));
            // Shade under the picture, cork over it.
            const auto indexOf = [this](const FakeGfxRecord::Draw& d) {
                // Finds a draw by texture and corner, or returns -1 if there is none.
                for (size_t i = 0; i < record.draws.size(); ++i) {
                    if (record.draws[i].texture == d.texture && Corner(record.draws[i]) == Corner(d)) {
                        return static_cast<long>(i);
                    }
                }
                return -1L;
            };
            EXPECT_LT(indexOf(shade[0]), indexOf(lifted.back()));
            EXPECT_LT(indexOf(lifted.back()), indexOf(cork[0]));
            // The line comes before the shade.
            EXPECT_LT(indexOf(DrawsOf("#MultLine")[0]), indexOf(shade[0]));
        }
        widget.reset();
    }
}

// The intro's frame: in place with the skip buttons and the intro's name
// until the altar, where those fade as 1 - t; at the end the frame grows
// by 0.5 t about its middle and fades out over the last 0.3 of t.
TEST_F(MultCountryDrawTest, TheIntroFrameFadesItsButtonsAtTheAltarThenGrowsAndFadesOut)
{
    std::string layings = Laying(0, IntroScenes(5));
    for (int k = 1; k < 8; ++k) {
        layings += Laying(k, Scene("s1.xml"));
    }
    // Marks 0.1 apart so the intro passes quickly, with one skip button.
    WriteConfiguration(layings, IntroKeys({ 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f }),
        "<ButtonSkip><Button name=\"SkipIntro\"><state normal=\"#Land\" active=\"#Land\" pressed=\"#Land\"/>"
        "<position x=\"600\" y=\"100\"/></Button></ButtonSkip>");
    LoadProbeLayers();
    Player().stage = 0;
    Make().AcceptMessage(Message("InitMult"));
    // Checks the frame in place with no skip hint, and the button and name at the given alpha.
    const auto drawFrame = [this](float buttonAlpha, const std::string& what) {
        TakeDraws();
        widget->Draw();
        const auto fon = DrawsOf("#MultFon");
        const auto ramka = DrawsOf("#MultRamka");
        ASSERT_EQ(fon.size(), 1u) << what;
        ASSERT_EQ(ramka.size(), 1u) << what;
        EXPECT_EQ(Corner(fon[0]), FPoint(0.0f, 0.0f)) << what;
        EXPECT_EQ(Corner(ramka[0]), FPoint(105.0f, 110.0f)) << what;
        EXPECT_EQ(AlphaOf(fon[0]), 255) << what;
        EXPECT_TRUE(TextDraws("TextInPanel17").empty()) << what << ": no skip hint in the intro";
        const auto button = DrawsOf("#Land");
        const auto name = TextDraws("CountryName");
        ASSERT_EQ(button.size(), 1u) << what;
        ASSERT_EQ(name.size(), 1u) << what;
        EXPECT_NEAR(AlphaOf(button[0]), buttonAlpha * 255.0f, 1.0f) << what;
        EXPECT_NEAR(AlphaOf(name[0]), buttonAlpha * widget->GetLayings()[0].highlightFade * 255.0f, 1.0f) << what;
        EXPECT_EQ(Corner(name[0]), CentredText("CountryName", "Land0", Point(400, 510))) << what;
    };
    // Half a second reaches phase 1.
    Run(0.5f, 0.01f);
    ASSERT_EQ(widget->GetIntroPhase(), 1);
    drawFrame(1.0f, "the city");
    for (int i = 0; i < 500 && widget->GetIntroPhase() < 6; ++i) {
        widget->Update(0.01f);
    }
    ASSERT_EQ(widget->GetIntroPhase(), 6);
    // Three 0.1 s updates within the altar phase, with the buttons at 1 - timer.
    for (int i = 0; i < 3; ++i) {
        widget->Update(0.1f);
        ASSERT_EQ(widget->GetIntroPhase(), 6);
        ASSERT_GT(widget->GetIntroTimer(), 0.0f);
        drawFrame(1.0f - widget->GetIntroTimer(), "the altar at " + std::to_string(widget->GetIntroTimer()));
    }
    for (int i = 0; i < 500 && widget->GetIntroPhase() < 7; ++i) {
        widget->Update(0.01f);
    }
    ASSERT_EQ(widget->GetIntroPhase(), 7);
    ASSERT_EQ(widget->GetIntroTimer(), 0.0f);
    // The end timer runs at 0.5 a second, so each update is the gap divided by 0.5: e.g. 0.8 s to
    // go from 0 to 0.4.
    for (float timer : { 0.4f, 0.85f }) {
        widget->Update((timer - widget->GetIntroTimer()) / 0.5f);
        const float t = widget->GetIntroTimer();
        SCOPED_TRACE(t);
        // At t = 0.85 the scale is 1.425 and the alpha is 1 - 0.15 / 0.3 = 0.5.
        const float s = 1.0f + 0.5f * t;
        const float alpha = t <= 0.7f ? 1.0f : 1.0f - (t - 0.7f) / 0.3f;
        TakeDraws();
        widget->Draw();
        const auto fon = DrawsOf("#MultFon");
        const auto ramka = DrawsOf("#MultRamka");
        ASSERT_EQ(fon.size(), 1u);
        ASSERT_EQ(ramka.size(), 1u);
        // Each grown about its middle: the 80 x 60 ground's (40, 30), the
        // 60 x 40 frame's (135, 130).
        const struct {
            const FakeGfxRecord::Draw& draw;
            FPoint middle;
            FPoint half;
        } pictures[] = { { fon[0], FPoint(40, 30), FPoint(40, 30) }, { ramka[0], FPoint(135, 130), FPoint(30, 20) } };
        for (const auto& p : pictures) {
            EXPECT_NEAR(Corner(p.draw).x, p.middle.x - s * p.half.x, 1e-3f);
            EXPECT_NEAR(Corner(p.draw).y, p.middle.y - s * p.half.y, 1e-3f);
            EXPECT_NEAR(p.draw.world[0], s, 1e-5f);
            EXPECT_NEAR(p.draw.world[5], s, 1e-5f);
        }
        EXPECT_NEAR(AlphaOf(fon[0]), alpha * 255.0f, 1.0f);
        EXPECT_NEAR(AlphaOf(ramka[0]), alpha * 255.0f, 1.0f);
        // Neither button nor name is drawn at the end.
        EXPECT_TRUE(DrawsOf("#Land").empty()) << "no skip button at the end";
        EXPECT_TRUE(TextDraws("CountryName").empty());
    }
    widget->AcceptMessage(Message("ReleaseResources"));
}

} // namespace
