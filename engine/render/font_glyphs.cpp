/*
 * Turns font metrics into per-code lookup tables (DeviceFont) and uses them to measure, wrap,
 * place and fill vertex buffers for text read one byte per character. Codes 32 and 160 count as
 * spaces that advance the pen by spaceAdvance. FillGlyphBuffer and AppendGlyphRects skip codes
 * without a defined glyph and do not advance for them. Advance returns the same step
 * FillGlyphBuffer takes per glyph: a - xOffset + b + c + track. AppendGlyphRects uses a fixed 2 in
 * place of track.
 */
#include "engine/render/font_glyphs.h"

#include "engine/render/font_metrics.h"
#include "engine/render/text_variables.h"
#include "engine/system/log.h"

namespace {

const char* const kFillErrorTitle = "Ошибка FillStringBuffer";

constexpr unsigned kSpace = 32;
constexpr unsigned kNonBreakingSpace = 160;

unsigned CodeOf(char ch)
{
    return static_cast<unsigned char>(ch);
}

bool IsSpace(unsigned code)
{
    return code == kSpace || code == kNonBreakingSpace;
}

float Advance(const DeviceFont& font, unsigned code)
{
    if (IsSpace(code)) {
        // Spaces ignore the glyph tables. For example, spaceAdvance 7 and track 2 give 9.
        return static_cast<float>(font.spaceAdvance) + font.track;
    }
    return static_cast<float>(font.a[code] + font.b[code] + font.c[code] - font.xOffset) + font.track;
}

float PlainWidth(const DeviceFont& font, const std::string& text, size_t begin, size_t end)
{
    float width = 0.0f;
    for (size_t i = begin; i < end; ++i) {
        width += Advance(font, CodeOf(text[i]));
    }
    return width;
}

int AlignmentOffset(int alignment, int penWidth)
{
    // Alignment 1 shifts left by the full width and 2 by half of it, truncated toward zero (width
    // 101 gives -50). Any other value leaves x alone.
    if (alignment == 1) {
        return -penWidth;
    }
    if (alignment == 2) {
        return penWidth / -2;
    }
    return 0;
}

// The text origin moved by the alignment and then down by half the
// baseline height times `centring` (0 for no vertical centring).
TextOrigin TextOriginAt(
    int x, int y, float scale, int alignment, float centring, int penWidth, int baselineHeight)
{
    TextOrigin origin;
    origin.x = static_cast<float>(x) + scale * static_cast<float>(AlignmentOffset(alignment, penWidth));
    // The halving is an integer division done first, so baselineHeight 25 moves by centring x 12.
    origin.y = static_cast<float>(y) - centring * static_cast<float>(baselineHeight / 2);
    return origin;
}

} // namespace

DeviceFont BuildDeviceFont(
    const FontMetrics& metrics, int textureWidth, int textureHeight, float track, int spaceSize)
{
    DeviceFont font;
    // A picture that failed to load has no size; its glyphs then get no
    // texture coordinates rather than infinite ones.
    const float width = static_cast<float>(textureWidth);
    const float height = static_cast<float>(textureHeight);
    for (const FontGlyph& glyph : metrics.glyphs) {
        // Codes outside the tables are dropped rather than written out of range.
        if (glyph.code < 0 || glyph.code >= DeviceFont::kCodes) {
            continue;
        }
        const size_t c = static_cast<size_t>(glyph.code);
        if (textureWidth > 0) {
            font.u0[c] = static_cast<float>(glyph.x) / width;
            font.u1[c] = font.u0[c] + static_cast<float>(glyph.cellWidth) / width;
        }
        if (textureHeight > 0) {
            // The picture's first row is its bottom row, so v grows upwards.
            font.v0[c] = 1.0f - static_cast<float>(glyph.y + 2 * metrics.yOffset + metrics.descent) / height;
            // Every glyph cell spans one full lineHeight of the texture, whatever its own ink
            // height.
            font.v1[c] = font.v0[c] + static_cast<float>(metrics.lineHeight) / height;
        }
        font.cellWidth[c] = glyph.cellWidth;
        font.a[c] = glyph.a;
        font.b[c] = glyph.b;
        font.c[c] = glyph.c;
        font.defined[c] = 1;
    }
    // The space entries come from the line height alone, so lineHeight 30 gives 7. Code 160 gets
    // no entries; Advance covers it with spaceAdvance.
    font.cellWidth[kSpace] = metrics.lineHeight / 4;
    font.b[kSpace] = metrics.lineHeight / 4;
    font.a[kSpace] = 0;
    font.c[kSpace] = 0;
    font.spaceAdvance = spaceSize >= 1 ? spaceSize : (metrics.lineHeight >> 2);
    font.track = track;
    font.xOffset = metrics.xOffset;
    font.yOffset = metrics.yOffset;
    // This is the height that the origin functions halve for vertical centring.
    font.baselineHeight = metrics.lineHeight - metrics.baselineShift;
    font.lineHeight = metrics.lineHeight;
    font.textureWidth = textureWidth;
    font.textureHeight = textureHeight;
    return font;
}

