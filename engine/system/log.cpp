#include "engine/system/log.h"

#include "engine/core/global_order.h"
#include "engine/system/paths.h"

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

} // namespace

Log::Log()
    : m_now(&Platform::CurrentLocalTime)
{
}

void Log::Init(const std::string& path, bool clear)
{
    m_path = path;
    m_crashFile.Close();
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
            m_openError = errno != 0 ? errno : EIO;
        }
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
    Append(Timestamp() + "<Font Size = 1 Color = " + colour + " Face = Verdana>" + text + kLineEnd);
}

void Log::Error(const std::string& title, const std::string& text)
{
    Append(Timestamp() + "<B><Font Size = 1 Color = Red Face = Verdana>" + title + " : " + "</B></Font>"
        + kTextFont + text + kLineEnd);
}

void Log::Error(const std::string& text)
{
    Error("ERROR", text);
}

void Log::ColoredError(const std::string& title, const std::string& colour, const std::string& text)
{
    Append(Timestamp() + "<Font Size = 1 Color = " + colour + " Face = Verdana>" + title + " : " + "</Font>"
        + kTextFont + text + kLineEnd);
}

void Log::Plain(const std::string& text)
{
    Append(kTextFont + text + kLineEnd);
}

void Log::CrashError(const char* title, const char* text)
{
    const char* const fragments[] = { "<B><Font Size = 1 Color = Red Face = Verdana>", title, " : ", "</B></Font>",
        kTextFont, text, kLineEnd };
    CrashLine(fragments, 7, true);
}

void Log::CrashPlain(const char* text)
{
    const char* const fragments[] = { kTextFont, text, kLineEnd };
    CrashLine(fragments, 3, false);
}

void Log::CrashLine(const char* const* fragments, int count, bool timestamp)
{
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

bool OncePerObject::First(const std::string& key)
{
    constexpr size_t kMostKeys = 4096;
    if (m_said.size() >= kMostKeys) {
        return false;
    }
    return m_said.insert(key).second;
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
    std::fflush(stderr);
}
