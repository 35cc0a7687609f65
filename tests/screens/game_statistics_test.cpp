// The end-of-level statistics window: the messages of the levels that end,
// its lines landing one after the other with their sounds and bursts, the
// tip that burns in before OK shows, the skip, and OK from the keyboard.
#include "screens/game_statistics.h"

#include "engine/core/math_utils.h"
#include "gui/message_manager.h"
#include "state/game_info.h"

#include "tests/engine/render/text_test_support.h"
#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using controlstest::Lines;
using controlstest::TakeMessages;

// The tip's items burn in quickly, one after the other.
const char kTipItems[] = R"(<TextWithEffects><Text>
    <String name="TipCaption" x="0" y="0" value="Tip" showTime="0" startTime="0.2" startMode="StringBoom"/>
    <String name="Tip1" x="0" y="0" value="" showTime="0.1" startTime="0.2" startMode="StringBoom"/>
    <String name="Tip2" x="0" y="0" value="" showTime="0.2" startTime="0.2" startMode="StringBoom"/>
    <String name="Tip3" x="0" y="0" value="" showTime="0.3" startTime="0.2" startMode="StringBoom"/>
    <String name="Tip4" x="0" y="0" value="" showTime="0.4" startTime="0.2" startMode="StringBoom"/>
    <String name="Tip5" x="0" y="0" value="" showTime="0.5" startTime="0.2" startMode="StringBoom"/>
    <String name="Tip6" x="0" y="0" value="" showTime="0.6" startTime="0.2" startMode="StringBoom"/>
</Text></TextWithEffects>)";

class GameStatisticsTest : public screenstest::ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        SeedRandom(5);
        std::ofstream("TextWithEffects.xml") << kTipItems;
        for (const char* sample : { "StatValue", "StatTotalScore", "stat_outstanding_accuracy" }) {
            samples.Add(sample);
        }
        PlayerInfo& player = Player();
        player.tiles = 50;
        player.numMatches = 12;
        player.pieces = 3;
        player.levelTime = 75.9f;
        player.timeBonus = 40;
        player.score = 1250;
        player.lastScore = 1000;
    }

    GameStatistics* Window(const std::string& constants = "")
    {
        return Build<GameStatistics>("<GameStatistics name=\"GameStatistics\">" + constants + "</GameStatistics>",
            "GameStatistics");
    }

    // As the match-3 level's end starts it.
    static void StartMatch3(GameStatistics& window)
    {
        window.AcceptMessage(Message("SetBonusLevel", 1));
        window.AcceptMessage(Message("InitView"));
        window.AcceptMessage(Message("SetLevelType", "TYPE_MATCH3"));
        window.AcceptMessage(Message("Start"));
    }

    static int Landed(const GameStatistics& window)
    {
        int landed = 0;
        for (const StatLine& line : window.GetLines()) {
            landed += line.stage > 0 ? 1 : 0;
        }
        return landed;
    }
};

