#include "gui/layer_services.h"

namespace GUI {

namespace {
// Plain pointers with constant initialisation, so they need no place among
// the ordered process-wide objects.
ScriptLink* g_scriptLink = nullptr;
LayerTextureLookup g_textureLookup = nullptr;
StartScriptRunningTest g_startScriptTest = nullptr;
} // namespace

void SetScriptLink(ScriptLink* link) { g_scriptLink = link; }
ScriptLink* GetScriptLink() { return g_scriptLink; }

void SetLayerTextureLookup(LayerTextureLookup lookup) { g_textureLookup = lookup; }

RectangleTexture* LookUpLayerTexture(const std::string& hashId)
{
    return g_textureLookup != nullptr ? g_textureLookup(hashId) : nullptr;
}

void SetStartScriptRunningTest(StartScriptRunningTest test) { g_startScriptTest = test; }

bool IsStartScriptRunning() { return g_startScriptTest != nullptr && g_startScriptTest(); }

} // namespace GUI
