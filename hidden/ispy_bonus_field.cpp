/*
 * Runs the bonus quest level: artefacts are carried from the panel to the regions that accept
 * them, then the crystal appears and its pieces are found and assembled, and the results are
 * shown. The field keeps its panels, hint button, grid, crystal, scroll and process layers for its
 * life. It rebuilds the scene (level file, items, regions with their actions, draw list) in every
 * InitLevel and frees it in FreeScene. Messages and developer keys move the level state m_state
 * and the training state m_trainState; Update advances both before every part.
 */
#include "hidden/ispy_bonus_field.h"

#include "artefacts/artefact_panel.h"
#include "artefacts/assembling_grid.h"
#include "artefacts/ispy_artefact_assembled.h"
#include "effects/particle_effect.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_input.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/script/lua_host.h"
#include "gui/text_table.h"
#include "gui/train_window.h"
#include "hidden/bonus_scroll.h"
#include "hidden/hint_button.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_level_file.h"
#include "hidden/ispy_regions.h"
#include "hidden/level_common.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"
#include "state/ispy_stat.h"

#include <tinyxml2.h>

#include <string>

namespace {

const char kBonusLogTitle[] = "ISpyBonusField";
const char kBonusLayerName[] = "ISpyBonusField";
const Point kBonusStartCaptionPos(500, 300);
const Point kBonusCursorReadoutPos(50, 550);
// A level left after its last use: how far its running effects are taken on.
constexpr int kBonusCatchUpSteps = 24;
// 24 steps of 0.4 s take the effects 9.6 s on.
constexpr float kBonusCatchUpStep = 0.4f;
// Seconds given to a used artefact cell's fade process.
constexpr float kBonusUseFadeTime = 1.0f;
// The layer of the used artefacts' fades. The frame asks for it by name
// while the last one fades: a name too long to be kept in place would be
// built on the heap in every such frame.
const std::string kUseFadeLayer = "SmallTickAlphaChanger";

// Reached only through DeveloperKey, which KeyPress calls in debug mode.
enum BonusKey {
    BonusKeyNextStage = '*',
    BonusKeyUseOne = '+',
    BonusKeyTakeBack = '-',
    BonusKeyReload = '/',
    BonusKeyFinish = 'q',
};

std::shared_ptr<ISpyConstants> ReadConstants(const tinyxml2::XMLElement* element)
{
    // Built from the level's "Constants" child and the "Quest" section; the "Common" section is
    // then loaded into the same object.
    auto constants
        = std::make_shared<ISpyConstants>(LevelChild(element, "Constants"), "GameplayConst.xml", "Quest");
    constants->Load("GameplayConst.xml", "Common");
    return constants;
}

void CloseTopTrainWindow()
{
    // Closes an open training window by posting its OK button's press; without one it does
    // nothing.
    if (TopTrainWindow() != nullptr) {
        Core::MessageManager.putMessage(Message("Train-OK", "press"));
    }
}

} // namespace

ISpyBonusField::ISpyBonusField(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name)
    , m_constants(ReadConstants(element))
    , m_sidePanel(*m_constants)
    , m_artefactPanel(std::make_unique<ArtefactPanel>(LevelChild(element, "AssembledArtefacts"), m_constants, true))
    , m_scoreCounter(*m_constants, gameInfo.getScore())
    , m_menuButton(std::make_unique<GameMenuButton>(this, *m_constants))
    , m_hintButton(std::make_unique<HintButton>(this, *m_constants))
    , m_assemblingGrid(std::make_unique<AssemblingGrid>(LevelChild(element, "AssemblingArtefacts"), m_constants,
          &m_effectGroups))
    , m_itemSettings(ItemSettings::Read(LevelChild(element, "ItemSettings"), kBonusLayerName))
    , m_crystal(m_constants, &m_effectGroups)
    , m_cursorReadout(std::make_unique<CursorReadout>(kBonusCursorReadoutPos))
    , m_scroll(std::make_unique<BonusScroll>())
    , m_inactionTimeHint(m_constants->GetFloat("InactionTimeHint"))
    , m_inactionTimeTutorial(m_constants->GetFloat("InactionTimeTutorial"))
    , m_delayAfterLastUse(m_constants->GetFloat("DelayAfterLastUse"))
{
    m_static = true;
    // Layers and groups are registered by name here; this file and the parts given m_effectGroups
    // look them up by these names.
    for (const char* layer :
        { "ScoreLevitation", "ScoreIncreasing", kUseFadeLayer.c_str(), "StartLevel", "LevelComplete", "AddLife" }) {
        m_processLayers.AddLayer(layer);
    }
    for (const char* group : { "FindItem", "Assembled", "ShowHint", "AssembledDust", "FlashCollected" }) {
        m_effectGroups.Add(group);
    }
}

ISpyBonusField::~ISpyBonusField()
{
    // The processes and the scene go before the controls and groups they
    // point into.
    m_processLayers.ClearAll();
    m_crystal.Release();
    FreeScene();
}

void ISpyBonusField::FreeScene()
{
    // Dropped in reverse of building: the hint region and the draw list point into the regions and
    // items, and those are built from the level file's pictures.
    m_hintRegion = nullptr;
    m_hintPhase = 0;
    m_drawList = ISpyDrawList();
    m_regions.reset();
    m_items.reset();
    m_levelFile.reset();
}

