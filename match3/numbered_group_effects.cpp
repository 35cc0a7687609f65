/*
 * Gives particle effects numbers so the assembling grid can steer them. CreateEffect starts a
 * named effect in one of the level's groups, found through FindGroup, and files its handle under a
 * fresh id. The other per-effect calls look that id up and act only when it is found, so an
 * unknown or forgotten id does nothing.
 */
#include "match3/numbered_group_effects.h"

#include "effects/effect_observer.h"
#include "effects/particle_effect.h"

#include <iterator>

ParticleEffect* NumberedGroupEffects::FindNumbered(int effect) const
{
    const auto found = m_effects.find(effect);
    return found != m_effects.end() ? found->second.Get() : nullptr;
}

int NumberedGroupEffects::CreateEffect(const std::string& group, const std::string& name)
{
    // The numbers of ended effects are forgotten here, so the table stays
    // as small as the running effects.
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        it = it->second.IsRunning() ? std::next(it) : m_effects.erase(it);
    }
    ParticleEffectGroup* owner = FindGroup(group);
    if (owner == nullptr) {
        // A failed start answers 0, which never names an effect because ids start at 1.
        return 0;
    }
    ParticleEffectHandle handle = owner->StartEffect(name);
    if (!handle.IsRunning()) {
        return 0;
    }
    // Ids only grow and are never reused: the first effect gets 1 and the second 2, even after
    // effect 1 has ended.
    const int id = m_nextId++;
    m_effects.emplace(id, handle);
    return id;
}

void NumberedGroupEffects::ResetEffect(int effect)
{
    if (ParticleEffect* running = FindNumbered(effect)) {
        running->Reset();
    }
}

void NumberedGroupEffects::MoveEffect(int effect, const FPoint& position)
{
    if (ParticleEffect* running = FindNumbered(effect)) {
        running->posX = position.x;
        running->posY = position.y;
    }
}

void NumberedGroupEffects::FinishEffect(int effect)
{
    if (ParticleEffect* running = FindNumbered(effect)) {
        running->Finish();
    }
}

bool NumberedGroupEffects::IsLooping(int effect)
{
    ParticleEffect* running = FindNumbered(effect);
    // An id that is not found reads as not looping.
    return running != nullptr && running->IsLooping();
}

void NumberedGroupEffects::KillGroup(const std::string& group)
{
    if (ParticleEffectGroup* owner = FindGroup(group)) {
        owner->KillAll();
    }
}

void NumberedGroupEffects::DrawGroup(const std::string& group)
{
    if (ParticleEffectGroup* owner = FindGroup(group)) {
        owner->DrawAll();
    }
}
