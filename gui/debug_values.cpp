/*
 * Defines the watch list as an ordered global and empties it on request.
 */
#include "gui/debug_values.h"

#include "engine/core/global_order.h"

std::map<std::string, float> debugValues AQN_GLOBAL(DebugWatchList);

void ClearDebugValues() { debugValues.clear(); }