// --- Building and releasing -----------------------------------------------------

void ISpyBonusField::InitLevel()
{
    // A pick in training replaces this with "InactionTimeTutorial2", so every level starts from
    // the first delay again.
    m_inactionTimeTutorial = m_constants->GetFloat("InactionTimeTutorial");
    m_hintTipArmed = false;
    m_useTipArmed = false;
    m_stat = &gameInfo.GetPlayerStat();

    // The grid is rebuilt before the new items attach to it below.
    m_assemblingGrid->Release();
    m_assemblingGrid->BuildForBonus();

    // The old scene goes before the new file is read, so no part keeps a pointer into it.
    FreeScene();
    m_levelFile = std::make_unique<ISpyLevelFile>(gameInfo.GetLevelFile());
    const ISpyPictureList& pictures = m_levelFile->GetPictures();
    m_items = std::make_unique<ISpyItemList>(pictures, m_itemSettings, &m_effectGroups, m_constants.get());
    m_regions = std::make_unique<ISpyRegionList>(pictures, m_items.get(), m_constants.get());
    m_items->SetEffectGroups(&m_effectGroups);

    // The crystal's pieces wait outside the scene until the crystal breaks.
    FillDrawList(pictures, *m_items, *m_regions, m_drawList);

    // Comes after FillDrawList, so an effect action placed next to an item id finds that item
    // already in the list.
    m_regions->LoadActions(gameInfo.GetLevelActions(), &m_drawList);
    m_items->AttachToGrid(m_assemblingGrid.get());

    // Cells come before CheckRegions and RestoreUsedArtefacts, which read and mark them.
    m_artefactPanel->FillForLevel(false);
    m_artefactPanel->RevealAll();
    CheckRegions();
    RestoreUsedArtefacts();
    m_paused = false;

    const int stage = gameInfo.getStage();
    m_sidePanel.SetInfo(
        TextTable::GetText("Country" + std::to_string(stage)), gameInfo.getLives(), gameInfo.getRound(), stage == 1);
    // Reset makes the button recharging; SetReady then finds it active and makes it ready at once,
    // so the level starts with a hint ready.
    m_hintButton->Reset();
    m_hintButton->SetReady();
    const bool firstLevel = gameInfo.IsFirstLevelOfGame();
    m_crystal.Init(gameInfo.GetLevelArtefactId(), firstLevel);

    if (firstLevel) {
        const bool noneUsed = gameInfo.GetUsedArtefacts().empty();
        // Training runs only in the game's first level, when it was never finished and nothing is
        // used yet; otherwise it counts as finished now.
        if (!gameInfo.IsBonusTrainingDone() && noneUsed) {
            m_trainState = TRAIN_NO_MESSAGES_SHOWN;
            m_stat->StartBonus();
        } else {
            FinishTraining();
        }
        if (noneUsed) {
            m_useTipTime = 0.0f;
            m_useTipArmed = true;
        }
    } else {
        FinishTraining();
    }

    m_scroll->SetCountry(stage);

    // A panel without cells never counts as all placed. When all are placed on entry, the level is
    // complete at once if it is the first level, crystal training is done and the grid has
    // finished. In the first level with crystal training not done, the crystal appears again.
    // Otherwise assembly goes on with the pieces shown.
    if (m_artefactPanel->GetCellCount() > 0 && m_artefactPanel->AllPlaced()) {
        // Left after the last use: what the uses started has run its course.
        for (int i = 0; i < kBonusCatchUpSteps; ++i) {
            Core::effectObserver.Update(kBonusCatchUpStep);
        }
        if (firstLevel && gameInfo.IsBonusCrystalTrainingDone() && m_assemblingGrid->AllFinished()) {
            m_state = STATE_LEVEL_COMPLETE;
            m_artefactPanel->FadeOutAll();
            m_assemblingGrid->StartFade();
            m_scroll->ShowCrystal();
            ResetHover();
        } else if (firstLevel && !gameInfo.IsBonusCrystalTrainingDone()) {
            m_state = STATE_SHOW_CRYSTAL;
            m_crystal.Appear(m_delayAfterLastUse);
            ResetHover();
        } else {
            m_state = STATE_ASSEMBLE_CRYSTAL;
            m_artefactPanel->FadeOutAll();
            m_assemblingGrid->StartFade();
            m_sidePanel.StartCounterFade();
            m_scroll->ShowCrystal();
            ShowCrystalPieces();
        }
    } else {
        // UpdateState's first frame chooses between the intro and play.
        m_state = STATE_INIT;
    }
    m_hintPhase = 0;
    m_lifeStepReported = false;
    m_scoreCounter.Set(gameInfo.getScore());
}

void ISpyBonusField::CheckRegions() const
{
    // Only logs; the cell stays on the panel.
    for (const ArtefactPanel::CellPtr& cell : m_artefactPanel->GetCells()) {
        const std::string id = cell->GetArtefactId();
        if (m_regions->FindByArtefact(id) == nullptr) {
            LogError(kBonusLogTitle,
                "no region of " + gameInfo.GetLevelFile() + " accepts the artefact " + id
                    + "; it cannot be used and the crystal does not come");
        }
    }
}

