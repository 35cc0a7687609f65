/*
 * Checks how GameInfo fills its gameplay constants from GameplayConst.xml, builds its difficulty
 * constants with no file, picks retry factors, and splits the game-state load from the level-list
 * load. Each test goes through the TempFolderTest fixture: it writes XML into the work folder,
 * seeds fields with sentinel values, calls one loader and then checks both the fields and the log
 * text. A sentinel that survives the load means the loader kept the field. A changed sentinel
 * means the loader overwrote it.
 */
#include "state/game_info.h"

#include "game_state_test_files.h"
#include "state_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace state_test;

// Every row of the bonus factor table has its own numbers: row r, column c
// holds r.c (row 0 is 0.1 .. 0.4 to tell it from an unread 0).
const char* const kConstFile = R"(<?xml version="1.0"?>
<Gameplay>
    <Common><AccuracyMaxBonus value="500"/></Common>
    <TimeBonus value="2.5"/>
    <Chains>
        <ChainMessage n="3" text="Good"/>
        <Note n="9" text="not a message"/>
        <ChainMessage n="5" text="Great"/>
        <ChainMessage n="3" text="Second"/>
        <ChainMessage n="-1" text="Negative"/>
    </Chains>
    <AddBonusFactor add1="0.1" add2="0.2" add3="0.3" add4="0.4"/>
    <HintAddBonusFactor1 add1="1.0" add2="1.1" add3="1.2" add4="1.3"/>
    <HintAddBonusFactor3 add1="3.0" add2="3.1" add3="3.2" add4="3.3"/>
    <HintAddBonusFactor2 add1="2.0" add2="2.1" add3="2.2" add4="2.3"/>
    <HintAddBonusFactor4 add1="4.0" add2="4.1" add3="4.2" add4="4.3"/>
    <LongChainsFactors k1="1.5" k2="2.5" k3="3.5" k4="4.5"/>
    <FinalScrollSpeed value="30"/>
    <CreditsScrollSpeed value="-12.25"/>
    <LifeBonusScores scores="10000"/>
    <WiseTips totalNumber="17"/>
    <MaxTrashOnField count="4"/>
    <AddMaxTrashOnCycle count="2"/>
    <AbsoluteMaxTrashOnField count="9"/>
    <TimeShowHint time="7.5"/>
    <TimeButtonBlock time="0.25"/>
    <PosWelcomeInMainMenu x="100" y="200"/>
    <PosShowHint x="33"/>
</Gameplay>
)";

// Write always targets work/GameplayConst.xml, the file LoadGameplayConst reads. Because gtest
// builds a new fixture for each TEST_F, info starts fresh in every test.
class GameplayConstTest : public TempFolderTest {
protected:
    void Write(const std::string& text) { WriteText(work / "GameplayConst.xml", text); }
    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
};

TEST_F(GameplayConstTest, ReadsEveryFieldOfTheFile)
{
    Write(kConstFile);
    info->LoadGameplayConst();
    EXPECT_FLOAT_EQ(info->timeBonus, 2.5f);
    // The second n="3" message is dropped and the Note element is skipped. The negative length -1
    // is still kept as a key.
    EXPECT_EQ(info->chainMessages,
        (std::map<int, std::string> { { -1, "Negative" }, { 3, "Good" }, { 5, "Great" } }))
        << "the first message of a length stays";
    // addBonusFactor is a flat 5x4 table indexed 4*row+column. Row 0 comes from AddBonusFactor and
    // rows 1..4 from HintAddBonusFactor1..4. The file lists row 3 before row 2, so this passes
    // only if elements are matched by name and not by order. For example, row 3, column 2 is index
    // 14 and expects 3.2.
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column) {
            const float expected = row == 0 ? 0.1f * static_cast<float>(column + 1)
                                            : static_cast<float>(row) + 0.1f * static_cast<float>(column);
            EXPECT_FLOAT_EQ(info->addBonusFactor[4 * row + column], expected) << row << "," << column;
        }
    }
    EXPECT_FLOAT_EQ(info->longChainsFactors[0], 1.5f);
    EXPECT_FLOAT_EQ(info->longChainsFactors[3], 4.5f);
    EXPECT_FLOAT_EQ(info->finalScrollSpeed, 30.0f);
    EXPECT_FLOAT_EQ(info->creditsScrollSpeed, -12.25f);
    EXPECT_EQ(info->lifeBonusScores, 10000);
    EXPECT_EQ(info->wiseTipsTotalNumber, 17);
    EXPECT_EQ(info->maxTrashOnField, 4);
    EXPECT_EQ(info->addMaxTrashOnCycle, 2);
    EXPECT_EQ(info->absoluteMaxTrashOnField, 9);
    EXPECT_FLOAT_EQ(info->timeShowHint, 7.5f);
    EXPECT_FLOAT_EQ(info->timeButtonBlock, 0.25f);
    EXPECT_EQ(info->posWelcomeInMainMenu, Point(100, 200));
    EXPECT_EQ(info->posShowHint, Point(33, 0)) << "a missing coordinate is 0";
    ASSERT_NE(info->constDocument.RootElement(), nullptr);
    EXPECT_STREQ(info->constDocument.RootElement()->Name(), "Gameplay");
    // Any missing element or attribute would be logged with the file name, so this shows the full
    // file reads without complaints.
    EXPECT_EQ(LogText().find("GameplayConst.xml"), std::string::npos) << LogText();
}

