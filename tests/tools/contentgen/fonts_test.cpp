// The generated bitmap fonts, read back from the build tree's data folder with
// the rules of the game's font loader.

#include "tests/support/temp_folder.h"
#include "tests/tools/contentgen/file_readers.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace {

using namespace ContentGenTest;

// The fonts the program and its widgets name by default.
const char* const kFonts[] = { "arial", "arialSmall", "ActiveFont", "ButtonNormal", "ButtonActive",
    "ButtonPress", "ButtonNormalBW", "TextInPanel17", "Tutorial", "Hint", "Help" };

constexpr float kDefaultTrack = 2.0f;

struct LoadedFont {
    ContentGenTest::FontMetrics metrics;
    Image picture;
    bool pictureRead = false;
};

LoadedFont Load(const std::string& id)
{
    const std::string base = TestPaths::BuiltDataFolder() + "/font/" + id;
    LoadedFont font;
    font.metrics = ParseFontMetrics(ReadWholeFile(base + ".txt"));
    font.pictureRead = DecodePng(base + ".png", font.picture);
    return font;
}

// Runs `check` on every font that loads; a font that does not load fails.
void ForEachFont(const std::function<void(const LoadedFont&)>& check)
{
    for (const char* id : kFonts) {
        SCOPED_TRACE(id);
        const LoadedFont font = Load(id);
        EXPECT_TRUE(font.metrics.complete);
        EXPECT_TRUE(font.pictureRead);
        if (font.metrics.complete && font.pictureRead) {
            check(font);
        }
    }
}

// The rows a printed glyph shows: its quad's bottom edge lies at row
// y + 2·yOffset + descent of the picture, counted from the top.
int BottomRow(const ContentGenTest::FontMetrics& m, const GlyphLine& g)
{
    return g.y + 2 * m.yOffset + m.descent; // exclusive
}

int TopRow(const ContentGenTest::FontMetrics& m, const GlyphLine& g)
{
    return BottomRow(m, g) - m.height;
}

const GlyphLine* Find(const ContentGenTest::FontMetrics& m, char c)
{
    for (const GlyphLine& g : m.glyphs) {
        if (g.code == static_cast<unsigned char>(c)) {
            return &g;
        }
    }
    return nullptr;
}

// The lowest picture row with ink in the glyph's cell, or -1.
int LowestInkRow(const LoadedFont& f, const GlyphLine& g)
{
    for (int y = BottomRow(f.metrics, g) - 1; y >= TopRow(f.metrics, g); --y) {
        for (int x = g.x + f.metrics.xOffset; x < g.x + f.metrics.xOffset + g.b; ++x) {
            if (f.picture.At(x, y)[3] != 0) {
                return y;
            }
        }
    }
    return -1;
}

bool IsPowerOfTwo(int v)
{
    return v >= 4 && (v & (v - 1)) == 0;
}

TEST(BitmapFontTest, MetricsParseAndCoverThePrintableAsciiRange)
{
    ForEachFont([](const LoadedFont& f) {
        const ContentGenTest::FontMetrics& m = f.metrics;
        EXPECT_GT(m.height, 0);
        EXPECT_GE(m.descent, 0);
        EXPECT_EQ(m.numChars, 95);
        std::set<int> codes;
        for (const GlyphLine& g : m.glyphs) {
            EXPECT_TRUE(codes.insert(g.code).second) << "code " << g.code << " appears twice";
        }
        for (int code = 32; code <= 126; ++code) {
            EXPECT_EQ(codes.count(code), 1u) << "code " << code;
        }
    });
}

TEST(BitmapFontTest, GlyphCellsLieInsideThePictureAndApart)
{
    ForEachFont([](const LoadedFont& f) {
        // The picture is loaded unpadded, so its own sides must be powers of two.
        EXPECT_TRUE(IsPowerOfTwo(f.picture.width)) << f.picture.width;
        EXPECT_TRUE(IsPowerOfTwo(f.picture.height)) << f.picture.height;
        const ContentGenTest::FontMetrics& m = f.metrics;
        for (size_t i = 0; i < m.glyphs.size(); ++i) {
            const GlyphLine& g = m.glyphs[i];
            SCOPED_TRACE("code " + std::to_string(g.code));
            EXPECT_GE(g.b, 0);
            EXPECT_GE(g.x, 0);
            EXPECT_LE(g.x + g.b + 2 * m.xOffset, f.picture.width);
            EXPECT_GE(TopRow(m, g), 0);
            EXPECT_LE(BottomRow(m, g), f.picture.height);
            for (size_t j = 0; j < i; ++j) {
                const GlyphLine& o = m.glyphs[j];
                const bool apart = g.x + g.b + 2 * m.xOffset <= o.x || o.x + o.b + 2 * m.xOffset <= g.x
                    || BottomRow(m, g) <= TopRow(m, o) || BottomRow(m, o) <= TopRow(m, g);
                EXPECT_TRUE(apart) << "overlaps the cell of code " << o.code;
            }
        }
    });
}