void ISpyBonusField::RestoreUsedArtefacts()
{
    // The panel marks the artefact placed even when no region accepts it.
    for (const std::string& id : gameInfo.GetUsedArtefacts()) {
        if (ISpyRegion* region = m_regions ? m_regions->FindByArtefact(id) : nullptr) {
            region->ApplyUsed();
        }
        m_artefactPanel->MarkPlaced(id);
    }
}

void ISpyBonusField::ShowCrystalPieces()
{
    if (!m_levelFile || !m_items) {
        return;
    }
    const ISpyPictureList& pictures = m_levelFile->GetPictures();
    for (int i = 0; i < pictures.GetCount(); ++i) {
        const ISpyPicture& picture = *pictures.Get(i);
        // Items not yet removed are appended to the end of the draw list and restored; found ones
        // stay out.
        if (!picture.HasAttribute("idArtefact")) {
            continue;
        }
        ISpyItem* item = m_items->GetItem(picture.GetAttribute("objectId"));
        if (item != nullptr && !item->IsRemoved()) {
            m_drawList.PushBack(item);
            item->Restore();
        }
    }
}

void ISpyBonusField::ReloadActions()
{
    // Rereads the level's actions file onto the actions already built.
    if (m_regions) {
        m_regions->ReloadActions(gameInfo.GetLevelActions());
    }
}

void ISpyBonusField::ReleaseResources()
{
    m_processLayers.ClearAll();
    m_artefactPanel->RemoveAllCells();
    m_assemblingGrid->Release();
    // STATE_DIE stops Update until the next InitLevel sets a state.
    m_state = STATE_DIE;
    m_crystal.Release();
    m_effectGroups.KillAll();
    m_hintCell.reset();
    // A crossfade pending from a released level is dropped, so the script is not called for it.
    m_crossFadePending = false;
}

// --- Messages ---------------------------------------------------------------------

void ISpyBonusField::AcceptMessage(const Message& message)
{
    // Dispatches on the publisher's name; the empty branches take known names without action.
    const std::string& name = message.getPublisher();
    if (name == "ReleaseResources") {
        ReleaseResources();
    } else if (name == "InitCurrentLevel") {
    } else if (name == "KeyPress") {
        // The key code comes as text in the message data.
        KeyPress(ParseInt(message.getData()));
    } else if (name == "Pause") {
        m_paused = true;
    } else if (name == "Continue") {
        m_paused = false;
    } else if (name == "SetActive") {
    } else if (name == "DropArtefact") {
        if (m_artefactPanel->IsCarrying()) {
            m_artefactPanel->ReturnCurrent();
        }
    } else if (name == "TrainWindowKilled") {
        TrainWindowKilled();
    } else if (name == "TrainSkipPressed") {
        // Skipping ends training from any stage; in the items stage the cells' appearing is ended
        // first.
        if (m_trainState != TRAIN_ALL_MESSAGES_SHOWN) {
            if (m_trainState == TRAIN_ITEMS) {
                m_artefactPanel->EndAppearAll();
            }
            FinishTraining();
            m_artefactPanel->Unfreeze();
            gameInfo.SetIsTrainedBonus(true);
        }
    } else if (name == "ArtefactPicked") {
        if (m_trainState == TRAIN_DRAG) {
            if (Widget* window = TopTrainWindow()) {
                window->AcceptMessage(Message("Hide"));
            }
        }
    } else if (name == "RunArtefactCollecting") {
    } else if (name == "Ok" && (message.getData() == "down" || message.getData() == "up")) {
    } else if (name == "InitLevel") {
        InitLevel();
    } else if (name == "ElementFound") {
        if (m_stat != nullptr) {
            m_stat->AddHit(gameInfo.GetLevelFile() + "#" + message.getData());
        }
    } else if (name == "ElementFlied") {
    } else if (name == "Fader faded everything") {
        ShowCrystalPieces();
    } else if (name == "Fader finished") {
        // The crystal has been shown once: training for it is done and assembly begins.
        gameInfo.SetIsTrainedBonusCrystal(true);
        m_hintPhase = 0;
        m_state = STATE_ASSEMBLE_CRYSTAL;
    } else if (name == "ShowHint") {
        ShowHint();
    } else if (name == "Crystal breaking started") {
        m_artefactPanel->FadeOutAll();
        m_assemblingGrid->StartFade();
        // The scroll rolls from the god to the crystal as the crystal breaks.
        m_scroll->Start();
        m_sidePanel.StartCounterFade();
    } else if (name == "Crystal-is-now-ours") {
        m_assemblingGrid->StartHighlight();
    } else if (name == "Crystal assembled") {
        m_state = STATE_LEVEL_COMPLETE;
        ShowLevelCompleteCaption(m_processLayers, "Bonus");
        ResetHover();
    } else if (name == "Statistics finished") {
        m_assemblingGrid->StartCrystalFly();
        gameInfo.CompleteLevel();
    } else if (name == "Crystal flied away") {
        // The crystal says so from its own update; the scripts may let the
        // level go, and with it the crystal, so they hear it at the next.
        m_crossFadePending = true;
    } else if (name == "OnShowWindow") {
        ResetHover();
    } else if (name == "Restart") {
        // Back to the score saved when play started, with saved data cleared, then rebuilt as on
        // entry.
        gameInfo.setScore(gameInfo.getLastScore());
        gameInfo.ClearSavedData();
        ReleaseResources();
        InitLevel();
    }
}

