#include "state/game_info.h"

#include "state_test_util.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <climits>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace state_test;
using Ids = std::vector<std::string>;

// Stage 1: a match-3 level of three rounds (with a "file" it must not read),
// a hidden-object level (with "actions" it must not read), a bonus quest and
// a level whose type is misspelt. Stage 2: a match-3 level of two rounds.
const char* const kLevelList = R"(<?xml version="1.0"?>
<LevelList>
    <Stage achive="not read here">
        <Levels type="Match3" file="ignored.xml">
            <level id="m1"/><level id="m2"/><note id="no"/><level id="m3"/>
            <artefact id="a1"/><artefact id="a2"/><artefact id="a3"/>
        </Levels>
        <Other type="ISpy"><level id="no"/></Other>
        <Levels type="ISpy" file="Levels\vase.xml" actions="ignored.xml">
            <artefact id="b1"/><level id="i1"/><artefact id="b2"/>
        </Levels>
        <Levels type="Bonus" file="Levels\quest.xml" actions="Levels\quest_actions.xml">
            <level id="q1"/><artefact id="c1"/>
        </Levels>
        <Levels type="match3" file="lower.xml"><level id="x1"/><artefact id="x1a"/></Levels>
    </Stage>
    <Country>
        <Levels type="Match3"><level id="s2m1"/><level id="s2m2"/><artefact id="d1"/><artefact id="d2"/></Levels>
    </Country>
</LevelList>
)";

const char* const kBonusList = R"(<?xml version="1.0"?>
<Boxes>
    <Box achive="chest1">
        <Levels type="Match3"><level id="b1l1"/><level id="b1l2"/><artefact id="e1"/><artefact id="e2"/></Levels>
        <Levels type="ISpy" file="box.xml"><level id="later"/><artefact id="laterA"/></Levels>
        <Levels type="Bonus" file="q.xml" actions="qa.xml"><artefact id="questA"/></Levels>
    </Box>
    <Chest achive="chest2">
        <Levels type="Match3"><level id="b2l1"/><artefact id="g1"/></Levels>
    </Chest>
    <Box/>
</Boxes>
)";

class LevelListTest : public TempFolderTest {
protected:
    void WriteLists()
    {
        WriteText(work / "LevelList.xml", kLevelList);
        WriteText(work / "BonusLevelList.xml", kBonusList);
    }
    void Place(int stage, int level, int number)
    {
        PlayerInfo& p = info->GetPlayerInfo(info->activePlayerName);
        p.stage = stage;
        p.level = level;
        p.number = number;
    }
    // A fresh game state holding the one profile given.
    void HoldOnly(const PlayerInfo& player)
    {
        info = std::make_unique<GameInfo>();
        info->profiles.emplace(player.name, player);
        info->ResetPlayerLookup();
    }
    // The log lines written since `before`: one for each text, in order,
    // each naming the player whose record it is.
    void ExpectLoggedForAnn(size_t before, const std::vector<const char*>& logged)
    {
        const std::vector<std::string> lines = RawLogLines(LogText());
        ASSERT_EQ(lines.size() - before, logged.size());
        for (size_t i = 0; i < logged.size(); ++i) {
            const std::string& line = lines[before + i];
            EXPECT_NE(line.find(logged[i]), std::string::npos) << line;
            EXPECT_NE(line.find("player \"Ann\""), std::string::npos) << line;
        }
    }
    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
};

