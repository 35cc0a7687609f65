#include "gui/controller_manager.h"

#include "engine/core/global_order.h"
#include "gui/debug_values.h"

namespace Core {

ControllerManager kernel AQN_GLOBAL(ControllerKernel);

void ControllerManager::addController(IController* controller)
{
    m_pending.push_back(controller);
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