void ISpyBonusField::ShowHint()
{
    // While assembling, a hint points at a crystal piece; in play it points at a region. The
    // button recharges only when a hint was shown.
    if (m_state == STATE_ASSEMBLE_CRYSTAL) {
        if (m_items && m_items->ShowHint()) {
            CloseTopTrainWindow();
            if (m_stat != nullptr) {
                m_stat->AddHint();
            }
            m_hintButton->SetNotReady(true);
        } else {
            LogError("Can't find crystal part!");
        }
    } else if (m_state == STATE_PLAY) {
        CloseTopTrainWindow();
        if (ShowRegionHint()) {
            m_hintButton->SetNotReady(true);
        }
    }
}

void ISpyBonusField::KeyPress(int key)
{
    // A key the debug handler takes never reaches the menu.
    if (gameInfo.IsDebugMode() && DeveloperKey(key)) {
        return;
    }
    OpenMenuOnEscape(key, IsMenuAvailable());
}

bool ISpyBonusField::DeveloperKey(int key)
{
    switch (key) {
    case BonusKeyNextStage: {
        StepToNextStage();
        gameInfo.setLevel(4);
        ReleaseResources();
        InitLevel();
        return true;
    }
    case BonusKeyUseOne:
        // Uses the carried artefact as if it had been dropped on its region, with the actions file
        // read again first; in assembly it finds any piece.
        m_hintTipArmed = false;
        if (m_trainState != TRAIN_ALL_MESSAGES_SHOWN) {
            return true;
        }
        if (m_state == STATE_PLAY) {
            m_useTipArmed = false;
            ReloadActions();
            m_artefactPanel->HideTooltips();
            if (m_artefactPanel->IsCarrying() && m_regions) {
                m_regions->UseArtefact(m_artefactPanel->GetCurrentArtefactId());
                UseArtefact();
                if (m_stat != nullptr) {
                    m_stat->AddBonusHit();
                }
            }
        } else if (m_state == STATE_ASSEMBLE_CRYSTAL && m_items) {
            m_items->TryFindAny();
        }
        return true;
    case BonusKeyTakeBack:
        // Takes the last placed artefact back: its region is reset, the score processes are
        // cleared and its cell is shown again.
        ReloadActions();
        if (m_trainState == TRAIN_ALL_MESSAGES_SHOWN && m_state == STATE_PLAY) {
            if (ArtefactPanel::CellPtr cell = m_artefactPanel->FindLastPlaced()) {
                if (m_regions) {
                    m_regions->ResetArtefact(cell->GetArtefactId());
                }
                ClearScoreLayers(cell);
            }
        }
        return true;
    case BonusKeyReload:
        // Clears the scene shift and saved data, rebuilds, and goes straight to play with training
        // finished.
        m_shiftX = 0.0f;
        m_shiftY = 0.0f;
        gameInfo.ClearSavedData();
        ReleaseResources();
        InitLevel();
        FinishTraining();
        m_state = STATE_PLAY;
        return true;
    case BonusKeyFinish:
        HandOverStatistics("TYPE_BONUS_QUEST", kBonusLogTitle);
        return true;
    default:
        // Any other key may move the scene by m_shiftX and m_shiftY, which Draw applies.
        return MoveSceneShift(key, m_shiftX, m_shiftY);
    }
}

void ISpyBonusField::TrainWindowKilled()
{
    // Closing the welcome window starts play.
    if (m_state == STATE_WELCOME) {
        StartPlay();
        if (m_trainState == TRAIN_ALL_MESSAGES_SHOWN) {
            m_artefactPanel->Unfreeze();
        }
        return;
    }
    switch (m_trainState) {
    // The training chain: hello leads to the items window and items to the end; drag leads to use
    // and use to the end; the hint tip returns to all shown. The remaining states hand the closing
    // to the crystal.
    case TRAIN_NO_MESSAGES_SHOWN:
    case TRAIN_ALL_MESSAGES_SHOWN:
        m_crystal.OnTrainWindowClosed();
        break;
    case TRAIN_HELLO:
        m_trainState = TRAIN_ITEMS;
        m_blinkTime = 0.0f;
        // Glints start after a random delay once the items window opens.
        DrawBlinkDelay();
        m_artefactPanel->Freeze();
        m_artefactPanel->StartFlashIn();
        ShowTrainWindow("Train-Bonus-Items", "");
        break;
    case TRAIN_ITEMS:
        if (m_regions) {
            m_regions->HoverOffAll();
        }
        FinishTraining();
        m_artefactPanel->Unfreeze();
        m_useTipTime = 0.0f;
        m_useTipArmed = true;
        break;
    case TRAIN_DRAG:
        m_trainState = TRAIN_USE;
        ShowTrainWindow("Train-Bonus-Use", "");
        if (m_regions) {
            // The region that accepts the training artefact is hovered to show where to drop it.
            m_regions->HoverArtefact(m_constants->GetString("TrainArtefactId"));
        }
        break;
    case TRAIN_USE:
        FinishTraining();
        m_artefactPanel->Unfreeze();
        gameInfo.SetIsTrainedBonus(true);
        break;
    case TRAIN_HINT_EXISTS:
        m_trainState = TRAIN_ALL_MESSAGES_SHOWN;
        break;
    default:
        break;
    }
}

