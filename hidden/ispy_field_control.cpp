/*
 * Runs a hidden-object level as a widget. InitLevel builds the items from the level file, a draw
 * list of them, the assembling grid and the artefact panel, and messages drive its rebuilds and
 * releases. Update steps the level state machine from STATE_INIT through the intro or welcome to
 * STATE_PLAY, STATE_LEVEL_COMPLETE and STATE_STATISTICS, with STATE_DIE after a release. Alongside
 * it runs the tutorial state in m_trainState, which decides when items are locked and which
 * windows and idle tips appear. Clicks on the draw list score points. Effects and captions live in
 * named effect groups and process layers that Draw paints in a fixed order.
 */
#include "hidden/ispy_field_control.h"

#include "artefacts/artefact_panel.h"
#include "artefacts/assembling_grid.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "gui/train_window.h"
#include "hidden/hint_button.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_level_file.h"
#include "hidden/level_common.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"
#include "state/ispy_stat.h"

#include <tinyxml2.h>

namespace {

const char kFieldLogTitle[] = "ISpyFieldControl";
const char kLayerName[] = "ISpyFieldControl";
const Point kStartCaptionPos(500, 300);
const Point kCursorReadoutPos(50, 550);
// The show-artefacts tutorial lights the grid's items up in this order,
// 1.5 s apart from 0.5 s on, and the blink cycle then follows it round.
const int kShowOrder[] = { 0, 1, 3, 2 };

// Keys are compared with the integer parsed from the KeyPress message's data.
enum FieldKey {
    KeyNextStage = '*',
    KeyFindOne = '+',
    KeyReload = '/',
    KeySignatures = '`',
    KeyFinish = 'q',
    KeyF1 = -112,
};

} // namespace

// Each member after m_constants reads it in this list, so m_constants has to stay declared before
// them.
ISpyFieldControl::ISpyFieldControl(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name)
    , m_constants(std::make_shared<ISpyConstants>(LevelChild(element, "Constants"), "GameplayConst.xml", "HiddenObject"))
    , m_sidePanel(*m_constants)
    , m_assemblingGrid(std::make_unique<AssemblingGrid>(LevelChild(element, "AssemblingArtefacts"), m_constants,
          &m_effectGroups))
    , m_artefactPanel(std::make_unique<ArtefactPanel>(LevelChild(element, "AssembledArtefacts"), m_constants, false))
    , m_itemSettings(ItemSettings::Read(LevelChild(element, "ItemSettings"), kLayerName))
    , m_menuButton(std::make_unique<GameMenuButton>(this, *m_constants))
    , m_hintButton(std::make_unique<HintButton>(this, *m_constants))
    , m_scoreCounter(*m_constants, gameInfo.getScore())
    , m_cursorReadout(std::make_unique<CursorReadout>(kCursorReadoutPos))
    , m_inactionTimeHint(m_constants->GetFloat("InactionTimeHint"))
    , m_inactionTimeTutorial(m_constants->GetFloat("InactionTimeTutorial"))
{
    m_static = true;
    m_assemblingGrid->SetProcesses(this);
    // These groups exist from the start, so effects started in them by name are found; a name not
    // added here would only log once and start nothing.
    for (const char* group : { "FindItem", "FlyAssembled", "Assembled", "ShowHint", "ScoreLevitation", "AddLife" }) {
        m_effectGroups.Add(group);
    }
    // Draw paints these layers by name, each at its own point in the order.
    for (const char* layer : { "ScoreLevitation", "ScoreIncreasing", "LevelComplete", "StartLevel", "AddLife",
             "Signature" }) {
        m_processLayers.AddLayer(layer);
    }
}

ISpyFieldControl::~ISpyFieldControl()
{
    // The processes and the scene go before the controls and groups they
    // point into.
    m_processLayers.ClearAll();
    m_drawList = ISpyDrawList();
    m_items.reset();
    m_levelFile.reset();
}

// --- Building and releasing -----------------------------------------------------

