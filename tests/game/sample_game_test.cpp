// The game on the sample data: the application with the program's own
// window, device, sound, screen and Lua host (SDL's offscreen driver), and
// the game program itself, started the way the play command starts it.
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "game/application.h"
#include "game/program_parts.h"
#include "gui/gui_manager.h"
#include "gui/input_router.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "gui/script/lua_host.h"
#include "gui/text_table.h"
#include "gui/widget_services.h"
#include "state/game_info.h"

#include "tests/support/child_process.h"
#include "tests/support/environment_guard.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"
#include "tests/support/build_paths.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r = -1;
    int g = -1;
    int b = -1;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The program's frame parts, with the back buffer read right after the
// screen was drawn, on the third frame that shows the title alone (the
// opening wipe has gone); that frame is then drawn again without the
// widgets' particle effects. A start that never gets there closes the window
// after kMaxDraws frames, with no pixels read.
class ReadingFrame : public ProgramFrameParts {
public:
    static constexpr int kMaxDraws = 2000;

    void DrawScreen() override
    {
        ProgramFrameParts::DrawScreen();
        ++draws;
        const auto& layers = Core::screen.GetLayers();
        if (layers.size() == 1 && Core::screen.getMainLayerName() == "Title") {
            ++titleDraws;
        }
        if (draws == kMaxDraws) {
            GetApplication()->CloseWindow();
        }
        if (titleDraws == 3) {
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 5; ++column) {
                    pixels.push_back(ReadPixel(10 + column * 195, 10 + row * 145));
                }
            }
            medallionLit = ReadBlock(kMedallionX, kMedallionY);
            // Without the device a widget draws no effects.
            GUI::WidgetDevice* device = GUI::GetWidgetDevice();
            GUI::SetWidgetDevice(nullptr);
            ProgramFrameParts::DrawScreen();
            GUI::SetWidgetDevice(device);
            medallionUnlit = ReadBlock(kMedallionX, kMedallionY);
            GetApplication()->CloseWindow();
        }
    }

    // The title medallion's centre, from the lower left of the window.
    static constexpr int kMedallionX = 400;
    static constexpr int kMedallionY = 414;

    // 9 x 9 pixels around a point.
    static std::vector<Rgb> ReadBlock(int x, int y)
    {
        std::vector<Rgb> block;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                block.push_back(ReadPixel(x + dx, y + dy));
            }
        }
        return block;
    }

    static Rgb ReadPixel(int x, int y)
    {
        std::vector<uint8_t> bgra;
        Rgb rgb;
        if (g_renderDevice.GetGfx() != nullptr && g_renderDevice.GetGfx()->ReadBackBuffer(x, y, 1, 1, bgra) &&
            bgra.size() == 4) {
            rgb = Rgb { bgra[2], bgra[1], bgra[0] };
        }
        return rgb;
    }

    int draws = 0;
    int titleDraws = 0;
    std::vector<Rgb> pixels;
    std::vector<Rgb> medallionLit;
    std::vector<Rgb> medallionUnlit;
};

class SampleGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = std::filesystem::current_path();
        PathUtils::SetDataFolder(m_written.Path() + "/");
        std::filesystem::current_path(TestPaths::BuiltDataFolder());
        gameInfo.LoadGameState();
        gameInfo.LoadLevelLists();
    }

    void TearDown() override
    {
        Script::CloseState();
        while (!Core::screen.GetLayers().empty()) {
            Core::screen.popLayer();
        }
        inputRouter.Detach();
        Core::guiManager.DeleteLayers();
        Core::g_resourceManager.DestroyAll();
        g_renderDevice.Release();
        gameInfo.saveEnabled = false;
        PathUtils::SetDataFolder("");
        std::filesystem::current_path(m_oldFolder);
    }

    TempFolder m_written;
    LogLines m_log;
    std::filesystem::path m_oldFolder;
};

