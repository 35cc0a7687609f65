/*
 * Defines the fixed places of the match-3 screen's widgets; each one is marked with AQN_GLOBAL and
 * the name of a group.
 */
#include "match3/match3_layout.h"

#include "engine/core/global_order.h"

namespace Match3Layout {

const Rect coinsRect AQN_GLOBAL(CoinPanelRects) = Rect(640, 8, 88, 40);
const Rect treasureRect AQN_GLOBAL(CoinPanelRects) = Rect(643, 8, 132, 40);
const Point sunPosition AQN_GLOBAL(Match3Layout) = Point(500, 40);
const Point cellCentreOffset AQN_GLOBAL(Match3Layout) = Point(20, 20);

} // namespace Match3Layout
