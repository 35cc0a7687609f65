/*
 * Implements the script free functions by forwarding each one through g_links, a table of plain
 * function pointers. MakeProgramLinks fills only the six resource links, pointing them at the
 * program's resource manager. Other parts of the program install the remaining links by writing
 * into the table through GetFreeFunctionLinks. A call whose link is null writes one log line
 * naming the call and its argument, then returns.
 */
#include "gui/script/free_functions.h"

#include "engine/resources/resource_manager.h"
#include "engine/system/log.h"

#include <cmath>

namespace Script {

namespace {

// These wrappers turn member calls on the global resource manager into free functions, so that
// plain function pointers in the table can reach them.
void LoadProgramResource(const std::string& path) { Core::g_resourceManager.LoadResource(path); }
void UploadProgramResource(const std::string& id) { Core::g_resourceManager.UploadResource(id); }
void UploadProgramGroup(const std::string& group) { Core::g_resourceManager.UploadResourceGroup(group); }
void ReleaseProgramResource(const std::string& id) { Core::g_resourceManager.ReleaseResource(id); }
void ReleaseProgramGroup(const std::string& group) { Core::g_resourceManager.ReleaseResourceGroup(group); }
void WriteProgramResourceInfo() { Core::g_resourceManager.ResourceWriteInfo(); }

// Being constexpr lets g_links be initialised as a constant, before any dynamic initialisation
// runs.
constexpr FreeFunctionLinks MakeProgramLinks()
{
    FreeFunctionLinks links;
    links.loadResource = &LoadProgramResource;
    links.uploadResource = &UploadProgramResource;
    links.uploadResourceGroup = &UploadProgramGroup;
    links.releaseResource = &ReleaseProgramResource;
    links.releaseResourceGroup = &ReleaseProgramGroup;
    links.resourceWriteInfo = &WriteProgramResourceInfo;
    return links;
}

// Plain function pointers with constant initialisation, so the links need no
// place among the ordered process-wide objects.
FreeFunctionLinks g_links = MakeProgramLinks();

// The line a script's call leaves when nothing in this program handles it.
void LogUnhandled(const std::string& call)
{
    // For example, ReleaseResource("ui") with no link logs: Lua ReleaseResource("ui"): not
    // available in this build; the call does nothing.
    GetLog().Message("Lua " + call + ": not available in this build; the call does nothing");
}

// Callers that pass strings name Argument explicitly. Otherwise the link would deduce const
// std::string& and the by-value argument would deduce std::string, and the conflict would fail
// deduction. With bool, both deduce the same type.
template <typename Argument>
void Forward(void (*link)(Argument), Argument argument, const std::string& call)
{
    if (link != nullptr) {
        link(argument);
    } else {
        LogUnhandled(call);
    }
}

// The overload for links that take no argument.
void Forward(void (*link)(), const std::string& call)
{
    if (link != nullptr) {
        link();
    } else {
        LogUnhandled(call);
    }
}

// If setWindowed is missing, the timer is not touched. Each timer link is optional and is checked
// on its own, so resume still runs when pause is not installed.
void SwitchWindowMode(bool windowed, const std::string& call)
{
    if (g_links.setWindowed == nullptr) {
        LogUnhandled(call);
        return;
    }
    if (g_links.pauseFrameTimer != nullptr) {
        g_links.pauseFrameTimer();
    }
    g_links.setWindowed(windowed);
    if (g_links.resumeFrameTimer != nullptr) {
        g_links.resumeFrameTimer();
    }
}

// Builds the argument part of a log line: ui becomes ("ui").
std::string Quoted(const std::string& text) { return "(\"" + text + "\")"; }

} // namespace

// Returns a reference, so start-up code installs links by assigning into the one table that every
// function here reads.
FreeFunctionLinks& GetFreeFunctionLinks() { return g_links; }

// Returns a new table with the start-up values. Assigning it through GetFreeFunctionLinks puts
// back the start-up values of every link.
FreeFunctionLinks ProgramFreeFunctionLinks() { return MakeProgramLinks(); }

void CloseApplication() { Forward(g_links.closeApplication, "CloseApplication()"); }

void SetFullscreenMode() { SwitchWindowMode(false, "SetFullscreenMode()"); }

void SetWindowedMode() { SwitchWindowMode(true, "SetWindowedMode()"); }

void SetCustomCursor(bool allowed)
{
    // Spells out the flag for the log line, for example SetCustomCursor(false).
    const std::string call = std::string("SetCustomCursor(") + (allowed ? "true" : "false") + ")";
    Forward(g_links.setCustomCursor, allowed, call);
}

// Example: for a = 7.5 and b = 2, 7.5 - 3 * 2 = 1.5. For a = -7.5, -7.5 - (-3) * 2 = -1.5, so the
// result keeps a's sign. With b = 0 the product is NaN, and the result is NaN.
float GetPeriod(float a, float b) { return a - std::trunc(a / b) * b; }

void LoadResource(const std::string& path)
{
    Forward<const std::string&>(g_links.loadResource, path, "LoadResource" + Quoted(path));
}

void UploadResource(const std::string& id)
{
    Forward<const std::string&>(g_links.uploadResource, id, "UploadResource" + Quoted(id));
}

void UploadResourceGroup(const std::string& group)
{
    Forward<const std::string&>(g_links.uploadResourceGroup, group, "UploadResourceGroup" + Quoted(group));
}

void ReleaseResource(const std::string& id)
{
    Forward<const std::string&>(g_links.releaseResource, id, "ReleaseResource" + Quoted(id));
}

void ReleaseResourceGroup(const std::string& group)
{
    Forward<const std::string&>(g_links.releaseResourceGroup, group, "ReleaseResourceGroup" + Quoted(group));
}

void ResourceWriteInfo() { Forward(g_links.resourceWriteInfo, "ResourceWriteInfo()"); }

void LoadEffects(const std::string& path)
{
    Forward<const std::string&>(g_links.loadEffects, path, "LoadEffects" + Quoted(path));
}

// Both log lines are written even when the loadEffects link is missing; in that case the
// unhandled-call line falls between them.
void LoadEffectsGroup(const std::string& path, const std::string&)
{
    GetLog().Message("Start load particles: " + path);
    LoadEffects(path);
    GetLog().Message("Particles loaded: " + path);
}

void LoadParticles(const std::string& path)
{
    Forward<const std::string&>(g_links.loadParticles, path, "LoadParticles" + Quoted(path));
}

void InitPlaneRain() { Forward(g_links.initPlaneRain, "InitPlaneRain()"); }

void LoadArtefacts() { Forward(g_links.loadArtefacts, "LoadArtefacts()"); }

// Empty bodies keep these Lua names callable from scripts.
void NeedGetScreensaver() {}

void ResetSplash() {}

} // namespace Script
