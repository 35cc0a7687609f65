/*
 * Runs the closing altar level, and on request the intro's seal pressing. The constructor reads
 * constants, panels, the amulet and the flash tracks once. InitLevel rebuilds the scene from the
 * fixed level files and puts back artefacts already used. Update sends each frame one of three
 * ways: to the seal presses while "StartMult" runs, to the artefact panel's clock while paused, or
 * to UpdateLevel. UpdateLevel moves the level through Start, Tutorial, Play and AllPlaced, and
 * TrainWindowKilled steps the tutorial from one window to the next. Mouse handlers drop the
 * carried artefact on slots, and each placement makes Draw shake the scene along two random
 * splines.
 */
#include "hidden/prepare_altar_level.h"

#include "artefacts/artefact_panel.h"
#include "artefacts/ispy_artefact_assembled.h"
#include "effects/particle_effect.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_input.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/train_window.h"
#include "hidden/altar_level_panel.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_level_file.h"
#include "hidden/ispy_regions.h"
#include "hidden/level_common.h"
#include "hidden/side_controls.h"
#include "menu/prepare_altar_effects.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"
#include "state/ispy_stat.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

const char kAltarLogTitle[] = "PrepareAltarLevel";
const char kAltarLayerName[] = "PrepareAltarLevel";
const char kPressFile[] = "MenuEffectOld.xml";
const Point kAltarMouseLabelPos(50, 550);
constexpr float kAltarPi = 3.1415925f;
// Only the first seven "FlashAmulet" tracks take part: UpdateFlashes wraps its track index at the
// smaller of this and the track count.
constexpr int kAltarTracks = 7;
constexpr int kAltarPresses = 7;
// Key count of each shake spline. The constructor and PlaceArtefact both build the splines with
// this many keys.
constexpr int kShakeKeys = 30;
// Regions take the pointer only left of the panel.
constexpr int kRegionsRightEdge = 530;
constexpr float kAltarTrackFade = 2.0f;

// Keys are the typed character codes passed in "KeyPress". Plus and minus act only in debug mode.
enum AltarKey {
    AltarKeyEscape = 27,
    AltarKeyPlace = '+',
    AltarKeyTakeBack = '-',
};

// Step order kept by TrainWindowKilled: None, then Hello (shown by UpdateLevelState), Items,
// Slots, Done. From Done, an idle player goes to Drag, then Use, then back to Done. Skipped is
// closed like Use.
enum AltarTutorial {
    TutorialNone = 0,
    TutorialHello = 1,
    TutorialItems = 2,
    TutorialSlots = 3,
    TutorialSkipped = 4,
    TutorialDrag = 5,
    TutorialUse = 6,
    TutorialDone = 7,
};

// Built from the level's "Constants" element and the "Altar" section of "GameplayConst.xml", then
// the "Common" section of the same file is loaded into the same object.
std::shared_ptr<ISpyConstants> ReadAltarConstants(const tinyxml2::XMLElement* element)
{
    auto constants
        = std::make_shared<ISpyConstants>(LevelChild(element, "Constants"), "GameplayConst.xml", "Altar");
    constants->Load("GameplayConst.xml", "Common");
    return constants;
}

// Keeps every "FlashAmulet" child in file order. A short list is only logged, and an empty list
// means no crystal flashes are made.
std::vector<Menu::KeyTrack> ReadFlashTracks(const tinyxml2::XMLElement* element)
{
    std::vector<Menu::KeyTrack> tracks;
    for (const tinyxml2::XMLElement* track = LevelChild(element, "FlashAmulet"); track != nullptr;
         track = track->NextSiblingElement("FlashAmulet")) {
        tracks.push_back(Menu::ReadKeyTrack(track));
    }
    if (static_cast<int>(tracks.size()) < kAltarTracks) {
        LogError(kAltarLogTitle,
            "the level has " + std::to_string(tracks.size())
                + " \"FlashAmulet\" tracks of 7; the flashes take turns on those there are");
    }
    return tracks;
}

void HideTopTrainWindow()
{
    if (Widget* window = TopTrainWindow()) {
        window->AcceptMessage(Message("Hide"));
    }
}

} // namespace

