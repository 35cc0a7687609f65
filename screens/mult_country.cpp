/*
 * Plays the country cutscenes (the "layings") and the game's intro, and in history mode shows the
 * row of countries to pick from. It reads kFileName for its buttons, for up to kMaxLayings layings
 * (each with scenes that name a movie, music and timed subtitles), and for the intro's scales,
 * spline flights and time marks. "InitMult" plays the cutscene of the highest stage reached and
 * posts "EndMult" at the end; "InitHistory" lets a click pick any open laying. Update drives a
 * state machine on m_sceneState: 1 fades a scene in, 2 plays it, 3 passes between scenes, 4 to 8
 * show the roll, the zoom and the crystal. m_fadeState runs the picture that is shown when a
 * country has no cutscene. Laying 0 is the intro, which runs on a clock of its own that moves and
 * zooms other screens' layers.
 */
#include "screens/mult_country.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "effects/rain.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "gui/controls/button_group.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/hand_input.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "match3/numbered_group_effects.h"
#include "menu/menu_button.h"
#include "menu/scene/scene_reading.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

// The effect group of the crystal being assembled, by the number the
// assembling gives its effects.
class MultEffectGroups : public NumberedGroupEffects {
public:
    // Holds one group. FindGroup hands it out only for "AssembledDust", so the assembling's
    // effects of any other name find no group. The destructor calls Destroy on the group before
    // the unique_ptr deletes it.
    MultEffectGroups() : m_dust(std::make_unique<ParticleEffectGroup>()) {}
    ~MultEffectGroups() override { m_dust->Destroy(); }

protected:
    ParticleEffectGroup* FindGroup(const std::string& name) const override
    {
        return name == "AssembledDust" ? m_dust.get() : nullptr;
    }

private:
    std::unique_ptr<ParticleEffectGroup> m_dust;
};

namespace {

const char kLogTitle[] = "MultCountry";
const char kIntroMovie[] = "Video/Intro.xml";
// Faded out together by FadeOutIntroTracks when the intro ends.
const char* const kIntroTracks[] = { "StartIntro", "StartThalorn", "StartStorm", "StartMoveDown", "StartMap",
    "StartPress" };
// One roll picture for each of the layings 1 to 7; DrawRoll takes entry laying-1.
const char* const kRollIds[] = { "#MultRollRome", "#MultRollGreece", "#MultRollTroy", "#MultRollPhoenicia",
    "#MultRollBabylon", "#MultRollEgypt", "#MultRollCarthage" };
// Names for a sound track's state, indexed by that state after it is clamped to 0..4 in the
// developer readout.
const char* const kTrackStates[] = { "FadeIn", "FadeOut", "NormalPlay", "DelayToPlay", "Stopped" };
// The black veil over the movie's place.
const Rect kMovieRect(110, 105, 590, 410);
// The intro clock runs a quarter of a unit a second; the whole intro takes
// under a minute. A mark beyond four minutes is a slip that would keep the
// intro on one scene for good.
constexpr float kMaxIntroMark = 60.0f;
// Where both the map without a cutscene and a laying's texNoMult are drawn.
const Point kNoMultAt(110, 127);

Sound::SoundSystemImpl* SoundSystem() { return GUI::GetControlSoundSystem(); }

void PostMessage(const std::string& name) { Core::MessageManager.putMessage(Message(name)); }

RectangleTexture* Picture(const char* id, bool clamped) { return Menu::LinearSceneTexture(id, clamped); }

void DrawPicture(const RectangleTexture* texture, int x, int y) { Menu::DrawPictureAt(texture, x, y); }

// The picture with its centre at (x, y), zoomed by s about it.
void DrawPictureZoomed(const RectangleTexture* texture, float cx, float cy, float s)
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(cx, cy, 0.0f);
    device.Scale(s, s, 1.0f);
    device.Translate(-texture->GetPictureWidth() / 2.0f, -texture->GetPictureHeight() / 2.0f, 0.0f);
    DrawPicture(texture, 0, 0);
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
}

// Clamps alpha * 255 to 0..255 and truncates: 1.2 gives 255 and 0.5 gives 127.
uint8_t AlphaByte(float alpha) { return static_cast<uint8_t>(ClampFloat(0.0f, 255.0f, alpha * 255.0f)); }

void SetWhite(float alpha) { g_renderDevice.SetColor(Color(255, 255, 255, AlphaByte(alpha))); }

// When the child is missing, the point stays default-constructed.
Point ChildPoint(const tinyxml2::XMLElement& element, const char* name)
{
    Point point;
    if (const tinyxml2::XMLElement* child = element.FirstChildElement(name)) {
        ReadXmlInt(child, "x", point.x);
        ReadXmlInt(child, "y", point.y);
    }
    return point;
}

// Each "Key" adds one key to both paths, so x and y keep the same count. Clearing first lets a
// re-read replace the old flight, and the gradients are worked out only once all keys are in.
void ReadFlight(const tinyxml2::XMLElement* keys, SplinePath<float>& x, SplinePath<float>& y)
{
    x.clear();
    y.clear();
    for (const tinyxml2::XMLElement* key = keys != nullptr ? keys->FirstChildElement("Key") : nullptr; key != nullptr;
         key = key->NextSiblingElement("Key")) {
        float kx = 0.0f;
        float ky = 0.0f;
        ReadXmlFloat(key, "x", kx);
        ReadXmlFloat(key, "y", ky);
        x.addKey(kx);
        y.addKey(ky);
    }
    x.CalculateGradient(false);
    y.CalculateGradient(false);
}

// Reads the whole file on each call. The returned element lives in the caller's document, which
// must outlive it. fault receives the text used in the log.
const tinyxml2::XMLElement* OpenSection(tinyxml2::XMLDocument& document, const char* section, std::string& fault)
{
    if (document.LoadFile(NativePath(MultCountry::kFileName).c_str()) != tinyxml2::XML_SUCCESS
        || document.RootElement() == nullptr) {
        fault = "cannot be read";
        return nullptr;
    }
    const tinyxml2::XMLElement* found = document.RootElement()->FirstChildElement(section);
    if (found == nullptr) {
        fault = std::string("has no section \"") + section + "\"";
    }
    return found;
}

} // namespace

// --- Scenes ------------------------------------------------------------------------

void MultScene::RestartSubtitles()
{
    // Index -1 shows no subtitle. timeLeft 1 with no pause means the first subtitle comes up one
    // second after the start.
    index = -1;
    alpha = 0.0f;
    pause = 0.0f;
    timeLeft = 1.0f;
}

void MultScene::ResetMusic()
{
    for (MultMusic& entry : music) {
        // Update plays an entry when its countdown crosses below zero; a negative countdown marks
        // an entry as already played or stopped.
        entry.countdown = entry.pause;
    }
}

void MultScene::Start(Sound::SoundSystemImpl* sound)
{
    RestartSubtitles();
    ResetMusic();
    // The scene's main track starts at once; its "Music" entries follow their own pauses.
    if (sound != nullptr && !musicName.empty()) {
        sound->PlayTrack(musicName, false);
    }
}

void MultScene::Update(float dt, Sound::SoundSystemImpl* sound)
{
    // While a pause runs, the subtitle clock and its alpha stand still.
    if (pause > 0.0f) {
        pause -= dt;
    } else {
        timeLeft -= dt;
        // Alpha uses the 0..255 scale directly. It rises by 250 a second while more than a second
        // is left and falls by 250 a second in the last second. Example: a time of 3 fades in over
        // about a second, holds, then fades out.
        alpha = timeLeft > 1.0f ? std::min(255.0f, alpha + 250.0f * dt) : std::max(0.0f, alpha - 250.0f * dt);
        if (timeLeft < 0.0f) {
            ++index;
            // After the last subtitle the index goes back to -1 with 1000 seconds to wait, after
            // which the subtitles start again from the first.
            if (index < static_cast<int>(texts.size())) {
                timeLeft = texts[static_cast<size_t>(index)].time;
                pause = texts[static_cast<size_t>(index)].pause;
            } else {
                index = -1;
                timeLeft = 1000.0f;
            }
        }
    }
    for (MultMusic& entry : music) {
        // Each entry plays once per Start or ResetMusic.
        if (entry.countdown < 0.0f) {
            continue;
        }
        entry.countdown -= dt;
        // Without a sound system the countdown still runs out, so the entry does not play later.
        if (entry.countdown < 0.0f && sound != nullptr) {
            sound->PlayTrack(entry.name, false);
        }
    }
}

void MultScene::StopMusic(Sound::SoundSystemImpl* sound)
{
    for (MultMusic& entry : music) {
        if (sound != nullptr) {
            sound->FadeOutTrack(entry.name, 0.5f);
        }
        // A countdown of -1 stops the entry from playing later.
        entry.countdown = -1.0f;
    }
}

// --- Construction and configuration ---------------------------------------------------

