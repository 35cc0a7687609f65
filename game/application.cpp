/*
 * Runs the game's program from start to end: Init opens the window and plays the splash screens,
 * loads Common.xml, runs the start script and looks up the program's own pictures; Run then takes
 * messages and draws frames until a quit; Shutdown saves and lets everything go. Global modules
 * (scripts, GUI, sound, resources, game state) reach the application through links that
 * PublishLinks fills and the destructor empties; each link goes through g_application at the time
 * of the call. The start script normally runs on a worker thread that owns the render device. The
 * main thread meanwhile watches for quit and close messages and holds other messages back until
 * the script ends. EndTheProgramAtOnce, and any library exit() while EndAtOnceOnLibraryExits is in
 * force, save what can be saved and end the process with _exit. Init must come before Run, and Run
 * before Shutdown, which removes the effect observer Run adds.
 */
#include "game/application.h"

#include "artefacts/artefact_catalogue.h"
#include "effects/effect_observer.h"
#include "effects/game_effect.h"
#include "effects/particle_manager.h"
#include "effects/rain.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/font_table.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/sound/sound_system.h"
#include "engine/system/hi_res_timer.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "engine/system/settings.h"
#include "engine/system/time_scale.h"
#include "game/cursor.h"
#include "game/factory_types.h"
#include "game/input_state.h"
#include "game/screensaver_links.h"
#include "game/script_bindings.h"
#include "gui/controls/control_services.h"
#include "gui/controller_manager.h"
#include "gui/controls/text_list.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/input_router.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/screen.h"
#include "gui/script/free_functions.h"
#include "gui/script/lua_host.h"
#include "gui/widget.h"
#include "gui/widget_services.h"
#include "platform/clock.h"
#include "platform/cpu_affinity.h"
#include "platform/crash_handler.h"
#include "platform/message_box.h"
#include "platform/screensaver_settings.h"
#include "screens/loading_screen.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <unistd.h>

namespace {

using Platform::WindowMessage;

// Set by Init just before PublishLinks, and cleared by the destructor only when it still points at
// that object; every published lambda tests it, so a call before Init or after destruction does
// nothing.
Application* g_application = nullptr;

// Upper bound on one frame's time before the time scale applies: after a 2 s stall the frame still
// counts only 0.1 s.
constexpr float kMaxFrameTime = 0.1f;
// Alignment value passed to PrintString for the developer overlay's lines, which all end at x 790.
constexpr int kRightAligned = 1;
// The share of a wide back buffer's width the loading side pictures take in
// the centred projection, and the rows they cover.
constexpr float kLoadingSideScale = 0.71684587f;
constexpr int kLoadingSideRows = 569;

// The names of the side pictures by mode: left, then right.
const char* const kSideNames[Application::SideModeCount][2] = {
    { nullptr, nullptr },
    { "#ws_levels_left", "#ws_levels_right" },
    { "#ws_loading_left", "#ws_loading_right" },
    { "#ws_menu_left", "#ws_menu_right" },
    { "#ws_klv_left", "#ws_klv_right" },
    { "#ws_mult_left", "#ws_mult_right" },
    { "#ws_store_left", "#ws_store_right" },
    { "#ws_match3_left", "#ws_match3_right" },
    { "#ws_ispy_left", "#ws_ispy_right" },
    { "#ws_map_left", "#ws_map_right" },
    { "#ws_common_left", "#ws_common_right" },
};

// The order the side pictures are looked up in: every left picture, then
// every right one.
const int kSideLookupOrder[] = {
    Application::SideLevels,
    Application::SideLoading,
    Application::SideMenu,
    Application::SideKLV,
    Application::SideMult,
    Application::SideStore,
    Application::SideMatch3,
    Application::SideISpy,
    Application::SideCommon,
    Application::SideMap,
};

// Registered as GUI variables in Init; only ActivePlayer gets a value there, the others are set
// later through gameInfo.setTextVariable.
const char* const kTextVariables[] = {
    "MaxCountry", "CountryName", "LevelName", "BonusCharged", "LivesLeftCount", "ActivePlayer",
};

// SaveTheRunningRound looks for the layers StageLayer_1 to StageLayer_7.
constexpr int kStageLayers = 7;

// How long the start script has to stop once the game is asked to end.
constexpr std::chrono::milliseconds kStartScriptStopWait(10000);

// Also handed to the GUI as its layer texture lookup; the callers here test the result for null
// before using it.
RectangleTexture* LookUpTexture(const std::string& id)
{
    return Core::g_resourceManager.GetTexture(id);
}

// The widgets' matrix and texture calls on the render device.
class DeviceForWidgets : public GUI::WidgetDeviceLinks {
public:
    // Each call first sets the matrix mode to World, because another caller may have left the
    // device on a different mode.
    void PushWorldMatrix() override
    {
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.PushMatrix();
    }
    void TranslateWorld(float x, float y, float z) override
    {
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.Translate(x, y, z);
    }
    void PopWorldMatrix() override
    {
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.PopMatrix();
    }
    void ForgetBoundTexture() override { g_renderDevice.ForgetLastBoundTexture(); }
};

DeviceForWidgets g_deviceForWidgets;

// The game state's screensaver preview, for the sound system's volumes.
class SoundGameStateLink : public Sound::SoundGameStateLinks {
public:
    // These read gameInfo at each call, so a change of the screensaver options applies at the next
    // volume query.
    bool GetPreviewSSMode() const override { return gameInfo.previewSSMode; }
    int GetScreensaverMusicVolume() const override { return gameInfo.ssOptions.musicVolume; }
    int GetScreensaverEnvironmentVolume() const override { return gameInfo.ssOptions.environmentVolume; }
};

SoundGameStateLink g_soundGameState;

ProgramScreensaverLinks g_screensaverLinks;
Platform::UserScreensaverSettings g_screensaverSettings;

// Handed to the GUI as its start-script test; false while no application is registered.
bool StartScriptRuns()
{
    return g_application != nullptr && g_application->IsStartScriptRunning();
}

// The first five lambdas look up g_application when called, so a script that calls them after the
// destructor reaches nothing. setWindowed maps true to 1, the value MainWindow receives for a
// windowed start in Init.
void FillFreeFunctionLinks()
{
    Script::FreeFunctionLinks& links = Script::GetFreeFunctionLinks();
    links.closeApplication = [] {
        if (g_application != nullptr) {
            g_application->CloseWindow();
        }
    };
    links.pauseFrameTimer = [] {
        if (g_application != nullptr) {
            g_application->PauseFrameTimer();
        }
    };
    links.resumeFrameTimer = [] {
        if (g_application != nullptr) {
            g_application->ResumeFrameTimer();
        }
    };
    links.setWindowed = [](bool windowed) {
        if (g_application != nullptr) {
            g_application->SetWindowed(windowed ? 1 : 0);
        }
    };
    links.setCustomCursor = [](bool allowed) {
        if (g_application != nullptr) {
            g_application->SetCustomCursorAllowed(allowed);
        }
    };
    links.loadArtefacts = [] { artefactCatalogue.Load(); };
    links.loadEffects = [](const std::string& path) { particleManager.LoadEffects(path); };
    links.loadParticles = [](const std::string& path) { particleManager.LoadParticles(path); };
    links.initPlaneRain = [] { rain.InitPlaneRain(); };
}

// Undoes FillFreeFunctionLinks, field by field; only the destructor calls it.
void EmptyFreeFunctionLinks()
{
    Script::FreeFunctionLinks& links = Script::GetFreeFunctionLinks();
    links.closeApplication = nullptr;
    links.pauseFrameTimer = nullptr;
    links.resumeFrameTimer = nullptr;
    links.setWindowed = nullptr;
    links.setCustomCursor = nullptr;
    links.loadArtefacts = nullptr;
    links.loadEffects = nullptr;
    links.loadParticles = nullptr;
    links.initPlaneRain = nullptr;
}

} // namespace

