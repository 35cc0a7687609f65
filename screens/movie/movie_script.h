#pragma once

#include <memory>
#include <string>

struct lua_State;

// What a movie object's Lua function sees of the object (the Lua class
// "Object"): offsets that its draw adds to the curves ("x", "y", "angle")
// or multiplies them by ("xZoom", "yZoom"), and its "id", which scripts only
// read.
struct MoviePlayerLuaObject {
    float x = 0.0f;
    float y = 0.0f;
    float xZoom = 1.0f;
    float yZoom = 1.0f;
    float angle = 0.0f;
    std::string id;

    // No offsets, before each call.
    void Reset(const std::string& objectId);
};

// The Lua side of a movie player: a state of its own in which the movie's
// script runs. No call lets a Lua error out: each says whether it succeeded
// and, when not, the error's title and text. A script that runs for more
// than a second, as one that never returns, is ended as failed.
namespace MovieScript {

// The libraries the program's own state has (base with coroutines, string,
// math) and the binding layer with the class "Object"; nothing else. Null
// when there is no memory for it (logged).
lua_State* NewState();
void CloseState(lua_State* state);

// Loads a script file and runs it once. On failure the title is
// "Compile error" or "Execution error".
bool RunFile(lua_State* state, const std::string& path, std::string& title, std::string& error);
// Calls a global function without arguments; a missing one fails.
bool CallFunction(lua_State* state, const std::string& name, std::string& error);
// Calls a global function with the object, which Lua then shares (what the
// function writes into it stays, and a script that keeps it keeps it
// alive), and the progress.
bool CallObjectFunction(lua_State* state, const std::string& name,
    const std::shared_ptr<MoviePlayerLuaObject>& object, float progress, std::string& error);

} // namespace MovieScript
