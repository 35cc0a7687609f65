#include "gui/script/lua_host.h"

#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "gui/layer_services.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>

namespace {

// Constant-initialised, so it needs no place among the ordered
// process-wide objects.
lua_State* g_state = nullptr;

std::atomic<bool> g_stopRequested { false };

// Instructions between two looks at the stop request: often enough to stop
// an endless loop at once, seldom enough to cost nothing.
constexpr int kStopCheckInstructions = 1000;

using Clock = std::chrono::steady_clock;
// When the script running on this thread under a RunTimeLimit must end.
thread_local Clock::time_point t_deadline = Clock::time_point::max();
// The limit as the error says it; formatted beforehand, as the error leaves
// the hook without unwinding it.
thread_local char t_limitText[32] = "";

const std::string kTitle = "LUA: ";
const std::string kCompileError = "Compile error";
const std::string kExecutionError = "Execution error";
const std::string kErrorCalling = "Error calling";

// The text of the error object on top of the stack.
std::string ErrorText(lua_State* state)
{
    const int type = lua_type(state, -1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        return lua_tostring(state, -1);
    }
    return std::string("(the error object is a ") + luaL_typename(state, -1) + " value)";
}

// A script error in a call made every frame would fill the log: each error
// is said once for its place, then counted. Made on first use and never
// destroyed, so it outlives every caller; the end of the program says its
// counts.
OncePerObject& CallErrors()
{
    static OncePerObject* errors = new OncePerObject;
    return *errors;
}

void LogRepeatableError(const std::string& title, const std::string& text)
{
    CallErrors().Error(title + "\n" + text, title, text);
}

void LogCallError(const std::string& name, const std::string& text)
{
    LogRepeatableError(kTitle + kErrorCalling + " [" + name + "]", text);
}

// Runs a call into Lua through the binding layer. A failure is logged under
// the function's name and the stack is left as it was found, error message
// and pushed arguments included.
template <typename Call>
bool GuardedCall(const std::string& name, Call call)
{
    lua_State* state = g_state;
    if (state == nullptr) {
        LogCallError(name, "There is no Lua state");
        return false;
    }
    const int top = lua_gettop(state);
    try {
        call(state);
        return true;
    } catch (const luabind::error&) {
        LogCallError(name, ErrorText(state));
    } catch (const luabind::cast_failed&) {
        LogCallError(name, "The function's result has the wrong type");
    } catch (const std::exception& e) {
        LogCallError(name, e.what());
    }
    lua_settop(state, top);
    return false;
}

// Runs a call into Lua whose failure belongs to the caller: the failure is
// raised as a ScriptError with the Lua message, and the stack is left as it
// was found.
template <typename Call>
void RaisingCall(const std::string& name, Call call)
{
    lua_State* state = g_state;
    if (state == nullptr) {
        throw GUI::ScriptError("There is no Lua state to call " + name);
    }
    const int top = lua_gettop(state);
    std::string text;
    try {
        call(state);
        return;
    } catch (const luabind::error&) {
        text = ErrorText(state);
    } catch (const luabind::cast_failed&) {
        text = "The result of " + name + " has the wrong type";
    }
    lua_settop(state, top);
    throw GUI::ScriptError(text);
}

// How the layers, the GUI manager and the screen reach this host.
class HostLink : public GUI::ScriptLink {
public:
    void DoFile(const std::string& path) override { Script::DoFile(path); }
    void CallHandler(const std::string& function, const Message& message) override
    {
        CallLuaHandler(function, message);
    }
    void CallFunction(const std::string& function) override { CallLuaFunction(function); }
    void CallFunctionRaising(const std::string& function) override
    {
        RaisingCall(function, [&](lua_State* state) { luabind::call_function<void>(state, function.c_str()); });
    }
    int CallIntFunction(const std::string& function) override
    {
        int result = 0;
        RaisingCall(function,
            [&](lua_State* state) { result = luabind::call_function<int>(state, function.c_str()); });
        return result;
    }
    void CallFunctionWithInt(const std::string& function, int argument) override
    {
        RaisingCall(function,
            [&](lua_State* state) { luabind::call_function<void>(state, function.c_str(), argument); });
    }
    void LogCallError(const std::string& function, const std::string& text) override
    {
        ::LogCallError(function, text);
    }
};

HostLink g_hostLink;

void StopWhenAsked(lua_State* state, lua_Debug*)
{
    if (g_stopRequested) {
        luaL_error(state, "The script was stopped: the game is closing");
    }
}

// The same check for a script of a RunTimeLimit, which no other thread can
// stop: its own thread is the one it holds.
void StopAfterDeadline(lua_State* state, lua_Debug*)
{
    if (Clock::now() > t_deadline) {
        luaL_error(state, "The script was stopped: it ran for more than %s seconds", t_limitText);
    }
}

void OpenLibrary(lua_State* state, const char* name, lua_CFunction open)
{
    luaL_requiref(state, name, open, 1);
    lua_pop(state, 1);
}

} // namespace

