/*
 * The observer owns every particle effect as an entry in a std::list, and groups keep raw pointers
 * into that list. CreateEffect copies a prototype, stores the entry and links it to its group.
 * Update advances only drawn effects, then RemoveFinished unlinks each departing entry from its
 * group before erasing it. On the group side, effects are drawn, paused and killed; Destroy kills
 * them and asks the observer to remove them, so they leave by the same path.
 */
#include "effects/effect_observer.h"

#include "effects/particle_manager.h"
#include "engine/core/global_order.h"

#include <algorithm>

namespace Core {

EffectObserver effectObserver AQN_GLOBAL(EffectObserver);

EffectObserver::EffectObserver()
    : IController("EffectObserver")
{
}

EffectObserver::EffectObserver(ParticleManager& prototypes)
    : IController("EffectObserver"),
      m_prototypes(&prototypes)
{
}

EffectObserver::~EffectObserver()
{
    // Unlinks entries from groups that outlive the observer, so no group keeps a pointer to a
    // freed entry.
    for (EffectObserverEntry& entry : m_entries) {
        if (entry.group != nullptr) {
            entry.group->Forget(&entry);
        }
    }
}

ParticleEffectHandle EffectObserver::CreateEffect(ParticleEffectGroup* group, const std::string& name)
{
    ParticleManager& prototypes = m_prototypes != nullptr ? *m_prototypes : particleManager;
    auto effect = std::make_shared<ParticleEffect>(prototypes.FindEffect(name));
    effect->Reset();
    effect->name = name;
    EffectObserverEntry entry;
    entry.name = name;
    // A looping effect gets 0, so it is never dropped as unseen; it leaves only when dead.
    entry.autoRemove = effect->IsLooping() ? 0 : 1;
    entry.effect = effect;
    entry.group = group;
    m_entries.push_back(std::move(entry));
    ++m_started;
    if (group != nullptr) {
        // The pointer stays valid because list nodes never move when other nodes are added or
        // erased.
        group->Add(&m_entries.back());
    }
    return ParticleEffectHandle(effect);
}

void EffectObserver::Update(float dt)
{
    for (EffectObserverEntry& entry : m_entries) {
        // Undrawn effects are not advanced; they freeze until drawn again.
        entry.wasDrawn = entry.drawn;
        if (entry.drawn) {
            entry.effect->Update(dt);
        }
    }
    RemoveFinished();
}

void EffectObserver::RemoveFinished()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const bool unseen = !it->drawn && !it->wasDrawn && it->autoRemove != 0;
        if (!it->effect->dead && !unseen) {
            ++it;
            continue;
        }
        if (it->group != nullptr) {
            // Unlinking comes before the erase, so the group never holds a pointer to a freed
            // node.
            it->group->Forget(&*it);
        }
        it = m_entries.erase(it);
    }
}

std::vector<std::string> EffectObserver::GetRunningEffectNames() const
{
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const EffectObserverEntry& entry : m_entries) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace Core

ParticleEffectGroup::ParticleEffectGroup(Core::EffectObserver& observer)
    : m_observer(observer)
{
}

ParticleEffectGroup::~ParticleEffectGroup()
{
    if (!m_entries.empty()) {
        // Destroy needs the observer, which the group only refers to.
        Destroy();
    }
}

ParticleEffectHandle ParticleEffectGroup::StartEffect(const std::string& name)
{
    return m_observer.CreateEffect(this, name);
}

void ParticleEffectGroup::DrawAll()
{
    for (EffectObserverEntry* entry : m_entries) {
        entry->effect->Draw();
        entry->drawn = true;
    }
}

void ParticleEffectGroup::KillAll()
{
    for (EffectObserverEntry* entry : m_entries) {
        entry->effect->dead = true;
    }
}

void ParticleEffectGroup::PauseAll()
{
    for (EffectObserverEntry* entry : m_entries) {
        entry->effect->paused = true;
    }
}

void ParticleEffectGroup::ResumeAll()
{
    for (EffectObserverEntry* entry : m_entries) {
        entry->effect->paused = false;
    }
}

void ParticleEffectGroup::Destroy()
{
    KillAll();
    m_observer.RemoveFinished();
    // After KillAll, RemoveFinished has already made this group forget each of its entries; the
    // swap with an empty vector also frees the vector's capacity.
    std::vector<EffectObserverEntry*>().swap(m_entries);
}

void ParticleEffectGroup::Forget(const EffectObserverEntry* entry)
{
    // Drops every copy of the pointer.
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), entry), m_entries.end());
}

std::unique_ptr<GUI::WidgetEffectGroup> MakeParticleEffectGroup()
{
    return std::make_unique<ParticleEffectGroup>();
}

std::vector<std::string> RunningParticleEffectNames()
{
    return Core::effectObserver.GetRunningEffectNames();
}
