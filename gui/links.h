#pragma once

// What the GUI needs of the layers above it: the application around the
// screen, the program's cursor, the particle effects that widgets own, the
// start script's flag and the calls of the scripts' free functions. The
// program installs its own links once at start-up (game/); tests install
// fakes. Without links the GUI does without, as each says.

#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"

#include <memory>
#include <string>

namespace Core {

// The application around the screen: the flags the window keeps, the side
// pictures of wide screens and where the cursor is. Without links no side
// picture or pause veil is drawn and the cursor counts as resting at the
// top-left corner.
class ScreenLinks {
public:
    virtual ~ScreenLinks() = default;
    // The mouse in logical points, y counted from the bottom.
    virtual Point GetCursorPos() const = 0;
    // Whether the last mouse button pressed was the right one.
    virtual bool IsRightButton() const { return false; }
    // Whether a mouse button is held down now.
    virtual bool IsButtonDown() const { return false; }
    // The last wheel turn not yet taken, 120 a notch, positive away from
    // the user; a scrolling widget that uses it sets it to 0.
    virtual int GetWheelDelta() const { return 0; }
    virtual void SetWheelDelta(int) {}
    // Whether the window is deactivated.
    virtual bool IsInactive() const = 0;
    // Whether the splash screens still run their own loop.
    virtual bool IsSplashLoopRunning() const = 0;
    // Whether a solid-rectangle widget drew this frame: the layer under it
    // is covered, side strips included.
    virtual bool IsSolidRectDrawn() const = 0;
    // Forgets the solid rectangle of the last frame.
    virtual void ClearSolidRectDrawn() = 0;
    // Draws the side pictures of the current screen mode.
    virtual void DrawSideTextures() = 0;
    // Draws the side pictures of the given screen mode.
    virtual void DrawSideTexturesForMode(int mode) = 0;

    // What the widgets and transitions on the screen tell the application;
    // without an application nothing listens.
    // A cross-cycle widget that draws asks for the loading cross of this
    // frame, with its progress and the borders of its frame.
    virtual void RequestLoadingCross(float, int, int) {}
    // A solid-rectangle widget drew, in its colour.
    virtual void SetSolidRectDrawn(const Color&) {}
    // The splash widget has shown its pictures.
    virtual void EndSplashLoop() {}
    // Stops the frame timer: the time until ResumeFrameTimer does not reach
    // the next frame.
    virtual void PauseFrameTimer() {}
    // Starts the frame timer again.
    virtual void ResumeFrameTimer() {}
};

void SetScreenLinks(ScreenLinks* links);
ScreenLinks* GetScreenLinks();

} // namespace Core

namespace GUI {

// The software cursor's pictures as a widget switches them; null (the
// default, Widget::SetCursor) leaves the cursor as it is.
class WidgetCursorLinks {
public:
    virtual ~WidgetCursorLinks() = default;
    // The picture of the pointer at rest.
    virtual void SetNormal() = 0;
    // The picture over something that can be pressed.
    virtual void SetActive() = 0;
    // The picture while something is pressed.
    virtual void SetPressed() = 0;
};

// The drawing device operations a widget makes around its effects.
class WidgetDeviceLinks {
public:
    virtual ~WidgetDeviceLinks() = default;
    // Saves the world matrix.
    virtual void PushWorldMatrix() = 0;
    // Moves the world matrix by the offset.
    virtual void TranslateWorld(float x, float y, float z) = 0;
    // Restores the world matrix saved last.
    virtual void PopWorldMatrix() = 0;
    // The device's last bound texture becomes none.
    virtual void ForgetBoundTexture() = 0;
};

// The group of running particle effects a widget owns. The effects belong to
// whoever runs them; the widget's destructor calls Destroy, which kills them
// and lets their runner forget the group before it goes.
class WidgetEffectGroup {
public:
    virtual ~WidgetEffectGroup() = default;
    // Whether no effect of the group runs.
    virtual bool IsEmpty() const = 0;
    // Draws every effect at the current transform.
    virtual void DrawAll() = 0;
    // Starts a copy of the named effect in this group. A name that no file
    // defines still gives an effect, which ends by itself.
    virtual ParticleEffectHandle StartEffect(const std::string& name) = 0;
    // Ends every effect of the group at once and empties it.
    virtual void Destroy() = 0;
};

using WidgetEffectGroupMaker = std::unique_ptr<WidgetEffectGroup> (*)();

// Installed once at start-up; null (the default) leaves drawing or effects
// out. A widget takes its effect group from the maker when it is built.
void SetWidgetDevice(WidgetDeviceLinks* device);
WidgetDeviceLinks* GetWidgetDevice();
void SetWidgetEffectGroupMaker(WidgetEffectGroupMaker maker);
std::unique_ptr<WidgetEffectGroup> MakeWidgetEffectGroup();

// Whether the application is running its start script, during which the top
// layer's messages wait in the queue; without a test, never.
using StartScriptRunningTest = bool (*)();
void SetStartScriptRunningTest(StartScriptRunningTest test);
bool IsStartScriptRunning();

} // namespace GUI

namespace Script {

// Where the free functions that scripts call hand their calls on; a call
// whose link is null writes a log line saying so and does nothing else.
struct FreeFunctionLinks {
    // Destroys the main window, which ends the frame loop.
    void (*closeApplication)() = nullptr;
    // Stops the frame timer, so that the time until resumeFrameTimer does
    // not reach the next frame.
    void (*pauseFrameTimer)() = nullptr;
    // Starts the frame timer again.
    void (*resumeFrameTimer)() = nullptr;
    // Switches the main window between its 800x600 window and full screen.
    void (*setWindowed)(bool windowed) = nullptr;
    // Sets the application's custom-cursor flag.
    void (*setCustomCursor)(bool allowed) = nullptr;

    // Reads a resource file into the resource manager.
    void (*loadResource)(const std::string& path) = nullptr;
    // Uploads one resource to the graphics device.
    void (*uploadResource)(const std::string& id) = nullptr;
    // Uploads every resource of the group.
    void (*uploadResourceGroup)(const std::string& group) = nullptr;
    // Releases one resource from the graphics device.
    void (*releaseResource)(const std::string& id) = nullptr;
    // Releases every resource of the group.
    void (*releaseResourceGroup)(const std::string& group) = nullptr;
    // Writes the uploaded resources to the log.
    void (*resourceWriteInfo)() = nullptr;

    // Reads an effect file into the particle manager.
    void (*loadEffects)(const std::string& path) = nullptr;
    // Reads a particle file into the particle manager.
    void (*loadParticles)(const std::string& path) = nullptr;
    // Sets the rain up (its pictures, layers and splash points).
    void (*initPlaneRain)() = nullptr;

    // Reads the artefact catalogue.
    void (*loadArtefacts)() = nullptr;
};

// The links the free functions use; fill them before scripts run. A run of
// the program starts with ProgramFreeFunctionLinks.
FreeFunctionLinks& GetFreeFunctionLinks();
// The resource calls go to the program's resource manager; the other links
// are empty until their parts of the program fill them.
FreeFunctionLinks ProgramFreeFunctionLinks();

} // namespace Script