Application* GetApplication()
{
    return g_application;
}

namespace {

// False only between EndAtOnceOnLibraryExits and LetTheProgramEndAsUsual.
std::atomic<bool> g_endsAsUsual { true };

// Runs on exit(): while the flag is false, a library's exit is turned into EndTheProgramAtOnce
// with the same code; otherwise it returns and exit goes on as usual.
void EndOnALibrarysExit(int code, void*)
{
    if (!g_endsAsUsual.load()) {
        EndTheProgramAtOnce(
            "The program was ended from inside a library (exit code " + std::to_string(code) + ")", code);
    }
}

} // namespace

// Registers the handler once; if on_exit fails, registered stays false and the next call tries
// again. The flag is cleared either way.
void EndAtOnceOnLibraryExits()
{
    static bool registered = false;
    if (!registered) {
        registered = on_exit(EndOnALibrarysExit, nullptr) == 0;
    }
    g_endsAsUsual = false;
}

void LetTheProgramEndAsUsual()
{
    g_endsAsUsual = true;
}

// The first caller wins the exchange; a second one, from another thread or from inside the save,
// waits in pause for good while the first ends the process. _exit skips the exit handlers, so
// EndOnALibrarysExit is not entered again.
void EndTheProgramAtOnce(const std::string& why, int code)
{
    static std::atomic<bool> ending { false };
    if (ending.exchange(true)) {
        for (;;) {
            pause();
        }
    }
    Application* application = g_application;
    // SaveWhatIsHeld refuses off the main thread, while the start script holds the game, or before
    // saving is enabled; the message then says only that the game ends.
    const bool saved = application != nullptr && application->SaveWhatIsHeld();
    const std::string said = why + (saved ? ": the game saved its state and ends." : ": the game ends.");
    LogError("Application", said);
    SayOnStandardError(said);
    _exit(code);
}

Application::Application(const ApplicationLinks& links)
    : m_links(links)
{
}

// Only the registered application takes its links back, so destroying an application that was
// never registered leaves another's links in place.
Application::~Application()
{
    if (g_application == this) {
        g_application = nullptr;
        EmptyFreeFunctionLinks();
        GUI::SetStartScriptRunningTest(nullptr);
        GUI::SetWidgetDevice(nullptr);
        GUI::SetWidgetEffectGroupMaker(nullptr);
        Core::screen.SetRunningEffectsSource(nullptr);
        Core::SetScreenLinks(nullptr);
        Widget::SetCursor(nullptr);
        GUI::SetWheelDeltaSource(nullptr);
        Core::g_resourceManager.SetFrameTimer(nullptr);
        gameInfo.setSideMode = nullptr;
        gameInfo.setTextVariable = nullptr;
        gameInfo.screensaverLinks = nullptr;
        gameInfo.screensaverSettings = nullptr;
    }
    // ImageLoader gets an empty buffer set before m_decodeBuffers is freed with this object, so it
    // is not left pointing into freed memory.
    if (m_decodeBuffers) {
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
    }
}

Point Application::GetCursorPos() const
{
    return GetInputState().GetCursorPos();
}

bool Application::IsRightButton() const
{
    return GetInputState().IsRightButton();
}

bool Application::IsButtonDown() const
{
    return GetInputState().IsButtonDown();
}

int Application::GetWheelDelta() const { return GetMainWindowValues().wheelDelta; }

void Application::SetWheelDelta(int delta) { GetMainWindowValues().wheelDelta = delta; }

// A code outside 0 to kKeyScripts - 1 yields a static empty string, so the returned reference
// stays valid.
const std::string& Application::GetKeyScriptOf(int code) const
{
    static const std::string none;
    return code >= 0 && code < kKeyScripts ? m_keyScripts[code] : none;
}

// Returns a copy, for callers that keep the script past a later LoadKeyMap.
std::string Application::GetKeyScript(int code) const
{
    return GetKeyScriptOf(code);
}

// Clearing both flags ends whichever of SplashLoop and Run is looping.
void Application::StopRunning()
{
    m_running = false;
    m_splashLoopRunning = false;
}

bool Application::OnMainThread() const
{
    return std::this_thread::get_id() == m_mainThread;
}

bool Application::IsWideFullScreen() const
{
    return m_fullScreen && g_renderDevice.IsWidescreen();
}

// --- Start-up ----------------------------------------------------------------