namespace Script {

void CreateState()
{
    if (g_state != nullptr) {
        return;
    }
    lua_State* state = NewState();
    if (state == nullptr) {
        return;
    }
    g_state = state;
    GUI::SetScriptLink(&g_hostLink);
}

lua_State* NewState()
{
    lua_State* state = luaL_newstate();
    if (state == nullptr) {
        LogError(kTitle + "Out of memory", "The Lua state could not be created");
        return nullptr;
    }
    // The base library does not bring the coroutines along in this Lua.
    OpenLibrary(state, "_G", luaopen_base);
    OpenLibrary(state, LUA_COLIBNAME, luaopen_coroutine);
    OpenLibrary(state, LUA_STRLIBNAME, luaopen_string);
    OpenLibrary(state, LUA_MATHLIBNAME, luaopen_math);
    luabind::open(state);
    return state;
}

void CloseState()
{
    if (g_state == nullptr) {
        return;
    }
    GUI::SetScriptLink(nullptr);
    lua_close(g_state);
    g_state = nullptr;
    // The errors of the next state's scripts are their own.
    CallErrors().Forget();
}

lua_State* GetState() { return g_state; }

bool DoFile(const std::string& path)
{
    lua_State* state = g_state;
    if (state == nullptr) {
        LogError(kTitle + kCompileError, "File " + path + "\nThere is no Lua state");
        return false;
    }
    const std::string* title = &kCompileError;
    int status = luaL_loadfile(state, NativePath(path).c_str());
    if (status == LUA_OK) {
        title = &kExecutionError;
        status = lua_pcall(state, 0, 0, 0);
    }
    if (status != LUA_OK) {
        LogError(kTitle + *title, "File " + path + "\n" + ErrorText(state));
        lua_pop(state, 1);
        return false;
    }
    return true;
}

bool DoFileStoppable(const std::string& path)
{
    lua_State* state = g_state;
    if (state != nullptr) {
        lua_sethook(state, &StopWhenAsked, LUA_MASKCOUNT, kStopCheckInstructions);
    }
    const bool ran = DoFile(path);
    if (state != nullptr) {
        lua_sethook(state, nullptr, 0, 0);
    }
    return ran;
}

RunTimeLimit::RunTimeLimit(lua_State* state, double seconds)
    : m_state(state)
{
    std::snprintf(t_limitText, sizeof t_limitText, "%g", seconds);
    t_deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    if (m_state != nullptr) {
        lua_sethook(m_state, &StopAfterDeadline, LUA_MASKCOUNT, kStopCheckInstructions);
    }
}

RunTimeLimit::~RunTimeLimit()
{
    if (m_state != nullptr) {
        lua_sethook(m_state, nullptr, 0, 0);
    }
    t_deadline = Clock::time_point::max();
}

void RequestStop()
{
    g_stopRequested = true;
}

void ClearStopRequest()
{
    g_stopRequested = false;
}

void DoString(const std::string& code)
{
    const std::string title = kTitle + kErrorCalling + " DoString";
    lua_State* state = g_state;
    if (state == nullptr) {
        LogError(title, "There is no Lua state\nString: " + code);
        return;
    }
    int status = luaL_loadbuffer(state, code.data(), code.size(), code.c_str());
    if (status == LUA_OK) {
        status = lua_pcall(state, 0, 0, 0);
    }
    if (status != LUA_OK) {
        LogRepeatableError(title, ErrorText(state) + "\nString: " + code);
        lua_pop(state, 1);
    }
}

} // namespace Script

void CallLuaFunction(const std::string& name)
{
    GuardedCall(name, [&](lua_State* state) { luabind::call_function<void>(state, name.c_str()); });
}

void CallLuaHandler(const std::string& name, Message message)
{
    GuardedCall(name, [&](lua_State* state) { luabind::call_function<void>(state, name.c_str(), message); });
}

std::string CallLuaStringFunction(const std::string& name)
{
    std::string result;
    GuardedCall(name,
        [&](lua_State* state) { result = luabind::call_function<std::string>(state, name.c_str()); });
    return result;
}
