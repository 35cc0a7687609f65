/*
 * Turns lines of mark-up into words, puts text variables' values in place, measures lines and
 * wraps them, and keeps blocks of such lines. WordParser splits a line's text into RichTextWord
 * entries and reads and updates one process-wide span style. MeasureLine gives words the line's
 * font and colour, replaces each variable with its value split into words, and sets width and
 * height from the installed font metrics. WrapLine then splits a measured line at its wrap width.
 * RichText keeps source lines from SetText, AddLine or LoadFromXml, and Layout rebuilds the
 * laid-out lines and the block's size from them.
 */
#include "engine/render/rich_text.h"

#include "engine/core/global_order.h"
#include "engine/core/xml_read.h"
#include "engine/render/font_table.h"
#include "engine/render/text_variables.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>

namespace {

// Every WordParser reads and writes this one style, so a span that names no font or colour takes
// what an earlier parse of any line set.
RichTextSpanStyle g_spanStyle AQN_GLOBAL(DefaultTextStyle);

bool IsQuote(char ch)
{
    return ch == '"' || ch == '\'';
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool HasAt(std::string_view text, size_t at, std::string_view prefix)
{
    // When at equals the size, substr gives an empty view, which matches only an empty prefix;
    // without the check, substr would throw for a position past the end.
    return at <= text.size() && text.substr(at, prefix.size()) == prefix;
}

// Punctuation that stays with the word before it.
bool BeginsWithPunctuation(const RichTextWord& word)
{
    if (word.text.empty()) {
        return false;
    }
    const char first = word.text[0];
    // Such a word stays on the same wrapped line as the word before it, and Layout adds no space
    // in front of it.
    return first == '!' || first == ',' || first == '.' || first == '?';
}

class WordParser {
public:
    explicit WordParser(std::vector<RichTextWord>& words) : m_words(words) {}

    // m_collecting is true while a word is being gathered. Spaces outside a word are skipped, a
    // space ends a word, and a '#' inside a word ends it with the '#' kept, so "a #x# b" gives
    // "a", "#x#" and "b".
    void Parse(std::string_view text)
    {
        const size_t n = text.size();
        size_t i = 0;
        while (i < n) {
            const char ch = text[i];
            if (ch == '{') {
                // A tag ends the word in progress, but only a non-empty one, so a tag between
                // spaces adds no empty word.
                if (!m_word.empty()) {
                    Finish();
                    m_collecting = false;
                }
                i = Tag(text, i);
            } else if (!m_collecting) {
                if (ch != ' ') {
                    m_word += ch;
                    m_collecting = true;
                }
                ++i;
            } else if (ch == ' ') {
                Finish();
                m_collecting = false;
                ++i;
            } else if (ch == '#') {
                m_word += ch;
                Finish();
                m_collecting = false;
                ++i;
            } else {
                m_word += ch;
                ++i;
            }
        }
        // The last word has no space after it, so it is finished here.
        if (m_collecting) {
            Finish();
        }
    }

private:
    // The tag whose "{" is at `at`; returns where parsing resumes, never
    // beyond the end of the text.
    size_t Tag(std::string_view text, size_t at)
    {
        const size_t n = text.size();
        const char next = at + 1 < n ? text[at + 1] : '\0';
        // Closing a span turns it off and clears its font; the span colour stays but is no longer
        // marked on later words.
        if (next == '/') {
            m_spanOn = false;
            m_spanFont.clear();
            // "{/}" and the character after it, normally a space.
            return std::min(n, at + 4);
        }
        // The space becomes part of the word in progress, and the three characters of "{S}" are
        // skipped.
        if (next == 'S') {
            m_word += ' ';
            return std::min(n, at + 3);
        }

        // Each span starts from the shared style, which supplies any attribute it leaves out.
        RichTextSpanStyle& style = GetRichTextSpanStyle();
        m_spanOn = true;
        m_spanColour = style.colour;
        m_spanFont = style.font;
        // Starting two past the "{" passes over the character that follows it.
        size_t j = at + 2;
        while (j < n && text[j] != '}') {
            if (text[j] == ' ') {
                ++j;
            } else if (HasAt(text, j, "font=") && j + 5 < n && IsQuote(text[j + 5])) {
                const size_t begin = j + 6;
                size_t end = begin;
                while (end < n && !IsQuote(text[end])) {
                    ++end;
                }
                m_spanFont = std::string(text.substr(begin, end - begin));
                style.font = m_spanFont;
                j = std::min(n, end + 1);
            } else if (HasAt(text, j, "color=") && j + 6 < n && IsQuote(text[j + 6])) {
                // Copying the parsed colour into the shared style makes it the default for later
                // spans.
                j = Colour(text, j + 7);
                style.colour = m_spanColour;
            } else {
                // Anything else in a tag is not mark-up and is passed over.
                ++j;
            }
        }
        // Parsing resumes after the "}", or at the end of the text when the tag has no closing
        // brace.
        return std::min(n, j + 1);
    }

    // Four numbers, each ended by one character (the commas and the closing
    // quote); returns the position after them.
    size_t Colour(std::string_view text, size_t at)
    {
        const size_t n = text.size();
        // Each number is ended by exactly one character of any kind; a number with no digits stays
        // 0.
        int channels[4] = {0, 0, 0, 0};
        for (int& channel : channels) {
            while (at < n && IsDigit(text[at])) {
                // The cap keeps the int from overflowing. Values above 255 are cut to their low
                // byte by the uint8_t cast, so 300 becomes 44.
                if (channel < 100000) {
                    channel = channel * 10 + (text[at] - '0');
                }
                ++at;
            }
            if (at < n) {
                ++at;
            }
        }
        if (at < n && IsQuote(text[at])) {
            ++at;
        }
        m_spanColour = Color(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
            static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3]));
        return at;
    }

