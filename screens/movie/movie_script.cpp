/*
 * Gives each movie player a Lua state of its own and runs the movie's script in it without letting
 * an error escape. NewState adds the binding layer's class "Object" to the program's base state.
 * RunFile compiles a file and runs it once. CallFunction and CallObjectFunction go through
 * GuardedCall, which turns each kind of thrown error into text and puts the stack back as it found
 * it. Running code is held to kCallSeconds, and PopErrorText reads the error object that Lua
 * leaves on the stack.
 */
#include "screens/movie/movie_script.h"

#include "engine/system/paths.h"
#include "gui/script/lua_host.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <luabind/std_shared_ptr_converter.hpp>

#include <exception>

// Called before each object call, so offsets a script wrote last time do not add up: the curve
// offsets go back to zero and the zooms to one.
void MoviePlayerLuaObject::Reset(const std::string& objectId)
{
    x = 0.0f;
    y = 0.0f;
    xZoom = 1.0f;
    yZoom = 1.0f;
    angle = 0.0f;
    id = objectId;
}

namespace {

// A movie's script runs in the main loop; longer than this and the loop has
// frozen, so the call is ended as failed.
constexpr double kCallSeconds = 1.0;

// The error object on top of the stack as text, popped.
std::string PopErrorText(lua_State* state)
{
    // lua_tostring yields text only for strings and numbers, so any other error object is
    // described by its type name instead.
    const int type = lua_type(state, -1);
    std::string text = type == LUA_TSTRING || type == LUA_TNUMBER
        ? std::string(lua_tostring(state, -1))
        : std::string("(the error object is a ") + luaL_typename(state, -1) + " value)";
    // Popping the error leaves the stack as it was before the failed load, run or call.
    lua_pop(state, 1);
    return text;
}

// Runs a call through the binding layer; a failure leaves the stack as it
// was found.
template <typename Call>
bool GuardedCall(lua_State* state, std::string& error, Call call)
{
    // The top before the call, so the failure path can drop whatever the binding layer left
    // pushed.
    const int top = lua_gettop(state);
    // The limit lives until the function returns, so it covers the whole call, including the
    // conversion of its result.
    const Script::RunTimeLimit limit(state, kCallSeconds);
    try {
        call();
        return true;
    } catch (const luabind::error&) {
        // A Lua error leaves its object above the old top; when nothing was pushed there is no
        // text to take.
        error = lua_gettop(state) > top ? PopErrorText(state) : std::string("The call failed");
    } catch (const luabind::cast_failed&) {
        error = "The function's result has the wrong type";
    } catch (const std::exception& e) {
        error = e.what();
    }
    lua_settop(state, top);
    return false;
}

} // namespace

namespace MovieScript {

lua_State* NewState()
{
    // A null state from the base layer is passed on without binding anything.
    lua_State* state = Script::NewState();
    if (state == nullptr) {
        return nullptr;
    }
    using luabind::class_;
    // clang-format off
    luabind::module(state)[
        class_<MoviePlayerLuaObject, std::shared_ptr<MoviePlayerLuaObject>>("Object")
            .def_readwrite("x", &MoviePlayerLuaObject::x)
            .def_readwrite("y", &MoviePlayerLuaObject::y)
            .def_readwrite("xZoom", &MoviePlayerLuaObject::xZoom)
            .def_readwrite("yZoom", &MoviePlayerLuaObject::yZoom)
            .def_readwrite("angle", &MoviePlayerLuaObject::angle)
            .def_readonly("id", &MoviePlayerLuaObject::id)
    ];
    // clang-format on
    return state;
}

void CloseState(lua_State* state)
{
    if (state != nullptr) {
        lua_close(state);
    }
}

bool RunFile(lua_State* state, const std::string& path, std::string& title, std::string& error)
{
    if (luaL_loadfile(state, NativePath(path).c_str()) != LUA_OK) {
        title = "Compile error";
        error = PopErrorText(state);
        return false;
    }
    // The limit covers only running the chunk; compiling is not timed.
    const Script::RunTimeLimit limit(state, kCallSeconds);
    if (lua_pcall(state, 0, 0, 0) != LUA_OK) {
        title = "Execution error";
        error = PopErrorText(state);
        return false;
    }
    return true;
}

bool CallFunction(lua_State* state, const std::string& name, std::string& error)
{
    return GuardedCall(state, error, [&] { luabind::call_function<void>(state, name.c_str()); });
}

bool CallObjectFunction(lua_State* state, const std::string& name,
    const std::shared_ptr<MoviePlayerLuaObject>& object, float progress, std::string& error)
{
    // The object goes to Lua as a shared pointer, so the function writes into the same object that
    // the caller holds.
    return GuardedCall(state, error, [&] { luabind::call_function<void>(state, name.c_str(), object, progress); });
}

} // namespace MovieScript
