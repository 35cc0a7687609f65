#pragma once

#include "gui/controller.h"

#include <list>

namespace Core {

// The controller kernel. It owns every controller handed to it and deletes
// it once it is killed or finished. A new controller waits on the pending
// list until the next Flush, where it gets one Update(0); from then on it is
// updated in two identical passes every frame with the same dt.
class ControllerManager {
public:
    ControllerManager() = default;
    // Frees only the lists: controllers still held at the end of the run are
    // left to the process's end (some are parts of longer-lived objects).
    ~ControllerManager() = default;

    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;

    // Takes ownership; the controller starts at the next Flush. Null, and a
    // controller the kernel already holds (pending or running), are logged
    // and left out.
    void addController(IController* controller);
    // Takes a controller out of both lists without deleting it, for an
    // owner that keeps its controller inside itself and goes away first.
    // Not for use while the kernel updates.
    void RemoveController(IController* controller);
    // Deletes every controller still held, pending or running, without a
    // last update: the end of a run, whose controllers act on layers and
    // widgets that go with it. Owners that keep a controller inside
    // themselves take it out first (RemoveController).
    void DeleteAll();
    // Whether controllers are waiting for a Flush.
    bool IsPendingAdded() const { return !m_pending.empty(); }
    // Gives each controller pending at the call one Update(0), in order, and
    // appends them to the active list. Controllers added meanwhile wait for
    // the next Flush.
    void Flush();
    // Empties the debug watch list, then two passes over the active list.
    void Update(float dt);

    const std::list<IController*>& GetActiveControllers() const { return m_active; }

private:
    void Pass(float dt);

    std::list<IController*> m_active;
    std::list<IController*> m_pending;
};

// The global kernel (Lua "kernel").
extern ControllerManager kernel;

} // namespace Core