    void Finish()
    {
        RichTextWord word;
        word.text = m_word;
        word.fontName = m_spanFont;
        word.colour = m_spanColour;
        // The font counts as the word's own only when a span named one; hasColour only records
        // being inside a span. MeasureLine fills in the rest from the line.
        word.hasFont = !m_spanFont.empty();
        word.hasColour = m_spanOn;
        // The first and last characters are dropped, so "#Name#" keeps "Name", and "#" alone gives
        // an empty name.
        if (!word.text.empty() && word.text[0] == '#') {
            word.isVariable = true;
            word.text = word.text.size() >= 2 ? word.text.substr(1, word.text.size() - 2) : std::string();
        }
        m_words.push_back(word);
        m_word.clear();
    }

    std::vector<RichTextWord>& m_words;
    std::string m_word;
    bool m_collecting = false;
    bool m_spanOn = false;
    std::string m_spanFont;
    Color m_spanColour = Color(0, 0, 0, 0);
};

// Gives every word its font and colour, puts the variables' values in place
// and measures the line.
void MeasureLine(RichTextLine& line)
{
    const IFontMetrics& fonts = GetFontMetrics();
    const ITextVariables* variables = GetTextVariables();

    std::vector<RichTextWord> words;
    std::vector<std::string> valueWords;
    std::string value;
    for (RichTextWord& word : line.words) {
        // Words not marked with their own colour or font take the line's.
        if (!word.hasColour) {
            word.colour = line.colour;
        }
        if (!word.hasFont) {
            word.fontName = line.fontName;
        }
        if (!word.isVariable) {
            words.push_back(word);
            continue;
        }
        // A variable that is unknown, or present when no variables are installed, is left out of
        // the line.
        if (variables == nullptr || !variables->FindTextVariable(word.text, value)) {
            continue;
        }
        valueWords.clear();
        // The value is split at spaces, and each piece becomes a word with the variable's font and
        // colour; for example, "Red Sun" gives two words.
        SplitString(value, " ", valueWords);
        for (const std::string& valueWord : valueWords) {
            RichTextWord expanded = word;
            expanded.isVariable = false;
            expanded.text = valueWord;
            words.push_back(expanded);
        }
    }
    // The expanded words replace the parsed ones, so measuring the same line again finds no
    // variables.
    line.words.swap(words);

    // The width counts the words plus one space between each two: word widths 30 and 40 with a
    // space of 5 give 75.
    int width = 0;
    int tallest = 0;
    for (size_t i = 0; i < line.words.size(); ++i) {
        const RichTextWord& word = line.words[i];
        width += fonts.GetTextWidthInFont(word.text, word.fontName);
        if (i + 1 < line.words.size()) {
            width += fonts.GetSpaceWidth(word.fontName);
        }
        tallest = std::max(tallest, fonts.GetFontHeight(word.fontName));
    }
    line.lineWidth = width;
    line.lineHeight = static_cast<int>(static_cast<float>(tallest) * line.heightFactor);
    // A line with no words, or whose fonts report height 0, takes its own font's height so that it
    // still takes up room.
    if (line.lineHeight == 0) {
        line.lineHeight = static_cast<int>(static_cast<float>(fonts.GetFontHeight(line.fontName)) * line.heightFactor);
    }
}

