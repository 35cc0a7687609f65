#include "state/game_info.h"

#include "engine/core/conversions.h"
#include "state/player_names.h"

#include "game_state_test_files.h"
#include "state_test_util.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace state_test;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

class GameStateFileTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        storePriceTable = StorePriceTable();
        advertisingLinks.clear();
    }

    void TearDown() override
    {
        storePriceTable = StorePriceTable();
        advertisingLinks.clear();
        TempFolderTest::TearDown();
    }

    fs::path UserFile() const { return data / "GameInfo.xml"; }
    void WriteDefault(const std::string& text = kDefaultFile)
    {
        WriteText(work / "GameInfoDefault.xml", text);
    }
    void WriteUser(const std::string& text) { WriteText(UserFile(), text); }

    std::unique_ptr<GameInfo> Loaded()
    {
        auto info = std::make_unique<GameInfo>();
        info->LoadGameState();
        return info;
    }

    // Loads, saves with saving allowed, and loads the result anew.
    std::unique_ptr<GameInfo> SavedAndReloaded(GameInfo& info)
    {
        info.saveEnabled = true;
        info.SaveGameState();
        return Loaded();
    }

    // The saved file, parsed; its root element.
    const XMLElement* SavedRoot()
    {
        EXPECT_EQ(saved.LoadFile(UserFile().c_str()), tinyxml2::XML_SUCCESS) << ReadText(UserFile());
        return saved.RootElement();
    }

    std::vector<fs::path> SetAside(const std::string& tag) const
    {
        return FilesStartingWith(data, "GameInfo.xml." + tag + "-");
    }

    // The lines of the game state's own problems logged since the log began.
    std::vector<std::string> ProblemLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : RawLogLines(LogText())) {
            if (line.find("Game info") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    XMLDocument saved;
};

TEST_F(GameStateFileTest, AMissingUserFileIsSeededFromTheDefault)
{
    WriteDefault();
    auto info = Loaded();
    ASSERT_TRUE(fs::exists(UserFile()));
    const XMLElement* root = SavedRoot();
    EXPECT_STREQ(root->Name(), "AqnState");
    EXPECT_STREQ(root->Attribute("version"), "1");
    EXPECT_EQ(info->version, "1");
    EXPECT_TRUE(info->profiles.empty());
    EXPECT_FALSE(info->IsDebugMode());
    EXPECT_EQ(info->musicVolume, 50);
    EXPECT_TRUE(info->customCursor);
    EXPECT_EQ(info->loadCallsNumber, 950);
}

TEST_F(GameStateFileTest, AUserFileOfTheSameVersionStays)
{
    WriteDefault();
    WriteUser(kFullUserFile);
    auto info = Loaded();
    EXPECT_EQ(ReadText(UserFile()), kFullUserFile);
    EXPECT_EQ(info->profiles.size(), 2u);
    EXPECT_EQ(info->activePlayerName, "Bo");
    EXPECT_TRUE(SetAside("version").empty());
    EXPECT_NE(LogText().find("Color = Green Face = Verdana>Select player on load : </Font>"
                             "<Font Size = 1 Color = Black Face = Verdana>Bo"),
        std::string::npos)
        << LogText();
    // The file's place is told, but nothing failed with it, so no error
    // line names it (this folder lacks the other constant files).
    EXPECT_NE(LogText().find(UserFile().string()), std::string::npos) << LogText();
    for (const std::string& error : ErrorLinesOf(LogText())) {
        EXPECT_EQ(error.find("GameInfo"), std::string::npos) << error;
    }
}

TEST_F(GameStateFileTest, AUserFileOfAnotherVersionIsSetAsideNeverLost)
{
    struct Case {
        const char* rootAttributes;
        const char* tag;
    } cases[] = {
        { "version='2'", "version-2" },
        { "version='1 '", "version-1 " },
        { "", "version-" },
        { "version='../../x'", "version-______x" },
    };
    for (const Case& c : cases) {
        WriteDefault();
        const std::string user = std::string("<AqnState ") + c.rootAttributes
            + "><Profiles><Player name='Ann'/>" + "</Profiles></AqnState>";
        WriteUser(user);
        auto info = Loaded();
        EXPECT_TRUE(info->profiles.empty()) << c.tag;
        EXPECT_STREQ(SavedRoot()->Attribute("version"), "1") << c.tag;
        const std::vector<fs::path> aside = SetAside(c.tag);
        ASSERT_EQ(aside.size(), 1u) << c.tag;
        EXPECT_EQ(ReadText(aside[0]), user) << c.tag;
        fs::remove(aside[0]);
    }
}

TEST_F(GameStateFileTest, AMissingOrUnreadableUserFileComesBackFromAGoodBackupAndNothingIsLost)
{
    const std::string good = "<AqnState version='1'><Profiles><Player name='Ann'/></Profiles></AqnState>";
    const char* const noRoot = "<?xml version='1.0'?><!-- no element -->";
    struct Backup {
        const char* what;
        const char* text; // nullptr: none
        const char* asideTag; // where an unusable backup goes; nullptr: it is used or there is none
    } backups[] = {
        { "good backup", good.c_str(), nullptr },
        { "backup of another version", "<AqnState version='0'><Profiles><Player name='Ann'/></Profiles></AqnState>",
            "version-0" },
        { "damaged backup", "<AqnState version='1'><Profiles>", "unreadable" },
        { "backup without a root", noRoot, "unreadable" },
        // Well-formed, of the right version, but no save of this game.
        { "backup without profiles", "<AqnState version='1'><ActivePlayer name='Ann'/></AqnState>", "unreadable" },
        // The root's name is the file's own: a save under another name is used.
        { "backup of another root", "<Foo version='1'><Profiles><Player name='Ann'/></Profiles></Foo>", nullptr },
        { "no backup", nullptr, nullptr },
    };
    struct User {
        const char* what;
        const char* text; // nullptr: none
    } users[] = {
        { "missing user file", nullptr },
        { "unreadable user file", "<AqnState version='1'><Profiles><Player name='Ann'/>" },
        { "user file without a root", noRoot },
        { "user file without profiles", "<AqnState version='1'><ActivePlayer name='Alice'/></AqnState>" },
        { "user file of another root without profiles", "<Foo version='1'/>" },
    };
    for (const User& u : users) {
        for (const Backup& b : backups) {
            SCOPED_TRACE(std::string(u.what) + ", " + b.what);
            for (const auto& entry : fs::directory_iterator(data)) {
                if (entry.path().filename() != "Log") {
                    fs::remove_all(entry.path());
                }
            }
            GetLog().Init((data / "Log" / "log.htm").string(), true);
            WriteDefault();
            if (u.text != nullptr) {
                WriteUser(u.text);
            }
            if (b.text != nullptr) {
                WriteText(data / "GameInfo.xml.bak", b.text);
            }
            const bool restored = b.text != nullptr && b.asideTag == nullptr;
            auto info = Loaded();
            EXPECT_EQ(info->profiles.count("Ann"), restored ? 1u : 0u);
            EXPECT_EQ(LogText().find("GameInfo.xml restored from") != std::string::npos, restored) << LogText();

            // The first save keeps the progress, and every file the start
            // could not use is still there under a name of its own.
            info->saveEnabled = true;
            info->SaveGameState();
            EXPECT_EQ(Loaded()->profiles.count("Ann"), restored ? 1u : 0u);
            if (restored) {
                EXPECT_EQ(ReadText(data / "GameInfo.xml.bak"), b.text) << "the backup is the restored file";
            }
            if (b.asideTag != nullptr) {
                const std::vector<fs::path> aside
                    = FilesStartingWith(data, std::string("GameInfo.xml.bak.") + b.asideTag + "-");
                ASSERT_EQ(aside.size(), 1u);
                EXPECT_EQ(ReadText(aside[0]), b.text);
            }
            const std::vector<fs::path> userAside = SetAside("unreadable");
            ASSERT_EQ(userAside.size(), u.text != nullptr ? 1u : 0u);
            if (u.text != nullptr) {
                EXPECT_EQ(ReadText(userAside[0]), u.text);
                EXPECT_NE(LogText().find(userAside[0].string()), std::string::npos) << "the log tells where it went";
            }
        }
    }
}

TEST_F(GameStateFileTest, AFileWithoutARootElementIsUnreadableNeverACrash)
{
    const char* const noRoot = "<?xml version='1.0'?>\n<!-- nothing but a comment -->\n";
    struct Case {
        const char* what;
        const char* defaultFile; // nullptr: none
        const char* userFile; // nullptr: none
        const char* linksFile; // nullptr: none
        const char* logged;
        size_t profiles;
    } cases[] = {
        { "default", noRoot, kFullUserFile, nullptr, "Can't load GameInfoDefault.xml", 2 },
        { "user file with no default", nullptr, noRoot, nullptr, "Can't load existing user GameInfo.xml", 0 },
        { "user file", kDefaultFile, noRoot, nullptr, "Can't load existing user GameInfo.xml", 0 },
        { "links file", kDefaultFile, kFullUserFile, noRoot, "klv_links.xml", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(work / "GameInfoDefault.xml");
        fs::remove(UserFile());
        fs::remove(root / "screenbranding/advertisement/klv_links.xml");
        if (c.defaultFile != nullptr) {
            WriteDefault(c.defaultFile);
        }
        if (c.userFile != nullptr) {
            WriteUser(c.userFile);
        }
        if (c.linksFile != nullptr) {
            WriteText(root / "screenbranding/advertisement/klv_links.xml", c.linksFile);
        }
        GetLog().Init((data / "Log" / "log.htm").string(), true);
        auto info = Loaded();
        EXPECT_EQ(info->profiles.size(), c.profiles);
        const std::string log = LogText();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("holds no root element"), std::string::npos) << log;
        EXPECT_TRUE(advertisingLinks.empty());
    }
}

TEST_F(GameStateFileTest, EverySectionSurvivesLoadAndSave)
{
    WriteDefault();
    WriteUser(kFullUserFile);
    auto first = Loaded();
    first->loadCallsCounted = 123;
    auto info = SavedAndReloaded(*first);

    ASSERT_EQ(info->profiles.size(), 2u);
    const PlayerInfo& ann = info->profiles.at("Ann");
    EXPECT_EQ(ann.score, 900);
    EXPECT_EQ(ann.stage, 3);
    EXPECT_EQ(ann.currentGameType, "Map");
    EXPECT_EQ(ann.bonusCounts[0], 4);
    EXPECT_EQ(ann.globalUses.at("Amulet"), 5);
    EXPECT_EQ(ann.shownHints.count("FirstTip"), 1u);
    EXPECT_EQ(info->activePlayerName, "Bo");
    EXPECT_EQ(info->GetPlayerInfo(info->activePlayerName).score, 50);

    EXPECT_TRUE(info->fullscreen);
    EXPECT_TRUE(info->raitingDisabled);
    EXPECT_TRUE(info->newGameIsStarted);
    EXPECT_FALSE(info->showSubscribe);
    EXPECT_EQ(info->subscribeShowsCounter, 3);
    EXPECT_EQ(info->bannerNumber, 2);
    EXPECT_TRUE(info->ratingIsShowed);
    EXPECT_FLOAT_EQ(info->raitingTimer, 42.0f);
    EXPECT_EQ(info->environmentVolume, 11);
    EXPECT_EQ(info->soundVolume, 22);
    EXPECT_EQ(info->musicVolume, 33);
    EXPECT_FALSE(info->customCursor);
    EXPECT_TRUE(info->dev);
    EXPECT_TRUE(info->autoChangeDif);
    EXPECT_EQ(info->numberISplash, 4);
    EXPECT_TRUE(info->showNewChestBage);
    // Written as the number of bonus boxes now loaded: none here.
    EXPECT_EQ(info->oldNumOfChests, 0);

    ASSERT_EQ(info->hiScores.size(), 2u);
    EXPECT_EQ(info->hiScores[0].name, "Ann");
    EXPECT_EQ(info->hiScores[0].stage, 3);
    EXPECT_EQ(info->hiScores[0].round, 2);
    EXPECT_EQ(info->hiScores[1].name, "Bo");
    EXPECT_EQ(info->hiScores[1].cycle, 2);
    EXPECT_EQ(info->hiScores[1].stage, 1);
    EXPECT_EQ(info->hiScores[1].round, 1);

    EXPECT_EQ(info->loadCallsNumber, 123);

    EXPECT_TRUE(info->ssOptions.ssEnable);
    EXPECT_EQ(info->ssOptions.timeMode, ScreensaverOptions::FastTime);
    EXPECT_EQ(info->ssOptions.rainMode, ScreensaverOptions::Always);
    EXPECT_EQ(info->ssOptions.musicVolume, 10);
    EXPECT_EQ(info->ssOptions.environmentVolume, 20);
    const bool backgrounds[kStageCount] = { false, true, true, false, true, false, true };
    for (int i = 0; i < kStageCount; ++i) {
        EXPECT_EQ(info->ssOptions.backgroundEnabled[i], backgrounds[i]) << i;
    }

    ASSERT_TRUE(storePriceTable.storePricesLoaded);
    for (int i = 0; i < StorePriceTable::kCount; ++i) {
        EXPECT_EQ(storePriceTable.prices[i], 10 * (i + 1)) << i;
    }
    EXPECT_EQ(info->klvItemUrl, "https://example.org/more");

    // The root keeps its name and other attributes, and what lies outside it.
    const XMLElement* root = SavedRoot();
    EXPECT_STREQ(root->Name(), "AqnState");
    EXPECT_STREQ(root->Attribute("build"), "7");
    EXPECT_NE(ReadText(UserFile()).find("kept by every save"), std::string::npos);
    std::vector<std::string> sections;
    for (const XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        sections.push_back(e->Name());
    }
    EXPECT_EQ(sections,
        (std::vector<std::string> { "Profiles", "ActivePlayer", "Options", "HiScores", "LoadScreenData",
            "ScreensaverOptions", "Pricing", "klvItem" }));
    int treasure = 0;
    for (const XMLElement* p
         = root->FirstChildElement("Pricing")->FirstChildElement("Treasure")->FirstChildElement();
         p != nullptr; p = p->NextSiblingElement()) {
        ++treasure;
    }
    EXPECT_EQ(treasure, 6);
}

TEST_F(GameStateFileTest, OptionsAreWrittenAndReadInTheirFormats)
{
    WriteDefault();
    WriteUser(kFullUserFile);
    auto info = Loaded();
    info->raitingTimer = 9.99f;
    info->saveEnabled = true;
    info->SaveGameState();
    const XMLElement* options = SavedRoot()->FirstChildElement("Options");
    struct Written {
        const char* attribute;
        const char* text;
    } written[] = { { "fullscreen", "true" }, { "ratingIsShowed", "1" }, { "customCursor", "0" },
        { "dev", "true" }, { "raitingTimer", "9" }, { "oldNumOfChests", "0" }, { "music", "33" } };
    for (const Written& w : written) {
        EXPECT_STREQ(options->Attribute(w.attribute), w.text) << w.attribute;
    }

    struct Read {
        const char* options;
        bool (*get)(const GameInfo&);
        bool expected;
    } reads[] = {
        { "fullscreen='1'", [](const GameInfo& g) { return g.fullscreen; }, true },
        { "fullscreen='yes'", [](const GameInfo& g) { return g.fullscreen; }, false },
        { "dev='1'", [](const GameInfo& g) { return g.dev; }, false },
        { "dev='true'", [](const GameInfo& g) { return g.dev; }, true },
        { "", [](const GameInfo& g) { return g.dev; }, true },
        { "saveStat='1'", [](const GameInfo& g) { return g.saveStat; }, false },
        { "customCursor='true'", [](const GameInfo& g) { return g.customCursor; }, true },
    };
    for (const Read& r : reads) {
        WriteUser(std::string("<AqnState version='1'><Profiles/><Options ") + r.options + "/></AqnState>");
        EXPECT_EQ(r.get(*Loaded()), r.expected) << r.options;
    }

    WriteUser("<AqnState version='1'><Profiles/><Options/></AqnState>");
    auto again = std::make_unique<GameInfo>();
    again->numberISplash = 8;
    again->LoadGameState();
    EXPECT_EQ(again->numberISplash, 0);
}

TEST_F(GameStateFileTest, NumbersOutOfRangeAreClampedNeverWrapped)
{
    WriteDefault();
    WriteUser(R"(<AqnState version="1">
        <Profiles><Player name="Ann" lives="99999999999" score="-7" uid="x12" number="2147483647"/></Profiles>
        <Options environment="55" sound="-1000" music="100000"/>
        <HiScores><HiScoresElem name="Ann" score="100000000000000000000000" stage="2" round="-2147483649" cycle="1"/>
            <HiScoresElem name="Bo" score="2147483647" stage="9" round="-3" cycle="2147483647" uid="5"/></HiScores>
        <ScreensaverOptions musicVolume="250" environmentVolume="-5"/>
    </AqnState>)");
    auto info = Loaded();
    // Volumes come into 0..100 as they are read.
    EXPECT_EQ(info->environmentVolume, 55);
    EXPECT_EQ(info->soundVolume, 0);
    EXPECT_EQ(info->musicVolume, 100);
    EXPECT_EQ(info->ssOptions.musicVolume, 100);
    EXPECT_EQ(info->ssOptions.environmentVolume, 0);
    // A number too big for an int is held at its nearer end, and every
    // number is held within what it means (a score is no less than 0 nor
    // more than nine digits, a round or a cycle no more than three, a stage
    // one of 0..7, another stage read as 1), each logged; a text that is no
    // number reads as 0.
    const PlayerInfo& ann = info->GetPlayerInfo("Ann");
    EXPECT_EQ(ann.lives, 999999999);
    EXPECT_EQ(ann.score, 0);
    EXPECT_EQ(ann.uid, 0);
    EXPECT_EQ(ann.number, 999);
    ASSERT_EQ(info->hiScores.size(), 2u);
    // Both scores are cut to the most a score holds; equal, they keep the
    // file's order.
    EXPECT_EQ(info->hiScores[0].name, "Ann");
    EXPECT_EQ(info->hiScores[0].score, 999999999);
    EXPECT_EQ(info->hiScores[0].stage, 2);
    EXPECT_EQ(info->hiScores[0].round, 1);
    EXPECT_EQ(info->hiScores[1].name, "Bo");
    EXPECT_EQ(info->hiScores[1].score, 999999999);
    EXPECT_EQ(info->hiScores[1].stage, 1) << "no stage 9: stage 1, as the table shows it";
    EXPECT_EQ(info->hiScores[1].round, 1);
    EXPECT_EQ(info->hiScores[1].cycle, 999);
    const std::string log = LogText();
    for (const char* name : { "lives", "score", "uid", "round", "number", "stage", "cycle" }) {
        EXPECT_NE(log.find(std::string(name) + " = "), std::string::npos) << name << " was not logged\n" << log;
    }
    // The round of the cut number and the statistics built from it at the
    // start stay within the int.
    info->LoadLevelLists();
    info->activePlayerName = "Ann";
    EXPECT_EQ(info->getRound(), 999);
    info->StartLevelRows();

    // What is saved back is what was kept.
    auto again = SavedAndReloaded(*info);
    EXPECT_EQ(again->soundVolume, 0);
    EXPECT_EQ(again->musicVolume, 100);
    EXPECT_EQ(again->GetPlayerInfo("Ann").lives, 999999999);
    EXPECT_EQ(again->hiScores[0].score, 999999999);
    EXPECT_EQ(again->hiScores[1].score, 999999999);
    EXPECT_EQ(again->hiScores[1].stage, 1);
}

TEST_F(GameStateFileTest, LoadingScreenCountAndScreensaverSwitch)
{
    WriteDefault();
    WriteUser("<AqnState version='1'><Profiles/><ScreensaverOptions ssEnable='false' timeMode='Slow' rainMode='Never'/>"
              "</AqnState>");
    auto info = Loaded();
    EXPECT_EQ(info->loadCallsNumber, 950);
    EXPECT_TRUE(info->ssOptions.ssEnable);
    EXPECT_EQ(info->ssOptions.timeMode, ScreensaverOptions::RealTime);
    EXPECT_EQ(info->ssOptions.rainMode, ScreensaverOptions::Never);

    struct Case {
        bool screensaver;
        int counted;
        int written;
    } cases[] = { { false, 0, 0 }, { false, 77, 77 }, { true, 77, 950 } };
    for (const Case& c : cases) {
        info->isScreensaver = c.screensaver;
        info->loadCallsCounted = c.counted;
        info->saveEnabled = true;
        info->SaveGameState();
        EXPECT_EQ(
            SavedRoot()->FirstChildElement("LoadScreenData")->IntAttribute("callsNumber", -1), c.written);
    }
}

TEST_F(GameStateFileTest, PricesAreWrittenOnlyWhenTheFileHadThem)
{
    WriteDefault();
    auto info = Loaded();
    info->saveEnabled = true;
    info->SaveGameState();
    EXPECT_EQ(SavedRoot()->FirstChildElement("Pricing"), nullptr);
    EXPECT_FALSE(storePriceTable.storePricesLoaded);
    EXPECT_EQ(SavedRoot()->FirstChildElement("klvItem"), nullptr);
}

TEST_F(GameStateFileTest, SavingWaitsForTheStartScript)
{
    WriteDefault();
    WriteUser(kFullUserFile);
    auto info = Loaded();
    info->profiles.clear();
    info->SaveGameState();
    EXPECT_EQ(ReadText(UserFile()), kFullUserFile);
    EXPECT_FALSE(fs::exists(data / "GameInfo.xml.bak"));
}

TEST_F(GameStateFileTest, SavingKeepsThePreviousFileAsBackup)
{
    WriteDefault();
    WriteUser(kFullUserFile);
    auto info = Loaded();
    info->profiles.erase("Ann");
    info->saveEnabled = true;
    info->SaveGameState();
    EXPECT_EQ(ReadText(data / "GameInfo.xml.bak"), kFullUserFile);
    EXPECT_FALSE(fs::exists(data / "GameInfo.xml.tmp"));
    EXPECT_EQ(Loaded()->profiles.count("Ann"), 0u);
}

TEST_F(GameStateFileTest, TheRootElementKeepsTheNameItHas)
{
    // A save whose root is named otherwise than the default's is read,
    // written back under its own name and kept as the backup of the next
    // save.
    WriteDefault();
    const std::string user = "<Foo version='1'><Profiles><Player name='Ann'/></Profiles>"
                             "<ActivePlayer name='Ann'/></Foo>";
    WriteUser(user);
    auto info = Loaded();
    EXPECT_EQ(info->profiles.count("Ann"), 1u);
    EXPECT_EQ(ReadText(UserFile()), user);
    EXPECT_TRUE(SetAside("unreadable").empty());
    info->saveEnabled = true;
    info->SaveGameState();
    EXPECT_STREQ(SavedRoot()->Name(), "Foo");
    EXPECT_EQ(ReadText(data / "GameInfo.xml.bak"), user);
    info->SaveGameState();
    EXPECT_EQ(ReadText(data / "GameInfo.xml.bak"), ReadText(UserFile()));
    EXPECT_EQ(Loaded()->profiles.count("Ann"), 1u);
}

TEST_F(GameStateFileTest, MissingSectionsKeepTheirDefaultsAndNoProfileIsDropped)
{
    WriteDefault();
    WriteUser("<AqnState version='1'><Profiles>"
              "<Player name='Ann' score='5'/>"
              "<Player name='Bo'><Bonuses><Bonus number='9' count='1'/></Bonuses><Hints/><Match3/></Player>"
              "<Other name='Cy'/>"
              "<Player name='Ann' score='6'/>"
              "<Player/>"
              "</Profiles></AqnState>");
    auto info = std::make_unique<GameInfo>();
    info->activePlayerName = "Bo";
    info->musicVolume = 17;
    info->hiScores.push_back(HiScoresElem());
    info->LoadGameState();
    EXPECT_EQ(info->profiles.size(), 5u);
    EXPECT_EQ(info->profiles.at("Ann").score, 5) << "the first of two equal names keeps it";
    EXPECT_EQ(info->profiles.at("Ann 2").score, 6) << "the second is kept under a free name";
    EXPECT_NE(LogText().find("a second player named \"Ann\" is kept as \"Ann 2\""), std::string::npos)
        << LogText();
    EXPECT_EQ(info->profiles.count("Bo"), 1u);
    EXPECT_EQ(info->profiles.count("Cy"), 1u);
    EXPECT_EQ(info->profiles.count(""), 1u);
    EXPECT_EQ(info->activePlayerName, "Bo");
    EXPECT_EQ(info->musicVolume, 17);
    EXPECT_TRUE(info->hiScores.empty());
}

// Saved names are read as saved, whatever the new-player box takes today:
// two profiles that share their first six letters stay two, under their
// own names, and the active one stays the one the file names, with no
// word in the log.
TEST_F(GameStateFileTest, SavedNamesAreReadAsSaved)
{
    WriteDefault();
    // A box of six letters; the saved names are not its business.
    WriteText(work / "Layers.xml", "<Layers><Layer name='NewPlayer'><Controls><EditBox name='Name' limit='6'/>"
                                   "</Controls></Layer></Layers>");
    WriteUser("<AqnState version='1'><Profiles>"
              "<Player name='ABCDEF' stage='1' money='111'/><Player name='ABCDEFH' stage='3' money='333'/>"
              "<Player name='Seventh' stage='2' money='7'/>"
              "</Profiles><ActivePlayer name='ABCDEFH'/>"
              "<HiScores><HiScoresElem name='ABCDEFH' score='9' uid='1' cycle='1'/></HiScores></AqnState>");
    GetLog().Init((data / "Log" / "log.htm").string(), true);
    auto info = Loaded();
    EXPECT_EQ(info->activePlayerName, "ABCDEFH");
    EXPECT_EQ(info->getStage(), 3);
    EXPECT_EQ(info->GetActivePlayerCoins(), 333);
    ASSERT_EQ(info->profiles.size(), 3u);
    for (const auto& [name, money] : std::map<std::string, int> { { "ABCDEF", 111 }, { "ABCDEFH", 333 },
             { "Seventh", 7 } }) {
        ASSERT_EQ(info->profiles.count(name), 1u) << name;
        EXPECT_EQ(info->profiles.at(name).name, name);
        EXPECT_EQ(info->profiles.at(name).money, money) << name;
    }
    ASSERT_EQ(info->hiScores.size(), 1u);
    EXPECT_EQ(info->hiScores[0].name, "ABCDEFH");
    // Nothing cut, renamed or chosen in place of the file's word.
    const std::string log = LogText();
    for (const char* word : { "is cut", "is kept as", "no player named" }) {
        EXPECT_EQ(log.find(word), std::string::npos) << word;
    }
    // And saved as read.
    auto again = SavedAndReloaded(*info);
    EXPECT_EQ(again->activePlayerName, "ABCDEFH");
    EXPECT_EQ(again->GetActivePlayerCoins(), 333);
    EXPECT_EQ(again->profiles.count("ABCDEF"), 1u);
}

// A name no player could type (a file edited by hand, of megabytes) is cut
// on load to the bytes a name keeps, by whole characters, wherever the file
// names the player, so that the active player is still the same profile;
// the cut is logged once with the name's start alone, and the cut name is
// the one saved. A name at the bound is kept whole.
TEST_F(GameStateFileTest, ANameNoPlayerCouldTypeIsCutByWholeCharactersAndLogged)
{
    WriteDefault();
    // Two-byte letters, one byte off the bound's parity: the bound falls
    // inside the letter after the last whole one.
    std::string huge = "x";
    while (huge.size() < 2 * 1024 * 1024) {
        huge += "\xc3\xa9";
    }
    const std::string cut = huge.substr(0, kLongestPlayerName - 1);
    const std::string atTheBound(kLongestPlayerName, 'b');
    // Two names that differ past the bound are one once cut.
    const std::string twin(kLongestPlayerName + 10, 'y');
    const std::string file = "<AqnState version='1'><Profiles>"
                             "<Player name='" + huge + "' score='7'/><Player name='" + atTheBound + "' score='1'/>"
                             "<Player name='" + twin + "1' score='2'/><Player name='" + twin + "2' score='3'/>"
                             "</Profiles><ActivePlayer name='" + huge + "'/>"
                             "<HiScores><HiScoresElem name='" + huge + "' score='9' uid='1' cycle='1'/></HiScores>"
                             "</AqnState>";
    WriteUser(file);
    GetLog().Init((data / "Log" / "log.htm").string(), true);
    auto info = Loaded();
    ASSERT_EQ(cut.size(), kLongestPlayerName - 1) << "the bound falls inside a letter";
    EXPECT_EQ(info->activePlayerName, cut);
    ASSERT_EQ(info->profiles.count(cut), 1u);
    EXPECT_EQ(info->profiles.at(cut).name, cut);
    EXPECT_EQ(info->profiles.at(cut).score, 7);
    EXPECT_EQ(info->hiScores.at(0).name, cut);
    EXPECT_EQ(info->GetPlayerInfo(info->activePlayerName).score, 7) << "the active player is still found";
    EXPECT_EQ(info->profiles.at(atTheBound).score, 1) << "a name at the bound stays whole";
    // Both twins kept, the second under a number, within the bound.
    const std::string twinCut = twin.substr(0, kLongestPlayerName);
    const std::string twinNumbered = twin.substr(0, kLongestPlayerName - 2) + " 2";
    ASSERT_EQ(info->profiles.count(twinCut), 1u);
    ASSERT_EQ(info->profiles.count(twinNumbered), 1u);
    EXPECT_EQ(info->profiles.at(twinCut).score, 2);
    EXPECT_EQ(info->profiles.at(twinNumbered).score, 3);

    // One line for each name cut, however many places hold it, none of it
    // at full length.
    const std::string log = LogText();
    size_t lines = 0;
    for (size_t at = log.find("bytes is cut"); at != std::string::npos; at = log.find("bytes is cut", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 3u) << "the long name and the two twins";
    EXPECT_NE(log.find(ToString(static_cast<int>(huge.size())) + " bytes is cut"), std::string::npos);
    EXPECT_LT(log.size(), 100000u);

    // What is saved is the cut name, which the next start reads without a
    // word.
    auto again = SavedAndReloaded(*info);
    EXPECT_EQ(again->activePlayerName, cut);
    EXPECT_EQ(again->profiles.count(cut), 1u);
    EXPECT_EQ(again->profiles.count(twinNumbered), 1u);
    EXPECT_LT(fs::file_size(UserFile()), 100000u);
    size_t linesAfter = 0;
    const std::string logAfter = LogText();
    for (size_t at = logAfter.find("bytes is cut"); at != std::string::npos;
         at = logAfter.find("bytes is cut", at + 1)) {
        ++linesAfter;
    }
    EXPECT_EQ(linesAfter, lines);
}

// Two saved names longer than a name keeps that are one once cut are two
// profiles, the second kept under a number; the active player is the
// profile whose whole saved name "ActivePlayer" holds, not the first
// profile of the cut name, and what it makes is saved to it. A saved name
// that no profile had is cut on its own, as before.
TEST_F(GameStateFileTest, TheActivePlayerStaysTheProfileTheSaveNamesWhenLongNamesAreOneOnceCut)
{
    const std::string twin(kLongestPlayerName + 10, 'y');
    const std::string twinCut = twin.substr(0, kLongestPlayerName);
    const std::string twinNumbered = twin.substr(0, kLongestPlayerName - 2) + " 2";
    struct Case {
        const char* what;
        std::string active; // the saved "ActivePlayer"
        std::string filed; // the profile it is
        int score;
    } cases[] = {
        { "the second twin", twin + "2", twinNumbered, 3 },
        { "the first twin", twin + "1", twinCut, 2 },
        { "a long name no profile had", twin + "3", twinCut, 2 },
        { "a short name twice", "Ann", "Ann", 5 },
        { "a short name no profile had", "Zed", "Ann", 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDefault();
        const auto player = [](const std::string& name, int score) {
            return "<Player name='" + name + "' score='" + ToString(score) + "'/>";
        };
        WriteUser("<AqnState version='1'><Profiles>" + player(twin + "1", 2) + player(twin + "2", 3)
            + player("Ann", 5) + player("Ann", 6) + "</Profiles><ActivePlayer name='" + c.active
            + "'/></AqnState>");
        auto info = Loaded();
        ASSERT_EQ(info->profiles.size(), 4u);
        EXPECT_TRUE(info->activePlayerName == c.filed) << info->activePlayerName.size();
        EXPECT_EQ(info->GetPlayerInfo(info->activePlayerName).score, c.score);
        // Played and saved: the coins go to the profile the save named.
        info->setMoney(4321);
        auto again = SavedAndReloaded(*info);
        EXPECT_TRUE(again->activePlayerName == c.filed) << again->activePlayerName.size();
        EXPECT_EQ(again->GetActivePlayerCoins(), 4321);
        EXPECT_EQ(again->profiles.at(c.filed).score, c.score);
        for (const auto& [name, record] : again->profiles) {
            EXPECT_EQ(record.money == 4321, name == c.filed) << record.score;
        }
    }
}

// Names that XML cannot hold as they are (a control character, bytes that
// are no UTF-8) are written with "?" in their place. Two such names that
// are one once written are two profiles on disk as in memory, the second
// under the first free number, a name written as it is keeping its own;
// the active player stays the profile that was active; each name written
// otherwise is logged, and the next load reads the save without a word.
TEST_F(GameStateFileTest, NamesThatAreOneOnceWrittenStayTwoProfilesAndTheActiveOneStays)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> players; // the name in the file, and coins
        std::string active; // in the file
        std::map<std::string, int> reloaded; // name and coins after a save
        std::string reloadedActive;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        { "control characters", { { "Ctl&#1;", 111 }, { "Ctl&#2;", 222 } }, "Ctl&#2;",
            { { "Ctl?", 111 }, { "Ctl? 2", 222 } }, "Ctl? 2",
            { "player \"Ctl\\x01\": the name is written as \"Ctl?\" (XML cannot hold some of its bytes, which "
              "are written as \"?\")",
                "player \"Ctl\\x02\": the name is written as \"Ctl? 2\" (XML cannot hold some of its bytes, "
                "which are written as \"?\", and another player's name is written as \"Ctl?\")" } },
        { "bytes that are no UTF-8", { { "Bad\xff", 111 }, { "Bad\xfe", 222 } }, "Bad\xfe",
            { { "Bad?", 222 }, { "Bad? 2", 111 } }, "Bad?",
            { "player \"Bad\\xfe\": the name is written as \"Bad?\"",
                "player \"Bad\\xff\": the name is written as \"Bad? 2\"" } },
        { "the first one active", { { "Ctl&#1;", 111 }, { "Ctl&#2;", 222 } }, "Ctl&#1;",
            { { "Ctl?", 111 }, { "Ctl? 2", 222 } }, "Ctl?", { "\"Ctl?\"", "\"Ctl? 2\"" } },
        { "a name written as it is keeps it", { { "Ctl?", 333 }, { "Ctl&#1;", 111 }, { "Ctl&#2;", 222 } },
            "Ctl&#2;", { { "Ctl?", 333 }, { "Ctl? 2", 111 }, { "Ctl? 3", 222 } }, "Ctl? 3",
            { "the name is written as \"Ctl? 2\"", "the name is written as \"Ctl? 3\"" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDefault();
        std::string players;
        for (const auto& [name, coins] : c.players) {
            players += "<Player name='" + name + "' money='" + ToString(coins) + "' uid='" + ToString(coins) + "'/>";
        }
        WriteUser("<AqnState version='1'><Profiles>" + players + "</Profiles><ActivePlayer name='" + c.active
            + "'/></AqnState>");
        auto info = Loaded();
        ASSERT_EQ(info->profiles.size(), c.players.size());
        const int activeCoins = info->GetActivePlayerCoins();
        GetLog().Init((data / "Log" / "log.htm").string(), true);
        auto again = SavedAndReloaded(*info);
        const auto coinsByName = [](const GameInfo& g) {
            std::map<std::string, int> coins;
            for (const auto& [name, record] : g.profiles) {
                coins[name] = record.money;
            }
            return coins;
        };
        EXPECT_EQ(coinsByName(*again), c.reloaded);
        EXPECT_EQ(again->activePlayerName, c.reloadedActive);
        EXPECT_EQ(again->GetActivePlayerCoins(), activeCoins);
        const std::vector<std::string> lines = ProblemLines();
        ASSERT_EQ(lines.size(), c.logged.size()) << LogText();
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NE(lines[i].find(c.logged[i]), std::string::npos) << lines[i];
        }

        // Saved again, the names are what they were; nothing more is said.
        GetLog().Init((data / "Log" / "log.htm").string(), true);
        auto third = SavedAndReloaded(*again);
        EXPECT_EQ(coinsByName(*third), c.reloaded);
        EXPECT_EQ(third->activePlayerName, c.reloadedActive);
        EXPECT_TRUE(ProblemLines().empty()) << LogText();
    }
}

// Names that read as one (a hand-edited name holding a NUL character, which
// the reader ends the name at), or one name saved more than once: the saved
// active player's name is that of several players. The first of them in the
// file is the active player, as before; the log says which, and why.
TEST_F(GameStateFileTest, AnActivePlayerNameOfSeveralPlayersTakesTheFirstAndSaysSo)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> players; // the name in the file, and coins
        std::string active; // in the file
        std::string taken;
        int coins;
        const char* logged; // nullptr: no such line
    };
    const Case cases[] = {
        { "names that read as one", { { "A&#0;B", 111 }, { "A&#0;C", 222 } }, "A&#0;C", "A", 111,
            "2 players are saved as \"A\" (their names read as one): the active player, saved under that name, "
            "is taken to be the first of them in the file, \"A\"" },
        { "one name saved three times", { { "Ann", 1 }, { "Ann", 2 }, { "Ann", 3 } }, "Ann", "Ann", 1,
            "3 players are saved as \"Ann\" (their names read as one): the active player, saved under that "
            "name, is taken to be the first of them in the file, \"Ann\"" },
        { "the active player's name is one player's", { { "A&#0;B", 111 }, { "A&#0;C", 222 }, { "Cy", 333 } },
            "Cy", "Cy", 333, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDefault();
        std::string players;
        for (const auto& [name, coins] : c.players) {
            players += "<Player name='" + name + "' money='" + ToString(coins) + "'/>";
        }
        WriteUser("<AqnState version='1'><Profiles>" + players + "</Profiles><ActivePlayer name='" + c.active
            + "'/></AqnState>");
        GetLog().Init((data / "Log" / "log.htm").string(), true);
        auto info = Loaded();
        EXPECT_EQ(info->activePlayerName, c.taken);
        EXPECT_EQ(info->GetActivePlayerCoins(), c.coins);
        std::vector<std::string> said;
        for (const std::string& line : ProblemLines()) {
            if (line.find("players are saved as") != std::string::npos) {
                said.push_back(line);
            }
        }
        if (c.logged == nullptr) {
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            ASSERT_EQ(said.size(), 1u) << LogText();
            EXPECT_NE(said[0].find(c.logged), std::string::npos) << said[0];
        }
    }
}

// A uid names one player in the hi-scores: several players with one uid,
// or several entries of the table with one, are logged when read, one line
// each, and read as they are.
TEST_F(GameStateFileTest, SeveralPlayersOrHiScoresWithOneUidAreLogged)
{
    WriteDefault();
    WriteUser("<AqnState version='1'><Profiles>"
              "<Player name='Ann' uid='7'/><Player name='Bob' uid='7'/><Player name='Cy' uid='8'/>"
              "<Player name='Dee' uid='7'/></Profiles><ActivePlayer name='Ann'/>"
              "<HiScores><HiScoresElem name='Ann' score='30' uid='7' cycle='1'/>"
              "<HiScoresElem name='Cy' score='20' uid='8' cycle='1'/>"
              "<HiScoresElem name='Bob' score='10' uid='7' cycle='1'/></HiScores></AqnState>");
    auto info = Loaded();
    const std::vector<std::string> lines = ProblemLines();
    const char* const logged[] = {
        "player \"Bob\": the uid 7 is also that of player \"Ann\"; a result of either replaces the other's hi-score",
        "player \"Dee\": the uid 7 is also that of player \"Ann\"",
        "the hi-score entry 3 (\"Bob\") has the uid 7 of entry 1 (\"Ann\")",
    };
    ASSERT_EQ(lines.size(), std::size(logged)) << LogText();
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find(logged[i]), std::string::npos) << lines[i];
    }
    // Nothing else changes.
    EXPECT_EQ(info->profiles.size(), 4u);
    EXPECT_EQ(info->profiles.at("Dee").uid, 7);
    ASSERT_EQ(info->hiScores.size(), 3u);
    EXPECT_EQ(info->hiScores[2].uid, 7);
}