void ISpyFieldControl::InitLevel()
{
    // The tips are disarmed on every call, even when the level is already built and the call
    // returns early.
    m_hintTipArmed = false;
    m_findTipArmed = false;
    // A panel that still has cells means the level is built; ReleaseResources empties it, which is
    // why Restart and the developer keys release before calling this.
    if (m_artefactPanel->GetCellCount() > 0) {
        return;
    }
    m_stat = &gameInfo.GetPlayerStat();
    m_assemblingGrid->BuildForISpy();

    // The draw list holds pointers to the items, so it is cleared before the item list they point
    // into is replaced.
    m_drawList = ISpyDrawList();
    m_items.reset();
    m_levelFile = std::make_unique<ISpyLevelFile>(gameInfo.GetLevelFile());
    m_items = std::make_unique<ISpyItemList>(
        m_levelFile->GetPictures(), m_itemSettings, &m_effectGroups, m_constants.get());
    m_items->AttachToGrid(m_assemblingGrid.get());
    m_items->SetEffectGroups(&m_effectGroups);

    m_paused = false;
    BuildDrawList();
    m_artefactPanel->FillForLevel(false);
    m_assemblingGrid->AttachToPanel(m_artefactPanel.get());

    const int stage = gameInfo.getStage();
    // The country text key is built from the stage, for example "Country3" for stage 3, and the
    // last flag marks stage 1.
    m_sidePanel.SetInfo(
        TextTable::GetText("Country" + std::to_string(stage)), gameInfo.getLives(), gameInfo.getRound(), stage == 1);
    m_hintButton->SetReady();
    m_state = STATE_INIT;
    m_lifeStepReported = false;

    // With the tutorial pending, play later turns TRAIN_NO_MESSAGES_SHOWN into the hello window;
    // otherwise FinishTraining unlocks the items and arms the idle tips now.
    if (gameInfo.IsFirstLevelOfGame() && !gameInfo.IsISpyTrainingDone()) {
        m_stat->StartISpy();
        m_trainState = TRAIN_NO_MESSAGES_SHOWN;
    } else {
        FinishTraining();
    }
    m_scoreCounter.Set(gameInfo.getScore());
}

void ISpyFieldControl::BuildDrawList()
{
    if (!m_levelFile || !m_items) {
        return;
    }
    const ISpyPictureList& pictures = m_levelFile->GetPictures();
    for (int i = 0; i < pictures.GetCount(); ++i) {
        const ISpyPicture& picture = *pictures.Get(i);
        // Pictures with a regionId are skipped, as are pictures whose objectId names no item; the
        // rest follow the picture list's order.
        if (picture.HasAttribute("regionId")) {
            continue;
        }
        if (ISpyItem* item = m_items->GetItem(picture.GetAttribute("objectId"))) {
            m_drawList.PushBack(item);
        }
    }
}

void ISpyFieldControl::ReleaseResources()
{
    // STATE_DIE stops Update and Draw until InitLevel sets STATE_INIT again.
    m_state = STATE_DIE;
    m_processLayers.ClearAll();
    m_artefactPanel->RemoveAllCells();
    m_effectGroups.KillAll();
    m_assemblingGrid->Release();
}

// --- Messages ---------------------------------------------------------------------

void ISpyFieldControl::AcceptMessage(const Message& message)
{
    const std::string& name = message.getPublisher();
    if (name == "ReleaseResources") {
        ReleaseResources();
    } else if (name == "KeyPress") {
        KeyPress(ParseInt(message.getData()));
    } else if (name == "Pause") {
        m_paused = true;
    } else if (name == "Continue") {
        m_paused = false;
    } else if (name == "ShowHint") {
        ShowHint();
    } else if (name == "ElementFound") {
        if (m_stat != nullptr) {
            // Each hit is recorded under the level file name and the element's data joined by "#".
            m_stat->AddHit(gameInfo.GetLevelFile() + "#" + message.getData());
        }
        // During the find-piece tutorial, finding a piece hides its window; the tutorial ends only
        // when the piece has flown, below.
        if (m_trainState == TRAIN_FIND_PIECE) {
            if (Widget* window = TopTrainWindow()) {
                window->AcceptMessage(Message("Hide"));
            }
        }
    } else if (name == "ElementFlied") {
        if (m_trainState == TRAIN_FIND_PIECE) {
            m_trainState = TRAIN_ALL_MESSAGES_SHOWN;
            if (m_items) {
                m_items->UnlockAll();
            }
        }
    } else if (name == "TrainSkipPressed") {
        // Once every message has been shown, a skip changes nothing.
        if (m_trainState != TRAIN_ALL_MESSAGES_SHOWN) {
            FinishTraining();
        }
    } else if (name == "TrainWindowKilled") {
        TrainWindowKilled();
    } else if (name == "InitLevel") {
        InitLevel();
    } else if (name == "OnShowWindow") {
        ResetHover();
    } else if (name == "Restart") {
        // The score goes back to what it was when play started, which StartPlay stores.
        gameInfo.setScore(gameInfo.getLastScore());
        ReleaseResources();
        InitLevel();
    }
}

