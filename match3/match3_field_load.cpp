// Loading a level into the field: the level's entry, its cells and chips,
// the clocks and counters of a fresh start or of a saved field, and the
// tutorials the level's features call for.
#include "match3/match3_field.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_panel.h"
#include "artefacts/artefact_picture.h"
#include "artefacts/assembling_grid.h"
#include "engine/core/conversions.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "gui/controls/hint_window.h"
#include "gui/layer_services.h"
#include "gui/text_table.h"
#include "match3/level_data.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include <cmath>
#include <sstream>

namespace {

const char* const kLoadLogTitle = "Match-3 level";

// The difficulty time factor of the main campaign when the game state has
// none.
constexpr float kDefaultDifficultyScale = 0.875f;

bool IsSecondCampaignType(const std::string& type)
{
    return type == "BonusMatch3" || type == "LevelList";
}

// Numbers as text in the default stream form.
std::string NumberText(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// What a saved field of the level must be.
SavedFieldLevel SavedFieldLevelOf(const Match3LevelEntry& level, int elementCount, float mostTime)
{
    SavedFieldLevel of;
    of.width = level.width;
    of.height = level.height;
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            const bool inside = column < level.width && row < level.height;
            of.cellStates[column][row] = inside ? LevelCellState(level.layout[column][row]) : CellOutside;
        }
    }
    of.elementCount = elementCount;
    of.mostTime = mostTime;
    return of;
}

} // namespace

void Match3::LoadLevel()
{
    levelEnding = false;
    paused = true;
    // Rebuilt: a level loaded again keeps one item.
    assemblingGrid->Release();
    assemblingGrid->BuildForMatch3();
    artefactPanel->FillForLevel(false);
    assemblingGrid->AttachToPanel(artefactPanel.get());
    const bool second = IsSecondCampaignType(info.GetCurrentGameType());
    const std::string levelName = info.getLevelFileName();
    if (second) {
        LoadSecondCampaignLevel(levelName);
        if (levelRefused) {
            return;
        }
        sidePanel->SetTitle("", constants.get(), info, true);
    } else {
        LoadMainLevel(levelName);
        if (levelRefused) {
            return;
        }
        // The stage's country name: the text "Country1" for stage 1.
        sidePanel->SetTitle(TextTable::GetText("Country" + std::to_string(info.getStage())), constants.get(), info,
            false);
    }
    FindHint();
    hintPlayed = false;
    // The idle hint comes after 12 s at the start.
    idleTime = -5.0f;
}

void Match3::LoadMainLevel(const std::string& levelName)
{
    LoadEither(levelName, false);
}

void Match3::LoadSecondCampaignLevel(const std::string& levelName)
{
    LoadEither(levelName, true);
}

