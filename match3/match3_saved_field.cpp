// The field left in the middle of a level and continued later: what
// "SaveGame" writes into the player's record and how "LoadGame" then
// "LoadLevel" rebuild the field from it.
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/system/log.h"
#include "match3/match3_field.h"
#include "match3/saved_field_text.h"
#include "match3/store_prices.h"
#include "state/game_info.h"

namespace {

const char* const kSavedFieldLogTitle = "Match-3 saved field";

int CountElements(int mask)
{
    int count = 0;
    for (unsigned bits = static_cast<unsigned>(mask); bits != 0; bits &= bits - 1) {
        ++count;
    }
    return count;
}

} // namespace

void Match3::SaveField()
{
    if (levelOver) {
        RecordWinOnSave();
        return;
    }
    if (levelTimer.target <= 0.0f) {
        RecordLossOnSave();
        return;
    }
    // A piece on its way to the picture counts as collected.
    int collected = collectedPieces;
    for (const int element : piecesInFlight) {
        if (element >= 0 && element < 31) {
            collected |= 1 << element;
        }
    }
    info.SetMatch3State(ToString(collected), SavedNumberText(sunEnergy.target), SavedNumberText(levelTimer.target),
        SavedNumberText(scoreDisplay.target));
    info.ClearMatch3Lines();
    for (int row = 0; row < kFieldSize; ++row) {
        info.AddMatch3Line(SavedRowLine(cells, row));
    }
}

void Match3::RecordLossOnSave()
{
    if (shared.secondCampaign) {
        info.SetCurrentGameType("LevelList");
        RecordSecondCampaignLoss();
        return;
    }
    RecordMainCampaignLoss();
    info.SetCurrentGameType("Map");
}

void Match3::RecordMainCampaignLoss()
{
    // The level's end and every later save (scripts, shut-down) come here:
    // the loss makes the game easier once. The lives and the score are left
    // as they are: the scripts take the life when they show its loss.
    if (!resultRecorded) {
        info.ChangeDifficultyLevel(100.0f);
        resultRecorded = true;
    }
}

void Match3::RecordSecondCampaignLoss()
{
    if (resultRecorded) {
        return;
    }
    info.AddBonusLevelLose(info.getBonusStage(), info.getBonusLevel());
    const int coins = SaturatedTruncate(scoreDisplay.current / 25.0f);
    info.setLevelTime(1000.0f);
    info.SetLevelStatValue("scoreBonus", ToString(coins));
    info.SetLevelStatValue("levelBonus", "0");
    info.SetLevelStatValue("levelMoney", ToString(coins));
    info.setTimeBonus(0);
    info.setMoney(SaturatingAdd(info.GetActivePlayerCoins(), coins));
    resultRecorded = true;
}

void Match3::RecordWinOnSave()
{
    RecordWonResult(false);
    SetScreenAfterWin();
}

int Match3::RecordWonResult(bool roundSecondCampaignBonus)
{
    const float timeLeft = levelTimer.target;
    const float timeUsed = timeToLevel - timeLeft;
    const float score = scoreDisplay.target;
    // Every conversion and sum here saturates: a level's time or a score
    // from a file may be as large as a float goes.
    int timeBonus = Round(timeLeft * 3.0f);
    if (shared.secondCampaign) {
        timeBonus = roundSecondCampaignBonus ? Round(timeLeft * 10.0f) : SaturatedTruncate(timeLeft * 10.0f);
    }
    if (resultRecorded) {
        return timeBonus;
    }
    info.setLevelTime(timeUsed);
    if (!shared.secondCampaign) {
        info.CompleteLevel();
        for (int bonus = 0; bonus < kHeldBonusCount; ++bonus) {
            info.setBonusBeforeStageCount(bonus, info.getBonusCount(bonus));
        }
        info.ChangeDifficultyLevel(timeToLevel > 0.0f ? timeUsed * 100.0f / timeToLevel : 100.0f);
        info.setScore(SaturatingAdd(SaturatedTruncate(score), timeBonus));
        info.setSunEnergy(sunEnergy.target);
        info.setTimeBonus(timeBonus);
        // The results' OK enters the result; a save before it does too.
        info.AwaitResultEntry();
    } else {
        const int scoreCoins = SaturatedTruncate((score + static_cast<float>(timeBonus)) / 25.0f);
        const float timeShare = timeToLevel > 0.0f ? timeLeft / timeToLevel : 0.0f;
        const int levelCoins = SaturatedTruncate(
            (timeShare * 0.5f + 1.0f) * (static_cast<float>(LowestBonusPrice()) * bonusLevelMoneyFactor));
        const int money = SaturatingAdd(levelCoins, scoreCoins);
        info.SetLevelStatValue("scoreBonus", ToString(scoreCoins));
        info.SetLevelStatValue("levelBonus", ToString(levelCoins));
        info.SetLevelStatValue("levelMoney", ToString(money));
        info.setTimeBonus(timeBonus);
        info.setMoney(SaturatingAdd(info.GetActivePlayerCoins(), money));
        info.SetBonusLevelResult(timeUsed, money, info.GetLevelRecords());
        for (int bonus = 0; bonus < kHeldBonusCount; ++bonus) {
            info.setBonusQirBeforeStageCount(bonus, info.getBonusQirCount(bonus));
        }
    }
    // A player who has won never gets the wrong-move tutorial afterwards.
    if (!info.IsHintShow("TutorialMatch3")) {
        info.ShowHint("TutorialMatch3");
    }
    resultRecorded = true;
    return timeBonus;
}

