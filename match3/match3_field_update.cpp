// The field's update in each frame, its mouse handling and the tutorials of its queue.
#include "match3/match3_field.h"

#include "artefacts/artefact_panel.h"
#include "artefacts/assembling_grid.h"
#include "effects/game_effect.h"
#include "effects/particle_effect.h"
#include "effects/round_caption.h"
#include "engine/core/math_utils.h"
#include "engine/system/settings.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/hint_window.h"
#include "gui/gui_manager.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "match3/match3_layout.h"
#include "state/game_info.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHalfPi = 1.5707963f;
// Seconds of idling before the hint sample plays.
constexpr float kIdleHintTime = 7.0f;
// A drag of at least this many points swaps the selected chip.
constexpr int kDragDistance = 20;

} // namespace

// --- The update of each frame ----------------------------------------------

void Match3::Update(float dt)
{
    if (previewMode) {
        previewTimer -= dt;
        if (previewTimer < 0.0f) {
            previewTimer = 30.0f + RandomFloat(30.0f);
            if (info.GetEnabledSSBackgroundCount() > 1) {
                info.RunNextScreensaverBG();
            }
        }
        return;
    }
    if (info.IsScreensaverMode() || paused) {
        return;
    }
    UpdateField(dt * speed);
}

// Runs one frame of the field at the already scaled rate s, in a fixed order: score and timers,
// the end check, the sun, the slide, the panels and buttons, idle and pulse counters, tutorials,
// fade, glint, dying chips and the rules.
void Match3::UpdateField(float s)
{
    CountDownBonusChipCooldown(s);
    scoreDisplay.Update(s);
    // The level timer runs down only while play is open: the timer is started, the level is not
    // over, no hint window shows, the field is not busy and no time bonus is being counted.
    if (timerRunning && !levelOver && hintWindow->IsHidden() && !busy && !timeBonusRunning) {
        levelTimer.SubtractFromTarget(s);
        // The timer tutorial is queued once, when less than half the time is left; the check on
        // timeToLevel keeps the division away from zero. With timeToLevel 120 and current 59, the
        // ratio is about 0.49 and the request is queued.
        if (!IsTutorialSuppressed("TutorialTimer") && !timerTutorialQueued && timeToLevel > 0.0f
            && levelTimer.current / timeToLevel < 0.5f) {
            tutorialQueue.push_back(TutorialRequest { "TutorialTimer", 517.0f, 94.0f, 0 });
            timerTutorialQueued = true;
        }
    }
    // A level whose data could not be used has no time to run out.
    if (levelTimer.target <= 0.0f && !levelOver && levelLoaded) {
        // Result 1 is the lost end, and EndLevel returns at once while levelEnding is set, so
        // later frames do not end the level again.
        EndLevel(1);
    }
    UpdateTimeBar(s);
    sunEnergy.Update(s);
    if (levelEnding) {
        levelEndTimer -= s;
    }
    UpdateSunSectors();
    // When the slide has come to rest, state 1 starts the sun's effects and moves to state 2, so
    // they start only once.
    if (slideOffset == 0.0f && sunState == 1) {
        StartSunEffects(false);
        sunState = 2;
    }
    // slideProgress falls by 0.7 a second to zero, so a slide from 1 lasts about 1.4 seconds; the
    // offset is sin(progress times a quarter turn) times 300, so a progress of 0.5 gives about 212
    // points.
    if (slideProgress != 0.0f) {
        slideProgress = std::max(0.0f, slideProgress - 0.7f * s);
        slideOffset = std::sin(slideProgress * kHalfPi) * 300.0f;
    }
    if (slideProgress != 0.0f) {
        info.SetCommonMode();
    } else {
        info.SetMatch3Mode();
    }
    if (captionRunning && !roundCaption->IsFinished()) {
        roundCaption->Update(s);
    }
    // A negative flash time means no flash; once it is set to 0 (as UpdateHurryUp does for
    // receiveFlashTime), it grows by 0.8 a second.
    if (slotFlashTime >= 0.0f) {
        slotFlashTime += 0.8f * s;
    }
    if (receiveFlashTime >= 0.0f) {
        receiveFlashTime += 0.8f * s;
    }
    assemblingGrid->Update(s);
    artefactPanel->Update(s);
    menuButtons.Update(s);
    if (shared.secondCampaign) {
        for (auto& button : addBonusButtons) {
            button->Update(s);
        }
    }
    animTime += s;
    // Idle time counts only while the player could act, and a press or a shown tutorial sets it
    // back to zero.
    if (!busy && !carryingBonus && hintWindow->IsHidden()) {
        idleTime += s;
    }
    if (sunEnergy.current == 1.0f) {
        sunGlowTime += 0.7f * s;
    }
    if (carryingBonus) {
        carryTime += s;
    }
    // After 7 idle seconds the hint sample plays once; hintPlayed is cleared again by a press, a
    // shown tutorial or the level's end.
    if (idleTime >= kIdleHintTime && !hintPlayed) {
        hintPlayed = true;
        PlayFieldSample("Hint");
    }
    if (slideOffset == 0.0f) {
        levelTimer.Update(s);
    }
    // The pulse eases back toward 1 at stacked rates: 0.15 a second above 1, another 0.2 above
    // 1.1, and twice the excess over 1.2 above that. At 1.5 it drops at 0.15 + 0.2 + 0.6 = 0.95 a
    // second.
    if (sunPulse > 1.0f) {
        sunPulse -= 0.15f * s;
    }
    if (sunPulse > 1.1f) {
        sunPulse -= 0.2f * s;
    }
    if (sunPulse > 1.2f) {
        sunPulse -= (sunPulse - 1.2f) * s * 2.0f;
    }
    UpdateHurryUp();
    UpdateFieldEffects(s);
    // The next tutorial is tried before tutorialDelay counts down, so a delay set in this frame
    // already blocks it.
    ShowNextTutorial();
    if (tutorialDelay > 0.0f) {
        tutorialDelay -= s;
    }
    UpdateFade(s);
    UpdateGlint(s);
    UpdateDyingChips(s);
    // A field whose level was not built (refused, or a saved field that was
    // not there) has nothing to match: its empty grid would be reshuffled
    // for ever.
    if (levelLoaded) {
        UpdateRules(s);
    }
    PlayKnock();
    hintWindow->Update(s);
    UpdateRestartQuest();
}