PrepareAltarLevel::PrepareAltarLevel(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name)
    , m_constants(ReadAltarConstants(element))
    , m_altarPanel(std::make_unique<AltarLevelPanel>(*m_constants, element))
    , m_artefactPanel(std::make_unique<ArtefactPanel>(LevelChild(element, "AssembledArtefacts"), m_constants, true))
    , m_altarEffects(std::make_unique<PrepareAltarEffects>("prepareAltarEffects", nullptr))
    , m_mouseLabel(std::make_unique<CursorReadout>(kAltarMouseLabelPos))
    , m_amulet(LevelChild(element, "Amulet"))
    , m_flashTracks(ReadFlashTracks(element))
{
    m_static = true;
    // Items of the scene belong to this layer's name. InitLevel passes these settings to the item
    // list.
    m_itemSettings.layerName = kAltarLayerName;
    m_lastUseDelay = m_constants->GetFloat("DelayAfterLastUse");
    m_hintDelay = m_constants->GetFloat("InactionTimeHint");
    m_idleDelay = m_constants->GetFloat("InactionTimeTutorial");
    m_altarPanel->Attach(this);
    // These layers must exist before use: PlaceArtefact adds fades to the first, and Draw draws
    // the second.
    m_processLayers.AddLayer("SmallTickAlphaChanger");
    m_processLayers.AddLayer("LevelComplete");
    // The splines start with flat keys so they are never empty before the first placement rebuilds
    // them.
    for (int i = 0; i < kShakeKeys; ++i) {
        m_shakeX.addKey(0.0f);
        m_shakeY.addKey(0.0f);
    }
}

PrepareAltarLevel::~PrepareAltarLevel()
{
    // The processes point into the panel's cells and the scene.
    m_processLayers.ClearAll();
    m_flashes.clear();
    FreeScene();
}

// Frees the scene in the reverse of InitLevel's build order: the draw list and regions are built
// from the items and pictures of the level file, so they go first.
void PrepareAltarLevel::FreeScene()
{
    m_drawList = ISpyDrawList();
    m_regions.reset();
    m_items.reset();
    m_levelFile.reset();
}

// --- Building ----------------------------------------------------------------------

void PrepareAltarLevel::InitLevel()
{
    // Cached for the statistics calls. Every use checks it for null because it is only set here.
    m_playerStat = &gameInfo.GetPlayerStat();

    // Drops the previous scene before the new file is read, so Restart and a repeated "InitLevel"
    // leave no stale regions.
    FreeScene();
    m_levelFile = std::make_unique<ISpyLevelFile>(kLevelFile);
    const ISpyPictureList& pictures = m_levelFile->GetPictures();
    m_items = std::make_unique<ISpyItemList>(pictures, m_itemSettings, &m_effectGroups, m_constants.get());
    m_regions = std::make_unique<ISpyRegionList>(pictures, m_items.get(), m_constants.get());
    FillDrawList(pictures, *m_items, *m_regions, m_drawList);
    // Actions are loaded after FillDrawList, because they receive the filled draw list.
    m_regions->LoadActions(kActionsFile, &m_drawList);

    m_artefactPanel->RemoveAllCells();
    m_artefactPanel->FillForAltar();
    // Checked after the panel is refilled, so every cell of this visit is compared with the new
    // regions.
    CheckRegions();
    // A saved, partly done altar is restored: each used artefact's slot shows as used, and its
    // cell is marked placed.
    for (const std::string& id : gameInfo.GetUsedArtefacts()) {
        if (ISpyRegion* region = m_regions->FindByArtefact(id)) {
            region->ApplyUsed();
        }
        m_artefactPanel->MarkPlaced(id);
    }

    // A returning player skips the tutorial and starts in Play. A first visit starts the
    // statistics and keeps the panel frozen until the tutorial ends.
    if (gameInfo.HasUsedArtefacts()) {
        m_levelState = StatePlay;
        m_tutorialState = TutorialDone;
    } else {
        m_playerStat->StartAltar();
        m_levelState = StateStart;
        m_tutorialState = TutorialNone;
        m_artefactPanel->Freeze();
    }

    // Resets the slide, amulet and flash state, so a restarted level slides the panel in and plays
    // its sound again.
    m_panelClock = 0.0f;
    m_paused = false;
    m_amuletStarted = false;
    m_panelSlideX = kPanelStart;
    m_panelSlideY = kPanelStart;
    m_slideSoundPending = true;
    m_endPosted = false;
    m_altarEffects->CreateStoneSymbols();
    m_hintClock = 0.0f;
    m_amulet.Reset();
    m_flashes.clear();
    m_nextTrack = 0;
    m_shaking = false;
    m_idleWatch = false;
}

