/*
 * Runs the program from start to finish through a set of services, so tests can supply fakes. A
 * second start only brings the running window forward and returns. Otherwise it brings up, in
 * order, the crash handler, settings, log and game state; the screensaver switch forces full
 * screen; and a graphics check must pass before the application is made, initialised, run and shut
 * down. Every path returns 0.
 */
#include "engine/app/entry.h"

#include "engine/app/log.h"
#include "engine/app/paths.h"
#include "engine/app/settings.h"

#include <cstring>

// Only the first argument is checked, in either the dash or the slash form.
bool IsScreensaverSwitch(int argc, const char* const* argv)
{
    return argc >= 2 && argv[1] != nullptr &&
        (std::strcmp(argv[1], "-screensaver") == 0 || std::strcmp(argv[1], "/screensaver") == 0);
}

int RunEntry(int argc, const char* const* argv, EntryServices& services)
{
    if (services.instance->AnotherRuns()) {
        if (services.instance->FindRunningWindow()) {
            services.instance->BringRunningWindowToFront();
        }
        return 0;
    }

    // Installed before settings, log and game state load, so a crash in any of them reaches the
    // handler. A crash before the log's Init writes nothing, because the log has no file yet.
    services.installCrashHandler();

    const Settings& settings = LoadSettings(services.settingsFile);

    const std::string base = PathUtils::SetUpDataFolder();
    GetLog().Init(base + "Log/log.htm", settings.clearLog);

    // The window is looked for again before the game state loads. If one has appeared since the
    // first check, this start still loads the state, then only brings that window forward.
    const bool windowFound = services.instance->FindRunningWindow();

    services.gameState->LoadGameState();
    services.gameState->LoadLevelList();
    services.gameState->LoadBonusLevelList();
    services.gameState->StartLevelRows();
    services.gameState->StartActionRows();

    bool fullScreen = services.gameState->GetFullScreenOption();
    if (IsScreensaverSwitch(argc, argv)) {
        fullScreen = true;
        services.gameState->SetScreensaver(true);
    }

    if (windowFound) {
        services.instance->BringRunningWindowToFront();
        return 0;
    }

    if (!CheckDirectXVersion(*services.graphics, services.showError)) {
        return 0;
    }

    // Reached only once every check has passed, just before the application is made.
    services.instance->AnswerLaterStarts();
    std::unique_ptr<GameApplication> application = services.makeApplication();
    application->Init(fullScreen);
    application->Run();
    application->Shutdown();
    application.reset();
    return 0;
}
