#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;
class ParticleManager;

// Effect times are seconds. Particle effects run at this share of the time
// they are given.
constexpr float kParticleTimeFactor = 0.6f;
// One emitter fills at most the whole particle vertex buffer.
constexpr int kMaxParticlesPerEmitter = 300;

// One key of a parameter's spline as the file gives it, with the value
// rolled from it.
struct ParticleKey {
    float value = 0.0f;
    float time = 0.0f; // 0..1 of the particle's life
    float initial = 0.0f;
    float variation = 0.0f;
    bool offset = false; // the value adds to the previous key's
};

// One animated property of a particle: a value that moves by its rates, or
// follows its spline over the particle's life. Each particle carries its own
// copy, rolled from the emitter's prototype.
struct ParticleParameter {
    // What a step reads and writes comes first.
    float value = 0.0f;
    float rate = 0.0f;
    float rate2 = 0.0f;
    bool hasSpline = false;
    // Everything rolled is multiplied by the scale: pi / 180 turns the
    // degrees of "angle" and "spin" into radians.
    float scale = 1.0f;
    float initial = 0.0f;
    float variation = 0.0f;
    float d = 0.0f;
    float dVariation = 0.0f;
    float d2 = 0.0f;
    float d2Variation = 0.0f;
    std::vector<ParticleKey> keys;
    TimedSpline spline;

    // A "Param" element: its numbers, and its "spline" keys added to those
    // read before.
    void ReadXml(const tinyxml2::XMLElement* element);

    // value, rate and rate2 from their ranges.
    void Roll();
    // Roll, then new key values for the spline; the value starts at the
    // spline's first key.
    void Reroll();
    // t is the particle's age over its life.
    void Step(float dt, float t)
    {
        if (hasSpline) {
            value = spline.getGlobalFrame(t);
        } else {
            value += rate * dt;
            rate += rate2 * dt;
        }
    }

private:
    // New key values into the keys and the spline, then the gradients.
    void RollKeyValues();
};

// The twelve properties of a particle, and an emitter's prototypes of them.
struct ParticleParameters {
    ParticleParameter x;
    ParticleParameter y;
    ParticleParameter size; // half the quad's width
    ParticleParameter angle; // the quad's turn
    ParticleParameter v; // speed along the direction, velocity mode
    ParticleParameter spin; // turn of the direction, velocity mode
    ParticleParameter red;
    ParticleParameter green;
    ParticleParameter blue;
    ParticleParameter alpha;
    ParticleParameter fps; // animation frames per second, negative backwards
    ParticleParameter ySize; // half the quad's height when scaled apart

    ParticleParameters();
};

struct Particle {
    float life = 0.0f; // seconds; 0 or less never dies
    float age = 0.0f; // negative until the particle is born
    FPoint offset; // from the emitter's shape
    FPoint origin; // the emitter position it left from
    FPoint motion; // distance travelled in velocity mode
    float direction = 0.0f; // radians
    bool alive = false;
    int frame = 0;
    int firstFrame = 0;
    int lastFrame = 0;
    float lastFps = 0.0f;
    float frameFraction = 0.0f;
    ParticleParameters params;

    void Roll();
    void RollFrame();
    // Parameter mode: x and y place the particle.
    void Step(float dt);
    // Velocity mode: v and spin move it along its direction.
    void StepVelocity(float dt);
    // What both modes step: size, turn, colour, frame and height.
    void StepLooks(float dt, float t);
    void StepFrame(float dt, float t);
    // The share of its life the particle has lived; 0 for a particle that
    // never dies, whose splines stay at their start.
    float LifeShare() const { return life > 0.0f ? age / life : 0.0f; }
};

enum ParticleEmitterType { EmitterPoint = 0, EmitterLine = 1, EmitterRect = 2, EmitterEllipse = 3 };

// One "ParticleSystem": a shape that gives birth to a fixed set of particles
// and draws them as one batch.
struct ParticleEmitter {
    std::vector<Particle> particles;
    float lifeInitial = 0.0f;
    float lifeVariation = 0.0f;
    float elapsed = 0.0f;
    float startTime = 0.0f; // the first births spread over this much time
    // Shared with every emitter that names the same picture; null when the
    // emitter names none that loaded.
    const RectangleTexture* texture = nullptr;
    bool isAnimation = false;
    int frameWidth = 1;
    int frameHeight = 1;
    bool isScaledNonproportional = false;
    bool respawn = true;
    bool countDown = false;
    int finishedCount = 0;
    bool additive = true;
    int emitterType = EmitterPoint;
    float emitterAngle = 0.0f; // radians
    float emitterRange = 0.0f;
    float emitterOrientation = 0.0f;
    float sizeA = 0.0f; // line length, rect width, ellipse horizontal radius
    float sizeB = 0.0f; // rect height, ellipse vertical radius
    float sizeC = 0.0f; // ellipse ring thickness
    ParticleParameters prototypes;
    float colorFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // r, g, b, a
    FPoint position;
    bool linkedParticles = false;
    bool orientParticles = false;
    bool isVelocity = false;
    bool isEqual = false;
    // The emitter's place in its effect.
    float bornTime = 0.0f;
    bool needStartDeadCounter = false;
    float deadCountTime = 0.0f;
    bool waiting = true;
    bool finished = false;

    // A "ParticleSystem" element's definition; the picture comes from the
    // manager's texture cache.
    void ReadXml(const tinyxml2::XMLElement* element, ParticleManager& manager);
    // "needStartDeadCounter", "deadCountTime" and "bornTime".
    void ReadPlacement(const tinyxml2::XMLElement* element);

    int GetParticleCount() const { return static_cast<int>(particles.size()); }
    // Frames of the picture across and down; 0 when it holds no whole frame.
    int GetFrameColumns() const;
    int GetFrameRows() const;
    // The last frame of the picture's grid; -1 when it holds no whole frame.
    int GetLastFrame() const;

    void Restart();
    void Emit(Particle& particle, int index);
    void Step(float dt);
    void Draw();

private:
    float RollLife() const;
};

// A running particle effect (Lua "Effect") or a prototype read from an
// effects file. Copies are deep, but share the pictures.
struct ParticleEffect {
    float posX = 0.0f;
    float posY = 0.0f;
    float time = 0.0f;
    bool dead = false;
    bool noLoop = true; // every emitter ends by itself
    std::string name;
    bool paused = false;
    std::vector<ParticleEmitter> emitters;

    // An "Effect" element whose systems are full definitions, or whose
    // systems name those the manager loaded from a particle-systems file.
    void ReadInlineSystems(const tinyxml2::XMLElement* element, ParticleManager& manager);
    void ReadSystemRefs(const tinyxml2::XMLElement* element, ParticleManager& manager);

    void Reset();
    void Update(float dt);
    void Draw();
    // Lets a looping effect end; the number of emitters touched.
    int Finish();
    bool IsLooping() const { return !noLoop; }

private:
    void UpdateNoLoop();
};

// Tints a running effect: the red, green and blue factor of every emitter
// become the colour's channels as factors of 0 to 1 (a byte over 255); the
// alpha factor stays.
void TintEffect(ParticleEffect& effect, const Color& color);