TEST_F(GameStatisticsTest, TheLevelsMessagesSetTheTypeAndTheWindowsPlaces)
{
    GameStatistics* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCentre(), Point(400, 300));
    window->AcceptMessage(Message("SetBonusLevel", 1));
    EXPECT_EQ(window->GetType(), StatBonusMatch3);
    window->AcceptMessage(Message("Start"));
    EXPECT_EQ(window->GetLines().size(), 6u);

    struct Case {
        const char* kind;
        int type;
        Point title;
        Point tip;
        Point ok;
    };
    for (const Case& c : { Case { "TYPE_MATCH3", StatMatch3, Point(0, 191), Point(0, -94), Point(0, -222) },
             Case { "TYPE_QIR_MATCH3", StatSecondCampaign, Point(0, 105), Point(0, -49), Point(0, -150) },
             Case { "TYPE_ISPY", StatHiddenObject, Point(0, 191), Point(0, -94), Point(0, -222) },
             Case { "TYPE_BONUS_QUEST", StatBonusQuest, Point(0, 191), Point(0, -94), Point(0, -222) } }) {
        SCOPED_TRACE(c.kind);
        window->AcceptMessage(Message("SetLevelType", c.kind));
        EXPECT_EQ(window->GetType(), c.type);
        EXPECT_EQ(window->GetCentre(), Point(515, 300));
        EXPECT_EQ(window->GetTitlePos(), c.title);
        EXPECT_EQ(window->GetTipPos(), c.tip);
        EXPECT_EQ(window->GetOkPos(), c.ok);
    }
    // An unknown kind keeps the type but still moves the window.
    window->AcceptMessage(Message("SetLevelType", "TYPE_NONE"));
    EXPECT_EQ(window->GetType(), StatBonusQuest);

    // The layer's "Constants" place the captions, the values and the title.
    GameStatistics* placed = Window("<Constants staticText=\"-100\" number=\"90\" yCaption=\"180\"/>");
    StartMatch3(*placed);
    EXPECT_EQ(placed->GetTitlePos(), Point(0, 180));
    EXPECT_EQ(placed->GetLines().front().captionPos.x, -100);
    EXPECT_FLOAT_EQ(placed->GetLines().front().valuePos.x, 90.0f);
}

TEST_F(GameStatisticsTest, ValuesLandOneAfterTheOtherWithSoundsAndBurstsThenOkShows)
{
    GameStatistics* window = Window();
    StartMatch3(*window);
    ASSERT_EQ(window->GetLines().size(), 7u);
    EXPECT_FALSE(window->IsOkShown());
    samples.TakePlayed();
    // The first value drops in at 3 a second: landed after a third of a
    // second, the second 0.4 s later.
    for (int frame = 0; frame < 4; ++frame) {
        window->Update(0.1f);
    }
    EXPECT_EQ(Landed(*window), 1);
    EXPECT_EQ(samples.TakePlayed(), Lines { "StatValue" });
    EXPECT_LT(window->GetPulse(), 1.0f) << "the window bumps as a value lands";
    EXPECT_EQ(window->GetBursts().GetCount(), 1u);
    // Until the total has landed (3.2 s + 0.5 s) and glowed.
    for (int frame = 0; frame < 40; ++frame) {
        window->Update(0.1f);
    }
    EXPECT_EQ(Landed(*window), 7);
    EXPECT_EQ(window->GetLines().back().stage, 2);
    const Lines played = samples.TakePlayed();
    EXPECT_EQ(played.size(), 6u);
    EXPECT_EQ(played.back(), "StatTotalScore");
    EXPECT_EQ(window->GetBursts().GetCount(), 7u);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_TRUE(window->IsOkShown());
    // Enter now acts as OK, every time.
    window->AcceptMessage(Message("KeyPress", "-13"));
    window->AcceptMessage(Message("KeyPress", "-27"));
    EXPECT_EQ(TakeMessages(), (Lines { "Ok press", "Ok press" }));
}

TEST_F(GameStatisticsTest, AClickLandsEverythingSilentlyAndShowsOk)
{
    GameStatistics* window = Window();
    StartMatch3(*window);
    window->Update(0.1f);
    samples.TakePlayed();
    EXPECT_TRUE(window->MouseDown(Point(0, 0))) << "the window takes every click";
    EXPECT_EQ(Landed(*window), 7);
    EXPECT_TRUE(samples.TakePlayed().empty());
    EXPECT_EQ(window->GetBursts().GetCount(), 0u);
    EXPECT_TRUE(window->IsOkShown());
    // A click after the end posts nothing by itself.
    window->MouseDown(Point(0, 0));
    EXPECT_TRUE(TakeMessages().empty());
    // A new start animates again, with its bursts.
    window->AcceptMessage(Message("Start"));
    EXPECT_FALSE(window->IsFinished());
    EXPECT_EQ(Landed(*window), 0);
}