// A hand-edited or damaged save is read as the format reads it, each value
// brought to one the game holds, and logged with what it is read as; the
// save writes back what was read, which the next load reads without a word.
// The lists: seven stages of one match-3 level of three rounds, and three
// bonus chests of 2, 3 and 2 levels.
class HandEditedSaveTest : public GameStateFileTest {
protected:
    void SetUp() override
    {
        GameStateFileTest::SetUp();
        std::string levels = "<LevelList>";
        for (int stage = 1; stage <= kStageCount; ++stage) {
            levels += "<Stage><Levels type='Match3'>";
            for (int round = 1; round <= 3; ++round) {
                levels += "<level id='r" + ToString(round) + "'/>";
            }
            levels += "</Levels></Stage>";
        }
        WriteText(work / "LevelList.xml", levels + "</LevelList>");
        std::string boxes = "<Boxes>";
        for (int levelCount : { 2, 3, 2 }) {
            boxes += "<Box achive='a'><Levels type='Match3'>";
            for (int level = 1; level <= levelCount; ++level) {
                boxes += "<level id='b" + ToString(level) + "'/><artefact id='e" + ToString(level) + "'/>";
            }
            boxes += "</Levels></Box>";
        }
        WriteText(work / "BonusLevelList.xml", boxes + "</Boxes>");
        WriteDefault();
    }

