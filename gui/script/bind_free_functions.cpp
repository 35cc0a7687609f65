/*
 * Registers the free functions scripts call as Lua globals. Each row binds a Lua name to a C++
 * function. Two rows use different names on each side: "getPeriod" calls GetPeriod and "lerp"
 * calls LerpClamped.
 */
#include "gui/script/free_functions.h"
#include "gui/script/registrations.h"

#include "engine/core/math_utils.h"

#include <luabind/luabind.hpp>

namespace Script {

// RegisterBindings calls this after the four class groups and before the sound classes, GameInfo
// and the global objects. The module has no name, so every row lands in Lua's global table.
void RegisterFreeFunctions(lua_State* state)
{
    using luabind::def;
    // clang-format off
    luabind::module(state)[
        def("InitPlaneRain", &InitPlaneRain),
        def("LoadArtefacts", &LoadArtefacts),
        def("NeedGetScreensaver", &NeedGetScreensaver),
        def("SetCustomCursor", &SetCustomCursor),
        def("ResetSplash", &ResetSplash),
        def("getPeriod", &GetPeriod),
        def("ease", &ease),
        def("lerp", &LerpClamped),
        def("SetWindowedMode", &SetWindowedMode),
        def("SetFullscreenMode", &SetFullscreenMode),
        def("LoadEffectsGroup", &LoadEffectsGroup),
        def("LoadEffects", &LoadEffects),
        def("LoadParticles", &LoadParticles),
        def("CloseApplication", &CloseApplication),
        def("ReleaseResource", &ReleaseResource),
        def("ReleaseResourceGroup", &ReleaseResourceGroup),
        def("UploadResource", &UploadResource),
        def("UploadResourceGroup", &UploadResourceGroup),
        def("LoadResource", &LoadResource),
        def("ResourceWriteInfo", &ResourceWriteInfo)
    ];
    // clang-format on
}

} // namespace Script