RichTextLine EmptyLineLike(const RichTextLine& line)
{
    // Only the line's settings are copied: no words, text or measures.
    RichTextLine empty;
    empty.fontName = line.fontName;
    empty.colour = line.colour;
    empty.scale = line.scale;
    empty.heightFactor = line.heightFactor;
    empty.wrap = line.wrap;
    empty.wrapWidth = line.wrapWidth;
    return empty;
}

// Spreads the words of a measured line over lines no wider than its wrap
// width; a word that punctuation follows moves together with it.
void WrapLine(const RichTextLine& line, std::vector<RichTextLine>& out)
{
    const IFontMetrics& fonts = GetFontMetrics();
    RichTextLine current = EmptyLineLike(line);
    int width = 0;
    const std::vector<RichTextWord>& words = line.words;
    for (size_t i = 0; i < words.size(); ++i) {
        const RichTextWord& word = words[i];
        // A following punctuation word is measured in this word's font and moves with it as a
        // pair.
        const bool paired = i + 1 < words.size() && BeginsWithPunctuation(words[i + 1]);
        int wordWidth = fonts.GetTextWidthInFont(word.text, word.fontName);
        if (paired) {
            wordWidth += fonts.GetTextWidthInFont(words[i + 1].text, word.fontName);
        }
        // The check leaves out the space before the word and breaks on reaching the width. With
        // wrap width 100, a line at 70 and a next word of 30, the sum is 100, so the word starts a
        // new line at width 30. A line is never left empty, so a word wider than the limit gets a
        // line of its own.
        if (width + wordWidth >= line.wrapWidth && !current.words.empty()) {
            out.push_back(current);
            current = EmptyLineLike(line);
            width = wordWidth;
        } else {
            width += (width > 0 ? fonts.GetSpaceWidth(word.fontName) : 0) + wordWidth;
        }
        current.words.push_back(word);
        if (paired) {
            current.words.push_back(words[i + 1]);
            ++i;
        }
    }
    // The last line is always appended, and it is empty when the source line had no words.
    out.push_back(current);
}

// "r g b" with alpha 255; a value that does not read as three numbers
// leaves the colour as it was.
void ReadTextColour(const tinyxml2::XMLElement* element, Color& colour)
{
    const char* text = element->Attribute("color");
    int r = 0;
    int g = 0;
    int b = 0;
    // Each channel is cast to uint8_t, so a value outside 0..255 keeps only its low byte.
    if (text != nullptr && std::sscanf(text, "%d %d %d", &r, &g, &b) == 3) {
        colour = Color(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255);
    }
}

