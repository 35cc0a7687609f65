#pragma once

#include "engine/core/value_types.h"

#include <string>

namespace ScreensLayout {

// Where the level list's slider stands.
extern const Point levelListSlider;
// A level list row's title from the row's lower-left corner.
extern const Point levelListTitleOffset;
// The coin store's offers whose type is one of these use the large layout.
extern const std::string coinStoreBigOffer1;
extern const std::string coinStoreBigOffer2;
// The lower-left corner of a treasure option's free badge.
extern const Point treasureFreeBadge;

} // namespace ScreensLayout
