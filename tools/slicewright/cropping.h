#pragma once

#include "engine/core/value_types.h"
#include "tools/slicewright/fpoint.h"

#include <cstdint>
#include <string>

namespace Slicewright {

// Pictures sit in the first work buffer as four bytes a pixel (blue, green,
// red, alpha), bottom row first, each row at a stride of NextPowerOfTwo(width)
// pixels.

// The smallest power of two not below n; 1 for n <= 1.
int NextPowerOfTwo(int n);

// The smallest rectangle that holds every pixel whose alpha is not zero; x
// counts from the left, y from the bottom row. A picture without such a
// pixel (also one of no size) stops the run through a failed check.
Rect FindOpaqueBounds(const uint8_t* pixels, int width, int height);

// Moves the pixels of `r` to the start of the buffer, rows packed at
// r.width pixels, bottom row first, in place.
void CropPixels(uint8_t* pixels, int width, int height, const Rect& r);

// "a", digits, "e", digits and nothing else: the objectId of an artefact
// element. Either number at 1024 or above stops the run through a failed
// check.
bool IsArtefactElementId(const std::string& text);

// Where the centre of a picture object must move so that its visible pixels
// stay in place when its picture is cut from oldRect (0, 0, W, H) down to
// newRect, under the object's zoom and rotation (degrees).
FPoint MovedPosition(const FPoint& position, const Rect& oldRect, const Rect& newRect,
    float xZoom, float yZoom, float angleDegrees);

// A coordinate as the level file stores it: rounded to one decimal, in the
// fixed eight-character text.
std::string PositionText(float value);

} // namespace Slicewright