void PrepareAltarLevel::CheckRegions() const
{
    for (const ArtefactPanel::CellPtr& cell : m_artefactPanel->GetCells()) {
        const std::string id = cell->GetArtefactId();
        if (m_regions->FindByArtefact(id) == nullptr) {
            LogError(kAltarLogTitle,
                std::string("no slot of ") + kLevelFile + " accepts the artefact " + id
                    + "; it cannot be placed and the altar never lights up");
        }
    }
}

// --- Messages ------------------------------------------------------------------------

void PrepareAltarLevel::AcceptMessage(const Message& message)
{
    const std::string& name = message.getPublisher();
    if (name == "KeyPress") {
        // The message data carries the typed character code as text.
        KeyPress(ParseInt(message.getData()));
    } else if (name == "Pause") {
        m_paused = true;
    } else if (name == "Continue") {
        m_paused = false;
    } else if (name == "DropArtefact") {
        if (m_artefactPanel->IsCarrying()) {
            m_artefactPanel->ReturnCurrent();
        }
    } else if (name == "you_win") {
        ShowTrainWindow("Train-you-win", "");
    } else if (name == "TrainWindowKilled") {
        TrainWindowKilled();
    } else if (name == "ArtefactPicked") {
        HideTopTrainWindow();
    } else if (name == "InitLevel") {
        InitLevel();
    } else if (name == "StartMult") {
        StartMult();
    } else if (name == "StopBlick") {
        for (PressRecord& press : m_presses) {
            press.StopBlink();
        }
    } else if (name == "EndMult") {
        m_multRunning = false;
    } else if (name == "OnShowWindow") {
        // Passing (0, 0) with true clears the panel's hover while a window opens on top. The
        // regions also lose their hover.
        m_artefactPanel->OnMouseMove(Point(0, 0), true);
        if (m_regions) {
            m_regions->HoverOff(false);
        }
    } else if (name == "Restart") {
        // Saved data is cleared first, so the InitLevel below finds no used artefacts for this
        // visit. Processes are cleared before the cells they point into are removed.
        gameInfo.ClearSavedData();
        m_processLayers.ClearAll();
        m_artefactPanel->RemoveAllCells();
        m_levelState = StateFinished;
        m_altarEffects->ResetKeyStones();
        m_amulet.Reset();
        InitLevel();
    }
    // "ReleaseResources", "InitCurrentLevel", "SetActive", "TrainSkipPressed",
    // "RunArtefactCollecting" and the "Ok" button's "down" and "up" are taken
    // and need nothing.
}

void PrepareAltarLevel::StartMult()
{
    m_panelClock = 0.0f;
    m_multRunning = true;
    m_paused = false;
    // The first seal is pressed once Update has counted this second down. After that, each press
    // sets its own pause.
    m_pressTimer = 1.0f;
    m_pressCount = 0;
    m_panelSlideX = kPanelStart;
    m_panelSlideY = kPanelStart;
    m_slideSoundPending = true;
    ReadPresses();
    for (PressRecord& press : m_presses) {
        press.StartBlink();
    }
    if (Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem()) {
        sound->PlayTrack("StartPress", false);
    }
}

// On any read failure the list stays empty, so Update presses nothing and only the log shows why.
void PrepareAltarLevel::ReadPresses()
{
    m_presses.clear();
    tinyxml2::XMLDocument document;
    std::string error;
    if (!LoadXmlFile(document, kPressFile, error) || document.RootElement() == nullptr) {
        LogError(kAltarLogTitle,
            std::string(kPressFile) + " could not be read for the seals" + (error.empty() ? "" : ": " + error));
        return;
    }
    const tinyxml2::XMLElement* mult = document.RootElement()->FirstChildElement("Mult");
    if (mult == nullptr) {
        LogError(kAltarLogTitle, std::string(kPressFile) + " has no section \"Mult\": no seals are pressed");
        return;
    }
    for (const tinyxml2::XMLElement* press = mult->FirstChildElement("Press"); press != nullptr;
         press = press->NextSiblingElement("Press")) {
        m_presses.emplace_back(press);
    }
    if (static_cast<int>(m_presses.size()) < kAltarPresses) {
        LogError(kAltarLogTitle,
            std::string(kPressFile) + ", section \"Mult\": " + std::to_string(m_presses.size())
                + " \"Press\" entries of 7; only those are pressed");
    }
}

