#pragma once

// What the layers and the GUI manager need of the program around them, kept
// to the few operations they call: the Lua host (which lives in a library
// above this one), the background pictures of the resource manager and the
// application's start-script flag. The program installs the real ones at
// start-up; tests install fakes. With nothing installed a layer draws no
// background and never holds its messages back.

#include <string>

class Message;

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

// A background picture as a layer draws it. The pictures belong to whoever
// hands them out and live as long as the layers.
class LayerPicture {
public:
    virtual ~LayerPicture() = default;
    // Makes it the device's current texture.
    virtual void Bind() = 0;
    // Binds it and draws it at (0, 0) at its own size.
    virtual void Draw() = 0;
    virtual int GetPictureHeight() const = 0;
    // The width of the texture that holds it, a power of two.
    virtual int GetTextureWidth() const = 0;
};

// Looks a picture up by its id as written in the file, "#" included; null
// when there is none (the lookup reports the miss itself).
using LayerPictureLookup = LayerPicture* (*)(const std::string& id);
void SetLayerPictureLookup(LayerPictureLookup lookup);
LayerPicture* LookUpLayerPicture(const std::string& id);

// Whether the application is running its start script, during which the top
// layer's messages wait in the queue.
using StartScriptRunningTest = bool (*)();
void SetStartScriptRunningTest(StartScriptRunningTest test);
bool IsStartScriptRunning();

} // namespace GUI