// A sector turns on when its value reaches 255 and off only when it drops below 10, so values in
// between keep its state. Every sector but the last adds its own effect. The last one turns all
// sectors on, plays the completion sample and starts the full sun's effects.
void Match3::UpdateSunSectors()
{
    for (size_t i = 0; i < sunSectors.size(); ++i) {
        SunSector& sector = sunSectors[i];
        if (!sector.active && sector.value == 255) {
            sector.active = true;
            if (i + 1 < sunSectors.size()) {
                AddSectorEffect(static_cast<int>(i));
            } else {
                for (SunSector& each : sunSectors) {
                    each.active = true;
                }
                PlayFieldSample("SunComplete");
                // The effect's position is set only when StartEffect gives one.
                if (ParticleEffect* active = sunEffects.StartEffect("SunActive").Get()) {
                    active->posX = 504.0f;
                    active->posY = 38.0f;
                }
                StartSunEffects(true);
            }
        } else if (sector.active && sector.value < 10) {
            sector.active = false;
        }
    }
}

void Match3::UpdateHurryUp()
{
    // The warning goes by the timer's target, not its shown value. With timeToLevel 120 it comes
    // below 18 seconds.
    const bool low = levelTimer.target < 0.15f * timeToLevel;
    if (!levelOver && low && !hurryShown) {
        hurryShown = true;
        ShowHurryUpText();
        PlayFieldSample("TimeUp");
        if (shared.secondCampaign) {
            receiveFlashTime = 0.0f;
        }
    }
    // hurryShown stays set until the time rises above the mark again (for example after a time
    // bonus) or the level is over, so the warning can show once more each time the time falls back
    // below the mark.
    if (!low || levelOver) {
        hurryShown = false;
    }
}

