// Running particle effects: rolling, emitting, stepping and drawing.
#include "effects/particle_effect.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_buffer.h"

#include <cmath>

namespace {

constexpr float kHalfPi = 1.5707964f;

// a ± b with both bounds scaled: a value from [(a - b) s, (a + b) s).
float Roll(float a, float b, float scale)
{
    // For example, a = 10, b = 2 and scale 1.5 give a value from 12 up to 18.
    return RandomRange((a - b) * scale, (a + b) * scale);
}

// A colour channel of 0..255 from a parameter value and its factor.
uint8_t Channel(float factor, float value)
{
    // The two 255 factors cancel, so the channel is factor × value. A value of 200 with factor 0.5
    // gives 100, and anything from 255 up gives 255.
    const float c = factor * value * 255.0f / 255.0f;
    if (!(c > 0.0f)) {
        return 0; // NaN too
    }
    return c >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int>(c));
}

// Frame i + steps of a cycle of `count` frames, either way.
int WrapFrame(int frame, double steps, int count)
{
    // fmod keeps the sign of its first argument, so a negative result is moved up by count. For
    // frame 1, steps -3 and count 4: fmod(-2, 4) is -2, which becomes 2.
    const double moved = std::fmod(static_cast<double>(frame) + steps, static_cast<double>(count));
    return static_cast<int>(moved < 0.0 ? moved + count : moved);
}

} // namespace

// --- Parameters ----------------------------------------------------------------------

void ParticleParameter::Roll()
{
    // The value, the rate and the second rate each draw from their own variation, all under the
    // same scale.
    value = ::Roll(initial, variation, scale);
    rate = ::Roll(d, dVariation, scale);
    rate2 = ::Roll(d2, d2Variation, scale);
}

void ParticleParameter::Reroll()
{
    Roll();
    if (hasSpline) {
        RollKeyValues();
    }
}

void ParticleParameter::RollKeyValues()
{
    std::vector<TimedSpline::Key>& splineKeys = spline.keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        ParticleKey& key = keys[i];
        key.value = ::Roll(key.initial, key.variation, scale);
        if (key.offset && i > 0) {
            // An offset key builds on the key before it, which was already rolled this pass:
            // initials 10 and then 5 (offset) give 15.
            key.value += keys[i - 1].value;
        }
        // Parameter keys beyond the spline's own keys are rolled but not copied into it.
        if (i < splineKeys.size()) {
            splineKeys[i].value = key.value;
        }
    }
    spline.CalculateGradient(false);
    // The parameter starts from the first key, so a freshly rolled particle begins where its curve
    // begins.
    value = splineKeys.empty() ? value : splineKeys.front().value;
}

// --- Particles -----------------------------------------------------------------------

void Particle::Roll()
{
    // A respawned particle reuses its slot, so the velocity motion and direction from its last
    // life are cleared first.
    motion = FPoint();
    direction = 0.0f;
    params.x.Reroll();
    params.y.Reroll();
    params.size.Reroll();
    params.angle.Reroll();
    params.red.Reroll();
    params.green.Reroll();
    params.blue.Reroll();
    params.alpha.Reroll();
    RollFrame();
    params.ySize.Reroll();
    params.v.Reroll();
    params.spin.Reroll();
}

void Particle::RollFrame()
{
    frameFraction = 0.0f;
    params.fps.Reroll();
    lastFps = params.fps.value;
    // A picture without a whole frame (last frame -1) stays on the first.
    const int range = lastFrame > firstFrame ? lastFrame - firstFrame : 0;
    // With a range of 0 the particle stays on firstFrame.
    frame = firstFrame + RandomInt(range);
}

void Particle::Step(float dt)
{
    const float t = LifeShare();
    params.x.Step(dt, t);
    params.y.Step(dt, t);
    StepLooks(dt, t);
}

void Particle::StepVelocity(float dt)
{
    // Only the looks are stepped here: x and y are left alone, because the position comes from
    // motion.
    const float t = LifeShare();
    StepLooks(dt, t);
    // The move takes v and spin from before their step.
    const FPoint velocity = RotateVector(FPoint(params.v.value, 0.0f), direction + params.spin.value);
    motion.x += velocity.x * dt;
    motion.y += velocity.y * dt;
    params.v.Step(dt, t);
    params.spin.Step(dt, t);
}

