#pragma once

// The main menu and its sea scene in the real screen, GUI manager and
// controller kernel: the layers "MainMenuFon" and "MyMainMenu" (and an
// "Other" layer to cover them), a "MenuEffect.xml" built from a few knobs,
// the recording device with small pictures under the ids the widgets look
// up, and a player whose progress each test sets.

#include "engine/render/rich_text.h"
#include "tests/gui/gui_test_support.h"
#include "tests/menu/menu_test_support.h"

#include <map>
#include <string>
#include <vector>

class Layer;
class MainMenuFon;
class MyMainMenu;

namespace menutest {

// What the scene's section holds.
struct SceneOptions {
    std::vector<int> stoneNumbers { 0, 1, 2, 3, 4, 5, 6 };
    int rays = 7;
    int flashTracks = 7;
    int tooltips = 7;
    bool altarLight = true;
    bool altarPlane = true;
    bool fishTrack = true;
    bool unknownItem = false;
    bool sceneSection = true;
    // The menu's section: its altar and profile buttons.
    bool altarButton = true;
    bool profileButton = true;
};

// The file's text for the options.
std::string MenuEffectXml(const SceneOptions& options);

class MainMenuTest : public MenuDrawTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The file written and both layers loaded anew, the stack emptied.
    void Build(const SceneOptions& options);
    // The active player's progress.
    void SetProgress(int stage, int cycle);
    // The scene of a player at stage 4 (three stones placed), the stones
    // numbered from the last, the random seed set.
    void BuildWithThreeStonesNumberedBackwards();

    MainMenuFon& Scene();
    MyMainMenu& Menu();
    Layer& LayerOf(const std::string& name);
    void SetStack(const std::vector<std::string>& names);
    std::vector<std::string> Stack() const;

    // One frame: the kernel's two passes, then every layer of the stack.
    void Frame(float dt);
    // Frames of dt until the scene stands; the time it travelled.
    float TravelToEnd(float dt = 0.01f);
    // Frames of dt for this long.
    void Run(float seconds, float dt = 0.01f);

    guitest::RecordingScriptLink script;
    std::map<std::string, std::string> strings;
    std::map<std::string, RichText> formatted;

private:
    std::string m_activeBefore;
    bool m_devBefore = false;
};

} // namespace menutest