void Match3::ShowNextTutorial()
{
    // At most one request is taken per frame, and only while the field is quiet and no hint window
    // shows.
    if (busy || tutorialDelay > 0.0f || !hintWindow->IsHidden() || levelOver || levelEnding
        || tutorialQueue.empty()) {
        return;
    }
    const TutorialRequest request = tutorialQueue.front();
    tutorialQueue.pop_front();
    // A suppressed request is dropped from the queue, not kept for later.
    if (IsTutorialSuppressed(request.name)) {
        return;
    }
    idleTime = 0.0f;
    hintPlayed = false;
    // The three named tutorials use their own fixed placement, so the coordinates stored in their
    // requests are not used. Any other name is placed by its request's coordinates and mode.
    if (request.name == "TutorialMatch3") {
        ShowHintTutorial();
    } else if (request.name == "TutorialTimer") {
        ShowTimerTutorial();
    } else if (request.name == "TutorialPieces") {
        ShowPiecesTutorial();
    } else {
        ShowTutorialRequest(request);
    }
    busy = false;
}

void Match3::UpdateFade(float s)
{
    // While the field fades in, fadeTimer climbs from its negative start to 0 at one unit a second
    // and the chips are not updated. During the level's end it falls to -1 while the chips keep
    // moving.
    if (fadeTimer < 0.0f && !levelEnding) {
        // The chips wait for the field to fade in.
        fadeTimer = std::min(fadeTimer + s, 0.0f);
        return;
    }
    if (levelEnding && fadeTimer > -1.0f) {
        fadeTimer = std::max(fadeTimer - s, -1.0f);
    }
    UpdateChips(s);
}

void Match3::UpdateGlint(float s)
{
    // Each chip glints once the timer passes 5 seconds, after a delay that grows along the
    // diagonal: column 2, row 5 waits (2 - 5 + 11) times 0.05 = 0.4 seconds. A press on a playable
    // cell sets the timer back to zero.
    glintTimer += s;
    if (glintTimer <= 5.0f) {
        return;
    }
    glintTimer = 0.0f;
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            if (Chip* chip = ChipAt(column, row)) {
                chip->StartGlint(static_cast<float>(column - row + 11) * 0.05f);
            }
        }
    }
}

void Match3::UpdateRestartQuest()
{
    // The restart quest waits while the main layer is "CrossCycle"; the message is posted once and
    // the flag is then cleared.
    if (!restartQuestPending || Core::screen.getMainLayerName() == "CrossCycle") {
        return;
    }
    if (shared.secondCampaign) {
        const std::string id = info.GetBonusArtefactId(info.getBonusStage(), info.getBonusLevel());
        Core::guiManager.SetVariable("BonusArtefactName", TextTable::GetText(id + "-Desc"));
    }
    Core::MessageManager.putMessage(Message("ShowRestartQuest"));
    restartQuestPending = false;
}

// --- Mouse -----------------------------------------------------------------

Point Match3::CellUnder(const Point& p) const
{
    // An offset left of or above the field gives -1. Without this, integer division would send
    // offsets from -1 down to 1 - kCellSize to cell 0. Offsets past the far edge are not clipped
    // here.
    auto axis = [](int offset) { return offset < 0 ? -1 : offset / kCellSize; };
    return Point(axis(p.x - fieldOrigin.x), axis(p.y - fieldOrigin.y));
}

void Match3::Deselect()
{
    if (selectedChip != nullptr) {
        selectedChip->Select(false);
    }
    selectedChip = nullptr;
}

bool Match3::IsDeveloper() const
{
    const std::string& code = GetSettings().DebugAccessCode();
    // An empty access code turns the developer presses off for every player.
    return !code.empty() && info.getName() == code;
}

bool Match3::DeveloperPress(const Point& p)
{
    if (!IsDeveloper()) {
        return false;
    }
    // A cell-sized box at (13, 290) adds one of each held bonus, both to the slot and to the saved
    // stock of the current campaign. The bottom-left corner wins the level (result 0), and the
    // top-right corner empties the timer and loses it (result 1).
    if (p.x >= 13 && p.x < 13 + kCellSize && p.y >= 290 && p.y < 290 + kCellSize) {
        for (int i = 0; i < kHeldBonusCount; ++i) {
            ++bonusSlots[i].count;
            if (shared.secondCampaign) {
                info.setBonusQirCount(i, info.getBonusQirCount(i) + 1);
            } else {
                info.setBonusCount(i, info.getBonusCount(i) + 1);
            }
        }
    } else if (p.x < 30 && p.y > 570) {
        levelOver = true;
        EndLevel(0);
    } else if (p.x > 770 && p.y < 30) {
        levelTimer.Reset(0.0f);
        EndLevel(1);
    }
    // The result is true for any developer press, even one outside the three boxes.
    return true;
}

