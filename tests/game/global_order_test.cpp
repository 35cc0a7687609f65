// The process-wide objects of the whole program, as linked into one binary:
// the order they are built in (and so, reversed, destroyed in), and that
// building them touches no display, drawing or sound device.
//
// The binary is linked with __cxa_atexit wrapped: every object with a
// destructor registers it right after it was built, so the order of the
// registrations is the order of construction, and the reverse order is the
// one the destructors run in. An optimising compiler may leave out the
// registration of a destructor that does nothing (clang does): such an
// object, marked below, has no order of destruction to keep, and where its
// registration is missing only the others are checked.
#include "artefacts/artefact_catalogue.h"
#include "effects/effect_observer.h"
#include "effects/game_effect.h"
#include "effects/particle_manager.h"
#include "effects/rain.h"
#include "engine/render/image_size_cache.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/vertex_buffer.h"
#include "engine/resources/resource_manager.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "engine/system/time_scale.h"
#include "game/cursor.h"
#include "gui/controller_manager.h"
#include "gui/debug_values.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/input_router.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "screens/loading_screen.h"
#include "gui/timed_action_queue.h"
#include "menu/frame_piece_border.h"
#include "platform/video_system.h"
#include "screens/screens_layout.h"
#include "state/game_info.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Constant-initialised, so ready before the first registration.
constexpr int kMaxRegistrations = 4096;
const void* g_registered[kMaxRegistrations] = {};
int g_registeredCount = 0;

} // namespace

extern "C" int __real___cxa_atexit(void (*destructor)(void*), void* object, void* dso);

extern "C" int __wrap___cxa_atexit(void (*destructor)(void*), void* object, void* dso)
{
    if (g_registeredCount < kMaxRegistrations) {
        g_registered[g_registeredCount++] = object;
    }
    return __real___cxa_atexit(destructor, object, dso);
}

namespace {

// What the objects look like to code that runs after all of them were built
// and before main: taken by an object of this file, which has no place in
// the order and so is built after every object that has one.
struct BeforeMain {
    bool videoStarted = true;
    bool deviceCreated = true;
    bool soundInitialised = true;
    std::string logPath = "?";
    bool developerMode = false;
    int screenMode = -1;
    std::string dataFolder = "?";
    bool queueEmpty = false;