void Match3::LoadEither(const std::string& levelName, bool second)
{
    // 1. Resets. The lightnings and the killer sun of an earlier level are
    // gone with their lists, which is what would have counted them off.
    timeBonusRunning = reshuffling = frozenForTutorial = resultRecorded = timerTutorialQueued = false;
    busy = levelOver = sunClicked = sunFull = false;
    flashCount = 0;
    killerSunRunning = false;
    piecesInFlightCount = 0;
    piecesInFlight.clear();
    carriedBonus = -1;
    speed = 1.0f;
    levelEndTimer = 1.0f;
    wrongMoves = 0;
    ResetTimerPanel();
    pendingSwaps = 0;
    bonusTarget = Point(-1, -1);
    hurryShown = false;
    slotFlashTime = receiveFlashTime = -1.0f;
    if (second) {
        bonusChipCooldown = 0.0f;
        bonusChipSerial = 0;
    }
    shared.secondCampaign = second;
    levelLoaded = false;

    // 2, 3. The background.
    int background = info.getStage();
    if (second) {
        const BonusStageLook look = BonusStageLookOf(info.getBonusStage());
        background = look.background;
        bonusLevelMoneyFactor = look.moneyFactor;
        if (info.IsBonusLevelComplete(info.getBonusStage(), info.getBonusLevel())) {
            bonusLevelMoneyFactor /= 3.0f;
        }
    }
    fieldBackground = GUI::LookUpLayerTexture("#FieldBG_" + std::to_string(background));
    scopeTexture = GUI::LookUpLayerTexture("#scope_tex" + std::to_string(background));
    // The level's first frame draws the field and its panels: those the
    // device let go during a stay elsewhere are read back meanwhile, on the
    // reading thread, not in that frame.
    for (const RectangleTexture* texture : { fieldBackground, scopeTexture, sidePanel->leftTexture,
             sidePanel->left8Texture, sidePanel->topTexture, sidePanel->rightTexture, sidePanel->bottomTexture }) {
        if (texture != nullptr) {
            texture->ReadAhead();
        }
    }

    // 4. Debris: the count is 0 once the old chips are gone (ReleaseCells),
    // not before, since each old piece of debris takes itself off it.
    shared.debrisLimit
        = second ? 0 : DebrisLimitForCycle(info.getCycle(), info.maxTrashOnField, info.addMaxTrashOnCycle);

    // 5. The bonus factors, once.
    if (second && bonusFactors.empty()) {
        bonusFactors = LoadBonusFactors(bonusFactorsFile);
    }

    // 6. The entry. A level that cannot be played is not opened, before
    // anything of the player's changes: the scripts keep the player where
    // he was, and a saved field stays saved.
    const Match3LevelEntry level = LoadMatch3LevelEntry(levelFile, levelName);
    levelRefused = !IsPlayable(level, levelName);
    if (levelRefused) {
        LogError(kLoadLogTitle, levelFile + ", entry \"" + levelName + "\": the level cannot be played; it is not opened");
        ReleaseCells();
        fieldWidth = fieldHeight = 0;
        shared.SetLevelKinds({});
        // No clock and no input: nothing runs out, hurries or moves on a
        // field not opened, even if told to go on.
        timeToLevel = 0.0f;
        levelTimer.Reset(0.0f);
        busy = true;
        return;
    }

    // 7, 8. Time and sun.
    if (second) {
        bonusLevelLossFactor = info.GetRetryFactor(info.GetBonusLevelLoses(info.getBonusStage(), info.getBonusLevel()));
        timeToLevel = level.time * bonusLevelLossFactor;
    } else {
        bonusLevelLossFactor = 1.0f;
        timeToLevel = level.time * 0.95f;
    }
    info.setTimeToLevel(timeToLevel);
    sunIncrements[4] = level.sunInc4 * (second ? 0.85f : 0.75f);
    sunIncrements[5] = level.sunInc5 * (second ? 0.8f : 0.7f);
    sunIncrements[6] = level.sunInc6 * (second ? 0.8f : 0.7f);
    for (size_t i = 7; i < sunIncrements.size(); ++i) {
        sunIncrements[i] = sunIncrements[6];
    }

    // 9. The background's alpha.
    if (second) {
        const int alpha = level.hasAlpha ? level.alpha : (info.getBonusLevel() % 2 != 0 ? 255 : 0);
        SendToBackground(background, Message("SetAlpha", alpha));
    }

    // 10, 11, 12. Kinds and the artefact.
    levelChips = level.chips;
    shared.SetLevelKinds(level.kinds);
    LoadArtefactPictures();
    if (artefactIndex >= 0) {
        artefactOrigin = assemblingGrid->GetPosition() + constants->GetPoint("AssemblingCenterPos")
            - artefactCatalogue.GetArtefactAt(artefactIndex).GetBigShift();
    }

    // 13, 14.
    fieldWidth = level.width;
    fieldHeight = level.height;
    carriedBonus = -1;
    chainCount = 0;
    moveCount = 0;
    carryingBonus = false;
    captionRunning = false;
    info.SetCurrentGameType(second ? "BonusMatch3" : "Match3");

    // The main campaign's time follows the player's difficulty, which only
    // a level's end changes: a level continued has the time it was left
    // with.
    if (!second) {
        const float scale = info.difficultyConstants.difficultyScale > 0.0f
            ? info.difficultyConstants.difficultyScale
            : kDefaultDifficultyScale;
        timeToLevel = TimeForDifficulty(timeToLevel, info.getDifficultyLevel(), scale);
    }
    savedFieldLevel = SavedFieldLevelOf(level,
        artefactIndex >= 0 ? artefactCatalogue.GetArtefactAt(artefactIndex).GetElementCount() : 0, timeToLevel);
    // A saved field that cannot be this level's is not continued: the level
    // starts afresh, with its intro.
    SavedFieldRead saved;
    if (!playIntro) {
        saved = ReadSavedFieldOfLevel();
        playIntro = !saved.refusal.empty();
    }

    if (playIntro) {
        // 15. A fresh start.
        if (second) {
            info.SetLevelRecords("");
            info.setBagCoinsOnLevel(0);
            info.setLocalTiles(0);
        } else {
            info.setLastScore(info.getScore());
        }
        tutorialDelay = 6.5f;
        timerRunning = false;
        for (int i = 0; i < kHeldBonusCount; ++i) {
            const int before = second ? info.getBonusQirBeforeStageCount(i) : info.getBonusBeforeStageCount(i);
            if (second) {
                info.setBonusQirCount(i, before);
            } else {
                info.setBonusCount(i, before);
            }
            bonusSlots[i].count = before;
            bonusSlots[i].inFlight = 0;
        }
        slideOffset = 300.0f;
        slideProgress = 1.0f;
        sunEnergy.Reset(0.0f);
        for (SunSector& sector : sunSectors) {
            sector.value = 0;
            sector.active = false;
        }
        collectedPieces = 0;
        scoreDisplay.Reset(second ? 0.0f : static_cast<float>(info.getLastScore()));
        levelTimer.Reset(0.0f);
        levelTimer.SetTarget(timeToLevel);
        frameAlpha = 0.0f;
        fadeTimer = -1.8f;
        const bool built = BuildCells(level, second);
        // Every cell, those just built too, starts hidden and flips in.
        for (auto& column : cells) {
            for (Match3Cell& cell : column) {
                cell.appear = 0;
                cell.removalDelay = 0.0f;
            }
        }
        if (built) {
            info.StartLevelRow();
            info.SetLevelStatValue("Time", NumberText(timeToLevel));
            RemoveInitialRuns();
        }
    } else {
        // 16. A saved field.
        tutorialDelay = 3.0f;
        restartQuestPending = true;
        for (int i = 0; i < kHeldBonusCount; ++i) {
            bonusSlots[i].count = second ? info.getBonusQirCount(i) : info.getBonusCount(i);
            bonusSlots[i].inFlight = 0;
        }
        slideOffset = slideProgress = 0.0f;
        frameAlpha = 1.0f;
        levelLoaded = RestoreField(saved);
        fieldChanged = true;
    }

    // 17, 18, 19.
    fieldOrigin = CentredFieldOrigin(fieldWidth, fieldHeight);
    BuildBackgroundTiles();
    BuildFrame();
    RecordColumnTops();
    // 20, 21, 22.
    QueueLoadTutorials();
    if (second) {
        const int stage = info.getBonusStage();
        const int number = info.getBonusLevel();
        size_t index = 0;
        if (info.IsBonusLevelComplete(stage, number)) {
            index = 4;
        } else {
            index = static_cast<size_t>(std::min(info.GetBonusLevelLoses(stage, number), 3));
        }
        bonusChipChance = index > 0 && index < bonusFactors.size() ? bonusFactors[index] : 0.0f;
    }
    collectingScale = collectingProgress = 0.0f;
    collectingArtefact = false;
}

