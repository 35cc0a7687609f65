#pragma once

#include "gui/links.h"

#include <string>

// The free functions that scripts call as Lua globals. Most hand the call on
// to another part of the program through a link that part installs at
// start-up (FreeFunctionLinks, gui/links.h); a call whose link is not
// installed writes a log line saying so and does nothing else.
namespace Script {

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