MultCountry::MultCountry(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name),
      m_buttons(std::make_unique<ButtonGroup>()),
      m_skipButtons(std::make_unique<ButtonGroup>()),
      m_constants(std::make_shared<ISpyConstants>(element != nullptr ? element->FirstChildElement("Constants") : nullptr)),
      m_effects(std::make_unique<MultEffectGroups>()),
      m_crystalEffects(std::make_unique<ParticleEffectGroup>())
{
    // The pictures are looked up once here. The configuration is read after them because
    // ReadLaying measures names in the device's fonts.
    m_countryFon = Picture("#MultCountryFon", false);
    m_fon = Picture("#MultFon", false);
    m_line = Picture("#MultLine", false);
    m_corks[0] = Picture("#MultLeftCork", false);
    m_corks[1] = Picture("#MultRightCork", false);
    m_corks[2] = Picture("#MultCenterCork", false);
    m_shades[0] = Picture("#MultLeftShade", false);
    m_shades[1] = Picture("#MultRightShade", false);
    m_shades[2] = Picture("#MultCenterShade", false);
    m_noMultMap = Picture("#NoMultMap", false);
    m_ramka = Picture("#MultRamka", false);
    m_roll = Picture("#MultRoll", true);
    m_titleMask = Picture("#MainMenuTitleMask", false);
    for (int i = 0; i < 7; ++i) {
        m_rolls[i] = Picture(kRollIds[i], true);
    }
    ReadConfiguration();
    ReadIntroConfiguration();
    particleManager.FindEffect("AssembledDust");
}

MultCountry::~MultCountry()
{
    // Releases the assembling before dropping it, then destroys the crystal effects' group.
    if (m_assembling) {
        m_assembling->Release();
    }
    m_assembling.reset();
    m_crystalEffects->Destroy();
}

void MultCountry::LogFault(const std::string& element, const std::string& what) const
{
    LogError(std::string(kFileName), "\"" + element + "\" of \"" + GetName() + "\": " + what);
}

void MultCountry::ReadConfiguration()
{
    // New, empty groups and no layings, so a re-read (developer key 117) drops whatever an earlier
    // read added.
    m_buttons = std::make_unique<ButtonGroup>();
    m_skipButtons = std::make_unique<ButtonGroup>();
    m_layings.clear();
    tinyxml2::XMLDocument document;
    std::string fault;
    const tinyxml2::XMLElement* section = OpenSection(document, "MultCountry", fault);
    if (section == nullptr) {
        LogFault("MultCountry", fault + ": no country and no button, the frame only");
        return;
    }
    // Each "Button" of the named list is read as a menu button of this widget, and the pointer
    // released from the unique_ptr goes to the group.
    const auto readButtons = [this, section](const char* group, ButtonGroup& into) {
        const tinyxml2::XMLElement* list = section->FirstChildElement(group);
        for (const tinyxml2::XMLElement* button = list != nullptr ? list->FirstChildElement("Button") : nullptr;
             button != nullptr; button = button->NextSiblingElement("Button")) {
            into.Add(Menu::ReadMenuButton(*button, this).release());
        }
    };
    readButtons("Button", *m_buttons);
    readButtons("ButtonSkip", *m_skipButtons);

    const tinyxml2::XMLElement* layings = section->FirstChildElement("Layings");
    if (layings == nullptr) {
        LogFault("Layings", "missing: no country has a cutscene");
        return;
    }
    int index = 0;
    for (const tinyxml2::XMLElement* laying = layings->FirstChildElement("Laying"); laying != nullptr;
         laying = laying->NextSiblingElement("Laying")) {
        // Layings past kMaxLayings are not read; index counts only the ones that were read.
        if (index == kMaxLayings) {
            LogFault("Laying", "more than " + std::to_string(kMaxLayings) + ": the others are not read");
            break;
        }
        ReadLaying(*laying, index++);
    }
    if (index < kMaxLayings) {
        LogFault("Laying", std::to_string(index) + " of " + std::to_string(kMaxLayings)
                + ": the countries past them have no cutscene");
    }
    // Laying 0 is the intro, whose phases switch to scenes 1 to 4 with SwitchIntroScene, so it
    // needs five scenes.
    if (!m_layings.empty() && m_layings[0].scenes.size() < 5) {
        LogFault("Scene", "the intro has " + std::to_string(m_layings[0].scenes.size())
                + " of its 5 scenes: the others show no subtitles and play no music");
    }
}

void MultCountry::ReadLaying(const tinyxml2::XMLElement& element, int index)
{
    // The laying is added before it is filled, so its index equals its position in m_layings,
    // which HasLaying and every lookup by index rely on.
    m_layings.emplace_back();
    MultLaying& laying = m_layings.back();
    laying.tex = Menu::LinearSceneTextureOf(element, "tex", true);
    laying.texNoOpen = Menu::LinearSceneTextureOf(element, "texNoOpen", true);
    laying.texNoMult = Menu::LinearSceneTextureOf(element, "texNoMult", true);
    std::string textId;
    if (ReadXmlString(&element, "countryName", textId)) {
        // The country's name goes through the text table; crystalName stays an id for the artefact
        // catalogue.
        laying.countryName = TextTable::GetText(textId);
    }
    ReadXmlString(&element, "crystalName", laying.crystalName);
    ReadXmlFloat(&element, "alpha", laying.alpha);
    laying.position = ChildPoint(element, "position");
    laying.posCrystal = ChildPoint(element, "posCrystal");
    // The clickable area is 70 x 80, starting 4 right and 3 below the laying's position.
    laying.hit = Rect(laying.position.x + 4, laying.position.y + 3, 70, 80);
    laying.index = index;
    const int width = g_renderDevice.GetTextWidthInFont(laying.countryName, "MultCountryOpen");
    // Names up to 70 wide print at full size, and wider ones shrink to 70: a width of 140 gives
    // 0.5.
    laying.nameScale = width < 71 ? 1.0f : 70.0f / static_cast<float>(width);
    for (const tinyxml2::XMLElement* sceneElement = element.FirstChildElement("Scene"); sceneElement != nullptr;
         sceneElement = sceneElement->NextSiblingElement("Scene")) {
        laying.scenes.emplace_back();
        MultScene& scene = laying.scenes.back();
        ReadXmlString(sceneElement, "movieName", scene.movieName);
        ReadXmlString(sceneElement, "musicName", scene.musicName);
        for (const tinyxml2::XMLElement* text = sceneElement->FirstChildElement("Text"); text != nullptr;
             text = text->NextSiblingElement("Text")) {
            MultSubtitle subtitle;
            ReadXmlString(text, "Text", subtitle.text);
            ReadXmlFloat(text, "Time", subtitle.time);
            ReadXmlFloat(text, "Pause", subtitle.pause);
            subtitle.pos = ChildPoint(*text, "pos");
            scene.texts.push_back(subtitle);
        }
        for (const tinyxml2::XMLElement* music = sceneElement->FirstChildElement("Music"); music != nullptr;
             music = music->NextSiblingElement("Music")) {
            MultMusic entry;
            ReadXmlString(music, "Name", entry.name);
            ReadXmlFloat(music, "Pause", entry.pause);
            scene.music.push_back(entry);
        }
    }
}

void MultCountry::ReadIntroConfiguration()
{
    // Defaults first, so a missing section leaves the default configuration.
    m_introConfig = IntroConfig();
    tinyxml2::XMLDocument document;
    std::string fault;
    const tinyxml2::XMLElement* section = OpenSection(document, "MainMenuFonOld", fault);
    const tinyxml2::XMLElement* mult = section != nullptr ? section->FirstChildElement("Mult") : nullptr;
    if (mult == nullptr) {
        LogFault("MainMenuFonOld/Mult", (section == nullptr ? fault : std::string("missing"))
                + ": the intro keeps its layers in place and passes its marks at once");
        return;
    }
    ReadXmlFloat(mult, "endScaleSity", m_introConfig.endScaleSity);
    ReadXmlFloat(mult, "StartScaleSity", m_introConfig.startScaleSity);
    ReadXmlFloat(mult, "ScaleAltar", m_introConfig.scaleAltar);
    ReadXmlFloat(mult, "mapTimerScale", m_introConfig.mapTimerScale);
    ReadFlight(mult->FirstChildElement("KeyMoveSity"), m_introConfig.cityX, m_introConfig.cityY);
    ReadFlight(mult->FirstChildElement("KeyMoveMap"), m_introConfig.mapX, m_introConfig.mapY);
    for (const tinyxml2::XMLElement* time = mult->FirstChildElement("TimeIntro"); time != nullptr;
         time = time->NextSiblingElement("TimeIntro")) {
        const float previous = m_introConfig.times.empty() ? 0.0f : m_introConfig.times.back();
        float value = previous;
        ReadXmlFloat(time, "Key", value);
        // The clock only grows and must pass every mark, or the intro stops
        // where it is and no skip moves it on.
        if (!std::isfinite(value) || value < previous || value > kMaxIntroMark) {
            // An invalid mark takes the one before it. Example: after a mark of 2, a "Key" of 1.5
            // or of 70 becomes 2 again, so the marks never fall.
            LogFault("TimeIntro", "mark " + std::to_string(m_introConfig.times.size()) + " \""
                    + (time->Attribute("Key") != nullptr ? time->Attribute("Key") : "") + "\" is not a time from "
                    + ToString(previous) + " to " + ToString(kMaxIntroMark) + ": it takes the mark before it, "
                    + ToString(previous));
            value = previous;
        }
        m_introConfig.times.push_back(value);
    }
    // IntroTime clamps its index, so the marks that are missing repeat the last one read.
    if (m_introConfig.times.size() < 7) {
        LogFault("TimeIntro", std::to_string(m_introConfig.times.size())
                + " of the intro's 7 marks: the later marks take the last one");
    }
}

