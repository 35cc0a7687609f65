#include "effects/effect_observer.h"

#include "engine/core/global_order.h"

namespace Core {

EffectObserver effectObserver AQN_GLOBAL(EffectObserver);

EffectObserver::EffectObserver()
    : IController("EffectObserver")
{
}

void EffectObserver::Update(float) {}

std::vector<std::string> EffectObserver::GetRunningEffectNames() const
{
    return {};
}

} // namespace Core
