// A round of the first country lost by its time, as a player loses it:
// one swap that scores (another when its run has brought a bonus down and
// so stood the clock), then the clock left to run out. The sample scripts
// take the life the round's end announces ("You lost a life") when they
// show its loss, save it at once, and go back to the map; the points the
// round scored stay the player's. The player's saved game stands in the
// first country with one life left, so that the second loss finds none to
// take; the game is closed the moment the map is back after it.
#include "effects/game_effect.h"
#include "effects/letter_text.h"
#include "engine/render/render_device.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "match3/match3_field.h"
#include "state/game_info.h"

#include "tests/game/application_fakes.h"
#include "tests/game/sample_game_fixture.h"
#include "tests/game/sample_player.h"
#include "tests/support/log_lines.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lostround {

// The lives and the score of a player as the game-state file holds them;
// -1 each when the file or the player is not there.
struct SavedRecord {
    int lives = -1;
    int score = -1;
};

SavedRecord ReadSavedRecord(const std::string& path, const std::string& name)
{
    SavedRecord saved;
    tinyxml2::XMLDocument document;
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr) {
        return saved;
    }
    const tinyxml2::XMLElement* profiles = document.RootElement()->FirstChildElement("Profiles");
    for (const tinyxml2::XMLElement* player = profiles != nullptr ? profiles->FirstChildElement("Player") : nullptr;
         player != nullptr; player = player->NextSiblingElement("Player")) {
        const char* playerName = player->Attribute("name");
        if (playerName != nullptr && name == playerName) {
            saved.lives = player->IntAttribute("lives", -1);
            saved.score = player->IntAttribute("score", -1);
        }
    }
    return saved;
}

// Where the round's end caption ("YouLoseLife") reaches on the screen,
// its shadow included, over its whole animation, and the field's cells
// inside the frame; left > right when there was no caption.
struct CaptionReach {
    std::string text;
    float left = 1.0f;
    float right = 0.0f;
    int fieldLeft = 0;
    int fieldRight = 0;
};

CaptionReach ReachOfTheLostLifeCaption(const Match3& field)
{
    CaptionReach reach;
    reach.fieldLeft = field.fieldOrigin.x;
    reach.fieldRight = field.fieldOrigin.x + field.fieldWidth * kCellSize;
    const std::string words = TextTable::GetText("YouLoseLife");
    for (const auto& effect : GameEffectList) {
        const auto* caption = dynamic_cast<const LetterText*>(effect.get());
        if (caption == nullptr || caption->text != words) {
            continue;
        }
        reach.text = caption->text;
        const float width = static_cast<float>(g_renderDevice.GetTextWidthInFont(caption->text, caption->font));
        // The shadow is the wider pass: the text's width by 1.2, its scale
        // and half its stretch's distance from 1 more.
        float widest = 0.0f;
        for (int step = 0; step <= 100; ++step) {
            const float p = static_cast<float>(step) / 100.0f;
            const float stretch = (caption->stretchSpline.getGlobalFrame(p) - 1.0f) * 0.5f + 1.0f;
            widest = std::max(widest, 1.2f * caption->scaleSpline.getGlobalFrame(p) * stretch * width);
        }
        reach.left = static_cast<float>(caption->position.x) - 0.5f * widest;
        reach.right = static_cast<float>(caption->position.x) + 0.5f * widest;
    }
    return reach;
}

// One lost round: the score the field started from, the player's lives and
// score when it ended, and then, with the map back, in memory and in the
// saved file; where its caption reached.
struct LostRound {
    CaptionReach caption;
    int startScore = -1;
    int livesAtEnd = -1;
    int scoreAtEnd = -1;
    int livesAfter = -1;
    int scoreAfter = -1;
    SavedRecord saved;
};

class LostRoundFrame : public PlayerFrame {
public:
    static constexpr size_t kRounds = 2;

    std::vector<LostRound> rounds;
    bool placed = false;

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        if (top != m_top) {
            m_top = top;
            m_asked = false;
        }
        if (SkipTheIntro()) {
            return;
        }
        if (top == "MyMainMenu") {
            OnTheMenu();
        } else if (top == "Map") {
            OnTheMap();
        } else if (top == "StageLayer_1") {
            PlayRound();
        }
    }