void Particle::StepLooks(float dt, float t)
{
    params.size.Step(dt, t);
    params.angle.Step(dt, t);
    params.red.Step(dt, t);
    params.green.Step(dt, t);
    params.blue.Step(dt, t);
    params.alpha.Step(dt, t);
    StepFrame(dt, t);
    params.ySize.Step(dt, t);
}

void Particle::StepFrame(float dt, float t)
{
    if (lastFrame <= firstFrame) {
        return;
    }
    params.fps.Step(dt, t);
    // The mean rate over the step.
    const float advance = (lastFps + params.fps.value) * dt * 0.5f;
    lastFps = params.fps.value;
    frameFraction += advance;
    if (!std::isfinite(frameFraction)) {
        frameFraction = 0.0f; // a rate no picture can follow
        return;
    }
    // Whole frames at once: the same as one frame at a time, also when a
    // step passes many.
    const int count = lastFrame + 1;
    if (advance > 0.0f) {
        // Forward steps wrap within firstFrame..lastFrame. From frame 3 of 0..3 with a fraction of
        // 2.4, the frame becomes (3 + 2) mod 4 = 1 and the fraction 0.4.
        if (frameFraction >= 1.0f) {
            const float whole = std::floor(frameFraction);
            frameFraction -= whole;
            frame = firstFrame + WrapFrame(frame - firstFrame, whole, count - firstFrame);
        }
    } else if (frameFraction < 0.0f) {
        const float whole = std::floor(frameFraction);
        frameFraction -= whole;
        frame = WrapFrame(frame, whole, count);
    }
}

// --- Emitters ------------------------------------------------------------------------

float ParticleEmitter::RollLife() const
{
    // A particle lives from lifeInitial - lifeVariation up to lifeInitial + lifeVariation seconds.
    return RandomRange(lifeInitial - lifeVariation, lifeInitial + lifeVariation);
}

int ParticleEmitter::GetFrameColumns() const
{
    // Only whole frames count, because the integer division drops a partial column. Without a
    // texture there are 0 columns.
    return texture != nullptr ? texture->GetTextureWidth() / frameWidth : 0;
}

int ParticleEmitter::GetFrameRows() const
{
    return texture != nullptr ? texture->GetTextureHeight() / frameHeight : 0;
}

int ParticleEmitter::GetLastFrame() const
{
    // With no texture the last frame is -1, so RollFrame keeps every particle on frame 0.
    return GetFrameRows() * GetFrameColumns() - 1;
}

void ParticleEmitter::Restart()
{
    elapsed = 0.0f;
    respawn = true;
    countDown = false;
    finishedCount = 0;
    const int lastFrame = GetLastFrame();
    for (size_t i = 0; i < particles.size(); ++i) {
        Particle& particle = particles[i];
        // A negative age is a wait before the particle is born, staggering the particles over up
        // to startTime seconds.
        particle.age = -RandomFloat(startTime);
        particle.life = RollLife();
        particle.alive = true;
        // Each particle gets its own copy of the emitter's parameters, so its rolls do not change
        // those of the others.
        particle.params = prototypes;
        particle.firstFrame = 0;
        particle.lastFrame = lastFrame;
        Emit(particle, static_cast<int>(i));
    }
}

void ParticleEmitter::Emit(Particle& particle, int index)
{
    particle.origin = position;
    particle.offset = FPoint();
    float baseAngle = 0.0f;
    switch (emitterType) {
    case EmitterLine:
        // A line emitter places particles along a segment of length sizeA centred on the emitter
        // and turned by its orientation; their directions start perpendicular to it.
        particle.offset = RotateVector(FPoint(::Roll(-sizeA / 2.0f, sizeA / 2.0f, 1.0f), 0.0f), emitterOrientation);
        baseAngle = emitterOrientation + kHalfPi;
        break;
    case EmitterRect: {
        const float x = ::Roll(-sizeA / 2.0f, sizeA / 2.0f, 1.0f);
        const float y = ::Roll(-sizeB / 2.0f, sizeB / 2.0f, 1.0f);
        particle.offset = RotateVector(FPoint(x, y), emitterOrientation);
        baseAngle = emitterOrientation + kHalfPi;
        break;
    }
    case EmitterEllipse: {
        const float theta = RandomFloat(kTwoPi);
        // Both radii vary by sizeC / 2 about sizeA and sizeB. The base direction points out along
        // theta.
        const float rh = ::Roll(sizeA, sizeC / 2.0f, 1.0f);
        const float rv = ::Roll(sizeB, sizeC / 2.0f, 1.0f);
        particle.offset = RotateVector(FPoint(std::cos(theta) * rh, std::sin(theta) * rv), emitterOrientation);
        baseAngle = emitterOrientation + theta;
        break;
    }
    default:
        break;
    }
    particle.Roll();
    if (isEqual) {
        // Directions are spread evenly and the last one stops short of the far end. For example, 4
        // particles over a range of pi about angle 0 get -pi/2, -pi/4, 0 and pi/4, so a full 2 pi
        // range never puts two particles on the same direction.
        particle.direction = static_cast<float>(index) / static_cast<float>(particles.size()) * emitterRange
            + (emitterAngle - emitterRange / 2.0f) + baseAngle;
    } else {
        particle.direction = ::Roll(emitterAngle, emitterRange / 2.0f, 1.0f) + baseAngle;
    }
}

