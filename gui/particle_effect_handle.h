#pragma once

#include <memory>
#include <utility>

struct ParticleEffect;

// A running particle effect as the one who started it keeps it. The effect
// observer owns the effect and deletes it once it has died, whatever its
// starters still hold; the handle then finds nothing, so that moving,
// resetting or finishing an effect that is gone does nothing.
class ParticleEffectHandle {
public:
    ParticleEffectHandle() = default;
    explicit ParticleEffectHandle(std::weak_ptr<ParticleEffect> effect) : m_effect(std::move(effect)) {}

    // The effect while it runs, else null. Use it at once: the observer's
    // next update may delete the effect.
    ParticleEffect* Get() const { return m_effect.lock().get(); }
    bool IsRunning() const { return !m_effect.expired(); }

private:
    std::weak_ptr<ParticleEffect> m_effect;
};