void Application::Init(bool fullScreen)
{
    // Recorded first, so OnMainThread holds for everything Init calls, and CloseWindow and
    // SetWindowed can tell the start script's worker from this thread.
    m_mainThread = std::this_thread::get_id();
    for (std::string& script : m_keyScripts) {
        script.clear();
    }
    m_solidColor = Color::White();
    // Clock and CPU affinity come from the links when given, from the platform otherwise; the
    // timer is built on them and the random seed takes the clock's ticks.
    Platform::Clock& clock = m_links.clock != nullptr ? *m_links.clock : Platform::MonotonicClock();
    Platform::CpuAffinity& affinity =
        m_links.affinity != nullptr ? *m_links.affinity : Platform::SystemCpuAffinity();
    m_timer = std::make_unique<HiResTimer>(clock, affinity);
    m_crossRequested = false;
    m_solidRectDrawn = false;
    m_startScriptRunning = false;
    m_sideMode = SideLoading;
    m_crossBackground = m_crossMiddleCycle = m_crossBigCycle = nullptr;
    m_wsCommon = nullptr;
    std::fill(std::begin(m_sideLeft), std::end(m_sideLeft), nullptr);
    std::fill(std::begin(m_sideRight), std::end(m_sideRight), nullptr);
    SeedRandom(static_cast<uint32_t>(clock.Ticks()));

    Core::guiManager.PublishTextTable();
    for (const char* name : kTextVariables) {
        Core::guiManager.AddVariable(name);
    }
    Core::guiManager.SetVariable("ActivePlayer", gameInfo.activePlayerName);

    GetLog().ColoredMessage("Application start!", "Green");

    RegisterFactoryTypes();
    Script::CreateState();
    Script::RegisterProgramBindings();

    // The application owns the decode buffers; ImageLoader receives a view of them before it reads
    // the graphics file info.
    m_decodeBuffers = std::make_unique<OwnedDecodeBuffers>();
    ImageLoader::SetDecodeBuffers(m_decodeBuffers->View());
    ImageLoader::SetConvertedImages(GetSettings().convertedImages);
    ImageLoader::LoadGfxFileInfo();

    // Set before PublishLinks so that the links published there find the application at once.
    g_application = this;
    PublishLinks();

    const bool screensaver = gameInfo.isScreensaver;
    m_overlayAllowed = !screensaver;
    m_inactive = false;
    m_fullScreen = fullScreen;
    gameInfo.customCursor = true;
    m_customCursorAllowed = true;

    MainWindowLinks windowLinks;
    windowLinks.application = this;
    windowLinks.sound = m_links.sound;
    windowLinks.device = m_links.device;
    windowLinks.gameState = m_links.gameState;
    windowLinks.scripts = m_links.scripts;
    windowLinks.layers = m_links.layers;
    // The last argument is the windowed flag: 0 for full screen, 1 for a window.
    m_window = std::make_unique<MainWindow>(m_links.makeWindow(), windowLinks, fullScreen ? 0 : 1);
    if (!m_window->IsCreated()) {
        // Without a window or a device there is nothing to show: the player
        // is told why, and the game ends through its usual shut-down.
        const std::string reason = g_renderDevice.GetLastError().empty()
            ? std::string("The game window could not be opened.")
            : g_renderDevice.GetLastError();
        LogError("Application", reason);
        Platform::ShowMessageBox(reason, MainWindow::kTitle, Platform::MessageBoxKind::Error);
        m_running = false;
        return;
    }

    // The key map, cursor and wheel source need the window and are set up only once it exists.
    LoadKeyMap();
    m_customCursorShownLastFrame = false;
    m_customCursorShown = m_customCursorAllowed;

    GetCursor().Load();
    Widget::SetCursor(&GetCursor());
    GUI::SetWheelDeltaSource(&GetMainWindowValues().wheelDelta);

    m_window->GetNativeWindow().SetSystemCursor(Platform::SystemCursor::Arrow);
    UpdateCursorVisibility();

    // A screensaver, or a data set without the splash widget, leaves splashWidget null; SplashLoop
    // then makes a single pass and returns.
    Widget* splashWidget = screensaver ? nullptr : PrepareSplashes();

    m_timer->Restart();
    m_running = true;
    m_splashLoopRunning = splashWidget != nullptr;

    SplashLoop();

    // The splash layer is taken off before its widget gets "Release".
    m_links.frame->EmptyLayers();
    if (splashWidget != nullptr) {
        splashWidget->AcceptMessage(Message("Release"));
    }

    // A quit during the splash screens ends Init here; Run then returns at once, since m_running
    // is false.
    if (!m_running) {
        return;
    }

    // Most of the program's own pictures (the wide-screen margins, the
    // loading cross, the glow of the artefacts) show only on some screens
    // or displays, and the first frame waited for all of them: each is
    // decoded and uploaded when first drawn instead.
    Core::g_resourceManager.GetObjects().SetUploadOnFirstDraw(true);
    Core::g_resourceManager.LoadResource("Common.xml");
    LookUpSidePictures();
    Core::g_resourceManager.UploadResourceGroup("Common");
    Core::g_resourceManager.GetObjects().SetUploadOnFirstDraw(false);

    InitLoadingScreen();
    // On a wide display the loading side pictures are drawn onto the back buffer before the start
    // script runs, and the window gives up focus while the script runs.
    const bool wide = g_renderDevice.IsWidescreen();
    if (wide) {
        DrawLoadingSidesOverTheBuffer();
        m_window->DropFocus();
    }

    RunStartScript();

    if (wide) {
        m_window->TakeFocus();
    }

    // The rain starts at environment volume 0 so that starting it makes no sound; the volume is
    // then restored and the Rain track alone kept silent.
    Sound::g_soundSystem.SetEnvironmentVolume(0);
    Sound::g_soundSystem.PlayTrack("Rain", true);
    Sound::g_soundSystem.SetEnvironmentVolume(gameInfo.environmentVolume);
    Sound::g_soundSystem.SetEnvironmentTrackVolume("Rain", 0);

    // The cross pictures are looked up last, after the start script, so Frame finds them before
    // its first loading cross.
    LookUpCrossPictures();
}

Widget* Application::PrepareSplashes()
{
    // Progress display is off while the splash layers load and back on afterwards.
    Core::guiManager.SetLayerLoadingProgress(false);
    Core::guiManager.LoadLayers("Splashes.xml");
    Core::guiManager.SetLayerLoadingProgress(true);
    Layer* layer = Core::guiManager.getLayer("Splashes");
    Widget* widget = layer != nullptr ? layer->getWidget("Splashes") : nullptr;
    if (widget == nullptr) {
        // Nothing would ever end the loop: the game would wait on an empty
        // screen for good.
        GetLog().Message(layer == nullptr
                ? "No layer \"Splashes\" in Splashes.xml: the splash screens are skipped"
                : "No widget \"Splashes\" in the layer \"Splashes\": the splash screens are skipped");
        return nullptr;
    }
    // The layer is pushed only when its widget was found, so a failed lookup leaves the frame's
    // layers untouched.
    m_links.frame->PushLayer(*layer);
    return widget;
}