// The index is clamped to the marks that exist: with five marks, IntroTime(6) gives the fifth.
// With no marks every time is 0, and each clock test passes at once.
float MultCountry::IntroTime(int i) const
{
    const std::vector<float>& times = m_introConfig.times;
    if (times.empty()) {
        return 0.0f;
    }
    return times[static_cast<size_t>(Clamp(0, static_cast<int>(times.size()) - 1, i))];
}

// u from 0 to 1 runs over the n segments between the keys. Example: five keys give n = 4, and u =
// 0.6 gives segment 2 at 0.4 of its length. At u = 1, and whenever there is a single key, the last
// key is used. Without keys the result is (0, 0).
FPoint MultCountry::SampleFlight(const SplinePath<float>& x, const SplinePath<float>& y, float u)
{
    const int n = x.getKeyCount() - 1;
    if (n < 0) {
        return FPoint(0.0f, 0.0f);
    }
    const float at = u * static_cast<float>(n);
    const int segment = static_cast<int>(at);
    if (segment >= 0 && segment < n) {
        const float local = at - static_cast<float>(segment);
        return FPoint(x.getFrame(segment, local), y.getFrame(segment, local));
    }
    return FPoint(x.keys().back().first, y.keys().back().first);
}

FPoint MultCountry::CityFlight(float u) const { return SampleFlight(m_introConfig.cityX, m_introConfig.cityY, u); }

FPoint MultCountry::MapFlight(float u) const { return SampleFlight(m_introConfig.mapX, m_introConfig.mapY, u); }

// A read-only view through CurrentScene.
const MultScene& MultCountry::SceneOf(int laying) const
{
    return const_cast<MultCountry*>(this)->CurrentScene(laying);
}

// For a laying or scene index out of range, the result is one function-static scene reset to
// default on each such call. Callers can then Start, Update or StopMusic it without touching a
// real scene, but a reference to it held across another such call sees it reset.
MultScene& MultCountry::CurrentScene(int laying)
{
    static MultScene empty;
    if (!HasLaying(laying)) {
        empty = MultScene();
        return empty;
    }
    MultLaying& owner = m_layings[static_cast<size_t>(laying)];
    if (owner.currentScene < 0 || owner.currentScene >= static_cast<int>(owner.scenes.size())) {
        empty = MultScene();
        return empty;
    }
    return owner.scenes[static_cast<size_t>(owner.currentScene)];
}

// --- Messages ------------------------------------------------------------------------------

void MultCountry::AcceptMessage(const Message& message)
{
    // Dispatch is by the publisher's name. "KeyPress" counts only in debug mode, with its data
    // read as a number.
    const std::string& name = message.getPublisher();
    if (name == "InitHistory") {
        InitHistory();
    } else if (name == "InitMult") {
        InitMult();
    } else if (name == "ReleaseResources") {
        ReleaseResources();
    } else if (name == "StartIntro") {
        // Passed on unchanged through the message manager. UpdateSceneState sends it here when the
        // intro laying is picked.
        Core::MessageManager.putMessage(message);
    } else if (name == "EndIntro") {
        EndIntro();
    } else if (name == "SkipScene") {
        SkipScene();
    } else if (name == "SceneThalorn") {
        SceneThalorn();
    } else if (name == "SceneSityStorm") {
        SceneSityStorm();
    } else if (name == "KeyPress" && gameInfo.IsDebugMode()) {
        DeveloperKey(StringToInt(message.getData()));
    }
}

void MultCountry::InitHistory()
{
    m_history = true;
    // A laying is open when its index is at most the highest stage reached: with stage 2, layings
    // 0, 1 and 2 are open.
    const int reached = gameInfo.getMaxStage();
    for (MultLaying& laying : m_layings) {
        laying.available = laying.index <= reached;
        laying.state = MultLaying::Idle;
        laying.highlight = false;
        laying.hover = false;
    }
    m_player.Unload();
    m_selected = -1;
    m_previous = -1;
    m_sceneState = 0;
    m_stateTimer = 0.0f;
    m_fadeValue = 1.0f;
    m_fadeState = 0;
    m_rollFlag = false;
    // The "Map" track's scale is 0.5 while this screen is in use; ReleaseResources sets it back to
    // 1 in history mode.
    if (Sound::SoundSystemImpl* sound = SoundSystem()) {
        sound->SetTrackScale("Map", 0.5f);
    }
    // Cleared again in ReleaseResources.
    gameInfo.inCutscene = true;
}

void MultCountry::InitMult()
{
    m_history = false;
    if (Sound::SoundSystemImpl* sound = SoundSystem()) {
        sound->SetTrackScale("Map", 0.5f);
    }
    m_player.Unload();
    for (MultLaying& laying : m_layings) {
        laying.state = MultLaying::Idle;
        laying.highlight = false;
    }
    gameInfo.inCutscene = true;
    m_previous = -1;
    m_stateTimer = 0.0f;
    // -0.75 is the start value of state 3's timer, which loads the next scene at 0 and ends at
    // 0.75.
    m_betweenTimer = -0.75f;
    m_timer2 = 0.0f;
    m_rollValue = 0.0f;
    m_rollFlag = false;
    m_light = 0.0f;
    const int stage = gameInfo.getMaxStage();
    // A stage with no laying ends the cutscene at once, so the scripts waiting for "EndMult" go
    // on.
    if (!HasLaying(stage)) {
        // Nothing to play: the picture of a country without a cutscene, and
        // the scripts go on at once.
        LogFault("Laying", "none for stage " + std::to_string(stage) + ": its cutscene is not shown");
        m_selected = -1;
        m_sceneState = 0;
        m_fadeState = 0;
        PostEndMult();
        return;
    }
    MultLaying& laying = m_layings[static_cast<size_t>(stage)];
    // Set before StartIntro or LoadSceneMovie, which read the current scene.
    laying.currentScene = 0;
    // Stage 0 is the intro, which has no movie or crystal of its own; any other stage loads the
    // movie of its first scene and prepares its crystal.
    if (stage == 0) {
        StartIntro();
    } else {
        LoadSceneMovie(stage);
        PrepareAssembling(stage);
    }
    m_selected = stage;
    laying.available = true;
    laying.state = MultLaying::Playing;
    laying.highlight = true;
    m_sceneNumber = 1;
    // Enters playing (state 2) directly, with no fade-in, as scene 1.
    m_sceneState = 2;
    m_fadeState = 2;
    // Comes after the state is set, so that CurrentScene finds scene 0 of the stage.
    CurrentScene(stage).Start(SoundSystem());
}

void MultCountry::ReleaseResources()
{
    // Ends a running intro first, so the intro's layers are reset before the music and the movie
    // go.
    if (m_intro.active) {
        EndIntro();
    }
    FadeOutSelectionMusic(m_selected);
    ReleaseAssembling();
    m_player.Unload();
    if (m_history) {
        if (Sound::SoundSystemImpl* sound = SoundSystem()) {
            sound->SetTrackScale("Map", 1.0f);
        }
    }
    gameInfo.inCutscene = false;
}

void MultCountry::SkipScene()
{
    if (m_selected < 0) {
        return;
    }
    if (m_intro.active) {
        // The intro runs on its own clock: a skip jumps to its next mark.
        m_intro.clock = IntroTime(std::max(m_intro.mark, 3));
        return;
    }
    // Starting, between scenes, or at rest after the end: nothing to skip.
    if (m_sceneState == 0 || m_sceneState == 1 || m_sceneState == 3 || m_sceneState == 8) {
        return;
    }
    FadeOutSelectionMusic(m_selected);
    // Counted as "SkipScene1", "SkipScene2" and so on.
    gameInfo.AddActionStat("SkipScene" + std::to_string(m_sceneNumber));
    // Scenes 1 and 2 skip to the passage into the next scene; scene 3 and later end the whole
    // cutscene.
    if (m_sceneNumber < 3) {
        m_sceneState = 3;
        m_betweenTimer = -0.75f;
        return;
    }
    // Fade state 4 fades to the map without a cutscene; UpdateFade completes it.
    m_fadeState = 4;
    if (m_history && HasLaying(m_selected)) {
        m_layings[static_cast<size_t>(m_selected)].state = MultLaying::Deselecting;
        m_selectionClock = 0.0f;
    }
    // Unlike the end of state 7, a skip posts "EndMult" in history mode as well.
    PostEndMult();
    m_fadeValue = 0.0f;
    FinishCrystalEffects();
}