TEST_F(GameStatisticsTest, OkTakesTheClickWhereItIsSeenAndTheValuesGlowAdditively)
{
    for (const char* look : { "#OptionsOkNormal", "#OptionsOkActive", "#OptionsOkPressed" }) {
        pictures.Add(look, 100, 40);
    }
    AddBlockFont("HiScore");
    GameStatistics* window = Window();
    StartMatch3(*window);
    // The first value lands and glows: its second print is added to the
    // screen.
    for (int i = 0; i < 4; ++i) {
        window->Update(0.1f);
    }
    ASSERT_EQ(window->GetLines()[0].stage, 1);
    TakeDraws();
    window->Draw();
    int added = 0;
    for (const FakeGfxRecord::Draw& draw : record.draws) {
        added += draw.destination == Platform::GfxBlendFactor::One ? 1 : 0;
    }
    EXPECT_GE(added, 1) << "the glow of the landed value";

    window->MouseDown(Point(0, 0));
    ASSERT_TRUE(window->IsOkShown());
    for (int i = 0; i < 20; ++i) {
        window->Update(0.1f);
    }
    ASSERT_FLOAT_EQ(window->GetPulse(), 1.0f);
    window->Draw();
    TakeMessages();
    // OK stands at its place below the window's middle, which lies 8 points
    // left of and above the centre while the window is at rest.
    const Point ok(window->GetCentre().x - 8 + window->GetOkPos().x, window->GetCentre().y + 8 + window->GetOkPos().y);
    window->MouseMove(ok);
    window->MouseDown(ok);
    window->MouseUp(ok);
    EXPECT_EQ(TakeMessages(), (Lines { "Ok down", "Ok press", "Ok up" }));
    const Point above(ok.x, ok.y + 60);
    window->MouseMove(above);
    window->MouseDown(above);
    window->MouseUp(above);
    EXPECT_TRUE(TakeMessages().empty()) << "above OK";
}

TEST_F(GameStatisticsTest, TheSecondCampaignsWindowShowsOkWithoutATip)
{
    GameStatistics* window = Window();
    window->AcceptMessage(Message("SetLevelType", "TYPE_QIR_MATCH3"));
    window->AcceptMessage(Message("Start"));
    EXPECT_EQ(window->GetLines().size(), 4u);
    window->Update(0.1f);
    EXPECT_TRUE(window->IsOkShown());
    EXPECT_EQ(window->GetLines()[2].value, kStatIconRowValue);
}

// Each landed value of a second-campaign level has its coin beside it,
// drawn with the coin's own picture whatever was drawn before it.
TEST_F(GameStatisticsTest, TheSecondCampaignsLandedValuesShowTheCoinsPicture)
{
    pictures.Add("#Match3Coin", 32, 32);
    pictures.Add("#squares_texture", 256, 256);
    AddBlockFont("HiScore");
    GameStatistics* window = Window();
    window->AcceptMessage(Message("SetLevelType", "TYPE_QIR_MATCH3"));
    window->AcceptMessage(Message("Start"));
    for (int frame = 0; frame < 60; ++frame) {
        window->Update(0.1f);
    }
    int landed = 0;
    for (const StatLine& line : window->GetLines()) {
        landed += line.stage > 0 && line.value != kStatIconRowValue ? 1 : 0;
    }
    ASSERT_EQ(landed, 3);
    TakeDraws();
    window->Draw();
    const auto coins = DrawsOfPicture("#Match3Coin");
    ASSERT_EQ(coins.size(), 3u);
    // At x 25 in the window, whose middle lies 8 points left of its centre.
    for (const auto& coin : coins) {
        EXPECT_FLOAT_EQ(Corner(coin).x, static_cast<float>(window->GetCentre().x - 8 + 25));
    }
}