bool Match3::MouseDown(const Point& p)
{
    if (previewMode) {
        Core::MessageManager.putMessage(Message("PreviewSSExit"));
        return false;
    }
    // mouseHeld is set before the slide check, so it is set even for a press that the field then
    // ignores.
    mouseHeld = true;
    if (slideOffset != 0.0f) {
        return false;
    }
    DeveloperPress(p);
    assemblingGrid->DebugMouseDown(p);
    // A press that closes the tutorial window goes on to the field: it may
    // select or swap the chip under it like any other press.
    if (hintWindow->IsHidden() || hintWindow->OnClick(p)) {
        // A field frozen by the pieces tutorial is freed by the first press that goes through, and
        // fieldChanged makes the rules look at it again.
        if (frozenForTutorial) {
            frozenForTutorial = false;
            fieldChanged = true;
        }
        idleTime = 0.0f;
        hintPlayed = false;
    }
    if (levelOver || levelEnding) {
        return false;
    }
    menuButtons.MouseDown(p);
    if (shared.secondCampaign) {
        // An add-bonus button takes presses only while its slot is empty.
        for (int i = 0; i < kHeldBonusCount; ++i) {
            if (bonusSlots[i].count <= 0) {
                addBonusButtons[static_cast<size_t>(i)]->MouseDown(p);
            }
        }
    }
    // Menu and add-bonus buttons still work while the field is busy; the chips and bonus slots do
    // not.
    if (busy) {
        return false;
    }
    // The press point is where a drag in MouseMove is measured from.
    mousePos = p;
    if (BonusSlotsMouseDown(p)) {
        return true;
    }
    Point cell = CellUnder(p);
    if (carryingBonus) {
        if (hintWindow->IsHidden()) {
            AimCarriedBonus(p);
        } else {
            // While a hint shows, a carried bonus is neither aimed nor returned: the press lands
            // on no cell and only clears the selection.
            cell = Point(-1, -1);
        }
    }
    const Match3Cell* target = CellAt(cell.x, cell.y);
    if (target != nullptr && target->state == CellPlayable) {
        glintTimer = 0.0f;
        Chip* chip = target->chip.get();
        if (chip != nullptr && chip == selectedChip) {
            Deselect();
            return true;
        }
        if (!carryingBonus) {
            if (selectedChip != nullptr && chip != nullptr && chip->IsSelectable()) {
                const Point from = selectedChip->GetCell();
                // Only cells one step apart (for example (3, 4) and (4, 4)) are swapped. A press
                // on a farther chip falls through and selects that chip instead.
                if (std::abs(from.x - cell.x) + std::abs(from.y - cell.y) == 1) {
                    Swap(from.x, from.y, cell.x, cell.y);
                    return true;
                }
            }
            // Select(true) can refuse, and then the press goes on to the sun.
            if (chip != nullptr && chip->IsSelectable() && chip->Select(true)) {
                if (selectedChip != nullptr) {
                    selectedChip->Select(false);
                }
                selectedChip = chip;
                PlayFieldSample("ChipSelect");
                return true;
            }
        }
    } else {
        if (carriedBonus >= 0 && hintWindow->IsHidden()) {
            ReturnCarriedBonus();
        }
        Deselect();
    }
    return SunMouseDown(p);
}

bool Match3::SunMouseDown(const Point& p)
{
    const Point sun = Match3Layout::sunPosition;
    const int dx = p.x - sun.x;
    const int dy = p.y - sun.y;
    // The sun takes a press within 40 points of its centre (1600 is 40 squared), and only once it
    // is full and the field is not busy.
    if (!busy && sunFull && dx * dx + dy * dy < 1600) {
        Deselect();
        sunClicked = true;
        return true;
    }
    return false;
}

