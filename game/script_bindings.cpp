#include "game/script_bindings.h"

#include "gui/script/lua_host.h"

namespace Script {

void RegisterProgramBindings()
{
    RegisterBindings();
    // RegisterBindings has logged a missing state.
    if (lua_State* state = GetState()) {
        RegisterEffectClass(state);
    }
}

} // namespace Script
