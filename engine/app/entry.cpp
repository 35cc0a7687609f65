#include "engine/app/entry.h"

#include "engine/app/crash_filter.h"
#include "engine/app/log.h"
#include "engine/app/paths.h"
#include "engine/app/program_links.h"
#include "engine/app/settings.h"
#include "platform/instance_guard.h"
#include "platform/message_box.h"
#include "platform/window.h"

#include <cstring>

namespace {

// The name every copy of the game agrees on.
constexpr char kInstanceName[] = "Aqn-B5F3F853-F798-4b97-AA4E-A18E163BCB1F";

class GuardedInstance : public SingleInstance {
public:
    GuardedInstance()
        : m_guard(kInstanceName)
    {
    }

    bool AnotherRuns() override { return m_guard.Acquire() == Platform::InstanceGuard::Result::AnotherRuns; }
    bool FindRunningWindow() override { return m_guard.IsAnotherAnswering(); }
    void BringRunningWindowToFront() override { m_guard.AskAnotherToComeToFront(); }
    void AnswerLaterStarts() override
    {
        m_guard.StartListening([] { Platform::PostBringToFrontRequest(); });
    }

private:
    Platform::InstanceGuard m_guard;
};

// Until the application object is built into the program, start-up ends
// here.
class EmptyApplication : public GameApplication {
public:
    void Init(bool) override {}
    void Run() override {}
    void Shutdown() override {}
};

} // namespace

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

    services.installCrashHandler();

    const Settings& settings = LoadSettings(services.settingsFile);

    const std::string base = PathUtils::SetUpDataFolder();
    GetLog().Init(base + "Log/log.htm", settings.clearLog);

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

    services.instance->AnswerLaterStarts();
    std::unique_ptr<GameApplication> application = services.makeApplication();
    application->Init(fullScreen);
    application->Run();
    application->Shutdown();
    application.reset();
    return 0;
}

int GameMain(int argc, char** argv)
{
    GuardedInstance instance;
    ProgramGameState gameState;
    OpenGLRuntime graphics;
    EntryServices services;
    services.instance = &instance;
    services.gameState = &gameState;
    services.graphics = &graphics;
    services.showError = [](const std::string& caption, const std::string& text) {
        Platform::ShowMessageBox(text, caption, Platform::MessageBoxKind::Error);
    };
    services.installCrashHandler = InstallCrashFilter;
    services.makeApplication = [] { return std::make_unique<EmptyApplication>(); };
    return RunEntry(argc, argv, services);
}
