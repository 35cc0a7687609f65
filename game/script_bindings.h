#pragma once

struct lua_State;

// The Lua bindings of the game's classes above the GUI, which the GUI's Lua
// host does not see, and the one call that registers everything scripts see.
namespace Script {

// "Effect", the handle of a running particle effect.
void RegisterEffectClass(lua_State* state);

// The GUI's classes, free functions and global objects (RegisterBindings),
// then the game's classes above them; once, right after CreateState.
void RegisterProgramBindings();

} // namespace Script
