#pragma once

#include "artefacts/links.h"
#include "gui/particle_effect_handle.h"

#include <map>
#include <string>

class ParticleEffectGroup;
struct ParticleEffect;

// A level's named effect groups as the assembling grid starts, moves and
// ends its effects in them, by number: the match-3 field's and the
// hidden-object levels'. A level says where its groups are.
class NumberedGroupEffects : public AssemblingEffectLinks {
public:
    int CreateEffect(const std::string& group, const std::string& name) override;
    void ResetEffect(int effect) override;
    void MoveEffect(int effect, const FPoint& position) override;
    void FinishEffect(int effect) override;
    bool IsLooping(int effect) override;
    void KillGroup(const std::string& group) override;
    void DrawGroup(const std::string& group) override;

protected:
    // The level's group of that name; null when it has none.
    virtual ParticleEffectGroup* FindGroup(const std::string& name) const = 0;

private:
    ParticleEffect* FindNumbered(int effect) const;

    std::map<int, ParticleEffectHandle> m_effects;
    int m_nextId = 1;
};