void ParticleEmitter::Step(float dt)
{
    elapsed += dt;
    for (size_t i = 0; i < particles.size(); ++i) {
        Particle& particle = particles[i];
        if (particle.age < 0.0f) {
            // Particles that are not yet born follow the emitter, so they appear at its current
            // position.
            particle.origin = position;
        }
        particle.age += dt;
        // A life of 0 or less never runs out. Under countDown each live particle is counted once
        // at its end; after that it is either emitted again or marked dead.
        if (particle.life > 0.0f && particle.age >= particle.life) {
            if (countDown && particle.alive) {
                ++finishedCount;
            }
            particle.age = 0.0f;
            if (respawn) {
                particle.life = RollLife();
                Emit(particle, static_cast<int>(i));
            } else {
                particle.alive = false;
            }
        }
        if (particle.age >= 0.0f && particle.alive) {
            if (isVelocity) {
                particle.StepVelocity(dt);
            } else {
                particle.Step(dt);
            }
        }
    }
}

void ParticleEmitter::Draw()
{
    // Before its start the particles only hold their rolled values, and
    // after its end none is alive.
    if (waiting) {
        return;
    }
    if (texture == nullptr || !texture->IsUploaded()) {
        return; // its picture did not load
    }
    const int columns = GetFrameColumns();
    const int rows = GetFrameRows();
    if (isAnimation && (columns == 0 || rows == 0)) {
        return; // not one whole frame in the picture
    }
    const float width = static_cast<float>(texture->GetTextureWidth());
    const float height = static_cast<float>(texture->GetTextureHeight());
    VertexBuffer& buffer = g_particleVertexBuffer;
    int n = 0;
    for (Particle& particle : particles) {
        if (particle.age < 0.0f || !particle.alive) {
            continue;
        }
        const ParticleParameters& p = particle.params;
        const Color color(Channel(colorFactor[0], p.red.value), Channel(colorFactor[1], p.green.value),
                          Channel(colorFactor[2], p.blue.value), Channel(colorFactor[3], p.alpha.value));
        if (linkedParticles) {
            particle.origin = position;
        }
        float turn = 0.0f;
        if (orientParticles) {
            if (isVelocity) {
                turn = particle.direction + p.spin.value;
            } else {
                const float t = particle.LifeShare();
                const float dx = p.x.hasSpline ? p.x.spline.getGradient(t) : p.x.rate;
                const float dy = p.y.hasSpline ? p.y.spline.getGradient(t) : p.y.rate;
                // The direction comes from the x and y rates or gradients, with y flipped before
                // the angle to the x axis is taken.
                turn = AngleBetween(Vector3{dx, -dy, 0.0f}, Vector3{1.0f, 0.0f, 0.0f});
            }
        }
        const FPoint moved = isVelocity ? particle.motion : FPoint(p.x.value, p.y.value);
        const float centerX = moved.x + particle.origin.x + particle.offset.x;
        const float centerY = moved.y + particle.origin.y + particle.offset.y;
        // The size is half the quad's side.
        const float quadWidth = 2.0f * p.size.value;
        const float quadHeight = 2.0f * (isScaledNonproportional ? p.ySize.value : p.size.value);
        const float rotation = p.angle.value + turn;
        if (!isAnimation) {
            buffer.SetRotatedQuad(n, centerX, centerY, quadWidth, quadHeight, rotation, color);
        } else {
            // Cells are counted from the top of the picture; v grows upwards,
            // so a cell's lower edge has the smaller v.
            const int column = particle.frame % columns;
            // Frames run along rows: with 4 columns, frame 6 is column 2 of row 1.
            const int row = particle.frame / columns;
            const float u0 = ClampFloat(0.0f, 1.0f, static_cast<float>(column * frameWidth) / width);
            const float u1 = ClampFloat(0.0f, 1.0f, static_cast<float>((column + 1) * frameWidth) / width);
            const float vTop = ClampFloat(0.0f, 1.0f, 1.0f - static_cast<float>(row * frameHeight) / height);
            const float vBottom =
                ClampFloat(0.0f, 1.0f, 1.0f - static_cast<float>((row + 1) * frameHeight) / height);
            buffer.SetQuadUV(n, centerX, centerY, quadWidth, quadHeight, rotation, color, u0, u1, vBottom, vTop);
        }
        ++n;
    }
    if (n == 0) {
        return;
    }
    texture->Bind();
    g_renderDevice.SetBlendMode(additive ? kAdditiveBlending : kNormalBlending);
    // Each quad has six vertices, two triangles.
    buffer.SetVertexCount(6 * n);
    g_renderDevice.UploadVertices(buffer);
    g_renderDevice.DrawVertexBuffer(buffer);
    // The normal blend is restored so that later drawing is not additive.
    g_renderDevice.SetBlendMode(kNormalBlending);
}

