#pragma once

#include <string>

// The free functions that scripts call as Lua globals. Most hand the call on
// to another part of the program through a link that part installs at
// start-up; a call whose link is not installed writes a log line saying so
// and does nothing else.
namespace Script {

struct FreeFunctionLinks {
    // The application: destroying the main window ends the frame loop.
    void (*closeApplication)() = nullptr;
    void (*pauseFrameTimer)() = nullptr;
    void (*resumeFrameTimer)() = nullptr;
    // The main window switches between its 800x600 window and full screen.
    void (*setWindowed)(bool windowed) = nullptr;
    // The application's custom-cursor flag.
    void (*setCustomCursor)(bool allowed) = nullptr;

    // The resource manager.
    void (*loadResource)(const std::string& path) = nullptr;
    void (*uploadResource)(const std::string& id) = nullptr;
    void (*uploadResourceGroup)(const std::string& group) = nullptr;
    void (*releaseResource)(const std::string& id) = nullptr;
    void (*releaseResourceGroup)(const std::string& group) = nullptr;
    void (*resourceWriteInfo)() = nullptr;

    // The particle manager and the rain.
    void (*loadEffects)(const std::string& path) = nullptr;
    void (*loadParticles)(const std::string& path) = nullptr;
    void (*initPlaneRain)() = nullptr;

    // The artefact catalogue.
    void (*loadArtefacts)() = nullptr;
};

// The links the free functions use; fill them before scripts run. A run of
// the program starts with ProgramFreeFunctionLinks.
FreeFunctionLinks& GetFreeFunctionLinks();
// The resource calls go to the program's resource manager; the other links
// are empty until their parts of the program fill them.
FreeFunctionLinks ProgramFreeFunctionLinks();

// "CloseApplication".
void CloseApplication();
// "SetFullscreenMode" and "SetWindowedMode": the frame timer is paused
// around the switch, so the time it takes does not reach the next frame.
void SetFullscreenMode();
void SetWindowedMode();
// "SetCustomCursor".
void SetCustomCursor(bool allowed);
// "getPeriod": a - trunc(a / b) * b, the remainder with the quotient cut
// towards zero.
float GetPeriod(float a, float b);
// "LoadResource", "UploadResource", "UploadResourceGroup",
// "ReleaseResource", "ReleaseResourceGroup", "ResourceWriteInfo".
void LoadResource(const std::string& path);
void UploadResource(const std::string& id);
void UploadResourceGroup(const std::string& group);
void ReleaseResource(const std::string& id);
void ReleaseResourceGroup(const std::string& group);
void ResourceWriteInfo();
// "LoadEffects", "LoadEffectsGroup" (the group is not used), "LoadParticles",
// "InitPlaneRain".
void LoadEffects(const std::string& path);
void LoadEffectsGroup(const std::string& path, const std::string& group);
void LoadParticles(const std::string& path);
void InitPlaneRain();
// "LoadArtefacts".
void LoadArtefacts();
// "NeedGetScreensaver" and "ResetSplash": accepted, with no effect.
void NeedGetScreensaver();
void ResetSplash();

} // namespace Script