// Draws in back buffer pixels: the left loading picture at x 0 and the right one flush with the
// right edge, e.g. x 1920 - 256 = 1664 for a 256-wide picture on a 1920-wide buffer.
void Application::DrawLoadingSidesOverTheBuffer()
{
    RectangleTexture* left = m_sideLeft[SideLoading];
    RectangleTexture* right = m_sideRight[SideLoading];
    if (left != nullptr) {
        left->Bind();
        g_renderDevice.DrawRect(0, 0, left->GetTextureWidth(), left->GetTextureHeight());
    }
    if (right != nullptr) {
        right->Bind();
        g_renderDevice.DrawRect(g_renderDevice.GetWidth() - right->GetTextureWidth(), 0, right->GetTextureWidth(),
            right->GetTextureHeight());
    }
}

// Every link set here is cleared by the destructor, except the input target, the sound system's
// list loader and game state, the layer texture lookup and the font metrics.
void Application::PublishLinks()
{
    FillFreeFunctionLinks();
    Core::SetScreenLinks(this);
    GetInputState().SetTarget(&inputRouter);
    GUI::SetStartScriptRunningTest(StartScriptRuns);
    GUI::SetLayerTextureLookup(LookUpTexture);
    GUI::SetWidgetDevice(&g_deviceForWidgets);
    GUI::SetWidgetEffectGroupMaker(MakeParticleEffectGroup);
    Core::screen.SetRunningEffectsSource(RunningParticleEffectNames);
    Core::g_resourceManager.SetFrameTimer(m_timer.get());
    Sound::g_soundSystem.SetListLoader(&Core::g_resourceManager);
    Sound::g_soundSystem.SetGameState(&g_soundGameState);
    SetFontMetrics(&g_renderDevice.GetFontTable());
    gameInfo.setSideMode = [](int mode) {
        if (g_application != nullptr) {
            g_application->SetSideMode(mode);
        }
    };
    gameInfo.setTextVariable = [](const std::string& name, const std::string& value) {
        Core::guiManager.SetVariable(name, value);
    };
    gameInfo.screensaverLinks = &g_screensaverLinks;
    gameInfo.screensaverSettings = &g_screensaverSettings;
}

// kSideLookupOrder leaves out SideEmpty, whose names are null, so m_sideLeft and m_sideRight keep
// the nulls Init put there for that mode.
void Application::LookUpSidePictures()
{
    // The pictures that nothing draws are still looked up, so that a data set
    // without one is told in the log.
    LookUpTexture("#widescreen_left");
    LookUpTexture("#widescreen_right");
    for (int mode : kSideLookupOrder) {
        m_sideLeft[mode] = LookUpTexture(kSideNames[mode][0]);
    }
    for (int mode : kSideLookupOrder) {
        m_sideRight[mode] = LookUpTexture(kSideNames[mode][1]);
    }
    LookUpTexture("#ws_levels");
    LookUpTexture("#ws_menu");
    m_wsCommon = LookUpTexture("#ws_common");
}

// Each picture gets its filter and address settings only when it was found.
void Application::LookUpCrossPictures()
{
    m_crossBackground = LookUpTexture("#CrossBackgroundWide");
    if (m_crossBackground != nullptr) {
        m_crossBackground->SetFilter(1);
    }
    m_crossBigCycle = LookUpTexture("#CrossBigCycle");
    m_crossMiddleCycle = LookUpTexture("#CrossMiddleCycle");
    for (RectangleTexture* cycle : { m_crossBigCycle, m_crossMiddleCycle }) {
        if (cycle != nullptr) {
            cycle->SetFilter(1);
            cycle->SetAddressMode(1);
        }
    }
}

// A screensaver runs start_ss.lua, and a data set with start_local.lua runs that, both on this
// thread; only start.lua runs on the worker thread. While m_startScriptRunning is true, Frame
// skips its message dispatch and StartScriptRuns reports true.
void Application::RunStartScript()
{
    m_startScriptRunning = true;
    std::string file = "start.lua";
    bool ran = false;
    if (gameInfo.isScreensaver) {
        file = "start_ss.lua";
        ran = Script::DoFile(file);
    } else if (FileExists("start_local.lua")) {
        file = "start_local.lua";
        ran = Script::DoFile(file);
    } else {
        ran = RunScriptThreaded(file);
    }
    m_startScriptRunning = false;
    // Saving is enabled after the start script whatever its outcome; before this SaveWhatIsHeld
    // refuses.
    gameInfo.saveEnabled = true;
    // A start that left no screen up, whether it failed or ran to its end
    // without pushing one, would leave a blank window for good: the player
    // is told, and the game ends through its usual shut-down.
    if (m_running && Core::screen.GetLayers().empty()) {
        const std::string reason = "The game could not build its first screen: " + file
            + (ran ? " ran to its end without showing one."
                   : " ended with an error before it showed one. The log names the file and line.");
        LogError("Application", reason);
        Platform::ShowMessageBox(reason, MainWindow::kTitle, Platform::MessageBoxKind::Error);
        m_running = false;
    }
}

// A key's first character, as an unsigned byte, picks its slot: "F" fills slot 70 and "Fire" too,
// the later entry winning. Empty names are skipped and bytes from kKeyScripts up are dropped; a
// missing file leaves every script empty.
void Application::LoadKeyMap()
{
    tinyxml2::XMLDocument document;
    if (document.LoadFile(NativePath("KeyMap.xml").c_str()) != tinyxml2::XML_SUCCESS ||
        document.RootElement() == nullptr) {
        LogError("ERROR", "Can't load KeyMap.xml!");
        return;
    }
    for (const tinyxml2::XMLElement* key = document.RootElement()->FirstChildElement("Key"); key != nullptr;
         key = key->NextSiblingElement("Key")) {
        std::string name;
        std::string script;
        ReadXmlString(key, "key", name);
        ReadXmlString(key, "script", script);
        if (name.empty()) {
            continue;
        }
        const int code = static_cast<unsigned char>(name[0]);
        if (code < kKeyScripts) {
            m_keyScripts[code] = script;
        }
    }
}

