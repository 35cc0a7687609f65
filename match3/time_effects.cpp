/*
 * Implements the two time effects, which reach their field only through TimeEffectsLinks.
 * TimeBonus builds the flame's path from the bar's fill when it starts, moves the flame along it,
 * then raises the level timer's target and retunes the bar's bubble spawning and speed. TimeScore
 * sets the timer's target to 0 at once. It then runs a tick clock, and on each tick pushes a
 * floating text at the height the remaining amount would fill and subtracts one step, until less
 * than a step is left. The tick track plays in a loop from the first tick until OnFinish stops it.
 */
#include "match3/time_effects.h"

#include "effects/effect_observer.h"
#include "effects/letter_text.h"
#include "effects/particle_effect.h"
#include "effects/text_effects.h"
#include "engine/core/conversions.h"
#include "engine/core/value_types.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "match3/time_bar.h"
#include "state/game_info.h"

#include <cmath>
#include <memory>

namespace {

// The height of the bar's liquid for the whole level time.
const float kBarHeight = 460.0f;
const char kTickTrack[] = "ScoreTick";

} // namespace

void TimeEffectsLinks::PlayTrack(const std::string& name, bool loop)
{
    // With no control sound system available the call does nothing.
    if (Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem()) {
        sound->PlayTrack(name, loop);
    }
}

void TimeEffectsLinks::StopTrack(const std::string& name)
{
    if (Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem()) {
        sound->StopTrack(name);
    }
}

TimeBonus::TimeBonus(float addedSeconds, float target, TimeEffectsLinks* fieldOwner)
    : GameEffect("TimeBonus", 1.0f), owner(fieldOwner), seconds(addedSeconds), shownTarget(target)
{
    flame = owner->GetSunEffects().StartEffect("ArtefactFlame4");
    if (ParticleEffect* effect = flame.Get()) {
        effect->posX = 577.0f;
        effect->posY = 27.0f;
        effect->Reset();
    }
    // r is the shown fraction of the level's time and h the matching liquid height, so the Y path
    // ends at the surface, h + 46, in steps of 0.2 h. Example: r = 0.25 adds the keys 786 and 773,
    // giving 7 X keys against 9 Y keys.
    const float timeToLevel = owner->GetTimeToLevel();
    const float r = timeToLevel > 0.0f ? owner->GetLevelTimer().current / timeToLevel : 0.0f;
    const float h = r * kBarHeight;
    for (float x : { 577.0f, 643.0f, 754.0f, 776.0f, 770.0f }) {
        pathX.addKey(x);
    }
    // The fuller the bar, the more the flame shakes on its way down.
    if (r > 0.1f) {
        pathX.addKey(786.0f);
    }
    if (r > 0.2f) {
        pathX.addKey(773.0f);
    }
    if (r > 0.3f) {
        pathX.addKey(780.0f);
    }
    if (r > 0.4f) {
        pathX.addKey(777.0f);
    }
    for (float y : { 28.0f, 86.0f, 29.0f, 46.0f, 0.2f * h + 46.0f, 0.4f * h + 46.0f, 0.6f * h + 46.0f,
                     0.8f * h + 46.0f, h + 46.0f }) {
        pathY.addKey(y);
    }
    pathX.CalculateGradient(false);
    pathY.CalculateGradient(false);

    // Bubbles pour up the bar while the flame flies.
    TimeBar& bar = owner->GetTimeBar();
    // Zero intervals make the bar spawn a bubble on its next update; speed 2 widens the range for
    // new bubbles.
    bar.spawnInterval = 0.0f;
    bar.maxInterval = 0.0f;
    bar.SetBubbleSpeed(2.0f);
    // Progress reaches 0 after 0.5 / 0.3 ≈ 1.67 units of dt, and flight reaches 1 after 1 / 0.6,
    // the same time, so the flame ends as the seconds are added.
    progress = -0.5f;
}

TimeBonus::~TimeBonus()
{
    if (ParticleEffect* effect = flame.Get()) {
        effect->Finish();
    }
}

