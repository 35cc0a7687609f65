// Walks of a player over the screens the map opens and the map opens
// after: its help, left by its "Back", and the end of the story once the
// journey is over, left by its button for the next journey.
#include "tests/game/application_fakes.h"
#include "tests/game/sample_game_fixture.h"

#include "engine/system/time_scale.h"
#include "gui/controls/button_group.h"
#include "gui/controls/hand_button.h"
#include "screens/help/help.h"

#include <set>
#include <string>

namespace {

// The centre of the button of that name in a group, in points of the
// screen, y from the bottom; (-1, -1) when the group has none.
Point NamedButtonCentre(const ButtonGroup& group, const std::string& name)
{
    for (const HandButton* button : group.GetButtons()) {
        if (button->GetName() == name) {
            const Rect& r = button->GetHitRect();
            return Point(r.x + r.width / 2, r.y + r.height / 2);
        }
    }
    return Point(-1, -1);
}

// The ids of the pictures in video memory now.
std::set<std::string> UploadedPictures()
{
    std::set<std::string> ids;
    for (const auto& [id, entry] : Core::g_resourceManager.GetRectangleTextures()) {
        if (entry.object != nullptr && entry.object->IsUploaded()) {
            ids.insert(id);
        }
    }
    return ids;
}

// The program run with the player's frame until the player closes the
// window, every frame moving the game's clock by 0.15 s (three times the
// clock's 0.05 s step), then the test's checks while the game still
// stands, then its shut-down, which must have logged no error.
class SampleMapSideScreensTest : public SampleProgramTest {
protected:
    template <class Frame, class Check>
    void Walk(Frame& frame, Check check)
    {
        ProgramApplicationParts parts;
        ApplicationLinks links = parts.Links(&frame);
        links.makeWindow = [&frame] { return std::make_unique<PlayerWindow>(frame.input); };
        apptest::SteppingClock clock;
        clock.SetStep(0.05);
        links.clock = &clock;
        Application app(links);
        const size_t logBefore = m_log.Text().size();
        app.Init(false);
        ASSERT_TRUE(app.IsRunning()) << g_renderDevice.GetLastError();
        GetTimeScaleControl().OnKey(TimeScaleControl::kKeyScrollLock);
        app.Run();
        check();
        app.Shutdown();
        const std::vector<std::string> errors = ErrorLinesOf(m_log.Text().substr(logBefore));
        EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
    }
};

// A player who stands at a place of the journey, which the walk sets, once
// the main menu takes presses, and there presses "New game"; then the
// walk's steps, one look at the screen a frame while no press is queued.
class FromTheMenuFrame : public PlayerFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        if (!m_newGamePressed) {
            if (sampleplay::MenuTakesPresses()) {
                Place();
                ClickOnScreen(sampleplay::MenuButtonCentre("NewGame"));
                m_newGamePressed = true;
            }
            return;
        }
        Walk(Core::screen.getMainLayerName());
    }

protected:
    virtual void Place() = 0;
    virtual void Walk(const std::string& top) = 0;

private:
    bool m_newGamePressed = false;
};

// A player in the first country opens the map from the main menu, presses
// its "?" and, once the help's first page has stood a moment, its "Back":
// the map shows again everything it showed before, its paper between the
// rolls and the tiles of the frame round the next artefact among them,
// none of which the help's leaving takes away.
class HelpOverTheMapFrame : public FromTheMenuFrame {
public:
    void Place() override
    {
        gameInfo.setStage(1);
        gameInfo.setLevel(1);
        gameInfo.setNumber(1);
    }

    void Walk(const std::string& top) override
    {
        switch (step) {
        case Step::Map:
            if (const Map* map = sampleplay::WidgetOf<Map>("Map", "Map"); map != nullptr && sampleplay::MapTakesPresses()) {
                before = UploadedPictures();
                ClickOnScreen(NamedButtonCentre(map->GetButtons(), "help"));
                step = Step::Help;
            }
            break;
        case Step::Help:
            if (const Help* help = sampleplay::WidgetOf<Help>("Help", "Help"); help != nullptr && top == "Help") {
                if (++helpFrames == 20) {
                    ClickOnScreen(NamedButtonCentre(help->GetButtons(), "Back"));
                    step = Step::Back;
                }
            }
            break;
        case Step::Back:
            if (top == "Map" && sampleplay::MapTakesPresses()) {
                after = UploadedPictures();
                stack = sampleplay::StackNames();
                GetApplication()->CloseWindow();
                step = Step::Done;
            }
            break;
        case Step::Done:
            break;
        }
    }