void PrepareAltarLevel::PlayPress(PressRecord& press)
{
    const Point centre = press.Centre();
    // The seal effect is placed at the press centre. Only emitters named by the press whose index
    // exists are tinted. A colour of (255, 128, 0) gives factors 1.0, about 0.502 and 0.
    ParticleEffectHandle seal = Core::effectObserver.CreateEffect(&m_ownEffects, "Pechat");
    if (ParticleEffect* effect = seal.Get()) {
        effect->posX = static_cast<float>(centre.x);
        effect->posY = static_cast<float>(centre.y);
        for (int n : press.emitterNumbers) {
            if (n >= 0 && n < static_cast<int>(effect->emitters.size())) {
                float* factor = effect->emitters[static_cast<size_t>(n)].colorFactor;
                factor[0] = static_cast<float>(press.color.r) / 255.0f;
                factor[1] = static_cast<float>(press.color.g) / 255.0f;
                factor[2] = static_cast<float>(press.color.b) / 255.0f;
            }
        }
        effect->Reset();
    }
    // This press's pause becomes the wait before Update plays the next one.
    m_pressTimer = press.pause;
    if (!press.effectName.empty()) {
        ParticleEffectHandle extra = Core::effectObserver.CreateEffect(&m_ownEffects, press.effectName);
        if (ParticleEffect* effect = extra.Get()) {
            effect->posX = static_cast<float>(centre.x + press.effectOffset.x);
            effect->posY = static_cast<float>(centre.y + press.effectOffset.y);
            effect->Reset();
        }
    }
    // The count grows even when no effect could be created, so Update still moves on to the next
    // press.
    ++m_pressCount;
}

void PrepareAltarLevel::KeyPress(int key)
{
    // Debug placing puts the carried artefact into its slot like a good drop. Unlike CompleteUse
    // it leaves the hint clock running. It only acts after the tutorial, in Play, when a slot
    // accepts the artefact.
    if (gameInfo.IsDebugMode() && key == AltarKeyPlace) {
        m_idleWatch = false;
        if (m_tutorialState == TutorialDone && m_levelState == StatePlay) {
            m_artefactPanel->HideTooltips();
            if (m_artefactPanel->IsCarrying() && m_regions
                && m_regions->FindByArtefact(m_artefactPanel->GetCurrentArtefactId()) != nullptr) {
                const Point centre = m_regions->UseArtefact(m_artefactPanel->GetCurrentArtefactId());
                PlaceArtefact(centre);
                if (m_playerStat != nullptr) {
                    m_playerStat->AddBonusHit();
                }
            }
        }
        return;
    }
    if (gameInfo.IsDebugMode() && key == AltarKeyTakeBack) {
        if (m_tutorialState != TutorialDone) {
            return;
        }
        // Taking back from AllPlaced only returns the state to Play, and only before the amulet
        // has started. In Play, the last placed artefact leaves its slot and its cell shows again.
        if (m_levelState == StateAllPlaced && !m_amuletStarted) {
            m_levelState = StatePlay;
        } else if (m_levelState == StatePlay) {
            if (ArtefactPanel::CellPtr cell = m_artefactPanel->FindLastPlaced()) {
                if (m_regions) {
                    m_regions->ResetArtefact(cell->GetArtefactId());
                }
                // The cell fades started by PlaceArtefact are dropped before the cell is shown
                // again.
                if (auto layer = m_processLayers.GetLayer("SmallTickAlphaChanger")) {
                    layer->Clear();
                }
                m_artefactPanel->ShowCell(cell);
                m_shaking = false;
            }
        }
        return;
    }
    // The menu is offered in Start, Tutorial and Play, and refused once all artefacts are placed.
    OpenMenuOnEscape(key, m_levelState >= StateStart && m_levelState <= StatePlay);
}

