#pragma once

#include "platform/clock.h"
#include "platform/crash_handler.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// The program's HTML log ("Log/log.htm" in the data folder), read in a web
// browser. Every line is one small HTML fragment with a timestamp and
// colours, appended with its own open-write-close: the file is complete after
// every call, even when the process dies right after it. Titles and texts
// are escaped ("<", ">" and "&"), so that they show as written and never
// become markup; WriteRaw writes markup as it is.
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

// The rule for errors that may come every frame (a script error in a
// per-frame call, a missing font or a texture never uploaded in a draw
// path): each is said once for each place or object it concerns, and its
// repeats are counted and said as "repeated N times" at most once a minute
// and when the program ends, so that one fault cannot fill the log. Keys
// name the place; past a few thousand of them nothing more is said.
class OncePerObject {
public:
    OncePerObject();
    // Says the counts not yet said.
    ~OncePerObject();
    OncePerObject(const OncePerObject&) = delete;
    OncePerObject& operator=(const OncePerObject&) = delete;

    // Writes the error the first time the key comes; counts it afterwards.
    // True when the error itself was written.
    bool Error(const std::string& key, const std::string& title, const std::string& text);
    // Writes the counts not yet written.
    void SayCounts();
    // Says the counts, then forgets every key: each error is said anew.
    void Forget();

    // Says the counts of every object: the program does so as it ends.
    static void SayAllCounts();
    // Where the minute between two counts is measured: the monotonic clock
    // unless a test gives another; null puts the monotonic clock back.
    static void SetClock(Platform::Clock* clock);

private:
    struct Said {
        std::string title;
        std::string text;
        long repeats = 0; // since the last line about the key
        int64_t lastLine = 0; // ticks
    };
    void SayCount(Said& said, int64_t now);

    std::map<std::string, Said> m_said;
    // Every living object, so that the end of the program reaches them all.
    OncePerObject* m_previous = nullptr;
    OncePerObject* m_next = nullptr;
};

// The program's one log. Until start-up calls Init it has no file and every
// write does nothing.
Log& GetLog();

void LogError(const std::string& title, const std::string& text);
void LogError(const std::string& text);

// A text read from a file as a log line shows it: whole up to
// kLoggedTextBytes bytes, else its start of at most that many bytes (never
// cut inside a UTF-8 character) marked as cut with its whole length. A
// damaged file's line of any length then costs the log a short line.
constexpr size_t kLoggedTextBytes = 80;
std::string LoggedText(const std::string& text); // abc... (400000 bytes)
std::string LoggedQuote(const std::string& text); // "abc..." (400000 bytes)

// A line for the player on the standard error stream, for what must be
// heard even when the log cannot be written.
void SayOnStandardError(const std::string& text);
