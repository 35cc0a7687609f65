#pragma once

// Starts the program that holds the single-instance guard as the first copy
// of the game, with a pipe for its reports.

#include "tests/support/child_process.h"
#include "tests/support/build_paths.h"

#include <memory>
#include <string>
#include <unistd.h>

struct GuardHolder {
    std::unique_ptr<TestSupport::ScopedChild> process;
    int reports = -1;

    GuardHolder(const std::string& folder, const std::string& name)
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        TestSupport::ProcessOptions options;
        options.closeInChild = { fds[0] };
        process = std::make_unique<TestSupport::ScopedChild>(TestSupport::StartProcess(
            TestPaths::GuardProbe(), { "instance_guard_probe", folder, name, std::to_string(fds[1]) }, options));
        close(fds[1]);
        reports = fds[0];
    }
    ~GuardHolder()
    {
        process.reset();
        if (reports >= 0) {
            close(reports);
        }
    }

    std::optional<std::string> NextReport()
    {
        return TestSupport::ReadLineFrom(reports, std::chrono::seconds(20));
    }
};
