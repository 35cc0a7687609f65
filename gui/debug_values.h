#pragma once

#include <map>
#include <string>

// The debug watch list: named values that code puts in during its update and
// the screen shows in developer mode. The controller kernel empties it at
// the start of each of its updates, so it holds only this frame's values.
extern std::map<std::string, float> debugValues;

void ClearDebugValues();
