#include "engine/system/log.h"
#include "gui/script/lua_host.h"
#include "gui/script/registrations.h"

namespace Script {

// Scripts see the classes first, then the free functions, then the global
// objects; each group registers in a file of its own.
void RegisterBindings()
{
    lua_State* state = GetState();
    if (state == nullptr) {
        LogError("LUA: RegisterBindings", "There is no Lua state");
        return;
    }
    RegisterValueClasses(state);
    RegisterMessageClasses(state);
    RegisterScreenClasses(state);
    RegisterControllerClasses(state);
    RegisterFreeFunctions(state);
    RegisterSoundAndQueueClasses(state);
    RegisterGameInfoClass(state);
    RegisterGlobalObjects(state);
}

} // namespace Script
