// What the active player's record remembers of the level being played: the
// artefacts and elements found, the tutorials, the one-time tips and the
// saved match-3 field.
#include "state/game_info.h"

namespace {

// Bonus match-3 levels award no artefacts of their own: their list is the
// record's bonus list, which stays empty.
const char* const kBonusMatch3 = "BonusMatch3";

} // namespace

void GameInfo::AddFoundArtefact(const std::string& id)
{
    // Finding an artefact ends the hidden-object tutorial.
    if (!Active().isTrainedISpy) {
        FinishISpyTraining();
    }
    Active().artefactsFound.push_back(id);
}

std::vector<std::string>& GameInfo::GetFoundArtefacts()
{
    PlayerInfo& player = Active();
    return player.currentGameType == kBonusMatch3 ? player.bonusArtefactsFound : player.artefactsFound;
}

void GameInfo::AddFoundElement(const std::string& artefactId, int element)
{
    PlayerInfo& player = Active();
    const std::pair<std::string, int> found(artefactId, element);
    if (player.currentGameType == "ISpy") {
        (player.isTrainedISpy ? player.elementsFound : player.trainingElementsFound).insert(found);
    } else if (player.currentGameType == "Bonus") {
        player.elementsFound.insert(found);
    }
}

bool GameInfo::IsElementFound(const std::string& artefactId, int element)
{
    return Active().elementsFound.count(std::make_pair(artefactId, element)) != 0;
}

void GameInfo::FinishISpyTraining()
{
    PlayerInfo& player = Active();
    player.isTrainedISpy = true;
    // What the tutorial found is what the level found; a tutorial that
    // found nothing leaves the level's finds alone.
    if (!player.trainingElementsFound.empty()) {
        player.elementsFound = player.trainingElementsFound;
        player.trainingElementsFound.clear();
    }
}

void GameInfo::ClearSavedData()
{
    PlayerInfo& player = Active();
    player.artefactsFound.clear();
    player.elementsFound.clear();
    player.trainingElementsFound.clear();
    player.usedArtefacts.clear();
    player.isTrainedISpy = false;
    player.isTrainedBonus = false;
    player.isTrainedBonusCrystal = false;
}

bool GameInfo::IsFirstLevelOfGame()
{
    const PlayerInfo& player = Active();
    return player.stage == 1 && player.cycle == 1;
}

void GameInfo::KillShowHints()
{
    PlayerInfo& player = Active();
    player.shownHints.clear();
    player.isArtefactSwapped = false;
    player.needShowMapAltarTip = false;
}

void GameInfo::SetMatch3State(
    const std::string& artefactBegin, const std::string& sunEnergy, const std::string& time, const std::string& score)
{
    SavedMatch3State& saved = Active().match3State;
    saved.artefactBegin = artefactBegin;
    saved.sunEnergyText = sunEnergy;
    saved.timeText = time;
    saved.scoreText = score;
}

std::string GameInfo::GetAdvertisementLink(const std::string& name) const
{
    const auto found = advertisingLinks.find(name);
    return found != advertisingLinks.end() ? found->second : std::string();
}
