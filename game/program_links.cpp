/*
 * Forwards the window's and the start-up's calls to the program's globals: the sound system, the
 * render device and the game info. Each method is a single call or a single field access, so the
 * order in which callers use them is the order the globals see. The device methods keep the render
 * device's full-screen flag in step with the mode they are given before handing it on.
 */
#include "game/program_links.h"

#include "engine/render/render_device.h"
#include "engine/sound/sound_system.h"
#include "platform/gfx_device.h"
#include "state/game_info.h"

void ProgramSound::Init(void* window)
{
    Sound::g_soundSystem.Init(window);
}

void ProgramSound::Release()
{
    Sound::g_soundSystem.Release();
}

void ProgramSound::Pause()
{
    Sound::g_soundSystem.Pause();
}

void ProgramSound::Resume()
{
    Sound::g_soundSystem.Resume();
}

bool ProgramDevice::Create(Platform::Window& window, int windowed)
{
    // Set before Create so the device is made in the asked mode; windowed 0 gives full screen.
    g_renderDevice.SetFullScreen(windowed == 0);
    const bool created = g_renderDevice.Create(Platform::CreateGLDevice(window.GetGfxWindow()), windowed);
    // Done whether or not Create succeeded, so the window's back buffer is always the logical
    // 800x600.
    g_renderDevice.SetWindowBackBufferSize(MainWindow::kLogicalWidth, MainWindow::kLogicalHeight);
    return created;
}

void ProgramDevice::Reset(int windowed)
{
    // As in Create, the flag comes first so Reset sees the new mode.
    g_renderDevice.SetFullScreen(windowed == 0);
    g_renderDevice.Reset(windowed);
}

void ProgramDevice::Restore()
{
    g_renderDevice.Restore();
}

void ProgramDevice::Release()
{
    g_renderDevice.Release();
}

int ProgramDevice::GetWidth() const
{
    return g_renderDevice.GetWidth();
}

int ProgramDevice::GetHeight() const
{
    return g_renderDevice.GetHeight();
}

bool ProgramDevice::IsWidescreen() const
{
    return g_renderDevice.IsWidescreen();
}

bool ProgramGameState::IsDebugMode() const
{
    return gameInfo.IsDebugMode();
}

void ProgramGameState::SetFullScreenOption(bool fullScreen)
{
    // GetFullScreenOption reads back this same field.
    gameInfo.fullscreen = fullScreen;
}

void ProgramGameState::LoadGameState()
{
    gameInfo.LoadGameState();
}

void ProgramGameState::LoadLevelList()
{
    gameInfo.LoadLevelList();
}

void ProgramGameState::LoadBonusLevelList()
{
    gameInfo.LoadBonusLevelList();
}

void ProgramGameState::StartLevelRows()
{
    gameInfo.StartLevelRows();
}

void ProgramGameState::StartActionRows()
{
    gameInfo.StartActionRows();
}

bool ProgramGameState::GetFullScreenOption() const
{
    return gameInfo.fullscreen;
}

void ProgramGameState::SetScreensaver(bool screensaver)
{
    gameInfo.isScreensaver = screensaver;
}
