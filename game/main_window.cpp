/*
 * Owns the game's platform window and connects its messages to input, sound, device and
 * application through MainWindowLinks, keeping mode and sizes in the shared MainWindowValues. The
 * constructor opens the window, sends a Create message through MainWindowProc, then creates the
 * device. While the application's worker runs, Dispatch holds most messages back until
 * DispatchHeldBack replays them; otherwise it passes them straight to MainWindowProc. Mode
 * switches, output release and mouse mapping are handled here too.
 */
#include "game/main_window.h"

#include "engine/system/log.h"
#include "engine/system/time_scale.h"
#include "game/input_state.h"
#include "game/mouse_mapping.h"

namespace {

using Platform::WindowMessage;

// Constant initialisation: ready before any constructor runs.
MainWindowValues g_values;

} // namespace

MainWindowValues& GetMainWindowValues()
{
    return g_values;
}

void WindowedClientPosition(int desktopWidth, int desktopHeight, int& x, int& y)
{
    // A desktop exactly as wide as the logical screen puts the client area at (0, 0), whatever its
    // height. Otherwise the client area is centred, and a narrower desktop gives a negative x.
    if (desktopWidth == MainWindow::kLogicalWidth) {
        x = 0;
        y = 0;
        return;
    }
    x = (desktopWidth - MainWindow::kLogicalWidth) / 2;
    y = (desktopHeight - MainWindow::kLogicalHeight) / 2;
}

MainWindow::MainWindow(std::unique_ptr<Platform::Window> window, const MainWindowLinks& links, int windowed)
    : m_window(std::move(window))
    , m_links(links)
{
    if (m_links.input == nullptr) {
        m_links.input = &GetInputState();
    }
    g_values.windowDestroyed = false;
    g_values.windowed = windowed;

    // These start at the logical size, so a desktop size left unset counts as one that fits.
    int desktopWidth = kLogicalWidth;
    int desktopHeight = kLogicalHeight;
    m_window->GetDesktopSize(desktopWidth, desktopHeight);
    g_values.desktopWidth = desktopWidth;
    g_values.desktopHeight = desktopHeight;
    g_values.wheelDelta = 0;
    // Either side being too small forces full screen, overriding the windowed argument.
    if (desktopWidth < kLogicalWidth || desktopHeight < kLogicalHeight) {
        g_values.windowed = 0;
        // The drawing and the mouse follow the mode the window really has.
        m_links.application->SetFullScreen(true);
    }

    // The mouse mapping takes a full screen for a display of the logical
    // height, as the pointer sees it once the custom cursor is shown.
    m_window->SetFullScreenPointerHeight(kLogicalHeight);
    std::string error;
    if (!m_window->Open(kTitle, kLogicalWidth, kLogicalHeight, g_values.windowed == 0, error)) {
        LogError("Can't create the window: " + error);
        // On failure the constructor returns before the Create message and the device, leaving
        // m_created as it was.
        return;
    }
    WindowMessage create;
    create.type = WindowMessage::Create;
    // Create goes through the procedure before the device exists: it starts the sound on the
    // native window and clears the released and destroyed flags.
    MainWindowProc(*this, create);

    const bool deviceCreated = m_links.device->Create(*m_window, g_values.windowed);
    g_values.windowWidth = kLogicalWidth;
    g_values.windowHeight = kLogicalHeight;

    if (g_values.windowed == 1) {
        g_values.captionHeight = m_window->GetCaptionHeight();
        PlaceWindowed();
        m_window->BringToFront();
    } else {
        m_window->BringToFront();
        m_links.device->Reset(0);
    }
    m_created = deviceCreated;
}

MainWindow::~MainWindow() = default;

void MainWindow::PlaceWindowed()
{
    int x = 0;
    int y = 0;
    WindowedClientPosition(g_values.desktopWidth, g_values.desktopHeight, x, y);
    m_window->SetClientSize(kLogicalWidth, kLogicalHeight);
    m_window->SetClientPosition(x, y);
}