TEST_F(SampleGameTest, TheStartScriptShowsTheTitleScreenOverTheWholeWindow)
{
    ProgramApplicationParts parts;
    ReadingFrame frame;
    Application app(parts.Links(&frame));
    // Loading the game state logs the user file's path; what counts is what
    // the start-up writes.
    const size_t logBefore = m_log.Text().size();
    app.Init(false);
    ASSERT_TRUE(app.IsRunning()) << g_renderDevice.GetLastError();

    // start.lua ran on its own thread and gave the device back; the title
    // opens behind the wipe that the frame loop runs.
    EXPECT_EQ(Core::screen.getMainLayerName(), "StartCrossCycle");
    EXPECT_EQ(gameInfo.screenMode, ScreenModeCommon);
    EXPECT_TRUE(gameInfo.saveEnabled);
    // The title greets the player the first start made.
    const RichText* greeting = TextTable::GetFormattedText("TitleGreeting");
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->GetLineText(0), "Welcome, Player");
    // ... and shows where the new game stands.
    const Layer* title = Core::guiManager.getLayer("Title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->getWidget("Progress"), nullptr);
    EXPECT_EQ(title->getWidget("Progress")->GetText(), "Stage 1, round 1, cycle 1");
    // The new player holds one use of each bonus for the match-3 field, also
    // as the stock each level starts from.
    for (int bonus = 0; bonus < BonusKindCount; ++bonus) {
        EXPECT_EQ(gameInfo.getBonusCount(bonus), 1) << bonus;
        EXPECT_EQ(gameInfo.getBonusBeforeStageCount(bonus), 1) << bonus;
    }
    // The developer keys of the sample key map.
    EXPECT_EQ(app.GetKeyScript('D'), "gameInfo:ToggleDebugScreen()");
    EXPECT_EQ(app.GetKeyScript('F'), "SetFullscreenMode()");

    app.Run();
    ASSERT_EQ(frame.pixels.size(), 25u);
    // The title's picture covers the window: no point shows the colour a
    // frame is cleared to, and the sky is lighter at one edge than at the
    // other.
    const Rgb cleared { 60, 60, 60 };
    for (const Rgb& pixel : frame.pixels) {
        EXPECT_NE(pixel.r, -1);
        EXPECT_FALSE(pixel == cleared);
    }
    EXPECT_FALSE(frame.pixels.front() == frame.pixels.back());

    // The script lit the medallion with additive particles: every point of
    // its centre is at least as light as without them, and most are lighter.
    ASSERT_EQ(frame.medallionLit.size(), frame.medallionUnlit.size());
    int lighter = 0;
    for (size_t i = 0; i < frame.medallionLit.size(); ++i) {
        const Rgb& lit = frame.medallionLit[i];
        const Rgb& unlit = frame.medallionUnlit[i];
        ASSERT_NE(unlit.r, -1);
        EXPECT_TRUE(lit.r >= unlit.r && lit.g >= unlit.g && lit.b >= unlit.b) << i;
        lighter += (lit.r + lit.g + lit.b) - (unlit.r + unlit.g + unlit.b) >= 60 ? 1 : 0;
    }
    EXPECT_GT(lighter, static_cast<int>(frame.medallionLit.size()) / 2);

    app.Shutdown();
    EXPECT_TRUE(FileExists(m_written / "GameInfo.xml"));
    // The first start made a player, and the end of the run kept it.
    const std::string saved = ReadWholeFile(m_written / "GameInfo.xml");
    EXPECT_NE(saved.find("<Player name=\"Player\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<ActivePlayer name=\"Player\"/>"), std::string::npos) << saved;
    EXPECT_NE(m_log.Text().find("Application shutdown!", logBefore), std::string::npos);
    const std::vector<std::string> errors = ErrorLinesOf(m_log.Text().substr(logBefore));
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
}

// The game program, run in a copy of the built data folder with a local
// start script that shows the title screen, lets a few frames pass (the
// developer overlay asks for the current layer once a frame) and closes the
// game.
TEST(GameProgramRunTest, ALocalStartScriptShowsAScreenAndClosesTheGameWhichSavesItsState)
{
    TempFolder root;
    const std::string game = root / "game";
    std::filesystem::copy(TestPaths::BuiltDataFolder(), game, std::filesystem::copy_options::recursive);
    // Developer mode, for the overlay.
    const std::string defaults = ReadWholeFile(game + "/GameInfoDefault.xml");
    const size_t dev = defaults.find("dev=\"false\"");
    ASSERT_NE(dev, std::string::npos);
    WriteWholeFile(game + "/GameInfoDefault.xml", defaults.substr(0, dev) + "dev=\"true\"" + defaults.substr(dev + 11));
    WriteWholeFile(game + "/start_local.lua", R"lua(
LoadResource("Screens.xml")
GUI:LoadLayers("Layers.xml")
UploadResourceGroup("Title")
Screen:pushLayer(GUI:getLayer("Title"))
local frames = 0
function getCurrentLayer()
    frames = frames + 1
    if frames == 5 then
        CloseApplication()
    end
    return Screen:getMainLayerName()
end
)lua");
    EnvironmentGuard runtime("XDG_RUNTIME_DIR", root.Path());
    EnvironmentGuard dataHome("XDG_DATA_HOME", root / "data");

    TestSupport::ProcessOptions options;
    options.folder = game;
    options.errorFile = root / "errors.txt";
    TestSupport::ScopedChild program(TestSupport::StartProcess(TestPaths::GameProgram(), { "aquenor" }, options));
    ASSERT_EQ(program.Wait(std::chrono::seconds(120)), std::optional<int>(0)) << ReadWholeFile(root / "errors.txt");

    const std::string folder = root / "data/Quorvane Entertainment/Aquenor Qir/";
    const std::string log = ReadWholeFile(folder + "Log/log.htm");
    const size_t start = log.find("Application start!");
    const size_t shutdown = log.find("Application shutdown!");
    ASSERT_NE(start, std::string::npos) << log;
    ASSERT_NE(shutdown, std::string::npos) << log;
    EXPECT_LT(start, shutdown);
    const std::vector<std::string> errors = ErrorLinesOf(log.substr(start));
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();

    // Saved at shut-down over the copy the start seeded, which is kept.
    EXPECT_TRUE(FileExists(folder + "GameInfo.xml.bak"));
    tinyxml2::XMLDocument saved;
    ASSERT_EQ(saved.LoadFile((folder + "GameInfo.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* savedOptions = saved.RootElement()->FirstChildElement("Options");
    ASSERT_NE(savedOptions, nullptr);
    EXPECT_STREQ(saved.RootElement()->Name(), "GameInfo");
    EXPECT_TRUE(savedOptions->BoolAttribute("dev"));
    EXPECT_EQ(savedOptions->IntAttribute("customCursor"), 1);
}

} // namespace
