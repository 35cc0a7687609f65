/*
 * Keeps a scene's particle effect groups in a map keyed by name, each group owned here and built
 * on the given observer. Groups must be added before effects can be started in them by name.
 * Starting in an unknown group returns an empty handle and logs once per group name. The pause,
 * resume and kill calls walk every group in the map's name order.
 */
#include "hidden/ispy_effect_groups.h"

#include "effects/effect_observer.h"
#include "engine/system/log.h"


ISpyEffectGroups::ISpyEffectGroups()
    : ISpyEffectGroups(Core::effectObserver)
{
}

ISpyEffectGroups::ISpyEffectGroups(Core::EffectObserver& observer)
    : m_observer(observer)
{
}

ISpyEffectGroups::~ISpyEffectGroups() = default;

ParticleEffectGroup& ISpyEffectGroups::Add(const std::string& name)
{
    // operator[] makes an empty slot for a new name, which is filled here; an existing name keeps
    // its group and effects.
    std::unique_ptr<ParticleEffectGroup>& group = m_groups[name];
    if (!group) {
        group = std::make_unique<ParticleEffectGroup>(m_observer);
    }
    return *group;
}

ParticleEffectGroup* ISpyEffectGroups::Find(const std::string& name) const
{
    // find does not insert, so looking up an unknown name leaves the map unchanged.
    const auto found = m_groups.find(name);
    return found != m_groups.end() ? found->second.get() : nullptr;
}

ParticleEffectHandle ISpyEffectGroups::StartEffect(const std::string& group, const std::string& effect)
{
    if (ParticleEffectGroup* owner = Find(group)) {
        return owner->StartEffect(effect);
    }
    // m_missingReported remembers each unknown group name, so repeated starts in the same group
    // log only the first time.
    if (!m_missingReported[group]) {
        m_missingReported[group] = true;
        LogError("Effect groups", "no group " + group + " for the effect " + effect);
    }
    return ParticleEffectHandle();
}

void ISpyEffectGroups::PauseAll()
{
    for (auto& group : m_groups) {
        group.second->PauseAll();
    }
}

void ISpyEffectGroups::ResumeAll()
{
    for (auto& group : m_groups) {
        group.second->ResumeAll();
    }
}

void ISpyEffectGroups::KillAll()
{
    for (auto& group : m_groups) {
        group.second->KillAll();
    }
}
