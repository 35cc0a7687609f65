/*
 * Builds the program's real services for RunEntry and runs the start-up, returning its exit code.
 * The services are a single-instance guard under a fixed shared name, the OpenGL runtime, the
 * application parts, window message boxes and the crash filter.
 */
#include "engine/system/crash_filter.h"
#include "game/application.h"
#include "game/entry.h"
#include "game/program_parts.h"
#include "platform/end_requests.h"
#include "platform/instance_guard.h"
#include "platform/message_box.h"
#include "platform/message_box_window.h"
#include "platform/video_system.h"
#include "platform/window.h"

namespace {

// The name every copy of the game agrees on.
constexpr char kInstanceName[] = "Aqn-B5F3F853-F798-4b97-AA4E-A18E163BCB1F";

class GuardedInstance : public SingleInstance {
public:
    GuardedInstance()
        : m_guard(kInstanceName)
    {
    }

    // Any Acquire result other than AnotherRuns lets this copy go on.
    bool AnotherRuns() override { return m_guard.Acquire() == Platform::InstanceGuard::Result::AnotherRuns; }
    bool FindRunningWindow() override { return m_guard.IsAnotherAnswering(); }
    void BringRunningWindowToFront() override { m_guard.AskAnotherToComeToFront(); }
    void AnswerLaterStarts() override
    {
        // The callback the guard runs posts a bring-to-front request for this copy.
        m_guard.StartListening([] { Platform::PostBringToFrontRequest(); });
    }

private:
    Platform::InstanceGuard m_guard;
};

void EndOnTheLostDisplay()
{
    EndTheProgramAtOnce("The connection to the display was lost", 0);
}

} // namespace

int GameMain(int argc, char** argv)
{
    // A hang-up (the terminal the game was started from was closed), SIGTERM
    // and SIGINT end the game as a close of its window does.
    Platform::CatchEndRequests();
    Platform::SetDisplayLostHandler(EndOnTheLostDisplay);
    EndAtOnceOnLibraryExits();
    Platform::UseWindowMessageBoxes();
    GuardedInstance instance;
    OpenGLRuntime graphics;
    ProgramApplicationParts parts;
    EntryServices services;
    services.instance = &instance;
    services.gameState = &parts.gameState;
    services.graphics = &graphics;
    services.showError = [](const std::string& caption, const std::string& text) {
        Platform::ShowMessageBox(text, caption, Platform::MessageBoxKind::Error);
    };
    services.installCrashHandler = InstallCrashFilter;
    // Captures parts by reference. parts lives in GameMain until RunEntry has returned, so the
    // application, destroyed inside RunEntry, never outlives it.
    services.makeApplication = [&parts] { return std::make_unique<Application>(parts.Links()); };
    services.missingDisplay = Platform::MissingDisplay;
    const int code = RunEntry(argc, argv, services);
    // Runs after RunEntry on every path RunEntry can return by, including the early ends for a
    // second copy or a failed check.
    LetTheProgramEndAsUsual();
    return code;
}
