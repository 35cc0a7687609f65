#pragma once

#include "platform/clock.h"
#include "platform/crash_handler.h"

#include <set>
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
    // the head first. The file is also opened for the crash report here.
    void Init(const std::string& path, bool clear);

    void WriteRaw(const std::string& text);
    void Message(const std::string& text); // in black
    void ColoredMessage(const std::string& text, const std::string& colour);
    void Error(const std::string& title, const std::string& text); // red title
    void Error(const std::string& text); // titled "ERROR"
    void ColoredError(const std::string& title, const std::string& colour, const std::string& text);
    void Plain(const std::string& text); // no timestamp

    // The same two forms for the crash report, which may run while the
    // allocator or the C library's streams hold a lock: each line is made
    // in a fixed buffer and written with one write(2) to the file opened by
    // Init. The timestamp is the wall clock at the time zone's offset taken
    // by Init.
    void CrashError(const char* title, const char* text);
    void CrashPlain(const char* text);

    const std::string& GetPath() const { return m_path; }
    // Why Init could not open the file for writing (errno); 0 when it could
    // or when there is no file.
    int GetOpenError() const { return m_openError; }

    // Where the timestamps come from; the local time unless a test says
    // otherwise.
    void SetTimeSource(TimeSource source) { m_now = source; }

private:
    std::string Timestamp() const;
    void Append(const std::string& fragments);

    void CrashLine(const char* const* fragments, int count, bool timestamp);

    std::string m_path;
    TimeSource m_now;
    Platform::CrashFile m_crashFile;
    long m_utcOffset = 0;
    int m_openError = 0;
};

// The rule for errors that a draw path meets every frame (a missing font, a
// texture never uploaded, a text too long for the glyph buffer): each is
// said once for each object it concerns, so that one missing picture does
// not fill the log. Keys name the object; past a few thousand of them
// nothing more is said.
class OncePerObject {
public:
    // True the first time the key comes.
    bool First(const std::string& key);
    void Forget() { m_said.clear(); }

private:
    std::set<std::string> m_said;
};

// The program's one log. Until start-up calls Init it has no file and every
// write does nothing.
Log& GetLog();

void LogError(const std::string& title, const std::string& text);
void LogError(const std::string& text);

// A line for the player on the standard error stream, for what must be
// heard even when the log cannot be written.
void SayOnStandardError(const std::string& text);
