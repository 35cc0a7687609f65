#pragma once

// The links from the window and the start-up to the program's own objects:
// the sound system, the render device and the game state. The application
// makes the window with these; tests use fakes instead.

#include "game/entry.h"
#include "game/main_window.h"

class ProgramSound : public WindowSound {
public:
    void Init(void* window) override;
    void Release() override;
    void Pause() override;
    void Resume() override;
};

// The render device, made on the game's window. The device's full-screen
// flag follows the mode the window is given.
class ProgramDevice : public WindowDevice {
public:
    bool Create(Platform::Window& window, int windowed) override;
    void Reset(int windowed) override;
    void Restore() override;
    void Release() override;
    int GetWidth() const override;
    int GetHeight() const override;
    bool IsWidescreen() const override;
};

class ProgramGameState : public WindowGameState, public StartupGameState {
public:
    bool IsDebugMode() const override;
    void SetFullScreenOption(bool fullScreen) override;

    void LoadGameState() override;
    void LoadLevelList() override;
    void LoadBonusLevelList() override;
    void StartLevelRows() override;
    void StartActionRows() override;
    bool GetFullScreenOption() const override;
    void SetScreensaver(bool screensaver) override;
};