// --- Effects -------------------------------------------------------------------------

void ParticleEffect::Reset()
{
    time = 0.0f;
    dead = false;
    for (ParticleEmitter& emitter : emitters) {
        emitter.finished = false;
        emitter.waiting = true;
        emitter.position = FPoint(posX, posY);
        emitter.Restart();
    }
}

void ParticleEffect::Update(float dt)
{
    if (paused) {
        return;
    }
    const float d = dt * kParticleTimeFactor;
    time += d;
    bool allFinished = true;
    for (ParticleEmitter& emitter : emitters) {
        if (!emitter.finished) {
            allFinished = false;
            if (time >= emitter.bornTime && emitter.waiting) {
                // Catch up with the time since it was due.
                emitter.Step(time - emitter.bornTime);
                emitter.waiting = false;
            }
        }
        if (emitter.waiting) {
            continue;
        }
        emitter.Step(d);
        if (emitter.needStartDeadCounter && emitter.elapsed >= emitter.deadCountTime) {
            // Once the dead-count time has passed, the emitter stops respawning and counts each
            // particle's end.
            emitter.respawn = false;
            emitter.countDown = true;
        }
        // The emitter is done when every particle has been counted.
        if (emitter.finishedCount == emitter.GetParticleCount()) {
            emitter.waiting = true;
            emitter.finished = true;
        }
    }
    // allFinished is read before this pass changes anything, so dead is set one update after the
    // last emitter finishes.
    if (allFinished) {
        dead = true;
    }
}

void ParticleEffect::Draw()
{
    for (ParticleEmitter& emitter : emitters) {
        // Emitters follow the effect's position at every draw, not only at Reset.
        emitter.position = FPoint(posX, posY);
        emitter.Draw();
    }
}

int ParticleEffect::Finish()
{
    // The return value is the number of emitters asked to finish: 0 when looping is off or there
    // are none.
    if (noLoop || emitters.empty()) {
        return 0;
    }
    for (ParticleEmitter& emitter : emitters) {
        if (emitter.waiting) {
            // A waiting emitter ends at once. A running one stops respawning and ends when all its
            // particles have been counted.
            emitter.finished = true;
        } else {
            emitter.respawn = false;
            emitter.countDown = true;
        }
    }
    return static_cast<int>(emitters.size());
}

void TintEffect(ParticleEffect& effect, const Color& color)
{
    for (ParticleEmitter& emitter : effect.emitters) {
        // Only red, green and blue are tinted; the alpha factor stays as it was.
        emitter.colorFactor[0] = static_cast<float>(color.r) / 255.0f;
        emitter.colorFactor[1] = static_cast<float>(color.g) / 255.0f;
        emitter.colorFactor[2] = static_cast<float>(color.b) / 255.0f;
    }
}
