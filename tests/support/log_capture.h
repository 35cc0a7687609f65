#pragma once

#include "engine/app/log.h"
#include "tests/support/temp_folder.h"

#include <string>

// The program log in a temporary file while the object lives.
class LogCapture {
public:
    LogCapture() { GetLog().Init(m_folder / "log.htm", true); }
    ~LogCapture() { GetLog().Init("", false); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return ReadWholeFile(m_folder / "log.htm"); }

private:
    TempFolder m_folder;
};
