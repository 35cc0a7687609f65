#pragma once

#include "platform/clock.h"

#include <string>

// The program's HTML log ("Log/log.htm" in the data folder), read in a web
// browser. Every line is one small HTML fragment with a timestamp and
// colours, appended with its own open-write-close: the file is complete after
// every call, even when the process dies right after it. Texts are written as
// they are.
class Log {
public:
    using TimeSource = Platform::LocalTime (*)();

    Log();

    // Sets the file; clear empties it. A file that is new or emptied gets
    // the head first.
    void Init(const std::string& path, bool clear);

    void WriteRaw(const std::string& text);
    void Message(const std::string& text); // in black
    void ColoredMessage(const std::string& text, const std::string& colour);
    void Error(const std::string& title, const std::string& text); // red title
    void Error(const std::string& text); // titled "ERROR"
    void ColoredError(const std::string& title, const std::string& colour, const std::string& text);
    void Plain(const std::string& text); // no timestamp

    const std::string& GetPath() const { return m_path; }

    // Where the timestamps come from; the local time unless a test says
    // otherwise.
    void SetTimeSource(TimeSource source) { m_now = source; }

private:
    std::string Timestamp() const;
    void Append(const std::string& fragments);

    std::string m_path;
    TimeSource m_now;
};

// The program's one log. Until start-up calls Init it has no file and every
// write does nothing.
Log& GetLog();

void LogError(const std::string& title, const std::string& text);
void LogError(const std::string& text);
