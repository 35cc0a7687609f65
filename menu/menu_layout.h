#pragma once

#include "engine/core/value_types.h"

namespace MenuLayout {

// Where the map's box list lies on the screen.
extern const Rect boxListArea;

} // namespace MenuLayout