int MeasureTextWidth(const DeviceFont& font, const std::string& text, const ITextVariables* variables)
{
    float width = 0.0f;
    bool inReference = false;
    std::string name;
    std::string value;
    for (char ch : text) {
        const unsigned code = CodeOf(ch);
        // A space always adds its width, even inside a reference, where it also becomes part of
        // the name.
        if (IsSpace(code)) {
            width += Advance(font, code);
            if (inReference) {
                name += ch;
            }
        } else if (ch == '#') {
            // A reference that never closes adds nothing for its characters other than spaces.
            if (!inReference) {
                inReference = true;
                name.clear();
            } else {
                inReference = false;
                // A value is measured as plain text: a value that names a
                // variable (a player may call himself "#ActivePlayer#") must
                // not expand into itself.
                if (!name.empty() && variables != nullptr && variables->FindTextVariable(name, value)) {
                    // The value's width is truncated to an int before being added. An unknown
                    // name, an empty "##" or null variables add nothing, since the #...# text
                    // itself has no width.
                    width += static_cast<float>(static_cast<int>(PlainWidth(font, value, 0, value.size())));
                }
            }
        } else if (inReference) {
            name += ch;
        } else {
            width += Advance(font, code);
        }
    }
    return static_cast<int>(width);
}

void FillGlyphBuffer(const DeviceFont& font, const std::string& text, uint32_t colour, GlyphBuffer& buffer)
{
    const bool tooLong = text.size() > GlyphBuffer::kMaxGlyphs - 1;
    // Because of the &&, saidTooLong.Error is consulted only for a text that is too long.
    const bool sayTooLong = tooLong
        && buffer.saidTooLong.Error(
            text, kFillErrorTitle, "Недопустимое количество символов: " + std::to_string(text.size()));
    float pen = 0.0f;
    int count = 0;
    const float h = static_cast<float>(font.lineHeight);
    for (char ch : text) {
        const unsigned code = CodeOf(ch);
        if (IsSpace(code)) {
            pen += Advance(font, code);
            continue;
        }
        if (!font.defined[code]) {
            continue;
        }
        // Glyphs past the buffer's capacity are dropped. An error is logged only when sayTooLong
        // was set.
        if (count == GlyphBuffer::kMaxGlyphs) {
            if (!sayTooLong) {
                break;
            }
            LogError(kFillErrorTitle,
                "Строка не помещается в буфер: напечатаны первые " + std::to_string(GlyphBuffer::kMaxGlyphs)
                    + " знаков");
            break;
        }
        const float x0 = static_cast<float>(font.a[code] - font.xOffset) + pen;
        const float x1 = x0 + static_cast<float>(font.cellWidth[code]);
        const float u0 = font.u0[code];
        const float u1 = font.u1[code];
        const float v0 = font.v0[code];
        const float v1 = font.v1[code];
        // Six vertices make two triangles, (0,1,2) and (3,4,5), which share the diagonal from
        // (x1,0) to (x0,h).
        Platform::GfxVertex* quad
            = &buffer.vertices[static_cast<size_t>(count * GlyphBuffer::kVerticesPerGlyph)];
        quad[0] = Platform::GfxVertex{x0, 0.0f, 0.0f, colour, u0, v0};
        quad[1] = Platform::GfxVertex{x1, 0.0f, 0.0f, colour, u1, v0};
        quad[2] = Platform::GfxVertex{x0, h, 0.0f, colour, u0, v1};
        quad[3] = Platform::GfxVertex{x0, h, 0.0f, colour, u0, v1};
        quad[4] = Platform::GfxVertex{x1, 0.0f, 0.0f, colour, u1, v0};
        quad[5] = Platform::GfxVertex{x1, h, 0.0f, colour, u1, v1};
        // This equals pen + Advance(code), so the buffer's width matches MeasureTextWidth for the
        // glyphs it draws.
        pen = x0 + static_cast<float>(font.b[code] + font.c[code]) + font.track;
        ++count;
    }
    buffer.glyphCount = count;
    // penWidth includes the track after the last glyph and any trailing spaces.
    buffer.penWidth = static_cast<int>(pen);
}

