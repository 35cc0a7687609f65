#pragma once

#include "tests/tools/slicewright/stream_capture.h"
#include "tools/slicewright/check.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

// Runs `action`, which must stop the run with exit code 1; returns the report
// it wrote to the error stream.
inline std::string StopReport(const std::function<void()>& action)
{
    StreamCapture err(std::cerr);
    try {
        action();
    } catch (const Slicewright::RunAborted& aborted) {
        EXPECT_EQ(aborted.exitCode, 1);
        return err.Text();
    }
    ADD_FAILURE() << "the run was not stopped";
    return std::string();
}
