#pragma once

// The game on the sample content as the title-screen benchmarks start it,
// its frames counted by the swap-counter library preloaded into it. The
// including target defines AQN_DATA_DIR, AQN_GAME_PROGRAM and
// AQN_SWAP_COUNTER_LIBRARY.
#include "tests/support/child_process.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

// The reading side of the frame counter: a file of one 64-bit slot, mapped
// to be read while the game runs.

class FrameCounter {
public:
    // Creates the file, with the count 0, and maps it.
    explicit FrameCounter(const std::string& path)
        : m_path(path)
    {
        {
            std::ofstream counter(path, std::ios::binary);
            const uint64_t zero = 0;
            counter.write(reinterpret_cast<const char*>(&zero), sizeof(zero));
        }
        const int fd = open(path.c_str(), O_RDONLY);
        void* memory = fd >= 0 ? mmap(nullptr, sizeof(uint64_t), PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
        if (fd >= 0) {
            close(fd);
        }
        if (memory != MAP_FAILED) {
            m_frames = static_cast<const volatile uint64_t*>(memory);
        }
    }
    ~FrameCounter()
    {
        if (m_frames != nullptr) {
            munmap(const_cast<uint64_t*>(m_frames), sizeof(uint64_t));
        }
    }
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;

    bool Mapped() const { return m_frames != nullptr; }
    const std::string& Path() const { return m_path; }
    // The frames presented so far.
    uint64_t Frames() const { return m_frames != nullptr ? *m_frames : 0; }

private:
    std::string m_path;
    const volatile uint64_t* m_frames = nullptr;
};

// The game with the video driver and display given, no sound, and its
// runtime and data folders in a folder of its own.
class TitleRun {
public:
    TitleRun(const std::string& driverName, const std::optional<std::string>& displayName)
        : m_counter(m_root / "swaps")
        , m_display("DISPLAY", displayName)
        , m_driver("SDL_VIDEODRIVER", driverName)
        , m_sound("ALSOFT_DRIVERS", std::string("null"))
        , m_runtime("XDG_RUNTIME_DIR", m_root.Path())
        , m_dataHome("XDG_DATA_HOME", m_root / "data")
        , m_preload("LD_PRELOAD", std::string(AQN_SWAP_COUNTER_LIBRARY))
        , m_counterFile("AQN_SWAP_COUNTER", m_counter.Path())
        , m_sanitizer("ASAN_OPTIONS", SanitizerOptions())
        , m_game(m_counter.Mapped() ? Start() : -1)
    {
    }

    bool Started() const { return m_game.Pid() > 0; }
    uint64_t Frames() const { return m_counter.Frames(); }
    // Whether the title screen is up: frames come within a minute.
    bool WaitForFrames()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Frames() < 10 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Frames() >= 10;
    }
    TestSupport::ScopedChild& Game() { return m_game; }

private:
    // A game built with the address sanitizer refuses to start when a
    // preloaded library comes before the sanitizer's runtime, as the frame
    // counter does; the counter allocates nothing, so the order does not
    // matter here.
    static std::string SanitizerOptions()
    {
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string given = options != nullptr ? options : "";
        return given + (given.empty() ? "" : ":") + "verify_asan_link_order=0";
    }

    static pid_t Start()
    {
        TestSupport::ProcessOptions options;
        options.folder = AQN_DATA_DIR;
        options.quietErrors = true;
        return TestSupport::StartProcess(AQN_GAME_PROGRAM, { "aquenor" }, options);
    }

    TempFolder m_root;
    FrameCounter m_counter;
    EnvironmentGuard m_display;
    EnvironmentGuard m_driver;
    EnvironmentGuard m_sound;
    EnvironmentGuard m_runtime;
    EnvironmentGuard m_dataHome;
    EnvironmentGuard m_preload;
    EnvironmentGuard m_counterFile;
    EnvironmentGuard m_sanitizer;
    TestSupport::ScopedChild m_game;
};
