/*
 * Turns a movie's text entry into a texture in three steps. LayoutMovieText splits the entry into
 * lines and measures each one in the device's fonts. RenderMovieText blends each glyph cell from
 * the pixel copy of the font's picture into a buffer whose top row comes first.
 * MakeMovieTextTexture flips those rows into the bottom-first decode buffer and uploads them. Line
 * sizes go through RoundSize, so even a broken size becomes a defined integer.
 */
#include "screens/movie/movie_text.h"

#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/font_glyphs.h"
#include "engine/render/image_decode.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Sizes far beyond any picture are a broken file; they are held where the
// rounding stays defined (the picture then does not fit and is refused).
int RoundSize(float value)
{
    constexpr float kLimit = 1048576.0f;
    // NaN fails the comparison too and becomes 0. Values at or below -kLimit become -kLimit.
    // Values above kLimit are cut to it before rounding, so 3e9 gives 1048576.
    if (!(value > -kLimit)) {
        return value != value ? 0 : -static_cast<int>(kLimit);
    }
    return Round(std::min(value, kLimit));
}

// The room between a glyph cell's edge and its glyph, above and below.
int FontMargin(const std::string& font)
{
    const DeviceFont* found = g_renderDevice.GetFontTable().Find(font);
    // A font that the table lacks has no margin.
    return found != nullptr ? found->yOffset : 0;
}

std::string TextAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    std::string text;
    ReadXmlString(element, name, text);
    return text;
}

void AddLine(MovieTextLayout& layout, const std::string& font, const std::string& text, float scale,
    float lineHeight, float entryHeight)
{
    MovieTextLine line;
    line.font = font;
    line.text = text;
    line.scale = scale;
    // Example: font height 30, margin 4, the line's "height" 1.5 and the entry's 1 give (30 - 8) *
    // 1.5 = 33, before the scale.
    line.height = static_cast<float>(g_renderDevice.GetFontHeight(font) - 2 * FontMargin(font)) * lineHeight
        * entryHeight;
    line.layoutWidth = g_renderDevice.GetTextWidthInFont(text, font);
    // The width is kept unscaled for alignment and scaled for the texture's size. The texture's
    // height is the sum of each line's scaled, rounded height.
    line.width = RoundSize(static_cast<float>(line.layoutWidth) * scale);
    layout.width = std::max(layout.width, line.width);
    layout.textureHeight += RoundSize(line.height * scale);
    layout.lines.push_back(line);
}