void MultCountry::DeveloperKey(int key)
{
    // Key 117 stops all sound and pictures, re-reads the configuration and starts the history
    // screen again; the intro, if running, is ended and "EndIntro" is posted.
    if (key == 117) {
        if (HasLaying(m_selected)) {
            MultScene& scene = CurrentScene(m_selected);
            scene.StopMusic(SoundSystem());
            if (Sound::SoundSystemImpl* sound = SoundSystem()) {
                sound->StopTrack(scene.musicName);
            }
        }
        m_player.Unload();
        ReleaseAssembling();
        if (m_intro.active) {
            EndIntro();
            PostMessage("EndIntro");
        }
        ReadConfiguration();
        InitHistory();
        m_sceneState = 0;
    } else if (key == 115) {
        SkipScene();
    } else if (key == 109 && m_intro.active) {
        // Key 109 during the intro restarts it and jumps straight to mark 3 with phase 4.
        StartIntro();
        m_intro.clock = IntroTime(3);
        m_intro.phase = 4;
    }
}

// --- Cutscene helpers ------------------------------------------------------------------------

void MultCountry::PlaySample(const std::string& name) const
{
    if (Sound::SoundSystemImpl* sound = SoundSystem()) {
        sound->PlaySample(name);
    }
}

void MultCountry::LoadSceneMovie(int laying)
{
    m_player.Load(CurrentScene(laying).movieName);
    m_player.SetPaused(false);
}

void MultCountry::PrepareAssembling(int laying)
{
    // Drops any earlier crystal and its light before deciding whether this laying has one.
    ReleaseAssembling();
    m_light = 0.0f;
    if (!HasLaying(laying)) {
        return;
    }
    const MultLaying& owner = m_layings[static_cast<size_t>(laying)];
    if (artefactCatalogue.FindIndex(owner.crystalName) < 0) {
        // m_missingSaid records each missing crystal, so its fault is logged once; insert's second
        // is true only the first time.
        if (m_missingSaid.insert("crystal " + owner.crystalName).second) {
            LogFault("Laying", "its crystal \"" + owner.crystalName
                    + "\" is not in the artefact catalogue: the cutscene ends without it");
        }
        return;
    }
    // A crystal of the cutscene's own: no panel, no count, no card.
    m_assembling = std::make_shared<ISpyArtefactAssembling>(&artefactCatalogue.GetArtefact(owner.crystalName),
        owner.posCrystal.x, owner.posCrystal.y, m_constants, m_effects.get(), 0, false, false, 3, false, true);
    // The crystal's pictures are loaded now, before the roll that leads to it.
    m_assembling->LoadTextures();
}

void MultCountry::ReleaseAssembling()
{
    if (m_assembling) {
        m_assembling->Release();
        m_assembling.reset();
    }
}

// Fades both the scene's timed "Music" entries and its main track, each over half a second.
void MultCountry::FadeOutSelectionMusic(int laying)
{
    if (!HasLaying(laying)) {
        return;
    }
    MultScene& scene = CurrentScene(laying);
    scene.StopMusic(SoundSystem());
    if (Sound::SoundSystemImpl* sound = SoundSystem()) {
        sound->FadeOutTrack(scene.musicName, 0.5f);
    }
}

void MultCountry::PostEndMult()
{
    PostMessage("EndMult");
    // The flag that StartIntro sets is cleared together with the message.
    MultIntroRunning = false;
}

void MultCountry::StartCrystalEffects()
{
    if (!m_assembling) {
        return;
    }
    const Point at = m_assembling->GetPosition() + m_assembling->GetBigShift();
    // One loop serves both handles, and the effect's name is chosen by which handle is being
    // filled. Both effects start at the crystal's position plus its big shift.
    for (ParticleEffectHandle* handle : { &m_rays, &m_stars }) {
        *handle = Core::effectObserver.CreateEffect(m_crystalEffects.get(), handle == &m_rays ? "CrystalRays" : "CrystalStars");
        if (ParticleEffect* effect = handle->Get()) {
            effect->posX = static_cast<float>(at.x);
            effect->posY = static_cast<float>(at.y);
            effect->Reset();
        }
    }
}

void MultCountry::FinishCrystalEffects()
{
    // Each effect is told to finish, and its handle is set back to default, so the next start
    // creates new effects.
    for (ParticleEffectHandle* handle : { &m_rays, &m_stars }) {
        if (ParticleEffect* effect = handle->Get()) {
            effect->Finish();
        }
        *handle = ParticleEffectHandle();
    }
}

// --- Input ---------------------------------------------------------------------------------------

bool MultCountry::MouseDown(const Point& p)
{
    // In cutscene mode, outside the intro, any click skips and is taken. During the intro only the
    // skip buttons react, and a taken click is counted as "SkipIntro".
    if (!m_history) {
        if (!m_intro.active) {
            SkipScene();
            return true;
        }
        const bool taken = m_skipButtons->MouseDown(p);
        if (taken) {
            gameInfo.AddActionStat("SkipIntro");
        }
        return taken;
    }
    // In history mode the right button is ignored.
    if (Core::IsRightButton()) {
        return false;
    }
    if (std::any_of(m_layings.begin(), m_layings.end(), [](const MultLaying& l) { return l.hover; })) {
        GUI::ShowPressedCursor();
    }
    return m_buttons->MouseDown(p);
}

void MultCountry::MouseDoubleClick(const Point&) {}

void MultCountry::MouseMove(const Point& p)
{
    if (!m_history) {
        m_skipButtons->MouseMove(p);
        return;
    }
    m_buttons->MouseMove(p);
    for (MultLaying& laying : m_layings) {
        // Only idle layings under the pointer can be hovered, so a laying being selected or played
        // cannot be picked again.
        laying.hover = laying.state == MultLaying::Idle && Menu::InsideHitRect(laying.hit, p);
        if (laying.hover) {
            GUI::ShowActiveCursor();
        }
    }
}

void MultCountry::MouseUp(const Point& p)
{
    if (!m_history) {
        m_skipButtons->MouseUp(p);
        return;
    }
    if (Core::IsRightButton()) {
        return;
    }
    m_buttons->MouseUp(p);
    // m_stateTimer is nonzero only while a scene fades in (state 1), and no laying is picked then.
    if (m_stateTimer != 0.0f) {
        return;
    }
    for (const MultLaying& laying : m_layings) {
        if (laying.hover) {
            PickLaying(laying.index);
            return;
        }
    }
}

// A laying that was playing moves to deselecting, and every other one goes idle before the picked
// one starts selecting. m_previous keeps the old pick, so its music and intro can be ended.
void MultCountry::PickLaying(int picked)
{
    PlaySample("HistoryLay");
    for (MultLaying& laying : m_layings) {
        laying.state = laying.state == MultLaying::Playing ? MultLaying::Deselecting : MultLaying::Idle;
    }
    m_previous = m_selected;
    m_selected = picked;
    MultLaying& chosen = m_layings[static_cast<size_t>(picked)];
    chosen.state = MultLaying::Selecting;
    chosen.hover = false;
    m_selectionClock = 0.0f;
    Sound::SoundSystemImpl* sound = SoundSystem();
    // An open laying starts the fade-in (state 1) at scene 1. Picking laying 0 first ends any
    // intro still running; for others the crystal is prepared. The "Map" track comes back when the
    // intro is left and fades out when the intro is picked.
    if (chosen.available) {
        ReleaseAssembling();
        m_sceneState = 1;
        m_sceneNumber = 1;
        chosen.currentScene = 0;
        m_stateTimer = 0.0f;
        m_betweenTimer = -0.75f;
        if (picked == 0) {
            PostMessage("EndIntro");
        } else {
            PrepareAssembling(picked);
        }
        FadeOutSelectionMusic(m_previous);
        if (sound != nullptr && m_previous == 0) {
            sound->FadeInTrack("Map", 1.0f, true);
        }
        if (sound != nullptr && picked == 0) {
            sound->FadeOutTrack("Map", 0.5f);
        }
        return;
    }
    const int fadeBefore = m_fadeState;
    // A closed laying fades in its texNoMult: fade state 5 from rest (0), or 3 otherwise.
    m_fadeState = m_fadeState == 0 ? 5 : 3;
    // Fade states 3 to 5 mean an earlier pick was still fading, so its movie and roll are dropped
    // at once.
    if (fadeBefore >= 3) {
        m_player.Unload();
        m_sceneState = 0;
        m_rollFlag = false;
    }
    FadeOutSelectionMusic(m_previous);
    if (sound != nullptr && m_previous == 0) {
        sound->FadeInTrack("Map", 1.0f, true);
    }
    // The white fade in Draw starts from zero.
    m_fadeValue = 0.0f;
}

// --- Update ----------------------------------------------------------------------------------------