TEST_F(LevelListTest, ReadsStagesLevelsAndIdsInFileOrder)
{
    WriteLists();
    info->LoadLevelList();
    ASSERT_EQ(info->stages.size(), 2u) << "every child of the root is a stage, whatever its name";
    const LevelStage& first = info->stages[0];
    EXPECT_EQ(first.achive, "") << "only the bonus list reads achive";
    ASSERT_EQ(first.levels.size(), 4u) << "only Levels children are levels";

    struct Expected {
        int type;
        const char* file;
        const char* actions;
        Ids levelIds;
        Ids artefactIds;
    } expected[] = {
        { LevelTypeMatch3, "", "", { "m1", "m2", "m3" }, { "a1", "a2", "a3" } },
        { LevelTypeISpy, "Levels\\vase.xml", "", { "i1" }, { "b1", "b2" } },
        { LevelTypeBonus, "Levels\\quest.xml", "Levels\\quest_actions.xml", { "q1" }, { "c1" } },
        // A misspelt type reads neither file nor actions, but still its ids.
        { LevelTypeUnknown, "", "", { "x1" }, { "x1a" } },
    };
    for (size_t i = 0; i < first.levels.size(); ++i) {
        const LevelInfo& level = first.levels[i];
        EXPECT_EQ(level.type, expected[i].type) << i;
        EXPECT_EQ(level.file, expected[i].file) << i;
        EXPECT_EQ(level.actions, expected[i].actions) << i;
        EXPECT_EQ(level.levelIds, expected[i].levelIds) << i;
        EXPECT_EQ(level.artefactIds, expected[i].artefactIds) << i;
    }
    EXPECT_EQ(info->stages[1].levels.at(0).levelIds, (Ids { "s2m1", "s2m2" }));
    EXPECT_TRUE(info->bonusBoxes.empty()) << "each list has its own loader";
}

TEST_F(LevelListTest, BonusBoxesKeepTheirAchiveAndAnEmptyBoxCounts)
{
    WriteLists();
    info->LoadBonusLevelList();
    ASSERT_EQ(info->bonusBoxes.size(), 3u);
    EXPECT_EQ(info->bonusBoxes[0].achive, "chest1");
    EXPECT_EQ(info->bonusBoxes[1].achive, "chest2");
    EXPECT_EQ(info->bonusBoxes[2].achive, "");
    EXPECT_TRUE(info->bonusBoxes[2].levels.empty());
    EXPECT_EQ(info->bonusBoxes[0].levels.size(), 3u);
    EXPECT_TRUE(info->stages.empty());
}

