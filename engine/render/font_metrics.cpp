/*
 * Reads a bitmap font's metrics file into FontMetrics, scales the result, and builds the paths of
 * the metrics file and its glyph picture. ReadFontMetrics resets the metrics, fills the header
 * values, and then appends one FontGlyph for each readable glyph line. Each cell width is computed
 * from the padding as read; ScaleFontMetrics then scales it together with the positions, line
 * height and paddings. Errors go to the log under one shared title.
 */
#include "engine/render/font_metrics.h"

#include "engine/render/image_loader.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <cstdio>
#include <fstream>

namespace {

const char* const kFontErrorTitle = "Ошибка Font";

// Truncates toward zero: 7 at scale 1.5 gives 10.5, stored as 10, and -3 at 1.5 gives -4.5, stored
// as -4.
int ScaleInt(int value, float scale)
{
    return static_cast<int>(static_cast<float>(value) * scale);
}

// On a line that does not match, value keeps what it held, which is 0 after the reset in
// ReadFontMetrics.
bool ReadHeaderValue(const std::string& line, const char* pattern, int& value)
{
    int read = 0;
    if (std::sscanf(line.c_str(), pattern, &read) != 1) {
        return false;
    }
    value = read;
    return true;
}

} // namespace

bool ReadFontMetrics(const std::string& path, FontMetrics& metrics)
{
    // Starts from defaults, so a reused FontMetrics keeps no glyphs or header values from an
    // earlier read.
    metrics = FontMetrics();
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) {
        LogError(kFontErrorTitle, "Не удалось открыть файл шрифта " + path);
        return false;
    }

    static const char* const kHeader[] = {
        "ascent = %d", "descent = %d", "height = %d", "xOffset = %d", "yOffset = %d", "numChars = %d"};
    // Parallel to kHeader. The null entry sends the numChars value to glyphCount instead of to a
    // metrics field.
    int* const targets[] = {&metrics.ascent, &metrics.descent, &metrics.lineHeight, &metrics.xOffset,
        &metrics.yOffset, nullptr};
    int glyphCount = 0;
    std::string line;
    int lineNumber = 0;
    for (int i = 0; i < 6; ++i) {
        if (!std::getline(in, line)) {
            LogError(kFontErrorTitle, "Файл шрифта " + path + " обрывается в заголовке");
            return true;
        }
        ++lineNumber;
        ReadHeaderValue(line, kHeader[i], targets[i] != nullptr ? *targets[i] : glyphCount);
    }

    for (int i = 0; i < glyphCount; ++i) {
        if (!std::getline(in, line)) {
            LogError(kFontErrorTitle,
                "В файле шрифта " + path + " меньше символов, чем numChars = " + std::to_string(glyphCount));
            break;
        }
        ++lineNumber;
        FontGlyph glyph;
        if (std::sscanf(line.c_str(), "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d;", &glyph.code,
                &glyph.a, &glyph.b, &glyph.c, &glyph.x, &glyph.y)
            != 6) {
            LogError(kFontErrorTitle,
                "Строка " + std::to_string(lineNumber) + " файла шрифта " + path + " не читается и пропущена");
            continue;
        }
        // The glyph tables have one entry per byte value.
        if (glyph.code < 0 || glyph.code > 255) {
            LogError(kFontErrorTitle,
                "Код символа " + std::to_string(glyph.code) + " в строке " + std::to_string(lineNumber)
                    + " файла шрифта " + path + " вне 0..255, строка пропущена");
            continue;
        }
        // Uses the padding as read, before any scaling: B = 10 with xOffset = 2 gives a cell 14
        // wide. Duplicate codes are all appended.
        glyph.cellWidth = glyph.b + 2 * metrics.xOffset;
        metrics.glyphs.push_back(glyph);
    }
    return true;
}

void ScaleFontMetrics(FontMetrics& metrics, float scale)
{
    if (scale == 1.0f) {
        return;
    }
    for (FontGlyph& glyph : metrics.glyphs) {
        glyph.x = ScaleInt(glyph.x, scale);
        glyph.y = ScaleInt(glyph.y, scale);
        glyph.cellWidth = ScaleInt(glyph.cellWidth, scale);
    }
    metrics.lineHeight = ScaleInt(metrics.lineHeight, scale);
    metrics.baselineShift = ScaleInt(metrics.baselineShift, scale);
    metrics.xOffset = ScaleInt(metrics.xOffset, scale);
    metrics.yOffset = ScaleInt(metrics.yOffset, scale);
}

std::string FontMetricsPath(const std::string& name)
{
    return "font\\" + name + ".txt";
}

std::string FontPicturePath(const std::string& name)
{
    const std::string tga = "font\\" + name + ".tga";
    // Converted, the TGA is read from a JPEG pair: its colour file decides.
    std::string tgaFile = tga;
    if (ImageLoader::ConvertedImages()) {
        std::string alpha;
        ImageLoader::SplitJpegPaths(tga, tgaFile, alpha);
    }
    return FileExists(tgaFile) ? tga : "font\\" + name + ".png";
}