void MultCountry::Update(float dt)
{
    m_buttons->Update(dt);
    m_skipButtons->Update(dt);
    m_player.Update(dt);
    // At 4 a second, selecting and deselecting take a quarter of a second; UpdateLayings completes
    // them once the clock passes 1.
    m_selectionClock += 4.0f * dt;
    // Pauses 0.05 seconds before the end, before the player reaches its last time.
    if (m_sceneNumber == 3 && m_player.IsLoaded() && !m_player.Paused()
        && m_player.GetTime() > m_player.GetDuration() - 0.05f) {
        // The last picture of the last scene stays under the roll.
        m_player.SetPaused(true);
    }
    UpdateSceneState(dt);
    // The crystal's light grows by 0.07 a second, from late in state 6 through state 7.
    if ((m_sceneState == 6 && m_timer2 > 0.7f) || m_sceneState == 7) {
        m_light += 0.07f * dt;
    }
    // State 5 starts m_timer2 at -0.2, and the eased value stays 0 while it is negative, so the
    // zoom waits before it starts.
    m_eased = m_timer2 >= 0.0f ? ease(m_timer2, 0.2f, 0.2f) : 0.0f;
    UpdateFade(dt);
    UpdateLayings(dt);
    if (m_intro.active && !m_intro.stopped) {
        UpdateIntro(dt);
    }
}

void MultCountry::UpdateSceneState(float dt)
{
    switch (m_sceneState) {
    // The timer runs at 0.75 a second, so the fade takes about 1.33 seconds. At 0.5 the veil in
    // Draw is fully black (sin of half pi), and the content is switched there.
    case 1: {
        const float before = m_stateTimer;
        m_stateTimer += 0.75f * dt;
        if (before <= 0.5f && m_stateTimer > 0.5f) {
            m_fadeState = 2;
            // A closed or missing laying ends the fade with nothing loaded.
            if (!HasLaying(m_selected) || !m_layings[static_cast<size_t>(m_selected)].available) {
                m_sceneState = 0;
                m_stateTimer = 0.0f;
                m_player.Unload();
                return;
            }
            // Only a different laying ends the earlier intro or movie; picking the same laying
            // again keeps them.
            if (m_selected != m_previous) {
                if (m_previous == 0) {
                    PostMessage("EndIntro");
                    m_intro.active = false;
                } else {
                    m_player.Unload();
                }
            }
            // The intro is started directly and also announced through the "StartIntro" message.
            if (m_selected == 0) {
                StartIntro();
                AcceptMessage(Message("StartIntro"));
            } else {
                LoadSceneMovie(m_selected);
            }
            CurrentScene(m_selected).Start(SoundSystem());
        }
        if (m_stateTimer > 1.0f) {
            m_stateTimer = 0.0f;
            m_sceneState = 2;
        }
        break;
    }
    case 2: {
        // While the intro is active its clock, not the movie, moves the scenes on.
        if (m_intro.active) {
            break;
        }
        // A scene without its movie (none named, or a file that ended at
        // once) counts as played to its end.
        const bool loaded = m_player.IsLoaded();
        const float left = m_player.GetDuration() - m_player.GetTime();
        // Scenes 1 and 2 end 0.75 seconds before their movie's end, the length of the veil's
        // fade-in. The third shows the roll when 9.5 seconds are left, over the rest of the movie,
        // which Update then pauses on its last picture.
        if (m_sceneNumber < 3) {
            if (!loaded || left < 0.75f) {
                FadeOutSelectionMusic(m_selected);
                m_sceneState = 3;
                m_betweenTimer = -0.75f;
            }
        } else if (!loaded || left < 9.5f) {
            m_sceneState = 4;
            PlaySample("AppearRoll");
            m_rollValue = 0.0f;
            m_timer2 = 0.0f;
            m_rollFlag = true;
        }
        break;
    }
    // The timer runs from -0.75 to 0.75 in 1.5 seconds. The veil is black at 0 (cos 0 = 1 in Draw)
    // and clear at both ends, so the next scene loads at 0. During the intro "GoFromThalorn" is
    // posted there instead.
    case 3: {
        const float before = m_betweenTimer;
        m_betweenTimer += dt;
        if (before < 0.0f && m_betweenTimer >= 0.0f) {
            m_player.Unload();
            if (!m_intro.active) {
                CurrentScene(m_selected).StopMusic(SoundSystem());
                // Scene numbers count from 1 and scene indexes from 0: after scene 2, scene index
                // 2 is loaded.
                ++m_sceneNumber;
                if (HasLaying(m_selected)) {
                    m_layings[static_cast<size_t>(m_selected)].currentScene = m_sceneNumber - 1;
                }
                LoadSceneMovie(m_selected);
                CurrentScene(m_selected).Start(SoundSystem());
            } else {
                PostMessage("GoFromThalorn");
            }
        }
        if (m_betweenTimer >= 0.75f) {
            m_betweenTimer = -0.75f;
            m_sceneState = 2;
        }
        break;
    }
    // 0.4 a second makes 2.5 seconds; the roll's veil is full after about 1.1 seconds.
    case 4:
        m_timer2 += 0.4f * dt;
        m_rollValue = std::min(1.0f, m_rollValue + 0.9f * dt);
        if (m_timer2 > 1.0f) {
            // At 0.45 a second, the -0.2 start keeps state 5 still for about 0.44 seconds before
            // the zoom.
            m_timer2 = -0.2f;
            m_sceneState = 5;
        }
        break;
    // The zoom takes about 2.2 seconds, after which the movie goes and the crystal is reset with
    // each of its elements added.
    case 5:
        m_timer2 += 0.45f * dt;
        if (m_timer2 > 1.0f) {
            m_timer2 = 0.0f;
            m_player.Unload();
            if (m_assembling) {
                m_assembling->Reset();
                for (int i = 0; i < m_assembling->GetElementCount(); ++i) {
                    m_assembling->AddElement(i, false);
                }
            }
            PlaySample("AppearCrystall");
            m_sceneState = 6;
        }
        break;
    // The crystal appears over 5 seconds; the light starts once the timer passes 0.7.
    case 6:
        if (m_assembling) {
            m_assembling->Update(dt);
        }
        m_timer2 += 0.2f * dt;
        if (m_timer2 > 1.0f) {
            m_timer2 = 0.0f;
            m_sceneState = 7;
            StartCrystalEffects();
        }
        break;
    // The light runs about 8.3 seconds, and the rays and stars finish at three quarters of it. At
    // the end the laying deselects and the map without a cutscene fades in; "EndMult" is posted
    // only in cutscene mode, while history mode stays on the row.
    case 7: {
        if (m_assembling) {
            m_assembling->Update(dt);
        }
        const float before = m_timer2;
        m_timer2 += 0.12f * dt;
        if (before <= 0.75f && m_timer2 > 0.75f) {
            FinishCrystalEffects();
        }
        if (m_timer2 > 1.0f) {
            m_timer2 = 0.0f;
            m_sceneState = 8;
            m_fadeState = 4;
            if (HasLaying(m_selected)) {
                m_layings[static_cast<size_t>(m_selected)].state = MultLaying::Deselecting;
            }
            FadeOutSelectionMusic(m_selected);
            m_selectionClock = 0.0f;
            m_fadeValue = 0.0f;
            if (!m_history) {
                PostEndMult();
            }
        }
        break;
    }
    default:
        break;
    }
}

void MultCountry::UpdateFade(float dt)
{
    // Only fade states 3 to 5 are in motion; the others stand still.
    if (m_fadeState < 3) {
        return;
    }
    // While a scene fades in (state 1) the value is held at 1, so this fade cannot finish then.
    // Otherwise it rises by 1.5 a second and finishes after about two thirds of a second.
    m_fadeValue = m_sceneState == 1 ? 1.0f : m_fadeValue + 1.5f * dt;
    if (m_fadeValue <= 1.0f) {
        return;
    }
    // Fade 4 ends on the map without a cutscene (0); 3 and 5 end on the laying's texNoMult (1).
    m_fadeState = m_fadeState == 4 ? 0 : 1;
    m_player.Unload();
    // A fade away from the intro also ends the intro.
    if (m_previous == 0) {
        PostMessage("EndIntro");
        m_intro.active = false;
    }
    m_fadeValue = 0.0f;
    m_sceneState = 0;
    FadeOutSelectionMusic(m_selected);
    m_previous = m_selected;
    m_rollFlag = false;
    ReleaseAssembling();
}

