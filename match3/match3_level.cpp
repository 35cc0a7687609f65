// How a match-3 level opens and how it ends: the intro of a fresh level, the
// won and lost ends with the results they write into the game state, the
// texts and effects shown at the end, and the timed hand-over to the
// statistics screen or to the lose-a-life dialog.
#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "artefacts/assembling_grid.h"
#include "effects/field_effects.h"
#include "effects/game_effect.h"
#include "effects/letter_text.h"
#include "effects/round_caption.h"
#include "effects/text_effects.h"
#include "engine/render/rich_text.h"
#include "engine/resources/resource_manager.h"
#include "engine/resources/strip_animation.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "gui/controller_manager.h"
#include "gui/controls/hint_window.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "gui/timed_action_queue.h"
#include "match3/artefact_collecting.h"
#include "match3/match3_field.h"
#include "match3/music_volume_controller.h"
#include "state/game_info.h"

namespace {

const char* const kLevelEndLogTitle = "Match-3 level end";

// Delays for the queued callbacks: play opens 6 seconds after the start, the lose-life dialog
// comes 3 seconds after a lost main-campaign level, and statistics come 5 seconds after a lost
// second-campaign level and 7 seconds after a won one.
constexpr int kPlayDelayMs = 6000;
constexpr int kLoseLifeDelayMs = 3000;
constexpr int kLostStatisticsDelayMs = 5000;
constexpr int kWonStatisticsDelayMs = 7000;

// The queue takes a plain function and a void pointer, so each action casts the pointer back to
// the field it was queued with.
void EnablePlayAction(void* field)
{
    static_cast<Match3*>(field)->EnablePlay();
}

void PostShowLoseLifeAction(void* field)
{
    static_cast<Match3*>(field)->PostShowLoseLife();
}

// The statistics window opens seconds after the level's end, and its script
// then uploads the window's picture group: the pictures are read meanwhile,
// so that the frame that opens it reads none.
void ReadStatisticsAhead()
{
    Core::g_resourceManager.ReadResourceGroupAhead("Statistics");
}

void StartStatisticsAction(void* field)
{
    static_cast<Match3*>(field)->StartStatistics();
}

} // namespace

void Match3::StartLevel()
{
    // The intro keeps the field busy with its timer stopped, and EnablePlay, six seconds later,
    // frees it and has the rules look at the field again.
    ShowIntro();
    busy = true;
    timerRunning = false;
    delayedActions.AddCallback(&EnablePlayAction, this, kPlayDelayMs);
    paused = false;
}

void Match3::EnablePlay()
{
    busy = false;
    fieldChanged = true;
}

void Match3::ShowIntro()
{
    LowerEffectList.push_back(std::make_unique<FieldAppearance>(0.5f, this, true, 1.0f));
    PlayFieldSample("PanelSlide");
    // The first campaign shows the round caption; the second shows a "Ready" text instead, and
    // both then get the "Go" text.
    if (!shared.secondCampaign) {
        roundCaption->Start(0.8f, 1.0f);
        captionRunning = true;
    } else {
        captionRunning = false;
        GameEffectList.push_back(
            std::make_unique<GoText>(-2.5f, GUI::LookUpLayerTexture("#ReadyText"), 500, 300, "Ready"));
    }
    GameEffectList.push_back(
        std::make_unique<GoText>(-4.5f, GUI::LookUpLayerTexture("#GoText"), 500, 300, "Go"));
}

