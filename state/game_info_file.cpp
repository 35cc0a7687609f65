// The game-state file: checking it against the default, loading it and
// saving it without ever losing the players' progress.
#include "state/game_info.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "state/durable_file.h"
#include "state/player_names.h"
#include "state/state_numbers.h"
#include "state/state_xml_printer.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

const char* const kDefaultFile = "GameInfoDefault.xml";
const char* const kLinksFile = "../screenbranding/advertisement/klv_links.xml";
const char* const kSaveFailed = "Can't save game info";
// A version text from a file goes into a file name; keep it short.
const size_t kMaxTagVersion = 32;

std::string UserFilePath()
{
    return PathUtils::GetBaseFolder() + "GameInfo.xml";
}

std::string RootVersion(const XMLDocument& doc)
{
    const XMLElement* root = doc.RootElement();
    const char* text = root != nullptr ? root->Attribute("version") : nullptr;
    return text != nullptr ? text : "";
}

// Why a root element is not a game state as a save writes it, empty when it
// is one: every save has the list of profiles, empty or not. A well-formed
// file without it (another program's, or one cut down by hand) would start a
// fresh player and, once saved, push the last good save out of the backup.
// The root's name is the file's own: it is neither checked nor changed.
std::string NotAGameState(const XMLElement& root)
{
    if (root.FirstChildElement("Profiles") == nullptr) {
        return "holds no profiles";
    }
    return std::string();
}

std::string ErrorText(const XMLDocument& doc)
{
    const char* text = doc.ErrorStr();
    return text != nullptr ? text : "";
}

const char* TimeModeText(int mode)
{
    switch (mode) {
    case ScreensaverOptions::RealTime:
        return "RealTime";
    case ScreensaverOptions::FastTime:
        return "FastTime";
    default:
        return nullptr;
    }
}

const char* RainModeText(int mode)
{
    switch (mode) {
    case ScreensaverOptions::Never:
        return "Never";
    case ScreensaverOptions::Sometimes:
        return "Sometimes";
    case ScreensaverOptions::Always:
        return "Always";
    default:
        return nullptr;
    }
}

void ReadScreensaverOptions(const XMLElement* e, ScreensaverOptions& options)
{
    ReadXmlBool(e, "ssEnable", options.ssEnable);
    options.ssEnable = true;
    std::string text;
    if (ReadXmlString(e, "timeMode", text)) {
        for (int mode : { ScreensaverOptions::RealTime, ScreensaverOptions::FastTime }) {
            if (text == TimeModeText(mode)) {
                options.timeMode = mode;
            }
        }
    }
    if (ReadXmlString(e, "rainMode", text)) {
        for (int mode :
            { ScreensaverOptions::Never, ScreensaverOptions::Sometimes, ScreensaverOptions::Always }) {
            if (text == RainModeText(mode)) {
                options.rainMode = mode;
            }
        }
    }
    if (const XMLElement* backgrounds = e->FirstChildElement("Backgrounds")) {
        const XMLElement* b = backgrounds->FirstChildElement("Background");
        for (int stage = 0; stage < kStageCount && b != nullptr; ++stage, b = b->NextSiblingElement()) {
            ReadXmlBool(b, "enabled", options.backgroundEnabled[stage]);
        }
    }
    ReadStateInt(e, "musicVolume", options.musicVolume);
    ReadStateInt(e, "environmentVolume", options.environmentVolume);
    // A volume out of range would be played and saved back as it is.
    options.musicVolume = ClampedVolume(options.musicVolume);
    options.environmentVolume = ClampedVolume(options.environmentVolume);
}