    enum class Step { Map, Help, Back, Done };
    Step step = Step::Map;
    int helpFrames = 0;
    std::set<std::string> before;
    std::set<std::string> after;
    std::string stack;
};

TEST_F(SampleMapSideScreensTest, TheMapShowsAllItShowedAfterItsHelpIsLeft)
{
    HelpOverTheMapFrame frame;
    Walk(frame, [&frame] {
        ASSERT_EQ(frame.step, HelpOverTheMapFrame::Step::Done) << "the walk broke off at the screen "
                                                               << sampleplay::StackNames();
        EXPECT_EQ(frame.stack, "MainMenuFon|MyMainMenu|Map");
        ASSERT_EQ(frame.before.count("MapPapper"), 1u) << "the map's paper was not shown before the help";
        std::string lost;
        for (const std::string& id : frame.before) {
            if (frame.after.count(id) == 0) {
                lost += " " + id;
            }
        }
        EXPECT_TRUE(lost.empty()) << "the help took away the map's pictures:" << lost;
    });
}

// A player whose journey is over (the seventh stone laid, the second
// journey's first round ahead) presses the main menu's "New game": the end
// of the story comes first, read to its button, which starts the next
// journey on the map: the run over the points back to the first country,
// whose window the player closes; the first country, where the flag
// stands, then opens again, the others stay misted, and the end of the
// story is not shown again.
class JourneyEndFrame : public FromTheMenuFrame {
public:
    void Place() override
    {
        gameInfo.setCycle(2);
        gameInfo.setStage(1);
        gameInfo.setLevel(1);
        gameInfo.setNumber(1);
        gameInfo.setNeedShowFinalTextOnMap(true);
    }

    void Walk(const std::string& top) override
    {
        switch (step) {
        case Step::Page:
            if (top == "EndHistory") {
                pageShown = true;
                ReadTheHistory();
            } else if (pageShown && top == "MapNewCycle") {
                step = Step::Notice;
            }
            break;
        case Step::Notice:
            if (const ISpyTrainWindow* window = sampleplay::WindowTakingAClick("MapNewCycle")) {
                const Point ok = sampleplay::WindowOk(*window);
                Click(ok.x, ok.y);
                step = Step::Map;
            }
            break;
        case Step::Map:
            if (top == "Map" && sampleplay::MapTakesPresses() && ++mapFrames == 40) {
                const Map* map = sampleplay::WidgetOf<Map>("Map", "Map");
                for (const Menu::MapCountryNoActive& cover : map->GetCovers()) {
                    covers.push_back(cover.state);
                }
                stage = map->GetStageIndex();
                point = map->GetPointIndex();
                GetApplication()->CloseWindow();
                step = Step::Done;
            }
            break;
        case Step::Done:
            break;
        }
    }

    enum class Step { Page, Notice, Map, Done };
    Step step = Step::Page;
    bool pageShown = false;
    int mapFrames = 0;
    std::vector<int> covers;
    int stage = -2;
    int point = -2;
};

TEST_F(SampleMapSideScreensTest, TheEndOfTheStoryLeadsToTheNextJourneyWhoseFirstCountryOpensAgain)
{
    JourneyEndFrame frame;
    Walk(frame, [&frame] {
        ASSERT_EQ(frame.step, JourneyEndFrame::Step::Done) << "the walk broke off at the screen "
                                                           << sampleplay::StackNames();
        EXPECT_EQ(frame.stage, 0);
        EXPECT_EQ(frame.point, -1) << "the flag stands on the first country's start";
        ASSERT_EQ(frame.covers.size(), 7u);
        EXPECT_TRUE(frame.covers[0] == Menu::MapCountryNoActive::Hidden
            || frame.covers[0] == Menu::MapCountryNoActive::FadingOut)
            << "the first country stays misted under the flag";
        for (size_t k = 1; k < frame.covers.size(); ++k) {
            EXPECT_EQ(frame.covers[k], Menu::MapCountryNoActive::Shown) << "country " << k + 1;
        }
        EXPECT_EQ(gameInfo.getCycle(), 2);
        EXPECT_EQ(gameInfo.getStage(), 1);
        EXPECT_FALSE(gameInfo.isNeedShowFinalTextOnMap()) << "the end of the story shows once";
    });
}

} // namespace