// The text's pieces between the two characters "\n".
std::vector<std::string> SplitAtLineBreaks(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // The pattern is the two characters backslash and n. "A\nB" gives "A" and "B"; a text without
    // it gives one piece; a text ending in it gives an empty last piece.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// The font's line height, scale and line spacing of a line's element.
struct LineStyle {
    std::string font;
    float scale = 1.0f;
    float height = 1.0f;

    explicit LineStyle(const tinyxml2::XMLElement* element) : font(TextAttribute(element, "font"))
    {
        ReadXmlFloat(element, "scale", scale);
        ReadXmlFloat(element, "height", height);
    }
};

OncePerObject& FontsWithoutPixels()
{
    // One record shared by all renders, so a font without pixels is reported once and not once per
    // text.
    static OncePerObject said;
    return said;
}

// Blends a glyph cell of the font's picture into the text's pixels with its
// lower edge on row `baseline` (rows counted from the top).
void BlendGlyph(const DeviceFont& font, const PictureRecord& picture, unsigned char code, int left, int baseline,
    const MovieTextLayout& layout, std::vector<uint8_t>& pixels)
{
    const int cellWidth = font.cellWidth[code];
    const int cellHeight = font.lineHeight;
    // u0 and v0 are fractions of the picture's size, turned here into a pixel column and row.
    const int sourceLeft = static_cast<int>(std::lround(font.u0[code] * static_cast<float>(picture.width)));
    // The picture's rows count from the bottom, as the glyph's v does.
    const int sourceBottom = static_cast<int>(std::lround(font.v0[code] * static_cast<float>(picture.height)));
    for (int r = 0; r < cellHeight; ++r) {
        // Cell row r counts down from the cell's top, while source rows count up from the
        // picture's bottom, so r = 0 reads the cell's highest source row. The cell's last row lies
        // just above the baseline row.
        const int sourceRow = sourceBottom + cellHeight - 1 - r;
        const int row = baseline - cellHeight + r;
        // Rows and columns outside either picture are skipped one at a time, so a glyph that is
        // partly off the text's edges is clipped, not refused.
        if (sourceRow < 0 || sourceRow >= picture.height || row < 0 || row >= layout.textureHeight) {
            continue;
        }
        for (int c = 0; c < cellWidth; ++c) {
            const int sourceColumn = sourceLeft + c;
            const int column = left + c;
            if (sourceColumn < 0 || sourceColumn >= picture.width || column < 0 || column >= layout.textureWidth) {
                continue;
            }
            const uint8_t* glyph = picture.pixels + (static_cast<size_t>(sourceRow) * picture.width + sourceColumn) * 4;
            uint8_t* out = pixels.data() + (static_cast<size_t>(row) * layout.textureWidth + column) * 4;
            const int a = glyph[3];
            for (int channel = 0; channel < 3; ++channel) {
                // Colours mix by the glyph's alpha a, and the new alpha is (a*a +
                // old*(255-a))/255. With a = 255 the pixel takes the glyph's colour and full
                // alpha; with a = 128 over transparent black the alpha becomes 64.
                out[channel] = static_cast<uint8_t>((out[channel] * (255 - a) + glyph[channel] * a) / 255);
            }
            out[3] = static_cast<uint8_t>((a * a + out[3] * (255 - a)) / 255);
        }
    }
}

} // namespace

MovieTextLayout LayoutMovieText(const tinyxml2::XMLElement* entry, int wrapWidth)
{
    MovieTextLayout layout;
    // A null entry gives an empty layout, whose zero texture size MakeMovieTextTexture turns into
    // an empty texture.
    if (entry == nullptr) {
        return layout;
    }
    float entryHeight = 1.0f;
    ReadXmlFloat(entry, "height", entryHeight);
    // When a "text" child exists it is used alone, and the other children are not read.
    if (const tinyxml2::XMLElement* text = entry->FirstChildElement("text")) {
        const LineStyle style(text);
        for (const std::string& piece : SplitAtLineBreaks(TextAttribute(text, "text"))) {
            AddLine(layout, style.font, piece, style.scale, style.height, entryHeight);
        }
    } else {
        for (const tinyxml2::XMLElement* child = entry->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            const std::string kind = child->Value();
            const LineStyle style(child);
            if (kind == "formatedText") {
                RichText wrapped;
                // Wrapping is measured at scale 1 in the line's font. Each wrapped line then
                // becomes a line of its own with the style's scale.
                wrapped.AddLine(TextAttribute(child, "text"), style.font, wrapWidth, 1.0f);
                wrapped.Layout(true);
                for (size_t i = 0; i < wrapped.GetLines().size(); ++i) {
                    AddLine(layout, style.font, wrapped.GetLineText(i), style.scale, style.height, entryHeight);
                }
            } else if (kind == "string") {
                const char* text = child->GetText();
                AddLine(layout, style.font, text != nullptr ? text : "", style.scale, style.height, entryHeight);
            }
        }
    }
    // Adds a margin of 5 on each side; the pen in RenderMovieText starts at 5.
    layout.textureWidth = layout.width + 10;
    return layout;
}

