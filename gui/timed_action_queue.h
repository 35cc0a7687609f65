#pragma once

#include <map>

// Callbacks run after a delay in scaled frame time, so a delay stretches with
// the time scale and stops while the game is paused. Actions that expire in
// the same update run in the order they were scheduled.
class TimedActionQueue {
public:
    using Callback = void (*)(void* value);

    // Schedules callback(value) after ms milliseconds; returns the action's
    // id. Ids grow and are never reused, Clear included.
    int AddCallback(Callback callback, void* value, int ms);
    // dt: seconds of scaled frame time. An action added by a callback during
    // the update has a larger id, so this same pass reaches it and already
    // counts this dt against it.
    void Update(float dt);
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }
    // Drops every pending action. Called by a callback during an update, the
    // dropped actions neither count down nor run for the rest of that pass
    // and are removed when it ends; actions scheduled after the Clear stay.
    void Clear();

private:
    struct TimedAction {
        Callback callback;
        void* value;
        float remaining;
    };

    std::map<int, TimedAction> m_entries;
    int m_nextId = 1;
    bool m_paused = false;
    bool m_updating = false;
    // During an update: the actions with an id below this were cleared.
    int m_clearedBelow = 0;
};

// The global queue, advanced once a frame by the frame loop.
extern TimedActionQueue delayedActions;
