/*
 * Builds a movie's pictures, texts, animations and particle effects from their XML elements, and
 * updates and draws them at the movie's progress. Each constructor below makes the object's
 * interpolator, which holds its key curves and triggers. Update moves the interpolator to the new
 * progress, which fires the triggers passed on the way as commands on the object, and then lets
 * the object advance. Draw turns the curve values, plus the offsets in the shared
 * MoviePlayerLuaObject, into an alpha and a world transform. The object then draws itself at the
 * origin.
 */
#include "screens/movie/movie_objects.h"

#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "screens/movie/movie_text.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

// The smallest zoom a curve gives: a zoom of 0 would leave no transform to
// draw with.
constexpr float kMinZoom = 0.001f;
// Pi as the emitter's turn is worked out with.
constexpr float kMoviePi = 3.1415925f;

std::string StringAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    std::string value;
    ReadXmlString(element, name, value);
    return value;
}

} // namespace

// --- Curves and triggers --------------------------------------------------------------

ObjectInterpolator::ObjectInterpolator(
    const tinyxml2::XMLElement* element, int frameCount, MoviePlayerObject* owner)
    : m_frameCount(frameCount), m_owner(owner)
{
    m_angle.Read(element, "angle", frameCount);
    m_x.Read(element, "x", frameCount);
    m_y.Read(element, "y", frameCount);
    m_xZoom.Read(element, "xZoom", frameCount);
    m_yZoom.Read(element, "yZoom", frameCount);
    m_centerX.Read(element, "centerX", frameCount);
    m_centerY.Read(element, "centerY", frameCount);
    m_alpha.Read(element, "alpha", frameCount);
    m_red.Read(element, "red", frameCount);
    m_green.Read(element, "green", frameCount);
    m_blue.Read(element, "blue", frameCount);
    const tinyxml2::XMLElement* triggers = element != nullptr ? element->FirstChildElement("triggers") : nullptr;
    for (const tinyxml2::XMLElement* trigger = triggers != nullptr ? triggers->FirstChildElement("trigger") : nullptr;
         trigger != nullptr; trigger = trigger->NextSiblingElement("trigger")) {
        int frame = 0;
        // A trigger without a readable "t" is skipped. The rest are keyed by the same progress
        // time as the curves' keys.
        if (!ReadXmlInt(trigger, "t", frame)) {
            continue;
        }
        Trigger entry;
        entry.owner = owner;
        entry.command = StringAttribute(trigger, "command");
        m_triggers.emplace(MovieFrameTime(frame, frameCount), entry);
    }
}

ObjectInterpolator::~ObjectInterpolator() = default;

void ObjectInterpolator::SetProgress(float p)
{
    // Fires the triggers timed after the previous progress and up to p. Going from 0.2 to 0.5
    // fires those at 0.3 and 0.5 but not one at 0.2, which counts as passed already. A progress
    // that moves backwards fires nothing.
    for (auto it = m_triggers.upper_bound(m_progress); it != m_triggers.end() && it->first <= p; ++it) {
        Trigger& trigger = it->second;
        trigger.fired = true;
        if (trigger.owner != nullptr) {
            trigger.owner->ExecuteCommand(trigger.command);
        }
    }
    // The commands above and OnProgress run while m_progress still holds the old progress, so the
    // getters still give the previous values.
    OnProgress(p);
    m_progress = p;
}

void ObjectInterpolator::OnProgress(float) {}

float ObjectInterpolator::GetXZoom() const
{
    return std::max(m_xZoom.GetValue(m_progress), kMinZoom);
}

float ObjectInterpolator::GetYZoom() const
{
    return std::max(m_yZoom.GetValue(m_progress), kMinZoom);
}

float ObjectInterpolator::GetAlpha() const
{
    // A key outside [0, 1] is clamped: an alpha of 1.5 gives 1.
    return std::clamp(m_alpha.GetValue(m_progress), 0.0f, 1.0f);
}

float ObjectInterpolator::GetAngle() const
{
    // A curve value of 370 gives 10, and -30 gives 330.
    return NormalizeAngle(m_angle.GetValue(m_progress));
}

AnimationInterpolator::AnimationInterpolator(
    const tinyxml2::XMLElement* element, int frameCount, MoviePlayerObject* owner)
    : ObjectInterpolator(element, frameCount, owner)
{
    m_fps.Read(element, "fps", frameCount);
}

float AnimationInterpolator::GetFirstFps() const
{
    const KeyCurve::Keys& keys = m_fps.GetKeys();
    // The earliest key's value, which the animation's stepper starts with; 0 when the curve has no
    // keys.
    return keys.empty() ? 0.0f : keys.begin()->second.value;
}

