#pragma once

// What an artefact being assembled needs of the layers above it, from the
// level that owns it: the particle effects it starts in the owner's named
// effect groups, and the process layer that types an artefact's caption
// under it. The level widgets implement these; tests record the calls.

#include "engine/core/value_types.h"

#include <memory>
#include <string>

class RichText;

// The owner's effects, by number. A number stays valid while its effect
// runs; the calls that take one do nothing for an effect that has ended.
class AssemblingEffectLinks {
public:
    virtual ~AssemblingEffectLinks() = default;
    // Starts a copy of the named effect in the owner's group of that name;
    // its number, or 0 when none could be made.
    virtual int CreateEffect(const std::string& group, const std::string& name) = 0;
    // Starts the effect again from its beginning, at its position.
    virtual void ResetEffect(int effect) = 0;
    // Sets the effect's position.
    virtual void MoveEffect(int effect, const FPoint& position) = 0;
    // A looping effect stops spawning and then ends by itself.
    virtual void FinishEffect(int effect) = 0;
    // Whether the effect spawns for ever.
    virtual bool IsLooping(int effect) = 0;
    // Every effect of the group ends at once; an unknown group is skipped.
    virtual void KillGroup(const std::string& group) = 0;
    // Draws every effect of the group at the current transform.
    virtual void DrawGroup(const std::string& group) = 0;
};

// The owner's process layers.
class AssemblingProcessLinks {
public:
    virtual ~AssemblingProcessLinks() = default;
    // A caption of the given kind at the point that types the text letter by
    // letter, started and handed to the process layer of that name.
    virtual void AddLetterText(
        const std::string& layer, const Point& position, int kind, std::shared_ptr<RichText> text) = 0;
};