    // Loads as the program's entry does: the game state, then the lists.
    std::unique_ptr<GameInfo> LoadedWithLists()
    {
        auto info = Loaded();
        info->LoadLevelList();
        info->LoadBonusLevelList();
        return info;
    }
};

TEST_F(HandEditedSaveTest, ValuesAreReadAsTheFormatReadsThemBroughtToPlacesTheGameHoldsAndSavedAsRead)
{
    enum Where { InPlayer, InOptions, InHiScore };
    struct Case {
        const char* what;
        Where where;
        const char* attributes; // of Ann's "Player", of "Options" or of her "HiScoresElem" (with its score)
        const char* attribute; // the one whose value is checked
        double (*get)(GameInfo&);
        double read;
        std::vector<const char*> logged; // what each line says, in order
        const char* written;
    };
    const auto stage = [](GameInfo& g) { return double(g.profiles.at("Ann").stage); };
    const auto maxStage = [](GameInfo& g) { return double(g.profiles.at("Ann").maxStage); };
    const auto bonusStage = [](GameInfo& g) { return double(g.profiles.at("Ann").bonusStage); };
    const auto bonusLevel = [](GameInfo& g) { return double(g.profiles.at("Ann").bonusLevel); };
    const auto opening = [](GameInfo& g) { return double(g.profiles.at("Ann").openingBonusBox); };
    const auto money = [](GameInfo& g) { return double(g.profiles.at("Ann").money); };
    const auto lives = [](GameInfo& g) { return double(g.profiles.at("Ann").lives); };
    const auto uid = [](GameInfo& g) { return double(g.profiles.at("Ann").uid); };
    const auto totalTime = [](GameInfo& g) { return double(g.profiles.at("Ann").totalTime); };
    const auto timer = [](GameInfo& g) { return double(g.raitingTimer); };
    const auto scoreStage = [](GameInfo& g) { return double(g.hiScores.at(0).stage); };
    const auto score = [](GameInfo& g) { return double(g.hiScores.at(0).score); };
    const Case cases[] = {
        // A stage past the campaign, or below it: stage 1, as the game reads
        // and shows it, and the hi-score table too.
        { "stage 8", InPlayer, "stage='8'", "stage", stage, 1,
            { "player \"Ann\": stage = 8 is outside 0..7; it is read as 1" }, "1" },
        { "stage 99", InPlayer, "stage='99'", "stage", stage, 1,
            { "player \"Ann\": stage = 99 is outside 0..7; it is read as 1" }, "1" },
        { "stage -1", InPlayer, "stage='-1'", "stage", stage, 1,
            { "player \"Ann\": stage = -1 is outside 0..7; it is read as 1" }, "1" },
        { "stage 7", InPlayer, "stage='7'", "stage", stage, 7, {}, "7" },
        { "stage 0", InPlayer, "stage='0'", "stage", stage, 0, {}, "0" },
        { "max stage 8", InPlayer, "maxStage='8'", "maxStage", maxStage, 1,
            { "player \"Ann\": maxStage = 8 is outside 0..7; it is read as 1" }, "1" },
        { "hi-score stage 9", InHiScore, "score='5' stage='9'", "stage", scoreStage, 1,
            { "stage = 9 is outside 0..7; it is read as 1" }, "1" },
        { "hi-score stage -3", InHiScore, "score='5' stage='-3'", "stage", scoreStage, 1,
            { "stage = -3 is outside 0..7; it is read as 1" }, "1" },
        // A result entered before the first stage: the game writes it.
        { "hi-score stage 0", InHiScore, "score='5' stage='0'", "stage", scoreStage, 0, {}, "0" },
        // A bonus place past the chests: the nearest chest and level.
        { "bonus stage 99", InPlayer, "bonusStage='99'", "bonusStage", bonusStage, 3,
            { "player \"Ann\": the saved bonus stage 99 is not in 1..3 of the bonus level list; "
              "it is read as 3" },
            "3" },
        { "bonus level 99", InPlayer, "bonusStage='2' bonusLevel='99'", "bonusLevel", bonusLevel, 3,
            { "player \"Ann\": the saved bonus level 99 of bonus stage 2 is not in 1..3 "
              "of the bonus level list; it is read as 3" },
            "3" },
        { "bonus stage and level 99", InPlayer, "bonusStage='99' bonusLevel='99'", "bonusLevel", bonusLevel,
            2,
            { "the saved bonus stage 99 is not in 1..3",
                "the saved bonus level 99 of bonus stage 3 is not in 1..2" },
            "2" },
        { "opening bonus box 99", InPlayer, "openingBonusBox='99'", "openingBonusBox", opening, 4,
            { "player \"Ann\": the saved opening bonus box 99 is not in 0..4 of the bonus level list; "
              "it is read as 4" },
            "4" },
        // Every chest opened: a value the game writes itself.
        { "opening bonus box 4", InPlayer, "openingBonusBox='4'", "openingBonusBox", opening, 4, {}, "4" },
        { "opening bonus box 0", InPlayer, "openingBonusBox='0'", "openingBonusBox", opening, 0, {}, "0" },
        { "bonus level 3 of chest 2", InPlayer, "bonusStage='2' bonusLevel='3'", "bonusLevel", bonusLevel, 3,
            {}, "3" },
        // Not whole numbers: the leading number, else 0, as "%d" reads it.
        { "stage 3x", InPlayer, "stage='3x'", "stage", stage, 3,
            { "player \"Ann\": stage = \"3x\" is not a whole number; it is read as 3" }, "3" },
        { "money abc", InPlayer, "money='abc'", "money", money, 0,
            { "player \"Ann\": money = \"abc\" is not a whole number; it is read as 0" }, "0" },
        { "money 12abc", InPlayer, "money='12abc'", "money", money, 12,
            { "player \"Ann\": money = \"12abc\" is not a whole number; it is read as 12" }, "12" },
        { "money with blanks", InPlayer, "money=' 250 '", "money", money, 250, {}, "250" },
        { "hi-score 12abc", InHiScore, "score='12abc'", "score", score, 12,
            { "score = \"12abc\" is not a whole number; it is read as 12" }, "12" },
        // Beyond the int: held at its end, then within the field's range.
        { "lives beyond the int", InPlayer, "lives='99999999999'", "lives", lives, 999999999,
            { "player \"Ann\": lives = 99999999999 is outside 0..999999999; it is read as 999999999" },
            "999999999" },
        { "uid beyond the int", InPlayer, "uid='99999999999'", "uid", uid, 2147483647,
            { "player \"Ann\": uid = 99999999999 is outside the int range; it is read as 2147483647" },
            "2147483647" },
        // Floats: the number "%f" reads at the start, else 0, within the
        // field's range; NaN, which no range holds back, as 0.
        { "time 0x10", InPlayer, "totalTime='0x10'", "totalTime", totalTime, 16,
            { "player \"Ann\": totalTime = \"0x10\" is not a plain decimal number; it is read as 16" }, "16" },
        { "time 12.75abc", InPlayer, "totalTime='12.75abc'", "totalTime", totalTime, 12.75,
            { "player \"Ann\": totalTime = \"12.75abc\" is not a plain decimal number; it is read as 12.75" },
            "12" },
        { "time 1e3", InPlayer, "totalTime='1e3'", "totalTime", totalTime, 1000, {}, "1000" },
        { "time inf", InPlayer, "totalTime='inf'", "totalTime", totalTime, 1e9,
            { "player \"Ann\": totalTime = \"inf\" is not a plain decimal number, and inf is outside 0..1e+09; "
              "it is read as 1e+09" },
            "1000000000" },
        { "time nan", InPlayer, "totalTime='nan'", "totalTime", totalTime, 0,
            { "player \"Ann\": totalTime = \"nan\" is not a number; it is read as 0" }, "0" },
        { "rating timer 0x10", InOptions, "raitingTimer='0x10'", "raitingTimer", timer, 16,
            { "raitingTimer = \"0x10\" is not a plain decimal number; it is read as 16" }, "16" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string player = c.where == InPlayer ? c.attributes : "";
        const std::string options = c.where == InOptions ? c.attributes : "";
        const std::string hiScore = c.where == InHiScore ? c.attributes : "score='5'";
        WriteUser("<AqnState version='1'><Profiles><Player name='Ann' " + player + "/></Profiles>"
            + "<ActivePlayer name='Ann'/><Options " + options + "/>"
            + "<HiScores><HiScoresElem name='Ann' uid='1' cycle='1' " + hiScore + "/></HiScores></AqnState>");
        GetLog().Init((data / "Log" / "log.htm").string(), true);
        auto info = LoadedWithLists();
        EXPECT_DOUBLE_EQ(c.get(*info), c.read);
        const std::vector<std::string> lines = ProblemLines();
        EXPECT_EQ(lines.size(), c.logged.size()) << LogText();
        for (size_t i = 0; i < std::min(lines.size(), c.logged.size()); ++i) {
            EXPECT_NE(lines[i].find(c.logged[i]), std::string::npos) << lines[i];
        }

        info->saveEnabled = true;
        info->SaveGameState();
        const XMLElement* root = SavedRoot();
        const XMLElement* element = c.where == InPlayer
            ? root->FirstChildElement("Profiles")->FirstChildElement("Player")
            : c.where == InOptions ? root->FirstChildElement("Options")
                                   : root->FirstChildElement("HiScores")->FirstChildElement();
        if (element == nullptr) {
            ADD_FAILURE() << "nothing saved";
            continue;
        }
        EXPECT_STREQ(element->Attribute(c.attribute), c.written);

        // What was saved is read back as it is, without a word.
        GetLog().Init((data / "Log" / "log.htm").string(), true);
        auto again = LoadedWithLists();
        EXPECT_DOUBLE_EQ(c.get(*again), std::trunc(c.read));
        EXPECT_TRUE(ProblemLines().empty()) << LogText();
    }
}

// The writer escapes what XML cannot hold as it is: tabs, line feeds and
// carriage returns read back as themselves (a reader would fold them into
// spaces in an attribute, or a carriage return into a line feed in a text),
// and what XML 1.0 cannot hold at all is written as "?", so that any XML
// reader takes the file: no control byte but the printer's own line feeds,
// and whole UTF-8 throughout.
TEST_F(GameStateFileTest, TheWriterEscapesWhatXmlCannotHold)
{
    WriteDefault();
    WriteUser("<AqnState version='1'><Profiles><Player name='Plain'/></Profiles><ActivePlayer name='Plain'/></AqnState>");
    auto info = Loaded();
    struct Case {
        std::string name;
        std::string readBack;
    };
    const Case cases[] = {
        { "Tab\there", "Tab\there" },
        { "Two\nlines\r\nend\r", "Two\nlines\r\nend\r" },
        { std::string("Bell\x07") + "nul" + "\x1f" + "esc\x1b", "Bell?nul?esc?" },
        { "Amp & <lt> \"q\" 'a'", "Amp & <lt> \"q\" 'a'" },
        { "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80" },
        { "Latin1 \xe9t\xe9", "Latin1 ?t?" },
        { "Cut \xe2\x82", "Cut ??" },
        { "Surrogate \xed\xa0\x80", "Surrogate ???" },
        { "Not a char \xef\xbf\xbe", "Not a char ???" },
        { "Del \x7f ok", "Del \x7f ok" },
    };
    info->profiles.clear();
    for (const Case& c : cases) {
        PlayerInfo p(c.name);
        p.match3State.lines = { c.name };
        p.currentGameType = "Match3";
        info->profiles.emplace(c.name, p);
    }
    info->activePlayerName = cases[0].name;
    info->ResetPlayerLookup();
    info->saveEnabled = true;
    info->SaveGameState();

    const std::string text = ReadText(UserFile());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        ASSERT_TRUE(byte >= 0x20 || byte == '\n') << "byte " << int(byte) << " at " << i;
    }
    EXPECT_NE(text.find("Tab&#9;here"), std::string::npos);
    EXPECT_NE(text.find("Two&#10;lines&#13;&#10;end&#13;"), std::string::npos);

    auto again = Loaded();
    for (const Case& c : cases) {
        ASSERT_EQ(again->profiles.count(c.readBack), 1u) << c.readBack;
        const PlayerInfo& p = again->profiles.at(c.readBack);
        EXPECT_EQ(p.name, c.readBack);
        ASSERT_EQ(p.match3State.lines.size(), 1u);
        EXPECT_EQ(p.match3State.lines[0], c.readBack) << "the same in an element's text";
    }
    EXPECT_EQ(again->activePlayerName, "Tab\there");
}

