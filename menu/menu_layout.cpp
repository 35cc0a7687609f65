/*
 * Defines the screen rectangle of the map's box list through AQN_GLOBAL.
 */
#include "menu/menu_layout.h"

#include "engine/core/global_order.h"

namespace MenuLayout {

const Rect boxListArea AQN_GLOBAL(BoxListArea) = Rect(10, 60, 780, 500);

} // namespace MenuLayout
