/*
 * Animates one artefact element along randomised spline curves from a start point to its target,
 * then shows a short landing phase. The constructor fills the x, y, angle and scale curves for the
 * kind and starts a flame trail. Update advances m_progress, and Draw samples the curves at that
 * progress. Draw also calls HasLanded, which switches the state from Flying to Landing on the
 * first call at or past the end of the flight. The trail is finished either partway through the
 * flight or when the landing begins, and the destructor finishes it as well.
 */
#include "screens/help/help_flying_element.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFlightPi = 3.14159265f;
// Every kind lands at this speed.
constexpr float kLandingSpeed = 0.77f;
// The crystal's elements end their trail early.
constexpr float kCrystalTrailEnd = 0.7f;

// Appends the keys in order, then computes the curve's gradients once all keys are in, so each
// curve is built completely before it is sampled.
void AddKeys(SplinePath<float>& curve, std::initializer_list<float> keys)
{
    for (float key : keys) {
        curve.addKey(key);
    }
    curve.CalculateGradient(false);
}

// Lets the effect end on its own through Finish rather than cutting it off, then replaces the
// handle with an empty one so this element no longer moves it.
void FinishEffect(ParticleEffectHandle& handle)
{
    if (ParticleEffect* effect = handle.Get()) {
        effect->Finish();
    }
    handle = ParticleEffectHandle();
}

} // namespace

HelpFlyingElement::HelpFlyingElement(const FPoint& from, const FPoint& to, int element, int artefact,
    ParticleEffectGroup& trails, int kind)
    : m_from(from), m_to(to), m_element(element), m_artefact(artefact), m_kind(kind)
{
    const float fx = from.x;
    const float fy = from.y;
    const float tx = to.x;
    const float ty = to.y;
    // j1 and j2 shift the key just before the target, so the final approach differs between
    // elements while the last key still ends exactly on the target.
    const float j1 = RandomFloat(5.0f) - 5.0f;
    const float j2 = RandomFloat(5.0f);
    const char* trail = "ArtefactFlame3";
    // Match3 repeats the start x and lifts the second y key 60 above the start, so the element
    // first hops upward before arcing out through a random midpoint (r + 500, 0.75r + 250).
    if (kind == Match3) {
        const float r = RandomFloat(200.0f);
        m_speed = 0.6f;
        AddKeys(m_x, { fx, fx, r + 500.0f, tx + j1, tx });
        AddKeys(m_y, { fy, fy - 60.0f, 0.75f * r + 250.0f, ty + j2, ty });
        AddKeys(m_angle, { 0.0f, -20.0f, 0.0f, 0.0f, 0.0f, 0.0f });
    } else if (kind == HiddenObject) {
        const float r = RandomFloat(200.0f);
        m_speed = 0.8f;
        AddKeys(m_x, { fx, r + 250.0f, tx });
        AddKeys(m_y, { fy, 0.75f * r + 100.0f, ty });
        AddKeys(m_angle, { 180.0f, 720.0f });
    } else {
        const float r = RandomFloat(500.0f);
        m_speed = 1.0f;
        AddKeys(m_x, { fx, r + 250.0f, tx + j1, tx });
        AddKeys(m_y, { fy, 0.75f * r + 100.0f, ty + j2, ty });
        AddKeys(m_angle, { 0.0f, 360.0f });
        trail = "ArtefactFlame1";
    }
    // Scale stays at 1 until it swells to 1.1 near the end of the flight, then settles back to 1
    // on arrival.
    AddKeys(m_scale, { 1.0f, 1.0f, 1.0f, 1.1f, 1.0f });
    // The trail is placed at the start point and reset so that its first particles do not appear
    // at the effect's previous position.
    m_trail = trails.StartEffect(trail);
    if (ParticleEffect* effect = m_trail.Get()) {
        effect->posX = fx;
        effect->posY = fy;
        effect->Reset();
    }
}

HelpFlyingElement::~HelpFlyingElement()
{
    StopTrail();
}

ArtefactPicture& HelpFlyingElement::Picture() const
{
    return artefactCatalogue.GetArtefactAt(m_artefact);
}

void HelpFlyingElement::StopTrail()
{
    FinishEffect(m_trail);
}