TEST_F(GameplayConstTest, PositionsLeftOutTakeTheirDefaults)
{
    Write("<Gameplay><Chains/></Gameplay>");
    // The sentinels are set to (1,1) so the test can tell written defaults apart from kept old
    // values when the Pos elements are absent.
    info->posWelcomeInMainMenu = Point(1, 1);
    info->posShowHint = Point(1, 1);
    info->LoadGameplayConst();
    EXPECT_EQ(info->posWelcomeInMainMenu, Point(45, 70));
    EXPECT_EQ(info->posShowHint, Point(50, 7));
}

TEST_F(GameplayConstTest, AMissingElementIsReportedAndItsFieldKept)
{
    // The edits remove TimeBonus and WiseTips and strip add1 and add2 from HintAddBonusFactor3.
    // The ASSERT stops the test if an edit finds no match, so it cannot pass on unchanged text.
    std::string text = kConstFile;
    const struct {
        const char* from;
        const char* to;
    } edits[] = {
        { "<TimeBonus value=\"2.5\"/>", "" },
        { "<HintAddBonusFactor3 add1=\"3.0\" add2=\"3.1\"", "<HintAddBonusFactor3" },
        { "<WiseTips totalNumber=\"17\"/>", "" },
    };
    for (const auto& edit : edits) {
        const size_t at = text.find(edit.from);
        ASSERT_NE(at, std::string::npos) << edit.from;
        text.replace(at, std::string(edit.from).size(), edit.to);
    }
    Write(text);
    info->timeBonus = 8.0f;
    info->wiseTipsTotalNumber = 3;
    // Indices 12 and 13 are row 3, columns 0 and 1, which are exactly the two attributes removed
    // above. Index 14 (add3) must still read as 3.2.
    info->addBonusFactor[12] = 9.0f;
    info->addBonusFactor[13] = 9.0f;
    info->LoadGameplayConst();
    EXPECT_FLOAT_EQ(info->timeBonus, 8.0f);
    EXPECT_EQ(info->wiseTipsTotalNumber, 3);
    EXPECT_FLOAT_EQ(info->addBonusFactor[12], 9.0f);
    EXPECT_FLOAT_EQ(info->addBonusFactor[13], 9.0f);
    EXPECT_FLOAT_EQ(info->addBonusFactor[14], 3.2f);
    EXPECT_EQ(info->lifeBonusScores, 10000) << "the rest is still read";
    const std::string log = LogText();
    // Each missing element or attribute must be named in the log by kind and by owner.
    for (const char* what : { "element TimeBonus", "element WiseTips", "attribute add1 of HintAddBonusFactor3",
             "attribute add2 of HintAddBonusFactor3" }) {
        EXPECT_NE(log.find(what), std::string::npos) << what << "\n" << log;
    }
}

TEST_F(GameplayConstTest, MalformedNumbersReadAsZero)
{
    Write("<Gameplay><TimeBonus value='fast'/><LifeBonusScores scores='many'/>"
          "<Chains><ChainMessage n='x' text='odd'/></Chains></Gameplay>");
    // Here the sentinels must be overwritten: non-numeric text reads as 0 rather than leaving the
    // field unchanged. The chain key 'x' likewise becomes 0.
    info->timeBonus = 8.0f;
    info->lifeBonusScores = 3;
    info->LoadGameplayConst();
    EXPECT_EQ(info->timeBonus, 0.0f);
    EXPECT_EQ(info->lifeBonusScores, 0);
    EXPECT_EQ(info->chainMessages, (std::map<int, std::string> { { 0, "odd" } }));
}

TEST_F(GameplayConstTest, AFileThatDoesNotLoadIsReportedAndChangesNothing)
{
    // Three failures are tried in turn: no file at all (nullptr), an unclosed element, and a
    // document with no root element.
    for (const char* text : { static_cast<const char*>(nullptr), "<Gameplay><TimeBonus value='1'>",
             "<?xml version='1.0'?><!-- no element -->" }) {
        // The file is removed first, so the nullptr case does not pick up the previous iteration's
        // file.
        fs::remove(work / "GameplayConst.xml");
        if (text != nullptr) {
            Write(text);
        }
        // The log is set up again before each case, so every check looks at that case's own
        // output.
        GetLog().Init((data / "Log" / "log.htm").string(), true);
        info->timeBonus = 8.0f;
        info->chainMessages = { { 3, "Good" } };
        info->posShowHint = Point(1, 2);
        info->LoadGameplayConst();
        EXPECT_FLOAT_EQ(info->timeBonus, 8.0f);
        EXPECT_EQ(info->chainMessages.size(), 1u);
        EXPECT_EQ(info->posShowHint, Point(1, 2));
        EXPECT_NE(LogText().find("Can't load GameplayConst.xml"), std::string::npos);
    }
}

