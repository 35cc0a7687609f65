#pragma once

// The two effects that work on the level's time bar: the flame of the Time
// bonus, which carries the extra seconds to the bar, and the drain of the
// time left at a won level into rising points while a tick sounds.

#include "effects/game_effect.h"
#include "engine/core/spline.h"
#include "gui/particle_effect_handle.h"

#include <string>

class ApproachValue;
class GameInfo;
class ParticleEffectGroup;
class TimeBar;

// What the time effects reach of their field.
class TimeEffectsLinks {
public:
    virtual ~TimeEffectsLinks() = default;

    // The level's timer: its target is the time left, its current value the
    // time shown.
    virtual ApproachValue& GetLevelTimer() = 0;
    // The time the level allows; 0 before a level is loaded.
    virtual float GetTimeToLevel() const = 0;
    virtual TimeBar& GetTimeBar() = 0;
    virtual ParticleEffectGroup& GetSunEffects() = 0;
    // While set the level timer stands still.
    virtual void SetTimeBonusRunning(bool running) = 0;
    virtual bool IsSecondCampaign() const = 0;
    virtual GameInfo& GetGameInfo() = 0;
    // The music tracks of the program's sound system.
    virtual void PlayTrack(const std::string& name, bool loop);
    virtual void StopTrack(const std::string& name);
};

// The flame of the Time bonus: it rises from the sun, swings right to the
// bar and runs down to the liquid's surface (shaking more the fuller the bar
// is), while bubbles pour up the bar; the seconds are added when it arrives,
// 1.67 s after the bonus was used, never beyond the level's time.
class TimeBonus : public GameEffect {
public:
    // shownTarget is the timer's target when the bonus was used; it is kept
    // for the record only.
    TimeBonus(float seconds, float shownTarget, TimeEffectsLinks* owner);
    // A flame still burning is let go out.
    ~TimeBonus() override;

    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override {}

    TimeEffectsLinks* owner;
    float seconds;
    float shownTarget;
    float flight = 0.0f; // the flame's place on its path, 0..1
    SplinePath<float> pathX;
    SplinePath<float> pathY;
    ParticleEffectHandle flame;
};

// The time left at a won level drained into "+N" points (coins in the second
// campaign) that rise from the bar every 0.15 s, from the height the
// remaining time would fill, while "ScoreTick" sounds.
class TimeScore : public GameEffect {
public:
    // points: the level's time bonus; start: the first value of the tick
    // clock.
    TimeScore(TimeEffectsLinks* owner, float points, float start);

    void Update(float dt) override;
    bool IsFinished() override;
    void OnFinish() override;
    void Draw() override {}

    TimeEffectsLinks* owner;
    float step; // drained per tick
    float amount; // left to drain
    bool ticking = false;
};