void WriteScreensaverOptions(XMLElement* e, const ScreensaverOptions& options)
{
    WriteTrueFalse(e, "ssEnable", options.ssEnable);
    if (const char* text = TimeModeText(options.timeMode)) {
        e->SetAttribute("timeMode", text);
    }
    if (const char* text = RainModeText(options.rainMode)) {
        e->SetAttribute("rainMode", text);
    }
    e->SetAttribute("musicVolume", options.musicVolume);
    e->SetAttribute("environmentVolume", options.environmentVolume);
    XMLElement* backgrounds = e->InsertNewChildElement("Backgrounds");
    for (bool enabled : options.backgroundEnabled) {
        WriteTrueFalse(backgrounds->InsertNewChildElement("Background"), "enabled", enabled);
    }
}

// Gives an unreadable or foreign user file a name of its own, so that it is
// never overwritten and can still be looked at.
bool SetUserFileAside(const std::string& path, const std::string& tag)
{
    std::string error;
    const std::string aside = SetFileAside(path, tag, error);
    if (aside.empty()) {
        LogError("Can't set aside GameInfo.xml", error);
        return false;
    }
    LogError("GameInfo.xml set aside", aside);
    return true;
}

// The name with the first number from 2 on that is not taken, no longer
// than a name keeps on load, so that the next load finds it as saved.
template <class Taken> std::string FreeProfileName(const std::string& name, Taken taken)
{
    for (int n = 2;; ++n) {
        const std::string number = " " + ToString(n);
        const std::string candidate = CutPlayerName(name, kLongestPlayerName - number.size()) + number;
        if (!taken(candidate)) {
            return candidate;
        }
    }
}

// The name each profile is written under, by the name it is filed under.
// A name that XML cannot hold as it is (a control character, bytes that
// are no UTF-8) is written with "?" in their place, so two profiles could
// be written under one name, and the next load would file the second as
// another ("... 2") and take the active player's name for the first. A
// profile whose name is written as it is keeps it; any other is written as
// the writer writes its name, or, when another profile is written so, with
// the first free number after it; each such name is logged.
std::map<std::string, std::string> WrittenProfileNames(const std::map<std::string, PlayerInfo>& profiles)
{
    std::map<std::string, std::string> written;
    std::set<std::string> taken;
    for (const auto& [filed, record] : profiles) {
        if (XmlWritableText(record.name) == record.name && taken.insert(record.name).second) {
            written.emplace(filed, record.name);
        }
    }
    for (const auto& [filed, record] : profiles) {
        if (written.count(filed) != 0) {
            continue;
        }
        const std::string writable = XmlWritableText(record.name);
        std::string name = writable;
        if (taken.count(name) != 0) {
            name = FreeProfileName(writable, [&taken](const std::string& n) { return taken.count(n) != 0; });
        }
        taken.insert(name);
        written.emplace(filed, name);
        const StateReadingPlayer writing(XmlUnwritableBytesShown(record.name));
        std::string why;
        if (writable != record.name) {
            why = "XML cannot hold some of its bytes, which are written as \"?\"";
        }
        if (name != writable) {
            why += (why.empty() ? "" : ", and ") + std::string("another player's name is written as \"")
                + writable + "\"";
        }
        LogStateProblem("the name is written as \"" + name + "\" (" + why + ")");
    }
    return written;
}

// Cuts the names of a game-state file that no player could have typed,
// logging each name cut once, however many places hold it. Every other
// name is read as saved.
class NameCutter {
public:
    std::string operator()(const std::string& name)
    {
        const std::string cut = CutPlayerName(name, kLongestPlayerName);
        if (cut != name && m_logged.insert(name).second) {
            // The log names the player by the name's start alone.
            LogError("Game info",
                "a player's name of " + ToString(static_cast<int>(name.size())) + " bytes is cut to its first "
                    + ToString(static_cast<int>(cut.size())) + ": \"" + CutPlayerName(cut, kLoggedNameStart)
                    + "...\"");
        }
        return cut;
    }

private:
    static constexpr size_t kLoggedNameStart = 40;
    std::set<std::string> m_logged;
};

std::string VersionTag(const std::string& version)
{
    return "version-" + SafeFileNamePart(version.substr(0, kMaxTagVersion));
}

// The version and root name of a backup brought back.
struct RestoredBackup {
    std::string version;
    std::string rootName;
};