TEST_F(GameplayConstTest, DifficultyConstantsComeFromNoFile)
{
    // This leftover entry must be cleared by LoadDifficulty.
    info->difficultyConstants.retryFactors = { { 1, 2.0f } };
    info->LoadDifficulty();
    // The five bands run symmetrically from +0.35 to -0.35.
    const float bands[5] = { 0.35f, 0.2f, 0.0f, -0.2f, -0.35f };
    for (int band = 0; band < 5; ++band) {
        EXPECT_FLOAT_EQ(info->difficultyFactors[band], bands[band]) << band;
    }
    EXPECT_FLOAT_EQ(info->difficultyConstants.difficultyScale, 0.875f);
    EXPECT_FLOAT_EQ(info->difficultyConstants.highestLevel, 7.0f);
    EXPECT_FLOAT_EQ(info->difficultyConstants.lowestLevel, -7.0f);
    EXPECT_TRUE(info->difficultyConstants.retryFactors.empty());
    // With an empty table, every value, including negative and large ones, gets 1.
    for (int value : { -5, 0, 1, 3, 1000 }) {
        EXPECT_EQ(info->GetRetryFactor(value), 1.0f) << value;
    }
}

TEST_F(GameplayConstTest, TheRetryFactorIsThatOfTheNearestThresholdAbove)
{
    // After the duplicate threshold 5 is replaced, the table is 2->1.2, 5->1.7, 8->0.5, 10->3.0.
    // Tracing the cases: value 0 has 2 as its nearest threshold above, giving 1.2; value 5 has 8,
    // giving 0.5; value 9 has 10, giving 3.0.
    info->difficultyConstants.retryFactors = { { 5, 1.5f }, { 2, 1.2f }, { 8, 0.5f }, { 5, 1.7f }, { 10, 3.0f } };
    struct Case {
        int value;
        float factor;
    } cases[] = {
        { 0, 1.2f }, { 1, 1.2f },
        { 2, 1.7f }, // a later pair with the same threshold replaces the earlier one
        { 4, 1.7f }, { 5, 0.5f }, { 9, 3.0f },
        { 10, 3.0f }, // nothing above: the largest factor seen
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(info->GetRetryFactor(c.value), c.factor) << c.value;
    }
    // With a single pair {3, 0.5}, value 1 gets 0.5. Value 3 has nothing above it and falls back
    // to max(0.5, 1), which is 1.
    info->difficultyConstants.retryFactors = { { 3, 0.5f } };
    EXPECT_FLOAT_EQ(info->GetRetryFactor(1), 0.5f);
    EXPECT_FLOAT_EQ(info->GetRetryFactor(3), 1.0f) << "the largest seen is at least 1";
}

TEST_F(GameplayConstTest, TheGameStateLoadReadsTheConstantFilesButNotTheLevelLists)
{
    // All six files are written, so the checks below show which of them LoadGameState actually
    // reads.
    WriteText(work / "GameInfoDefault.xml", kDefaultFile);
    Write(kConstFile);
    WriteText(work / "level.xml", "<Map><Level name='m1'/><Level name='m2'/></Map>");
    WriteText(work / "Music.xml", "<Sounds><MusicInfo><Stage/><Stage/><Stage/></MusicInfo></Sounds>");
    WriteText(work / "LevelList.xml", "<L><S/></L>");
    WriteText(work / "BonusLevelList.xml", "<B><Box/></B>");
    info->LoadGameState();
    EXPECT_EQ(info->levelParams.size(), 2u);
    EXPECT_EQ(info->stageMusic.size(), 3u);
    EXPECT_FLOAT_EQ(info->timeBonus, 2.5f);
    EXPECT_FLOAT_EQ(info->difficultyConstants.difficultyScale, 0.875f);
    // LevelList.xml and BonusLevelList.xml were present but were left unread.
    EXPECT_TRUE(info->stages.empty());
    EXPECT_TRUE(info->bonusBoxes.empty());
    // The value 50 comes from music="50" in the default state file.
    EXPECT_EQ(info->musicVolume, 50) << "and the game-state file itself";

    // Only this separate call fills stages and bonusBoxes from the two list files.
    info->LoadLevelLists();
    EXPECT_EQ(info->stages.size(), 1u);
    EXPECT_EQ(info->bonusBoxes.size(), 1u);
}

} // namespace
