#pragma once

// What the hidden-object level and the bonus quest do alike: reading their
// layer element, reaching the tutorial window on top, scoring with the
// extra lives, and handing their end to the statistics window.

#include "engine/core/value_types.h"

#include <string>

class ISpyPanel;
class ISpyProcessesLayers;
class ScoreCounter;
class Widget;

namespace tinyxml2 {
class XMLElement;
}

// The element's first child of that name; null for a null element.
const tinyxml2::XMLElement* LevelChild(const tinyxml2::XMLElement* element, const char* name);

// The "TrainWindow" of the top layer, or null.
Widget* TopTrainWindow();

// Whether the top layer has a "GameField": no tutorial window lies over
// the level.
bool IsLevelLayerOnTop();

// The score grows by the points (the counter counts up on the layer
// "ScoreIncreasing" when asked); passing a multiple of the constant
// "LifeBonusScores" gives one life on the layer "AddLife", one at most per
// call. A step below 1 gives no lives and is logged once per level
// (`stepReported`).
void AddLevelScore(ISpyProcessesLayers& layers, ScoreCounter& counter, ISpyPanel& panel, int points,
    bool withIncreaser, bool& stepReported, const char* logTitle);

// "SetLevelType" with the type, then "Start", to "GameStatistics" of the
// layer "Statistics" (only "Start" builds the lines of the type); a missing
// layer or window is logged. Then "ShowStatistics" is posted for the
// scripts in any case.
void HandOverStatistics(const std::string& levelType, const char* logTitle);

// Escape (the typed character 27) posts ("MenuButton", "press") while the
// level's menu is available; false for any other key.
bool OpenMenuOnEscape(int key, bool menuAvailable);

// The developer's next stage: the saved level goes and stage 7 is followed
// by stage 1.
void StepToNextStage();

// The developer's drawing offset of a scene: Home puts it back, the arrows
// move it a point. False for any other key.
bool MoveSceneShift(int key, float& shiftX, float& shiftY);
