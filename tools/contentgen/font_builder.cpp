/*
 * Renders text with FreeType into RGBA pictures: either one word laid out on a baseline, or a
 * whole character range packed into a power-of-two atlas with a text block of per-character
 * metrics. Each glyph goes through RenderGlyph, which turns FreeType coverage into coloured,
 * outlined, cropped ink with pen offsets. The callers find one ascent and descent over all glyphs
 * before placing any, so every glyph shares one baseline. FillMatte runs on a new picture before
 * glyphs are copied in. A FreeTypeLibrary owns library and face and releases them on leaving
 * scope, also when OpenFace throws midway.
 */
#include "tools/contentgen/font_builder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ContentGen {

namespace {

// One glyph, cropped to its ink, with its pen metrics.
struct Glyph {
    int code = 0;
    int a = 0; // pen to the first ink column
    int advance = 0; // pen to the next pen
    int top = 0; // rows of ink above the baseline
    Image ink; // cropped; empty for a glyph without ink
};

// Frees the face before the library, since a face belongs to its library; null members are
// skipped, so a library opened without a face is still released.
struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeLibrary()
    {
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }
};

// Smallest power of two not below v, starting from 4: 3 gives 4, 5 gives 8, 64 gives 64.
int PowerOfTwoAtLeast(int v)
{
    int p = 4;
    while (p < v) {
        p *= 2;
    }
    return p;
}

// Renders one glyph: coverage from FreeType, an optional outline grown around
// it, the fill gradient running from the font's ascender to its descender.
Glyph RenderGlyph(FT_Face face, int code, const FontStyle& style, float ascender, float descender)
{
    // FT_LOAD_RENDER yields an 8-bit coverage bitmap; only gray bitmaps with rows running downward
    // (non-negative pitch) are read below.
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) {
        throw std::runtime_error("cannot render character " + std::to_string(code));
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0) {
        throw std::runtime_error("unexpected glyph bitmap layout for character " + std::to_string(code));
    }
    Glyph glyph;
    glyph.code = code;
    const int o = style.outline;
    // The advance is 26.6 fixed point; adding 32 before the shift rounds to the nearest pixel,
    // e.g. 600 (9.375 px) gives 632 >> 6 = 9. The outline width is added so outlined letters stand
    // apart.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6) + o;
    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    // Glyphs such as a space have no bitmap and keep only their advance, with empty ink.
    if (w == 0 || h == 0) {
        return glyph;
    }

    // Padding by o on each side lets the outline grow past the bitmap's edge; a 10 x 12 bitmap
    // with outline 2 gives a 14 x 16 grid.
    const int pw = w + 2 * o;
    const int ph = h + 2 * o;
    std::vector<float> coverage(static_cast<size_t>(pw) * ph, 0.0f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            coverage[static_cast<size_t>(y + o) * pw + x + o] = bitmap.buffer[y * bitmap.pitch + x] / 255.0f;
        }
    }
    // Pen offsets of the padded grid's top left corner: the padding moves it o left and o up.
    const int left = slot->bitmap_left - o;
    const int top = slot->bitmap_top + o;

    Image padded(pw, ph);
    const Rgba matte = o > 0 ? style.outlineColour : style.top;
    for (int y = 0; y < ph; ++y) {
        // Height of the row's centre above the baseline; with ascender 20 and descender 5, a row
        // centre 7.5 above gives a Mix weight of (20 - 7.5) / 25 = 0.5.
        const float aboveBaseline = top - y - 0.5f;
        const Rgba fill = Mix(style.top, style.bottom, (ascender - aboveBaseline) / (ascender + descender));
        for (int x = 0; x < pw; ++x) {
            const float fillA = coverage[static_cast<size_t>(y) * pw + x];
            float outlineA = 0.0f;
            // The o > 0 test skips the scan when there is no outline. Outline alpha is the
            // strongest neighbour coverage times reach, which falls over the half pixel round
            // radius o: with o = 2, distance 1 gives 1, distance 2 gives 0.5, distance 2.83 gives
            // 0.
            for (int dy = -o - 1; o > 0 && dy <= o + 1; ++dy) {
                for (int dx = -o - 1; dx <= o + 1; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= pw || sy >= ph) {
                        continue;
                    }
                    const float reach = Clamp01(o + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
                    outlineA = std::max(outlineA, coverage[static_cast<size_t>(sy) * pw + sx] * reach);
                }
            }
            // The outline shows only where the fill leaves room; the colour is the alpha-weighted
            // blend of fill and outline colour divided back by total alpha, while clear pixels
            // keep the matte colour.
            const float under = outlineA * (1.0f - fillA);
            const float alpha = fillA + under;
            Rgba c = matte;
            if (alpha > 0.0f) {
                c.r = (fill.r * fillA + style.outlineColour.r * under) / alpha;
                c.g = (fill.g * fillA + style.outlineColour.g * under) / alpha;
                c.b = (fill.b * fillA + style.outlineColour.b * under) / alpha;
            }
            uint8_t* p = padded.At(x, y);
            p[0] = static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255.0f));
            p[1] = static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255.0f));
            p[2] = static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255.0f));
            p[3] = static_cast<uint8_t>(std::lround(Clamp01(alpha) * 255.0f));
        }
    }

    // Crop to the pixels that show, so B is the true ink width.
    int x0 = pw, y0 = ph, x1 = -1, y1 = -1;
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            if (padded.At(x, y)[3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    // No visible pixel: the glyph keeps its advance with no ink, and a and top stay 0.
    if (x1 < 0) {
        return glyph;
    }
    glyph.ink = padded.Cropped(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    // Offsets are moved by the crop so they point at the cropped ink's first column and top row.
    glyph.a = left + x0;
    glyph.top = top - y0;
    return glyph;
}

// Gives the clear pixels of a new picture the colour of the letters' edge,
// so that filtering pulls in no black.
void FillMatte(Image& picture, const FontStyle& style)
{
    const Rgba matte = style.outline > 0 ? style.outlineColour : style.top;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint8_t* p = picture.At(x, y);
            p[0] = static_cast<uint8_t>(std::lround(matte.r * 255.0f));
            p[1] = static_cast<uint8_t>(std::lround(matte.g * 255.0f));
            p[2] = static_cast<uint8_t>(std::lround(matte.b * 255.0f));
        }
    }
}

