#pragma once

#include "engine/core/value_types.h"

// Fixed places of the match-3 screen shared by its widgets.
namespace Match3Layout {

// The coins panel's box, and its box in treasure mode.
extern const Rect coinsRect;
extern const Rect treasureRect;
// The centre of the field's sun on the screen.
extern const Point sunPosition;
// From a cell's corner to its centre.
extern const Point cellCentreOffset;

} // namespace Match3Layout
