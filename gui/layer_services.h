#pragma once

// What the layers and the GUI manager need of the program around them, kept
// to the few operations they call: the Lua host (gui/script/, a library of
// its own), the background pictures of the resource manager and the
// application's start-script flag (gui/links.h). The program installs the
// real ones at start-up; tests install fakes. With nothing installed a layer
// draws no background and never holds its messages back.

#include "gui/links.h"

#include <stdexcept>
#include <string>

class Message;
class RectangleTexture;

namespace GUI {

// A Lua call that failed, carrying the Lua error message. Raised by the
// calls whose failure belongs to their caller (a script that called the
// program, which then sees a Lua error with this text).
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the GUI reaches the Lua host. DoFile, CallHandler and CallFunction
// report their own errors; the calls with an integer raise ScriptError.
// The default bodies are those of a link that runs no functions.
class ScriptLink {
public:
    virtual ~ScriptLink() = default;
    // Loads and runs a Lua file.
    virtual void DoFile(const std::string& path) = 0;
    // Calls the Lua global function of that name with a copy of the message.
    virtual void CallHandler(const std::string& function, const Message& message) = 0;
    // Calls the Lua global function with no arguments, dropping its results.
    virtual void CallFunction(const std::string& function);
    // The same, for a caller that must know whether it worked: a failure
    // is raised as ScriptError with the Lua message, and nothing is logged.
    virtual void CallFunctionRaising(const std::string& function);
    // Calls the Lua global function with no arguments for an integer result.
    virtual int CallIntFunction(const std::string& function);
    // Calls the Lua global function with one integer.
    virtual void CallFunctionWithInt(const std::string& function, int argument);
    // Writes the log line of a failed call the way the host writes its own.
    virtual void LogCallError(const std::string& function, const std::string& text);
};

// Null (the default) leaves includes unrun and handler calls logged as
// failed.
void SetScriptLink(ScriptLink* link);
ScriptLink* GetScriptLink();

// The calls of ScriptLink through the installed link; without one they
// behave as the default bodies: a logged call does nothing but log, a call
// that raises raises.
void CallScriptFunction(const std::string& function);
void CallScriptFunctionRaising(const std::string& function);
int CallScriptIntFunction(const std::string& function);
void CallScriptFunctionWithInt(const std::string& function, int argument);
void LogScriptCallError(const std::string& function, const std::string& text);

// The resource manager's picture of an id as written in the file, "#"
// included; null when there is none (the lookup reports the miss itself).
// The pictures stay the resource manager's.
using LayerTextureLookup = RectangleTexture* (*)(const std::string& hashId);
void SetLayerTextureLookup(LayerTextureLookup lookup);
RectangleTexture* LookUpLayerTexture(const std::string& hashId);

} // namespace GUI