void Match3::MouseMove(const Point& p)
{
    menuButtons.MouseMove(p);
    if (shared.secondCampaign) {
        for (int i = 0; i < kHeldBonusCount; ++i) {
            if (bonusSlots[i].count <= 0) {
                addBonusButtons[static_cast<size_t>(i)]->MouseMove(p);
            }
        }
    }
    if (busy || levelOver || levelEnding) {
        return;
    }
    const int dx = p.x - mousePos.x;
    const int dy = p.y - mousePos.y;
    if (selectedChip != nullptr && mouseHeld) {
        const Point from = selectedChip->GetCell();
        // The drag's longer axis picks the neighbour, and a tie goes vertical. At least 20 points
        // are needed: a drag of (25, -10) swaps with the chip to the right.
        if (std::abs(dx) > std::abs(dy) && std::abs(dx) >= kDragDistance) {
            Swap(from.x, from.y, from.x + (dx > 0 ? 1 : -1), from.y);
        } else if (std::abs(dx) <= std::abs(dy) && std::abs(dy) >= kDragDistance) {
            Swap(from.x, from.y, from.x, from.y + (dy > 0 ? 1 : -1));
        }
    } else if (carryingBonus && hintWindow->IsHidden()) {
        AimCarriedBonus(p);
    }
}

void Match3::MouseUp(const Point& p)
{
    // The hold ends and the panel's item is released even after the level's end, so no drag is
    // left open.
    mouseHeld = false;
    if (slideOffset == 0.0f) {
        artefactPanel->ReleaseCurrent();
    }
    if (levelOver || levelEnding) {
        return;
    }
    menuButtons.MouseUp(p);
    if (shared.secondCampaign) {
        for (int i = 0; i < kHeldBonusCount; ++i) {
            if (bonusSlots[i].count <= 0) {
                addBonusButtons[static_cast<size_t>(i)]->MouseUp(p);
            }
        }
    }
    // Releasing the sun and using a carried bonus both wait until the field is not busy.
    if (!busy) {
        if (sunClicked) {
            ReleaseSun();
        }
        if (carryingBonus) {
            UseCarriedBonus();
        }
    }
}

// --- Tutorials -------------------------------------------------------------

void Match3::ShowHintTutorial()
{
    // FindHint fills hintMove. A pair in one column is a vertical move, and the arrow then points
    // 20 across and 80 down from the first cell's corner; a horizontal move uses 40 and 40.
    FindHint();
    hintPlayed = true;
    PlayFieldSample("Hint");
    const Point a = hintMove[0];
    const bool vertical = hintMove[1].x == a.x;
    const float x = static_cast<float>(a.x * kCellSize + (vertical ? 20 : 40) + fieldOrigin.x);
    const float y = static_cast<float>(a.y * kCellSize + (vertical ? 80 : 40) + fieldOrigin.y);
    hintWindow->SetTarget(FPoint(x, y));
    hintWindow->ShowText("TutorialMatch3", false);
    hintWindow->PlaceAbove(x, y + 45.0f);
}

void Match3::ShowTutorialRequest(const TutorialRequest& request)
{
    hintWindow->SetTarget(FPoint(request.x, request.y));
    hintWindow->ShowText(request.name, true);
    // Mode 0 places the window left of the target, 1 to its right and 2 above it; any other mode
    // places nothing here.
    switch (request.mode) {
    case 0:
        hintWindow->PlaceLeftOf(request.x - 30.0f, request.y);
        break;
    case 1:
        hintWindow->PlaceRightOf(request.x + 30.0f, request.y);
        break;
    case 2:
        hintWindow->PlaceAbove(request.x, request.y + 45.0f);
        break;
    default:
        break;
    }
}

void Match3::ShowTimerTutorial()
{
    hintWindow->SetTarget(FPoint(760.0f, 300.0f));
    hintWindow->SetArrowAngle(90.0f);
    hintWindow->ShowText("TutorialTimer", true);
    hintWindow->PlaceLeftOf(710.0f, 300.0f);
}

void Match3::ShowPiecesTutorial()
{
    // The field stays frozen until the next press gets through MouseDown. Every chip whose kind is
    // at most ChipFirstPiece gets arrows in its column from its row up to row 0, so a piece in row
    // 3 gets four of them.
    frozenForTutorial = true;
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            const Chip* chip = ChipAt(column, row);
            if (chip == nullptr || chip->kind > ChipFirstPiece) {
                continue;
            }
            for (int k = row; k >= 0; --k) {
                hintWindow->AddSmallArrow(fieldOrigin + Point(column * kCellSize + 20, k * kCellSize - 37));
            }
        }
    }
    hintWindow->ShowText("TutorialPieces", true);
    hintWindow->SetPosition(500.0f, 520.0f);
}