void ISpyFieldControl::ShowHint()
{
    // Nothing is counted or disabled when there are no items or no hint could be shown.
    if (!m_items || !m_items->ShowHint()) {
        return;
    }
    // An open tutorial window is answered as if its OK was pressed.
    if (TopTrainWindow() != nullptr) {
        Core::MessageManager.putMessage(Message("Train-OK", "press"));
    }
    // The first hint used marks the hint tip as seen and stops its idle timer from showing it.
    if (!gameInfo.IsHintShow("ISpyHintExists")) {
        gameInfo.ShowHint("ISpyHintExists");
        m_hintTipArmed = false;
    }
    if (m_stat != nullptr) {
        m_stat->AddHint();
    }
    m_hintButton->SetNotReady(true);
}

void ISpyFieldControl::KeyPress(int key)
{
    // Developer keys work only in debug mode and, when handled, keep the key from reaching the
    // menu.
    if (gameInfo.IsDebugMode() && DeveloperKey(key)) {
        return;
    }
    OpenMenuOnEscape(key, IsMenuAvailable());
}

bool ISpyFieldControl::DeveloperKey(int key)
{
    switch (key) {
    case KeyNextStage: {
        StepToNextStage();
        ReleaseResources();
        InitLevel();
        return true;
    }
    case KeyFindOne:
        // Acts like a real find in MouseDown: the idle hint timer restarts and the find tip is
        // disarmed.
        if (m_hintTipArmed) {
            m_hintTipTime = 0.0f;
        }
        m_findTipArmed = false;
        if (m_state == STATE_PLAY && m_trainState == TRAIN_ALL_MESSAGES_SHOWN && m_items) {
            m_items->TryFindAny();
        }
        return true;
    case KeyReload:
        ReleaseResources();
        InitLevel();
        return true;
    case KeySignatures:
        m_assemblingGrid->StartSignatures();
        return true;
    case KeyFinish:
        // The player record keeps no developer piece count: one piece is
        // enough for the statistics to show.
        gameInfo.setPieces(1);
        HandOverStatistics("TYPE_ISPY", kFieldLogTitle);
        return true;
    case KeyF1:
        m_highlightObjects = !m_highlightObjects;
        return true;
    default:
        // Any other key may move the scene shift that Draw applies to the draw list.
        return MoveSceneShift(key, m_shiftX, m_shiftY);
    }
}

void ISpyFieldControl::TrainWindowKilled()
{
    // Closing the welcome window starts play, whatever the tutorial state.
    if (m_state == STATE_WELCOME) {
        StartPlay();
        return;
    }
    switch (m_trainState) {
    case TRAIN_HELLO: {
        m_trainState = TRAIN_SHOW_ARTEFACTS;
        ShowTrainWindow("Train-ISpy-Show-Artefacts", "");
        // One line in the log for a level short of artefacts, not four.
        const int shown = std::min(4, m_assemblingGrid->GetItemCount());
        for (int step = 0; step < 4; ++step) {
            if (kShowOrder[step] < shown) {
                m_assemblingGrid->GetItem(kShowOrder[step])->Pause(0.5f + 1.5f * static_cast<float>(step));
            }
        }
        if (shown < 4) {
            LogError(kFieldLogTitle,
                "the tutorial shows four artefacts, and the level has " + std::to_string(shown)
                    + "; it shows those it has");
        }
        m_blinkTime = 0.0f;
        m_blinkDelay = RandomRange(m_constants->GetFloat("RandomEffectDelayMin"),
                           m_constants->GetFloat("RandomEffectDelayMax"))
            + 5.0f;
        // Starting at 2 makes the first blink, after an extra 5 s, go to item 0 and the cycle run
        // 0, 1, 3, 2, as in kShowOrder.
        m_blinkItem = 2;
        break;
    }
    case TRAIN_SHOW_ARTEFACTS:
        // Closing the show-artefacts window reveals up to four items and ends the tutorial.
        for (int i = 0; i < 4 && i < m_assemblingGrid->GetItemCount(); ++i) {
            m_assemblingGrid->GetItem(i)->ShowItem();
        }
        FinishTraining();
        break;
    case TRAIN_HINT_EXISTS:
    case TRAIN_HINT_DELAY:
        m_trainState = TRAIN_ALL_MESSAGES_SHOWN;
        break;
    default:
        break;
    }
}