// Brings the backup back as the user file when it holds a state this
// program loads (of the default's version, or of any when there is no
// default). A user file that cannot stay (asideTag) is first copied aside
// and then replaced in one rename: at every instant one of the two is in
// place and the backup is untouched, so a kill loses nothing. A backup that
// cannot be used is set aside, so that no save replaces it.
bool RestoreBackup(const std::string& path, const std::string& asideTag, const std::string& version,
    bool anyVersion, RestoredBackup& restored)
{
    const std::string backupPath = path + ".bak";
    if (!FileExists(backupPath)) {
        return false;
    }
    std::string text;
    XMLDocument backup;
    std::string why;
    if (!ReadWholeFile(backupPath, text)) {
        LogError("Can't read the backup of GameInfo.xml", backupPath);
        return false;
    }
    if (backup.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        why = "unreadable";
        LogError("Can't load the backup of GameInfo.xml", backupPath + ": " + ErrorText(backup));
    } else if (backup.RootElement() == nullptr) {
        why = "unreadable";
        LogError("Can't load the backup of GameInfo.xml", backupPath + " holds no root element");
    } else if (const std::string notState = NotAGameState(*backup.RootElement()); !notState.empty()) {
        why = "unreadable";
        LogError("Can't load the backup of GameInfo.xml", backupPath + " " + notState);
    } else if (!anyVersion && RootVersion(backup) != version) {
        why = VersionTag(RootVersion(backup));
        LogError("The backup of GameInfo.xml is of another version", backupPath);
    }
    std::string error;
    if (!why.empty()) {
        const std::string aside = SetFileAside(backupPath, why, error);
        if (aside.empty()) {
            LogError("Can't set aside the backup of GameInfo.xml", error);
        } else {
            LogError("The backup of GameInfo.xml set aside", aside);
        }
        return false;
    }
    if (!asideTag.empty()) {
        const std::string aside = CopyFileAside(path, asideTag, error);
        if (aside.empty()) {
            LogError("Can't set aside GameInfo.xml", error);
            return false;
        }
        LogError("GameInfo.xml set aside", aside);
    }
    if (!WriteFileDurably(path, text, error)) {
        LogError("Can't restore GameInfo.xml from its backup", error);
        return false;
    }
    LogError("GameInfo.xml restored from", backupPath);
    restored.version = RootVersion(backup);
    restored.rootName = backup.RootElement()->Name();
    return true;
}

} // namespace

void GameInfo::Init()
{
    XMLDocument defaultDoc;
    std::string error;
    const bool defaultLoaded = LoadXmlFile(defaultDoc, kDefaultFile, error);
    if (defaultLoaded) {
        version = RootVersion(defaultDoc);
        m_rootName = defaultDoc.RootElement()->Name();
    } else {
        LogError("Can't load GameInfoDefault.xml", error);
    }

    const std::string path = UserFilePath();
    // Where the game state is kept, for whoever reads the log; nothing failed.
    GetLog().Message("Game state: " + path);
    m_userFileBlocked = false;

    // The name under which a user file that cannot stay is set aside; empty
    // while there is none.
    std::string asideTag;
    if (FileExists(path)) {
        XMLDocument user;
        const bool loaded = LoadXmlFile(user, path, error);
        const std::string notState = loaded ? NotAGameState(*user.RootElement()) : "";
        if (!loaded || !notState.empty()) {
            LogError("Can't load existing user GameInfo.xml", loaded ? path + " " + notState : error);
            asideTag = "unreadable";
        } else {
            const std::string userVersion = RootVersion(user);
            if (!defaultLoaded) {
                // Without a default there is nothing to migrate to: keep the
                // players' file, and save it back in its own version.
                version = userVersion;
                m_rootName = user.RootElement()->Name();
                return;
            }
            if (userVersion == version) {
                return;
            }
            asideTag = VersionTag(userVersion);
        }
    }

    // The user file is missing or cannot stay: the last good save comes
    // before the defaults.
    RestoredBackup restored;
    if (RestoreBackup(path, asideTag, version, !defaultLoaded, restored)) {
        if (!defaultLoaded) {
            version = restored.version;
            m_rootName = restored.rootName;
        }
        return;
    }
    if (!asideTag.empty() && !SetUserFileAside(path, asideTag)) {
        // A file of another version is still readable: it is loaded as it
        // is and saved back. An unreadable one must never be overwritten.
        m_userFileBlocked = asideTag == "unreadable";
        return;
    }

    if (!defaultLoaded) {
        LogError("Critical error: can't load both default and user game info\n");
        return;
    }
    tinyxml2::XMLPrinter printer;
    defaultDoc.Print(&printer);
    if (!WriteFileDurably(path, printer.CStr(), error)) {
        LogError("Can't write GameInfo.xml", error);
    }
}