void PrepareAltarLevel::TrainWindowKilled()
{
    const float low = m_constants->GetFloat("RandomBlicDelayMin");
    const float high = m_constants->GetFloat("RandomBlicDelayMax");
    switch (m_tutorialState) {
    case TutorialHello:
        m_tutorialState = TutorialItems;
        m_itemBlinkClock = 0.0f;
        // The first item glint waits 2 seconds more than the usual range. With a range of 1 to 3
        // it comes after 3 to 5 seconds.
        m_itemBlinkDelay = low + RandomFloat(high - low) + 2.0f;
        m_artefactPanel->StartFlashIn();
        ShowTrainWindow("Train-Prepare-Items", "");
        break;
    case TutorialItems:
        m_tutorialState = TutorialSlots;
        m_slotBlinkClock = 0.0f;
        m_slotBlinkDelay = low + RandomFloat(high - low);
        if (m_regions) {
            m_regions->SweepAll();
        }
        ShowTrainWindow("Train-Prepare-Slots", "");
        break;
    case TutorialSlots:
        // Closing the slots window ends the tutorial. The panel is unfrozen, and idle watching
        // starts with the first "InactionTimeTutorial" wait.
        m_tutorialState = TutorialDone;
        m_levelState = StatePlay;
        if (m_regions) {
            m_regions->HoverOffAll();
        }
        m_idleClock = 0.0f;
        m_idleWatch = true;
        m_artefactPanel->Unfreeze();
        break;
    case TutorialSkipped:
    case TutorialUse:
        m_tutorialState = TutorialDone;
        m_levelState = StatePlay;
        m_artefactPanel->Unfreeze();
        break;
    case TutorialDrag:
        m_tutorialState = TutorialUse;
        ShowTrainWindow("Train-Prepare-Use", "");
        if (m_regions) {
            m_regions->HoverArtefact(m_constants->GetString("TrainArtefactId"));
        }
        break;
    // Closing the last window (for example "Train-you-win") after every slot is filled finishes
    // the level. Update then posts "KillMe" once.
    case TutorialDone:
        if (m_levelState == StateAllPlaced) {
            m_levelState = StateFinished;
        }
        break;
    default:
        break;
    }
}

// --- Placing -------------------------------------------------------------------------

void PrepareAltarLevel::PlaceArtefact(const Point& p)
{
    // The fade is attached to the current cell before PlaceCurrent, while that cell is still the
    // carried one.
    if (ArtefactPanel::CellPtr cell = m_artefactPanel->GetCurrentCell()) {
        m_processLayers.AddProcess(
            "SmallTickAlphaChanger", std::make_unique<ISpySmoothAlphaChanger>(0.0f, 1.0f, 0.0f, 1.0f, cell));
    }
    if (m_tutorialState == TutorialUse) {
        HideTopTrainWindow();
    }
    m_artefactPanel->PlaceCurrent();
    m_shaking = true;
    m_shakeClock = 0.0f;
    m_shakeX.clear();
    m_shakeY.clear();
    for (int i = 0; i < kShakeKeys; ++i) {
        // The shake is strongest mid-way and still at both ends. c = 5·sin(i·π/29) is 0 at keys 0
        // and 29 and about 4.99 at key 14. Each key is −c plus a random share of 2c.
        const float c = 5.0f * std::sin(static_cast<float>(i) * kAltarPi / static_cast<float>(kShakeKeys - 1));
        m_shakeX.addKey(-c + RandomFloat(2.0f * c));
        m_shakeY.addKey(-c + RandomFloat(2.0f * c));
    }
    m_shakeX.CalculateGradient(false);
    m_shakeY.CalculateGradient(false);
    m_altarEffects->FlashAt(p);
}

// A successful use also stops idle watching, so the drag tutorial cannot open after the player has
// placed an artefact.
void PrepareAltarLevel::CompleteUse(const Point& p)
{
    PlaceArtefact(p);
    if (m_playerStat != nullptr) {
        m_playerStat->AddBonusHit();
    }
    m_hintClock = 0.0f;
    m_idleWatch = false;
}

// --- Mouse ---------------------------------------------------------------------------

bool PrepareAltarLevel::MouseDown(const Point& p)
{
    // Read before the panel handles the click, because OnMouseDown can pick up or drop the
    // artefact.
    const bool carried = m_artefactPanel->IsCarrying();
    if (m_artefactPanel->OnMouseDown(p)) {
        if (!carried && m_idleWatch) {
            // The shorter wait counts from the pick: counted from the last
            // tip, a player who took longer than it to pick would have the
            // tip take the artefact just picked out of the hand.
            m_idleDelay = m_constants->GetFloat("InactionTimeTutorial2");
            m_idleClock = 0.0f;
        }
        return true;
    }
    const bool menuState = m_levelState >= StateStart && m_levelState <= StatePlay;
    // The altar panel only takes clicks in Start, Tutorial and Play. When it does, a carried
    // artefact that no slot accepted is not counted as a miss.
    const bool panelTakes = menuState && m_altarPanel->MouseDown(p);
    if (carried) {
        if (m_regions && m_regions->Click(p, m_artefactPanel->GetCurrentArtefactId())) {
            CompleteUse(p);
        } else if (!Core::IsRightButton() && !panelTakes) {
            GUI::PlayControlSample("false_using_click");
            if (m_playerStat != nullptr) {
                m_playerStat->AddBonusMiss();
            }
        }
    }
    if (panelTakes) {
        return true;
    }
    if (m_tutorialState == TutorialDone && m_regions) {
        m_regions->MouseMove(p, false);
    }
    m_altarEffects->MouseDown(p);
    return false;
}