void TimeBonus::Update(float dt)
{
    progress += 0.3f * dt;
    flight += 0.6f * dt;
    if (ParticleEffect* effect = flame.Get()) {
        if (flight < 1.0f) {
            effect->posX = pathX.getGlobalFrame(flight);
            effect->posY = pathY.getGlobalFrame(flight);
        } else {
            effect->Finish();
            flame = ParticleEffectHandle();
        }
    }
    // This runs once progress is no longer negative, and IsFinished then returns true. The test
    // uses the shown time, not the target: 50 shown plus 20 on a 60 s level targets 60.
    if (progress >= 0.0f) {
        ApproachValue& timer = owner->GetLevelTimer();
        const float timeToLevel = owner->GetTimeToLevel();
        if (timer.current + seconds > timeToLevel) {
            timer.SetTarget(timeToLevel);
        } else {
            timer.AddToTarget(seconds);
        }
    }
    // The window is as wide as one frame's step of 0.3 dt, so about one frame near arrival sets
    // the bubble speed to 0.9.
    if (-0.15f * dt < progress && progress < 0.15f * dt) {
        owner->GetTimeBar().SetBubbleSpeed(0.9f);
    }
}

bool TimeBonus::IsFinished()
{
    // The first call after the flame's time has run restores the default maxInterval of 0.9 and
    // sets speed 1.5. It also clears the field's bonus flag, so the level timer runs again.
    if (progress < 0.0f) {
        return false;
    }
    TimeBar& bar = owner->GetTimeBar();
    bar.spawnInterval = 0.0f;
    bar.maxInterval = 0.9f;
    bar.SetBubbleSpeed(1.5f);
    owner->SetTimeBonusRunning(false);
    return true;
}

TimeScore::TimeScore(TimeEffectsLinks* fieldOwner, float points, float start)
    : GameEffect("TimeScore", 1.0f), owner(fieldOwner)
{
    // In the second campaign, each tick drains 20 from points / 25. Otherwise the step is the
    // truncated constant, so 7.9 gives 7.
    if (owner->IsSecondCampaign()) {
        step = 20.0f;
        amount = points / 25.0f;
    } else {
        step = std::trunc(owner->GetGameInfo().timeBonus);
        amount = points;
        if (!(step >= 1.0f)) {
            LogError("TimeScore", "The constant TimeBonus of GameplayConst.xml is " + ToString(owner->GetGameInfo().timeBonus)
                + ", below 1: the time left is not shown as points");
        }
    }
    progress = start;
    // The target drops to 0 at once, so the shown time runs down while the ticks play.
    owner->GetLevelTimer().SetTarget(0.0f);
}

void TimeScore::Update(float dt)
{
    // After each tick progress is set to −0.12 and climbs 0.8 per unit of dt, so ticks come every
    // 0.15. A negative start delays the first tick.
    progress += 0.8f * dt;
    if (progress < 0.0f) {
        return;
    }
    if (!ticking) {
        owner->PlayTrack(kTickTrack, true);
        ticking = true;
    }
    // The height of the bar that the remaining time would fill.
    const float levelTime = owner->GetGameInfo().getTimeToLevel();
    // Maps seconds to bar points; for example, 30 s of a 60 s level gives 230. A level time of 0
    // puts every text at 0.
    auto heightOf = [levelTime](float seconds) {
        return levelTime > 0.0f ? static_cast<int>(seconds * kBarHeight / levelTime) : 0;
    };
    if (owner->IsSecondCampaign()) {
        const int y = heightOf(amount * 25.0f / 10.0f);
        GameEffectList.push_back(
            std::make_unique<MoneyScoreText>(ToString(step), Point(760, y + 24), Point(0, 0), 0.0f, 2.0f / 3.0f));
    } else {
        const int y = heightOf(amount / 3.0f);
        auto points =
            std::make_unique<LetterText>("+" + ToString(step), Point(770, y + 24), Point(0, 0), 0.0f, 2.0f / 3.0f);
        points->SetKind(10);
        points->SetFont("ActiveFont");
        points->DisableShadow();
        GameEffectList.push_back(std::move(points));
    }
    amount -= step;
    progress = -0.12f;
}

bool TimeScore::IsFinished()
{
    // A step below one would never drain anything: such a constant was
    // logged and ends the effect at once.
    return !(step >= 1.0f) || step > amount;
}

// Stops the looped track that the first tick started.
void TimeScore::OnFinish() { owner->StopTrack(kTickTrack); }
