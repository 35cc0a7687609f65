#pragma once

// What the layers and the GUI manager need of the program around them, kept
// to the few operations they call: the Lua host (which lives in a library
// above this one), the background pictures of the resource manager and the
// application's start-script flag. The program installs the real ones at
// start-up; tests install fakes. With nothing installed a layer draws no
// background and never holds its messages back.

#include <string>

class Message;
class RectangleTexture;

namespace GUI {

// How the GUI reaches the Lua host. Both calls report their own errors.
class ScriptLink {
public:
    virtual ~ScriptLink() = default;
    // Loads and runs a Lua file.
    virtual void DoFile(const std::string& path) = 0;
    // Calls the Lua global function of that name with a copy of the message.
    virtual void CallHandler(const std::string& function, const Message& message) = 0;
};

// Null (the default) leaves includes unrun and handler calls logged as
// failed.
void SetScriptLink(ScriptLink* link);
ScriptLink* GetScriptLink();

// The resource manager's picture of an id as written in the file, "#"
// included; null when there is none (the lookup reports the miss itself).
// The pictures stay the resource manager's.
using LayerTextureLookup = RectangleTexture* (*)(const std::string& hashId);
void SetLayerTextureLookup(LayerTextureLookup lookup);
RectangleTexture* LookUpLayerTexture(const std::string& hashId);

// Whether the application is running its start script, during which the top
// layer's messages wait in the queue.
using StartScriptRunningTest = bool (*)();
void SetStartScriptRunningTest(StartScriptRunningTest test);
bool IsStartScriptRunning();

} // namespace GUI