void PrepareAltarLevel::MouseUp(const Point& p)
{
    if (m_levelState >= StateStart && m_levelState <= StatePlay) {
        m_altarPanel->MouseUp(p);
    }
    // A drop on release happens only once no button is still held, so dragging onto a slot
    // completes a use just as clicking does.
    if (Core::IsButtonDown()) {
        return;
    }
    if (m_artefactPanel->IsCarrying() && m_regions
        && m_regions->Click(p, m_artefactPanel->GetCurrentArtefactId())) {
        CompleteUse(p);
    }
}

void PrepareAltarLevel::MouseMove(const Point& p)
{
    Widget::MouseMove(p);
    if (m_levelState >= StateStart && m_levelState <= StatePlay) {
        m_altarPanel->MouseMove(p);
    }
    // Before the tutorial starts, only the altar panel sees the pointer.
    if (m_levelState == StateStart || m_levelState == StateTutorial) {
        return;
    }
    if (m_tutorialState == TutorialDone && m_regions) {
        if (p.x <= kRegionsRightEdge) {
            m_regions->MouseMove(p, m_artefactPanel->IsCarrying());
            m_drawList.MouseMove(p);
        } else {
            m_regions->HoverOff(false);
        }
    }
    // The panel accepts hover only after the tutorial. It reports when the pressed cursor should
    // show.
    if (m_artefactPanel->OnMouseMove(p, m_tutorialState == TutorialDone)) {
        GUI::ShowPressedCursor();
    }
}

// --- Frame ---------------------------------------------------------------------------

void PrepareAltarLevel::Update(float dt)
{
    // The amulet and its flashes keep running while paused or pressing seals.
    m_amulet.Update(dt);
    UpdateFlashes(dt);

    // The end is handled once: the statistics are written, "KillMe" is posted, and the altar tip
    // is flagged.
    if (m_levelState == StateFinished && !m_endPosted) {
        m_endPosted = true;
        if (m_playerStat != nullptr) {
            m_playerStat->WriteLevelLog(gameInfo);
        }
        Core::MessageManager.putMessage(Message("KillMe"));
        gameInfo.SetNeedShowAltarTip(true);
    }

    if (m_multRunning) {
        m_pressTimer -= dt;
        // Seals are pressed one at a time until seven are done or the list runs out. Only seals
        // already pressed are updated.
        if (m_pressTimer < 0.0f && m_pressCount < kAltarPresses
            && m_pressCount < static_cast<int>(m_presses.size())) {
            PlayPress(m_presses[static_cast<size_t>(m_pressCount)]);
        }
        for (int i = 0; i < m_pressCount; ++i) {
            m_presses[static_cast<size_t>(i)].Update(dt);
        }
    } else if (m_paused) {
        m_artefactPanel->AdvanceTime(dt);
    } else {
        UpdateLevel(dt);
    }

    if (!m_paused) {
        m_altarEffects->Update(dt);
    }
}