bool Match3::IsPlayable(const Match3LevelEntry& level, const std::string& levelName) const
{
    if (!level.valid) {
        return false;
    }
    // Without a catalogue, or at a place of the level lists that names no
    // artefact, the field plays without one (as its own tests and the
    // benchmarks do); an artefact the level names must be in the catalogue
    // and every element of it laid out as a piece, or the level can never
    // be won.
    const std::string id = info.GetCurrentArtefactId();
    if (artefactCatalogue.GetCount() == 0 || id.empty()) {
        return true;
    }
    const int index = artefactCatalogue.FindIndex(id);
    const std::string where = levelFile + ", entry \"" + levelName + "\": ";
    // An id the catalogue does not hold may have been looked up already
    // (the artefact panel asks for the level's artefact first), which files
    // it under the first artefact's index: the artefact found must be it.
    if (index < 0 || artefactCatalogue.GetArtefactAt(index).GetId() != id) {
        LogError(kLoadLogTitle, where + "its artefact \"" + id + "\" is not in the catalogue");
        return false;
    }
    const int elements = artefactCatalogue.GetArtefactAt(index).GetElementCount();
    if (CountLevelPieces(level) < elements) {
        LogError(kLoadLogTitle, where + LevelPiecesFault(level, id, elements) + ": it can never be won");
        return false;
    }
    return true;
}