void GameInfo::LoadGameState()
{
    LoadAdvertisementLinks();
    Init();
    for (const auto* loader :
        { &loaders.levelMap, &loaders.music, &loaders.gameplayConst, &loaders.difficulty }) {
        if (*loader) {
            (*loader)(*this);
        }
    }

    const std::string path = UserFilePath();
    std::string error;
    if (!LoadXmlFile(stateDocument, path, error)) {
        LogError("Failed to load game info", error);
        stateDocument.Clear();
        // A file that is there but cannot be read must not be overwritten by
        // the next save.
        if (!m_userFileBlocked && FileExists(path) && !SetUserFileAside(path, "unreadable")) {
            m_userFileBlocked = true;
        }
        return;
    }
    ReadStateDocument();
}

void GameInfo::ReadStateDocument()
{
    const XMLElement* root = stateDocument.RootElement();
    // The players' records are the file's now.
    m_resultAwaitsEntry = false;

    // The profiles see the option "saveStat" as it was before this load.
    const StatLogSettings logs = GetStatLogSettings();
    // A name no player could have typed (a file edited by hand) would be
    // drawn, logged and compared at full length wherever the game names
    // the player.
    NameCutter cutName;
    // Each saved name, as saved, and the names its profiles are filed under
    // (cut, or renamed as a second of its name), in the file's order; the
    // first profile of a saved name is the one the name stands for.
    std::map<std::string, std::vector<std::string>> filedAs;
    ResetPlayerLookup();
    profiles.clear();
    if (const XMLElement* list = root->FirstChildElement("Profiles")) {
        for (const XMLElement* p = list->FirstChildElement("Player"); p != nullptr;
             p = p->NextSiblingElement()) {
            PlayerInfo record { std::string() };
            record.Read(p, logs);
            const std::string saved = record.name;
            record.name = cutName(record.name);
            // A second profile of a name would be lost at the next save.
            if (profiles.count(record.name) != 0) {
                const std::string name = FreeProfileName(
                    record.name, [this](const std::string& n) { return profiles.count(n) != 0; });
                LogError("Game info", "a second player named \"" + record.name + "\" is kept as \"" + name + "\"");
                record.name = name;
            }
            filedAs[saved].push_back(record.name);
            profiles.emplace(record.name, record);
        }
    }

    // A uid names one player in the hi-scores: a result of one of several
    // players with one uid replaces the entry of another.
    std::map<int, std::string> uidOwners;
    for (const auto& [name, record] : profiles) {
        const auto [owner, first] = uidOwners.emplace(record.uid, name);
        if (!first) {
            const StateReadingPlayer reading(name);
            LogStateProblem("the uid " + ToString(record.uid) + " is also that of player \""
                + ShownPlayerName(owner->second) + "\"; a result of either replaces the other's hi-score");
        }
    }

    // The active player is the profile the file names, under the name it is
    // filed under now: two long names that are one once cut are two
    // profiles, and the name cut on its own would stand for the first.
    ReadXmlString(root->FirstChildElement("ActivePlayer"), "name", activePlayerName);
    if (const auto filed = filedAs.find(activePlayerName); filed != filedAs.end()) {
        const std::vector<std::string>& players = filed->second;
        // Names that read as one (a hand-edited name holding a NUL
        // character, "A&#0;B", which the reader ends at), or one name saved
        // twice: the name stands for the first of them. The others' names
        // are logged as they are kept.
        if (players.size() > 1) {
            LogError("Game info",
                ToString(static_cast<int>(players.size())) + " players are saved as \""
                    + ShownPlayerName(filed->first)
                    + "\" (their names read as one): the active player, saved under that name, is taken to be "
                      "the first of them in the file, \""
                    + ShownPlayerName(players.front()) + "\"");
        }
        activePlayerName = players.front();
    } else {
        activePlayerName = cutName(activePlayerName);
    }
    GetLog().ColoredError("Select player on load", "Green", activePlayerName);
    // Progress made on a record no profile holds would never be saved. With
    // no profile at all the state is that of a first start, which makes the
    // first player.
    if (profiles.count(activePlayerName) == 0) {
        const std::string chosen = profiles.empty() ? std::string() : profiles.begin()->first;
        if (!profiles.empty() || !activePlayerName.empty()) {
            LogError("Game info",
                "no player named \"" + activePlayerName + "\"; the active player is \"" + chosen + "\"");
        }
        activePlayerName = chosen;
    }

    numberISplash = 0;
    if (const XMLElement* o = root->FirstChildElement("Options")) {
        ReadXmlBool(o, "fullscreen", fullscreen);
        ReadXmlBool(o, "raitingDisabled", raitingDisabled);
        ReadXmlBool(o, "newGameIsStarted", newGameIsStarted);
        ReadXmlBool(o, "showSubscribe", showSubscribe);
        ReadStateCount(o, "subscribeShowsCounter", subscribeShowsCounter);
        ReadStateCount(o, "bannerNumber", bannerNumber);
        ReadXmlBool(o, "ratingIsShowed", ratingIsShowed);
        ReadStateFloat(o, "raitingTimer", raitingTimer, 0.0f, static_cast<float>(kMostSavedCount));
        ReadStateInt(o, "environment", environmentVolume);
        ReadStateInt(o, "sound", soundVolume);
        ReadStateInt(o, "music", musicVolume);
        environmentVolume = ClampedVolume(environmentVolume);
        soundVolume = ClampedVolume(soundVolume);
        musicVolume = ClampedVolume(musicVolume);
        ReadXmlBool(o, "customCursor", customCursor);
        ReadTrueFalse(o, "dev", dev);
        ReadTrueFalse(o, "saveStat", saveStat);
        ReadTrueFalse(o, "autoChangeDif", autoChangeDif);
        ReadStateCount(o, "numberISplash", numberISplash);
        ReadStateCount(o, "oldNumOfChests", oldNumOfChests);
        ReadXmlBool(o, "showNewChestBage", showNewChestBage);
    }

    hiScores.clear();
    if (const XMLElement* list = root->FirstChildElement("HiScores")) {
        for (const XMLElement* h = list->FirstChildElement("HiScoresElem"); h != nullptr;
             h = h->NextSiblingElement()) {
            HiScoresElem entry;
            entry.stage = 1;
            entry.round = 1;
            ReadXmlString(h, "name", entry.name);
            entry.name = cutName(entry.name);
            ReadStateCount(h, "score", entry.score);
            ReadStateInt(h, "uid", entry.uid);
            ReadStateInt(h, "cycle", entry.cycle, 1, kMostSavedPlace);
            ReadStateStage(h, "stage", entry.stage);
            ReadStateInt(h, "round", entry.round, 1, kMostSavedPlace);
            hiScores.push_back(entry);
        }
    }
    // The table is kept best first and no longer than its length: an entry
    // out of place would stay where the next result goes.
    const auto better = [](const HiScoresElem& a, const HiScoresElem& b) { return a.score > b.score; };
    if (!std::is_sorted(hiScores.begin(), hiScores.end(), better) || hiScores.size() > kHiScoreCount) {
        LogError("Game info", "the hi-scores were out of order or longer than " + ToString(static_cast<int>(kHiScoreCount))
            + " entries; they are sorted and cut");
        std::stable_sort(hiScores.begin(), hiScores.end(), better);
        if (hiScores.size() > kHiScoreCount) {
            hiScores.resize(kHiScoreCount);
        }
    }

    // A result replaces the first entry of its uid alone.
    std::map<int, size_t> uidPlaces;
    for (size_t i = 0; i < hiScores.size(); ++i) {
        const auto [first, added] = uidPlaces.emplace(hiScores[i].uid, i);
        if (!added) {
            LogError("Game info",
                "the hi-score entry " + ToString(static_cast<int>(i + 1)) + " (\"" + ShownPlayerName(hiScores[i].name)
                    + "\") has the uid " + ToString(hiScores[i].uid) + " of entry "
                    + ToString(static_cast<int>(first->second + 1)) + " (\"" + ShownPlayerName(hiScores[first->second].name)
                    + "\")");
        }
    }

    if (const XMLElement* ss = root->FirstChildElement("ScreensaverOptions")) {
        ReadScreensaverOptions(ss, ssOptions);
    }

    loadCallsNumber = 950;
    ReadStateCount(root->FirstChildElement("LoadScreenData"), "callsNumber", loadCallsNumber);

    if (const XMLElement* pricing = root->FirstChildElement("Pricing")) {
        storePriceTable.storePricesLoaded = true;
        const XMLElement* store = pricing->FirstChildElement("Store");
        const XMLElement* price = store != nullptr ? store->FirstChildElement("Price") : nullptr;
        for (int i = 0; i < StorePriceTable::kCount && price != nullptr;
             ++i, price = price->NextSiblingElement()) {
            ReadStateInt(price, "regular", storePriceTable.prices[i]);
        }
    }

    ReadXmlString(root->FirstChildElement("klvItem"), "url", klvItemUrl);
}