TEST(BitmapFontTest, InkLiesWhereThePrinterLooks)
{
    ForEachFont([](const LoadedFont& f) {
        const ContentGenTest::FontMetrics& m = f.metrics;
        // Every visible pixel belongs to the ink columns of one glyph cell.
        std::vector<uint8_t> claimed(static_cast<size_t>(f.picture.width) * f.picture.height, 0);
        for (const GlyphLine& g : m.glyphs) {
            for (int y = std::max(0, TopRow(m, g)); y < std::min(f.picture.height, BottomRow(m, g)); ++y) {
                for (int x = g.x + m.xOffset; x < std::min(f.picture.width, g.x + m.xOffset + g.b); ++x) {
                    claimed[static_cast<size_t>(y) * f.picture.width + x] = 1;
                }
            }
        }
        int strays = 0;
        for (int y = 0; y < f.picture.height; ++y) {
            for (int x = 0; x < f.picture.width; ++x) {
                if (f.picture.At(x, y)[3] != 0 && !claimed[static_cast<size_t>(y) * f.picture.width + x]) {
                    ++strays;
                }
            }
        }
        EXPECT_EQ(strays, 0) << "visible pixels outside every glyph's ink";

        // B is the ink width: the first and the last ink column show ink.
        for (const GlyphLine& g : m.glyphs) {
            if (g.b == 0) {
                continue;
            }
            SCOPED_TRACE("code " + std::to_string(g.code));
            bool first = false;
            bool last = false;
            for (int y = TopRow(m, g); y < BottomRow(m, g); ++y) {
                first = first || f.picture.At(g.x + m.xOffset, y)[3] != 0;
                last = last || f.picture.At(g.x + m.xOffset + g.b - 1, y)[3] != 0;
            }
            EXPECT_TRUE(first);
            EXPECT_TRUE(last);
        }
    });
}

TEST(BitmapFontTest, LettersStandOnTheBaseline)
{
    // The last `descent` rows of a printed glyph lie below the baseline.
    ForEachFont([](const LoadedFont& f) {
        const ContentGenTest::FontMetrics& m = f.metrics;
        auto depth = [&](char c) { // rows of ink below the baseline
            const GlyphLine* g = Find(m, c);
            return g ? LowestInkRow(f, *g) - (BottomRow(m, *g) - m.descent) + 1 : -100;
        };
        // Flat-bottomed letters end on the baseline; a pixel or two of
        // smoothing or outline may pass it.
        for (char c : std::string("xmnz")) {
            EXPECT_GE(depth(c), 0) << c;
            EXPECT_LE(depth(c), 2) << c;
        }
        for (char c : std::string("gpqy")) {
            EXPECT_GE(depth(c), std::max(2, m.descent / 2)) << c << " has no descender";
            EXPECT_GT(depth(c), depth('x') + 1) << c;
        }
    });
}

TEST(BitmapFontTest, AdvancesFollowTheLetters)
{
    ForEachFont([](const LoadedFont& f) {
        const ContentGenTest::FontMetrics& m = f.metrics;
        // What the printer moves the pen by after a glyph.
        auto advance = [&](char c) {
            const GlyphLine* g = Find(m, c);
            return g ? g->a + g->b + g->c - m.xOffset + kDefaultTrack : -1.0f;
        };
        for (char c = ' '; c <= '~'; ++c) {
            EXPECT_GT(advance(c), 0.0f) << c;
        }
        // Digits of one width keep columns of numbers aligned.
        for (char d = '1'; d <= '9'; ++d) {
            EXPECT_EQ(advance(d), advance('0')) << d;
        }
        EXPECT_GT(advance('W'), advance('i'));
        EXPECT_GT(advance('m'), advance('l'));
    });
}

} // namespace