void AppendGlyphRects(const DeviceFont& font, const std::string& text, std::vector<GlyphRect>& rects)
{
    rects.reserve(rects.size() + text.size());
    float pen = 0.0f;
    for (char ch : text) {
        const unsigned code = CodeOf(ch);
        if (IsSpace(code)) {
            // Spaces here add spaceAdvance without track.
            pen += static_cast<float>(font.spaceAdvance);
            continue;
        }
        if (!font.defined[code]) {
            continue;
        }
        GlyphRect rect;
        rect.left = static_cast<float>(font.a[code] - font.xOffset) + pen;
        rect.right = rect.left + static_cast<float>(font.cellWidth[code]);
        rect.bottom = 0.0f;
        rect.top = static_cast<float>(font.lineHeight);
        rects.push_back(rect);
        pen = rect.left + static_cast<float>(font.b[code] + font.c[code]) + 2.0f;
    }
}

// Example with every advance 10 and maxWidth 35: "ab cd ef" gives "ab", "cd", "ef". At the second
// space the width has reached 50, so "ab" is pushed and "cd" (20) carries over. At the end 50 >=
// 35 again splits "cd" from "ef".
void WrapText(const DeviceFont& font, int maxWidth, const std::string& text, std::vector<std::string>& lines)
{
    const float limit = static_cast<float>(maxWidth);
    size_t lineStart = 0;
    size_t wordStart = 0;
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only code 32 breaks a line. A non-breaking space adds its advance but stays inside the
        // word.
        if (CodeOf(text[i]) != kSpace) {
            width += Advance(font, CodeOf(text[i]));
            continue;
        }
        // The width is checked only at a space, so it includes the word just ended. A line
        // therefore breaks after that word overflows.
        if (width >= limit) {
            if (wordStart > lineStart) {
                // The last word moves on and begins the next line.
                lines.push_back(text.substr(lineStart, wordStart - 1 - lineStart));
                width = PlainWidth(font, text, wordStart, i);
                lineStart = wordStart;
            } else {
                // A single word wider than the limit stays whole on its own line.
                lines.push_back(text.substr(lineStart, i - lineStart));
                width = 0.0f;
                lineStart = i;
            }
        }
        wordStart = i + 1;
        if (width != 0.0f) {
            width += Advance(font, kSpace);
        } else {
            // While the width is zero, spaces are consumed rather than starting the next line with
            // them.
            lineStart = i + 1;
        }
    }
    if (lineStart >= text.size()) {
        return;
    }
    // This repeats the in-loop check for the final word, which no space follows.
    if (width >= limit && wordStart > lineStart) {
        lines.push_back(text.substr(lineStart, wordStart - 1 - lineStart));
        lines.push_back(text.substr(wordStart));
    } else {
        lines.push_back(text.substr(lineStart));
    }
}

TextOrigin PrintStringOrigin(
    int x, int y, float scale, int alignment, bool centreVertically, int penWidth, int baselineHeight)
{
    // PrintString centres by half the baseline times scale; the buffer variant below uses an
    // unscaled half.
    return TextOriginAt(x, y, scale, alignment, centreVertically ? scale : 0.0f, penWidth, baselineHeight);
}

TextOrigin PrintStringBufferOrigin(
    int x, int y, float scale, int alignment, bool centreVertically, int penWidth, int baselineHeight)
{
    return TextOriginAt(x, y, scale, alignment, centreVertically ? 1.0f : 0.0f, penWidth, baselineHeight);
}
