// The second campaign's row of bonus boxes: the boxes' states from the
// player's progress, the unlocking with its timed sounds, clicks on open and
// locked boxes, drags, the boxes' indices at the ends of short rows, and the
// developer's unlock.
#include "menu/map/box_list.h"

#include "engine/system/settings.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"

#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The middle of the list; a click here hits the current box.
const Point kCentre(400, 300);
// Where the left arrow stands; a click there moves the current box one step to the left.
const Point kLeftArrow(255, 70);

using controlstest::Lines;
using controlstest::TakeMessages;

// Box1's states each carry a sound with a time in seconds, Box2 sets a scale and an offset, and
// both background sections are empty.
const char kSettings[] = R"(<BoxList>
    <Box1 scale="1.0" yOffset="0">
        <State id="unlock"><Sound id="BoxUnlock" time="0.5"/></State>
        <State id="open_key"><Sound id="BoxKey" time="0.2"/></State>
        <State id="open"><Sound id="BoxOpen" time="1.0"/></State>
    </Box1>
    <Box2 scale="0.9" yOffset="12"/>
    <BackgroundBack/>
    <BackgroundFront/>
</BoxList>)";

// Builds the box list over the shop fixture. It uses three bonus boxes of two levels each and a
// player who has begun the second campaign, with openingBonusBox 2 and two completed levels.
class BoxListTest : public screenstest::ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        // gameInfo is shared by every test, so its boxes are saved here and put back in TearDown.
        m_boxesBefore = gameInfo.bonusBoxes;
        // The widget reads this file when it is built. Tests that need other settings overwrite or
        // remove it before calling List.
        std::ofstream("MapBoxListSettings.xml") << kSettings;
        // Registered so that sounds the list plays can be recorded and taken with TakePlayed.
        for (const char* sample : { "LockBoxClick", "BoxUnlock", "BoxKey", "BoxOpen" }) {
            samples.Add(sample);
        }
        for (const char* side : { "left", "right" }) {
            for (const char* look : { "normal", "active", "pressed" }) {
                pictures.Add(std::string("#arrow_") + side + "_" + look, 40, 40);
            }
        }
        texts.AddString("Box1", "The first box");
        texts.AddString("Box2", "The second box");
        // With openingBonusBox 2, Init makes box 0 open and box 1 the box being opened, which
        // stays locked.
        Boxes(3, 2);
        PlayerInfo& player = Player();
        player.qirGameIsStarted = true;
        player.showOpeningBox = false;
        player.openingBonusBox = 2;
        player.numOfCompleteLevels = 2;
    }

    void TearDown() override
    {
        gameInfo.bonusBoxes = m_boxesBefore;
        ShopFixture::TearDown();
    }

    // That many boxes of that many levels each.
    static void Boxes(int count, int levels)
    {
        // Each box is one stage holding one LevelInfo, whose ids are numbered by box and level:
        // box 2, level 1 gives Bonus_2_1 and B2_1.
        gameInfo.bonusBoxes.clear();
        for (int box = 1; box <= count; ++box) {
            LevelStage stage;
            LevelInfo info;
            for (int level = 1; level <= levels; ++level) {
                info.levelIds.push_back("Bonus_" + std::to_string(box) + "_" + std::to_string(level));
                info.artefactIds.push_back("B" + std::to_string(box) + "_" + std::to_string(level));
            }
            stage.levels.push_back(info);
            gameInfo.bonusBoxes.push_back(stage);
        }
    }

    // Builds a new widget from its layer element on each call, so it reads the progress and the
    // settings file as they stand at that moment.
    GUI::BoxListWidget* List() { return Build<GUI::BoxListWidget>("<BoxList name=\"BoxList\"/>", "BoxList"); }

    // A press and a release at the same point, with no movement between, which the list takes as a
    // click.
    static void Click(GUI::BoxListWidget& list, const Point& p)
    {
        list.MouseDown(p);
        list.MouseUp(p);
    }

    // Advances in 0.25 s frames until at least the given time has passed: 3.0 s runs 12 frames,
    // 0.5 s runs 2, and 1.0 s runs 4.
    static void Run(GUI::BoxListWidget& list, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.25f) {
            list.Update(0.25f);
        }
    }

    // at() throws for an index past the row, so an unexpected box count fails the test instead of
    // reading beyond the vector.
    const std::string& State(const GUI::BoxListWidget& list, int box) const
    {
        return list.GetBoxes().at(static_cast<size_t>(box)).state;
    }


