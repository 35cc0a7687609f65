#pragma once

struct lua_State;

// The groups of bindings, each in a file of its own because every file of
// registrations is slow and memory-hungry to compile. RegisterBindings calls
// them in the order scripts rely on.
namespace Script {

// "Message" and "VariableSet".
void RegisterMessageClasses(lua_State* state);
// The free functions of the program.
void RegisterFreeFunctions(lua_State* state);

} // namespace Script
