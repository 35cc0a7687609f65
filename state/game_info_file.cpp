// The game-state file: checking it against the default, loading it and
// saving it without ever losing the players' progress.
#include "state/game_info.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "state/durable_file.h"
#include "state/state_numbers.h"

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

} // namespace

void GameInfo::Init()
{
    XMLDocument defaultDoc;
    const bool defaultLoaded = defaultDoc.LoadFile(kDefaultFile) == tinyxml2::XML_SUCCESS;
    if (defaultLoaded) {
        version = RootVersion(defaultDoc);
        m_rootName = defaultDoc.RootElement()->Name();
    } else {
        LogError("Can't load GameInfoDefault.xml", ErrorText(defaultDoc));
    }

    const std::string path = UserFilePath();
    LogError(path);
    m_userFileBlocked = false;

    if (FileExists(path)) {
        XMLDocument user;
        if (user.LoadFile(path.c_str()) == tinyxml2::XML_SUCCESS) {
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
            const std::string tag = "version-" + SafeFileNamePart(userVersion.substr(0, kMaxTagVersion));
            if (!SetUserFileAside(path, tag)) {
                // Still readable, so it is loaded as it is and saved back.
                return;
            }
        } else {
            LogError("Can't load existing user GameInfo.xml", ErrorText(user));
            if (!SetUserFileAside(path, "unreadable")) {
                m_userFileBlocked = true;
                return;
            }
            XMLDocument backup;
            if (backup.LoadFile((path + ".bak").c_str()) == tinyxml2::XML_SUCCESS
                && (RootVersion(backup) == version || !defaultLoaded)) {
                std::string text;
                std::string error;
                if (ReadWholeFile(path + ".bak", text) && WriteFileDurably(path, text, error)) {
                    LogError("GameInfo.xml restored from", path + ".bak");
                    if (!defaultLoaded) {
                        version = RootVersion(backup);
                        m_rootName = backup.RootElement()->Name();
                    }
                    return;
                }
                LogError("Can't restore GameInfo.xml from its backup", error);
            }
        }
    }

    if (!defaultLoaded) {
        LogError("Critical error: can't load both default and user game info\n");
        return;
    }
    tinyxml2::XMLPrinter printer;
    defaultDoc.Print(&printer);
    std::string error;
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
    if (stateDocument.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        LogError("Failed to load game info", ErrorText(stateDocument));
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

    // The profiles see the option "saveStat" as it was before this load.
    const StatLogSettings logs = GetStatLogSettings();
    ResetPlayerLookup();
    profiles.clear();
    if (const XMLElement* list = root->FirstChildElement("Profiles")) {
        for (const XMLElement* p = list->FirstChildElement("Player"); p != nullptr;
             p = p->NextSiblingElement()) {
            PlayerInfo record { std::string() };
            record.Read(p, logs);
            profiles.emplace(record.name, record);
        }
    }

    ReadXmlString(root->FirstChildElement("ActivePlayer"), "name", activePlayerName);
    GetLog().ColoredError("Select player on load", "Green", activePlayerName);

    numberISplash = 0;
    if (const XMLElement* o = root->FirstChildElement("Options")) {
        ReadXmlBool(o, "fullscreen", fullscreen);
        ReadXmlBool(o, "raitingDisabled", raitingDisabled);
        ReadXmlBool(o, "newGameIsStarted", newGameIsStarted);
        ReadXmlBool(o, "showSubscribe", showSubscribe);
        ReadStateInt(o, "subscribeShowsCounter", subscribeShowsCounter);
        ReadStateInt(o, "bannerNumber", bannerNumber);
        ReadXmlBool(o, "ratingIsShowed", ratingIsShowed);
        ReadXmlFloat(o, "raitingTimer", raitingTimer);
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
        ReadStateInt(o, "numberISplash", numberISplash);
        ReadStateInt(o, "oldNumOfChests", oldNumOfChests);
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
            ReadStateInt(h, "score", entry.score);
            ReadStateInt(h, "uid", entry.uid);
            ReadStateInt(h, "cycle", entry.cycle);
            ReadStateInt(h, "stage", entry.stage);
            ReadStateInt(h, "round", entry.round);
            hiScores.push_back(entry);
        }
    }

    if (const XMLElement* ss = root->FirstChildElement("ScreensaverOptions")) {
        ReadScreensaverOptions(ss, ssOptions);
    }

    loadCallsNumber = 950;
    ReadStateInt(root->FirstChildElement("LoadScreenData"), "callsNumber", loadCallsNumber);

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
    BuildStateDocument();
    tinyxml2::XMLPrinter printer;
    stateDocument.Print(&printer);
    std::string error;
    std::string backupError;
    const bool saved = ReplaceFileKeepingBackup(path, printer.CStr(), error, backupError);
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
    XMLElement* list = root->InsertNewChildElement("Profiles");
    for (const auto& entry : profiles) {
        entry.second.Write(list->InsertNewChildElement("Player"), logs);
    }

    // A profile renamed in this run is written under its new name, so the
    // selection must follow it.
    root->InsertNewChildElement("ActivePlayer")->SetAttribute("name", ActiveRecordName().c_str());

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
    if (doc.LoadFile(kLinksFile) != tinyxml2::XML_SUCCESS) {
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
