/*
 * Writes the HTML log. Ordinary lines are built as std::string fragments (timestamp, font tag,
 * escaped text) and appended with one open-write-close each. Crash lines are built in a FixedText
 * and written to the CrashFile that Init opened. OncePerObject keeps a map of repeated errors per
 * key and links every living object in a doubly linked list headed by g_firstOnce. It spaces count
 * lines a minute apart on a replaceable clock. LoggedText and LoggedQuote shorten long texts.
 */
#include "engine/system/log.h"

#include "engine/core/global_order.h"
#include "engine/system/paths.h"
#include "platform/utf8.h"

#include <cerrno>
#include <cstdio>

namespace {

Log g_log AQN_GLOBAL(Log);

const char* const kHead[] = {
    "<Title>Log File</Title>",
    "<Html> <Body BgColor = Cornsilk>",
    "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Log file</B><BR>",
};

const char kTextFont[] = "<Font Size = 1 Color = Black Face = Verdana>";
const char kLineEnd[] = "</Font><BR>";

// Titles and texts carry what players type and what scripts say: in the
// page they are text, never markup. They stand between tags, where a quote
// means nothing, so quotes stay as they are.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

} // namespace

Log::Log()
    : m_now(&Platform::CurrentLocalTime)
{
}

void Log::Init(const std::string& path, bool clear)
{
    m_path = path;
    m_crashFile.Close();
    // Existence is checked before the clear, because opening with "w" creates the file. If the
    // file existed and could not be emptied, it keeps its contents and gets no second head.
    const bool existed = FileExists(path);
    bool cleared = false;
    if (clear) {
        if (std::FILE* file = std::fopen(NativePath(m_path).c_str(), "w")) {
            std::fclose(file);
            cleared = true;
        }
    }
    if (!existed || cleared) {
        for (const char* fragment : kHead) {
            WriteRaw(fragment);
        }
    }
    m_openError = 0;
    if (!m_path.empty()) {
        if (!m_crashFile.Open(NativePath(m_path))) {
            // Open may fail without setting errno. EIO then keeps GetOpenError nonzero after any
            // failure.
            m_openError = errno != 0 ? errno : EIO;
        }
        // The offset is taken here, outside any crash, because CrashLine can only apply it to the
        // wall clock.
        m_utcOffset = Platform::LocalUtcOffset();
    }
}

void Log::WriteRaw(const std::string& text)
{
    Append(text);
}

void Log::Message(const std::string& text)
{
    ColoredMessage(text, "Black");
}

void Log::ColoredMessage(const std::string& text, const std::string& colour)
{
    Append(Timestamp() + "<Font Size = 1 Color = " + colour + " Face = Verdana>" + Escaped(text) + kLineEnd);
}

void Log::Error(const std::string& title, const std::string& text)
{
    // The title and its " : " share the bold red font. The text follows in the plain black font.
    Append(Timestamp() + "<B><Font Size = 1 Color = Red Face = Verdana>" + Escaped(title) + " : " + "</B></Font>"
        + kTextFont + Escaped(text) + kLineEnd);
}

void Log::Error(const std::string& text)
{
    Error("ERROR", text);
}

void Log::ColoredError(const std::string& title, const std::string& colour, const std::string& text)
{
    Append(Timestamp() + "<Font Size = 1 Color = " + colour + " Face = Verdana>" + Escaped(title) + " : " + "</Font>"
        + kTextFont + Escaped(text) + kLineEnd);
}

void Log::Plain(const std::string& text)
{
    Append(kTextFont + Escaped(text) + kLineEnd);
}

void Log::CrashError(const char* title, const char* text)
{
    const char* const fragments[] = { "<B><Font Size = 1 Color = Red Face = Verdana>", title, " : ", "</B></Font>",
        kTextFont, text, kLineEnd };
    // The count must match the array's seven fragments, since CrashLine reads exactly that many.
    CrashLine(fragments, 7, true);
}

void Log::CrashPlain(const char* text)
{
    const char* const fragments[] = { kTextFont, text, kLineEnd };
    CrashLine(fragments, 3, false);
}

void Log::CrashLine(const char* const* fragments, int count, bool timestamp)
{
    // Nothing is written when Init had no path or could not open the file.
    if (!m_crashFile.IsOpen()) {
        return;
    }
    Platform::FixedText line;
    if (timestamp) {
        const Platform::LocalTime now = Platform::LocalTimeAtOffset(m_utcOffset);
        // The fields and the text between them, as Timestamp writes them.
        const struct {
            const char* before;
            int value;
            int digits;
        } parts[] = { { "<B><Font Size = 1 Color = DarkGreen Face = Verdana><", now.day, 2 }, { ".", now.month, 2 },
            { ".", now.year, 1 }, { " - ", now.hour, 2 }, { ":", now.minute, 2 }, { ":", now.second, 2 } };
        for (const auto& part : parts) {
            line.Add(part.before);
            line.AddUnsigned(static_cast<uint64_t>(part.value), 10, part.digits);
        }
        line.Add("> </Font></B>");
    }
    for (int i = 0; i < count; ++i) {
        line.Add(fragments[i]);
    }
    // The whole line goes out in one write, so a crash line is never split.
    m_crashFile.Write(line.Text(), line.Size());
}

std::string Log::Timestamp() const
{
    const Platform::LocalTime now = m_now();
    char text[96];
    std::snprintf(text, sizeof(text), "<%02d.%02d.%d - %02d:%02d:%02d> ", now.day, now.month, now.year,
        now.hour, now.minute, now.second);
    return std::string("<B><Font Size = 1 Color = DarkGreen Face = Verdana>") + text + "</Font></B>";
}