std::vector<uint8_t> RenderMovieText(const MovieTextLayout& layout, int alignment)
{
    std::vector<uint8_t> pixels;
    // No texture could take more than the decode buffer holds.
    if (!PictureFits(layout.textureWidth, layout.textureHeight, ImageLoader::GetDecodeBuffers())) {
        return pixels;
    }
    // Every byte starts at zero, so each pixel that no glyph touches stays transparent black.
    pixels.assign(static_cast<size_t>(layout.textureWidth) * static_cast<size_t>(layout.textureHeight) * 4, 0);
    int penY = 0;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const MovieTextLine& line = layout.lines[i];
        // The pen moves down by the line's scaled height before drawing, so penY is the line's
        // baseline; the first line also drops by its font's margin. Example: two lines of scaled
        // height 33 in a font with margin 4 get baselines 37 and 70.
        penY += RoundSize(line.height * line.scale);
        if (i == 0) {
            penY += FontMargin(line.font);
        }
        const DeviceFont* font = g_renderDevice.GetFontTable().Find(line.font);
        // A line whose font is missing still takes up its height.
        if (font == nullptr) {
            continue;
        }
        const PictureRecord* picture = font->texture ? &font->texture->GetPicture() : nullptr;
        if (picture == nullptr || picture->pixels == nullptr || picture->bytesPerPixel != 4) {
            FontsWithoutPixels().Error(line.font, "Movie text error",
                "The font " + line.font + " keeps no copy of its picture to render texts from (texturePrint)");
            continue;
        }
        float pen = 5.0f;
        // Alignment compares the widest line's scaled width with this line's unscaled one.
        // Example: with the widest line at 200 and this one at 150, the pen starts at 55 for right
        // alignment and at 30 for centred.
        if (alignment == 1) {
            pen += static_cast<float>(layout.width - line.layoutWidth);
        } else if (alignment == 2) {
            pen += static_cast<float>(layout.width / 2 - line.layoutWidth / 2);
        }
        for (const char character : line.text) {
            const auto code = static_cast<unsigned char>(character);
            // Codes 32 and 160 draw nothing; they move the pen by the space advance plus the
            // tracking.
            if (code == 32 || code == 160) {
                pen += static_cast<float>(font->spaceAdvance) + font->track;
            } else if (font->defined[code] != 0) {
                // The glyph starts a to the right of the pen, less the font's xOffset, and the pen
                // then moves past b and c plus the tracking. The column is floored while the pen
                // keeps its fraction, so rounding does not build up from glyph to glyph.
                const float left = pen + static_cast<float>(font->a[code] - font->xOffset);
                BlendGlyph(*font, *picture, code, static_cast<int>(std::floor(left)), penY, layout, pixels);
                pen = left + static_cast<float>(font->b[code] + font->c[code]) + font->track;
            }
        }
    }
    return pixels;
}

MovieTexture MakeMovieTextTexture(const MoviePlayerTextResource& text, int wrapWidth, int alignment)
{
    const MovieTextLayout layout = LayoutMovieText(text.element, wrapWidth);
    // An entry that yields no lines gets the empty texture of MakeMovieTexture.
    if (layout.textureWidth <= 0 || layout.textureHeight <= 0) {
        return MakeMovieTexture();
    }
    const size_t rowBytes = static_cast<size_t>(layout.textureWidth) * 4;
    std::string id;
    // The id serves only to name the picture in MakeMoviePicture's log messages.
    ReadXmlString(text.element, "id", id);
    // Rendering happens inside the fill. Row k of the top-first pixels goes to row height-1-k of
    // the buffer, so with a height of 3, row 0 lands on row 2.
    return MakeMoviePicture(layout.textureWidth, layout.textureHeight, "text " + id, [&](uint8_t* bottomFirst) {
        const std::vector<uint8_t> pixels = RenderMovieText(layout, alignment);
        for (int row = 0; row < layout.textureHeight; ++row) {
            std::memcpy(bottomFirst + static_cast<size_t>(layout.textureHeight - 1 - row) * rowBytes,
                pixels.data() + static_cast<size_t>(row) * rowBytes, rowBytes);
        }
    });
}
