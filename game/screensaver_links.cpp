/*
 * Lets the game state's screensaver drive the GUI, the message queue, the resource manager and the
 * rain. State messages become GUI messages field by field (publisher, data, integer), and a
 * widget's query reply is copied back the same way. Layers are found through the stored lookup,
 * which the default constructor points at the GUI manager and the other constructor takes from its
 * caller. The rest passes through to the program's globals.
 */
#include "game/screensaver_links.h"

#include "effects/rain.h"
#include "engine/resources/resource_manager.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/message.h"
#include "gui/message_manager.h"
#include "gui/widget.h"

#include <utility>

namespace {

Message ToMessage(const StateMessage& message)
{
    // QueryWidget copies a reply back in this same field order.
    return Message(message.publisher, message.data, message.integer);
}

} // namespace

ProgramScreensaverLinks::ProgramScreensaverLinks()
    : m_lookup([](const std::string& name) { return Core::guiManager.getLayer(name); })
{
}

ProgramScreensaverLinks::ProgramScreensaverLinks(LayerLookup lookup)
    : m_lookup(std::move(lookup))
{
}

bool ProgramScreensaverLinks::HasLayer(const std::string& layer)
{
    return m_lookup(layer) != nullptr;
}

bool ProgramScreensaverLinks::QueryWidget(const std::string& layer, const std::string& widget,
    const StateMessage& query, StateMessage& answer)
{
    Layer* found = m_lookup(layer);
    Widget* target = found != nullptr ? found->getWidget(widget) : nullptr;
    // A missing layer or widget gives false and leaves answer as it was.
    if (target == nullptr) {
        return false;
    }
    const Message reply = target->QueryState(ToMessage(query));
    // answer is only written once the widget has replied.
    answer = { reply.getPublisher(), reply.getData(), reply.getIntegerParam() };
    return true;
}

bool ProgramScreensaverLinks::SendToWidget(const std::string& layer, const std::string& widget,
    const StateMessage& message)
{
    Layer* found = m_lookup(layer);
    Widget* target = found != nullptr ? found->getWidget(widget) : nullptr;
    if (target == nullptr) {
        return false;
    }
    target->AcceptMessage(ToMessage(message));
    return true;
}

void ProgramScreensaverLinks::PutMessage(const StateMessage& message)
{
    // Goes to the message queue, not to a widget directly.
    Core::MessageManager.putMessage(ToMessage(message));
}

void ProgramScreensaverLinks::UploadResourceGroup(const std::string& group)
{
    Core::g_resourceManager.UploadResourceGroup(group);
}

void ProgramScreensaverLinks::ReleaseResourceGroup(const std::string& group)
{
    Core::g_resourceManager.ReleaseResourceGroup(group);
}

void ProgramScreensaverLinks::SetRainEnabled(bool enabled)
{
    rain.enabled = enabled;
}

void ProgramScreensaverLinks::SetRainBoltRange(int yMin, int yMax)
{
    // Both bounds are stored as given.
    rain.boltYMin = yMin;
    rain.boltYMax = yMax;
}

void ProgramScreensaverLinks::ResetRainLightning()
{
    rain.ResetLightning();
}
