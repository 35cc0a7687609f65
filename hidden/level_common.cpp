/*
 * Helpers shared by the hidden-object level layers. They find the tutorial window or level widget
 * on the main layer, add score and award a life when the score crosses a multiple of
 * "LifeBonusScores", and pass the level type to the statistics window before showing it. They also
 * turn escape into the menu button's press, advance the stage, and move the scene shift with the
 * arrow and home keys.
 */
#include "hidden/level_common.h"

#include "engine/core/math_utils.h"
#include "engine/system/log.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "hidden/ispy_processes.h"
#include "hidden/side_controls.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <memory>

namespace {

constexpr int kEscapeCharacter = 27;
// Stages run from 1 to this value; the next stage after it is 1 again.
constexpr int kLastStage = 7;

enum ShiftKey {
    KeyHome = -36,
    KeyLeft = -37,
    KeyUp = -38,
    KeyRight = -39,
    KeyDown = -40,
};

} // namespace

const tinyxml2::XMLElement* LevelChild(const tinyxml2::XMLElement* element, const char* name)
{
    return element != nullptr ? element->FirstChildElement(name) : nullptr;
}

// Null unless the main layer owns a widget named "TrainWindow"; existence is checked before
// `getWidget`.
Widget* TopTrainWindow()
{
    Layer* top = Core::screen.GetMainLayer();
    return top != nullptr && top->IsWidgetExists("TrainWindow") ? top->getWidget("TrainWindow") : nullptr;
}

bool IsLevelLayerOnTop()
{
    // The main layer counts as a level layer when it has a "GameField" widget.
    Layer* top = Core::screen.GetMainLayer();
    return top != nullptr && top->IsWidgetExists("GameField");
}

void AddLevelScore(ISpyProcessesLayers& layers, ScoreCounter& counter, ISpyPanel& panel, int points,
    bool withIncreaser, bool& stepReported, const char* logTitle)
{
    if (withIncreaser) {
        layers.AddProcess("ScoreIncreasing", std::make_unique<ISpyScoreIncreaser>(counter, points));
    }
    const int step = gameInfo.lifeBonusScores;
    const int before = gameInfo.getScore();
    // The score is stored before the step check, so it grows even when no lives can be given.
    const int after = SaturatingAdd(before, points);
    gameInfo.setScore(after);
    // A step below 1 would make the division below meaningless; the caller's `stepReported` flag
    // limits the log to one line.
    if (step < 1) {
        if (!stepReported) {
            stepReported = true;
            LogError(logTitle,
                "\"LifeBonusScores\" is " + std::to_string(step) + ", below 1: the score gives no extra lives");
        }
        return;
    }
    // A life is earned when the score crosses a multiple of the step. For example, with step
    // 10000, 9500 + 1200 gives 0 < 1 and one life. A gain that crosses two multiples still adds a
    // single life process.
    if (before / step < after / step) {
        layers.AddProcess("AddLife", std::make_unique<AddLifeProcess>(panel));
    }
}

void HandOverStatistics(const std::string& levelType, const char* logTitle)
{
    Layer* layer = Core::guiManager.getLayer("Statistics");
    Widget* statistics = layer != nullptr && layer->IsWidgetExists("GameStatistics")
        ? layer->getWidget("GameStatistics")
        : nullptr;
    if (statistics == nullptr) {
        LogError(logTitle,
            layer == nullptr ? "there is no layer \"Statistics\"; the statistics get nothing of this level"
                             : "the layer \"Statistics\" has no widget \"GameStatistics\"; the statistics get "
                               "nothing of this level");
    } else {
        statistics->AcceptMessage(Message("SetLevelType", levelType));
        // Only "Start" makes the window build the lines of the type; without
        // it the lines of the level before would show.
        statistics->AcceptMessage(Message("Start"));
    }
    // Posted even when the statistics widget is absent, so the statistics layer is still shown.
    Core::MessageManager.putMessage(Message("ShowStatistics"));
}

bool OpenMenuOnEscape(int key, bool menuAvailable)
{
    // Returns true for escape whether or not the menu is available, so the caller treats the key
    // as used either way.
    if (key != kEscapeCharacter) {
        return false;
    }
    if (menuAvailable) {
        Core::MessageManager.putMessage(Message("MenuButton", "press"));
    }
    return true;
}

void StepToNextStage()
{
    // Saved data is cleared before the stage number changes.
    gameInfo.ClearSavedData();
    const int next = gameInfo.getStage() + 1;
    gameInfo.setStage(next > kLastStage ? 1 : next);
}

bool MoveSceneShift(int key, float& shiftX, float& shiftY)
{
    // Home zeroes the shift, and each arrow key moves it by one unit, with up raising y. Any other
    // key returns false and leaves both values untouched.
    switch (key) {
    case KeyHome:
        shiftX = 0.0f;
        shiftY = 0.0f;
        return true;
    case KeyLeft:
        shiftX -= 1.0f;
        return true;
    case KeyRight:
        shiftX += 1.0f;
        return true;
    case KeyUp:
        shiftY += 1.0f;
        return true;
    case KeyDown:
        shiftY -= 1.0f;
        return true;
    default:
        return false;
    }
}
