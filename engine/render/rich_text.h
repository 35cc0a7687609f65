#pragma once

#include "engine/core/value_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

// Formatted text: lines of words that may change font and colour in the
// middle of a line, refer to text variables and wrap to a width.
//
// Mark-up inside a line:
//  - "{x font='name' color='r,g,b,a'}" opens a span (the character after "{"
//    is passed over; either attribute may be left out, and then the span
//    takes the font or colour that the last span naming one set anywhere in
//    the process); "{/}" closes it together with the character after it;
//  - "{S}" is a hard space that begins the next word;
//  - "#Name#" at the start of a word is replaced by the value of the text
//    variable Name, split into words.

struct RichTextWord {
    bool hasFont = false; // the word carries its own font
    bool hasColour = false; // the word was inside a span
    bool isVariable = false; // text is then the variable's name
    std::string text;
    std::string fontName;
    Color colour = Color(0, 0, 0, 0);
};

struct RichTextLine {
    RichTextLine() = default;
    // Stores the fields and parses the text into words.
    RichTextLine(const std::string& text, const std::string& font, float heightFactor, float scale,
        const Color& colour, bool wrap);

    std::string text; // the line as written, mark-up included
    std::string fontName; // for words without their own font
    int lineHeight = 0; // the tallest font of the words times the height factor
    float heightFactor = 1.0f; // line spacing
    int lineWidth = 0; // the words plus one space between each two
    float scale = 1.0f; // printing scale
    Color colour; // for words without their own colour
    std::vector<RichTextWord> words;
    bool wrap = false;
    int wrapWidth = 0;
};

// Splits a line of mark-up into words. Spans change the process-wide span
// style. The parser never reads past the end of the text: a tag that the text
// cuts short ends there.
void ParseRichTextWords(std::string_view text, std::vector<RichTextWord>& words);

// The font and colour a span takes when it names none: the last ones any span
// named, anywhere in the process.
struct RichTextSpanStyle {
    std::string font;
    Color colour = Color(255, 200, 30, 255);
};
RichTextSpanStyle& GetRichTextSpanStyle();
// Back to the start-up style: no font, colour (255, 200, 30, 255).
void ResetRichTextSpanStyle();

// Appends the tokens between any of the delimiter characters; empty tokens
// are dropped.
void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& tokens);

// A block of formatted lines. The source lines keep the words as parsed; the
// laid-out lines are the source lines with the variables' current values in
// place, wrapped and measured. Widths and heights come from the installed
// font metrics (SetFontMetrics) and variables from SetTextVariables.
class RichText {
public:
    RichText() = default;
    // SetText.
    RichText(const std::string& text, const std::string& font, int wrapWidth, float heightFactor);
    // A copy of the other block, or an empty block when there is none.
    explicit RichText(const RichText* other);

    // One source line (replacing all others), laid out.
    void SetText(const std::string& text, const std::string& font, int wrapWidth, float heightFactor);
    // Appends a source line in white at scale 1; it wraps when wrapWidth is
    // above 0. Not laid out until Layout.
    void AddLine(const std::string& text, const std::string& font, int wrapWidth, float heightFactor);
    // Builds the block from an element (below), then lays it out. The
    // element's "height" multiplies the line spacing of a "text" child. With a
    // "text" child: its "text" attribute split at newlines, one unwrapped line
    // each, in its "font" (or the attribute named fontAttribute, which wins),
    // "color" ("r g b"), "scale" and "height". Otherwise each
    // "formatedText" child is a wrapped line (font "TextInPanel17" unless
    // given, wrap width from the attribute named wrapWidthAttribute, or
    // "formateWidth" when that is empty) and each "string" child an unwrapped
    // line of its text content (font "text" unless given).
    void LoadFromXml(const tinyxml2::XMLElement* element, const std::string& wrapWidthAttribute,
        const std::string& fontAttribute);
    // Rebuilds the laid-out lines. Unless forced, a block without variables
    // is left as it is.
    void Layout(bool forced);

    // The colour of every laid-out line.
    void SetColor(const Color& colour);
    // Every laid-out line in another font, measured again in it.
    void SetFont(const std::string& font);
    // The words of laid-out line n joined (they carry their spaces); empty
    // for a line that does not exist.
    std::string GetLineText(size_t n) const;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::vector<RichTextLine>& GetLines() const { return m_lines; }
    const std::vector<RichTextLine>& GetSourceLines() const { return m_sourceLines; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<RichTextLine> m_lines;
    std::vector<RichTextLine> m_sourceLines;
};
