/*
 * Layout constants for the level list, the coin store and the treasure screen, each tagged with
 * AQN_GLOBAL under its screen's group from global_order.h.
 */
#include "screens/screens_layout.h"

#include "engine/core/global_order.h"

namespace ScreensLayout {

const Point levelListSlider AQN_GLOBAL(LevelListLayout) = Point(750, 110);
const Point levelListTitleOffset AQN_GLOBAL(LevelListLayout) = Point(145, 51);
const std::string coinStoreBigOffer1 AQN_GLOBAL(CoinStoreFonts) = "big_1";
const std::string coinStoreBigOffer2 AQN_GLOBAL(CoinStoreFonts) = "big_2";
const Point treasureFreeBadge AQN_GLOBAL(TreasureLayout) = Point(165, 64);

} // namespace ScreensLayout
