// The sun of the match-3 field: big runs charge it, a press on the full sun
// releases the killer sun, and the killer sun destroys its target cells.
#include "match3/match3_field.h"

#include "effects/game_effect.h"
#include "effects/sun_effects.h"
#include "engine/core/conversions.h"
#include "state/game_info.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The tutorials of the sun point at the sun and open above it.
constexpr float kSunTutorialX = 504.0f;
constexpr float kSunTutorialY = 84.0f;
constexpr int kTutorialAbove = 2;
// The killer sun takes this many colour chips at random.
constexpr int kRandomTargets = 14;

} // namespace

void Match3::ChargeSun()
{
    if (pendingSunRuns.empty()) {
        return;
    }
    const int length = pendingSunRuns.front();
    pendingSunRuns.pop_front();

    // The very first level of a campaign teaches enough already.
    const bool firstLevel = shared.secondCampaign ? info.getBonusStage() == 1 && info.getBonusLevel() == 1
                                                  : info.getStage() == 1 && info.getRound() == 1;
    if (!firstLevel && !IsTutorialSuppressed("TutorialTakeSun")) {
        tutorialQueue.push_back(TutorialRequest { "TutorialTakeSun", kSunTutorialX, kSunTutorialY, kTutorialAbove });
    }

    // A full or working sun takes nothing; the run is still used up.
    if (killerSunRunning || sunFull || length <= 0 || sunIncrements.empty()) {
        return;
    }
    // Runs longer than the table gain what its longest entry gives.
    const size_t entry = std::min(static_cast<size_t>(length), sunIncrements.size() - 1);
    const float gain = sunIncrements[entry] * bonusLevelLossFactor;
    sunEnergy.AddToTarget(gain);
    info.SetLevelStatValue("Sun", ToString(StringToFloat(info.GetLevelStatValue("Sun")) + gain));
    if (sunEnergy.target >= 1.0f) {
        sunEnergy.SetTarget(1.0f);
        if (!IsTutorialSuppressed("TutorialFullSun")) {
            tutorialQueue.push_back(
                TutorialRequest { "TutorialFullSun", kSunTutorialX, kSunTutorialY, kTutorialAbove });
        }
        sunFull = true;
    }
}

void Match3::ReleaseSun()
{
    StartKillerSun();
    sunClicked = false;
    info.setSunEnergy(0.0f);
}

void Match3::StartKillerSun()
{
    chainCount = 0;
    timerRunning = true;
    PlayFieldSample("SunStart");
    busy = true;

    bool marked[kFieldSize][kFieldSize] = {};
    // Cells that are emptying have already lost their chip to a run.
    const auto present = [this](int column, int row) -> const Chip* {
        const Match3Cell& cell = cells[column][row];
        return cell.chip && cell.removalDelay <= 0.0f ? cell.chip.get() : nullptr;
    };

    // The colour chip right under a special chip (debris between them does
    // not hide it) holds that chip up: the sun burns it away.
    std::vector<Point> debris;
    for (int column = 0; column < kFieldSize; ++column) {
        int below = -1;
        for (int row = 0; row < kFieldSize; ++row) {
            const Chip* chip = present(column, row);
            if (chip == nullptr) {
                continue;
            }
            if (chip->kind == ChipDebris) {
                debris.push_back(Point(column, row));
            } else if (chip->kind < ChipDebris) {
                if (below >= 0) {
                    if (!shared.secondCampaign || shared.random->Float(1.0f) > 0.5f) {
                        marked[column][below] = true;
                    } else {
                        below = -1;
                    }
                }
            } else if (IsColourKind(chip->kind)) {
                below = row;
            }
        }
    }
    if (!debris.empty()) {
        const Point chosen = debris[static_cast<size_t>(shared.random->Int(static_cast<int>(debris.size())))];
        marked[chosen.x][chosen.y] = true;
    }

    const auto eligible = [&](int column, int row) {
        const Chip* chip = present(column, row);
        return chip != nullptr && IsColourKind(chip->kind) && !marked[column][row];
    };
    int left = 0;
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            left += eligible(column, row) ? 1 : 0;
        }
    }
    if (left <= kRandomTargets) {
        // Too few to draw from: every one of them goes, and the drawing
        // could never end.
        for (int column = 0; column < kFieldSize; ++column) {
            for (int row = 0; row < kFieldSize; ++row) {
                marked[column][row] = marked[column][row] || eligible(column, row);
            }
        }
    } else {
        for (int taken = 0; taken < kRandomTargets;) {
            const int column = shared.random->Raw() % kFieldSize;
            const int row = shared.random->Raw() % kFieldSize;
            if (eligible(column, row)) {
                marked[column][row] = true;
                ++taken;
            }
        }
    }

    std::vector<Point> targets;
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            if (marked[column][row]) {
                targets.push_back(Point(column, row));
            }
        }
    }
    GameEffectList.push_back(std::make_unique<KillerSun>(targets, &sunField));
}

void Match3::DestroyCell(int column, int row)
{
    Match3Cell* cell = CellAt(column, row);
    if (cell == nullptr || !cell->chip) {
        return;
    }
    Chip& chip = *cell->chip;
    if (chip.cover != CoverNone) {
        chip.Break(false, 0.0f, 0, 0, true);
        return;
    }
    shared.effects->AddSquareDestroyerD(chip.kind, RoundPoint(chip.GetPosition()) + Point(20, 20), "", 0.0f);
    if (selectedChip == &chip) {
        selectedChip = nullptr;
    }
    cell->chip.reset();
}
