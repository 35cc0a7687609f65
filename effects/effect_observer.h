#pragma once

#include "gui/controller.h"
#include "gui/particle_effect_handle.h"
#include "gui/widget_services.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

struct ParticleEffect;
class ParticleEffectGroup;
class ParticleManager;

// One running effect of the observer.
struct EffectObserverEntry {
    std::string name; // as asked for
    // 1 when the effect ends by itself, 0 for a looping one.
    int autoRemove = 0;
    // The observer is the only owner; the handles of its starters only
    // watch it, so they find nothing once the entry is gone.
    std::shared_ptr<ParticleEffect> effect;
    ParticleEffectGroup* group = nullptr; // the owner's group, not owned
    bool drawn = true; // set by every draw through the group
    bool wasDrawn = true; // `drawn` at the previous update
};

namespace Core {

// The one controller that owns every running particle effect and advances
// it with every pass of the controller kernel. The frame loop hands it to the
// kernel before the first frame; it never finishes, so the kernel keeps it
// for the whole run.
class EffectObserver : public IController {
public:
    // Copies the program's particle manager's prototypes, or those of the
    // manager given.
    EffectObserver();
    explicit EffectObserver(ParticleManager& prototypes);
    // Frees the effects left at the end of the run; their groups forget them.
    ~EffectObserver() override;

    // A copy of the named prototype (an effect without emitters, which ends
    // by itself, when no file defines the name; the lookup logs that),
    // reset and named, appended to the observer and to the group when there
    // is one.
    ParticleEffectHandle CreateEffect(ParticleEffectGroup* group, const std::string& name);

    // Every drawn effect is updated, then the finished ones are removed.
    void Update(float dt) override;
    bool IsFinished() override { return false; }

    // Removes, with their effects, the entries whose effect is dead, and
    // those that end by themselves and were drawn neither before this
    // update nor before the previous one. Nothing clears `drawn`, so in this
    // program only dead effects leave.
    void RemoveFinished();

    // The names of the running effects, for the developer view.
    std::vector<std::string> GetRunningEffectNames() const;
    const std::list<EffectObserverEntry>& GetEntries() const { return m_entries; }
    // How many effects were ever started, those already gone among them: it
    // tells a pass that started one even when that effect also ended in it,
    // or when another ended and left the number of entries as it was.
    size_t GetStartedCount() const { return m_started; }

private:
    ParticleManager* m_prototypes = nullptr;
    size_t m_started = 0;
    // A list, so that the groups' pointers to entries stay valid.
    std::list<EffectObserverEntry> m_entries;
};

// The program's observer. It lives for the whole process: the kernel that
// holds it never deletes a controller that does not finish.
extern EffectObserver effectObserver;

} // namespace Core

// The running effects of one owner (a widget, a game effect, the rain), so
// that it can draw, pause, resume and kill them together. The effects belong
// to the observer; the owner calls Destroy before the group goes.
class ParticleEffectGroup : public GUI::WidgetEffectGroup {
public:
    explicit ParticleEffectGroup(Core::EffectObserver& observer = Core::effectObserver);
    // Destroys what an owner left running: the observer must never keep a
    // pointer to a group that is gone.
    ~ParticleEffectGroup() override;

    ParticleEffectGroup(const ParticleEffectGroup&) = delete;
    ParticleEffectGroup& operator=(const ParticleEffectGroup&) = delete;

    bool IsEmpty() const override { return m_entries.empty(); }
    size_t GetCount() const { return m_entries.size(); }
    ParticleEffectHandle StartEffect(const std::string& name) override;

    // Draws every effect and marks it drawn.
    void DrawAll() override;
    // Marks every effect dead; the observer's next removal deletes them.
    void KillAll();
    void PauseAll();
    void ResumeAll();
    // KillAll, then the observer's removal (which also takes other groups'
    // dead entries), then the list freed.
    void Destroy() override;

    // The group's running effects, the first started first.
    const std::vector<EffectObserverEntry*>& GetEntries() const { return m_entries; }

    // The observer's side of the links between entries and groups.
    void Add(EffectObserverEntry* entry) { m_entries.push_back(entry); }
    void Forget(const EffectObserverEntry* entry);

private:
    Core::EffectObserver& m_observer;
    std::vector<EffectObserverEntry*> m_entries;
};

// The maker that gives every widget a group of the program's observer.
std::unique_ptr<GUI::WidgetEffectGroup> MakeParticleEffectGroup();

// The names of the program's running effects, for the developer view.
std::vector<std::string> RunningParticleEffectNames();
