#pragma once

#include "engine/system/log.h"

#include "tests/support/temp_folder.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// The lines of a log's text, markup and all, each without its closing "<BR>";
// text after the last "<BR>" is not a whole line yet.
inline std::vector<std::string> RawLogLines(const std::string& html)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end = html.find("<BR>"); end != std::string::npos; end = html.find("<BR>", begin)) {
        lines.push_back(html.substr(begin, end - begin));
        begin = end + 4;
    }
    return lines;
}

// Points the program's log at a file of the test's own while it lives and
// reads it back, whole or as plain lines: "title : text" for errors, the
// text alone for messages.
class LogLines {
public:
    LogLines()
    {
        GetLog().Init(m_folder / "log.htm", true);
        Take(); // the head
    }
    ~LogLines() { GetLog().Init("", false); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // Every line written since the last Take, and forgets them.
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines = RawLogLines(Text());
        for (std::string& line : lines) {
            line = StripTags(line);
        }
        std::vector<std::string> fresh(lines.begin() + static_cast<long>(std::min(m_taken, lines.size())), lines.end());
        m_taken = lines.size();
        return fresh;
    }

    // The whole file as written.
    std::string Text() const { return ReadWholeFile(m_folder / "log.htm"); }

    // Whether a line since the last Take holds the text.
    bool Holds(const std::string& text)
    {
        for (const std::string& line : Take()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    // The timestamp is written in angle brackets too, so it goes with the
    // tags; so does the trailing blank before the text.
    static std::string StripTags(const std::string& html)
    {
        std::string text;
        bool inTag = false;
        for (char c : html) {
            if (c == '<') {
                inTag = true;
            } else if (c == '>') {
                inTag = false;
            } else if (!inTag) {
                text += c;
            }
        }
        const size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : Unescaped(text.substr(first));
    }

    // The log escapes what would be markup; a plain line is the text as
    // it was written.
    static std::string Unescaped(const std::string& text)
    {
        std::string plain;
        for (size_t i = 0; i < text.size(); ++i) {
            bool replaced = false;
            for (const auto& entity : { std::make_pair("&lt;", '<'), std::make_pair("&gt;", '>'),
                     std::make_pair("&amp;", '&') }) {
                if (text.compare(i, std::char_traits<char>::length(entity.first), entity.first) == 0) {
                    plain += entity.second;
                    i += std::char_traits<char>::length(entity.first) - 1;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) {
                plain += text[i];
            }
        }
        return plain;
    }

    TempFolder m_folder;
    size_t m_taken = 0;
};

// The error lines of a log's text, markup and all: the program writes an
// error's title in red.
inline std::vector<std::string> ErrorLinesOf(const std::string& html)
{
    std::vector<std::string> errors;
    for (const std::string& line : RawLogLines(html)) {
        if (line.find("Color = Red") != std::string::npos) {
            errors.push_back(line);
        }
    }
    return errors;
}
