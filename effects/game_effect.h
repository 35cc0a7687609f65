#pragma once

#include "gui/controller.h"

#include <memory>
#include <string>
#include <vector>

class ParticleEffectGroup;

// A short animation of the match-3 field or the coin store that draws
// itself. Game effects are never handed to the controller kernel: their
// lists below are updated and drawn by the field and the store.
class GameEffect : public IController {
public:
    // Most effects advance `progress` by rate x dt and end at 1, so the rate
    // is the reciprocal of their duration in seconds.
    GameEffect(const std::string& effectName, float effectRate) : IController(effectName), rate(effectRate) {}

    // Called once, right before an effect that reported itself finished is
    // deleted.
    virtual void OnFinish() {}
    virtual void Draw() = 0;

    float rate;
};

// An owning list of game effects. Effects may append to a list while it is
// walked, so a walk reads the length again after every call.
using GameEffectSequence = std::vector<std::unique_ptr<GameEffect>>;

// The field's effects drawn in field coordinates, below its sun effects.
extern GameEffectSequence LowerEffectList;
// The field's effects drawn on top, in screen coordinates.
extern GameEffectSequence GameEffectList;
// The coin store's flying bonuses.
extern GameEffectSequence StoreBonusMoverList;

// The field's update of one list: a finished effect is given OnFinish,
// deleted and removed; every other one is updated once. Effects appended
// meanwhile, to either list, are visited in the same pass. Neither `killed`
// nor `paused` is looked at: an effect ends early only where its own
// IsFinished says so.
void UpdateGameEffects(GameEffectSequence& list, float dt);
// Both of the field's lists, the lower first.
void UpdateFieldEffects(float dt);
// The field's drawing: the lower list moved to the field's origin, the
// field's sun effects, then the upper list.
void DrawFieldEffects(float originX, float originY, ParticleEffectGroup* sunEffects);
// Deletes every effect of both of the field's lists without OnFinish.
void ClearFieldEffects();

// The store's update: each effect updated, then deleted and removed when it
// is finished (no OnFinish).
void UpdateStoreEffects(GameEffectSequence& list, float dt);
void DrawGameEffects(const GameEffectSequence& list);
