#include "gui/controller_manager.h"

#include "engine/core/global_order.h"
#include "engine/system/log.h"
#include "gui/debug_values.h"

#include <algorithm>

namespace Core {

ControllerManager kernel AQN_GLOBAL(ControllerKernel);

void ControllerManager::addController(IController* controller)
{
    // A script may hand over nil (a type the factory did not know gives
    // one) or a controller it handed over before: the first would be called
    // at the next flush, the second deleted twice.
    if (controller == nullptr) {
        LogError("Controller kernel", "addController: no controller (nil); nothing is added");
        return;
    }
    const auto held = [controller](const std::list<IController*>& list) {
        return std::find(list.begin(), list.end(), controller) != list.end();
    };
    if (held(m_pending) || held(m_active)) {
        LogError("Controller kernel",
            "addController: the controller \"" + controller->name + "\" is already running; it is not added again");
        return;
    }
    m_pending.push_back(controller);
}

void ControllerManager::RemoveController(IController* controller)
{
    m_pending.remove(controller);
    m_active.remove(controller);
}

void ControllerManager::DeleteAll()
{
    // A destructor may hand over a controller of its own: that one goes too.
    while (!m_active.empty() || !m_pending.empty()) {
        std::list<IController*> held;
        held.splice(held.end(), m_active);
        held.splice(held.end(), m_pending);
        for (IController* controller : held) {
            delete controller;
        }
    }
}

void ControllerManager::Flush()
{
    // A controller's first update may add further controllers; they belong
    // to the next flush, so take the current ones out first.
    std::list<IController*> starting;
    starting.splice(starting.end(), m_pending);
    for (IController* controller : starting) {
        controller->Update(0.0f);
    }
    m_active.splice(m_active.end(), starting);
}

void ControllerManager::Update(float dt)
{
    ClearDebugValues();
    Pass(dt);
    Pass(dt);
}

void ControllerManager::Pass(float dt)
{
    for (auto it = m_active.begin(); it != m_active.end();) {
        IController* controller = *it;
        if (controller->killed || controller->IsFinished()) {
            it = m_active.erase(it);
            delete controller;
        } else {
            if (!controller->paused) {
                controller->Update(dt);
            }
            ++it;
        }
    }
}

} // namespace Core