bool Match3::BuildCells(const Match3LevelEntry& level, bool second)
{
    // A fresh level starts from an empty grid, whatever came before.
    ReleaseCells();
    if (!level.valid) {
        return false;
    }
    const std::string collected = second ? info.GetBonusLevelCollectedBonuses() : std::string();
    const int appearMode = 1 + shared.random->Int(4);
    const int elementCount
        = artefactIndex >= 0 ? artefactCatalogue.GetArtefactAt(artefactIndex).GetElementCount() : 0;
    int pieces = 0;
    // Reading order: the first line (the top row) first, left to right.
    for (int row = level.height - 1; row >= 0; --row) {
        for (int column = 0; column < level.width; ++column) {
            const char c = level.layout[column][row];
            Match3Cell& cell = cells[column][row];
            int kind = 0;
            int cover = CoverNone;
            bool random = false;
            switch (c) {
            case '0':
                cell.state = CellOutside;
                continue;
            case '*':
                cell.state = CellBlock;
                continue;
            case '1':
            case 'V':
                random = true;
                break;
            case '-':
                random = true;
                cover = CoverLock;
                break;
            case '+':
                random = true;
                cover = CoverDoubleLock;
                break;
            case 'Z':
                random = true;
                cover = CoverIce;
                break;
            case 'X':
                random = true;
                cover = CoverDoubleIce;
                break;
            case 'M':
                kind = ChipDebris;
                break;
            case 'L':
                kind = ChipFlash;
                break;
            case 'B':
                kind = ChipBomb;
                break;
            case 'R':
                kind = ChipSwaper;
                break;
            case 'T':
                kind = ChipTime;
                break;
            case 'A':
                if (pieces >= elementCount) {
                    LogError(kLoadLogTitle,
                        levelFile + ", entry \"" + info.getLevelFileName() + "\": piece "
                            + std::to_string(pieces + 1) + " is past the artefact's "
                            + std::to_string(elementCount) + " elements; the cell gets a random chip");
                    random = true;
                } else {
                    kind = ChipFirstPiece - pieces;
                }
                ++pieces;
                break;
            default:
                continue; // the cell is left as it is
            }
            cell.state = CellPlayable;
            int serial = 0;
            if (second && !random && kind <= ChipFlash && kind >= ChipTime) {
                serial = ++bonusChipSerial;
                if (BonusSerialCollected(collected, serial)) {
                    random = true;
                }
            }
            if (random) {
                cell.chip = Chip::CreateRandom(shared, column, row, appearMode);
            } else {
                cell.chip = Chip::Create(shared, kind, column, row, appearMode);
            }
            if (cell.chip) {
                if (cover != CoverNone && cell.chip->kind >= 0) {
                    cell.chip->SetCover(cover);
                }
                if (serial > 0 && !random) {
                    cell.chip->bonusSerial = serial;
                }
            }
        }
    }
    levelLoaded = true;
    return true;
}

