// Running particle effects with a seeded generator and fixed steps.
#include "tests/effects/particle_test_support.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using particletest::OneSystem;

// Radians per degree (2π over 360), so the degrees written in the attributes can be compared with
// the radians the emitter holds.
constexpr float kDegree = 6.2831855f / 360.0f;
// A range without a spread still rolls: a ± 0 lies just below a, by at most
// a thousandth.
constexpr float kRollSlack = 0.0011f;

// Fixture for these tests. The first test expects emitter.elapsed to grow by step per
// Update(Given(step)), so Update scales the time it is given by kParticleTimeFactor, and Given
// undoes that scaling.
class ParticleEffectTest : public particletest::ParticleTest {
protected:
    // The time to give Update for d seconds of effect time.
    static float Given(float d) { return d / kParticleTimeFactor; }
};

// A particle of the given frame range whose fps holds one value.
Particle AnimatedParticle(int lastFrame, int frame, float fps)
{
    // lastFps is set to the same fps so that the first StepFrame, which runs at the mean of
    // lastFps and the current fps, already moves at the constant rate.
    Particle particle;
    particle.firstFrame = 0;
    particle.lastFrame = lastFrame;
    particle.frame = frame;
    particle.params.fps.value = fps;
    particle.lastFps = fps;
    return particle;
}

// startTime spreads the first births: each particle starts with an age in (-startTime, 0] and is
// born in the update where the emitter's elapsed time passes that wait.
TEST_F(ParticleEffectTest, FirstBirthsSpreadOverTheStartTimeInEffectTime)
{
    ReadEffects(OneSystem("E", "texture='a.png' numOfParticles='60' lifeInitial='100' startTime='2'"));
    ParticleEffect effect = Start("E");
    const ParticleEmitter& emitter = effect.emitters[0];
    std::vector<float> waits;
    for (const Particle& p : emitter.particles) {
        // -age is the effect time this particle waits before its birth, kept so later updates can
        // check it.
        ASSERT_GT(p.age, -2.0f);
        ASSERT_LE(p.age, 0.0f);
        waits.push_back(-p.age);
    }
    // Steps of 0.05 s of effect time; the first update also catches the
    // emitter up with its start, so it steps twice.
    const float step = 0.05f;
    int stillWaiting = 0;
    for (int update = 1; update <= 80; ++update) {
        effect.Update(Given(step));
        // After update n the emitter has run n + 1 steps because of the catch-up, e.g. update 1
        // gives 0.10 s and update 30 gives 1.55 s.
        const float elapsed = step * static_cast<float>(update + 1);
        EXPECT_NEAR(emitter.elapsed, elapsed, 1e-4f);
        for (size_t i = 0; i < waits.size(); ++i) {
            // A wait within 1e-3 of the elapsed time could fall on either side through float
            // rounding, so the test does not judge it.
            if (std::fabs(waits[i] - elapsed) < 1e-3f) {
                continue; // too close to call
            }
            // A particle counts as born exactly when its age is not negative, and that must agree
            // with its wait being behind the elapsed time.
            EXPECT_EQ(emitter.particles[i].age >= 0.0f, elapsed > waits[i]) << "particle " << i << " update " << update;
        }
        // At update 30 only 1.55 s have passed, so with waits spread up to 2 s some particles must
        // still be unborn.
        if (update == 30) {
            for (float wait : waits) {
                stillWaiting += wait > elapsed;
            }
        }
    }
    // 2.0 s of effect time is 3.3 s of the time given.
    EXPECT_GT(stillWaiting, 0);
    // effect.time counts one step per update, 80 × 0.05 = 4.0, without the extra catch-up step
    // that emitter.elapsed gets.
    EXPECT_NEAR(effect.time, 80 * step, 1e-4f);
}