// --- Messages and the frame time --------------------------------------------------

bool Application::TakeMessage(WindowMessage& message)
{
    // An active window only peeks for a message. An inactive one blocks until one comes while the
    // game runs, and takes none once it has stopped.
    if (!m_inactive) {
        return m_window->TakeMessage(false, message);
    }
    if (m_running) {
        return m_window->TakeMessage(true, message);
    }
    return false;
}

// Elapsed time since the last call, capped and then scaled: 0.25 s elapsed with a factor of 2
// gives 0.1 × 2 = 0.2.
float Application::TakeFrameTime()
{
    float dt = m_timer->GetElapsed();
    m_timer->Restart();
    return std::min(dt, kMaxFrameTime) * GetTimeScaleControl().GetFactor();
}

void Application::PauseFrameTimer()
{
    if (m_timer) {
        m_timer->Pause();
    }
}

void Application::ResumeFrameTimer()
{
    if (m_timer) {
        m_timer->Resume();
    }
}

// --- The splash loop ---------------------------------------------------------------

void Application::SplashLoop()
{
    // looping is read before the message is dispatched, so a Release that clears
    // m_splashLoopRunning lets this pass finish before the loop returns. A frame is drawn only
    // when no message was waiting and CheckDevice returns false.
    for (;;) {
        const bool looping = m_splashLoopRunning;
        WindowMessage message;
        if (TakeMessage(message)) {
            GetCursor().SetNormal();
            if (message.type == WindowMessage::Quit) {
                m_running = false;
                return;
            }
            m_window->Dispatch(message);
        } else if (m_running && !g_renderDevice.CheckDevice()) {
            SplashFrame();
        }
        if (!looping) {
            return;
        }
    }
}

// Controllers added during message dispatch or drawing are flushed right after, before the next
// update or the next frame.
void Application::SplashFrame()
{
    FrameParts& frame = *m_links.frame;
    frame.DispatchMessages();
    if (frame.HasPendingControllers()) {
        frame.FlushControllers();
    }
    const float dt = TakeFrameTime();
    frame.UpdateScreen(dt);
    g_renderDevice.BeginFrame();
    if (g_renderDevice.IsWidescreen()) {
        PushCentredOrtho();
    } else {
        g_renderDevice.PushOrtho();
    }
    frame.DrawScreen();
    g_renderDevice.PopOrtho();
    g_renderDevice.EndFrame();
    if (frame.HasPendingControllers()) {
        frame.FlushControllers();
    }
}

// --- The threaded start script --------------------------------------------------

