#pragma once

#include <string>

// Opens a tutorial layer over the screen: the level or the map on top drops
// its hover state ("OnShowWindow" to its "GameField", else to its "Map"), the
// named layer is pushed and its window "TrainWindow" gets "Init", then
// "SetTextId" with the text id unless that is empty (the layer's own text
// shows then). A layer that is not loaded, or has no "TrainWindow", is
// logged and nothing is pushed or sent.
void ShowTrainWindow(const std::string& layerName, const std::string& textId);