void ReadFontAttribute(const tinyxml2::XMLElement* element, const std::string& fontAttribute, std::string& font)
{
    // The attribute named by fontAttribute is read after "font", so when present it overrides it.
    ReadXmlString(element, "font", font);
    if (!fontAttribute.empty()) {
        ReadXmlString(element, fontAttribute.c_str(), font);
    }
}

} // namespace

RichTextLine::RichTextLine(const std::string& lineText, const std::string& font, float lineHeightFactor,
    float lineScale, const Color& lineColour, bool lineWrap)
    : text(lineText)
    , fontName(font)
    , heightFactor(lineHeightFactor)
    , scale(lineScale)
    , colour(lineColour)
    , wrap(lineWrap)
{
    // Parsing on construction reads and updates the shared span style.
    ParseRichTextWords(text, words);
}

void ParseRichTextWords(std::string_view text, std::vector<RichTextWord>& words)
{
    WordParser(words).Parse(text);
}

RichTextSpanStyle& GetRichTextSpanStyle()
{
    return g_spanStyle;
}

void ResetRichTextSpanStyle()
{
    g_spanStyle = RichTextSpanStyle();
}

void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& tokens)
{
    size_t start = 0;
    // Consecutive delimiters give no empty token: "a  b" split at spaces gives "a" and "b", and an
    // empty text gives nothing.
    while (start <= text.size()) {
        const size_t end = text.find_first_of(delimiters, start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start) {
            tokens.push_back(text.substr(start, stop - start));
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

RichText::RichText(const std::string& text, const std::string& font, int wrapWidth, float heightFactor)
{
    SetText(text, font, wrapWidth, heightFactor);
}

RichText::RichText(const RichText* other)
{
    // A null pointer leaves every member at its default.
    if (other != nullptr) {
        *this = *other;
    }
}

void RichText::SetText(const std::string& text, const std::string& font, int wrapWidth, float heightFactor)
{
    m_sourceLines.clear();
    AddLine(text, font, wrapWidth, heightFactor);
    Layout(true);
}

void RichText::AddLine(const std::string& text, const std::string& font, int wrapWidth, float heightFactor)
{
    // Wrapping is on only for a positive width.
    RichTextLine line(text, font, heightFactor, 1.0f, Color::White(), wrapWidth > 0);
    line.wrapWidth = wrapWidth;
    m_sourceLines.push_back(line);
}

void RichText::LoadFromXml(
    const tinyxml2::XMLElement* element, const std::string& wrapWidthAttribute, const std::string& fontAttribute)
{
    m_sourceLines.clear();
    // A null element leaves an empty block with width and height 0.
    if (element == nullptr) {
        Layout(true);
        return;
    }
    float overallHeight = 1.0f;
    ReadXmlFloat(element, "height", overallHeight);

    // Only the first "text" child is read, and all other children are then ignored.
    if (const tinyxml2::XMLElement* child = element->FirstChildElement("text")) {
        Color colour = Color::White();
        std::string font;
        std::string text;
        float scale = 1.0f;
        float height = 1.0f;
        ReadTextColour(child, colour);
        ReadFontAttribute(child, fontAttribute, font);
        ReadXmlString(child, "text", text);
        ReadXmlFloat(child, "scale", scale);
        ReadXmlFloat(child, "height", height);
        std::vector<std::string> lines;
        SplitString(text, "\n", lines);
        for (const std::string& line : lines) {
            m_sourceLines.emplace_back(line, font, height * overallHeight, scale, colour, false);
        }
        Layout(true);
        return;
    }

    // Element tags other than "formatedText" and "string" are skipped.
    const std::string wrapAttribute = wrapWidthAttribute.empty() ? "formateWidth" : wrapWidthAttribute;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string tag = child->Name();
        Color colour = Color::White();
        float scale = 1.0f;
        float height = 1.0f;
        if (tag == "formatedText") {
            std::string font = "TextInPanel17";
            std::string text;
            int wrapWidth = 0;
            ReadTextColour(child, colour);
            ReadFontAttribute(child, fontAttribute, font);
            ReadXmlFloat(child, "scale", scale);
            ReadXmlFloat(child, "height", height);
            ReadXmlInt(child, wrapAttribute.c_str(), wrapWidth);
            ReadXmlString(child, "text", text);
            m_sourceLines.emplace_back(text, font, height, scale, colour, true);
            m_sourceLines.back().wrapWidth = wrapWidth;
        } else if (tag == "string") {
            std::string font = "text";
            ReadTextColour(child, colour);
            ReadXmlString(child, "font", font);
            ReadXmlFloat(child, "scale", scale);
            ReadXmlFloat(child, "height", height);
            // GetText is null for an element without text content, which gives an empty line.
            const char* text = child->GetText();
            m_sourceLines.emplace_back(text != nullptr ? text : "", font, height, scale, colour, false);
        }
    }
    Layout(true);
}

void RichText::Layout(bool forced)
{
    // When not forced, a block without variables keeps its laid-out lines, since nothing else
    // between layouts feeds into them.
    if (!forced) {
        bool hasVariables = false;
        for (const RichTextLine& line : m_sourceLines) {
            for (const RichTextWord& word : line.words) {
                hasVariables = hasVariables || word.isVariable;
            }
        }
        if (!hasVariables) {
            return;
        }
    }

    m_lines.clear();
    for (const RichTextLine& source : m_sourceLines) {
        RichTextLine line = source;
        // Measuring before wrapping puts the variables' values in place, so WrapLine works with
        // real words and widths.
        MeasureLine(line);
        if (line.wrap) {
            WrapLine(line, m_lines);
        } else {
            m_lines.push_back(line);
        }
    }

    int width = 0;
    float height = 0.0f;
    for (RichTextLine& line : m_lines) {
        // Each laid-out line is measured again because wrapping changed its words.
        MeasureLine(line);
        for (size_t i = 0; i + 1 < line.words.size(); ++i) {
            if (!BeginsWithPunctuation(line.words[i + 1])) {
                // The spaces are added after measuring, so lineWidth already counts them through
                // GetSpaceWidth; the word texts carry them for GetLineText and printing. A word
                // before punctuation gets none.
                line.words[i].text += ' ';
            }
        }
        // The block is as wide as its widest scaled line and as high as the sum of the scaled line
        // heights; the sum is truncated to int only at the end.
        width = std::max(width, static_cast<int>(static_cast<float>(line.lineWidth) * line.scale));
        height += static_cast<float>(line.lineHeight) * line.scale;
    }
    m_width = width;
    m_height = static_cast<int>(height);
}

void RichText::SetColor(const Color& colour)
{
    // Words keep the colours MeasureLine gave them. Layout rebuilds the lines from the source
    // lines, so this colour lasts only until then.
    for (RichTextLine& line : m_lines) {
        line.colour = colour;
    }
}

void RichText::SetFont(const std::string& font)
{
    const IFontMetrics& fonts = GetFontMetrics();
    // Every line gets this font's height without its height factor or scale, and the block's size
    // is summed unscaled.
    const int fontHeight = fonts.GetFontHeight(font);
    m_width = 0;
    m_height = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        RichTextLine& line = m_lines[i];
        line.fontName = font;
        for (RichTextWord& word : line.words) {
            if (!word.hasFont) {
                word.fontName = font;
            }
        }
        line.lineHeight = fontHeight;
        // Centred printing places a line by its width, so it follows the font.
        line.lineWidth = fonts.GetTextWidthInFont(GetLineText(i), font);
        m_width = std::max(m_width, line.lineWidth);
        m_height += fontHeight;
    }
}

std::string RichText::GetLineText(size_t n) const
{
    std::string text;
    if (n < m_lines.size()) {
        // The words of a laid-out line already carry their trailing spaces, so joining them
        // rebuilds the spaced text.
        for (const RichTextWord& word : m_lines[n].words) {
            text += word.text;
        }
    }
    return text;
}
