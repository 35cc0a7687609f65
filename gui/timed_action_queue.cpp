#include "gui/timed_action_queue.h"

#include "engine/core/global_order.h"

TimedActionQueue delayedActions AQN_GLOBAL(DelayedActions);

int TimedActionQueue::AddCallback(Callback callback, void* value, int ms)
{
    const int id = m_nextId++;
    m_entries[id] = TimedAction{callback, value, static_cast<float>(ms) * 0.001f};
    return id;
}

void TimedActionQueue::Update(float dt)
{
    if (m_paused) {
        return;
    }
    m_updating = true;
    // Callbacks may add entries (a map insertion keeps this iterator valid,
    // and a larger id lies ahead of it) and may ask for a Clear, which waits
    // for the end of the pass; nothing else removes entries meanwhile.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first < m_clearedBelow) {
            ++it;
            continue;
        }
        TimedAction& action = it->second;
        action.remaining -= dt;
        if (action.remaining <= 0.0f) {
            action.callback(action.value);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    m_updating = false;
    if (m_clearedBelow > 0) {
        m_entries.erase(m_entries.begin(), m_entries.lower_bound(m_clearedBelow));
        m_clearedBelow = 0;
    }
}

void TimedActionQueue::Clear()
{
    if (m_updating) {
        m_clearedBelow = m_nextId;
    } else {
        m_entries.clear();
    }
}