// --- Play ---------------------------------------------------------------------------

void ISpyFieldControl::StartPlay()
{
    m_state = STATE_PLAY;
    if (m_trainState == TRAIN_ALL_MESSAGES_SHOWN && m_items) {
        m_items->UnlockAll();
    }
    // The stored score is what Restart returns to.
    gameInfo.setLevelTime(0.0f);
    gameInfo.setLastScore(gameInfo.getScore());
}

void ISpyFieldControl::FinishTraining()
{
    m_trainState = TRAIN_ALL_MESSAGES_SHOWN;
    gameInfo.FinishISpyTraining();
    if (m_items) {
        m_items->UnlockAll();
    }
    if (!gameInfo.IsHintShow("ISpyHintExists")) {
        m_hintTipTime = 0.0f;
        m_hintTipArmed = true;
    }
    // The find tip is armed only on the game's first level before any element has been found.
    if (gameInfo.IsFirstLevelOfGame() && !gameInfo.HasFoundElements()) {
        m_findTipTime = 0.0f;
        m_findTipArmed = true;
    }
}

void ISpyFieldControl::AddScore(int points)
{
    AddLevelScore(m_processLayers, m_scoreCounter, m_sidePanel, points, true, m_lifeStepReported, kFieldLogTitle);
}

void ISpyFieldControl::ShowStatistics()
{
    m_state = STATE_STATISTICS;
    // The piece total and the accuracy bonus are settled before the statistics take them.
    gameInfo.setPieces(m_assemblingGrid->GetElementTotal());
    if (m_stat != nullptr) {
        AddScore(m_stat->GetAccuracyBonus());
    }
    HandOverStatistics("TYPE_ISPY", kFieldLogTitle);
    ResetHover();
}

void ISpyFieldControl::ResetHover()
{
    // Moving to the corner clears hover states left from the real cursor position.
    const Point corner(0, 0);
    m_artefactPanel->OnMouseMove(corner, true);
    m_assemblingGrid->DebugMouseMove(corner);
    m_hintButton->MouseMove(corner);
}

void ISpyFieldControl::AddLetterText(
    const std::string& layer, const Point& position, int kind, std::shared_ptr<RichText> text)
{
    auto caption = std::make_unique<LetterTextProcess>("", position, Point(0, 0), -0.5f, 0.4f);
    caption->SetFont("UnderArtefactISpy");
    caption->SetKind(kind);
    caption->DisableShadow();
    caption->AttachObject(std::move(text));
    m_processLayers.AddProcess(layer, std::move(caption));
}

// --- Mouse ---------------------------------------------------------------------------

bool ISpyFieldControl::HintButtonInPlay() const
{
    return m_state == STATE_PLAY
        && (m_trainState == TRAIN_ALL_MESSAGES_SHOWN || m_trainState == TRAIN_HINT_EXISTS
            || m_trainState == TRAIN_HINT_DELAY);
}

bool ISpyFieldControl::MouseDown(const Point& p)
{
    if (HintButtonInPlay()) {
        // A press the button accepts resets the count; a press over it that it refuses counts, and
        // two such presses let UpdateState show the hint-delay tip.
        if (m_hintButton->MouseDown(p)) {
            m_hintPressCount = 0;
            return false;
        }
        if (m_hintButton->IsMouseOver()) {
            ++m_hintPressCount;
            return false;
        }
    }
    m_hintPressCount = 0;
    m_assemblingGrid->DebugMouseDown(p);
    if (IsMenuAvailable() && m_menuButton->MouseDown(p)) {
        return true;
    }
    if (m_sidePanel.HitTest(p)) {
        return false;
    }
    // A click during the level-complete caption skips straight to the statistics.
    if (m_state == STATE_LEVEL_COMPLETE) {
        ShowStatistics();
        return true;
    }
    if (m_state != STATE_PLAY || m_trainState == TRAIN_HELLO || m_trainState == TRAIN_SHOW_ARTEFACTS) {
        return false;
    }
    if (m_drawList.HitTest(p)) {
        const int inSuccession = m_stat != nullptr ? m_stat->GetHitsInSuccession() : 1;
        // Points grow with hits in a row: with a base of 100 and a step of 50, the third hit in a
        // row gives 200. Without statistics it is always the base.
        const int points = m_constants->GetInt("FindElementPointsBase")
            + m_constants->GetInt("FindElementPointsStep") * (inSuccession - 1);
        m_processLayers.AddProcess(
            "ScoreLevitation", std::make_unique<ISpyScoreLevitation>("+" + std::to_string(points), p + Point(0, 10)));
        AddScore(points);
        GUI::PlayControlSample("found_item");
        if (m_hintTipArmed) {
            m_hintTipTime = 0.0f;
        }
        m_findTipArmed = false;
        return true;
    }
    // Misses are sounded and counted only while something is still findable.
    if (m_items && m_items->HasFindable()) {
        GUI::PlayControlSample("false_click");
        if (m_stat != nullptr) {
            m_stat->AddMiss();
        }
    }
    return false;
}

