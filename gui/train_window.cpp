/*
 * Opens a tutorial window. The layer and its "TrainWindow" are looked up before anything changes,
 * so a missing one is only logged. Then the main layer's field or map drops its hover state, the
 * layer is pushed and the window gets its setup messages.
 */
#include "gui/train_window.h"

#include "engine/system/log.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/message.h"
#include "gui/screen.h"

namespace {

const char kWindowName[] = "TrainWindow";

} // namespace

void ShowTrainWindow(const std::string& layerName, const std::string& textId)
{
    Layer* layer = Core::guiManager.getLayer(layerName);
    Widget* window = layer != nullptr ? layer->getWidget(kWindowName) : nullptr;
    if (window == nullptr) {
        LogError("ShowTrainWindow",
            layer == nullptr ? "no layer \"" + layerName + "\"" : "layer \"" + layerName + "\" has no TrainWindow");
        return;
    }
    if (Layer* top = Core::screen.GetMainLayer()) {
        // Only the first of the two names found gets the message. A main layer with neither, or no
        // main layer, is left alone.
        for (const char* name : { "GameField", "Map" }) {
            if (top->IsWidgetExists(name)) {
                top->getWidget(name)->AcceptMessage(Message("OnShowWindow"));
                break;
            }
        }
    }
    Core::screen.pushLayer(layer);
    window->AcceptMessage(Message("Init"));
    if (!textId.empty()) {
        window->AcceptMessage(Message("SetTextId", textId));
    }
}
