#pragma once

#include "gui/message.h"

#include <string>

struct lua_State;

// The program's one Lua state and the ways the program runs Lua in it. Every
// way catches its own errors and writes them to the log with a title that
// begins "LUA: "; no Lua error ever reaches the caller. An error of a call or
// a string that comes again from the same place (a per-frame call) is written
// once and then counted, as OncePerObject says. The state is used by one
// thread at a time.
namespace Script {

// Creates the state with the base library (coroutines included), the string
// and math libraries and the binding layer, and makes it the GUI's script
// host. Nothing else is opened: scripts have no table, io, os, package or
// debug library. A state that exists already is kept.
void CreateState();
// A state of its own, with what CreateState opens and nothing more, for
// code that runs scripts apart from the program's (a movie player); null
// when there is no memory for it. The caller closes it.
lua_State* NewState();
// Registers the GUI's classes, functions and global objects, and those of
// the layers below it; once, right after CreateState. The program registers
// the classes above the GUI too (game/script_bindings.h).
void RegisterBindings();
// The program keeps its state for the whole run; tests and tools that want
// a fresh one close the old one first.
void CloseState();
// Null before CreateState.
lua_State* GetState();

// Loads and runs a Lua file; false when it did not compile or ended with
// an error (logged).
bool DoFile(const std::string& path);
// The same, for a file that runs on a thread of its own while another
// thread may ask it to stop (RequestStop): the script is then ended with an
// error at its next few hundred instructions, which DoFile logs as any other.
bool DoFileStoppable(const std::string& path);
// Asks the file that DoFileStoppable runs to stop; from any thread. The
// request holds until ClearStopRequest, so a request made just before the
// file starts is not lost.
void RequestStop();
void ClearStopRequest();

// While it lives, a script that runs in the state on this thread is ended
// with an error, as a stopped file is, once it has run for longer than the
// given seconds: a script that never returns cannot freeze the thread that
// called it. For states whose scripts the main loop calls.
class RunTimeLimit {
public:
    RunTimeLimit(lua_State* state, double seconds);
    ~RunTimeLimit();
    RunTimeLimit(const RunTimeLimit&) = delete;
    RunTimeLimit& operator=(const RunTimeLimit&) = delete;

private:
    lua_State* m_state;
};
// Runs Lua source text; the text is also the chunk's name in messages.
void DoString(const std::string& code);

} // namespace Script

// Calls a Lua global function with no arguments and drops its results.
void CallLuaFunction(const std::string& name);
// Calls a Lua global function with the message (a copy that Lua owns).
void CallLuaHandler(const std::string& name, Message message);
// Calls a Lua global function with no arguments for its text result; empty
// when the call fails or the result is not a text.
std::string CallLuaStringFunction(const std::string& name);