private:
    std::vector<LevelStage> m_boxesBefore;
};

TEST_F(BoxListTest, InitSetsTheBoxesFromTheProgressAndWaitsForTheStart)
{
    GUI::BoxListWidget* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetBoxes().size(), 3u);
    // Box 0 is open; box 1, the one being opened, is locked until its
    // opening plays; the last box opens only after every other.
    EXPECT_EQ(State(*list, 0), "open");
    EXPECT_EQ(State(*list, 1), "lock");
    EXPECT_EQ(State(*list, 2), "lock");
    EXPECT_EQ(list->GetCurrentBox(), 1);
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), 0.0f) << "one box before the current";
    EXPECT_EQ(list->GetBoxes()[1].scale, 0.9f);
    EXPECT_EQ(list->GetBoxes()[1].yOffset, 12.0f);
    // Completed levels over the box's level count: box 0 has both levels done, box 1 none.
    EXPECT_EQ(list->ProgressText(0), "2/2");
    EXPECT_EQ(list->ProgressText(1), "0/2");
    EXPECT_EQ(gameInfo.getBonusStage(), 1);

    // Nothing moves and the mouse does nothing before "StartAnimation".
    Run(*list, 2.0f);
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), 0.0f);
    EXPECT_FALSE(list->MouseDown(kCentre));
    // Sending Init again re-reads the progress; a counter of 4, past the three boxes, opens the
    // last box as well.
    Player().openingBonusBox = 4;
    list->AcceptMessage(Message("Init"));
    EXPECT_EQ(State(*list, 2), "open") << "every box earned";
}

TEST_F(BoxListTest, TheUnlockingTurnsToTheKeyAndOpensWithItsSoundsOnTime)
{
    Player().openingBonusBox = 1;
    GUI::BoxListWidget* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(State(*list, 0), "lock");
    list->AcceptMessage(Message("StartAnimation"));
    EXPECT_TRUE(list->IsStarted());
    ASSERT_EQ(State(*list, 0), "unlock");
    // Clears the sounds played on starting, so only sounds from the frames below are paired with
    // frames.
    samples.TakePlayed();

    // 0.25 s a frame: the "unlock" sound at 0.5 plays once the clock is past
    // it; after 4.8 s the key, whose sound at 0.2 is timed from the turn;
    // after 4.8 s more the box opens with its clock running on, so its
    // sound at 1.0 plays in the frame of the turn.
    std::vector<std::pair<int, std::string>> played;
    std::vector<std::pair<int, std::string>> turns;
    std::string state = State(*list, 0);
    // Sounds are taken after every frame, so each one is paired with the frame that played it, and
    // every change of box 0's state is recorded with its frame.
    for (int frame = 1; frame <= 45; ++frame) {
        list->Update(0.25f);
        for (const std::string& sample : samples.TakePlayed()) {
            played.emplace_back(frame, sample);
        }
        if (State(*list, 0) != state) {
            state = State(*list, 0);
            turns.emplace_back(frame, state);
        }
    }
    const std::vector<std::pair<int, std::string>> expectedSounds = { { 3, "BoxUnlock" }, { 21, "BoxKey" },
        { 41, "BoxOpen" } };
    const std::vector<std::pair<int, std::string>> expectedTurns = { { 21, "open_key" }, { 41, "open" } };
    EXPECT_EQ(played, expectedSounds);
    EXPECT_EQ(turns, expectedTurns);
    EXPECT_EQ(list->GetBoxes()[0].effect.name, "Box1_open");
    EXPECT_TRUE(Player().showOpeningBox);
}