void Match3::EndLevel(int result)
{
    // The levelEnding guard makes the end run once, whatever result later calls bring.
    if (levelEnding) {
        return;
    }
    Sound::g_soundSystem.FadeOutTrack("TimeOut", 1.0f);
    idleTime = 0.0f;
    hintPlayed = false;
    // busy is set at once so that no press acts during the end, and it is set again after the
    // common cleanup below.
    busy = true;
    levelEnding = true;
    if (!hintWindow->IsHidden()) {
        hintWindow->Hide();
    }
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            Match3Cell& cell = cells[column][row];
            if (cell.state == CellPlayable && cell.chip) {
                cell.chip->aimed = false;
            }
        }
    }

    // Result 1 is a loss and result 0 a win, each with its own branch per campaign; any other
    // result does only the common cleanup.
    if (result == 1 && !shared.secondCampaign) {
        RecordMainCampaignLoss();
        // The track goes by the game type, so it is named before the type
        // changes.
        Sound::g_soundSystem.FadeOutTrack(info.GetGameTrackName(""), 1.0f);
        PlayFieldSample("LevelLost");
        info.SetCurrentGameType("Map");
        // The main campaign's loss caption is texts[4], and the lose-life dialog is asked for
        // three seconds later.
        auto caption = std::make_unique<LetterText>(texts[4], Point(537, 300), Point(0, 0), 0.0f, 0.2f);
        caption->SetKind(2);
        caption->SetFont("ActiveFont");
        GameEffectList.push_back(std::move(caption));
        delayedActions.AddCallback(&PostShowLoseLifeAction, this, kLoseLifeDelayMs);
    } else if (result == 1) {
        RecordSecondCampaignLoss();
        Sound::g_soundSystem.FadeOutTrack(info.GetGameTrackName(""), 1.0f);
        PlayFieldSample("LevelLost");
        info.SetCurrentGameType("LevelList");
        ShowCentredWord(TextTable::GetText("TimeIsOut"), "");
        LowerEffectList.push_back(std::make_unique<FieldAppearance>(0.38f, this, false, 0.0f));
        delayedActions.AddCallback(&StartStatisticsAction, this, kLostStatisticsDelayMs);
        ReadStatisticsAhead();
    } else if (result == 0) {
        Core::kernel.addController(new MusicVolumeController(info.GetGameTrackName(""), 5.0f, -2.0f, 1.0f));
        // RecordWonResult gives the time bonus, which the TimeScore effect counts up at the end of
        // this branch.
        const int timeBonus = RecordWonResult(true);
        SetScreenAfterWin();
        for (int column = 0; column < kFieldSize; ++column) {
            for (int row = 0; row < kFieldSize; ++row) {
                Chip* chip = cells[column][row].chip.get();
                if (chip != nullptr) {
                    // Every chip shows its active animation, which plays in mode 4; a chip without
                    // one is left with no current animation.
                    chip->animCurrent = chip->animActive.get();
                    if (chip->animActive) {
                        chip->animActive->SetMode(4);
                        chip->animActive->Play(true);
                    }
                }
            }
        }
        GameEffectList.push_back(std::make_unique<ArtefactCollecting>(this));
        std::string description;
        // An index outside the catalogue leaves the text under the artefact empty.
        if (artefactIndex >= 0 && artefactIndex < artefactCatalogue.GetCount()) {
            description
                = assemblingGrid->GetDescription(artefactCatalogue.GetArtefactAt(artefactIndex).GetId());
        }
        auto under = std::make_unique<LetterText>(description, Point(125, 345), Point(0, 0), 0.0f, 0.3f);
        under->SetKind(11);
        under->SetFont("UnderArtefact");
        under->DisableShadow();
        under->AttachObject(std::make_shared<RichText>(description, "UnderArtefact", 200, 0.7f));
        GameEffectList.push_back(std::move(under));
        ShowCentredWord(texts[3], "LevelComplete");
        LowerEffectList.push_back(std::make_unique<FieldAppearance>(0.38f, this, false, 0.0f));
        delayedActions.AddCallback(&StartStatisticsAction, this, kWonStatisticsDelayMs);
        ReadStatisticsAhead();
        // After one more bubble the bar makes practically no new ones.
        timeBar.spawnInterval = 0.0f;
        timeBar.maxInterval = 1000.0f;
        timeBar.SetBubbleSpeed(0.9f);
        LowerEffectList.push_back(std::make_unique<TimeScore>(this, static_cast<float>(timeBonus), 0.0f));
    }

    // The slot of a carried bonus loses its highlight only when the index is a real slot and the
    // slot still holds one or more.
    if (carriedBonus >= 0 && carriedBonus < kBonusSlotCount && bonusSlots[carriedBonus].count >= 1) {
        bonusSlots[carriedBonus].highlight = 0;
    }
    carriedBonus = -1;
    carryingBonus = false;
    Deselect();
    busy = true;
    // The game state is saved after this end's results have been written.
    info.SaveGameState();
}

void Match3::ShowCentredWord(const std::string& text, const std::string& sound)
{
    ShowWordInLetters(GameEffectList, text, sound);
}

void Match3::PostShowLoseLife()
{
    Core::MessageManager.putMessage(Message("ShowLoseLife"));
}

void Match3::StartStatistics()
{
    Layer* layer = Core::guiManager.getLayer("Statistics");
    Widget* statistics = layer != nullptr ? layer->getWidget("GameStatistics") : nullptr;
    // A missing layer or widget is logged, and the statistics screen is still asked for, without
    // this level's data.
    if (statistics == nullptr) {
        LogError(kLevelEndLogTitle,
            layer == nullptr
                ? "there is no layer \"Statistics\"; the statistics get nothing of this level"
                : "the layer \"Statistics\" has no widget \"GameStatistics\"; the statistics get "
                  "nothing of this level");
    } else {
        // The widget gets its setup in a fixed order: bonus level, view, level type, then start.
        statistics->AcceptMessage(Message("SetBonusLevel", 1));
        statistics->AcceptMessage(Message("InitView"));
        statistics->AcceptMessage(
            Message("SetLevelType", shared.secondCampaign ? "TYPE_QIR_MATCH3" : "TYPE_MATCH3"));
        statistics->AcceptMessage(Message("Start"));
    }
    Core::MessageManager.putMessage(Message("ShowStatistics"));
}
