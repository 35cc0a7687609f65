#pragma once

// The program's own objects behind the links of the application and its
// window: the controller kernel, the sound system, the screen and the
// delayed actions of the frame loop, the Lua host for the key map's scripts
// and the GUI manager's layers.

#include "game/application.h"
#include "game/main_window.h"
#include "game/program_links.h"

class ProgramFrameParts : public FrameParts {
public:
    bool HasPendingControllers() const override;
    void FlushControllers() override;
    void AddController(IController& controller) override;
    void UpdateControllers(float dt) override;
    void UpdateSound(float dt) override;
    void PushLayer(Layer& layer) override;
    void EmptyLayers() override;
    void DispatchMessages() override;
    void UpdateScreen(float dt) override;
    void DrawScreen() override;
    void UpdateDelayedActions(float dt) override;
};

class ProgramScripts : public WindowScripts {
public:
    void DoString(const std::string& script) override;
};

class ProgramLayers : public WindowLayers {
public:
    bool SendToWidget(const std::string& layer, const std::string& widget, const Message& message) override;
};

// The application's links to all of the above, with the program's own
// window, sound system, render device and game state.
struct ProgramApplicationParts {
    ProgramSound sound;
    ProgramDevice device;
    ProgramGameState gameState;
    ProgramScripts scripts;
    ProgramLayers layers;
    ProgramFrameParts frame;

    // frame: the frame parts to use in place of the program's own.
    ApplicationLinks Links(FrameParts* frame = nullptr);
};