void PrepareAltarLevel::UpdateFlashes(float dt)
{
    if (m_amulet.state != Amulet::Charging && m_amulet.state != Amulet::Complete) {
        return;
    }
    // The timer runs 2.5 times faster than real time. Its reset, RandomFloat(1), becomes a wait of
    // at most 0.4 seconds: 0.6 gives 0.24 seconds.
    m_flashTimer -= 2.5f * dt;
    // New flashes start only while the amulet charges. Once it is complete, the flashes in flight
    // still finish.
    if (m_flashTimer < 0.0f && m_amulet.state == Amulet::Charging) {
        m_flashTimer = RandomFloat(1.0f);
        const int tracks = static_cast<int>(m_flashTracks.size());
        if (tracks > 0) {
            const int track = m_nextTrack % tracks;
            CrystalFlash flash(m_flashTracks[static_cast<size_t>(track)], track);
            if (!flash.IsEmpty()) {
                m_flashes.push_back(std::move(flash));
            }
            // The index advances even when the flash was empty. With 3 tracks the order is 0, 1,
            // 2, 0. With 9 tracks, it wraps after 6, so tracks 7 and 8 are never used.
            m_nextTrack = (track + 1) % std::min(tracks, kAltarTracks);
        }
    }
    for (auto it = m_flashes.begin(); it != m_flashes.end();) {
        // A flash that ends lights the amulet sector of its track.
        if (it->Update(dt)) {
            m_amulet.LightSector(it->GetTrackIndex());
            it = m_flashes.erase(it);
        } else {
            ++it;
        }
    }
}

void PrepareAltarLevel::UpdateLevel(float dt)
{
    m_panelClock += dt;
    if (m_slideSoundPending) {
        m_slideSoundPending = false;
        GUI::PlayControlSample("PanelSlide");
    }
    if (m_panelSlideY > 0.0f) {
        // f = min(0.75·(1 − cos πt), 1). The panel sits at 500 when t = 0 and at 125 when t = 0.5.
        // It reaches 0 at t ≈ 0.608 seconds, and the guard keeps it there.
        const float f = std::min((1.0f - std::cos(m_panelClock * kAltarPi)) * 1.5f * 0.5f, 1.0f);
        m_panelSlideX = kPanelStart * (1.0f - f);
        m_panelSlideY = m_panelSlideX;
    }
    // The game mode follows the slide: common while the panel moves, menu once it has arrived.
    if (m_panelSlideY > 0.0f) {
        gameInfo.SetCommonMode();
    } else {
        gameInfo.SetMenuMode();
    }

    // The level state is stepped before regions, processes and panel update, so a state change
    // takes effect in this same frame.
    UpdateLevelState(dt);

    if (m_regions) {
        m_regions->Update(dt);
    }
    m_processLayers.UpdateAll(dt);
    m_artefactPanel->Update(dt);

    if (m_levelState == StatePlay) {
        // An empty panel never counts as all placed.
        if (m_artefactPanel->GetCellCount() > 0 && m_artefactPanel->AllPlaced()) {
            m_levelState = StateAllPlaced;
            m_altarEffects->StartLightAppearing();
            m_lastUseClock = 0.0f;
        }
        m_hintClock += dt;
        // In Play, every hint delay a random waiting cell glints and its slot sweeps back, unless
        // the player carries an artefact.
        if (m_hintClock > m_hintDelay) {
            m_hintClock = 0.0f;
            if (!m_artefactPanel->IsCarrying()) {
                if (ArtefactPanel::CellPtr cell = m_artefactPanel->PickRandomShown()) {
                    cell->StartGlint();
                    if (ISpyRegion* region = m_regions ? m_regions->FindByArtefact(cell->GetArtefactId()) : nullptr) {
                        region->StartSweepBack(0.0f);
                    }
                }
            }
        }
    } else if (m_levelState == StateAllPlaced) {
        m_lastUseClock += dt;
        // The amulet starts once, the last-use delay after the final placement.
        if (m_lastUseClock >= m_lastUseDelay && !m_amuletStarted) {
            m_amuletStarted = true;
            m_amulet.Start();
        }
    }

    m_altarPanel->Update(dt);
    UpdateBlinks(dt);
    UpdateIdle(dt);

    if (m_shaking) {
        m_shakeClock += dt;
        if (m_shakeClock > m_shakeDuration) {
            m_shaking = false;
        }
    }
}

void PrepareAltarLevel::UpdateLevelState(float dt)
{
    switch (m_levelState) {
    // Start lasts one frame: the panel freezes and the altar music fades in. A returning player
    // starts in Play and skips this.
    case StateStart:
        m_levelState = StateTutorial;
        m_artefactPanel->Freeze();
        if (Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem()) {
            sound->FadeInTrack("Altar", kAltarTrackFade, true);
        }
        break;
    case StateTutorial:
        // The hello window waits until the panel has fully slid in and no other window lies over
        // the level.
        if (m_panelSlideX == 0.0f && m_panelSlideY == 0.0f && m_tutorialState == TutorialNone
            && IsLevelLayerOnTop()) {
            ShowTrainWindow("Train-Prepare-Hello", "");
            m_tutorialState = TutorialHello;
        }
        break;
    case StatePlay:
        if (m_playerStat != nullptr) {
            m_playerStat->AddTime(dt);
        }
        break;
    default:
        break;
    }
}