EffectInterpolator::EffectInterpolator(
    const tinyxml2::XMLElement* element, int frameCount, MoviePlayerObject* owner)
    : ObjectInterpolator(element, frameCount, owner)
{
    m_emitterX.Read(element, "emitterPosX", frameCount);
    m_emitterY.Read(element, "emitterPosY", frameCount);
}

// --- The object -------------------------------------------------------------------------

MoviePlayerObject::MoviePlayerObject(const tinyxml2::XMLElement* element)
    : m_id(StringAttribute(element, "id")), m_luaFunction(StringAttribute(element, "luaFunction")),
      m_lua(std::make_shared<MoviePlayerLuaObject>())
{
}

MoviePlayerObject::~MoviePlayerObject() = default;

// Curves first, so the triggers' commands, such as start or stop, and the new curve values are in
// place before the object advances by dt.
void MoviePlayerObject::Update(float progress, float dt)
{
    m_interpolator->SetProgress(progress);
    UpdateObject(dt);
}

void MoviePlayerObject::Draw(int offsetX, int offsetY)
{
    if (!m_visible) {
        return;
    }
    const ObjectInterpolator& curves = *m_interpolator;
    RenderDevice& device = g_renderDevice;
    device.PushAlpha(curves.GetAlpha());
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    // Move to the position plus the draw offset and the Lua offset, turn about z, scale, then
    // shift by the negative centre, so the object turns and zooms about its centre point. Example:
    // centre (50, 50) and x 100 put the object's point (50, 50) at 100 + offsetX.
    device.Translate(static_cast<float>(offsetX) + curves.GetX() + m_lua->x,
        static_cast<float>(offsetY) + curves.GetY() + m_lua->y, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, curves.GetAngle() + m_lua->angle);
    device.Scale(curves.GetXZoom() * m_lua->xZoom, curves.GetYZoom() * m_lua->yZoom, 1.0f);
    device.Translate(-curves.GetCenterX(), -curves.GetCenterY(), 0.0f);
    DrawAtOrigin();
    // The mode is set again so the pop acts on the world stack, whatever mode DrawAtOrigin left.
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
    device.PopAlpha();
}

bool MoviePlayerObject::ExecuteCommand(const std::string& name)
{
    if (name == "show") {
        m_visible = true;
        return true;
    }
    if (name == "hide") {
        m_visible = false;
        return true;
    }
    // show and hide apply to every object. Any other name goes to the subclass, and false means it
    // was not handled.
    return Command(name);
}

bool MoviePlayerObject::Command(const std::string&)
{
    return false;
}

bool MoviePlayerObject::CallLuaFunction(lua_State* state, float progress, std::string& error)
{
    if (m_luaDisabled || m_luaFunction.empty()) {
        return true;
    }
    m_lua->Reset(m_id);
    if (!MovieScript::CallObjectFunction(state, m_luaFunction, m_lua, progress, error)) {
        // One failure disables the function for the rest of the object's life. error holds
        // whatever CallObjectFunction reported.
        m_luaDisabled = true;
        return false;
    }
    return true;
}

void MoviePlayerStaticObject::UpdateObject(float) {}

// --- Pictures and texts -------------------------------------------------------------------

MoviePlayerPicture::MoviePlayerPicture(
    const tinyxml2::XMLElement* element, int frameCount, const MoviePlayerResources& resources)
    : MoviePlayerStaticObject(element)
{
    m_texture = resources.FindTexture(StringAttribute(element, "resId"));
    m_interpolator = std::make_unique<PictureInterpolator>(element, frameCount, this);
}

void MoviePlayerPicture::DrawAtOrigin()
{
    if (m_texture == nullptr) {
        return;
    }
    m_texture->Bind();
    g_renderDevice.DrawRect(0, 0, m_texture->GetTextureWidth(), m_texture->GetTextureHeight());
}

namespace {

int AlignmentOf(const std::string& align)
{
    if (align == "right") {
        return 1;
    }
    if (align == "center") {
        return 2;
    }
    return 0;
}

} // namespace

MoviePlayerText::MoviePlayerText(
    const tinyxml2::XMLElement* element, int frameCount, const MoviePlayerResources& resources)
    : MoviePlayerStaticObject(element)
{
    // Without a matching text resource, m_texture stays empty and DrawAtOrigin draws nothing.
    if (const MoviePlayerTextResource* text = resources.FindText(StringAttribute(element, "resId"))) {
        m_texture = MakeMovieTextTexture(*text, kMovieTextWrapWidth, AlignmentOf(StringAttribute(element, "align")));
    }
    m_interpolator = std::make_unique<PictureInterpolator>(element, frameCount, this);
}

MoviePlayerText::~MoviePlayerText() = default;

void MoviePlayerText::DrawAtOrigin()
{
    if (!m_texture) {
        return;
    }
    m_texture->Bind();
    m_texture->Draw(Point(0, 0));
}