void Log::Append(const std::string& fragments)
{
    // Before Init the path is empty, so every ordinary write does nothing.
    if (m_path.empty()) {
        return;
    }
    // One write of the whole line, so that lines from two threads never
    // interleave; a file that cannot be opened loses only this line.
    std::FILE* file = std::fopen(NativePath(m_path).c_str(), "a");
    if (!file) {
        return;
    }
    std::fwrite(fragments.data(), 1, fragments.size(), file);
    std::fclose(file);
}

namespace {

// Constant-initialised, so they need no place among the ordered
// process-wide objects.
OncePerObject* g_firstOnce = nullptr;
Platform::Clock* g_repeatClock = nullptr;

// Once an object holds this many keys, new keys are neither logged nor stored, but keys already
// known are still counted.
constexpr size_t kMostKeys = 4096;
// Seconds. These are turned into ticks with TicksPerSecond when compared.
constexpr int64_t kSecondsBetweenCounts = 60;

Platform::Clock& RepeatClock()
{
    return g_repeatClock != nullptr ? *g_repeatClock : Platform::MonotonicClock();
}

} // namespace

// Each new object is pushed onto the front of the list that SayAllCounts walks.
OncePerObject::OncePerObject()
    : m_next(g_firstOnce)
{
    if (m_next != nullptr) {
        m_next->m_previous = this;
    }
    g_firstOnce = this;
}

OncePerObject::~OncePerObject()
{
    // Pending counts are said before the object leaves the list.
    SayCounts();
    if (m_previous != nullptr) {
        m_previous->m_next = m_next;
    } else {
        // Without a previous object this one is the head, so the head moves to the next one.
        g_firstOnce = m_next;
    }
    if (m_next != nullptr) {
        m_next->m_previous = m_previous;
    }
}

bool OncePerObject::Error(const std::string& key, const std::string& title, const std::string& text)
{
    Platform::Clock& clock = RepeatClock();
    const int64_t now = clock.Ticks();
    const auto found = m_said.find(key);
    if (found == m_said.end()) {
        // The first occurrence of a new key past the cap is dropped, and a false return says
        // nothing was written.
        if (m_said.size() >= kMostKeys) {
            return false;
        }
        Said& said = m_said[key];
        said.title = title;
        said.text = text;
        said.lastLine = now;
        LogError(title, text);
        return true;
    }
    Said& said = found->second;
    ++said.repeats;
    // Example: with 1000 ticks per second and lastLine 0, a repeat at tick 60000 says the count. A
    // repeat at tick 59999 only adds to it.
    if (now - said.lastLine >= kSecondsBetweenCounts * clock.TicksPerSecond()) {
        SayCount(said, now);
    }
    return false;
}

void OncePerObject::SayCount(Said& said, int64_t now)
{
    // For example, "repeated 12 times: " followed by the first text. The count then starts again
    // from zero.
    LogError(said.title, "repeated " + std::to_string(said.repeats) + " times: " + said.text);
    said.repeats = 0;
    said.lastLine = now;
}

void OncePerObject::SayCounts()
{
    if (m_said.empty()) {
        return;
    }
    // One clock reading serves every entry, so all of them get the same lastLine.
    const int64_t now = RepeatClock().Ticks();
    for (auto& entry : m_said) {
        if (entry.second.repeats > 0) {
            SayCount(entry.second, now);
        }
    }
}

void OncePerObject::Forget()
{
    SayCounts();
    m_said.clear();
}

void OncePerObject::SayAllCounts()
{
    // Walks from the newest object to the oldest.
    for (OncePerObject* once = g_firstOnce; once != nullptr; once = once->m_next) {
        once->SayCounts();
    }
}

void OncePerObject::SetClock(Platform::Clock* clock)
{
    // Null makes RepeatClock fall back to the monotonic clock.
    g_repeatClock = clock;
}

Log& GetLog()
{
    return g_log;
}

void LogError(const std::string& title, const std::string& text)
{
    g_log.Error(title, text);
}

void LogError(const std::string& text)
{
    g_log.Error(text);
}

void SayOnStandardError(const std::string& text)
{
    std::fprintf(stderr, "Aquenor Qir: %s\n", text.c_str());
    // Flushed at once, so the line is out even if the process ends right after.
    std::fflush(stderr);
}

namespace {

// The start of a text a log line shows, and what follows it when it is cut.
struct LoggedStart {
    std::string shown;
    std::string cut; // empty when the text is shown whole
};

LoggedStart StartOf(const std::string& text)
{
    const size_t length = Platform::Utf8CutLength(text.data(), text.size(), kLoggedTextBytes);
    // A cut length equal to the whole size means the text fits and nothing is added.
    if (length == text.size()) {
        return { text, std::string() };
    }
    // Example: a 100-byte text shows at most its first 80 bytes plus "...", followed by " (100
    // bytes)". The count is the full size, not the shown part.
    return { text.substr(0, length) + "...", " (" + std::to_string(text.size()) + " bytes)" };
}

} // namespace

std::string LoggedText(const std::string& text)
{
    const LoggedStart start = StartOf(text);
    return start.shown + start.cut;
}

std::string LoggedQuote(const std::string& text)
{
    const LoggedStart start = StartOf(text);
    // The quotes close around the shown part and its "...", while the byte count stays outside
    // them.
    return "\"" + start.shown + "\"" + start.cut;
}
