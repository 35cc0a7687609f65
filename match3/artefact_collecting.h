#pragma once

#include "effects/game_effect.h"
#include "gui/particle_effect_handle.h"

class Match3;

// The won level's artefact, whole at last: it swells and wobbles beside the
// field for about 4.5 s while a dust whirls round its centre, then flies to
// the artefact panel. It draws nothing itself: the field draws the artefact
// from the progress and scale it is given.
class ArtefactCollecting : public GameEffect {
public:
    explicit ArtefactCollecting(Match3* owner);
    // A dust still running is finished with the effect.
    ~ArtefactCollecting() override;

    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override { }

    Match3* owner;
    float speed = 0.5f;
    ParticleEffectHandle dust;
    // The dust is started once: a missing effect is not looked up again
    // every frame.
    bool dustStarted = false;
    bool flown = false;
};
