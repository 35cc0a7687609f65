#pragma once

// The links from the window and the start-up to the program's own objects:
// the sound system and the game state. The application makes the window
// with these; tests use fakes instead.

#include "engine/app/entry.h"
#include "engine/app/main_window.h"

class ProgramSound : public WindowSound {
public:
    void Init(void* window) override;
    void Release() override;
    void Pause() override;
    void Resume() override;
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