void GameInfo::SaveGameState()
{
    if (!saveEnabled) {
        return;
    }
    const std::string path = UserFilePath();
    if (m_userFileBlocked) {
        const std::string why = path + " could not be read nor set aside; it is left as it is";
        LogError(kSaveFailed, why);
        SayOnStandardError(std::string(kSaveFailed) + ": " + why);
        return;
    }
    // A save that holds a won level before its results' OK holds its place
    // in the hi-scores too, with the figures saved.
    if (m_resultAwaitsEntry) {
        EnterActiveResult();
    }
    BuildStateDocument();
    StateXmlPrinter printer;
    stateDocument.Print(&printer);
    std::string error;
    std::string backupError;
    const bool saved = ReplaceFileKeepingBackup(path, printer.CStr(), error, backupError,
        [](const XMLElement& root) { return NotAGameState(root).empty(); });
    if (!backupError.empty()) {
        LogError("Can't keep a backup of game info", backupError);
    }
    if (!saved) {
        // The log may be what cannot be written either.
        LogError(kSaveFailed, error);
        SayOnStandardError(std::string(kSaveFailed) + ": " + error);
    }
}

void GameInfo::BuildStateDocument()
{
    XMLElement* root = stateDocument.RootElement();
    if (root == nullptr) {
        stateDocument.Clear();
        stateDocument.InsertEndChild(stateDocument.NewDeclaration());
        root = stateDocument.NewElement(m_rootName.c_str());
        stateDocument.InsertEndChild(root);
    }
    root->DeleteChildren();
    root->SetAttribute("version", version.c_str());

    const StatLogSettings logs = GetStatLogSettings();
    const std::map<std::string, std::string> written = WrittenProfileNames(profiles);
    XMLElement* list = root->InsertNewChildElement("Profiles");
    for (const auto& [filed, record] : profiles) {
        XMLElement* player = list->InsertNewChildElement("Player");
        record.Write(player, logs);
        player->SetAttribute("name", written.at(filed).c_str());
    }

    // A profile renamed in this run, or whose name cannot be written as it
    // is, is written under another name, which the selection must follow.
    const auto active = written.find(activePlayerName);
    root->InsertNewChildElement("ActivePlayer")
        ->SetAttribute("name", active != written.end() ? active->second.c_str() : ActiveRecordName().c_str());

    XMLElement* o = root->InsertNewChildElement("Options");
    WriteTrueFalse(o, "fullscreen", fullscreen);
    WriteTrueFalse(o, "raitingDisabled", raitingDisabled);
    WriteTrueFalse(o, "newGameIsStarted", newGameIsStarted);
    WriteTrueFalse(o, "showSubscribe", showSubscribe);
    o->SetAttribute("subscribeShowsCounter", subscribeShowsCounter);
    o->SetAttribute("bannerNumber", bannerNumber);
    o->SetAttribute("ratingIsShowed", ratingIsShowed ? 1 : 0);
    o->SetAttribute("raitingTimer", ClampedTruncate(raitingTimer));
    o->SetAttribute("environment", environmentVolume);
    o->SetAttribute("sound", soundVolume);
    o->SetAttribute("music", musicVolume);
    o->SetAttribute("customCursor", customCursor ? 1 : 0);
    WriteTrueFalse(o, "dev", dev);
    WriteTrueFalse(o, "saveStat", saveStat);
    WriteTrueFalse(o, "autoChangeDif", autoChangeDif);
    o->SetAttribute("numberISplash", numberISplash);
    o->SetAttribute("oldNumOfChests", static_cast<int>(bonusBoxes.size()));
    WriteTrueFalse(o, "showNewChestBage", showNewChestBage);

    XMLElement* scores = root->InsertNewChildElement("HiScores");
    for (const HiScoresElem& entry : hiScores) {
        XMLElement* h = scores->InsertNewChildElement("HiScoresElem");
        h->SetAttribute("name", entry.name.c_str());
        h->SetAttribute("score", entry.score);
        h->SetAttribute("uid", entry.uid);
        h->SetAttribute("cycle", entry.cycle);
        h->SetAttribute("stage", entry.stage);
        h->SetAttribute("round", entry.round);
    }

    // A screensaver run draws no loading frames; it keeps the count of the
    // last normal start.
    root->InsertNewChildElement("LoadScreenData")
        ->SetAttribute("callsNumber", isScreensaver ? loadCallsNumber : loadCallsCounted);

    WriteScreensaverOptions(root->InsertNewChildElement("ScreensaverOptions"), ssOptions);

    if (storePriceTable.storePricesLoaded) {
        XMLElement* pricing = root->InsertNewChildElement("Pricing");
        XMLElement* store = pricing->InsertNewChildElement("Store");
        for (int price : storePriceTable.prices) {
            store->InsertNewChildElement("Price")->SetAttribute("regular", price);
        }
        XMLElement* treasure = pricing->InsertNewChildElement("Treasure");
        for (int i = 0; i < 6; ++i) {
            treasure->InsertNewChildElement("Price");
        }
    }

    if (!klvItemUrl.empty()) {
        root->InsertNewChildElement("klvItem")->SetAttribute("url", klvItemUrl.c_str());
    }
}

void GameInfo::LoadAdvertisementLinks()
{
    XMLDocument doc;
    std::string error;
    if (!LoadXmlFile(doc, kLinksFile, error)) {
        // The links are there only where a publisher put them.
        if (doc.ErrorID() != tinyxml2::XML_ERROR_FILE_NOT_FOUND) {
            LogError(std::string("Can't load ") + kLinksFile, error);
        }
        return;
    }
    for (const XMLElement* link = doc.RootElement()->FirstChildElement("Link"); link != nullptr;
         link = link->NextSiblingElement("Link")) {
        std::string name;
        std::string value;
        if (ReadXmlString(link, "name", name) && ReadXmlString(link, "value", value)) {
            advertisingLinks.emplace(name, value);
        }
    }
}
