/*
 * Keeps the installed Lua link, texture lookup and start-script test as file-level pointers and
 * routes the free Call functions through the link. Without an installed link those calls use a
 * fallback that only reports the missing host. ScriptLink's default bodies log or raise
 * ScriptError with the same text, so a link may override only the calls it serves. GetScriptLink
 * returns the raw pointer, null when nothing is installed.
 */
#include "gui/layer_services.h"

#include "engine/system/log.h"

namespace GUI {

namespace {
// Plain pointers with constant initialisation, so they need no place among
// the ordered process-wide objects.
ScriptLink* g_scriptLink = nullptr;
LayerTextureLookup g_textureLookup = nullptr;
StartScriptRunningTest g_startScriptTest = nullptr;

std::string NoHostText(const std::string& function) { return "No Lua host to call " + function; }

// The link in use while none is installed: every call reports that there
// is no Lua host.
class NoHostLink : public ScriptLink {
public:
    void DoFile(const std::string& path) override { LogError("LUA: ", NoHostText(path)); }
    void CallHandler(const std::string& function, const Message&) override
    {
        LogCallError(function, NoHostText(function));
    }
};

ScriptLink& TheLink()
{
    // Built on first use and used only while no link is installed.
    static NoHostLink noHost;
    return g_scriptLink != nullptr ? *g_scriptLink : noHost;
}

} // namespace

void ScriptLink::CallFunction(const std::string& function) { LogCallError(function, NoHostText(function)); }

void ScriptLink::CallFunctionRaising(const std::string& function) { throw ScriptError(NoHostText(function)); }

// There is no integer to give back without a host, so the default raises.
int ScriptLink::CallIntFunction(const std::string& function) { throw ScriptError(NoHostText(function)); }

void ScriptLink::CallFunctionWithInt(const std::string& function, int)
{
    throw ScriptError(NoHostText(function));
}

void ScriptLink::LogCallError(const std::string& function, const std::string& text)
{
    LogError("LUA: Error calling [" + function + "]", text);
}

// Only the pointer is kept; the link stays its installer's.
void SetScriptLink(ScriptLink* link) { g_scriptLink = link; }
ScriptLink* GetScriptLink() { return g_scriptLink; }

void CallScriptFunction(const std::string& function) { TheLink().CallFunction(function); }

void CallScriptFunctionRaising(const std::string& function) { TheLink().CallFunctionRaising(function); }

int CallScriptIntFunction(const std::string& function) { return TheLink().CallIntFunction(function); }

void CallScriptFunctionWithInt(const std::string& function, int argument)
{
    TheLink().CallFunctionWithInt(function, argument);
}

void LogScriptCallError(const std::string& function, const std::string& text)
{
    // Goes through the link, so an installed host writes the line in its own form.
    TheLink().LogCallError(function, text);
}

void SetLayerTextureLookup(LayerTextureLookup lookup) { g_textureLookup = lookup; }

RectangleTexture* LookUpLayerTexture(const std::string& hashId)
{
    // With no lookup installed every layer gets null, so it draws no background.
    return g_textureLookup != nullptr ? g_textureLookup(hashId) : nullptr;
}

void SetStartScriptRunningTest(StartScriptRunningTest test) { g_startScriptTest = test; }

// Without a test installed the queue is never held back.
bool IsStartScriptRunning() { return g_startScriptTest != nullptr && g_startScriptTest(); }

} // namespace GUI