// --- Animations and effects -----------------------------------------------------------------

void MoviePlayerDynamicObject::UpdateObject(float dt)
{
    Advance(dt);
}

bool MoviePlayerDynamicObject::Command(const std::string& name)
{
    if (name == "start") {
        Start();
        return true;
    }
    if (name == "stop") {
        Stop();
        return true;
    }
    return OtherCommand(name);
}

bool MoviePlayerDynamicObject::OtherCommand(const std::string&)
{
    return false;
}

MoviePlayerAnimation::MoviePlayerAnimation(
    const tinyxml2::XMLElement* element, int frameCount, const MoviePlayerResources& resources)
    : MoviePlayerDynamicObject(element), m_pingpong(ReadBoolAttribute(element, "pingpong"))
{
    auto curves = std::make_unique<AnimationInterpolator>(element, frameCount, this);
    // Read before the move, which leaves curves empty.
    const float firstFps = curves->GetFirstFps();
    m_interpolator = std::move(curves);
    m_frames = resources.FindFrames(StringAttribute(element, "resId"));
    // A resId without frames gives 0 frames, and so a stepper whose last frame is -1, which its
    // Advance leaves alone.
    const int frames = m_frames ? static_cast<int>(m_frames->size()) : 0;
    // Either mode loops: a movie's animation plays as long as it is shown.
    m_stepper = std::make_unique<MoviePlayerVariableSpeedAnimation>(frames, firstFps, m_pingpong ? 6 : 4);
}

MoviePlayerAnimation::~MoviePlayerAnimation() = default;

const RectangleTexture* MoviePlayerAnimation::GetCurrentFrame() const
{
    const int current = m_stepper->GetCurrent();
    if (!m_frames || current < 0 || current >= static_cast<int>(m_frames->size())) {
        return nullptr;
    }
    return (*m_frames)[static_cast<size_t>(current)].get();
}

void MoviePlayerAnimation::DrawAtOrigin()
{
    if (const RectangleTexture* frame = GetCurrentFrame()) {
        frame->Bind();
        frame->Draw(Point(0, 0));
    }
}

void MoviePlayerAnimation::Advance(float dt)
{
    // A zero or negative dt does not advance. The cast relies on the constructor having made an
    // AnimationInterpolator.
    if (dt > 0.0f) {
        m_stepper->Advance(dt, static_cast<const AnimationInterpolator&>(*m_interpolator).GetFps());
    }
}

void MoviePlayerAnimation::Start()
{
    m_stepper->SetPlaying(true);
}

void MoviePlayerAnimation::Stop()
{
    m_stepper->SetPlaying(false);
}

MoviePlayerEffect::MoviePlayerEffect(
    const tinyxml2::XMLElement* element, int frameCount, const MoviePlayerResources& resources)
    : MoviePlayerDynamicObject(element)
{
    if (const ParticleEffect* effect = resources.FindEffect(StringAttribute(element, "resId"))) {
        m_effect = *effect;
    }
    m_interpolator = std::make_unique<EffectInterpolator>(element, frameCount, this);
    // The emitter starts where its curves put it before the first step.
    Advance(0.0f);
    m_effect.Reset();
}

MoviePlayerEffect::~MoviePlayerEffect() = default;

const EffectInterpolator& MoviePlayerEffect::Curves() const
{
    return static_cast<const EffectInterpolator&>(*m_interpolator);
}

void MoviePlayerEffect::DrawAtOrigin()
{
    m_effect.Draw();
}

void MoviePlayerEffect::Advance(float dt)
{
    // Particles are stepped before the emitter moves, so the new position takes effect from the
    // next update.
    m_effect.Update(dt);
    // The emitter's place on the screen in the object's own frame: the
    // curves' transform undone (the Lua offsets are not part of it).
    const EffectInterpolator& curves = Curves();
    // Undoes the transform of Draw: the emitter's offset from the object's position is turned back
    // by the angle, divided by the zoom and moved by the centre. Example: angle 90, both zooms 2,
    // centre (0, 0) and an emitter 10 to the right (dx 10, dy 0) give posX about 0 and posY -5.
    const float dx = curves.GetEmitterX() - curves.GetX();
    const float dy = curves.GetEmitterY() - curves.GetY();
    const float a = curves.GetAngle() / 180.0f * kMoviePi;
    const float cosA = std::cos(a);
    const float sinA = std::sin(a);
    m_effect.posX = (cosA * dx + sinA * dy) / curves.GetXZoom() + curves.GetCenterX();
    m_effect.posY = (-sinA * dx + cosA * dy) / curves.GetYZoom() + curves.GetCenterY();
}

void MoviePlayerEffect::Start()
{
    m_effect.Reset();
}

void MoviePlayerEffect::Stop()
{
    m_effect.Finish();
}
