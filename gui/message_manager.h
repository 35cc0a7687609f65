#pragma once

#include "gui/message.h"

#include <cstddef>
#include <deque>

namespace Core {

// The one message queue between the program, the widgets and the top
// layer's script handler. Messages are appended at the end and taken from the
// end, so the newest is handled first; a message posted while the queue is
// being emptied is taken before the older ones that remain.
class MessageManagerImpl {
public:
    // Appends a copy, which shares the argument's variable set.
    void putMessage(const Message& message);
    // Removes and returns the last message; an empty queue gives an empty
    // message.
    Message TakeNewest();
    std::size_t GetSize() const { return m_messages.size(); }
    bool IsEmpty() const { return m_messages.empty(); }
    void Clear();

private:
    std::deque<Message> m_messages;
};

// The global queue (Lua "MessageManager").
extern MessageManagerImpl MessageManager;

} // namespace Core