TEST_F(GameStatisticsTest, TheTipShowsAtMostSixLinesOfTheLevelsOwnText)
{
    const int ordinal = gameInfo.GetLevelOrdinal();
    RichText* tip = texts.AddFormatted("Tip" + std::to_string(ordinal), "one", "small");
    for (const char* line : { "two", "three", "four", "five", "six", "seven", "eight" }) {
        tip->AddLine(line, "small", 0, 1.0f);
    }
    tip->Layout(true);
    GameStatistics* window = Window();
    StartMatch3(*window);
    auto& items = window->GetTip().GetLines();
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(items["Tip" + std::to_string(i)].active) << i;
    }
    EXPECT_EQ(items["Tip1"].text, "one");
    EXPECT_EQ(items["Tip6"].text, "six");
    // y0 = 219 + 4 x 8 lines - 94, then 25 and 15 a line lower.
    EXPECT_FLOAT_EQ(items["TipCaption"].y, 157.0f);
    EXPECT_FLOAT_EQ(items["Tip1"].y, 132.0f);
    EXPECT_FLOAT_EQ(items["Tip3"].y, 102.0f);

    texts.AddFormatted("Tip" + std::to_string(ordinal), "just one", "small");
    window->AcceptMessage(Message("Start"));
    EXPECT_TRUE(items["Tip1"].active);
    EXPECT_FALSE(items["Tip2"].active);
}

// The tip is the level's own: "Tip" and the level's place on the map, the
// next one after a bonus quest.
TEST_F(GameStatisticsTest, TheTipIsChosenByTheLevelsPlaceOnTheMap)
{
    Player().stage = 0;
    Player().level = 1;
    Player().number = 6; // round 6 of the first stage is the map's fifth place
    ASSERT_EQ(gameInfo.GetLevelOrdinal(), 5);
    for (int ordinal = 4; ordinal <= 7; ++ordinal) {
        texts.AddFormatted("Tip" + std::to_string(ordinal), "tip " + std::to_string(ordinal), "small");
    }
    struct Case {
        Message type;
        const char* tip;
    };
    GameStatistics* window = Window();
    for (const Case& c : { Case { Message("SetLevelType", "TYPE_MATCH3"), "tip 5" },
             Case { Message("SetBonusLevel", 1), "tip 5" }, Case { Message("SetLevelType", "TYPE_ISPY"), "tip 5" },
             Case { Message("SetLevelType", "TYPE_BONUS_QUEST"), "tip 6" } }) {
        SCOPED_TRACE(c.type.getPublisher() + " " + c.type.getData());
        window->AcceptMessage(c.type);
        window->AcceptMessage(Message("Start"));
        auto& items = window->GetTip().GetLines();
        EXPECT_TRUE(items["Tip1"].active);
        EXPECT_EQ(items["Tip1"].text, c.tip);
        EXPECT_FALSE(items["Tip2"].active);
    }
}

// A caption or a tip that the text table lacks stays empty and is said once.
TEST_F(GameStatisticsTest, MissingCaptionsAndTipsAreSaidOnce)
{
    LogLines log;
    GameStatistics* window = Window();
    window->AcceptMessage(Message("SetLevelType", "TYPE_QIR_MATCH3"));
    window->AcceptMessage(Message("Start"));
    window->AcceptMessage(Message("Start"));
    const Lines said = log.Take();
    ASSERT_EQ(said.size(), 4u) << said.size();
    EXPECT_NE(said[0].find("\"ScoreBonus\""), std::string::npos) << said[0];
    EXPECT_NE(said[3].find("\"Coins\""), std::string::npos) << said[3];

    texts.AddFormatted("Tiles", "Tiles", "small");
    window->AcceptMessage(Message("SetLevelType", "TYPE_MATCH3"));
    window->AcceptMessage(Message("Start"));
    const Lines match3 = log.Take();
    EXPECT_EQ(match3.size(), 7u) << "six captions and the tip";
    for (const std::string& line : match3) {
        EXPECT_EQ(line.find("\"Tiles\""), std::string::npos) << line;
    }
}