void MultCountry::UpdateLayings(float dt)
{
    Sound::SoundSystemImpl* sound = SoundSystem();
    for (MultLaying& laying : m_layings) {
        const float target = laying.highlight ? 1.0f : 0.0f;
        // Moves by 4 a second toward 1 or 0, so the caption fades within a quarter of a second.
        laying.highlightFade = laying.highlightFade < target ? std::min(target, laying.highlightFade + 4.0f * dt)
                                                             : std::max(target, laying.highlightFade - 4.0f * dt);
        // The selection clock finishes selecting and deselecting only in history mode.
        if (m_history && m_selectionClock > 1.0f) {
            if (laying.state == MultLaying::Selecting) {
                laying.state = MultLaying::Playing;
                laying.highlight = true;
            } else if (laying.state == MultLaying::Deselecting) {
                laying.state = MultLaying::Idle;
                laying.highlight = false;
            }
        }
        // A deselecting laying keeps updating, so its subtitles fade out with it.
        if (laying.available && (laying.state == MultLaying::Playing || laying.state == MultLaying::Deselecting)) {
            CurrentScene(laying.index).Update(dt, sound);
        }
    }
}

// --- Intro -----------------------------------------------------------------------------------------------

Layer* MultCountry::FindLayer(const std::string& name) const
{
    Layer* layer = Core::guiManager.getLayer(name);
    // Each missing layer is logged once, through m_missingSaid.
    if (layer == nullptr && m_missingSaid.insert("layer " + name).second) {
        LogError(kLogTitle, "the intro has no layer \"" + name + "\": what it does there is skipped");
    }
    return layer;
}

void MultCountry::SendToWidget(const std::string& layerName, const std::string& widgetName, const std::string& message) const
{
    Layer* layer = FindLayer(layerName);
    if (layer == nullptr) {
        return;
    }
    Widget* widget = layer->getWidget(widgetName);
    if (widget == nullptr) {
        if (m_missingSaid.insert("widget " + layerName + "/" + widgetName).second) {
            LogError(kLogTitle, "the intro's layer \"" + layerName + "\" has no widget \"" + widgetName
                    + "\": what it sends there is skipped");
        }
        return;
    }
    // Delivered straight to the widget, not through the message manager.
    widget->AcceptMessage(Message(message));
}

void MultCountry::FadeOutIntroTracks() const
{
    if (Sound::SoundSystemImpl* sound = SoundSystem()) {
        for (const char* track : kIntroTracks) {
            sound->FadeOutTrack(track, 0.5f);
        }
    }
}

void MultCountry::SetStage(const std::string& layer) { m_intro.stage = FindLayer(layer); }

void MultCountry::PlaceStage(float zoom, const FPoint& offset)
{
    if (m_intro.stage == nullptr) {
        return;
    }
    m_intro.stage->SetScale(zoom);
    // In history mode the stage sits 15 points lower.
    m_intro.stage->SetOffset(glm::vec3(offset.x, offset.y + (m_history ? 15.0f : 0.0f), 0.0f));
}

// Resets every part of the intro's state and reads the intro's configuration again, so each start
// uses what the file holds now. The mark starts at 1, the first one the clock tests.
void MultCountry::StartIntro()
{
    m_intro.active = true;
    m_intro.stopped = false;
    SetStage("MainMenuFonOld");
    m_intro.clock = 0.0f;
    m_intro.phase = 0;
    std::fill(std::begin(m_intro.phaseStarted), std::end(m_intro.phaseStarted), false);
    m_intro.timer = 0.0f;
    m_intro.mark = 1;
    m_intro.endPosted = false;
    ReadIntroConfiguration();
    MultIntroRunning = true;
}

void MultCountry::EndIntro()
{
    // Runs once per StartIntro; the stopped flag keeps a second call from resetting the layers
    // again.
    if (m_intro.stopped) {
        return;
    }
    FadeOutIntroTracks();
    m_intro.active = false;
    m_intro.stopped = true;
    const std::pair<const char*, const char*> driven[] = {
        { "Map", "Map" },
        { "MainMenuFonOld", "MainMenuFonOld" },
        { "PrepareAltarLevel", "GameField" },
    };
    // Each driven layer gets its offset and scale back, and its widget gets "EndMult".
    for (const auto& [layerName, widgetName] : driven) {
        if (Layer* layer = FindLayer(layerName)) {
            layer->SetOffset(glm::vec3(0.0f, 0.0f, 0.0f));
            layer->SetScale(1.0f);
        }
        SendToWidget(layerName, widgetName, "EndMult");
    }
    MultIntroRunning = false;
}

void MultCountry::SceneThalorn()
{
    m_player.Load(kIntroMovie);
    m_player.SetPaused(false);
    if (Sound::SoundSystemImpl* sound = SoundSystem()) {
        sound->PlayTrack("StartThalorn", false);
    }
    // Enters state 3 at 0, the black middle of the veil, so the movie is shown as the veil clears
    // and no scene is loaded by state 3.
    m_sceneState = 3;
    m_betweenTimer = 0.0f;
}

void MultCountry::SceneSityStorm()
{
    SwitchIntroScene(2);
    // The city stands where its flight ends, at its final scale.
    PlaceStage(m_introConfig.endScaleSity, CityFlight(1.0f));
    SendToWidget("MainMenuFonOld", "MainMenuFonOld", "MultStorm");
    if (Sound::SoundSystemImpl* sound = SoundSystem()) {
        sound->PlayTrack("StartStorm", false);
    }
}

void MultCountry::SwitchIntroScene(int index)
{
    if (!HasLaying(0)) {
        return;
    }
    // The old scene's music is stopped before switching. The new scene restarts its subtitles and
    // music countdowns but does not play its main track, unlike Start.
    CurrentScene(0).StopMusic(SoundSystem());
    m_layings[0].currentScene = index;
    MultScene& scene = CurrentScene(0);
    scene.RestartSubtitles();
    scene.ResetMusic();
}

void MultCountry::UpdateIntro(float dt)
{
    // The phase's work runs first, because phase 7 in history mode can end the intro, and the
    // clock then stops with it.
    IntroPhaseAction(dt);
    if (!m_intro.active || m_intro.stopped) {
        return;
    }
    // A quarter of a unit a second: a mark of 10 comes after 40 seconds.
    m_intro.clock += 0.25f * dt;
    IntroClockStep();
}

void MultCountry::IntroPhaseAction(float dt)
{
    const IntroConfig& config = m_introConfig;
    IntroState& intro = m_intro;
    // True on the first update of each phase, for work done once per phase.
    const bool first = !intro.phaseStarted[intro.phase];
    intro.phaseStarted[intro.phase] = true;
    switch (intro.phase) {
    // The timer runs at 0.4 a second until it passes mark 0, so a mark of 1 lasts 2.5 seconds.
    // Then the main menu's background is told to appear.
    case 0:
        intro.timer += 0.4f * dt;
        PlaceStage(config.endScaleSity, CityFlight(1.0f));
        if (intro.timer > IntroTime(0)) {
            intro.timer = 0.0f;
            intro.phase = 1;
            SendToWidget("MainMenuFonOld", "MainMenuFonOld", "StartAppear");
        }
        break;
    // Runs at 0.035 a second, about 29 seconds for the whole range. The argument to ease goes from
    // 1 down to 0 as the timer grows, so the zoom and flight are driven in reverse, and the timer
    // then rests at 1.
    case 1:
    case 2:
        intro.timer += 0.035f * dt;
        if (intro.timer <= 1.0f) {
            const float e = ease(1.0f - intro.timer, 0.1f, 0.3f);
            PlaceStage(config.startScaleSity + (config.endScaleSity - config.startScaleSity) * e, CityFlight(e));
        } else {
            intro.timer = 1.0f;
        }
        break;
    // The map's flight runs at mapTimerScale, at whatever scale the stage has.
    case 5:
        if (first) {
            SwitchIntroScene(3);
        }
        intro.timer = std::min(1.0f, intro.timer + config.mapTimerScale * dt);
        if (intro.stage != nullptr) {
            PlaceStage(intro.stage->GetScale(), MapFlight(ease(intro.timer, 0.2f, 0.2f)));
        }
        break;
    // The timer starts negative, set by IntroClockStep. Example: marks 40 and 42 give (40 - 42) *
    // 4 + 1 = -7, and at one a second it reaches 1 eight seconds later, just as the clock passes
    // mark 6. Its last second, from 0 to 1, fades the skip buttons in DrawIntroFrame.
    case 6:
        if (first) {
            SwitchIntroScene(4);
        }
        if (intro.stage != nullptr) {
            intro.stage->SetScale(config.scaleAltar);
        }
        intro.timer = std::min(1.0f, intro.timer + dt);
        break;
    // In cutscene mode the altar zooms from scaleAltar to 1 over 2 seconds and then posts
    // "EndIntroMult" once. In history mode the intro waits for the fade to reach rest (0) and then
    // ends.
    case 7:
        if (!m_history) {
            if (intro.stage != nullptr) {
                intro.stage->SetScale(config.scaleAltar + (1.0f - config.scaleAltar) * ease(intro.timer, 0.3f, 0.1f));
            }
            intro.timer += 0.5f * dt;
            if (intro.timer > 1.0f) {
                intro.timer = 1.0f;
                if (!intro.endPosted) {
                    intro.endPosted = true;
                    PostMessage("EndIntroMult");
                }
            }
        } else if (m_fadeState == 0) {
            PostMessage("EndIntro");
            intro.active = false;
            FadeOutSelectionMusic(0);
        }
        break;
    default:
        break;
    }
}