void MainWindow::SetWindowed(int windowed)
{
    // Asking for the mode already held does nothing, so the application and device are not reset.
    if (windowed == g_values.windowed) {
        return;
    }
    g_values.windowed = windowed;
    m_links.application->SetFullScreen(windowed == 0);
    if (windowed == 0) {
        m_window->SetFullScreen(true);
        m_window->BringToFront();
        m_links.device->Reset(0);
        // Only the switch to full screen shows the custom cursor; the windowed path leaves it as
        // it is.
        m_links.application->SetCustomCursorShown(true);
        return;
    }
    m_window->SetFullScreen(false);
    m_window->SetClientSize(kLogicalWidth, kLogicalHeight);
    m_window->BringToFront();
    m_links.device->Reset(1);
    m_window->GetDesktopSize(g_values.desktopWidth, g_values.desktopHeight);
    PlaceWindowed();
    g_values.captionHeight = m_window->GetCaptionHeight();
}

void MainWindow::DropFocus()
{
    m_window->SetKeyboardDropped(true);
}

void MainWindow::TakeFocus()
{
    m_window->SetKeyboardDropped(false);
}

void MainWindow::Destroy()
{
    // A window that is not open is left alone, so Destroy can be called more than once.
    if (!m_window->IsOpen()) {
        return;
    }
    WindowMessage destroy;
    destroy.type = WindowMessage::Destroy;
    MainWindowProc(*this, destroy);
    m_window->Close();
}

bool MainWindow::TakeMessage(bool wait, WindowMessage& message)
{
    return wait ? m_window->WaitMessage(message) : m_window->PeekMessage(message);
}

void MainWindow::Dispatch(const WindowMessage& message)
{
    // These four types reach the procedure even while the worker runs, so Alt+Enter is handled at
    // once; everything else waits.
    const bool reachesProcedure = message.type == WindowMessage::Create || message.type == WindowMessage::Quit ||
        message.type == WindowMessage::SysKeyDown || message.type == WindowMessage::SysKeyUp;
    if (!reachesProcedure && m_links.application->IsWorkerRunning()) {
        // Only the newest position of a run of moves matters.
        if (message.type == WindowMessage::MouseMove && !m_heldBack.empty() &&
            m_heldBack.back().type == WindowMessage::MouseMove) {
            // Example: Move a, Move b, Down, Move c are held as Move b, Down, Move c.
            m_heldBack.back() = message;
        } else {
            m_heldBack.push_back(message);
        }
        return;
    }
    MainWindowProc(*this, message);
}

void MainWindow::DispatchHeldBack()
{
    std::vector<WindowMessage> held;
    // The list is emptied before the replay, which goes straight to the procedure in arrival
    // order, whether or not the worker still runs.
    held.swap(m_heldBack);
    for (const WindowMessage& message : held) {
        MainWindowProc(*this, message);
    }
}

void MainWindow::ReleaseOutputs()
{
    // Close and Destroy can both arrive. The flag lets only the first release sound and device,
    // until a Create message clears it.
    if (m_released) {
        return;
    }
    m_released = true;
    m_links.sound->Release();
    m_links.device->Release();
}

void MainWindow::OnMouseMove(int x, int y)
{
    WindowApplication& application = *m_links.application;
    MouseMappingState state;
    state.fullScreen = application.IsFullScreen();
    state.customCursorShown = application.IsCustomCursorShown();
    // The pointer is held only once neither the splash loop nor the start script is running.
    state.holdPointer = !application.IsSplashLoopRunning() && !application.IsStartScriptRunning();
    state.widescreen = m_links.device->IsWidescreen();
    state.backBufferWidth = m_links.device->GetWidth();
    state.backBufferHeight = m_links.device->GetHeight();
    if (state.fullScreen) {
        // The display as the pointer counts it.
        int width = 0;
        int height = 0;
        m_window->GetPointerArea(width, height);
        if (height > 0) {
            state.backBufferWidth = width;
            state.backBufferHeight = height;
        }
    }
    const MappedMouse mapped = MapMousePosition(x, y, state);
    if (mapped.warp) {
        m_window->WarpPointer(mapped.warpX, mapped.warpY);
    }
    // The mapped y still counts from the top; InputState turns it round.
    m_links.input->OnMouseMove(mapped.x, mapped.y);
}

