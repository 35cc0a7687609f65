// A content maker's broken match-3 level in the sample game: the player who
// plays it from the map is told that it cannot be played and stays on the
// map with the game as it stood.
#include "engine/system/time_scale.h"
#include "game/application.h"
#include "game/program_parts.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "hidden/ispy_train_window.h"
#include "match3/match3_field.h"
#include "state/game_info.h"

#include "tests/game/application_fakes.h"
#include "tests/game/sample_player.h"
#include "tests/support/build_paths.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brokenlevel {

namespace fs = std::filesystem;

// The sample data with the campaign's first round broken: its chips name
// two kinds, with which a field clears itself.
const char kBrokenRound[] = "Level_1_1";

// The player's record as far as a level could change it.
struct Record {
    int stage = 0;
    int level = 0;
    int number = 0;
    int lives = 0;
    int score = 0;
    int money = 0;
    int bonuses = 0;
    std::string gameType;

    static Record Of(GameInfo& info)
    {
        Record r;
        r.stage = info.getStage();
        r.level = info.getLevel();
        r.number = info.getNumber();
        r.lives = info.getLives();
        r.score = info.getScore();
        r.money = info.GetActivePlayerCoins();
        for (int kind = 0; kind < BonusKindCount; ++kind) {
            r.bonuses = r.bonuses * 10 + info.getBonusCount(kind);
        }
        r.gameType = info.GetCurrentGameType();
        return r;
    }

    bool operator==(const Record& o) const
    {
        return stage == o.stage && level == o.level && number == o.number && lives == o.lives && score == o.score
            && money == o.money && bonuses == o.bonuses && gameType == o.gameType;
    }
};

std::ostream& operator<<(std::ostream& out, const Record& r)
{
    return out << "stage " << r.stage << " level " << r.level << " round " << r.number << " lives " << r.lives
               << " score " << r.score << " coins " << r.money << " bonuses " << r.bonuses << " type " << r.gameType;
}

// A player who starts a new game from the main menu, skips the story and
// the intro, presses the map's "play", and, told that the level cannot be
// played, closes the notice; then leaves the game from the map.
class BrokenLevelFrame : public PlayerFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        const std::string top = Core::screen.getMainLayerName();
        levelOpened = levelOpened || top.rfind("StageLayer_", 0) == 0;
        if (GivesUp() || !input.empty()) {
            return;
        }
        switch (step) {
        case Step::Menu:
            if (sampleplay::MenuTakesPresses()) {
                ClickOnScreen(sampleplay::MenuButtonCentre("NewGame"));
                step = Step::Map;
            }
            break;
        case Step::Map:
            if (!SkipTheIntro() && sampleplay::MapTakesPresses()) {
                before = Record::Of(gameInfo);
                Click(sampleplay::kMapPlayX, sampleplay::kMapPlayY);
                step = Step::Told;
            }
            break;
        case Step::Told:
            if (const ISpyTrainWindow* window = sampleplay::WindowTakingAClick("MapLevelRefused")) {
                told = true;
                stackWhileTold = sampleplay::StackNames();
                const Point ok = sampleplay::WindowOk(*window);
                Click(ok.x, ok.y);
                step = Step::Back;
            }
            break;
        case Step::Back:
            if (sampleplay::MapTakesPresses()) {
                after = Record::Of(gameInfo);
                backOnTheMap = true;
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    enum class Step { Menu, Map, Told, Back };
    Step step = Step::Menu;
    bool told = false;
    bool backOnTheMap = false;
    bool levelOpened = false;
    std::string stackWhileTold;
    Record before;
    Record after;
};

class SampleBrokenLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = fs::current_path();
        // The sample data as the build makes it, but for level.xml; the
        // loading pictures lie beside it, as beside the build's.
        const fs::path built = TestPaths::BuiltDataFolder();
        const fs::path data = fs::path(m_content.Path()) / "data";
        fs::create_directories(data);
        fs::create_directory_symlink(built.parent_path() / "screenbranding", fs::path(m_content.Path()) / "screenbranding");
        for (const auto& entry : fs::directory_iterator(built)) {
            if (entry.path().filename() != "level.xml") {
                fs::create_symlink(entry.path(), data / entry.path().filename());
            }
        }
        std::string levels = ReadWholeFile((built / "level.xml").string());
        const std::string entry = std::string("name=\"") + kBrokenRound + "\"";
        const size_t at = levels.find(entry);
        ASSERT_NE(at, std::string::npos);
        const size_t chips = levels.find("chips=\"", at);
        ASSERT_NE(chips, std::string::npos);
        levels.replace(chips, levels.find('"', chips + 7) - chips + 1, "chips=\"12\"");
        WriteWholeFile((data / "level.xml").string(), levels);
        fs::current_path(data);
        samplerun::Begin(m_written.Path());
    }

    void TearDown() override
    {
        samplerun::End();
        fs::current_path(m_oldFolder);
    }

    TempFolder m_content;
    TempFolder m_written;
    LogLines m_log;
    fs::path m_oldFolder;
};

TEST_F(SampleBrokenLevelTest, APlayerIsToldOnTheMapAndKeepsHisGame)
{
    BrokenLevelFrame frame;
    ProgramApplicationParts parts;
    ApplicationLinks links = parts.Links(&frame);
    links.makeWindow = [&frame] { return std::make_unique<PlayerWindow>(frame.input); };
    apptest::SteppingClock clock;
    clock.SetStep(0.05);
    links.clock = &clock;
    Application app(links);
    app.Init(false);
    ASSERT_TRUE(app.IsRunning()) << g_renderDevice.GetLastError();
    GetTimeScaleControl().OnKey(TimeScaleControl::kKeyScrollLock);
    app.Run();

    EXPECT_TRUE(frame.told) << "no notice over the map";
    // The notice stands right over the map, under which lies the main menu.
    EXPECT_EQ(frame.stackWhileTold, "MainMenuFon|MyMainMenu|Map|MapLevelRefused");
    EXPECT_FALSE(frame.levelOpened) << "the broken level was opened";
    EXPECT_TRUE(frame.backOnTheMap);
    EXPECT_EQ(frame.after, frame.before) << "the player's game changed";
    const Layer* stage = Core::guiManager.getLayer("StageLayer_1");
    const auto* field = stage != nullptr ? dynamic_cast<const Match3*>(stage->getWidget("GameField")) : nullptr;
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->levelLoaded);
    app.Shutdown();

    // The log names the level, its line and why, and says it was not
    // opened; nothing else went wrong.
    std::vector<std::string> errors;
    bool named = false;
    bool notOpened = false;
    for (const std::string& line : ErrorLinesOf(m_log.Text())) {
        if (line.find(std::string("entry \"") + kBrokenRound + "\"") != std::string::npos) {
            named = named || line.find("\"chips\" names 2 kinds") != std::string::npos;
            notOpened = notOpened || line.find("it is not opened") != std::string::npos;
        } else {
            errors.push_back(line);
        }
    }
    EXPECT_TRUE(named);
    EXPECT_TRUE(notOpened);
    EXPECT_TRUE(errors.empty()) << errors.size() << " other error lines, the first: " << errors.front();
}

} // namespace brokenlevel