void MultCountry::IntroClockStep()
{
    IntroState& intro = m_intro;
    Sound::SoundSystemImpl* sound = SoundSystem();
    // At most one mark is passed per update, because the tests form an else-if chain. A clock that
    // has jumped past several marks takes them one by one on the following updates.
    if (intro.clock > IntroTime(1) && intro.phase < 2) {
        SwitchIntroScene(1);
        PostMessage("GoToThalorn");
        intro.phase = 2;
        intro.mark = 2;
    } else if (intro.clock > IntroTime(2) && intro.phase < 3) {
        intro.phase = 3;
        intro.mark = 3;
        m_sceneState = 3;
        m_betweenTimer = -0.75f;
    } else if (intro.clock > IntroTime(3) && intro.phase <= 3) {
        intro.timer = 0.0f;
        intro.phase = 4;
        intro.mark = 4;
        SendToWidget("MainMenuFonOld", "MainMenuFonOld", "MultMoveDown");
        if (sound != nullptr) {
            sound->PlayTrack("StartMoveDown", false);
        }
    } else if (intro.clock > IntroTime(4) && intro.phase <= 4) {
        intro.timer = 0.0f;
        intro.phase = 5;
        intro.mark = 5;
        PostMessage(m_history ? "GoToMap" : "GoToMapNoHistory");
        SetStage("Map");
    } else if (intro.clock > IntroTime(5) && intro.phase <= 5) {
        intro.phase = 6;
        intro.mark = 6;
        // Sets the timer so that it reaches 1 just as the clock passes mark 6 (see phase 6).
        intro.timer = (IntroTime(5) - IntroTime(6)) * 4.0f + 1.0f;
        PostMessage(m_history ? "GoToAltar" : "GoToAltarNoHistory");
        SetStage("PrepareAltarLevel");
    } else if (intro.phase == 6 && intro.clock > IntroTime(6) + (m_history ? 0.5f : 0.0f)) {
        intro.timer = 0.0f;
        intro.phase = 7;
        // The mark goes back to 1, so a later skip sets the clock to mark 3, which lies behind it,
        // and no test passes again.
        intro.mark = 1;
        if (intro.stage != nullptr) {
            if (Widget* field = intro.stage->getWidget("GameField")) {
                field->AcceptMessage(Message("StopBlick"));
            }
        }
        if (sound != nullptr) {
            sound->FadeOutTrack(CurrentScene(0).musicName, 0.5f);
        }
        // In history mode the intro laying deselects, the map without a cutscene fades in, and the
        // "Map" track returns.
        if (m_history) {
            m_fadeState = 4;
            if (HasLaying(0)) {
                m_layings[0].state = MultLaying::Deselecting;
            }
            if (sound != nullptr) {
                sound->FadeInTrack("Map", 1.0f, true);
            }
        }
        FadeOutIntroTracks();
        m_selectionClock = 0.0f;
        m_fadeValue = 0.0f;
    }
}

// --- Drawing ------------------------------------------------------------------------------------------------

void MultCountry::DrawBlackRect(float alpha, int extendDown) const
{
    RenderDevice& device = g_renderDevice;
    device.SetBlendMode(kNormalBlending);
    device.EnableTexture(false);
    device.PushColor(Color(0, 0, 0, AlphaByte(alpha)));
    // The rect's top moves up by extendDown and its height grows by the same amount, so its lower
    // edge stays in place.
    device.DrawRect(kMovieRect.x, kMovieRect.y - extendDown, kMovieRect.width, kMovieRect.height + extendDown);
    device.PopColor();
    device.EnableTexture(true);
}

void MultCountry::Draw()
{
    RenderDevice& device = g_renderDevice;
    const bool chosen = HasLaying(m_selected);
    const MultLaying* selected = chosen ? &m_layings[static_cast<size_t>(m_selected)] : nullptr;

    // During the zoom (state 5) the movie shrinks from 1 to 0.8 as the eased timer grows.
    const float zoom = m_sceneState == 5 ? 1.0f - 0.2f * m_eased : 1.0f;
    if (m_player.IsLoaded()) {
        // The movie's pictures need not cover its window: an opaque ground
        // under them keeps the screen below the cutscene out of it.
        // In cutscene mode the movie stands 15 points lower.
        DrawBlackRect(1.0f, m_history ? 0 : 15);
        // In cutscene mode the movie stands 15 points higher, with its veil extended to match.
        m_player.Draw(m_history ? 0 : -15, zoom);
    }
    if (m_rollFlag) {
        // The roll's veil reaches 130 of 255 when the roll value is 1, easing in through sin(value
        // * pi / 2).
        DrawBlackRect(std::sin(m_rollValue * kPi / 2.0f) * 130.0f / 255.0f);
    }
    // A laying without a cutscene shows its own picture at rest (fade 1), or while fading to it
    // (fade 3) with no scene playing.
    if (selected != nullptr && (m_fadeState == 1 || (m_fadeState == 3 && m_sceneState == 0))) {
        DrawPicture(selected->texNoMult, kNoMultAt.x, kNoMultAt.y);
    }
    // The map without a cutscene shows at rest (fade 0), or while the first closed pick fades in
    // (fade 5) with no scene playing.
    if (m_fadeState == 0 || (m_fadeState == 5 && m_sceneState == 0)) {
        DrawPicture(m_noMultMap, kNoMultAt.x, kNoMultAt.y);
    }
    if (m_sceneState >= 4 && selected != nullptr) {
        DrawRoll();
    }
    if (m_assembling && m_sceneState >= 6) {
        DrawCrystal();
    }
    if (selected != nullptr) {
        DrawSubtitles();
    }
    // Both veils use the timers of their states: black at the middle, clear at the ends.
    if (m_sceneState == 1) {
        DrawBlackRect(std::sin(m_stateTimer * kPi));
    } else if (m_sceneState == 3) {
        DrawBlackRect(std::cos(m_betweenTimer * kTwoPi / 3.0f));
    }
    // The white fade of fade states 3 to 5 draws the picture that is fading in over everything
    // below it.
    if (m_history && m_fadeState >= 3 && m_fadeState <= 5) {
        SetWhite(m_fadeValue);
        DrawPicture(m_fadeState == 4 ? m_noMultMap : (selected != nullptr ? selected->texNoMult : nullptr), kNoMultAt.x,
            kNoMultAt.y);
        device.SetColor(Color());
    }
    // History mode ends here, so the intro's frame, the background and the developer readout
    // belong to cutscene mode.
    if (m_history) {
        DrawHistoryRow();
        if (selected != nullptr) {
            DrawCaption(*selected);
        }
        return;
    }
    if (m_intro.active) {
        DrawIntroFrame();
    } else {
        DrawPicture(m_fon, 0, 0);
        DrawPicture(m_ramka, 105, 110);
        device.BindFont("TextInPanel17");
        device.PrintString(400, 95, TextTable::GetText("ClickToSkip"), 1.0f, 2, false);
        if (selected != nullptr) {
            DrawCaption(*selected);
        }
    }
    if (gameInfo.IsDebugMode()) {
        DrawDeveloperReadout();
    }
}

void MultCountry::DrawRoll()
{
    const int laying = m_selected;
    // Only layings 1 to 7 have a roll picture.
    if (laying < 1 || laying > 7) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    RectangleTexture* picture = m_rolls[laying - 1];
    // In cutscene mode the roll stands 20 points higher.
    const int r = m_history ? 0 : -20;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    // The zoom doubles the roll and moves it by (-500, -328) as the eased value reaches 1; later
    // states keep that end position.
    if (m_sceneState == 5) {
        device.Translate(-500.0f * m_eased, -328.0f * m_eased, 0.0f);
        device.Scale(1.0f + m_eased, 1.0f + m_eased, 1.0f);
    } else if (m_sceneState >= 6) {
        device.Translate(-500.0f, -328.0f, 0.0f);
        device.Scale(2.0f, 2.0f, 1.0f);
    }
    if (m_sceneState == 4) {
        // The clip grows from the right edge as the eased value rises: at 0, w is 599 and one
        // column shows; at 1, w is 0 and 600 show. The picture moves by its fraction, and after
        // 0.7 it slides up to 364 further.
        const float unrolled = 599.0f * (1.0f - m_eased);
        const int w = static_cast<int>(std::floor(unrolled));
        float x = (unrolled - static_cast<float>(w)) - 339.0f;
        if (m_eased > 0.7f) {
            x += 364.0f * ease((m_eased - 0.7f) / 0.3f, 0.3f, 0.3f);
        }
        Platform::GfxViewport viewport;
        glm::mat4 projection;
        glm::mat4 world;
        // Saved and restored around the clip, so the clip leaves later drawing unclipped.
        device.SaveViewportAndTransforms(viewport, projection, world);
        device.SetLogicalClipRect(w + 200, 150 - r, 600 - w, 250);
        if (picture != nullptr) {
            picture->Bind();
            picture->DrawAt(x, 0.0f);
        }
        device.RestoreViewport();
        device.RestoreViewportAndTransforms(viewport, projection, world);
        DrawPicture(m_roll, 170 + w, 170 + r);
    } else {
        DrawPicture(picture, 225, 213 + r);
        DrawPicture(m_roll, 170, 170 + r);
    }
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
}