void MainWindowProc(MainWindow& window, const WindowMessage& message)
{
    const MainWindowLinks& links = window.m_links;
    InputState& input = *links.input;
    switch (message.type) {
    case WindowMessage::Create:
        links.sound->Init(&window.GetNativeWindow());
        window.m_released = false;
        GetMainWindowValues().windowDestroyed = false;
        break;
    case WindowMessage::Close:
    case WindowMessage::Destroy:
        window.ReleaseOutputs();
        links.application->StopRunning();
        break;
    case WindowMessage::Activate:
        // An activation while minimised does nothing, and any value other than Active or Inactive
        // is ignored.
        if (message.value == Platform::Activation::Active && !message.minimised) {
            links.application->SetInactive(false);
            links.sound->Resume();
        } else if (message.value == Platform::Activation::Inactive) {
            links.sound->Pause();
            links.application->SetInactive(true);
            if (links.application->IsFullScreen()) {
                links.device->Restore();
            }
        }
        break;
    case WindowMessage::KeyDown: {
        const bool debug = links.gameState->IsDebugMode();
        // In debug mode, key codes up to 90 may run a script bound to that key.
        if (debug && message.value <= 90) {
            const std::string script = links.application->GetKeyScript(message.value);
            if (!script.empty()) {
                links.scripts->DoString(script);
            }
        }
        // Key codes are passed negated, so a key press never matches 13, 27 or 32; those messages
        // come from the Char case.
        input.OnKey(-message.value);
        if (debug) {
            GetTimeScaleControl().OnKey(message.value);
        }
        break;
    }
    case WindowMessage::Char:
        input.OnKey(message.value);
        break;
    case WindowMessage::SysKeyDown: {
        // Only Alt+Return switches mode, and not while the start script runs. The switch updates
        // the window, the saved option and the Options screen's Fullscreen widget.
        if (links.application->IsStartScriptRunning() || message.value != Platform::VirtualKey::Return) {
            break;
        }
        GetLog().Message("Alt+Enter pressed");
        const bool toFullScreen = GetMainWindowValues().windowed == 1;
        window.SetWindowed(toFullScreen ? 0 : 1);
        links.gameState->SetFullScreenOption(toFullScreen);
        if (links.layers != nullptr) {
            links.layers->SendToWidget("Options", "Fullscreen", Message("SetState", toFullScreen ? "1" : "0"));
        }
        break;
    }
    case WindowMessage::MouseMove:
        window.OnMouseMove(message.x, message.y);
        break;
    case WindowMessage::LeftButtonDown:
        // The button side is set before the press or release, so the target can read it.
        input.SetRightButton(false);
        input.OnMouseDown();
        break;
    case WindowMessage::LeftButtonUp:
        input.SetRightButton(false);
        input.OnMouseUp();
        break;
    case WindowMessage::LeftButtonDoubleClick:
        input.OnDoubleClick();
        break;
    case WindowMessage::RightButtonDown:
        input.SetRightButton(true);
        input.OnMouseDown();
        break;
    case WindowMessage::RightButtonUp:
        input.SetRightButton(true);
        input.OnMouseUp();
        break;
    case WindowMessage::MouseWheel:
        // Only the last wheel value is kept; a second turn before it is read replaces the first.
        GetMainWindowValues().wheelDelta = message.value;
        break;
    case WindowMessage::KeyUp:
    case WindowMessage::SysKeyUp:
    case WindowMessage::Quit:
    case WindowMessage::RightButtonDoubleClick:
        break;
    }
}