float PrepareAltarLevel::RandomBlinkDelay() const
{
    const float low = m_constants->GetFloat("RandomBlicDelayMin");
    // A delay from "RandomBlicDelayMin" up to "RandomBlicDelayMax".
    return low + RandomFloat(m_constants->GetFloat("RandomBlicDelayMax") - low);
}

void PrepareAltarLevel::BlinkRandomCell(bool withSlot)
{
    ArtefactPanel::CellPtr cell = m_artefactPanel->PickRandomShown();
    if (!cell) {
        return;
    }
    cell->StartGlint();
    if (withSlot) {
        if (ISpyRegion* region = m_regions ? m_regions->FindByArtefact(cell->GetArtefactId()) : nullptr) {
            region->StartSweep();
        }
    }
}

// Item glints run only in the Items step, and glints with slot sweeps only in the Slots step. Each
// blink draws a new random delay.
void PrepareAltarLevel::UpdateBlinks(float dt)
{
    if (m_tutorialState == TutorialItems) {
        m_itemBlinkClock += dt;
        if (m_itemBlinkClock > m_itemBlinkDelay) {
            m_itemBlinkClock = 0.0f;
            m_itemBlinkDelay = RandomBlinkDelay();
            BlinkRandomCell(false);
        }
    } else if (m_tutorialState == TutorialSlots) {
        m_slotBlinkClock += dt;
        if (m_slotBlinkClock > m_slotBlinkDelay) {
            m_slotBlinkClock = 0.0f;
            m_slotBlinkDelay = RandomBlinkDelay();
            BlinkRandomCell(true);
        }
    }
}

void PrepareAltarLevel::UpdateIdle(float dt)
{
    if (!m_idleWatch || m_tutorialState != TutorialDone) {
        return;
    }
    m_idleClock += dt;
    if (m_idleClock <= m_idleDelay) {
        return;
    }
    // Fires once: a carried artefact goes back to the panel, and every cell but the training one
    // freezes before the drag window opens.
    m_idleWatch = false;
    if (m_artefactPanel->IsCarrying()) {
        m_artefactPanel->ShowCurrent();
    }
    m_tutorialState = TutorialDrag;
    m_artefactPanel->FreezeExceptTraining();
    ShowTrainWindow("Train-Prepare-Drag", "");
}

void PrepareAltarLevel::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    if (m_shaking) {
        // The shake position follows the splines by the share of the 1.8-second shake that has
        // passed.
        const float t = m_shakeDuration > 0.0f ? m_shakeClock / m_shakeDuration : 1.0f;
        device.Translate(m_shakeX.getGlobalFrame(t), m_shakeY.getGlobalFrame(t), 0.0f);
    }
    m_altarEffects->DrawAltar();
    // While seals are pressed, the presses and their effects replace the level's draw list.
    if (m_multRunning) {
        for (const PressRecord& press : m_presses) {
            press.Draw();
        }
        m_ownEffects.DrawAll();
    } else {
        m_drawList.DrawAll(false);
    }
    m_altarEffects->DrawScene();
    device.SetMatrixMode(RenderDevice::World);
    // Popped before the panel is drawn, so the panel and its cells never shake.
    device.PopMatrix();

    if (!m_multRunning) {
        m_altarPanel->Draw(m_panelSlideX, m_panelSlideY);
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        // Cells, tooltips and completion processes slide with the panel along x only.
        device.Translate(m_panelSlideX, 0.0f, 0.0f);
        m_artefactPanel->DrawCells();
        m_artefactPanel->DrawTooltips();
        m_artefactPanel->DrawCurrent();
        if (m_regions) {
            m_regions->DrawTooltips();
        }
        m_processLayers.Draw("LevelComplete");
        device.PopMatrix();
        m_mouseLabel->Draw();
    }

    m_amulet.Draw();
    for (CrystalFlash& flash : m_flashes) {
        flash.Draw();
        // Each boom shrinks the amulet by 0.02: five booms make it 0.1 smaller.
        if (flash.TakeBoom()) {
            m_amulet.scale -= 0.02f;
            GUI::PlayControlSample("Boom");
        }
    }
}