// The flight length depends on the speed: at 0.6 (Match3) it takes 1/0.6 ≈ 1.67 s of summed dt,
// and at 1.0 (Crystal) it takes 1 s. The crystal's trail is finished once progress passes 0.7.
void HelpFlyingElement::Update(float dt)
{
    m_progress += m_speed * dt;
    if (m_kind == Crystal && m_progress > kCrystalTrailEnd) {
        StopTrail();
    }
}

bool HelpFlyingElement::HasLanded()
{
    if (m_progress < 1.0f) {
        return false;
    }
    if (m_state == Landing) {
        return true;
    }
    m_state = Landing;
    // Only Match3 restarts progress at 0, giving a landing phase of about 1/0.77 ≈ 1.3 s. The
    // other kinds stay at 1, so their very next check returns true.
    m_progress = m_kind == Match3 ? 0.0f : 1.0f;
    m_speed = kLandingSpeed;
    if (m_kind != Crystal) {
        StopTrail();
    }
    return false;
}

FPoint HelpFlyingElement::GetPosition(float p) const
{
    // Clamping keeps progress that overshoots within the curves' range.
    const float c = std::clamp(p, 0.0f, 1.0f);
    return FPoint(m_x.getGlobalFrame(c), m_y.getGlobalFrame(c));
}

float HelpFlyingElement::GetAngle(float p) const
{
    return m_angle.getGlobalFrame(std::clamp(p, 0.0f, 1.0f));
}

float HelpFlyingElement::GetScale(float p) const
{
    return m_scale.getGlobalFrame(std::clamp(p, 0.0f, 1.0f));
}

void HelpFlyingElement::Draw()
{
    // This call has a side effect: the first call after the flight ends switches the element to
    // landing.
    if (HasLanded()) {
        return;
    }
    ArtefactPicture& picture = Picture();
    if (m_element < 0 || m_element >= picture.GetElementCount()) {
        return;
    }
    const bool flying = m_state == Flying;
    // During landing the pose stays frozen at the end of the curves, and only the glow changes.
    const float p = flying ? std::min(m_progress, 1.0f) : 1.0f;
    const FPoint at = GetPosition(p);
    const float angle = GetAngle(p);
    const float scale = GetScale(p);
    const ArtefactElement& piece = picture.GetElement(m_element);
    const float cx = static_cast<float>(piece.centre.x);
    const float cy = static_cast<float>(piece.centre.y);
    float strength = 255.0f;
    float size = LerpClamped(2.0f, 1.6f, p);
    if (flying) {
        if (ParticleEffect* trail = m_trail.Get()) {
            trail->posX = cx + at.x;
            trail->posY = cy + at.y;
        }
    } else {
        // Landing flash example: at q = 0 the strength is 255; at q = 0.5 it is trunc(0.707 × 555)
        // = 392, with size 3.6. As q approaches 1, the cosine fades the strength toward 0.
        const float q = m_progress;
        strength = std::trunc(std::cos(q * kFlightPi / 2.0f) * (std::sin(q * kFlightPi) * 300.0f + 255.0f));
        size = std::sin(q * kFlightPi) * 2.0f + 1.6f;
    }
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(at.x, at.y, 0.0f);
    // The shadow is a black copy of the element, drawn rotated about the local origin. Its shift
    // and alpha follow the swell: at scale 1.1, d = 0.1, so it moves 5 units up and its alpha is
    // 127.
    if (flying) {
        const float d = scale - 1.0f;
        device.PushMatrix();
        device.Translate(0.0f, -50.0f * d, 0.0f);
        device.Scale(scale, scale, 1.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, angle);
        device.PushColor(Color(0, 0, 0, static_cast<uint8_t>(static_cast<int>(128.0f - 10.0f * d))));
        picture.DrawSmallElementAt(m_element, 0, 0);
        device.PopColor();
        device.PopMatrix();
    }
    // The element itself turns about its own piece centre. This is why the rotation is placed
    // between translations by +centre and −centre.
    device.Scale(scale, scale, 1.0f);
    device.Translate(cx, cy, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, angle);
    device.Translate(-cx, -cy, 0.0f);
    device.PushColor(Color());
    picture.DrawElementGlow(m_element, 0, 0, m_progress, strength / 128.0f, size);
    device.SetBlendMode(kNormalBlending);
    device.PopColor();
    picture.DrawSmallElementAt(m_element, 0, 0);
    device.PopMatrix();
}