void MultCountry::DrawCrystal()
{
    RenderDevice& device = g_renderDevice;
    const float e = ease(m_light, 0.3f, 0.3f);
    const Point base = m_assembling->GetPosition() + m_assembling->GetBigShift();
    // The crystal sways by small sine offsets as the light grows, and the rotation below turns it
    // about its own point (x, y).
    const float x = static_cast<float>(base.x) + std::sin(5.0f * kPi * e) * 2.0f;
    const float y = static_cast<float>(base.y) + std::sin(6.0f * kPi * e) * 3.0f - (m_history ? 0.0f : 40.0f);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(x, y, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, std::sin(4.0f * kPi * e) * 2.0f);
    device.Translate(-x, -y, 0.0f);
    if (m_titleMask != nullptr) {
        // The mask behind the crystal fades in with the appearance (state 6) and is then drawn at
        // full strength.
        SetWhite(m_sceneState == 6 ? m_eased : 1.0f);
        DrawPicture(m_titleMask, static_cast<int>(x) - m_titleMask->GetPictureWidth() / 2,
            static_cast<int>(y) - m_titleMask->GetPictureHeight() / 2);
        device.SetColor(Color());
    }
    const float alpha = m_layings[static_cast<size_t>(m_selected)].alpha;
    if (m_sceneState == 6) {
        // The assembling is drawn one way while it appears and another way over the light, which
        // fades in with the eased value and is full at rest (state 8).
        m_assembling->DrawForCutscene(alpha, 1.5f);
    } else {
        m_assembling->DrawForCutsceneOver(alpha, m_sceneState == 8 ? 1.0f : m_eased);
    }
    m_crystalEffects->DrawAll();
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
}

void MultCountry::DrawSubtitles()
{
    const MultScene& scene = CurrentScene(m_selected);
    // No subtitle between subtitles (index -1), or while its alpha is 0.
    if (scene.index < 0 || scene.index >= static_cast<int>(scene.texts.size()) || scene.alpha <= 0.0f) {
        return;
    }
    const MultSubtitle& subtitle = scene.texts[static_cast<size_t>(scene.index)];
    // The subtitle's text is a key of a formatted text; a missing one is logged once and skipped.
    RichText* text = TextTable::GetFormattedText(subtitle.text);
    if (text == nullptr) {
        if (m_missingSaid.insert("text " + subtitle.text).second) {
            LogError(kLogTitle, "no formatted text \"" + subtitle.text + "\" for a subtitle: it is not shown");
        }
        return;
    }
    text->SetColor(Color(255, 255, 255, static_cast<uint8_t>(ClampFloat(0.0f, 255.0f, scene.alpha))));
    // In cutscene mode subtitles stand 20 points higher.
    g_renderDevice.PrintLines(Point(subtitle.pos.x, subtitle.pos.y - (m_history ? 0 : 20)), text->GetLines(), 1, 2);
}

void MultCountry::DrawLaying(const MultLaying& laying, float lift) const
{
    RenderDevice& device = g_renderDevice;
    // The lift a moves the laying by whole points only: a = 0.5 gives (0, 1), and a = 1 gives (1,
    // 2).
    const int dx = static_cast<int>(lift);
    const int dy = static_cast<int>(2.0f * lift);
    DrawPicture(laying.available ? laying.tex : laying.texNoOpen, laying.position.x + dx, laying.position.y + dy);
    // The name is centred on half the width of texNoOpen.
    const int half = laying.texNoOpen != nullptr ? laying.texNoOpen->GetPictureWidth() / 2 : 0;
    device.BindFont(laying.available ? "MultCountryOpen" : "MultCountryNoOpen");
    device.PrintString(laying.position.x + half + dx, laying.position.y + 22 + dy, laying.countryName, laying.nameScale, 2,
        false);
}

void MultCountry::DrawHistoryRow()
{
    RenderDevice& device = g_renderDevice;
    DrawPicture(m_countryFon, 0, 0);
    // Idle layings are drawn in reverse order, then the line over them, then the layings in motion
    // on top.
    for (auto it = m_layings.rbegin(); it != m_layings.rend(); ++it) {
        if (it->state == MultLaying::Idle) {
            DrawLaying(*it, 0.0f);
        }
    }
    DrawPicture(m_line, 100, 117);
    const int last = kMaxLayings - 1;
    for (const MultLaying& laying : m_layings) {
        if (laying.state == MultLaying::Idle) {
            continue;
        }
        const float clock = std::min(m_selectionClock, 1.0f);
        const float a = laying.state == MultLaying::Selecting ? clock
            : laying.state == MultLaying::Deselecting         ? 1.0f - clock
                                                              : 1.0f;
        // The first laying, the last and those in between each have a shade and cork picture of
        // their own, placed by the offset tables below.
        const int kind = laying.index == 0 ? 0 : laying.index == last ? 1 : 2;
        static const Point shades[3] = { Point(35, 14), Point(13, 11), Point(10, 9) };
        static const Point corks[3] = { Point(-21, 65), Point(-7, 67), Point(-6, 55) };
        SetWhite(a);
        DrawPicture(m_shades[kind], laying.position.x - shades[kind].x, laying.position.y - shades[kind].y);
        device.SetColor(Color());
        DrawLaying(laying, a);
        SetWhite(a);
        DrawPicture(m_corks[kind], laying.position.x + corks[kind].x + static_cast<int>(a),
            laying.position.y + corks[kind].y + static_cast<int>(2.0f * a));
        device.SetColor(Color());
    }
    m_buttons->Draw(Point(0, 0), 1.0f);
}

void MultCountry::DrawCaption(const MultLaying& laying) const
{
    // No caption for an idle laying, or while its fade is at 0.
    if (laying.highlightFade <= 0.0f || laying.state == MultLaying::Idle) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.BindFont("CountryName");
    // Under the intro's fading skip buttons the name fades with them.
    SetWhite(laying.highlightFade * device.GetAlpha());
    device.PrintString(400, 510, laying.countryName, 1.0f, 2, false);
    device.SetColor(Color());
}

void MultCountry::DrawIntroFrame()
{
    RenderDevice& device = g_renderDevice;
    if (m_intro.phase == 7) {
        // In phase 7 the background and frame grow to 1.5 about their centres and fade after 0.7
        // of the timer: at 0.85 the scale is 1.425 and the alpha 0.5.
        const float s = 1.0f + 0.5f * m_intro.timer;
        const float alpha = m_intro.timer <= 0.7f ? 1.0f : 1.0f - (m_intro.timer - 0.7f) / 0.3f;
        SetWhite(alpha);
        if (m_fon != nullptr) {
            DrawPictureZoomed(m_fon, m_fon->GetPictureWidth() / 2.0f, m_fon->GetPictureHeight() / 2.0f, s);
        }
        if (m_ramka != nullptr) {
            DrawPictureZoomed(m_ramka, 105.0f + m_ramka->GetPictureWidth() / 2.0f,
                110.0f + m_ramka->GetPictureHeight() / 2.0f, s);
        }
        device.SetColor(Color());
        return;
    }
    DrawPicture(m_fon, 0, 0);
    DrawPicture(m_ramka, 105, 110);
    // The last second before mark 6 fades the skip buttons and the intro's caption out together.
    const float alpha = m_intro.phase == 6 && m_intro.timer > 0.0f ? 1.0f - m_intro.timer : 1.0f;
    device.PushAlpha(ClampFloat(0.0f, 1.0f, alpha));
    device.SetColor(Color());
    m_skipButtons->Draw(Point(0, 0), 1.0f);
    if (HasLaying(0)) {
        DrawCaption(m_layings[0]);
    }
    device.PopAlpha();
    device.SetColor(Color());
}

void MultCountry::DrawDeveloperReadout() const
{
    RenderDevice& device = g_renderDevice;
    device.BindFont("Small");
    int y = 570;
    if (Sound::SoundSystemImpl* sound = SoundSystem()) {
        for (const Sound::SoundTrack& track : sound->GetTracks()) {
            if (!track.playing) {
                continue;
            }
            // Clamped so that any state outside 0..4 still indexes kTrackStates.
            const int state = Clamp(0, 4, track.state);
            device.PrintString(20, y, track.name + " " + kTrackStates[state], 1.0f, 0, false);
            // Playing tracks are listed upward, 10 points apart, from 570.
            y -= 10;
        }
    }
    const Point mouse = Core::CursorPos();
    device.PrintString(50, 100, std::to_string(mouse.x), 1.0f, 0, false);
    device.PrintString(80, 100, std::to_string(mouse.y), 1.0f, 0, false);
}