TEST_F(BoxListTest, AClickOnAnOpenBoxShowsItsLevelsAndOnALockedOneShakesItOnce)
{
    GUI::BoxListWidget* list = List();
    ASSERT_NE(list, nullptr);
    // SetLastBox puts the last box in the middle; the arrow click and the click near the left edge
    // then walk back to box 0.
    list->AcceptMessage(Message("SetLastBox"));
    // From the last box back to the first, by the left arrow and by a click
    // near the left edge.
    Click(*list, kLeftArrow);
    Run(*list, 3.0f);
    ASSERT_EQ(list->GetCurrentBox(), 1);
    Click(*list, Point(100, 300));
    Run(*list, 3.0f);
    ASSERT_EQ(list->GetCurrentBox(), 0);
    TakeMessages();
    samples.TakePlayed();

    Click(*list, kCentre);
    EXPECT_EQ(TakeMessages(), (Lines { "Show levels The first box" }));
    EXPECT_EQ(samples.TakePlayed(), (Lines { "ButtonClick" }));
    EXPECT_EQ(gameInfo.getBonusStage(), 1);

    // The third box is locked: it shakes, and a second click while it
    // shakes neither restarts the shake nor plays again.
    Click(*list, Point(700, 300));
    Run(*list, 3.0f);
    Click(*list, Point(700, 300));
    Run(*list, 3.0f);
    ASSERT_EQ(list->GetCurrentBox(), 2);
    Click(*list, kCentre);
    // A locked box posts no message and plays only the lock sound.
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(samples.TakePlayed(), (Lines { "LockBoxClick" }));
    // One update sets the shake going; the timer read after it is the reference that the second
    // click must leave unchanged.
    list->Update(0.1f);
    const float shake = list->GetBoxes()[2].shakeTimer;
    EXPECT_FLOAT_EQ(shake, 2.5f);
    Click(*list, kCentre);
    EXPECT_TRUE(samples.TakePlayed().empty());
    EXPECT_FLOAT_EQ(list->GetBoxes()[2].shakeTimer, shake);
}

// A press stops being a click once the pointer moves more than 30 points sideways in either
// direction; exactly 30 still counts. Moving back before the release does not bring the click
// back, as the 31 and -31 cases expect no message.
TEST_F(BoxListTest, APressThatMovesOverThirtyPointsSidewaysIsNoClick)
{
    GUI::BoxListWidget* list = List();
    ASSERT_NE(list, nullptr);
    list->AcceptMessage(Message("SetLastBox"));
    Click(*list, kLeftArrow);
    Run(*list, 3.0f);
    ASSERT_EQ(list->GetCurrentBox(), 1);
    // Raised so that the current box counts as earned, and a real click on it posts one message.
    Player().openingBonusBox = 3;
    struct Case {
        int dx;
        bool click;
    } cases[] = { { 30, true }, { 31, false }, { -31, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        Run(*list, 0.5f);
        list->MouseDown(kCentre);
        list->MouseMove(Point(kCentre.x + c.dx, kCentre.y));
        EXPECT_EQ(list->IsPressed(), c.click);
        list->MouseMove(kCentre);
        list->MouseUp(kCentre);
        EXPECT_EQ(TakeMessages().size(), c.click ? 1u : 0u);
    }
}

// After every message, the current box must stay between 0 and the last index, and an empty row
// must keep it at 0. The click and the draw afterwards then run on these short rows as well.
TEST_F(BoxListTest, BoxIndicesStayInsideShortRows)
{
    struct Case {
        const char* name;
        int boxes;
        int opening;
        bool started; // the second campaign begun: no slide
        int current;
    } cases[] = {
        { "no boxes", 0, 0, true, 0 },
        { "no boxes, sliding", 0, 0, false, 0 },
        { "one box, counter 0", 1, 0, true, 0 },
        { "one box, sliding", 1, 0, false, 0 },
        { "three boxes, counter 0", 3, 0, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes(c.boxes, 2);
        Player().openingBonusBox = c.opening;
        Player().qirGameIsStarted = c.started;
        GUI::BoxListWidget* list = List();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCurrentBox(), c.current);
        for (const char* message : { "ResetCurrentBox", "StartAnimation", "SetLastBox" }) {
            list->AcceptMessage(Message(message));
            Run(*list, 1.0f);
            EXPECT_GE(list->GetCurrentBox(), 0) << message;
            // std::max keeps the upper bound at 0 for an empty row instead of -1.
            EXPECT_LE(list->GetCurrentBox(), std::max(c.boxes - 1, 0)) << message;
        }
        Click(*list, kCentre);
        TakeDraws();
        list->Draw();
    }
}

TEST_F(BoxListTest, ResetCurrentBoxFollowsTheOpeningCounter)
{
    GUI::BoxListWidget* list = List();
    ASSERT_NE(list, nullptr);
    struct Case {
        int opening;
        int current;
    } cases[] = { { 0, 0 }, { 1, 0 }, { 3, 2 }, { 4, 0 } };
    for (const Case& c : cases) {
        Player().openingBonusBox = c.opening;
        list->AcceptMessage(Message("ResetCurrentBox"));
        EXPECT_EQ(list->GetCurrentBox(), c.current) << c.opening;
    }
}

TEST_F(BoxListTest, TheSlideOfANewSecondCampaignOpensTheFirstBox)
{
    // A new player's first visit: an opening is pending.
    Player().qirGameIsStarted = false;
    Player().openingBonusBox = 0;
    Player().showOpeningBox = true;
    GUI::BoxListWidget* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsSliding());
    EXPECT_EQ(list->GetListFade(), 0.0f);
    EXPECT_EQ(list->GetCurrentBox(), 1) << "the box before the last";
    list->AcceptMessage(Message("StartAnimation"));
    EXPECT_FALSE(list->MouseDown(kCentre)) << "the mouse waits for the slide";
    Run(*list, 5.0f);
    EXPECT_FALSE(list->IsSliding());
    EXPECT_EQ(list->GetCurrentBox(), 0);
    EXPECT_EQ(State(*list, 0), "unlock");
    EXPECT_EQ(Player().openingBonusBox, 1);
    EXPECT_TRUE(Player().qirGameIsStarted);
}