// Digits and signs, the characters taken from the separate figures face when the style names one.
bool IsFigure(int code) { return (code >= '0' && code <= '9') || code == '+' || code == '-'; }

// Opens an outline font of the folder at the recipe's pixel size.
void OpenFace(FreeTypeLibrary& ft, const FontRecipe& recipe, const std::string& fontDir, const std::string& faceFile)
{
    if (FT_Init_FreeType(&ft.library) != 0) {
        throw std::runtime_error("cannot start FreeType");
    }
    const std::string path = fontDir + "/" + faceFile;
    if (FT_New_Face(ft.library, path.c_str(), 0, &ft.face) != 0) {
        throw std::runtime_error("cannot read the outline font " + path);
    }
    if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(recipe.pixelSize)) != 0) {
        throw std::runtime_error("cannot size the outline font " + path);
    }
    // The scale becomes a 16.16 fixed-point matrix that narrows only x, e.g. 0.9 gives 58982;
    // FreeType applies it to every later glyph load of this face.
    if (recipe.widthScale != 1.0f) {
        FT_Matrix narrower { static_cast<FT_Fixed>(std::lround(recipe.widthScale * 65536.0f)), 0, 0, 0x10000 };
        FT_Set_Transform(ft.face, &narrower, nullptr);
    }
}

} // namespace

Image RenderWord(const FontRecipe& recipe, const std::string& fontDir, const std::string& word, int margin)
{
    FreeTypeLibrary ft;
    OpenFace(ft, recipe, fontDir, recipe.faceFile);
    // Size metrics are 26.6 fixed point; FreeType's descender is negative, so it is negated to
    // give two positive heights.
    const float ascender = ft.face->size->metrics.ascender / 64.0f;
    const float descender = -ft.face->size->metrics.descender / 64.0f;
    std::vector<Glyph> glyphs;
    // Starts from the font's own extents rounded up and widens for glyphs reaching further, so the
    // line is never shorter than the font's.
    int ascent = static_cast<int>(std::ceil(ascender));
    int descent = static_cast<int>(std::ceil(descender));
    int width = 0;
    for (char ch : word) {
        // The cast to unsigned char makes bytes above 127 give codes 128..255 instead of negative
        // codes.
        glyphs.push_back(RenderGlyph(ft.face, static_cast<unsigned char>(ch), recipe.style, ascender, descender));
        ascent = std::max(ascent, glyphs.back().top);
        descent = std::max(descent, glyphs.back().ink.height - glyphs.back().top);
        width += glyphs.back().advance;
    }
    Image picture(width + 2 * margin, ascent + descent + 2 * margin);
    FillMatte(picture, recipe.style);
    int pen = margin;
    const int baselineRow = margin + ascent;
    for (const Glyph& g : glyphs) {
        for (int gy = 0; gy < g.ink.height; ++gy) {
            for (int gx = 0; gx < g.ink.width; ++gx) {
                const int x = pen + g.a + gx;
                const int y = baselineRow - g.top + gy;
                const uint8_t* source = g.ink.At(gx, gy);
                // Copying only where the new pixel is more opaque keeps an outline spilling from
                // the next letter from erasing earlier ink; pixels falling outside the picture,
                // such as a negative a on the first letter beyond the margin, are dropped.
                if (x >= 0 && y >= 0 && x < picture.width && y < picture.height && source[3] > picture.At(x, y)[3]) {
                    std::copy_n(source, 4, picture.At(x, y));
                }
            }
        }
        pen += g.advance;
    }
    return picture;
}