void Match3::LoadArtefactPictures()
{
    info.setPieces(0);
    artefactIndex = -1;
    if (artefactCatalogue.GetCount() == 0) {
        return;
    }
    const std::string id = info.GetCurrentArtefactId();
    artefactIndex = artefactCatalogue.FindIndex(id);
    if (artefactIndex < 0) {
        LogError(kLoadLogTitle, "the level's artefact \"" + id + "\" is not in the catalogue");
        return;
    }
    ArtefactPicture& artefact = artefactCatalogue.GetArtefactAt(artefactIndex);
    artefact.LoadTextures();
    artefact.LoadElementTextures();
}

void Match3::BuildBackgroundTiles()
{
    constexpr float kStep = 1.0f / static_cast<float>(kFieldSize);
    backgroundTiles.assign(kFieldSize, std::vector<TileRect>(kFieldSize));
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            TileRect& tile = backgroundTiles[column][row];
            tile.u0 = static_cast<float>(column * kCellSize) / 440.0f;
            tile.u1 = tile.u0 + kStep;
            tile.v0 = static_cast<float>(row * kCellSize) / 440.0f;
            tile.v1 = tile.v0 + kStep;
        }
    }
}

void Match3::QueueLoadTutorials()
{
    auto queue = [this](const char* name, int mode, float x, float y) {
        if (!IsTutorialSuppressed(name)) {
            TutorialRequest request;
            request.name = name;
            request.x = x;
            request.y = y;
            request.mode = mode;
            tutorialQueue.push_back(request);
        }
    };
    queue("TutorialMatch3", 2, 0.0f, 0.0f);
    struct Feature {
        const char* name;
        bool (*has)(const Match3Cell& cell);
    };
    static const Feature features[] = {
        { "TutorialIce", [](const Match3Cell& c) { return c.chip && c.chip->cover == CoverIce; } },
        { "TutorialDoubleIce", [](const Match3Cell& c) { return c.chip && c.chip->cover == CoverDoubleIce; } },
        { "TutorialLock", [](const Match3Cell& c) { return c.chip && c.chip->cover == CoverLock; } },
        { "TutorialDoubleLock", [](const Match3Cell& c) { return c.chip && c.chip->cover == CoverDoubleLock; } },
        { "TutorialDerbis", [](const Match3Cell& c) { return c.chip && c.chip->kind == ChipDebris; } },
        { "TutorialTimeBonus", [](const Match3Cell& c) { return c.chip && c.chip->kind == ChipTime; } },
        { "TutorialLight", [](const Match3Cell& c) { return c.chip && c.chip->kind == ChipFlash; } },
        { "TutorialBomb", [](const Match3Cell& c) { return c.chip && c.chip->kind == ChipBomb; } },
        { "TutorialReshaffle", [](const Match3Cell& c) { return c.chip && c.chip->kind == ChipSwaper; } },
        { "TutorialBlock", [](const Match3Cell& c) { return c.state == CellBlock; } },
    };
    for (const Feature& feature : features) {
        bool found = false;
        Point last;
        for (int column = 0; column < kFieldSize; ++column) {
            for (int row = 0; row < kFieldSize; ++row) {
                if (feature.has(cells[column][row])) {
                    found = true;
                    last = Point(column, row);
                }
            }
        }
        if (found) {
            queue(feature.name, 0, static_cast<float>(fieldOrigin.x + last.x * kCellSize + 20),
                static_cast<float>(fieldOrigin.y + (last.y + 1) * kCellSize));
        }
    }
}