void ISpyFieldControl::MouseMove(const Point& p)
{
    Widget::MouseMove(p);
    m_drawList.MouseMove(p);
    if (IsMenuAvailable()) {
        m_menuButton->MouseMove(p);
    }
    if (HintButtonInPlay()) {
        m_hintButton->MouseMove(p);
    }
    // The panel reacts to hovering only once the tutorial is over.
    if (m_trainState == TRAIN_ALL_MESSAGES_SHOWN) {
        m_artefactPanel->OnMouseMove(p, true);
    }
}

void ISpyFieldControl::MouseUp(const Point& p)
{
    if (IsMenuAvailable()) {
        m_menuButton->MouseUp(p);
    }
    if (HintButtonInPlay()) {
        m_hintButton->MouseUp(p);
    }
    m_assemblingGrid->DebugMouseUp(p);
}

// --- Frame ---------------------------------------------------------------------------

void ISpyFieldControl::Update(float dt)
{
    if (m_state == STATE_DIE) {
        return;
    }
    // The menu button keeps updating while paused, so the menu stays usable.
    m_menuButton->Update(dt);
    if (m_paused) {
        return;
    }
    UpdateState(dt);

    // The hello window opens on the first frame of play when the tutorial is pending, and the
    // items stay locked until the tutorial unlocks them.
    if (m_trainState == TRAIN_NO_MESSAGES_SHOWN && m_state == STATE_PLAY) {
        m_trainState = TRAIN_HELLO;
        ShowTrainWindow("Train-ISpy-Hello", "");
        gameInfo.FadeInGameTrack();
        if (m_items) {
            m_items->LockAll();
        }
    }
    if (m_items) {
        m_items->Update(dt);
    }
    m_assemblingGrid->Update(dt);
    m_artefactPanel->Update(dt);
    if (m_state == STATE_PLAY || m_state == STATE_STATISTICS) {
        m_hintButton->Update(dt);
    }
    m_processLayers.UpdateAll(dt);
    UpdateTips(dt);
}

void ISpyFieldControl::UpdateState(float dt)
{
    switch (m_state) {
    case STATE_INIT:
        // A level that already has found elements resumes play without the intro or StartPlay, so
        // its level time and stored score are kept.
        if (gameInfo.HasFoundElements()) {
            m_state = STATE_PLAY;
            if (m_items) {
                m_items->UnlockAll();
            }
        } else if (gameInfo.IsFirstLevelOfGame() && gameInfo.IsISpyTrainingDone()) {
            StartPlay();
        } else {
            m_processLayers.AddProcess(
                "StartLevel", std::make_unique<LevelStartTextProcess>(kStartCaptionPos, gameInfo.getStage()));
            GUI::PlayControlSample("StartLevel");
            m_state = STATE_INTRO;
            if (m_items) {
                m_items->LockAll();
            }
        }
        break;
    case STATE_INTRO:
        // The intro lasts as long as the start caption's processes run.
        if (m_processLayers.HasProcesses("StartLevel")) {
            break;
        }
        if (gameInfo.HasFoundElements()) {
            gameInfo.FadeInGameTrack();
            m_state = STATE_PLAY;
            if (m_items) {
                m_items->UnlockAll();
            }
        } else if (m_trainState == TRAIN_NO_MESSAGES_SHOWN) {
            StartPlay();
        } else {
            m_state = STATE_WELCOME;
            gameInfo.FadeInGameTrack();
            ShowTrainWindow("Welcome-ISpy", "DescriptionISpy" + std::to_string(gameInfo.getStage()));
        }
        break;
    case STATE_PLAY:
        if (m_stat != nullptr) {
            m_stat->AddTime(dt);
        }
        // The hint tip appears after m_inactionTimeHint of play without a find; finds and hints
        // reset the timer.
        if (m_hintTipArmed && m_trainState == TRAIN_ALL_MESSAGES_SHOWN) {
            m_hintTipTime += dt;
            if (m_hintTipTime > m_inactionTimeHint) {
                m_trainState = TRAIN_HINT_EXISTS;
                gameInfo.ShowHint("ISpyHintExists");
                m_hintTipArmed = false;
                ShowTrainWindow("Train-ISpy-Hint-Exists", "");
            }
        }
        if (m_hintPressCount >= 2 && !gameInfo.IsHintShow("ISpyHintDelay") && m_items && m_items->HasFindable()) {
            m_trainState = TRAIN_HINT_DELAY;
            gameInfo.ShowHint("ISpyHintDelay");
            m_hintPressCount = 0;
            ShowTrainWindow("Train-ISpy-Hint-Delay", "");
        }
        if (m_assemblingGrid->AllFinished()) {
            m_state = STATE_LEVEL_COMPLETE;
            ResetHover();
            ShowLevelCompleteCaption(m_processLayers, "ISpy");
            gameInfo.CompleteLevel();
            // The statistics' OK enters the result, with the accuracy bonus
            // they add; a save before it does too.
            gameInfo.AwaitResultEntry();
        }
        break;
    case STATE_LEVEL_COMPLETE:
        // The statistics follow once the level-complete caption has ended, unless a click brought
        // them sooner.
        if (!m_processLayers.HasProcesses("LevelComplete")) {
            ShowStatistics();
        }
        break;
    default:
        break;
    }
}