void Match3::SetScreenAfterWin()
{
    if (!shared.secondCampaign) {
        info.SetCurrentGameType("Map");
    } else if (!info.IsBoxOpeningPending()) {
        info.SetCurrentGameType("MapBoxList");
    } else if (info.getOpeningBonusBox() > info.GetBonusBoxCount() && !info.IsShowNewArtefact()) {
        info.SetCurrentGameType("EndBonusHistory");
        info.SetShowNewArtefact(true);
    } else {
        info.SetCurrentGameType("LevelList");
    }
}

int Match3::LowestBonusPrice() const
{
    return StoreMinPrice;
}

SavedFieldRead Match3::ReadSavedFieldOfLevel()
{
    SavedMatch3State record;
    record.artefactBegin = info.GetSavedArtefactBegin();
    record.sunEnergyText = info.GetSavedSunEnergy();
    record.timeText = info.GetSavedTime();
    record.scoreText = info.GetSavedScore();
    record.lines = info.GetSavedLines();
    SavedFieldRead saved = ReadSavedField(record, savedFieldLevel);
    if (!saved.refusal.empty()) {
        LogError(kSavedFieldLogTitle, "the saved field of \"" + info.getLevelFileName() + "\" cannot be the level's: "
            + saved.refusal + "; the level starts afresh");
    }
    return saved;
}

bool Match3::RestoreField(const SavedFieldRead& saved)
{
    if (!saved.refusal.empty()) {
        return false;
    }
    for (const std::string& note : saved.notes) {
        LogError(kSavedFieldLogTitle, note);
    }
    levelTimer.Reset(saved.time);
    scoreDisplay.Reset(saved.score);
    sunEnergy.Reset(saved.sunEnergy);
    sunFull = saved.sunEnergy == 1.0f;
    const float filled = saved.sunEnergy * 7.0f;
    const int whole = static_cast<int>(filled);
    for (size_t i = 0; i < sunSectors.size(); ++i) {
        SunSector& sector = sunSectors[i];
        const int index = static_cast<int>(i);
        sector.active = index < whole;
        sector.value = index < whole ? 255 : index == whole ? static_cast<int>((filled - whole) * 255.0f) : 0;
    }
    collectedPieces = saved.collectedPieces;
    // The pieces brought down before the level was left count in its
    // results as those brought down after.
    info.setPieces(CountElements(collectedPieces));

    // Cells beyond the level's size keep nothing of an earlier level.
    ReleaseCells();
    for (size_t column = 0; column < saved.cells.size(); ++column) {
        for (size_t row = 0; row < saved.cells[column].size(); ++row) {
            const SavedCell& from = saved.cells[column][row];
            Match3Cell& cell = cells[column][row];
            cell.appear = 255;
            cell.removalDelay = 0.0f;
            cell.state = from.state;
            if (!from.hasChip) {
                continue;
            }
            cell.chip = Chip::Create(shared, from.kind, static_cast<int>(column), static_cast<int>(row), -1);
            if (cell.chip) {
                if (from.cover != CoverNone) {
                    cell.chip->SetCover(from.cover);
                }
                // A numbered bonus keeps its number, so taking it is recorded
                // and the level does not hand it out again.
                cell.chip->bonusSerial = from.serial;
            }
        }
    }
    return true;
}