// --- Play ---------------------------------------------------------------------------

void ISpyBonusField::StartPlay()
{
    m_state = STATE_PLAY;
    // The score at play start is what Restart returns to.
    gameInfo.setLastScore(gameInfo.getScore());
}

void ISpyBonusField::FinishTraining()
{
    m_trainState = TRAIN_ALL_MESSAGES_SHOWN;
    gameInfo.SetIsTrainedBonus(true);
    // The hint tip is armed only while its hint has never been shown.
    if (!gameInfo.IsHintShow("BonusHintExists")) {
        m_hintTipTime = 0.0f;
        m_hintTipArmed = true;
    }
}

void ISpyBonusField::AddScore(int points)
{
    AddLevelScore(m_processLayers, m_scoreCounter, m_sidePanel, points, true, m_lifeStepReported, kBonusLogTitle);
}

void ISpyBonusField::UseArtefact()
{
    // Points grow with the uses in succession: with base 100 and step 50, two earlier uses give
    // 200. CompleteUse counts the hit after this call, so the current use is not in the count.
    const int inSuccession = m_stat != nullptr ? m_stat->GetBonusHitsInSuccession() : 0;
    const int points
        = m_constants->GetInt("UseRegionPointsBase") + m_constants->GetInt("UseRegionPointsStep") * inSuccession;
    const Point from = m_regions ? m_regions->GetScorePosition() : Point();
    m_processLayers.AddProcess(
        "ScoreLevitation", std::make_unique<ISpyScoreLevitation>("+" + std::to_string(points), from));
    m_processLayers.AddProcess("ScoreIncreasing", std::make_unique<ISpyScoreIncreaser>(m_scoreCounter, points));
    // The cell fade goes into kUseFadeLayer; UpdateState waits for that layer to empty before the
    // crystal appears.
    if (ArtefactPanel::CellPtr cell = m_artefactPanel->GetCurrentCell()) {
        m_processLayers.AddProcess(
            kUseFadeLayer, std::make_unique<ISpySmoothAlphaChanger>(0.0f, kBonusUseFadeTime, 0.0f, 1.0f, cell));
    }
    if (m_trainState == TRAIN_USE) {
        if (Widget* window = TopTrainWindow()) {
            window->AcceptMessage(Message("Hide"));
        }
    }
    AddLevelScore(
        m_processLayers, m_scoreCounter, m_sidePanel, points, false, m_lifeStepReported, kBonusLogTitle);
    // Comes last, since the lines above read the carried cell.
    m_artefactPanel->PlaceCurrent();
}

void ISpyBonusField::CompleteUse()
{
    m_hintTipTime = 0.0f;
    UseArtefact();
    gameInfo.SetIsTrainedBonus(true);
    if (m_stat != nullptr) {
        m_stat->AddBonusHit();
    }
    // A use disarms the drag tip.
    m_useTipArmed = false;
}

bool ISpyBonusField::ShowRegionHint()
{
    if (!gameInfo.IsHintShow("ISpyHintExists")) {
        gameInfo.ShowHint("ISpyHintExists");
    }
    m_hintTipArmed = false;
    // A carried artefact is returned instead of a hint; false leaves the button ready.
    if (m_artefactPanel->IsCarrying()) {
        m_artefactPanel->ReturnCurrent();
        return false;
    }
    ArtefactPanel::CellPtr cell = m_artefactPanel->PickRandomShown();
    if (!cell) {
        return false;
    }
    m_hintCell = cell;
    m_hintRegion = m_regions ? m_regions->FindByArtefact(cell->GetArtefactId()) : nullptr;
    if (m_stat != nullptr) {
        m_stat->AddBonusHint();
    }
    cell->StartAppear(0.0f, true);
    m_hintPhase = 1;
    // The phases are timed from the statistics' level time.
    m_hintStart = m_stat != nullptr ? m_stat->levelTime : 0.0f;
    return true;
}

void ISpyBonusField::UpdateRegionHint()
{
    if (m_hintPhase == 0) {
        return;
    }
    const float since = (m_stat != nullptr ? m_stat->levelTime : 0.0f) - m_hintStart;
    // Phase 1 turns to 2 at kHintHoverAt: the region is hovered, the effect starts at it and a
    // sample plays. Phase 2 turns to 3 at kHintCellEndAt and ends the cell's appearing. At
    // kHintEndAt the panel is unfrozen and hover is cleared.
    if (m_hintPhase == 1 && since > kHintHoverAt) {
        m_hintPhase = 2;
        if (m_hintCell && m_regions) {
            m_regions->HoverArtefact(m_hintCell->GetArtefactId());
        }
        // An artefact no region accepts gets no effect: there is no place to
        // show.
        if (m_hintRegion != nullptr) {
            if (ParticleEffect* effect = m_effectGroups.StartEffect("ShowHint", "ISpyBonusHint").Get()) {
                const Point centre = m_hintRegion->GetCentre();
                effect->posX = static_cast<float>(centre.x);
                effect->posY = static_cast<float>(centre.y);
                effect->Reset();
            }
        }
        GUI::PlayControlSample("hint_ispy");
    } else if (m_hintPhase == 2 && since > kHintCellEndAt) {
        if (m_hintCell) {
            m_hintCell->EndAppear();
        }
        m_hintPhase = 3;
    } else if (m_hintPhase == 3 && since > kHintEndAt) {
        m_hintPhase = 0;
        m_artefactPanel->Unfreeze();
        if (m_regions) {
            m_regions->HoverOffAll();
        }
        m_hintCell.reset();
    }
}

