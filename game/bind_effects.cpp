#include "game/script_bindings.h"

#include "effects/particle_effect.h"
#include "gui/particle_effect_handle.h"

#include <luabind/luabind.hpp>

namespace {

// A script may keep an "Effect" after its effect died and the observer
// deleted it: it then reads 0 and changes nothing.
float GetPosX(const ParticleEffectHandle& handle)
{
    const ParticleEffect* effect = handle.Get();
    return effect != nullptr ? effect->posX : 0.0f;
}

float GetPosY(const ParticleEffectHandle& handle)
{
    const ParticleEffect* effect = handle.Get();
    return effect != nullptr ? effect->posY : 0.0f;
}

void SetPosX(ParticleEffectHandle& handle, float x)
{
    if (ParticleEffect* effect = handle.Get()) {
        effect->posX = x;
    }
}

void SetPosY(ParticleEffectHandle& handle, float y)
{
    if (ParticleEffect* effect = handle.Get()) {
        effect->posY = y;
    }
}

void ResetEffect(ParticleEffectHandle& handle)
{
    if (ParticleEffect* effect = handle.Get()) {
        effect->Reset();
    }
}

} // namespace

namespace Script {

void RegisterEffectClass(lua_State* state)
{
    using luabind::class_;
    // clang-format off
    luabind::module(state)[
        class_<ParticleEffectHandle>("Effect")
            .property("posX", &GetPosX, &SetPosX)
            .property("posY", &GetPosY, &SetPosY)
            .def("Reset", &ResetEffect)
    ];
    // clang-format on
}

} // namespace Script
