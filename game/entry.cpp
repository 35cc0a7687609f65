/*
 * Runs the program's start-up through the interfaces of EntryServices, so each step can be
 * swapped. It also builds the text shown when the log cannot be opened.
 */
#include "game/entry.h"

#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "engine/system/settings.h"
#include "platform/file_system.h"

#include <cstring>

bool IsScreensaverSwitch(int argc, const char* const* argv)
{
    return argc >= 2 && argv[1] != nullptr &&
        (std::strcmp(argv[1], "-screensaver") == 0 || std::strcmp(argv[1], "/screensaver") == 0);
}

std::string UnwritableLogText(const std::string& logPath, int openError)
{
    const std::string path = NativePath(logPath);
    const size_t slash = path.find_last_of('/');
    // Example: "data/Log/log.htm" gives the folder "data/Log"; a path with no slash gives ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    std::string blocking;
    int error = Platform::FolderWriteError(folder, blocking);
    // When no folder stands in the way, the file itself is blamed, with the error its opening
    // gave.
    if (error == 0) {
        blocking = path;
        error = openError;
    }
    return "The log " + path + " cannot be written (" + blocking + ": " + std::strerror(error)
        + "); the game runs without its log";
}

int RunEntry(int argc, const char* const* argv, EntryServices& services)
{
    // Checked before the crash handler and the settings: a second copy only brings the first copy
    // forward and ends with 0.
    if (services.instance->AnotherRuns()) {
        if (services.instance->FindRunningWindow()) {
            services.instance->BringRunningWindowToFront();
        }
        return 0;
    }

    services.installCrashHandler();

    const Settings& settings = LoadSettings(services.settingsFile);

    const std::string base = PathUtils::SetUpDataFolder();
    GetLog().Init(base + "Log/log.htm", settings.clearLog);
    if (GetLog().GetOpenError() != 0) {
        // Said once, here: the log is where everything else would be said.
        SayOnStandardError(UnwritableLogText(GetLog().GetPath(), GetLog().GetOpenError()));
    }
    if (!settings.pathProblem.empty()) {
        LogError("settings.ini", settings.pathProblem);
    }

    // Asked here, but acted on only after the game state is loaded and the screensaver switch is
    // read; a found window then ends this copy with 0.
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

    // The only path that returns 1; without a missingDisplay function, the display counts as
    // present.
    if (services.missingDisplay) {
        const std::string missing = services.missingDisplay();
        if (!missing.empty()) {
            LogError("Display", missing);
            SayOnStandardError(missing);
            return 1;
        }
    }

    services.graphics->SetGameWindowMode(fullScreen);
    // A failed check has already shown its error box, and it still ends with 0.
    if (!CheckDirectXVersion(*services.graphics, services.showError)) {
        return 0;
    }

    // Only a copy that passed every check answers later starts.
    services.instance->AnswerLaterStarts();
    std::unique_ptr<GameApplication> application = services.makeApplication();
    application->Init(fullScreen);
    application->Run();
    application->Shutdown();
    application.reset();
    return 0;
}
