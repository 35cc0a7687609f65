#include "gui/script/registrations.h"

#include "engine/sound/sound_system.h"
#include "gui/controller_manager.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "state/game_info.h"

#include <luabind/luabind.hpp>

namespace Script {

void RegisterGlobalObjects(lua_State* state)
{
    // References to the program's one instance of each: Lua never deletes
    // them. The table goes out of scope before the state can close.
    luabind::object globals = luabind::globals(state);
    globals["MessageManager"] = &Core::MessageManager;
    globals["GUI"] = &Core::guiManager;
    globals["Screen"] = &Core::screen;
    globals["Sound"] = &Sound::g_soundSystem;
    globals["controlFactory"] = &controllerFactory;
    globals["kernel"] = &Core::kernel;
    globals["gameInfo"] = &gameInfo;
}

} // namespace Script