private:
    void OnTheMenu()
    {
        if (!sampleplay::MenuTakesPresses() || m_asked) {
            return;
        }
        if (!placed) {
            // A player whose game was saved in the first country with one
            // life left.
            placed = true;
            gameInfo.setStage(1);
            gameInfo.setLives(1);
            gameInfo.SaveGameState();
        }
        const Point button = sampleplay::MenuButtonCentre("NewGame");
        if (button.x >= 0) {
            ClickOnScreen(button);
            m_asked = true;
        }
    }

    void OnTheMap()
    {
        if (m_lost && !m_looked) {
            // The loss's screen has taken the life and gone back to the map.
            m_looked = true;
            LostRound& round = rounds.back();
            round.livesAfter = gameInfo.getLives();
            round.scoreAfter = gameInfo.getScore();
            round.saved = ReadSavedRecord(PathUtils::GetBaseFolder() + "GameInfo.xml", gameInfo.getName());
            if (rounds.size() == kRounds) {
                // Closed at once, as a player who quits there.
                GetApplication()->CloseWindow();
                return;
            }
        }
        if (!sampleplay::MapTakesPresses() || m_asked) {
            return;
        }
        m_lost = false;
        m_moved = false;
        Click(sampleplay::kMapPlayX, sampleplay::kMapPlayY);
        m_asked = true;
    }

    void PlayRound()
    {
        const Match3* field = Field();
        if (field == nullptr || !field->levelLoaded) {
            return;
        }
        if (field->levelEnding) {
            if (!m_lost && !rounds.empty()) {
                m_lost = true;
                m_looked = false;
                rounds.back().livesAtEnd = gameInfo.getLives();
                rounds.back().scoreAtEnd = gameInfo.getScore();
                rounds.back().caption = ReachOfTheLostLifeCaption(*field);
            }
            return;
        }
        // A tutorial box over the field goes with a click beside the field.
        if (!field->hintWindow->IsHidden()) {
            if (++m_framesWithTutorial % 20 == 0) {
                ClickOnScreen(Point(240, 300));
            }
            return;
        }
        // One swap that makes a run (and starts the clock), and then the
        // clock runs out. A run that brings a bonus chip down stands the
        // clock until the next move, which the player then makes.
        if (!AtRest(*field) || (m_moved && field->timerRunning)) {
            return;
        }
        const sampleplay::Swap swap = sampleplay::ChooseSwap(*field);
        if (swap.worth < 0) {
            return;
        }
        if (!m_moved) {
            m_moved = true;
            rounds.push_back(LostRound());
            rounds.back().startScore = static_cast<int>(field->scoreDisplay.target);
        }
        for (const Point& cell : { swap.from, swap.to }) {
            ClickOnScreen(field->fieldOrigin + Point(cell.x * kCellSize + 20, cell.y * kCellSize + 20));
        }
    }

    std::string m_top;
    bool m_asked = false;
    bool m_moved = false;
    bool m_lost = false;
    bool m_looked = true;
    int m_framesWithTutorial = 0;
};

// The game time of a frame before the time scale, which runs three times as
// fast: the clock of a round runs out in a few hundred frames.
constexpr double kLostRoundFrameStep = 0.1;

class SampleLostRoundTest : public SampleProgramTest {
};

TEST_F(SampleLostRoundTest, ALostRoundCostsOneLifeNeverBelowNoneAndKeepsItsPoints)
{
    LostRoundFrame frame;
    ProgramApplicationParts parts;
    ApplicationLinks links = parts.Links(&frame);
    links.makeWindow = [&frame] { return std::make_unique<PlayerWindow>(frame.input); };
    apptest::SteppingClock clock;
    clock.SetStep(kLostRoundFrameStep);
    links.clock = &clock;
    Application app(links);
    const size_t logBefore = m_log.Text().size();
    app.Init(false);
    ASSERT_TRUE(app.IsRunning()) << g_renderDevice.GetLastError();
    GetTimeScaleControl().OnKey(TimeScaleControl::kKeyScrollLock);
    app.Run();
    const std::string player = gameInfo.getName();
    app.Shutdown();

    ASSERT_EQ(frame.rounds.size(), LostRoundFrame::kRounds);
    const int livesBefore[] = { 1, 0 };
    for (size_t i = 0; i < frame.rounds.size(); ++i) {
        SCOPED_TRACE(i);
        const LostRound& round = frame.rounds[i];
        // The field's end takes no life and rolls nothing back.
        EXPECT_EQ(round.livesAtEnd, livesBefore[i]);
        EXPECT_GT(round.scoreAtEnd, round.startScore) << "the round's swap scored";
        // The loss's screen took one life, none when none was left, and
        // saved it; the score is the round's.
        EXPECT_EQ(round.livesAfter, 0);
        EXPECT_EQ(round.scoreAfter, round.scoreAtEnd);
        EXPECT_EQ(round.saved.lives, 0);
        EXPECT_EQ(round.saved.score, round.scoreAtEnd);
        // The words of the loss stand inside the field's frame as long as
        // they show.
        EXPECT_FALSE(round.caption.text.empty()) << "no caption said the life was lost";
        EXPECT_GE(round.caption.left, static_cast<float>(round.caption.fieldLeft));
        EXPECT_LE(round.caption.right, static_cast<float>(round.caption.fieldRight));
    }
    // The next try starts from the score the lost round left.
    EXPECT_EQ(frame.rounds[1].startScore, frame.rounds[0].scoreAfter);
    // Closed on the map after the second loss: the shut-down's save keeps
    // the same, and takes no life again.
    const SavedRecord closed = ReadSavedRecord(m_written / "GameInfo.xml", player);
    EXPECT_EQ(closed.lives, 0);
    EXPECT_EQ(closed.score, frame.rounds[1].scoreAtEnd);
    const std::vector<std::string> errors = ErrorLinesOf(m_log.Text().substr(logBefore));
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
}

} // namespace lostround