// bornTime delays the whole emitter: waiting stays set until the effect time reaches it. The
// updates here pass raw time, not Given time.
TEST_F(ParticleEffectTest, AnEmitterWaitsForItsBornTimeInEffectTime)
{
    ReadEffects(OneSystem("E", "texture='a.png' numOfParticles='3' lifeInitial='5' bornTime='1'"));
    ParticleEffect effect = Start("E");
    const ParticleEmitter& emitter = effect.emitters[0];
    int update = 0;
    // The cap of 100 updates ends the loop if waiting never clears, so a failure shows in the
    // count check instead of hanging.
    while (emitter.waiting && update < 100) {
        effect.Update(0.1f);
        ++update;
    }
    // 1.0 / 0.6 = 1.67 s: the 17th update of 0.1 s starts it, stepped by the
    // 0.02 s it is late and by the update's own 0.06 s.
    EXPECT_EQ(update, 17);
    EXPECT_NEAR(emitter.elapsed, 0.08f, 1e-4f);
}

// Each case is one system; the table says whether its effect ends by itself within 60 updates of
// 0.1 s of effect time.
TEST_F(ParticleEffectTest, EmittersThatEndByThemselves)
{
    struct Case {
        const char* label;
        const char* attributes;
        bool ends;
    };
    const Case cases[] = {
        {"one life each", "numOfParticles='5' lifeInitial='1' needStartDeadCounter='true' deadCountTime='0'", true},
        {"counting after a while", "numOfParticles='5' lifeInitial='0.3' needStartDeadCounter='1' deadCountTime='1'", true},
        {"no particles", "numOfParticles='0' lifeInitial='1' needStartDeadCounter='true'", true},
        {"no particles, looping", "numOfParticles='0' lifeInitial='1'", true},
        {"looping", "numOfParticles='5' lifeInitial='0.2'", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = "E" + std::to_string(index++);
        ReadEffects(OneSystem(name, std::string("texture='a.png' ") + c.attributes));
        ParticleEffect effect = Start(name);
        const ParticleEmitter& emitter = effect.emitters[0];
        int endedAt = 0;
        // The loop stops as soon as the effect is dead, so the dead check below sees only the
        // first dead update.
        for (int update = 1; update <= 60 && !effect.dead; ++update) {
            // finished is read before the update so the update in which it flips from false to
            // true can be found.
            const bool wasFinished = emitter.finished;
            effect.Update(Given(0.1f));
            if (!wasFinished && emitter.finished) {
                endedAt = update;
                // The emitter's finish and the effect's death fall in different updates: dead
                // comes one update later.
                EXPECT_FALSE(effect.dead) << "dead in the update its last emitter ended";
                // A finished emitter has counted every one of its particles as done.
                EXPECT_EQ(emitter.finishedCount, emitter.GetParticleCount());
            }
            if (effect.dead) {
                // The effect is dead in exactly the update after the one in which its emitter
                // finished.
                EXPECT_EQ(update, endedAt + 1);
            }
        }
        EXPECT_EQ(effect.dead, c.ends);
        if (std::string(c.label) == "no particles") {
            // With zero particles there is nothing to wait for, so the emitter finishes in the
            // first update, even in the looping case.
            EXPECT_EQ(endedAt, 1);
        }
        if (std::string(c.label) == "one life each") {
            // Born at once, stepped 0.2 s in the first update, a life of 1 s.
            EXPECT_GE(endedAt, 8);
            EXPECT_LE(endedAt, 10);
            for (const Particle& p : emitter.particles) {
                // With deadCountTime 0 no particle is reborn, so none is left alive after the
                // emitter finishes.
                EXPECT_FALSE(p.alive);
            }
        }
    }
}

// isEqual spaces directions by index instead of rolling them: the first is angle − range/2, and
// each next one adds range / count.
TEST_F(ParticleEffectTest, EvenDirectionsFanOutByIndex)
{
    ReadEffects(OneSystem("E", "texture='a.png' numOfParticles='4' isEqual='true' emitterAngle='90' "
                               "emitterRange='90'"));
    ParticleEffect effect = Start("E");
    // Worked: 90 − 90/2 = 45, then steps of 90/4 = 22.5, so the fourth particle lands on 112.5,
    // not on 135.
    const float expected[] = {45.0f, 67.5f, 90.0f, 112.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(effect.emitters[0].particles[static_cast<size_t>(i)].direction, expected[i] * kDegree, 1e-5f);
    }
}

// Each case sets one emitter shape and checks where its particles start relative to the emitter
// and which way they head.
TEST_F(ParticleEffectTest, ShapesPlaceParticlesAndTurnTheirDirections)
{
    struct Case {
        const char* attributes;
        // Checks one particle; the emitter stands at (100, 200).
        std::function<void(const Particle&)> check;
    };
    const Case cases[] = {
        {"emitterType='point' emitterAngle='30'", [](const Particle& p) {
             EXPECT_EQ(p.offset, FPoint());
             // A point emitter gives no offset and heads each particle along emitterAngle, within
             // the roll slack.
             EXPECT_NEAR(p.direction, 30.0f * kDegree, kRollSlack);
         }},
        // A line of 40 from its far end to the emitter, turned upright.
        {"emitterType='line' lineLength='40' emitterOrientation='90' emitterAngle='10'",
         [](const Particle& p) {
             // The line is turned upright by emitterOrientation 90, so offsets run along y only,
             // from −40 up to the emitter.
             EXPECT_NEAR(p.offset.x, 0.0f, 1e-4f);
             EXPECT_GE(p.offset.y, -40.0f);
             EXPECT_LE(p.offset.y, 1e-4f);
             // A line particle heads along angle plus orientation, turned a further quarter (π/2).
             EXPECT_NEAR(p.direction, (10.0f + 90.0f) * kDegree + kPi / 2.0f, kRollSlack);
         }},
        {"emitterType='rect' rectWidth='40' rectHeight='10'", [](const Particle& p) {
             // The rectangle's offsets lie in width × height, reaching back from the emitter to
             // (−40, −10).
             EXPECT_GE(p.offset.x, -40.0f);
             EXPECT_LE(p.offset.x, 0.0f);
             EXPECT_GE(p.offset.y, -10.0f);
             EXPECT_LE(p.offset.y, 0.0f);
             // With emitterAngle left at 0, rect particles are expected to head at π/2.
             EXPECT_NEAR(p.direction, kPi / 2.0f, kRollSlack);
         }},
        // A ring of radii 30 and 20: the direction is the angle on the ring.
        {"emitterType='ellipse' ellipseRHor='30' ellipseRVert='20'", [](const Particle& p) {
             const float theta = p.direction;
             EXPECT_GE(theta, -kRollSlack);
             EXPECT_LT(theta, 6.2832f);
             // The offset is the point on the ellipse at the particle's own direction, so x uses
             // the horizontal radius and y the vertical one.
             EXPECT_NEAR(p.offset.x, 30.0f * std::cos(theta), 0.05f);
             EXPECT_NEAR(p.offset.y, 20.0f * std::sin(theta), 0.05f);
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const std::string name = "E" + std::to_string(index++);
        ReadEffects(OneSystem(name, std::string("texture='a.png' numOfParticles='50' ") + c.attributes));
        // The effect is copied from the manager and moved before Reset, so every particle is
        // rolled at the new position instead of the origin.
        ParticleEffect effect = manager.FindEffect(name);
        effect.posX = 100.0f;
        effect.posY = 200.0f;
        effect.Reset();
        for (const Particle& p : effect.emitters[0].particles) {
            EXPECT_EQ(p.origin, FPoint(100.0f, 200.0f));
            c.check(p);
        }
    }
}

// In parameter mode Step adds rate × dt to the value using the rate from before the step, and only
// then adds rate2 × dt to the rate.
TEST_F(ParticleEffectTest, ParameterModeStepsTheValueWithTheRateFromBeforeTheStep)
{
    Particle particle;
    particle.life = 10.0f;
    particle.age = 1.0f;
    particle.params.x.value = 0.0f;
    particle.params.x.rate = 10.0f;
    particle.params.x.rate2 = -10.0f;
    particle.params.v.value = 50.0f;
    particle.Step(0.5f);
    // Worked: 0 + 10 × 0.5 = 5, and the rate then becomes 10 − 10 × 0.5 = 5.
    EXPECT_FLOAT_EQ(particle.params.x.value, 5.0f);
    EXPECT_FLOAT_EQ(particle.params.x.rate, 5.0f);
    particle.Step(0.5f);
    // The second step uses that rate 5: 5 + 5 × 0.5 = 7.5.
    EXPECT_FLOAT_EQ(particle.params.x.value, 7.5f);
    // v is for velocity mode only.
    EXPECT_EQ(particle.params.v.value, 50.0f);
    // Parameter mode never moves the particle through motion.
    EXPECT_EQ(particle.motion, FPoint());
}

// StepVelocity moves the particle along its direction at the speed from before the step, then
// steps speed and spin.
TEST_F(ParticleEffectTest, VelocityModeMovesBeforeSteppingSpeedAndSpin)
{
    Particle particle;
    particle.life = 10.0f;
    particle.direction = kPi / 2.0f;
    particle.params.v.value = 100.0f;
    particle.params.v.rate = -100.0f;
    particle.params.spin.value = 0.0f;
    // A spin rate of a quarter turn per 0.1 s turns the direction by π/2 in one step.
    particle.params.spin.rate = kPi / 2.0f / 0.1f;
    particle.params.x.rate = 1000.0f;
    particle.StepVelocity(0.1f);
    // Straight up at the old speed, then v 90 and the direction turned a
    // quarter to the left.
    EXPECT_NEAR(particle.motion.x, 0.0f, 1e-4f);
    // Worked: direction π/2 at speed 100 for 0.1 s moves (0, 10); speed becomes 100 − 100 × 0.1 =
    // 90.
    EXPECT_NEAR(particle.motion.y, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(particle.params.v.value, 90.0f);
    particle.StepVelocity(0.1f);
    // The direction is now π, so the second step adds (−90 × 0.1, 0) = (−9, 0) to the motion.
    EXPECT_NEAR(particle.motion.x, -9.0f, 1e-4f);
    EXPECT_NEAR(particle.motion.y, 10.0f, 1e-4f);
    // x has a rate of 1000, yet velocity mode leaves the x parameter untouched.
    EXPECT_EQ(particle.params.x.value, 0.0f);
}

// Spline values are read at age / life; a life of zero or below reads the spline at its start.
TEST_F(ParticleEffectTest, SplinesAreReadAtTheShareOfLifeAndAtTheStartForParticlesThatNeverDie)
{
    ReadEffects(OneSystem("E", "texture='a.png' numOfParticles='1'",
                          "<Param name='size'><spline><key initial='10'/><key initial='20'/></spline></Param>"
                          "<Param name='alpha'><spline><key initial='7'/></spline></Param>"));
    const ParticleEmitter& emitter = manager.FindEffect("E").emitters[0];
    struct Case {
        float life;
        float age;
        float size;
    } cases[] = {{2.0f, 0.0f, 10.0f}, {2.0f, 1.0f, 15.0f}, {0.0f, 5.0f, 10.0f}, {-1.0f, 5.0f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        Particle particle;
        // Prototypes are copied and rerolled so the particle's keys hold rolled values, as at an
        // emission.
        particle.params = emitter.prototypes;
        particle.params.size.Reroll();
        particle.params.alpha.Reroll();
        particle.life = c.life;
        particle.age = c.age;
        particle.Step(0.1f);
        EXPECT_NEAR(particle.params.size.value, c.size, 1e-2f);
        // One key holds its value over the whole life.
        EXPECT_NEAR(particle.params.alpha.value, 7.0f, 1e-2f);
    }
}

// Each emission rolls a particle's spline keys again, so particles differ from one another and a
// reborn particle differs from its first life.
TEST_F(ParticleEffectTest, KeysAreRolledAgainAtEachEmission)
{
    ReadEffects(OneSystem("E", "texture='a.png' numOfParticles='20' lifeInitial='0.1'",
                          "<Param name='red'><spline><key initial='100' variation='50'/>"
                          "<key initial='10' variation='5' offset='true'/></spline></Param>"));
    ParticleEffect effect = Start("E");
    const ParticleEmitter& emitter = effect.emitters[0];
    const float before = emitter.particles[0].params.red.keys[0].value;
    bool differ = false;
    for (const Particle& p : emitter.particles) {
        const std::vector<ParticleKey>& keys = p.params.red.keys;
        // The first key is 100 ± 50, so it lies in [50, 150).
        EXPECT_GE(keys[0].value, 50.0f);
        EXPECT_LT(keys[0].value, 150.0f);
        // The offset key adds its roll of 10 ± 5 to the key before it, so the difference lies
        // within 5 of 10.
        EXPECT_NEAR(keys[1].value - keys[0].value, 10.0f, 5.0f);
        // The particle's spline holds the same rolled value as its key list.
        EXPECT_EQ(p.params.red.spline.keys()[1].value, keys[1].value);
        differ = differ || keys[0].value != emitter.particles[1].params.red.keys[0].value;
    }
    EXPECT_TRUE(differ);
    // 0.15 s passes the 0.1 s life, so particle 0 is emitted again and its keys are rerolled.
    effect.Update(Given(0.15f));
    EXPECT_NE(emitter.particles[0].params.red.keys[0].value, before);
}

// StepFrame moves a frame position by the mean fps × dt, shows its whole part as the frame, and
// wraps between firstFrame and lastFrame in both directions.
TEST_F(ParticleEffectTest, FramesRunAtTheMeanRateAndWrapBothWays)
{
    struct Case {
        const char* label;
        Particle particle;
        std::vector<int> frames;
    };
    Particle speeding = AnimatedParticle(3, 0, 0.0f);
    speeding.params.fps.rate = 40.0f; // fps 0, 4, 8 ... over steps of 0.1 s: 0.2, 0.6, 1.0 frames
    const Case cases[] = {
        {"backwards", AnimatedParticle(3, 1, -10.0f), {1, 0, 0, 3, 3, 2, 2, 1, 1, 0, 0, 3}},
        {"forwards", AnimatedParticle(3, 2, 10.0f), {2, 2, 3, 3, 0, 0}},
        {"speeding up", speeding, {0, 0, 0, 1, 3}},
        {"one frame", AnimatedParticle(0, 0, 10.0f), {0, 0, 0}},
        {"no whole frame", AnimatedParticle(-1, 0, -10.0f), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Particle particle = c.particle;
        // Only the speeding case uses 0.1 s steps, to match the steps its rate was set up for.
        const float dt = std::string(c.label) == "speeding up" ? 0.1f : 0.05f;
        std::vector<int> frames = {particle.frame};
        while (frames.size() < c.frames.size()) {
            particle.StepFrame(dt, 0.0f);
            frames.push_back(particle.frame);
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(ParticleEffectTest, AStepOverManyFramesLandsWhereFrameByFrameWould)
{
    // 10.5 frames forward from frame 1 of 4; then a rate no picture can follow.
    Particle particle = AnimatedParticle(3, 1, 105.0f);
    particle.StepFrame(0.1f, 0.0f);
    // Worked: 105 × 0.1 = 10.5 frames from frame 1 gives 11.5, which wraps over 4 frames to 3.5:
    // frame 3 with a fraction of 0.5.
    EXPECT_EQ(particle.frame, 3);
    EXPECT_NEAR(particle.frameFraction, 0.5f, 1e-4f);
    particle.params.fps.value = 1e38f;
    particle.lastFps = 1e38f;
    // 1e38 × 10 is beyond float range; the frame must still come out within the frame range.
    particle.StepFrame(10.0f, 0.0f);
    EXPECT_GE(particle.frame, 0);
    EXPECT_LE(particle.frame, 3);
}

// Finish acts on looping emitters only: a running one stops respawning and counts down, a waiting
// one ends at once, and one that already ends by itself is left as it was.
TEST_F(ParticleEffectTest, FinishLetsRunningEmittersDieOutAndStopsWaitingOnes)
{
    ReadEffects("<Effects><Effect name='Loop'>"
                "<ParticleSystem texture='a.png' numOfParticles='4' lifeInitial='0.5'/>"
                "<ParticleSystem texture='a.png' numOfParticles='4' lifeInitial='0.5' bornTime='100'/>"
                "</Effect><Effect name='Ends'>"
                "<ParticleSystem texture='a.png' numOfParticles='4' lifeInitial='0.5' needStartDeadCounter='1'"
                " deadCountTime='50'/></Effect><Effect name='Empty'/></Effects>");
    ParticleEffect looping = Start("Loop");
    EXPECT_TRUE(looping.IsLooping());
    looping.Update(Given(0.1f));
    // Both of Loop's emitters are changed, and Finish returns 2.
    EXPECT_EQ(looping.Finish(), 2);
    EXPECT_TRUE(looping.emitters[1].finished);
    EXPECT_FALSE(looping.emitters[0].respawn);
    EXPECT_TRUE(looping.emitters[0].countDown);
    int updates = 0;
    // The 100-update cap stops the loop if the effect never dies.
    while (!looping.dead && updates < 100) {
        looping.Update(Given(0.1f));
        ++updates;
    }
    EXPECT_TRUE(looping.dead);
    EXPECT_LE(updates, 7); // each particle dies once within its half second

    ParticleEffect ends = Start("Ends");
    ends.Update(Given(0.1f));
    // A copy taken before Finish lets the test show that finished is left unchanged.
    const ParticleEffect before = ends;
    // Ends already counts down by itself, so Finish changes nothing and returns 0.
    EXPECT_EQ(ends.Finish(), 0);
    EXPECT_TRUE(ends.emitters[0].respawn);
    EXPECT_FALSE(ends.emitters[0].countDown);
    EXPECT_EQ(ends.emitters[0].finished, before.emitters[0].finished);
    ParticleEffect empty = Start("Empty");
    EXPECT_EQ(empty.Finish(), 0);
    empty.Update(0.1f);
    // An effect with no emitters is dead after its next update, even with nothing to finish.
    EXPECT_TRUE(empty.dead);
}

// While paused, Update neither advances the effect time nor steps any particle parameter, and
// unpausing picks up from the same state.
TEST_F(ParticleEffectTest, APausedEffectKeepsItsTime)
{
    ReadEffects(OneSystem("E", "texture='a.png' numOfParticles='3' lifeInitial='5'",
                          "<Param name='x' d='10'/>"));
    ParticleEffect effect = Start("E");
    effect.Update(Given(0.1f));
    const float time = effect.time;
    const float x = effect.emitters[0].particles[0].params.x.value;
    effect.paused = true;
    // A full second given while paused changes nothing.
    effect.Update(1.0f);
    EXPECT_EQ(effect.time, time);
    EXPECT_EQ(effect.emitters[0].particles[0].params.x.value, x);
    effect.paused = false;
    effect.Update(Given(0.1f));
    EXPECT_GT(effect.time, time);
    EXPECT_GT(effect.emitters[0].particles[0].params.x.value, x);
}

// A particle not yet born takes the emitter's current position as its origin; once born it keeps
// the origin it had.
TEST_F(ParticleEffectTest, UnbornParticlesFollowTheEmitterAndBornOnesKeepWhereTheyLeft)
{
    ReadEffects(OneSystem("E", "texture='a.png' numOfParticles='40' lifeInitial='50' startTime='1'"));
    ParticleEffect effect = Start("E");
    effect.Update(Given(0.1f));
    ParticleEmitter& emitter = effect.emitters[0];
    emitter.position = FPoint(300.0f, 40.0f);
    effect.Update(Given(0.1f));
    int followed = 0;
    int stayed = 0;
    for (const Particle& p : emitter.particles) {
        // A negative age means not yet born, so the origin must match the new emitter position.
        if (p.age < 0.0f) {
            EXPECT_EQ(p.origin, FPoint(300.0f, 40.0f));
            ++followed;
        } else if (p.age > 0.1001f) {
            // Born before the emitter moved.
            EXPECT_EQ(p.origin, FPoint(0.0f, 0.0f));
            // Ages from 0 to 0.1001 are not judged: those particles were born during the second
            // update and could hold either origin.
            ++stayed;
        }
    }
    EXPECT_GT(followed, 0);
    EXPECT_GT(stayed, 0);
}

// Copying an effect copies its emitters and particles, but the copies point to the same texture.
TEST_F(ParticleEffectTest, CopiesAreDeepAndShareThePicture)
{
    WritePicture("spark.png", 8, 8);
    ReadEffects(OneSystem("E", "texture='spark.png' numOfParticles='5' lifeInitial='1'",
                          "<Param name='x' d='10'/>"));
    ParticleEffect first = Start("E");
    ParticleEffect second = first;
    first.Update(Given(0.5f));
    // Only the updated copy has stepped x, whose d is 10.
    EXPECT_NE(first.emitters[0].particles[0].params.x.value, second.emitters[0].particles[0].params.x.value);
    EXPECT_EQ(first.emitters[0].texture, second.emitters[0].texture);
    // Start hands out copies, so the manager's own entry keeps its time at 0.
    EXPECT_EQ(manager.FindEffect("E").time, 0.0f);
}

} // namespace