TEST_F(BoxListTest, WithoutItsSettingsFileTheBoxesStandPlainAndSilentAndTheLackIsLogged)
{
    // Removed before List, so the widget is built without any settings file.
    std::filesystem::remove("MapBoxListSettings.xml");
    Player().openingBonusBox = 1;
    LogLines log;
    GUI::BoxListWidget* list = List();
    ASSERT_NE(list, nullptr);
    int said = 0;
    for (const std::string& line : log.Take()) {
        said += line.find("MapBoxListSettings.xml") != std::string::npos ? 1 : 0;
    }
    // The missing file is named in the log exactly once.
    EXPECT_EQ(said, 1);
    for (const GUI::BoxListWidget::Box& box : list->GetBoxes()) {
        SCOPED_TRACE(box.name);
        EXPECT_FLOAT_EQ(box.scale, 1.0f);
        EXPECT_FLOAT_EQ(box.yOffset, 0.0f);
    }
    EXPECT_EQ(list->GetBackItemCount() + list->GetFrontItemCount(), 0u);
    // The first box still unlocks and opens, without its sounds.
    list->AcceptMessage(Message("StartAnimation"));
    samples.TakePlayed();
    // 11 s covers the whole unlock-to-open sequence, which the timed test finishes at frame 41, or
    // 10.25 s.
    Run(*list, 11.0f);
    EXPECT_EQ(State(*list, 0), "open");
    EXPECT_TRUE(samples.TakePlayed().empty());
    list->Draw();
}

TEST_F(BoxListTest, ItemsOfNoKnownTypeAreLoggedAndSkippedBehindAndInFront)
{
    // Only the lower-case "texture" and "effect" types are kept. "Texture" shows that case
    // matters, and an item with no type is logged with an empty type.
    std::ofstream("MapBoxListSettings.xml") << R"(<BoxList>
    <BackgroundBack>
        <Item type="Texture" texId="#Back"/>
        <Item type="texture" texId="#Back"/>
        <Item texId="#Back"/>
    </BackgroundBack>
    <BackgroundFront>
        <Item type="fog"/>
        <Item type="effect" effId="FrontGlow" x="400" y="140"/>
    </BackgroundFront>
</BoxList>)";
    LogLines log;
    GUI::BoxListWidget* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetBackItemCount(), 1u);
    EXPECT_EQ(list->GetFrontItemCount(), 1u);
    Lines skipped;
    for (const std::string& line : log.Take()) {
        if (line.find("no known type") != std::string::npos) {
            // Keeps each log line from its first quote onward, so only the quoted type and ";
            // skipped" are compared.
            skipped.push_back(line.substr(line.find('"')));
        }
    }
    EXPECT_EQ(skipped, (Lines { "\"Texture\"; skipped", "\"\"; skipped", "\"fog\"; skipped" }));
    list->Update(0.1f);
    list->Draw();
}

