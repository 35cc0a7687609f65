#pragma once

// What an artefact being assembled needs of the level that owns it: the
// particle effects it starts in the owner's named effect groups, and the
// process layer that types an artefact's caption under it. The level
// widgets implement these; tests record the calls.

#include "engine/core/value_types.h"

#include <memory>
#include <string>

class RichText;

class AssemblingEffects {
public:
    virtual ~AssemblingEffects() = default;
    // A running copy of the named effect in the owner's group of that name;
    // 0 when none could be made. The number stays valid while the effect
    // runs; the calls below do nothing for an effect that has ended.
    virtual int CreateEffect(const std::string& group, const std::string& name) = 0;
    virtual void ResetEffect(int effect) = 0;
    virtual void MoveEffect(int effect, const FPoint& position) = 0;
    // A looping effect stops spawning and then ends by itself.
    virtual void FinishEffect(int effect) = 0;
    virtual bool IsLooping(int effect) = 0;
    // Every effect of the group ends at once; an unknown group is skipped.
    virtual void KillGroup(const std::string& group) = 0;
    // Every effect of the group at the current transform.
    virtual void DrawGroup(const std::string& group) = 0;
};

class AssemblingProcesses {
public:
    virtual ~AssemblingProcesses() = default;
    // A caption of the given kind at the point that types the text letter by
    // letter, started and handed to the process layer of that name.
    virtual void AddLetterText(
        const std::string& layer, const Point& position, int kind, std::shared_ptr<RichText> text) = 0;
};
