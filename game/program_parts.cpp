/*
 * Connects the frame loop, the window's key map and the window procedure to the program's globals:
 * the controller kernel, the sound system, the screen, the delayed actions, the Lua host and the
 * GUI manager. Each frame-part method passes its call and its dt straight through.
 * ProgramApplicationParts holds one of each link object and hands out pointers to them, so its
 * links stay valid only while that object lives.
 */
#include "game/program_parts.h"

#include "engine/sound/sound_system.h"
#include "gui/controller_manager.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "gui/script/lua_host.h"
#include "gui/timed_action_queue.h"
#include "gui/widget.h"

bool ProgramFrameParts::HasPendingControllers() const
{
    return Core::kernel.IsPendingAdded();
}

void ProgramFrameParts::FlushControllers()
{
    Core::kernel.Flush();
}

void ProgramFrameParts::AddController(IController& controller)
{
    Core::kernel.addController(&controller);
}

void ProgramFrameParts::UpdateControllers(float dt)
{
    Core::kernel.Update(dt);
}

void ProgramFrameParts::UpdateSound(float dt)
{
    Sound::g_soundSystem.Update(dt);
}

void ProgramFrameParts::PushLayer(Layer& layer)
{
    Core::screen.pushLayer(&layer);
}

void ProgramFrameParts::EmptyLayers()
{
    // Not Clear: that calls the scripts' "ResetFadeScreens", which no script
    // has defined before the start script runs. The last pop leaves the
    // input router and the message queue as they are.
    while (!Core::screen.GetLayers().empty()) {
        // The loop ends only once popLayer has emptied the screen's layer list.
        Core::screen.popLayer();
    }
}

void ProgramFrameParts::DispatchMessages()
{
    Core::screen.DispatchMessages();
}

void ProgramFrameParts::UpdateScreen(float dt)
{
    Core::screen.Update(dt);
}

void ProgramFrameParts::DrawScreen()
{
    Core::screen.Draw();
}

void ProgramFrameParts::UpdateDelayedActions(float dt)
{
    delayedActions.Update(dt);
}

void ProgramScripts::DoString(const std::string& script)
{
    Script::DoString(script);
}

bool ProgramLayers::SendToWidget(const std::string& layerName, const std::string& widgetName, const Message& message)
{
    Layer* layer = Core::guiManager.getLayer(layerName);
    Widget* widget = layer != nullptr ? layer->getWidget(widgetName) : nullptr;
    // A missing layer and a missing widget both give false, and the message is then not delivered.
    if (widget == nullptr) {
        return false;
    }
    widget->AcceptMessage(message);
    return true;
}

ApplicationLinks ProgramApplicationParts::Links(FrameParts* otherFrame)
{
    ApplicationLinks links;
    // Each call of the factory makes a new window.
    links.makeWindow = [] { return Platform::CreateSdlWindow(); };
    links.sound = &sound;
    links.device = &device;
    links.gameState = &gameState;
    links.scripts = &scripts;
    links.layers = &layers;
    // A null frame keeps this object's own frame parts; any other value takes their place.
    links.frame = otherFrame != nullptr ? otherFrame : &frame;
    return links;
}