bool Application::RunScriptThreaded(const std::string& fileName)
{
    // m_workerRunning starts from m_running, and the worker clears it when the script returns. ran
    // is captured by reference, and join comes before it is read. m_holdingBack keeps
    // SaveWhatIsHeld from saving while the worker owns the game.
    bool ran = false;
    m_workerRunning = m_running.load();
    m_holdingBack = true;
    // The drawing device belongs to one thread at a time: the script's while
    // it runs, this one's again after it.
    g_renderDevice.DetachFromThread();
    Script::ClearStopRequest();
    std::thread worker([this, fileName, &ran] {
        Platform::ThreadCrashStack crashStack;
        g_renderDevice.AttachToThread();
        ran = Script::DoFileStoppable(fileName);
        g_renderDevice.DetachFromThread();
        m_workerRunning = false;
    });

    // Everything the window hears now waits until the script has ended, so
    // the wait only peeks: blocking for a message could outlast the script.
    // Closing the window, its destruction from outside or ending the
    // program (SIGTERM, SIGINT and SIGHUP come as a quit) stops the script,
    // so that one that never ends cannot keep the game from closing; the
    // shut-down then follows as usual. The script stops between two of its
    // steps: one that does not come back (a loader stuck in the driver)
    // would keep the game waiting for good, so after a while the game ends
    // without it. Nothing is saved before the start script has ended, so
    // nothing is lost that a close now would have saved.
    const std::chrono::milliseconds stopWait
        = m_links.startScriptStopWait.count() > 0 ? m_links.startScriptStopWait : kStartScriptStopWait;
    // After a Quit no further message is taken: the loop only sleeps until the worker ends or the
    // stop wait runs out.
    bool quit = false;
    std::chrono::steady_clock::time_point stopAsked;
    bool stopping = false;
    while (m_workerRunning) {
        // With the default 10000 ms, the message says the script did not stop within 10 s.
        if (stopping && std::chrono::steady_clock::now() - stopAsked > stopWait) {
            const float seconds = static_cast<float>(stopWait.count()) / 1000.0f;
            EndTheProgramAtOnce("The start script did not stop within " + ToString(seconds)
                    + " s of the request to end the game",
                0);
        }
        WindowMessage message;
        if (!quit && m_window->TakeMessage(false, message)) {
            if (message.type == WindowMessage::Quit || message.type == WindowMessage::Close
                || message.type == WindowMessage::Destroy) {
                Script::RequestStop();
                if (!stopping) {
                    stopping = true;
                    stopAsked = std::chrono::steady_clock::now();
                }
            }
            if (message.type == WindowMessage::Quit) {
                m_running = false;
                quit = true;
            } else {
                // Held back by the window until the script has ended.
                m_window->Dispatch(message);
            }
            continue;
        }
        // One millisecond of sleep when no message was waiting keeps this loop from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // After the worker ends: the device comes back to this thread, held-back messages are
    // dispatched, and a close or mode change the script asked for is carried out.
    worker.join();
    g_renderDevice.AttachToThread();
    m_holdingBack = false;
    m_window->DispatchHeldBack();
    ActOnDeferredRequests();
    return ran;
}

// exchange(-1) clears any pending mode request. A pending close wins, and the mode request is then
// dropped.
void Application::ActOnDeferredRequests()
{
    const int windowed = m_windowedRequest.exchange(-1);
    if (m_closeRequested.exchange(false)) {
        CloseWindow();
        return;
    }
    if (windowed >= 0) {
        SetWindowed(windowed);
    }
}

// Off the main thread (the start script's worker) the close is only recorded for
// ActOnDeferredRequests. windowDestroyed is set before Destroy so that Run does not destroy the
// window a second time.
void Application::CloseWindow()
{
    if (!m_window) {
        return;
    }
    if (!OnMainThread()) {
        m_closeRequested = true;
        return;
    }
    GetMainWindowValues().windowDestroyed = true;
    m_window->Destroy();
}

// Off the main thread only the last requested mode is kept, and it is applied once the worker
// ends.
void Application::SetWindowed(int windowed)
{
    if (!m_window) {
        return;
    }
    if (!OnMainThread()) {
        m_windowedRequest = windowed;
        return;
    }
    m_window->SetWindowed(windowed);
}

// --- The frame loop ------------------------------------------------------------------

void Application::Run()
{
    // Does nothing when Init failed or the player quit during start-up.
    if (!m_running) {
        return;
    }
    FrameParts& frame = *m_links.frame;
    // Controllers left over from start-up are flushed before the effect observer is added;
    // Shutdown removes it again.
    frame.FlushControllers();
    frame.AddController(Core::effectObserver);
    for (;;) {
        const bool running = m_running;
        WindowMessage message;
        if (TakeMessage(message)) {
            GetCursor().SetNormal();
            if (message.type == WindowMessage::Quit) {
                break;
            }
            m_window->Dispatch(message);
        } else if (m_running && !g_renderDevice.CheckDevice()) {
            Frame();
        }
        if (!running) {
            break;
        }
    }
    if (!GetMainWindowValues().windowDestroyed) {
        m_window->Destroy();
    }
}

void Application::Frame()
{
    FrameParts& frame = *m_links.frame;
    if (!m_startScriptRunning) {
        frame.DispatchMessages();
    }
    if (frame.HasPendingControllers()) {
        frame.FlushControllers();
    }
    float dt = TakeFrameTime();
    // Frames are counted per second of scaled frame time: at 1.03 s the count is shown and 0.03 s
    // carries into the next second.
    m_rateSeconds += dt;
    if (m_rateSeconds >= 1.0f) {
        m_shownRate = m_framesCounted;
        m_framesCounted = 0;
        m_rateSeconds -= 1.0f;
    }
    // A negative scaled time still counts toward the rate but never reaches the updates.
    dt = std::max(dt, 0.0f);

    frame.UpdateControllers(dt);
    frame.UpdateSound(dt);
    frame.UpdateScreen(dt);
    frame.UpdateDelayedActions(dt);

    // These flags are cleared after the updates, so only a cross or solid rectangle requested
    // while the screen draws reaches this frame's drawing.
    m_crossRequested = false;
    m_solidRectDrawn = false;
    // The side mode follows gameInfo.screenMode each frame; DrawSideTexturesForMode changes it
    // only for one call.
    m_sideMode = gameInfo.screenMode;
    if (frame.HasPendingControllers()) {
        frame.FlushControllers();
    }
    // A script that closed the window (the menu's "Quit") has let the
    // device's pictures and fonts go: this frame draws nothing.
    if (!m_running) {
        return;
    }

    g_renderDevice.SetAlphaBlend(true);
    g_renderDevice.BeginFrame();
    if (m_fullScreen) {
        PushCentredOrtho();
    } else {
        g_renderDevice.PushOrtho();
    }
    g_renderDevice.PushMatrix();
    frame.DrawScreen();

    if (IsWideFullScreen()) {
        RestoreCentredArea();
    }
    // The loading sides are drawn only in loading mode, and the cross only in full screen.
    if (m_sideMode == SideLoading) {
        DrawLoadingSides();
    }
    if (m_fullScreen) {
        DrawLoadingCross();
    }
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PopMatrix();

    InputState& input = GetInputState();
    const Point mouse = input.GetCursorPos();
    Cursor& cursor = GetCursor();
    // The cursor shows as pressed while a button is down over something active.
    if (input.IsButtonDown() && cursor.GetState() == Cursor::Active) {
        cursor.SetPressed();
    }

    g_renderDevice.SetAlphaBlend(true);
    g_renderDevice.SetBlendMode(1);
    UpdateCursorVisibility();
    // The system cursor stands in when the custom one is hidden or in a screensaver: a hand over
    // something active, an arrow otherwise.
    if (!m_customCursorShown || gameInfo.isScreensaver) {
        m_window->GetNativeWindow().SetSystemCursor(
            cursor.IsActiveOrPressed() ? Platform::SystemCursor::Hand : Platform::SystemCursor::Arrow);
    } else {
        DrawCursor(mouse);
    }

    if (m_overlayAllowed && gameInfo.IsDebugMode()) {
        DrawDeveloperOverlay();
    }

    g_renderDevice.PopOrtho();
    g_renderDevice.EndFrame();
    ++m_framesCounted;
    ++m_frameCount;
    if (frame.HasPendingControllers()) {
        frame.FlushControllers();
    }
}

// Positions are in the 800×600 projection, each line right-aligned at x 790, 30 rows apart.
void Application::DrawDeveloperOverlay()
{
    g_renderDevice.BindFont("arial");
    g_renderDevice.PrintString(790, 570, ToString(m_shownRate), 1.0f, kRightAligned, false);
    g_renderDevice.PrintString(790, 540, CallLuaStringFunction("getCurrentLayer"), 1.0f, kRightAligned, false);
    // What the last frame cost the driver: pictures of one texture and state
    // drawn one after another share a call.
    g_renderDevice.PrintString(
        790, 510, ToString(g_renderDevice.GetDrawCallsOfLastFrame()) + " draws", 1.0f, kRightAligned, false);
}

// A 4:3 area the full height of the back buffer, centred: 1920×1080 gives width 1080 / 600 × 800 =
// 1440 at x (1920 - 1440) / 2 = 240.
void Application::PushCentredOrtho()
{
    const int height = g_renderDevice.GetHeight();
    const int width = static_cast<int>(static_cast<float>(height) / 600.0f * 800.0f);
    const int x = (g_renderDevice.GetWidth() - width) / 2;
    g_renderDevice.PushWideOrtho(x, 0, width, height);
}

// Pushing and popping the centred projection at once returns the device to the centred area after
// drawing in whole-buffer coordinates, and leaves the matrix mode on World.
void Application::RestoreCentredArea()
{
    PushCentredOrtho();
    g_renderDevice.PopOrtho();
    g_renderDevice.SetMatrixMode(RenderDevice::World);
}

// --- Side pictures, loading cross, cursor ----------------------------------------

void Application::DrawLoadingSides()
{
    // Draws nothing unless both loading pictures and #ws_common, with a positive height, were
    // found. The vertical scale is 1080 over that height: a 540-row #ws_common gives 2.
    RectangleTexture* left = m_sideLeft[SideLoading];
    RectangleTexture* right = m_sideRight[SideLoading];
    if (left == nullptr || right == nullptr || m_wsCommon == nullptr || m_wsCommon->GetPictureHeight() <= 0) {
        return;
    }
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PushMatrix();
    g_renderDevice.SetFullViewport();
    const float k = 1080.0f / static_cast<float>(m_wsCommon->GetPictureHeight());
    g_renderDevice.Scale(kLoadingSideScale, k, 1.0f);

    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(-173.0f, 0.0f, 0.0f);
    left->Bind();
    g_renderDevice.DrawRect(0, 0, left->GetTextureWidth(), kLoadingSideRows);
    g_renderDevice.PopMatrix();

    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(156.0f, 0.0f, 0.0f);
    right->Bind();
    g_renderDevice.DrawRect(400, 0, right->GetTextureWidth(), kLoadingSideRows);
    g_renderDevice.PopMatrix();

    g_renderDevice.PopMatrix();
    RestoreCentredArea();
}

void Application::DrawSideTextures()
{
    if (m_sideMode <= SideEmpty || m_sideMode >= SideModeCount) {
        return;
    }
    RectangleTexture* left = m_sideLeft[m_sideMode];
    RectangleTexture* right = m_sideRight[m_sideMode];
    if (left == nullptr || right == nullptr) {
        return;
    }
    const int width = g_renderDevice.GetWidth();
    const int height = g_renderDevice.GetHeight();
    g_renderDevice.PushWideOrtho(0, 0, width, height);
    if (left != m_sideLeft[SideLoading]) {
        const float s = static_cast<float>(height) / 600.0f;
        const float full = static_cast<float>(width) / s;
        const float edge = (full - 800.0f) * 0.5f - 170.0f + 13.0f;

        g_renderDevice.PushMatrix();
        g_renderDevice.Translate(full - edge - static_cast<float>(right->GetPictureWidth()), 0.0f, 0.0f);
        right->Bind();
        right->Draw(Point(0, 0));
        g_renderDevice.PopMatrix();

        g_renderDevice.PushMatrix();
        g_renderDevice.Translate(edge, 0.0f, 0.0f);
        left->Bind();
        left->Draw(Point(0, 0));
        g_renderDevice.PopMatrix();
    }
    g_renderDevice.PopOrtho();
    RestoreCentredArea();
}

// The frame's side mode is swapped in for one draw and put back.
void Application::DrawSideTexturesForMode(int mode)
{
    const int previous = m_sideMode;
    m_sideMode = mode;
    DrawSideTextures();
    m_sideMode = previous;
}

// Kept until DrawLoadingCross in the same frame; Frame clears the request before the screen draws.
void Application::RequestLoadingCross(float progress, int borderWidth, int borderHeight)
{
    m_crossRequested = true;
    m_crossProgress = progress;
    m_crossBorderWidth = borderWidth;
    m_crossBorderHeight = borderHeight;
}

// The flag is cleared each frame; the colour stays until the next call.
void Application::SetSolidRectDrawn(const Color& color)
{
    m_solidRectDrawn = true;
    m_solidColor = color;
}

// Width in 600-row units, or 800 on a display narrower than 4:3: 1920×1080 gives 1066.67, so w =
// 1067.67. The background is drawn as eight border pieces around an open middle on a frame 601
// rows high. u centres the picture on w and v maps rows to the texture.
void Application::DrawLoadingCross()
{
    if (!m_crossRequested) {
        return;
    }
    const int backWidth = g_renderDevice.GetWidth();
    const int backHeight = g_renderDevice.GetHeight();
    g_renderDevice.PushWideOrtho(0, 0, backWidth, backHeight);
    const float full = g_renderDevice.IsNarrowerThan4x3()
        ? 800.0f
        : static_cast<float>(backWidth) * 600.0f / static_cast<float>(backHeight);
    const float w = full + 1.0f;

    if (RectangleTexture* background = m_crossBackground) {
        background->Bind();
        const float pictureWidth = static_cast<float>(background->GetPictureWidth());
        const float pictureHeight = static_cast<float>(background->GetPictureHeight());
        const float textureWidth = static_cast<float>(std::max(background->GetTextureWidth(), 1));
        const float textureHeight = static_cast<float>(std::max(background->GetTextureHeight(), 1));
        const auto u = [&](int p) { return (static_cast<float>(p) + (pictureWidth - w) / 2.0f) / textureWidth; };
        const auto v = [&](int p) { return static_cast<float>(p) / 601.0f * pictureHeight / textureHeight; };
        const auto borderPart = [&](float x, float y, float width, float height) {
            const Rect r(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
            g_renderDevice.DrawTexturedRect(r, u(r.x), u(r.x + r.width), v(r.y), v(r.y + r.height));
        };
        const float bw = static_cast<float>(m_crossBorderWidth);
        const float bh = static_cast<float>(m_crossBorderHeight);
        borderPart(0.0f, 601.0f - bh, bw, bh);
        borderPart(bw, 601.0f - bh, w - 2.0f * bw, bh);
        borderPart(w - bw, 601.0f - bh, bw, bh);
        borderPart(0.0f, bh, bw, 601.0f - 2.0f * bh);
        borderPart(w - bw, bh, bw, 601.0f - 2.0f * bh);
        borderPart(0.0f, 0.0f, bw, bh);
        borderPart(bw, 0.0f, w - 2.0f * bw, bh);
        borderPart(w - bw, 0.0f, bw, bh);
    }

    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(400.0f, 300.0f, 0.0f);
    g_renderDevice.Translate((w - 800.0f) * 0.5f, 0.0f, 0.0f);
    // At progress 0 the cross is 15 times its size and turned 360 degrees; at 1 it is at rest at
    // its own size.
    g_renderDevice.ScaleUniform(LerpClamped(15.0f, 1.0f, m_crossProgress));
    g_renderDevice.Rotate(0.0f, 0.0f, 1.0f, LerpClamped(360.0f, 0.0f, m_crossProgress));
    if (RectangleTexture* big = m_crossBigCycle) {
        big->Bind();
        big->Draw(Point(-big->GetPictureWidth() / 2, -big->GetPictureHeight() / 2));
    }
    // The middle ring fades in over the last tenth of progress: 0.95 gives alpha 0.5, and anything
    // at or below 0.9 gives 0.
    g_renderDevice.PushAlpha(std::min(std::max((m_crossProgress - 0.9f) / 0.1f, 0.0f), 1.0f));
    if (RectangleTexture* middle = m_crossMiddleCycle) {
        middle->Bind();
        middle->Draw(Point(-middle->GetPictureWidth() / 2, -middle->GetPictureHeight() / 2));
    }
    g_renderDevice.PopAlpha();
    g_renderDevice.PopMatrix();
    g_renderDevice.PopOrtho();
    RestoreCentredArea();
}

// In wide full screen the cursor is shifted by the margin in 600-row units: 1920×1080 gives a
// margin of 240 px, i.e. 240 / 1.8 = 133.33.
void Application::DrawCursor(const Point& mouse)
{
    Cursor& cursor = GetCursor();
    if (!IsWideFullScreen()) {
        cursor.Draw(mouse);
        return;
    }
    const int width = g_renderDevice.GetWidth();
    const int height = g_renderDevice.GetHeight();
    const float scale = static_cast<float>(height) / 600.0f;
    const float centred = static_cast<float>(height) / 600.0f * 800.0f;
    const float margin = (static_cast<float>(width) - centred) / 2.0f;
    g_renderDevice.PushWideOrtho(0, 0, width, height);
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(margin / scale, 0.0f, 0.0f);
    cursor.Draw(mouse);
    g_renderDevice.PopMatrix();
    g_renderDevice.PopOrtho();
    RestoreCentredArea();
}

void Application::UpdateCursorVisibility()
{
    if (!m_window) {
        return;
    }
    Platform::Window& window = m_window->GetNativeWindow();
    // In a window, the custom cursor shows only while the pointer is inside the frame below the
    // caption and the custom cursor is allowed; otherwise the system cursor shows.
    if (!m_fullScreen) {
        int x = 0;
        int y = 0;
        window.GetPointerPosition(x, y);
        Platform::ScreenRect frame;
        window.GetFrameRect(frame);
        const int top = frame.top + GetMainWindowValues().captionHeight;
        const bool inside = x >= frame.left && x < frame.right && y >= top && y < frame.bottom;
        if (!inside || !m_customCursorAllowed) {
            window.ShowSystemCursor(true);
            m_customCursorShown = false;
        } else {
            window.ShowSystemCursor(false);
            m_customCursorShown = true;
        }
    } else {
        m_customCursorShown = m_customCursorAllowed;
        window.ShowSystemCursor(!m_customCursorAllowed && !gameInfo.isScreensaver);
        // When the custom cursor turns on or off, the pointer is moved between 600-row and
        // pointer-area coordinates. With a 1080-row area and the custom cursor just shown, (960,
        // 540) goes to (533, 300).
        if (m_customCursorShown != m_customCursorShownLastFrame) {
            int x = 0;
            int y = 0;
            window.GetPointerPosition(x, y);
            // The display's height as the pointer counts it: the window may
            // count it in logical points already, and then nothing moves.
            int pointerWidth = 0;
            int pointerHeight = 0;
            window.GetPointerArea(pointerWidth, pointerHeight);
            const float backHeight = static_cast<float>(pointerHeight);
            if (pointerHeight > 0 && pointerHeight != 600) {
                const float factor = m_customCursorShown ? 600.0f / backHeight : backHeight / 600.0f;
                window.WarpPointer(static_cast<int>(factor * static_cast<float>(x)),
                    static_cast<int>(factor * static_cast<float>(y)));
            }
        }
    }
    m_customCursorShownLastFrame = m_customCursorShown;
}

// --- Shut-down -------------------------------------------------------------------------

void Application::SaveTheRunningRound()
{
    // Only a round on StageLayer_1 to StageLayer_7 is saved, by sending "SaveGame" to that layer's
    // GameField; any other layer saves nothing.
    const std::string current = CallLuaStringFunction("getCurrentLayer");
    for (int stage = 1; stage <= kStageLayers; ++stage) {
        if (current != "StageLayer_" + std::to_string(stage)) {
            continue;
        }
        if (Layer* layer = Core::guiManager.getLayer(current)) {
            if (Widget* field = layer->getWidget("GameField")) {
                field->AcceptMessage(Message("SaveGame"));
            }
        }
        break;
    }
}

bool Application::SaveWhatIsHeld()
{
    // The start script's thread owns the game while it runs, and nothing is
    // saved before it has ended.
    if (!OnMainThread() || m_holdingBack || !gameInfo.saveEnabled) {
        // Returns true only when it saved the round and the game state.
        return false;
    }
    SaveTheRunningRound();
    gameInfo.SaveGameState();
    return true;
}

void Application::Shutdown()
{
    // The round is saved first, while its layers and widgets still exist.
    SaveTheRunningRound();
    // The rain's effects go before the observer that runs them, and its bolt
    // with the resources.
    rain.splashGroup.Destroy();
    rain.boltTexture = nullptr;
    // The field's running effects hold pictures of the resources.
    ClearFieldEffects();
    Core::g_resourceManager.DestroyAll();
    // Errors said once and counted since: the last counts.
    OncePerObject::SayAllCounts();
    // The fonts, the particle prototypes and their pictures go with the
    // resources: a later run in the same process reads its files afresh.
    g_renderDevice.ClearFonts();
    particleManager.Clear();
    GetLog().ColoredMessage("Application shutdown!", "DarkBlue");
    if (gameInfo.IsDebugMode()) {
        ImageLoader::SaveGfxFileInfo(true);
    }
    // The game state is saved after the resources have gone, whatever the debug mode.
    gameInfo.SaveGameState();
    if (m_window) {
        m_window->GetNativeWindow().ShowSystemCursor(true);
    }
    Core::ReleaseAllLayers();
    // The run's controllers (a fade under way, the lists' shared glow, a
    // music dip) point at the layers and widgets just deleted: none may
    // run on. The effect observer is the program's own, handed over by Run.
    Core::kernel.RemoveController(&Core::effectObserver);
    GUI::TextList::ResetShared();
    Core::kernel.DeleteAll();
}