TEST_F(LevelListTest, AMissingFileEmptiesItsListQuietlyAndAnUnreadableOneIsLogged)
{
    struct Case {
        const char* what;
        const char* bonusList; // nullptr: no file
        bool logged;
    } cases[] = {
        { "missing", nullptr, false },
        { "broken", "<Boxes><Box></Boxes>", true },
        { "no root element", "<?xml version='1.0'?><!-- no boxes -->", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLists();
        info->LoadLevelLists();
        ASSERT_FALSE(info->bonusBoxes.empty());
        GetLog().Init((data / "Log" / "log.htm").string(), true);
        fs::remove(work / "BonusLevelList.xml");
        if (c.bonusList != nullptr) {
            WriteText(work / "BonusLevelList.xml", c.bonusList);
        }
        info->LoadLevelLists();
        EXPECT_TRUE(info->bonusBoxes.empty());
        EXPECT_EQ(info->stages.size(), 2u);
        EXPECT_EQ(LogText().find("Can't load BonusLevelList.xml") != std::string::npos, c.logged) << LogText();
    }

    // Loading again does not add to what is there.
    WriteLists();
    info->LoadLevelLists();
    info->LoadLevelLists();
    EXPECT_EQ(info->stages.size(), 2u);
    EXPECT_EQ(info->bonusBoxes.size(), 3u);
}

TEST_F(LevelListTest, QueriesFollowTheActivePlayersPosition)
{
    WriteLists();
    info->LoadLevelLists();
    const Ids stage1 { "a1", "a2", "a3", "b1", "b2" }; // no quest, no misspelt level
    struct Case {
        int stage, level, number;
        const char* file;
        const char* actions;
        const char* firstArtefact;
        Ids levelArtefacts;
        const char* current;
        Ids stageArtefacts;
        const char* levelFileName;
        int round;
    } cases[] = {
        { 1, 1, 2, "", "", "a1", { "a2" }, "a2", stage1, "m2", 2 },
        { 1, 1, 3, "", "", "a1", { "a3" }, "a3", stage1, "m3", 3 },
        { 1, 1, 4, "", "", "a1", {}, "", stage1, "", 4 },
        { 1, 2, 1, "Levels\\vase.xml", "", "b1", { "b1", "b2" }, "b1", stage1, "i1", 4 },
        { 1, 2, 3, "Levels\\vase.xml", "", "b1", { "b1", "b2" }, "", stage1, "", 6 },
        { 1, 3, 1, "Levels\\quest.xml", "Levels\\quest_actions.xml", "c1", { "c1" }, "c1", stage1, "q1", 5 },
        { 1, 4, 1, "", "", "x1a", { "x1a" }, "x1a", stage1, "x1", 6 },
        { 1, 5, 1, "", "", "", {}, "", stage1, "", 7 },
        { 1, 0, 1, "", "", "", {}, "", stage1, "", 1 },
        { 1, 1, 0, "", "", "a1", {}, "", stage1, "", 0 },
        { 2, 1, 2, "", "", "d1", { "d2" }, "d2", { "d1", "d2" }, "s2m2", 2 },
        // A fresh game stands before the first stage: the altar.
        { 0, 1, 1, "", "", "", {}, "", {}, "Altar", 1 },
        { 3, 1, 1, "", "", "", {}, "", {}, "", 1 },
        { -1, 1, 1, "", "", "", {}, "", {}, "", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " level " << c.level << " number " << c.number);
        Place(c.stage, c.level, c.number);
        EXPECT_EQ(info->GetLevelFile(), c.file);
        EXPECT_EQ(info->GetLevelActions(), c.actions);
        EXPECT_EQ(info->GetLevelArtefactId(), c.firstArtefact);
        EXPECT_EQ(info->GetLevelArtefacts(), c.levelArtefacts);
        EXPECT_EQ(info->GetCurrentArtefactId(), c.current);
        EXPECT_EQ(info->GetStageArtefacts(), c.stageArtefacts);
        EXPECT_EQ(info->getLevelFileName(), c.levelFileName);
        EXPECT_EQ(info->getRound(), c.round);
    }
}

TEST_F(LevelListTest, TheBonusCampaignReadsTheBoxesAndIgnoresTheStagePosition)
{
    WriteLists();
    info->LoadLevelLists();
    PlayerInfo& p = info->defaultPlayer;
    p.currentGameType = "BonusMatch3";
    Place(1, 1, 1);
    const Ids box1 { "e1", "e2", "laterA" };
    struct Case {
        int box, level;
        const char* current;
        Ids stageArtefacts;
        const char* levelFileName;
    } cases[] = {
        { 1, 1, "e1", box1, "b1l1" },
        { 1, 2, "e2", box1, "b1l2" },
        // The box's artefacts and levels are those of its first level.
        { 1, 3, "", box1, "" },
        { 2, 1, "g1", { "g1" }, "b2l1" },
        { 3, 1, "", {}, "" },
        { 4, 1, "", {}, "" },
        { 0, 1, "", {}, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box << " level " << c.level);
        p.bonusStage = c.box;
        p.bonusLevel = c.level;
        EXPECT_EQ(info->GetCurrentArtefactId(), c.current);
        EXPECT_EQ(info->GetStageArtefacts(), c.stageArtefacts);
        EXPECT_EQ(info->getLevelFileName(), c.levelFileName);
    }
    // The level queries stay on the campaign.
    EXPECT_EQ(info->GetLevelArtefacts(), (Ids { "a1" }));
}

TEST_F(LevelListTest, BonusArtefactsAreCountedFromOne)
{
    WriteLists();
    info->LoadBonusLevelList();
    struct Case {
        int box, n;
        const char* id;
    } cases[] = {
        { 1, 1, "e1" }, { 1, 2, "e2" }, { 2, 1, "g1" }, { 1, 3, "" }, { 1, 0, "" }, { 0, 1, "" },
        { -1, 1, "" }, { 3, 1, "" }, { 4, 1, "" }, { 2, -5, "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(info->GetBonusArtefactId(c.box, c.n), c.id) << c.box << "/" << c.n;
    }
}

TEST_F(LevelListTest, TheActiveProfileIsAskedNotTheDefaultRecord)
{
    WriteLists();
    info->LoadLevelLists();
    info->profiles.emplace("Ann", PlayerInfo("Ann"));
    info->ResetPlayerLookup();
    info->defaultPlayer.stage = 2;
    info->activePlayerName = "Ann";
    Place(1, 2, 1);
    EXPECT_EQ(info->profiles.at("Ann").stage, 1);
    EXPECT_EQ(info->getLevelFileName(), "i1");
    EXPECT_EQ(info->getStage(), 1);
    EXPECT_EQ(info->getRound(), 4);
}

// A saved place the campaign does not hold sent every "play" to a level
// that is not there (an empty level id) and the player could never move on.
// Read with the level list, it is brought to the nearest place the campaign
// holds, each change logged with the player; a sound place, and one before
// the first stage, stay as they are. Stage 1 of the list has four levels (of
// 3, 1, 1 and 1 rounds), stage 2 one level of 2 rounds.
TEST_F(LevelListTest, ASavedPlaceOutsideTheCampaignIsBroughtIntoItWhenTheListIsRead)
{
    WriteLists();
    struct Case {
        int stage, level, number;
        int fittedStage, fittedLevel, fittedNumber;
        std::vector<const char*> logged; // what each log line says, in order
        const char* levelFileName;
    } cases[] = {
        { 2, 1, 5, 2, 1, 2, { "the saved round 5 of level 1 of stage 2 is not in 1..2" }, "s2m2" },
        { 2, 1, 999, 2, 1, 2, { "the saved round 999 of level 1 of stage 2 is not in 1..2" }, "s2m2" },
        { 1, 2, 4, 1, 2, 1, { "the saved round 4 of level 2 of stage 1 is not in 1..1" }, "i1" },
        { 1, 1, 0, 1, 1, 1, { "the saved round 0" }, "m1" },
        { 1, 9, 1, 1, 4, 1, { "the saved level 9 of stage 1 is not in 1..4" }, "x1" },
        { 1, 0, 2, 1, 1, 2, { "the saved level 0 of stage 1" }, "m2" },
        { 5, 3, 3, 2, 1, 2,
            { "the saved stage 5 is not in 1..2", "the saved level 3 of stage 2", "the saved round 3" }, "s2m2" },
        { 1, 1, 3, 1, 1, 3, {}, "m3" },
        { 2, 1, 1, 2, 1, 1, {}, "s2m1" },
        // Before the first stage: the altar, whatever the level and round.
        { 0, 1, 7, 0, 1, 7, {}, "Altar" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " level " << c.level << " number " << c.number);
        PlayerInfo ann("Ann");
        ann.stage = c.stage;
        ann.level = c.level;
        ann.number = c.number;
        HoldOnly(ann);
        info->activePlayerName = "Ann";
        const size_t before = RawLogLines(LogText()).size();
        info->LoadLevelList();
        const PlayerInfo& read = info->profiles.at("Ann");
        EXPECT_EQ(read.stage, c.fittedStage);
        EXPECT_EQ(read.level, c.fittedLevel);
        EXPECT_EQ(read.number, c.fittedNumber);
        ExpectLoggedForAnn(before, c.logged);
        EXPECT_EQ(info->getLevelFileName(), c.levelFileName);
    }

    // Without a level list there is nothing to bring a place to.
    std::filesystem::remove(work / "LevelList.xml");
    PlayerInfo far("Far");
    far.stage = 3;
    far.number = 50;
    HoldOnly(far);
    const size_t before = RawLogLines(LogText()).size();
    info->LoadLevelList();
    EXPECT_EQ(info->profiles.at("Far").stage, 3);
    EXPECT_EQ(info->profiles.at("Far").number, 50);
    EXPECT_EQ(RawLogLines(LogText()).size(), before);
}

// A saved bonus place the chests do not hold (99 with three chests) was
// kept, to be played, counted and saved as if it were there. Read with the
// bonus level list, it is brought to the nearest chest and level the list
// holds, each change logged with the player; the box being opened goes up to
// one past the last chest, as opening them one after the other leaves it.
// The list's chests hold 2, 1 and no levels.
TEST_F(LevelListTest, ASavedBonusPlaceOutsideTheChestsIsBroughtIntoThemWhenTheListIsRead)
{
    WriteLists();
    struct Case {
        int bonusStage, bonusLevel, opening;
        int fittedStage, fittedLevel, fittedOpening;
        std::vector<const char*> logged; // what each log line says, in order
    } cases[] = {
        { 99, 1, 0, 3, 1, 0,
            { "the saved bonus stage 99 is not in 1..3 of the bonus level list; it is read as 3" } },
        { 0, 1, 0, 1, 1, 0, { "the saved bonus stage 0 is not in 1..3" } },
        { 1, 5, 0, 1, 2, 0,
            { "the saved bonus level 5 of bonus stage 1 is not in 1..2 of the bonus level list; "
              "it is read as 2" } },
        { 2, 0, 0, 2, 1, 0, { "the saved bonus level 0 of bonus stage 2 is not in 1..1" } },
        { 9, 9, 0, 3, 9, 0, { "the saved bonus stage 9" } }, // a chest without levels: nothing to bring it to
        { 1, 1, 99, 1, 1, 4,
            { "the saved opening bonus box 99 is not in 0..4 of the bonus level list; it is read as 4" } },
        { 1, 1, -1, 1, 1, 0, { "the saved opening bonus box -1 is not in 0..4" } },
        { 99, 99, 99, 3, 99, 4, { "opening bonus box 99", "bonus stage 99" } },
        // Values the game itself writes stay, without a word.
        { 1, 2, 0, 1, 2, 0, {} },
        { 2, 1, 3, 2, 1, 3, {} },
        { 1, 1, 4, 1, 1, 4, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "bonus stage " << c.bonusStage << " level " << c.bonusLevel << " opening " << c.opening);
        PlayerInfo ann("Ann");
        ann.bonusStage = c.bonusStage;
        ann.bonusLevel = c.bonusLevel;
        ann.openingBonusBox = c.opening;
        HoldOnly(ann);
        const size_t before = RawLogLines(LogText()).size();
        info->LoadBonusLevelList();
        const PlayerInfo& read = info->profiles.at("Ann");
        EXPECT_EQ(read.bonusStage, c.fittedStage);
        EXPECT_EQ(read.bonusLevel, c.fittedLevel);
        EXPECT_EQ(read.openingBonusBox, c.fittedOpening);
        ExpectLoggedForAnn(before, c.logged);
    }

    // Without a bonus level list there is nothing to bring a place to.
    std::filesystem::remove(work / "BonusLevelList.xml");
    PlayerInfo far("Far");
    far.bonusStage = 99;
    far.openingBonusBox = 99;
    HoldOnly(far);
    const size_t before = RawLogLines(LogText()).size();
    info->LoadBonusLevelList();
    EXPECT_EQ(info->profiles.at("Far").bonusStage, 99);
    EXPECT_EQ(info->profiles.at("Far").openingBonusBox, 99);
    EXPECT_EQ(RawLogLines(LogText()).size(), before);
}

// A bonus level's field is continued when its chest is chosen again, and
// only the open chests (1..the box being opened) can be chosen: a field
// kept in a chest not open yet is logged when the list is read, after the
// places are brought into the chests, and stays as it is.
TEST_F(LevelListTest, AFieldKeptInAChestThatIsNotOpenIsLoggedWhenTheListIsRead)
{
    WriteLists();
    struct Case {
        const char* what;
        const char* gameType;
        int bonusStage, opening;
        bool field; // the record keeps a field's lines
        std::vector<const char*> logged;
    } cases[] = {
        { "chest 2 of 1 open", "BonusMatch3", 2, 1, true,
            { "the saved match-3 field of bonus stage 2 cannot be continued: that chest is not open "
              "(the open ones are 1..1)" } },
        { "no chest open", "BonusMatch3", 1, 0, true,
            { "the saved match-3 field of bonus stage 1 cannot be continued: that chest is not open "
              "(no chest is open)" } },
        // Brought to the last chest first, which is open.
        { "chest 99 with all open", "BonusMatch3", 99, 3, true,
            { "the saved bonus stage 99 is not in 1..3" } },
        { "chest 99 with one open", "BonusMatch3", 99, 1, true,
            { "the saved bonus stage 99 is not in 1..3",
                "the saved match-3 field of bonus stage 3 cannot be continued" } },
        { "an open chest", "BonusMatch3", 2, 2, true, {} },
        { "every chest opened", "BonusMatch3", 3, 4, true, {} },
        { "no field kept", "BonusMatch3", 2, 1, false, {} },
        { "the campaign's field", "Match3", 2, 1, true, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfo ann("Ann");
        ann.currentGameType = c.gameType;
        ann.bonusStage = c.bonusStage;
        ann.openingBonusBox = c.opening;
        if (c.field) {
            ann.match3State.lines = { "1 2 3", "4 5 6" };
        }
        HoldOnly(ann);
        const size_t before = RawLogLines(LogText()).size();
        info->LoadBonusLevelList();
        ExpectLoggedForAnn(before, c.logged);
        // Nothing else changes: the field is kept.
        EXPECT_EQ(info->profiles.at("Ann").match3State.lines, ann.match3State.lines);
    }
}

TEST_F(LevelListTest, StoredStagesOutsideTheCampaignReadAsTheFirst)
{
    struct Case {
        int stored;
        int stage;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 5, 5 }, { 7, 7 }, { 8, 1 }, { 9, 1 }, { -1, 1 }, { -100, 1 } };
    for (const Case& c : cases) {
        info->defaultPlayer.stage = c.stored;
        EXPECT_EQ(info->getStage(), c.stage) << c.stored;
        // The bonus stage is given as it is stored.
        info->defaultPlayer.bonusStage = c.stored;
        EXPECT_EQ(info->getBonusStage(), c.stored);
    }
}

TEST_F(LevelListTest, TheRoundAddsTheRoundsOfTheEarlierLevelsOfTheStage)
{
    LevelStage stage;
    stage.levels.resize(3);
    stage.levels[0].levelIds = { "r1", "r2", "r3" };
    stage.levels[1].levelIds = { "r4", "r5" };
    const std::vector<LevelStage> campaign { LevelStage(), stage };

    PlayerInfo p("Ann");
    struct Case {
        int stage, level, number, round;
    } cases[] = {
        { 2, 3, 1, 6 }, { 2, 2, 2, 5 }, { 2, 1, 3, 3 },
        // Levels past the end of the stage add nothing.
        { 2, 9, 1, 6 },
        // Outside the campaign only the number counts.
        { 1, 3, 2, 2 }, { 3, 3, 2, 2 }, { 0, 3, 2, 2 },
        // A number a script set at the int's end: the round stays there.
        { 2, 3, INT_MAX, INT_MAX }, { 2, 1, INT_MAX, INT_MAX },
    };
    for (const Case& c : cases) {
        p.stage = c.stage;
        p.level = c.level;
        p.number = c.number;
        EXPECT_EQ(p.GetRound(campaign), c.round) << c.stage << "/" << c.level << "/" << c.number;
    }

    // Without a list the game's own campaign is used.
    const std::vector<LevelStage> saved = gameInfo.stages;
    gameInfo.stages = campaign;
    p.stage = 2;
    p.level = 3;
    p.number = 1;
    EXPECT_EQ(p.GetRound(), 6);
    gameInfo.stages = saved;
}

} // namespace
