#pragma once

// The start of the game program, step by step: one copy only, the crash
// report, settings.ini, the data folder and the log, the game state, the
// screensaver switch, the graphics check, then the application.

#include "game/graphics_check.h"

#include <functional>
#include <memory>
#include <string>

// One game per user.
class SingleInstance {
public:
    virtual ~SingleInstance() = default;
    // Takes the guard; true when another copy of the game already holds it.
    virtual bool AnotherRuns() = 0;
    // Whether another copy's window answers.
    virtual bool FindRunningWindow() = 0;
    // Asks that window to come to the front.
    virtual void BringRunningWindowToFront() = 0;
    // From now on this copy's window answers later starts.
    virtual void AnswerLaterStarts() = 0;
};

// The game state as the start-up loads it.
class StartupGameState {
public:
    virtual ~StartupGameState() = default;
    virtual void LoadGameState() = 0;
    virtual void LoadLevelList() = 0;
    virtual void LoadBonusLevelList() = 0;
    virtual void StartLevelRows() = 0;
    virtual void StartActionRows() = 0;
    virtual bool GetFullScreenOption() const = 0;
    virtual void SetScreensaver(bool screensaver) = 0;
};

// The one application object: made, started, run, shut down and destroyed.
class GameApplication {
public:
    virtual ~GameApplication() = default;
    virtual void Init(bool fullScreen) = 0;
    virtual void Run() = 0;
    virtual void Shutdown() = 0;
};

struct EntryServices {
    SingleInstance* instance = nullptr;
    StartupGameState* gameState = nullptr;
    GraphicsRuntime* graphics = nullptr;
    ErrorBox showError;
    std::function<void()> installCrashHandler;
    std::function<std::unique_ptr<GameApplication>()> makeApplication;
    // Which display is missing, when the game would run where nobody sees
    // it; empty when there is one. None: there always is.
    std::function<std::string()> missingDisplay;
    std::string settingsFile = "settings.ini";
};

// True when the first argument is exactly "-screensaver" or "/screensaver".
bool IsScreensaverSwitch(int argc, const char* const* argv);

// What standard error says when the log cannot be written: the path, the
// folder that stands in the way (or the file) and the system's reason.
std::string UnwritableLogText(const std::string& logPath, int openError);

// The start-up; 0, or 1 when there is no display to show the game on.
int RunEntry(int argc, const char* const* argv, EntryServices& services);

// The start-up with the program's own services.
int GameMain(int argc, char** argv);