BitmapFont BuildBitmapFont(const FontRecipe& recipe, const std::string& fontDir)
{
    FreeTypeLibrary ft;
    OpenFace(ft, recipe, fontDir, recipe.faceFile);
    const float ascender = ft.face->size->metrics.ascender / 64.0f;
    const float descender = -ft.face->size->metrics.descender / 64.0f;
    FreeTypeLibrary figures;
    if (!recipe.style.figuresFaceFile.empty()) {
        OpenFace(figures, recipe, fontDir, recipe.style.figuresFaceFile);
    }

    std::vector<Glyph> glyphs;
    for (int code = kFontFirstChar; code <= kFontLastChar; ++code) {
        // The figures face serves digits and signs only when it was opened; otherwise the main
        // face renders them.
        const FT_Face face = figures.face != nullptr && IsFigure(code) ? figures.face : ft.face;
        glyphs.push_back(RenderGlyph(face, code, recipe.style, ascender, descender));
    }

    int ascent = static_cast<int>(std::ceil(ascender));
    int descent = static_cast<int>(std::ceil(descender));
    for (const Glyph& g : glyphs) {
        ascent = std::max(ascent, g.top);
        descent = std::max(descent, g.ink.height - g.top);
    }
    // A positive lift adds blank rows below the descent; a negative one is ignored.
    descent += std::max(recipe.lift, 0);
    const int height = ascent + descent;

    // Cells left to right in rows; a transparent row between rows of cells and
    // round the picture keeps linear filtering from pulling in a neighbour.
    constexpr int kRowGap = 2;
    // Each cell has kFontXOffset clear columns on both sides of its ink.
    auto cellWidth = [](const Glyph& g) { return g.ink.width + 2 * kFontXOffset; };
    // Repeats the greedy left-to-right wrapping used for placement below, so the count matches the
    // real layout.
    auto rowsNeeded = [&](int width) {
        int rows = 1;
        int x = 0;
        for (const Glyph& g : glyphs) {
            if (x + cellWidth(g) > width) {
                ++rows;
                x = 0;
            }
            x += cellWidth(g);
        }
        return rows;
    };
    // Doubles the width from 64 until the power-of-two height needed is no more than the width;
    // the leading 1 is the clear top row. Three rows of height 30 at width 128 need 1 + 3 * 32 =
    // 97, rounded to 128, so 128 stays.
    int width = 64;
    while (PowerOfTwoAtLeast(1 + rowsNeeded(width) * (height + kRowGap)) > width) {
        width *= 2;
    }
    const int pictureHeight = PowerOfTwoAtLeast(1 + rowsNeeded(width) * (height + kRowGap));

    BitmapFont font;
    font.picture = Image(width, pictureHeight);
    FillMatte(font.picture, recipe.style);

    char line[160];
    std::string& text = font.metrics;
    std::snprintf(line, sizeof line, "ascent = %d\ndescent = %d\nheight = %d\nxOffset = %d\nyOffset = %d\n",
        ascent, descent, height, kFontXOffset, kFontYOffset);
    text += line;
    std::snprintf(line, sizeof line, "numChars = %d\n", static_cast<int>(glyphs.size()));
    text += line;

    int x = 0;
    // Row 1 leaves a clear row above the first cells.
    int rowTop = 1;
    for (const Glyph& g : glyphs) {
        if (x + cellWidth(g) > width) {
            x = 0;
            rowTop += height + kRowGap;
        }
        const int baselineRow = rowTop + ascent; // first row below the baseline
        for (int gy = 0; gy < g.ink.height; ++gy) {
            for (int gx = 0; gx < g.ink.width; ++gx) {
                std::copy_n(
                    g.ink.At(gx, gy), 4, font.picture.At(x + kFontXOffset + gx, baselineRow - g.top + gy));
            }
        }
        // A is pen to ink, B the ink width, C the rest of the advance; a glyph without ink gets A
        // 0 and C its whole advance.
        const int b = g.ink.width;
        const int a = b > 0 ? g.a : 0;
        const int c = g.advance - a - b;
        std::snprintf(line, sizeof line, "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d;\n", g.code, a, b,
            c, x, baselineRow - 2 * kFontYOffset);
        text += line;
        x += cellWidth(g);
    }
    return font;
}

} // namespace ContentGen
