#pragma once

#include "gui/particle_effect_handle.h"
#include "match3/numbered_group_effects.h"

#include <map>
#include <memory>
#include <string>

class ParticleEffectGroup;

namespace Core {
class EffectObserver;
}

// A scene's particle effects in named groups, which the scene draws, pauses,
// resumes and kills together: the hidden-object levels' groups, which their
// items, crystal and assembling start effects in by name, and the help
// screen's. The assembling grid reaches its effects by number in them.
class ISpyEffectGroups : public NumberedGroupEffects {
public:
    // Effects run on the program's observer unless a test gives its own.
    ISpyEffectGroups();
    explicit ISpyEffectGroups(Core::EffectObserver& observer);
    ~ISpyEffectGroups() override;
    ISpyEffectGroups(const ISpyEffectGroups&) = delete;
    ISpyEffectGroups& operator=(const ISpyEffectGroups&) = delete;

    // An empty group of the name; a name already there keeps its group.
    ParticleEffectGroup& Add(const std::string& name);
    // Null for a name never added.
    ParticleEffectGroup* Find(const std::string& name) const;
    // A running copy of the named effect in the group; nothing, with a log
    // line the first time, for a group never added.
    ParticleEffectHandle StartEffect(const std::string& group, const std::string& effect);

    // Every group, in name order.
    void PauseAll();
    void ResumeAll();
    void KillAll();

protected:
    ParticleEffectGroup* FindGroup(const std::string& name) const override { return Find(name); }

private:
    Core::EffectObserver& m_observer;
    std::map<std::string, std::unique_ptr<ParticleEffectGroup>> m_groups;
    std::map<std::string, bool> m_missingReported;
};