TEST_F(GameStateFileTest, ProfilesOfRepeatedNamesAreAllSaved)
{
    WriteDefault();
    WriteUser("<AqnState version='1'><Profiles>"
              "<Player name='Ann' score='1'/><Player name='Ann' score='2'/><Player name='Ann 2' score='3'/>"
              "<Player name='Ann' score='4'/>"
              "</Profiles><ActivePlayer name='Ann'/></AqnState>");
    auto first = Loaded();
    auto info = SavedAndReloaded(*first);
    std::map<std::string, int> scores;
    for (const auto& entry : info->profiles) {
        EXPECT_EQ(entry.first, entry.second.name);
        scores[entry.first] = entry.second.score;
    }
    EXPECT_EQ(scores, (std::map<std::string, int> { { "Ann", 1 }, { "Ann 2", 2 }, { "Ann 2 2", 3 }, { "Ann 3", 4 } }));
}

TEST_F(GameStateFileTest, AnActivePlayerWithoutAProfileFallsToTheFirstProfile)
{
    struct Case {
        const char* what;
        const char* body;
        const char* active;
        bool logged;
    } cases[] = {
        { "a profile's name", "<Profiles><Player name='Bo'/><Player name='Cy'/></Profiles><ActivePlayer name='Cy'/>",
            "Cy", false },
        { "no profile's name", "<Profiles><Player name='Bo'/><Player name='Cy'/></Profiles><ActivePlayer name='Zed'/>",
            "Bo", true },
        { "no element", "<Profiles><Player name='Bo'/><Player name='Cy'/></Profiles>", "Bo", true },
        { "no name", "<Profiles><Player name='Bo'/></Profiles><ActivePlayer/>", "Bo", true },
        // As on a first start: the start script makes the first player.
        { "no profile at all", "<Profiles/><ActivePlayer name='Zed'/>", "", true },
        { "a first start", "<Profiles/><ActivePlayer name=''/>", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDefault();
        WriteUser(std::string("<AqnState version='1'>") + c.body + "</AqnState>");
        GetLog().Init((data / "Log" / "log.htm").string(), true);
        auto info = Loaded();
        EXPECT_EQ(info->activePlayerName, c.active);
        EXPECT_EQ(LogText().find("the active player is") != std::string::npos, c.logged) << LogText();
        if (info->NoPlayers()) {
            continue;
        }
        // What the active player makes is kept.
        info->setScore(777);
        auto again = SavedAndReloaded(*info);
        EXPECT_EQ(again->activePlayerName, c.active);
        EXPECT_EQ(again->profiles.at(c.active).score, 777);
    }
}

TEST_F(GameStateFileTest, HiScoresAreReadBestFirstAndCutToTheirLength)
{
    WriteDefault();
    std::string unsorted = "<AqnState version='1'><Profiles/><HiScores>";
    // 12 entries, scores 10, 120, 30, 140, ..., uids 1..12.
    for (int i = 1; i <= 12; ++i) {
        const int score = i % 2 == 0 ? 100 + 10 * i : 10 * i;
        unsorted += "<HiScoresElem name='P" + std::to_string(i) + "' score='" + std::to_string(score) + "' uid='"
            + std::to_string(i) + "' cycle='1'/>";
    }
    unsorted += "<HiScoresElem name='Tie' score='220' uid='13' cycle='1'/></HiScores></AqnState>";
    struct Case {
        std::string file;
        std::vector<int> scores;
        bool logged;
    } cases[] = {
        { unsorted, { 220, 220, 200, 180, 160, 140, 120, 110, 90, 70 }, true },
        { "<AqnState version='1'><Profiles/><HiScores><HiScoresElem score='9' uid='1' cycle='1'/>"
          "<HiScoresElem score='9' uid='2' cycle='1'/><HiScoresElem score='3' uid='3' cycle='1'/></HiScores></AqnState>",
            { 9, 9, 3 }, false },
    };
    for (const Case& c : cases) {
        WriteUser(c.file);
        GetLog().Init((data / "Log" / "log.htm").string(), true);
        auto info = Loaded();
        std::vector<int> scores;
        for (const HiScoresElem& entry : info->hiScores) {
            scores.push_back(entry.score);
        }
        EXPECT_EQ(scores, c.scores);
        EXPECT_EQ(LogText().find("hi-scores") != std::string::npos, c.logged) << LogText();
    }
    // Equal scores keep the order of the file.
    WriteUser(unsorted);
    auto info = Loaded();
    EXPECT_EQ(info->hiScores[0].name, "P12");
    EXPECT_EQ(info->hiScores[1].name, "Tie");
}

TEST_F(GameStateFileTest, ALoadThatFailsStillLetsTheGameSave)
{
    WriteDefault();
    // The default cannot be copied into place while a folder holds the
    // temporary's name, so nothing can be loaded.
    fs::create_directories(data / "GameInfo.xml.tmp");
    auto info = Loaded();
    EXPECT_FALSE(fs::exists(UserFile()));
    EXPECT_TRUE(info->profiles.empty());
    EXPECT_NE(LogText().find("Can't write GameInfo.xml"), std::string::npos);
    EXPECT_NE(LogText().find("Failed to load game info"), std::string::npos);

    info->profiles.emplace("Ann", PlayerInfo("Ann"));
    info->saveEnabled = true;
    info->SaveGameState();
    EXPECT_FALSE(fs::exists(UserFile()));
    EXPECT_NE(LogText().find("Can't save game info"), std::string::npos) << "a failed save is reported";

    fs::remove(data / "GameInfo.xml.tmp");
    info->SaveGameState();
    const XMLElement* root = SavedRoot();
    EXPECT_STREQ(root->Name(), "AqnState");
    EXPECT_STREQ(root->Attribute("version"), "1");
    EXPECT_EQ(Loaded()->profiles.count("Ann"), 1u);
}

TEST_F(GameStateFileTest, WithoutADefaultAReadableUserFileIsKept)
{
    WriteUser(kFullUserFile);
    auto info = Loaded();
    EXPECT_NE(LogText().find("Can't load GameInfoDefault.xml"), std::string::npos);
    EXPECT_EQ(info->profiles.size(), 2u);
    EXPECT_EQ(ReadText(UserFile()), kFullUserFile);
    info->saveEnabled = true;
    info->SaveGameState();
    EXPECT_STREQ(SavedRoot()->Attribute("version"), "1");
    EXPECT_EQ(Loaded()->profiles.size(), 2u);
}

TEST_F(GameStateFileTest, WithoutAnyFileNothingIsWrittenAndTheLogSaysWhy)
{
    auto info = Loaded();
    EXPECT_FALSE(fs::exists(UserFile()));
    EXPECT_NE(
        LogText().find("Critical error: can't load both default and user game info"), std::string::npos);
}

TEST_F(GameStateFileTest, AdvertisingLinksOnlyGainNames)
{
    WriteDefault();
    WriteText(root / "screenbranding/advertisement/klv_links.xml",
        "<Links><Link name='shop' value='https://a'/><Link name='shop' value='https://b'/>"
        "<Link name='news'/><Other name='x' value='y'/><Link name='help' value='https://h'/></Links>");
    auto info = Loaded();
    EXPECT_EQ(advertisingLinks,
        (std::map<std::string, std::string> { { "shop", "https://a" }, { "help", "https://h" } }));

    WriteText(root / "screenbranding/advertisement/klv_links.xml",
        "<Links><Link name='shop' value='https://c'/><Link name='more' value='https://m'/></Links>");
    info->LoadGameState();
    EXPECT_EQ(advertisingLinks.at("shop"), "https://a");
    EXPECT_EQ(advertisingLinks.at("more"), "https://m");
    EXPECT_EQ(advertisingLinks.size(), 3u);
}

TEST_F(GameStateFileTest, ConstantLoadersRunInOrderBetweenCheckAndRead)
{
    WriteDefault();
    WriteUser(kFullUserFile);
    std::vector<std::string> calls;
    auto info = std::make_unique<GameInfo>();
    auto record = [&](const char* name) {
        return [&calls, name, this](GameInfo& g) {
            calls.push_back(name);
            EXPECT_TRUE(fs::exists(UserFile())) << name;
            EXPECT_TRUE(g.profiles.empty()) << name;
        };
    };
    info->loaders.levelMap = record("levelMap");
    info->loaders.music = record("music");
    info->loaders.gameplayConst = record("gameplayConst");
    info->loaders.difficulty = record("difficulty");
    fs::remove(UserFile());
    info->LoadGameState();
    EXPECT_EQ(calls, (std::vector<std::string> { "levelMap", "music", "gameplayConst", "difficulty" }));
    EXPECT_TRUE(fs::exists(UserFile()));

    // A loader left empty is skipped.
    info->loaders.music = nullptr;
    calls.clear();
    info->LoadGameState();
    EXPECT_EQ(calls, (std::vector<std::string> { "levelMap", "gameplayConst", "difficulty" }));
}

TEST_F(GameStateFileTest, ClicksLogsFollowTheOptionAsItWasBeforeTheLoad)
{
    WriteDefault();
    WriteUser("<AqnState version='1'><Profiles><Player name='Ann/../x'><ISpyStat type='ispy'/></Player>"
              "</Profiles><Options saveStat='true'/></AqnState>");
    WriteText(data / "Log" / "StatClicks_Ann____x.ods", "ID;Time;Clicks;Hints;\nvase;1.5;1;0;\n");
    auto info = Loaded();
    EXPECT_TRUE(info->saveStat);
    EXPECT_TRUE(info->profiles.at("Ann/../x").stat->clicks.empty()) << "the option was still off";

    info->LoadGameState();
    EXPECT_EQ(info->profiles.at("Ann/../x").stat->clicks.count("vase"), 1u);

    fs::remove(data / "Log" / "StatClicks_Ann____x.ods");
    info->saveEnabled = true;
    info->SaveGameState();
    EXPECT_TRUE(fs::exists(data / "Log" / "StatClicks_Ann____x.ods"));
    EXPECT_FALSE(fs::exists(data / "x.ods"));
}

} // namespace