void ISpyBonusField::ClearScoreLayers(const std::shared_ptr<ISpyArtefactAssembled>& cell)
{
    // Every process in these layers is cleared, not only those of this cell.
    for (const char* layer : { "ScoreLevitation", "ScoreIncreasing", kUseFadeLayer.c_str() }) {
        if (auto processes = m_processLayers.GetLayer(layer)) {
            processes->Clear();
        }
    }
    m_artefactPanel->ShowCell(cell);
}

void ISpyBonusField::ShowStatistics()
{
    // Runs only with the level layer on top; UpdateState tries again in the following frames.
    if (!IsLevelLayerOnTop()) {
        return;
    }
    m_state = STATE_STATISTICS;
    // A quest closed at its results shows them again at the next start,
    // with the bonus already in the score.
    if (m_stat != nullptr && !m_stat->accuracyBonusAdded) {
        AddScore(m_stat->GetAccuracyBonus());
        m_stat->accuracyBonusAdded = true;
    }
    // The result reported is the number of artefact cells.
    gameInfo.levelResultValue = m_artefactPanel->GetCellCount();
    HandOverStatistics("TYPE_BONUS_QUEST", kBonusLogTitle);
}

void ISpyBonusField::ResetHover()
{
    // Moving the pointer to the corner for the panel and the hint button clears their hover and
    // tooltips; regions are hovered off directly.
    const Point corner(0, 0);
    m_artefactPanel->OnMouseMove(corner, true);
    if (m_regions) {
        m_regions->HoverOff(false);
    }
    m_hintButton->MouseMove(corner);
}

// --- Mouse ---------------------------------------------------------------------------

bool ISpyBonusField::MouseDown(const Point& p)
{
    // The menu button takes the click first; every other path returns false.
    if (IsMenuAvailable() && m_menuButton->MouseDown(p)) {
        return true;
    }
    if (m_state == STATE_PLAY || m_state == STATE_ASSEMBLE_CRYSTAL) {
        // A click on the hint button puts a carried artefact back, so the hint can be taken.
        if (m_hintButton->Contains(p) && m_artefactPanel->IsCarrying()) {
            m_artefactPanel->ReturnCurrent();
        }
        if (m_hintButton->MouseDown(p)) {
            return false;
        }
    }
    bool taken = false;
    if (m_state == STATE_ASSEMBLE_CRYSTAL) {
        if (m_sidePanel.HitTest(p)) {
            return false;
        }
        if (m_drawList.HitTest(p)) {
            GUI::PlayControlSample("found_item_crystal");
            // The first hit in succession scores the base: with base 10 and step 5, the third
            // gives 10 + 5 × 2 = 20. Without statistics a hit counts as the first.
            const int inSuccession = m_stat != nullptr ? m_stat->GetHitsInSuccession() : 1;
            const int points = m_constants->GetInt("FindElementPointsBase")
                + m_constants->GetInt("FindElementPointsStep") * (inSuccession - 1);
            m_processLayers.AddProcess("ScoreLevitation",
                std::make_unique<ISpyScoreLevitation>("+" + std::to_string(points), p + Point(0, 10)));
            AddScore(points);
            taken = true;
        } else if (m_items && m_items->HasFindable()) {
            GUI::PlayControlSample("false_click");
            if (m_stat != nullptr) {
                m_stat->AddMiss();
            }
        }
    } else if (m_state == STATE_LEVEL_COMPLETE) {
        // Any click at level complete goes straight to the results.
        ShowStatistics();
    } else if (m_state == STATE_PLAY) {
        const bool carried = m_artefactPanel->IsCarrying();
        if (m_artefactPanel->OnMouseDown(p)) {
            // Only a fresh pick, with nothing carried before, switches the delay.
            if (!carried && m_useTipArmed) {
                // Counted from the pick, as the altar's: the tip would
                // otherwise take the artefact just picked out of the hand.
                m_inactionTimeTutorial = m_constants->GetFloat("InactionTimeTutorial2");
                m_useTipTime = 0.0f;
            }
            taken = true;
        } else if (carried) {
            if (m_regions && m_regions->Click(p, m_artefactPanel->GetCurrentArtefactId())) {
                // A use kills the region hint effects.
                if (ParticleEffectGroup* hints = m_effectGroups.Find("ShowHint")) {
                    hints->KillAll();
                }
                CompleteUse();
                taken = true;
            } else if (!Core::IsRightButton() && !m_sidePanel.HitTest(p)) {
                GUI::PlayControlSample("false_using_click");
                if (m_stat != nullptr) {
                    m_stat->AddBonusMiss();
                }
            }
        }
    }
    // Regions see the click position as a move when nothing took the click, so their hover follows
    // it.
    if (!taken && m_trainState == TRAIN_ALL_MESSAGES_SHOWN && m_regions) {
        m_regions->MouseMove(p, m_artefactPanel->IsCarrying());
    }
    return false;
}

