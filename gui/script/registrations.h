#pragma once

struct lua_State;

// The groups of bindings, each in a file of its own because every file of
// registrations is slow and memory-hungry to compile. RegisterBindings calls
// them in the order scripts rely on.
namespace Script {

// "Spline", "Point" and "Color".
void RegisterValueClasses(lua_State* state);
// "Message" and "VariableSet".
void RegisterMessageClasses(lua_State* state);
// "ScreenImpl", "GUIManager", "Layer" and "Widget".
void RegisterScreenClasses(lua_State* state);
// "ControllerManager", "TControllerFactory" and "IController".
void RegisterControllerClasses(lua_State* state);
// The free functions of the program.
void RegisterFreeFunctions(lua_State* state);
// "SoundSystem" and "MessageManager".
void RegisterSoundAndQueueClasses(lua_State* state);
// "GameInfo".
void RegisterGameInfoClass(lua_State* state);
// The global objects "MessageManager", "GUI", "Screen", "Sound",
// "controlFactory", "kernel" and "gameInfo".
void RegisterGlobalObjects(lua_State* state);

} // namespace Script
