/*
 * Measures and cuts pictures held in the padded work-buffer layout that cropping.h describes, and
 * supplies the id and number helpers the run needs for the level file. FindOpaqueBounds finds the
 * rectangle of pixels that are not fully transparent, CropPixels packs that rectangle at the
 * buffer's start so it can be saved, and MovedPosition shifts an object's centre so its visible
 * part stays where it was. Bad input stops the run through a failed check instead of a return
 * value.
 */
#include "tools/slicewright/cropping.h"

#include "engine/core/math_utils.h"
#include "tools/slicewright/check.h"
#include "tools/slicewright/float.h"

#include <algorithm>
#include <cstring>

namespace Slicewright {

int NextPowerOfTwo(int n)
{
    // A long long, so doubling past a large n cannot overflow before the loop ends; n = 5 goes 1,
    // 2, 4, 8 and returns 8, and n = 0 returns 1.
    long long power = 1;
    while (power < n) {
        power *= 2;
    }
    return static_cast<int>(power);
}

Rect FindOpaqueBounds(const uint8_t* pixels, int width, int height)
{
    // The scan walks all width2 columns of each row, padding included, since rows sit at the
    // padded stride.
    const int width2 = NextPowerOfTwo(width);
    // The starting values lie outside every real index, so a picture with no opaque pixel keeps
    // iMin above iMax and the first check stops the run.
    int iMin = height + 1;
    int iMax = -1;
    int jMin = width2 + 1;
    int jMax = -1;
    for (int i = 0; i < height; ++i) {
        const uint8_t* row = pixels + static_cast<size_t>(i) * static_cast<size_t>(width2) * 4u;
        for (int j = 0; j < width2; ++j) {
            // Byte 3 of each four is alpha.
            if (row[j * 4 + 3] != 0) {
                iMin = std::min(iMin, i);
                iMax = std::max(iMax, i);
                jMin = std::min(jMin, j);
                jMax = std::max(jMax, j);
            }
        }
    }
    SLICEWRIGHT_CHECK(0 <= iMin && iMin <= iMax && iMax <= height, "0 <= iMin && iMin <= iMax && iMax <= height");
    SLICEWRIGHT_CHECK(0 <= jMin && jMin <= jMax && jMax <= width2, "0 <= jMin && jMin <= jMax && jMax <= width2");
    // The bounds are inclusive: opaque rows 2 through 5 give a height of 4.
    const int newHeight = iMax - iMin + 1;
    const int newWidth = jMax - jMin + 1;
    SLICEWRIGHT_CHECK(newHeight <= height, "newHeight <= height");
    SLICEWRIGHT_CHECK(newWidth <= width, "newWidth <= width");
    return Rect(jMin, iMin, newWidth, newHeight);
}

void CropPixels(uint8_t* pixels, int width, int height, const Rect& r)
{
    // The same padded stride the picture was decoded with; the target rows are packed at r.width
    // instead.
    const size_t stride = static_cast<size_t>(NextPowerOfTwo(width)) * 4u;
    SLICEWRIGHT_CHECK(0 <= r.x && r.x < width, "0 <= r.x && r.x < width");
    SLICEWRIGHT_CHECK(0 <= r.y && r.y < height, "0 <= r.y && r.y < height");
    SLICEWRIGHT_CHECK(0 <= r.x + r.width && r.x + r.width <= width, "0 <= r.x + r.width && r.x + r.width <= width");
    SLICEWRIGHT_CHECK(0 <= r.y + r.height && r.y + r.height <= height,
        "0 <= r.y + r.height && r.y + r.height <= height");
    // A zero-width rectangle leaves the buffer as it is.
    if (r.width <= 0) {
        return;
    }
    const size_t rowBytes = static_cast<size_t>(r.width) * 4u;
    // A target row never reaches past the start of a later source row, so
    // copying rows in order is safe in place; within a row source and target
    // may overlap.
    for (int i = 0; i < r.height; ++i) {
        // With width 5 (stride 8 pixels), r.x = 1 and r.y = 2, target row 0 comes from source row
        // 2 starting at pixel 1.
        const uint8_t* source = pixels + static_cast<size_t>(i + r.y) * stride + static_cast<size_t>(r.x) * 4u;
        std::memmove(pixels + static_cast<size_t>(i) * rowBytes, source, rowBytes);
    }
}

namespace {

// Reads a run of digits from `pos`; false when there is none. The value
// saturates so that a long run cannot overflow.
bool ReadNumber(const std::string& text, size_t& pos, long long& value)
{
    const size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Capped at one billion after every digit, so a huge number still fails the later checks
        // against 1024.
        value = std::min(value * 10 + (text[pos] - '0'), 1000000000LL);
        ++pos;
    }
    return pos > start;
}

} // namespace

bool IsArtefactElementId(const std::string& text)
{
    size_t pos = 0;
    long long artefact = 0;
    long long element = 0;
    // "a12e3" passes; "a12e", "12e3" and "a12e3x" are refused.
    if (pos >= text.size() || text[pos] != 'a') {
        return false;
    }
    ++pos;
    if (!ReadNumber(text, pos, artefact)) {
        return false;
    }
    if (pos >= text.size() || text[pos] != 'e') {
        return false;
    }
    ++pos;
    // The element number has to run to the end of the text.
    if (!ReadNumber(text, pos, element) || pos != text.size()) {
        return false;
    }
    SLICEWRIGHT_CHECK(artefact < 1024, "artefact < 1024");
    SLICEWRIGHT_CHECK(element < 1024, "element < 1024");
    return true;
}

FPoint MovedPosition(const FPoint& position, const Rect& oldRect, const Rect& newRect,
    float xZoom, float yZoom, float angleDegrees)
{
    // The old centre is measured from 0, 0 and the new one from newRect's corner, both in the
    // uncut picture's pixels.
    const FPoint oldCentre(oldRect.width / 2, oldRect.height / 2);
    const FPoint newCentre(newRect.x + newRect.width / 2, newRect.y + newRect.height / 2);
    // The shift in picture pixels is scaled by the zoom and turned by the angle in radians;
    // cutting 0, 0, 100, 100 to 10, 20, 40, 40 gives centres 50, 50 and 30, 40, a shift of -20,
    // -10 at zoom 1 and angle 0.
    const FPoint offset = (newCentre - oldCentre).Scale(xZoom, yZoom).Rotate(angleDegrees / 180.0f * 3.1415925f);
    return position + offset;
}

std::string PositionText(float value)
{
    // 12.34 becomes 123.4, rounds to 123, and is formatted from 12.3.
    return FloatToString(static_cast<float>(Round(value * 10.0f)) / 10.0f);
}

} // namespace Slicewright