void ISpyBonusField::MouseUp(const Point& p)
{
    if (IsMenuAvailable()) {
        m_menuButton->MouseUp(p);
    }
    if (m_state == STATE_PLAY || m_state == STATE_ASSEMBLE_CRYSTAL) {
        m_hintButton->MouseUp(p);
    }
    // Releasing the carried artefact over its region completes a drag, but only when no button is
    // still held.
    if (m_state == STATE_PLAY && !Core::IsButtonDown() && m_artefactPanel->IsCarrying() && m_regions
        && m_regions->Click(p, m_artefactPanel->GetCurrentArtefactId())) {
        CompleteUse();
    }
}

void ISpyBonusField::MouseMove(const Point& p)
{
    Widget::MouseMove(p);
    if (IsMenuAvailable()) {
        m_menuButton->MouseMove(p);
    }
    if (m_state == STATE_INIT || m_state == STATE_INTRO) {
        return;
    }
    // During a region hint only the panel sees moves, so the hinted hover stays.
    if (m_hintPhase == 0) {
        if ((m_state == STATE_PLAY || m_state == STATE_ASSEMBLE_CRYSTAL)
            && (m_trainState == TRAIN_ALL_MESSAGES_SHOWN || m_trainState == TRAIN_HINT_EXISTS)
            && !m_artefactPanel->IsCarrying()) {
            m_hintButton->MouseMove(p);
        }
        if (m_trainState == TRAIN_ALL_MESSAGES_SHOWN && m_regions) {
            if (m_sidePanel.HitTest(p)) {
                m_regions->HoverOff(false);
            } else {
                m_regions->MouseMove(p, m_artefactPanel->IsCarrying());
                m_drawList.MouseMove(p);
            }
        }
    }
    // With the hint tip showing, the panel ignores moves.
    if (m_trainState != TRAIN_HINT_EXISTS
        && m_artefactPanel->OnMouseMove(p, m_trainState == TRAIN_ALL_MESSAGES_SHOWN)) {
        GUI::ShowPressedCursor();
    }
}

// --- Frame ---------------------------------------------------------------------------

void ISpyBonusField::DrawBlinkDelay()
{
    const float low = m_constants->GetFloat("RandomBlicDelayMin");
    // A delay from the minimum up to the maximum: with 2 and 5, 2 plus RandomFloat(3).
    m_blinkDelay = low + RandomFloat(m_constants->GetFloat("RandomBlicDelayMax") - low);
}

void ISpyBonusField::Update(float dt)
{
    // Runs before the STATE_DIE check, so a crossfade requested in the previous frame still
    // reaches the script.
    if (m_crossFadePending) {
        m_crossFadePending = false;
        CallLuaFunction("BonusCrossFade");
    }
    if (m_state == STATE_DIE) {
        return;
    }
    m_menuButton->Update(dt);
    // While paused, only the menu button and the panel's time run.
    if (m_paused) {
        m_artefactPanel->AdvanceTime(dt);
        return;
    }
    UpdateState(dt);

    // The hello window opens on the first frame of play in training.
    if (m_trainState == TRAIN_NO_MESSAGES_SHOWN && m_state == STATE_PLAY) {
        gameInfo.FadeInGameTrack();
        m_trainState = TRAIN_HELLO;
        ShowTrainWindow("Train-Bonus-Hello", "");
    }
    m_crystal.Update(dt);
    if (m_items) {
        m_items->Update(dt);
    }
    if (m_regions) {
        m_regions->Update(dt);
    }
    m_processLayers.UpdateAll(dt);
    m_assemblingGrid->Update(dt);
    m_artefactPanel->Update(dt);
    // The hint button's clock stops at the results.
    if (m_state != STATE_STATISTICS && m_state != STATE_DIE) {
        m_hintButton->Update(dt);
    }
    UpdateTrainingBlink(dt);
    m_scroll->Update(dt);
    UpdateUseTip(dt);
    m_sidePanel.Update(dt);
}

