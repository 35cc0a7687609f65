#pragma once

#include "engine/system/log.h"

#include "platform/gfx_device.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ITextVariables;
class Texture;
struct FontMetrics;

// A font as text is measured and printed with it: per byte value of the text,
// the glyph cell's width and texture coordinates and the A/B/C widths. Text
// bytes index the tables as unsigned values.
struct DeviceFont {
    static constexpr int kCodes = 256;

    // Shared with the font it was built from; none for tables built from
    // metrics alone.
    std::shared_ptr<const Texture> texture;
    int xOffset = 0;
    int yOffset = 0;
    std::array<int, kCodes> cellWidth{};
    std::array<float, kCodes> u0{};
    std::array<float, kCodes> v0{};
    std::array<float, kCodes> u1{};
    std::array<float, kCodes> v1{};
    std::array<int, kCodes> a{};
    std::array<int, kCodes> b{};
    std::array<int, kCodes> c{};
    std::array<uint8_t, kCodes> defined{};
    int spaceAdvance = 0;
    float track = 0.0f;
    int baselineHeight = 0;
    int lineHeight = 0;
    int textureWidth = 0;
    int textureHeight = 0;
};

// The tables of a font's metrics on a glyph picture of the given size (no
// texture). A space is always a blank glyph a quarter of the line height
// wide; its advance is the font's space size when that is at least 1, else
// the same quarter.
DeviceFont BuildDeviceFont(
    const FontMetrics& metrics, int textureWidth, int textureHeight, float track, int spaceSize);

// The width of a text in points. A space (32) or a non-breaking space (160)
// advances by the space advance plus the track, any other byte by
// A + B + C - xOffset + track (an undefined byte by track - xOffset). A
// "#Name#" reference adds nothing for its name but the width of the
// variable's value (its own references are not expanded again); spaces inside
// a reference still advance.
int MeasureTextWidth(const DeviceFont& font, const std::string& text, const ITextVariables* variables);

// The quads of one printed string, two triangles a glyph, in the device's
// vertex format and in text coordinates: the pen starts at x = 0 and the
// glyphs stand on y = 0.
struct GlyphBuffer {
    static constexpr int kMaxGlyphs = 100;
    static constexpr int kVerticesPerGlyph = 6;

    std::array<Platform::GfxVertex, kMaxGlyphs * kVerticesPerGlyph> vertices{};
    int glyphCount = 0;
    int penWidth = 0;
    // The texts whose length was logged: each is printed every frame.
    OncePerObject saidTooLong;
};

// Builds the glyph quads of a text in `colour`. Spaces advance the pen,
// undefined bytes are skipped without advancing. A text longer than 99
// characters is logged, once for each text; once the buffer holds its 100
// glyphs filling stops there (logged with it), so the pen width is that of
// the glyphs in the buffer.
void FillGlyphBuffer(const DeviceFont& font, const std::string& text, uint32_t colour, GlyphBuffer& buffer);

// Where a printed glyph lies, in text coordinates.
struct GlyphRect {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

// Appends the rectangle of every printed glyph of the text. Unlike printing,
// a glyph advances by a fixed 2 after its C width and a space by the space
// advance alone.
void AppendGlyphRects(const DeviceFont& font, const std::string& text, std::vector<GlyphRect>& rects);

// Breaks a text at spaces into lines about `maxWidth` wide: a line is closed
// at the first space where its width has reached maxWidth, and its last word
// moves on to the next line when the line already holds an earlier word.
// Leading spaces of a line are dropped. A word wider than maxWidth stays
// whole on its own line. Variables are not expanded.
void WrapText(const DeviceFont& font, int maxWidth, const std::string& text, std::vector<std::string>& lines);

// Where the text origin goes when a string is printed, with the pen width and
// baseline height of its font: the quads are then drawn scaled by `scale`
// about this point. Alignment 0 left, 1 right, 2 centre (the half width
// rounded toward zero). PrintString scales its vertical centring offset with
// the text; printing a filled buffer does not.
struct TextOrigin {
    float x = 0.0f;
    float y = 0.0f;
};
TextOrigin PrintStringOrigin(
    int x, int y, float scale, int alignment, bool centreVertically, int penWidth, int baselineHeight);
TextOrigin PrintStringBufferOrigin(
    int x, int y, float scale, int alignment, bool centreVertically, int penWidth, int baselineHeight);