// Only the sixth and the seventh box carry a label while they are locked.
TEST_F(BoxListTest, TheSixthAndSeventhLockedBoxesShowTheirOwnLabels)
{
    pictures.Add("#label_chest6", 60, 20);
    pictures.Add("#label_chest7", 70, 20);
    Boxes(7, 2);
    struct Case {
        int opening;
        size_t sixth;
        size_t seventh;
    } cases[] = { { 2, 1, 1 }, { 7, 0, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opening);
        Player().openingBonusBox = c.opening;
        GUI::BoxListWidget* list = List();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(State(*list, 5), c.sixth == 1 ? "lock" : "open");
        ASSERT_EQ(State(*list, 6), "lock");
        // The seventh box in the middle, the sixth left of it.
        list->AcceptMessage(Message("SetLastBox"));
        TakeDraws();
        list->Draw();
        const auto sixth = DrawsOfPicture("#label_chest6");
        const auto seventh = DrawsOfPicture("#label_chest7");
        ASSERT_EQ(sixth.size(), c.sixth);
        ASSERT_EQ(seventh.size(), c.seventh);
        // The seventh box stays locked in both cases, so its label's corner is checked each time;
        // the sixth's only when it is drawn.
        EXPECT_EQ(Corner(seventh[0]), FPoint(400.0f - 281.0f, 285.0f - 400.0f));
        if (c.sixth == 1) {
            EXPECT_EQ(Corner(sixth[0]), FPoint(0.0f - 280.0f, 245.0f - 394.0f));
        }
    }
}

// The second box always stands on its line, whatever its settings say; the
// others keep their offsets.
TEST_F(BoxListTest, TheSecondBoxsOffsetIsDroppedWhenTheRowIsDrawn)
{
    std::ofstream("MapBoxListSettings.xml") << R"(<BoxList>
    <Box2 yOffset="12"/><Box3 yOffset="7"/>
</BoxList>)";
    GUI::BoxListWidget* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_FLOAT_EQ(list->GetBoxes()[1].yOffset, 12.0f);
    // Drawing sets Box2's offset to 0, while Box3 keeps its 7 and Box1, which has no settings,
    // stays at 0.
    list->Draw();
    EXPECT_FLOAT_EQ(list->GetBoxes()[0].yOffset, 0.0f);
    EXPECT_FLOAT_EQ(list->GetBoxes()[1].yOffset, 0.0f);
    EXPECT_FLOAT_EQ(list->GetBoxes()[2].yOffset, 7.0f);
}

TEST_F(BoxListTest, TheDeveloperUnlocksTheBoxBeingOpenedOnlyWithTheSetting)
{
    // The unlock needs a DebugAccessCode setting that matches the active player's name exactly,
    // case included. Holding the press on the box after the one being opened for 3.5 s then
    // completes levels (1, 1) and (1, 2), sets box 0 unlocking and moves openingBonusBox from 1 to
    // 2.
    TempFolder settingsFolder;
    const std::string settings = settingsFolder / "settings.ini";
    struct Case {
        const char* name;
        std::string line;
        bool unlocked;
    } cases[] = {
        { "the setting and the name", "DebugAccessCode=Dev\n", true },
        { "no setting", "", false },
        { "another name", "DebugAccessCode=dev\n", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(settings) << "a=1\nb=1\nc=0\nd=0\ne=1\nf=1\n" << c.line;
        LoadSettings(settings);
        // Each case gets a fresh Dev profile, made active and looked up again, so nothing from the
        // previous case carries over.
        gameInfo.profiles.erase("Dev");
        gameInfo.profiles.emplace("Dev", PlayerInfo("Dev"));
        const std::string before = gameInfo.activePlayerName;
        gameInfo.activePlayerName = "Dev";
        gameInfo.ResetPlayerLookup();
        PlayerInfo& dev = gameInfo.profiles.at("Dev");
        dev.qirGameIsStarted = true;
        dev.showOpeningBox = false;
        dev.openingBonusBox = 1;

        GUI::BoxListWidget* list = List();
        ASSERT_NE(list, nullptr);
        // Held on the box after the one being opened.
        list->AcceptMessage(Message("SetLastBox"));
        Click(*list, kLeftArrow);
        Run(*list, 3.0f);
        ASSERT_EQ(list->GetCurrentBox(), 1);
        list->MouseDown(kCentre);
        Run(*list, 3.5f);
        list->MouseUp(kCentre);
        EXPECT_EQ(gameInfo.IsBonusLevelComplete(1, 1), c.unlocked);
        EXPECT_EQ(gameInfo.IsBonusLevelComplete(1, 2), c.unlocked);
        EXPECT_EQ(State(*list, 0), c.unlocked ? "unlock" : "lock");
        EXPECT_EQ(dev.openingBonusBox, c.unlocked ? 2 : 1);

        // Restores the earlier active player and removes Dev, so later tests see the profiles as
        // they were.
        gameInfo.activePlayerName = before;
        gameInfo.ResetPlayerLookup();
        gameInfo.profiles.erase("Dev");
    }
    LoadSettings(settings + ".missing");
}

} // namespace