void ISpyBonusField::UpdateState(float dt)
{
    switch (m_state) {
    case STATE_INIT:
        // Used artefacts skip the caption and training, and a trained first level skips the
        // caption. Otherwise the start caption plays and the panel stays frozen.
        if (gameInfo.HasUsedArtefacts()) {
            m_artefactPanel->Unfreeze();
            m_state = STATE_PLAY;
        } else if (gameInfo.IsFirstLevelOfGame() && gameInfo.IsBonusTrainingDone()) {
            StartPlay();
            m_artefactPanel->Unfreeze();
        } else {
            m_processLayers.AddProcess(
                "StartLevel", std::make_unique<LevelStartTextProcess>(kBonusStartCaptionPos, gameInfo.getStage()));
            GUI::PlayControlSample("StartLevel");
            m_state = STATE_INTRO;
            m_artefactPanel->Freeze();
        }
        break;
    case STATE_INTRO:
        // Waits for the caption to end and for no window above the level.
        if (m_processLayers.HasProcesses("StartLevel") || !IsLevelLayerOnTop()) {
            break;
        }
        if (gameInfo.HasUsedArtefacts()) {
            m_state = STATE_PLAY;
            m_artefactPanel->Unfreeze();
        } else if (m_trainState == TRAIN_NO_MESSAGES_SHOWN) {
            StartPlay();
        } else if (m_trainState == TRAIN_ALL_MESSAGES_SHOWN) {
            gameInfo.FadeInGameTrack();
            m_state = STATE_WELCOME;
            ShowTrainWindow("Welcome-Bonus", "DescriptionBonus" + std::to_string(gameInfo.getStage()));
        }
        break;
    case STATE_PLAY:
        if (m_stat != nullptr) {
            m_stat->AddBonusTime(dt);
            m_stat->AddTime(dt);
        }
        if (m_hintTipArmed && m_trainState == TRAIN_ALL_MESSAGES_SHOWN) {
            m_hintTipTime += dt;
            if (m_hintTipTime > m_inactionTimeHint) {
                m_trainState = TRAIN_HINT_EXISTS;
                gameInfo.ShowHint("BonusHintExists");
                m_hintTipArmed = false;
                if (m_artefactPanel->IsCarrying()) {
                    m_artefactPanel->ReturnCurrent();
                }
                ShowTrainWindow("Train-Bonus-Hint-Exists", "");
            }
        }
        // Waits for the last cell's fade to end before the crystal appears.
        if (m_artefactPanel->GetCellCount() > 0 && m_artefactPanel->AllPlaced()
            && !m_processLayers.HasProcesses(kUseFadeLayer)) {
            m_state = STATE_SHOW_CRYSTAL;
            m_crystal.Appear(m_delayAfterLastUse);
            ResetHover();
        }
        UpdateRegionHint();
        break;
    case STATE_SHOW_CRYSTAL:
        if (m_stat != nullptr) {
            m_stat->AddTime(dt);
        }
        break;
    case STATE_ASSEMBLE_CRYSTAL:
        if (m_stat != nullptr) {
            m_stat->AddTime(dt);
        }
        // Complete once the grid has finished with nothing missing.
        if (m_assemblingGrid->AllFinished() && !m_assemblingGrid->HasMissingElements()) {
            m_state = STATE_LEVEL_COMPLETE;
            ShowLevelCompleteCaption(m_processLayers, "Bonus");
            ResetHover();
        }
        break;
    case STATE_LEVEL_COMPLETE:
        // The results follow once the caption has run.
        if (!m_processLayers.HasProcesses("LevelComplete")) {
            ShowStatistics();
        }
        break;
    default:
        break;
    }
}

void ISpyBonusField::UpdateTrainingBlink(float dt)
{
    if (m_trainState != TRAIN_ITEMS) {
        return;
    }
    m_blinkTime += dt;
    // Every m_blinkDelay seconds a random shown cell glints and its region sweeps, then a new
    // delay is drawn.
    if (m_blinkTime <= m_blinkDelay) {
        return;
    }
    m_blinkTime = 0.0f;
    if (ArtefactPanel::CellPtr cell = m_artefactPanel->PickRandomShown()) {
        cell->StartGlint();
        if (ISpyRegion* region = m_regions ? m_regions->FindByArtefact(cell->GetArtefactId()) : nullptr) {
            region->StartSweep();
        }
    }
    DrawBlinkDelay();
}

void ISpyBonusField::UpdateUseTip(float dt)
{
    if (!m_useTipArmed || m_trainState != TRAIN_ALL_MESSAGES_SHOWN) {
        return;
    }
    m_useTipTime += dt;
    // After the tutorial delay without a use, the drag training starts: a carried artefact goes to
    // ShowCurrent, and the panel is frozen by FreezeExceptTraining.
    if (m_useTipTime <= m_inactionTimeTutorial) {
        return;
    }
    m_useTipArmed = false;
    if (m_artefactPanel->IsCarrying()) {
        m_artefactPanel->ShowCurrent();
    }
    m_trainState = TRAIN_DRAG;
    m_artefactPanel->FreezeExceptTraining();
    ShowTrainWindow("Train-Bonus-Drag", "");
}

void ISpyBonusField::Draw()
{
    RenderDevice& device = g_renderDevice;
    // Only the scene takes the developer shift; the interface drawn after PopMatrix does not.
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(m_shiftX, m_shiftY, 0.0f);
    m_drawList.DrawAll(false);
    device.PopMatrix();
    // Each call draws over those before, so the carried artefact, the found-item effects and the
    // score captions sit above the scroll and the tooltips.
    m_crystal.Draw();
    m_sidePanel.Draw();
    m_menuButton->Draw();
    m_assemblingGrid->Draw();
    m_assemblingGrid->DrawEffects();
    m_artefactPanel->DrawCells();
    m_scoreCounter.Draw();
    m_hintButton->Draw();
    if (m_regions) {
        m_regions->DrawTooltips();
    }
    m_artefactPanel->DrawTooltips();
    m_scroll->Draw();
    // The scroll leaves the world matrix as it found it in every display
    // mode, so what follows needs no correction.
    m_artefactPanel->DrawCurrent();
    m_effectGroups.DrawGroup("FindItem");
    m_assemblingGrid->DrawElements();
    m_effectGroups.DrawGroup("Assembled");
    m_effectGroups.DrawGroup("ShowHint");
    if (m_items) {
        m_items->DrawFlying();
    }
    m_processLayers.Draw("ScoreLevitation");
    m_processLayers.Draw("StartLevel");
    m_processLayers.Draw("LevelComplete");
    m_cursorReadout->Draw();
}
