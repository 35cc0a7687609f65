#include "gui/layer_services.h"

namespace GUI {

namespace {
// Plain pointers with constant initialisation, so they need no place among
// the ordered process-wide objects.
ScriptLink* g_scriptLink = nullptr;
LayerPictureLookup g_pictureLookup = nullptr;
StartScriptRunningTest g_startScriptTest = nullptr;
} // namespace

void SetScriptLink(ScriptLink* link) { g_scriptLink = link; }
ScriptLink* GetScriptLink() { return g_scriptLink; }

void SetLayerPictureLookup(LayerPictureLookup lookup) { g_pictureLookup = lookup; }

LayerPicture* LookUpLayerPicture(const std::string& id)
{
    return g_pictureLookup != nullptr ? g_pictureLookup(id) : nullptr;
}

void SetStartScriptRunningTest(StartScriptRunningTest test) { g_startScriptTest = test; }

bool IsStartScriptRunning() { return g_startScriptTest != nullptr && g_startScriptTest(); }

} // namespace GUI
