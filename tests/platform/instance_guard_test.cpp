/*
 * Exercises the single-instance guard across processes. Each fixture test starts the probe through
 * GuardHolder, which takes the guard in a fresh temporary folder and reports "ready" over a pipe.
 * The test body then acts as a later copy, using InstanceGuard objects in this process. The other
 * tests check how the default guard folder is chosen and that an unusable folder still lets the
 * game start.
 */
#include "platform/instance_guard.h"

#include "tests/platform/guard_probe_start.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Platform::InstanceGuard;

// The probe and the guards made here share this name. InstanceGuard takes the name before the
// folder, while GuardHolder takes the folder first.
constexpr char kName[] = "Aqn-Test-Guard";

// A first copy in a process of its own, holding the guard in a fresh folder.
class InstanceGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_first = std::make_unique<GuardHolder>(m_folder.Path(), kName);
        ASSERT_GT(m_first->process->Pid(), 0);
        // After "ready" the probe already holds the guard and listens, so the test body cannot
        // race it for the guard.
        ASSERT_EQ(m_first->NextReport(), std::optional<std::string>("ready"));
    }

    TempFolder m_folder;
    std::unique_ptr<GuardHolder> m_first;
};

TEST_F(InstanceGuardTest, ASecondCopyFindsTheFirstAndAsksItToComeToFront)
{
    InstanceGuard second(kName, m_folder.Path());
    EXPECT_EQ(second.Acquire(), InstanceGuard::Result::AnotherRuns);
    // Looking for the first copy is not a request.
    EXPECT_TRUE(second.IsAnotherAnswering());
    // Had the first check counted as a request, the probe would have ended and this second check
    // could find no one.
    EXPECT_TRUE(second.IsAnotherAnswering());
    EXPECT_FALSE(second.StartListening([] {})) << "only the holder of the lock answers";

    EXPECT_TRUE(second.AskAnotherToComeToFront());
    EXPECT_EQ(m_first->NextReport(), std::optional<std::string>("front"));
    // Exit code 0 shows the probe saw the request; 4 would mean it gave up after its 30 seconds.
    EXPECT_EQ(m_first->process->Wait(std::chrono::seconds(20)), std::optional<int>(0));
}

TEST_F(InstanceGuardTest, TheGuardIsFreeOnceTheFirstCopyDies)
{
    m_first->process->Kill();

    InstanceGuard next(kName, m_folder.Path());
    EXPECT_EQ(next.Acquire(), InstanceGuard::Result::First);
    // The dead copy's socket file is still there, but no one answers on it.
    EXPECT_FALSE(next.IsAnotherAnswering());
    EXPECT_FALSE(next.AskAnotherToComeToFront());

    std::atomic<int> requests { 0 };
    ASSERT_TRUE(next.StartListening([&requests] { ++requests; }));
    InstanceGuard later(kName, m_folder.Path());
    EXPECT_EQ(later.Acquire(), InstanceGuard::Result::AnotherRuns);
    EXPECT_TRUE(later.AskAnotherToComeToFront());
    // Polls for up to 500 × 10 ms = 5 seconds.
    for (int i = 0; i < 500 && requests == 0; ++i) {
        usleep(10000);
    }
    EXPECT_EQ(requests, 1);
}

TEST(InstanceGuardFolderTest, UsesTheRuntimeFolderOrAPrivateOneOfItsOwn)
{
    EnvironmentGuard runtime("XDG_RUNTIME_DIR");
    runtime.Set("/run/user/4242");
    EXPECT_EQ(Platform::DefaultInstanceFolder("aqn-guard-test"), "/run/user/4242");

    const std::string name = "aqn-guard-test-" + std::to_string(getpid());
    // For example, pid 100 and uid 1000 give /tmp/aqn-guard-test-100-1000.
    const std::string own = "/tmp/" + name + "-" + std::to_string(getuid());
    struct Case {
        const char* runtime;
        int existingMode; // -1: no folder yet
        bool usable;
    } cases[] = {
        { nullptr, -1, true },
        { "relative/path", -1, true },
        { nullptr, 0700, true },
        { nullptr, 0777, false }, // others could plant files in it
        { nullptr, 0720, false },
    };
    for (const Case& c : cases) {
        rmdir(own.c_str());
        runtime.Set(c.runtime);
        if (c.existingMode >= 0) {
            ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
            // mkdir's mode is reduced by the umask, so chmod sets the exact mode under test.
            ASSERT_EQ(chmod(own.c_str(), static_cast<mode_t>(c.existingMode)), 0);
        }
        const std::string folder = Platform::DefaultInstanceFolder(name);
        EXPECT_EQ(folder, c.usable ? own : std::string()) << c.existingMode;
        if (c.usable) {
            struct stat info;
            ASSERT_EQ(stat(own.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u);
        }
    }
    rmdir(own.c_str());
}

TEST(InstanceGuardFolderTest, NoFolderDoesNotStopTheGame)
{
    InstanceGuard guard(kName, "/nonexistent-folder-for-the-guard");
    EXPECT_EQ(guard.Acquire(), InstanceGuard::Result::First);
    EXPECT_FALSE(guard.IsAnotherAnswering());
}

} // namespace
