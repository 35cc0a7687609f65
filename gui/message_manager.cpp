/*
 * Implements the global message queue as a deque used last-in first-out: putMessage appends at the
 * back and TakeNewest pops from the back.
 */
#include "gui/message_manager.h"

#include "engine/core/global_order.h"

namespace Core {

MessageManagerImpl MessageManager AQN_GLOBAL(MessageQueue);

void MessageManagerImpl::putMessage(const Message& message) { m_messages.push_back(message); }

Message MessageManagerImpl::TakeNewest()
{
    if (m_messages.empty()) {
        return Message();
    }
    // Copied out before pop_back destroys the element.
    Message newest = m_messages.back();
    m_messages.pop_back();
    return newest;
}

void MessageManagerImpl::Clear() { m_messages.clear(); }

} // namespace Core