void ISpyFieldControl::UpdateTips(float dt)
{
    if (m_findTipArmed && m_trainState == TRAIN_ALL_MESSAGES_SHOWN) {
        m_findTipTime += dt;
        if (m_findTipTime > m_inactionTimeTutorial) {
            m_findTipArmed = false;
            // An artefact the panel is carrying is shown before the find tutorial unlocks items
            // for training.
            if (m_artefactPanel->IsCarrying()) {
                m_artefactPanel->ShowCurrent();
            }
            m_trainState = TRAIN_FIND_PIECE;
            if (m_items) {
                m_items->UnlockTraining(1);
            }
            ShowTrainWindow("Train-ISpy-Find1", "");
        }
    }
    if (m_trainState == TRAIN_SHOW_ARTEFACTS) {
        m_blinkTime += dt;
        if (m_blinkTime > m_blinkDelay) {
            m_blinkDelay = RandomRange(
                m_constants->GetFloat("RandomEffectDelayMin"), m_constants->GetFloat("RandomEffectDelayMax"));
            m_blinkTime = 0.0f;
            static const int kNext[] = { 1, 3, 0, 2 };
            // The mask keeps the index within the four-entry table; an item past the grid's count
            // is skipped, but the cycle still moves on.
            m_blinkItem = kNext[m_blinkItem & 3];
            if (m_blinkItem < m_assemblingGrid->GetItemCount()) {
                m_assemblingGrid->GetItem(m_blinkItem)->Pause(0.0f);
            }
        }
    }
}

// Everything is painted back to front; only the draw list is moved by the developer scene shift.
void ISpyFieldControl::Draw()
{
    if (m_state == STATE_DIE) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(m_shiftX, m_shiftY, 0.0f);
    m_drawList.DrawAll(m_highlightObjects);
    device.PopMatrix();
    m_effectGroups.DrawGroup("ShowHint");
    m_sidePanel.Draw();
    m_menuButton->Draw();
    m_hintButton->Draw();
    m_assemblingGrid->Draw();
    m_artefactPanel->DrawCells();
    m_scoreCounter.Draw();
    m_processLayers.Draw("AddLife");
    m_effectGroups.DrawGroup("AddLife");
    m_effectGroups.DrawGroup("FindItem");
    if (m_items) {
        m_items->DrawFlying();
    }
    m_processLayers.Draw("Signature");
    m_effectGroups.DrawGroup("FlyAssembled");
    m_assemblingGrid->DrawFlights();
    m_effectGroups.DrawGroup("Assembled");
    m_assemblingGrid->DrawEffects();
    m_processLayers.Draw("ScoreLevitation");
    m_processLayers.Draw("LevelComplete");
    m_processLayers.Draw("StartLevel");
    // The panel's and the grid's tooltips over everything of the level.
    m_artefactPanel->DrawTooltips();
    m_assemblingGrid->DrawTooltips();
    m_cursorReadout->Draw();
}