    BeforeMain()
    {
        videoStarted = Platform::IsVideoStarted();
        deviceCreated = g_renderDevice.IsCreated();
        soundInitialised = Sound::g_soundSystem.IsInitialised();
        // Using them now must be harmless: there is nothing to write to or
        // draw on yet.
        GetLog().Message("before main");
        logPath = GetLog().GetPath();
        g_renderDevice.DrawRect(0, 0, 10, 10);
        Sound::g_soundSystem.PlaySample("Click");
        developerMode = gameInfo.IsDebugMode();
        screenMode = gameInfo.screenMode;
        dataFolder = PathUtils::GetDataFolder();
        queueEmpty = Core::MessageManager.IsEmpty();
    }
};

const BeforeMain g_beforeMain;

struct Global {
    int row;
    const char* name;
    const void* object;
    bool destructorDoesNothing = false;
};

// Every object with a destructor, in the order of construction.
std::vector<Global> ProgramGlobals()
{
    return {
        { 1, "cursor", &GetCursor() },
        { 5, "controller kernel", &Core::kernel },
        { 6, "effect observer", &Core::effectObserver },
        { 7, "log", &GetLog() },
        { 9, "screen", &Core::screen },
        { 10, "message queue", &Core::MessageManager },
        { 11, "resource manager", &Core::g_resourceManager },
        { 12, "time-scale control", &GetTimeScaleControl() },
        { 13, "input router", &inputRouter, true },
        { 14, "game effects' vertex buffer", &g_sharedVertexBuffer },
        { 15, "controller factory", &controllerFactory },
        { 15, "widget factory", &widgetFactory },
        { 16, "advertising links", &advertisingLinks },
        { 17, "game state", &gameInfo },
        { 18, "GUI manager", &Core::guiManager },
        { 19, "frame pieces' vertex buffer", &g_framePieceVertices },
        { 20, "image size cache", &g_imageSizeCache },
        { 22, "loading screen's pictures and stones", &GetLoadingScreen() },
        { 24, "debug watch list", &debugValues },
        { 25, "particle vertex buffer", &g_particleVertexBuffer },
        { 26, "particle manager", &particleManager },
        { 27, "rain", &rain },
        { 28, "rain's vertex buffer", &g_rainVertexBuffer },
        { 29, "render device", &g_renderDevice },
        { 30, "sound system", &Sound::g_soundSystem },
        { 31, "coin store's first font name", &ScreensLayout::coinStoreBigOffer1 },
        { 31, "coin store's second font name", &ScreensLayout::coinStoreBigOffer2 },
        { 32, "coin store's bonus movers", &StoreBonusMoverList },
        { 33, "default text style", &GetRichTextSpanStyle() },
        { 34, "delayed actions", &delayedActions },
        { 36, "data folder", &PathUtils::GetDataFolder() },
        { 37, "artefact catalogue", &artefactCatalogue },
    };
}

int RegistrationOf(const void* object)
{
    for (int i = 0; i < g_registeredCount; ++i) {
        if (g_registered[i] == object) {
            return i;
        }
    }
    return -1;
}

TEST(GlobalOrderTest, TheProgramsObjectsAreBuiltInTheirRowOrderAndDestroyedInReverse)
{
    const std::vector<Global> globals = ProgramGlobals();
    int previous = -1;
    const char* previousName = "(start)";
    for (const Global& global : globals) {
        const int registration = RegistrationOf(global.object);
        if (registration < 0 && global.destructorDoesNothing) {
            continue;
        }
        ASSERT_GE(registration, 0) << global.name << " (row " << global.row
                                   << ") registered no destructor while the program was built";
        EXPECT_GT(registration, previous) << global.name << " (row " << global.row << ") was built before "
                                          << previousName;
        previous = registration;
        previousName = global.name;
    }
}

TEST(GlobalOrderTest, BuildingThemTouchesNoDeviceAndLeavesThemEmptyButUsable)
{
    EXPECT_FALSE(g_beforeMain.videoStarted);
    EXPECT_FALSE(g_beforeMain.deviceCreated);
    EXPECT_FALSE(g_beforeMain.soundInitialised);
    EXPECT_EQ(g_beforeMain.logPath, "") << "the log writes nowhere before the entry point opens it";
    EXPECT_TRUE(g_beforeMain.developerMode) << "the game state holds its constructor defaults";
    EXPECT_EQ(g_beforeMain.screenMode, ScreenModeEmpty);
    EXPECT_EQ(g_beforeMain.dataFolder, "");
    EXPECT_TRUE(g_beforeMain.queueEmpty);
}

TEST(GlobalOrderTest, LayersAreReleasedBeforeTheObjectsTheirWidgetsUse)
{
    // The GUI manager is destroyed after these: whatever layers it still
    // held then would be deleted with widgets that use dead objects.
    const int gui = RegistrationOf(&Core::guiManager);
    const struct {
        const char* name;
        const void* object;
    } used[] = {
        { "particle manager", &particleManager },
        { "rain", &rain },
        { "render device", &g_renderDevice },
        { "sound system", &Sound::g_soundSystem },
    };
    for (const auto& object : used) {
        EXPECT_GT(RegistrationOf(object.object), gui) << object.name << " outlives the GUI manager";
    }

    // So the shut-down releases them first, and nothing keeps pointing to
    // them.
    TempFolder folder;
    const std::string file = folder / "layers.xml";
    WriteWholeFile(file, "<Layers><Layer name=\"Released\"/><Layer name=\"Under\"/></Layers>");
    Core::guiManager.LoadLayers(file);
    Layer* under = Core::guiManager.getLayer("Under");
    Layer* released = Core::guiManager.getLayer("Released");
    ASSERT_NE(under, nullptr);
    ASSERT_NE(released, nullptr);
    Core::screen.pushLayer(under);
    Core::screen.pushLayer(released);
    ASSERT_EQ(inputRouter.GetLayer(), released);
    Core::ReleaseAllLayers();
    EXPECT_EQ(Core::guiManager.getLayer("Released"), nullptr);
    EXPECT_EQ(Core::guiManager.getLayer("Under"), nullptr);
    EXPECT_TRUE(Core::screen.GetLayers().empty());
    EXPECT_EQ(inputRouter.GetLayer(), nullptr);
}

} // namespace
