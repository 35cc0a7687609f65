/*
 * Writes the program's HTML log. Each public call builds one complete fragment, most of them
 * prefixed with a dark-green timestamp taken from the time source. Append adds each fragment to
 * the file with a single open-write-close. Init must set the path first, because Append drops
 * everything while the path is empty. Init writes the three head fragments only when the file is
 * new or has just been emptied.
 */
#include "engine/app/log.h"

#include "engine/app/paths.h"
#include "engine/core/global_order.h"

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
    // Checked before clearing, because opening with "w" creates the file.
    const bool existed = FileExists(path);
    bool cleared = false;
    // When clearing is asked for but the file cannot be opened, the old contents stay and get no
    // new head, unless the file did not exist before.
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
    // Example: Error("ERROR", "x") writes the timestamp, a bold red "ERROR : ", then "x" in the
    // black text font, and a line break.
    Append(Timestamp() + "<B><Font Size = 1 Color = Red Face = Verdana>" + title + " : " + "</B></Font>"
        + kTextFont + text + kLineEnd);
}

void Log::Error(const std::string& text)
{
    Error("ERROR", text);
}

void Log::ColoredError(const std::string& title, const std::string& colour, const std::string& text)
{
    // Like Error, except the title takes the given colour and is not bold.
    Append(Timestamp() + "<Font Size = 1 Color = " + colour + " Face = Verdana>" + title + " : " + "</Font>"
        + kTextFont + text + kLineEnd);
}

void Log::Plain(const std::string& text)
{
    Append(kTextFont + text + kLineEnd);
}

std::string Log::Timestamp() const
{
    const Platform::LocalTime now = m_now();
    char text[96];
    // Day, month and the time fields are padded to two digits; the year is written unpadded.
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

Log& GetLog()
{
    return g_log;
}

// Both LogError forms write to the same object that GetLog returns.
void LogError(const std::string& title, const std::string& text)
{
    g_log.Error(title, text);
}

void LogError(const std::string& text)
{
    g_log.Error(text);
}