// The quest's captions stand a line below their values, the total's on the
// line right under the total: the accuracy remark lands lower, where no
// caption prints through it, and moves no caption.
TEST_F(GameStatisticsTest, TheQuestsRemarkPrintsThroughNoCaption)
{
    const Platform::GfxTexture captionFont = AddBlockFont("TextInPanel17");
    const Platform::GfxTexture valueFont = AddBlockFont("HiScore");
    AddBlockFont("ScoreBig");
    texts.text.fonts.Add("TextInPanel17", texttest::BlockFont(16, 8, 4));
    const std::pair<const char*, const char*> captions[] = { { "ArtefactsPlaced", "artefacts placed" },
        { "YourTime", "your time" }, { "Accuracy", "accuracy" }, { "AccuracyBonus", "accuracy bonus" },
        { "StatScore", "level score" }, { "TotalScore", "total score" } };
    for (const auto& [id, text] : captions) {
        texts.AddFormatted(id, text, "TextInPanel17");
    }
    texts.AddFormatted("EmptyText", "", "TextInPanel17");
    texts.AddString("OutstandingAccuracy", "outstanding accuracy!");
    ISpyStat& stat = gameInfo.GetPlayerStat();
    stat.hits = 6;
    stat.missed = 0;
    ASSERT_TRUE(stat.IsAccuracyOutstanding());

    GameStatistics* window = Window();
    window->AcceptMessage(Message("SetLevelType", "TYPE_BONUS_QUEST"));
    window->AcceptMessage(Message("Start"));
    const std::vector<StatLine>& lines = window->GetLines();
    ASSERT_EQ(lines.size(), 7u);
    const int captionHeights[] = { 117, 85, 55, 25, -5, -35 };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[i].captionPos.y, captionHeights[i]) << lines[i].captionId;
    }
    EXPECT_FLOAT_EQ(lines[6].valuePos.y, -50.0f) << "the remark under the total's caption";

    window->MouseDown(Point(0, 0));
    TakeDraws();
    window->Draw();
    // Each printed text is one draw of its font's glyphs.
    struct Box {
        float left, bottom, right, top;
    };
    auto boxesOf = [this](Platform::GfxTexture font) {
        std::vector<Box> boxes;
        for (const auto& draw : record.draws) {
            if (draw.texture != font || draw.vertices.empty()) {
                continue;
            }
            const FPoint corner = Corner(draw);
            const FPoint size = Size(draw);
            boxes.push_back(Box { corner.x, corner.y, corner.x + size.x, corner.y + size.y });
        }
        return boxes;
    };
    // Each word of the captions, and of the tip under them in the same
    // font.
    const std::vector<Box> captionBoxes = boxesOf(captionFont);
    ASSERT_GE(captionBoxes.size(), 10u) << "the captions' ten words";
    // The values are digits and signs the block font draws too; the remark
    // is the widest text in the values' font.
    const std::vector<Box> valueBoxes = boxesOf(valueFont);
    ASSERT_FALSE(valueBoxes.empty());
    const Box remark = *std::max_element(valueBoxes.begin(), valueBoxes.end(),
        [](const Box& a, const Box& b) { return a.right - a.left < b.right - b.left; });
    EXPECT_GT(remark.right - remark.left, 150.0f) << "the remark's 21 letters";
    for (const Box& word : captionBoxes) {
        const bool apart = word.right <= remark.left || remark.right <= word.left || word.top <= remark.bottom
            || remark.top <= word.bottom;
        EXPECT_TRUE(apart) << "a word at (" << word.left << ", " << word.bottom << ") and the remark at ("
                           << remark.left << ", " << remark.bottom << ")";
    }
}

TEST_F(GameStatisticsTest, TheArrowKeysSwingTheRemarkForLaterWindowsToo)
{
    GameStatistics* window = Window();
    window->AcceptMessage(Message("KeyPress", "-38"));
    window->AcceptMessage(Message("KeyPress", "-38"));
    window->AcceptMessage(Message("KeyPress", "-40"));
    window->AcceptMessage(Message("KeyPress", "117"));
    EXPECT_FLOAT_EQ(window->GetRemarkAngle(), 80.0f);
    StartMatch3(*window);
    EXPECT_FLOAT_EQ(window->GetRemarkAngle(), 80.0f);
}

} // namespace
