/*
 * Runs the crystal scene as a timed state machine on its own clock. Appear starts the stars and
 * the humming track and schedules the crystal. Update moves Appearing into Breaking after
 * kAppearTime, then holds Breaking until the crystal's pieces and the shared dust group are done,
 * then counts down Fading. GetFaderAlpha derives the full-screen fader's darkness from the state
 * and the stored start times. Draw paints that fader first and then the crystal and its effects,
 * moved to the centre point. Init must come before Appear for a crystal to show; Release stops
 * everything and returns to Idle.
 */
#include "hidden/ispy_crystal.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/message.h"
#include "gui/script/lua_host.h"
#include "gui/train_window.h"
#include "hidden/ispy_effect_groups.h"
#include "hidden/ispy_item.h"

#include <algorithm>

namespace {

const char kCrystalLogTitle[] = "ISpyCrystal";
const char kTrack[] = "crystal_appearing";
// The same fade time is used to fade the track in on Appear and out on Break.
constexpr float kTrackFade = 0.3f;
const char kDustGroup[] = "AssembledDust";

// Mode 3: a crystal that breaks up by itself where it stands.
constexpr int kSelfBreakingCrystal = 3;

// The scene reports its progress to the game field of the layer the scripts name as current; both
// Fading's end and OnTrainWindowClosed go through here.
void SendToCurrentField(const char* publisher)
{
    SendToGameField(CallLuaStringFunction("getCurrentLayer"), Message(publisher));
}

// The position is set before Reset so the effect restarts from that point; a handle that yields no
// effect leaves nothing started or moved.
void StartAt(ParticleEffectHandle& handle, ParticleEffectGroup& group, const char* name, const FPoint& at)
{
    handle = group.StartEffect(name);
    if (ParticleEffect* effect = handle.Get()) {
        effect->posX = at.x;
        effect->posY = at.y;
        effect->Reset();
    }
}

// Asks the effect to finish rather than marking it dead as KillAndForget does; both clear the
// handle, so a second call on it does nothing.
void FinishAndForget(ParticleEffectHandle& handle)
{
    if (ParticleEffect* effect = handle.Get()) {
        effect->Finish();
    }
    handle = ParticleEffectHandle();
}

void KillAndForget(ParticleEffectHandle& handle)
{
    if (ParticleEffect* effect = handle.Get()) {
        effect->dead = true;
    }
    handle = ParticleEffectHandle();
}

} // namespace

ISpyCrystal::ISpyCrystal(
    std::shared_ptr<const ISpyConstants> settings, ISpyEffectGroups* effectGroups, Core::EffectObserver& observer)
    : m_settings(std::move(settings))
    , m_effectGroups(effectGroups)
    , m_raysGroup(observer)
    , m_starsGroup(observer)
{
}

ISpyCrystal::~ISpyCrystal() = default;

// Every timer, flag and effect is reset first, so an Init in the middle of a scene starts clean
// even when the id turns out to be unknown.
void ISpyCrystal::Init(const std::string& artefactId, bool showTutorial)
{
    m_clock = 0.0f;
    m_appearAt = 0.0f;
    m_breakAt = 0.0f;
    m_fadeAt = 0.0f;
    m_state = Idle;
    m_showTutorial = showTutorial;
    m_raysStarted = false;
    KillAndForget(m_rays);
    KillAndForget(m_stars);
    m_crystal.reset();
    if (artefactCatalogue.FindIndex(artefactId) < 0) {
        LogError(kCrystalLogTitle,
            "the level's crystal \"" + artefactId + "\" is not in the artefact catalogue; the level shows none");
        return;
    }
    // The crystal is built in the self-breaking mode, then its textures are loaded and it is
    // completed at once so it starts whole.
    m_crystal = std::make_shared<ISpyArtefactAssembling>(&artefactCatalogue.GetArtefact(artefactId), 0, 0,
        m_settings, m_effectGroups, 0, false, false, kSelfBreakingCrystal, false, true);
    m_crystal->LoadTextures();
    m_crystal->CompleteAll(false);
}

FPoint ISpyCrystal::EffectPoint() const
{
    if (!m_crystal) {
        return FPoint(0.0f, 0.0f);
    }
    const Point at = m_crystal->GetPosition() + m_crystal->GetBigShift();
    return FPoint(static_cast<float>(at.x), static_cast<float>(at.y));
}

// For example, Appear(1.0) at clock 10 shows the stars now, starts the rays on the first frame
// past 11 and breaks the crystal on the first frame past 13.
void ISpyCrystal::Appear(float delay)
{
    m_state = Appearing;
    m_raysStarted = false;
    m_appearAt = m_clock + delay;
    StartAt(m_stars, m_starsGroup, "CrystalStars", EffectPoint());
    if (Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem()) {
        sound->FadeInTrack(kTrack, kTrackFade, true);
    }
}

// Reached only from Update once the appearing time has passed. It stores the break time that
// GetFaderAlpha ramps from, starts the pieces flying and lets the rays and stars end.
void ISpyCrystal::Break()
{
    m_state = Breaking;
    if (Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem()) {
        sound->FadeOutTrack(kTrack, kTrackFade);
    }
    GUI::PlayControlSample("crystal_breaking");
    m_breakAt = m_clock;
    if (m_crystal) {
        m_crystal->StartAssembleEffect();
    }
    FinishAndForget(m_rays);
    FinishAndForget(m_stars);
}

void ISpyCrystal::Update(float dt)
{
    m_clock += dt;
    if (m_crystal) {
        m_crystal->Update(dt);
    }
    switch (m_state) {
    case Appearing:
        // m_raysStarted keeps the rays to one start per Appear, on the first frame past the delay.
        if (m_clock > m_appearAt && !m_raysStarted) {
            m_raysStarted = true;
            StartAt(m_rays, m_raysGroup, "CrystalRays", EffectPoint());
        }
        if (m_clock - m_appearAt > kAppearTime) {
            Break();
        }
        break;
    case Breaking: {
        // The dust group is looked up each frame; a missing group or missing groups object counts
        // as empty, so it never holds the scene.
        const ParticleEffectGroup* dust = m_effectGroups != nullptr ? m_effectGroups->Find(kDustGroup) : nullptr;
        // Without a crystal there are no pieces to wait for.
        if ((!m_crystal || m_crystal->IsDone()) && (dust == nullptr || dust->IsEmpty())) {
            m_fadeAt = m_clock;
            m_state = Fading;
            // Sent once, because the state leaves Breaking on the same step.
            SendToCurrentField("Fader faded everything");
        }
        break;
    }
    case Fading:
        if (m_clock - m_fadeAt > kFadeTime) {
            // With no tutorial the scene ends here; otherwise it waits in WaitingForTutorial until
            // OnTrainWindowClosed.
            if (!m_showTutorial) {
                m_state = Idle;
                SendToCurrentField("Fader finished");
            } else {
                m_state = WaitingForTutorial;
                ShowTrainWindow("Train-Bonus-AfterArtefactBroken", "");
            }
        }
        break;
    default:
        break;
    }
}

float ISpyCrystal::GetFaderAlpha() const
{
    switch (m_state) {
    case Appearing:
        // Rises from 0 at m_appearAt to kAppearDarkness after kAppearTime; one second in gives
        // 0.3.
        return m_clock < m_appearAt ? 0.0f : (m_clock - m_appearAt) * kAppearDarkness / kAppearTime;
    case Breaking:
        // Ramps from 0.6 to full black over kBreakTime and then holds; 1.5 s after the break gives
        // 0.6 + 0.4 × 0.5 = 0.8.
        return LerpClamped(kAppearDarkness, 1.0f, std::min((m_clock - m_breakAt) / kBreakTime, 1.0f));
    case Fading:
        // Clears from 1 to 0 over kFadeTime; Update leaves Fading once that time has passed.
        return 1.0f - (m_clock - m_fadeAt) / kFadeTime;
    default:
        return 0.0f;
    }
}

// Moves the crystal's big-shift point to (kCentreX, kCentreY). The dust is drawn outside the
// pushed alpha and the stars after it is popped, so only the rays and the crystal fade in.
void ISpyCrystal::DrawTranslated(float alpha, bool withDust)
{
    RenderDevice& device = g_renderDevice;
    const Point shift = m_crystal ? m_crystal->GetBigShift() : Point();
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(static_cast<float>(kCentreX - shift.x), static_cast<float>(kCentreY - shift.y), 0.0f);
    if (withDust && m_effectGroups != nullptr) {
        m_effectGroups->DrawGroup(kDustGroup);
    }
    device.PushAlpha(alpha);
    m_raysGroup.DrawAll();
    if (m_crystal) {
        m_crystal->Draw();
    }
    device.PopAlpha();
    m_starsGroup.DrawAll();
    // World mode is set again so the pop undoes the world matrix pushed above, whatever mode the
    // drawing left.
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
}

void ISpyCrystal::Draw()
{
    if (m_state == Idle) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetTexture(0);
    // The fader is black, with its 0–1 darkness scaled to 0–255; for example, 0.6 gives 153.
    device.PushColor(Color(0, 0, 0, static_cast<uint8_t>(LerpClampedInt(0, 255, GetFaderAlpha()))));
    // The fader covers an 800 × 600 screen.
    device.DrawRect(0, 0, 800, 600);
    device.PopColor();

    switch (m_state) {
    case Appearing: {
        // f is 0 or less before m_appearAt, so only the stars are drawn then, under the same
        // centre translation.
        const float f = (m_clock - m_appearAt) / kAppearTime;
        if (f > 0.0f) {
            DrawTranslated(std::min(f, 1.0f), false);
        } else {
            const Point shift = m_crystal ? m_crystal->GetBigShift() : Point();
            device.SetMatrixMode(RenderDevice::World);
            device.PushMatrix();
            device.Translate(static_cast<float>(kCentreX - shift.x), static_cast<float>(kCentreY - shift.y), 0.0f);
            m_starsGroup.DrawAll();
            device.PopMatrix();
        }
        break;
    }
    case Breaking:
        // The dust is started where the pieces fly, in the crystal's own
        // places, so it is drawn where they are.
        DrawTranslated(1.0f, true);
        break;
    default:
        // Fading and waiting: every piece has flown off and faded out; the
        // crystal, done, would draw itself whole again.
        break;
    }
}

bool ISpyCrystal::OnTrainWindowClosed()
{
    // Any other state leaves the scene as it is and reports false, so the caller can pass the
    // close on.
    if (m_state != WaitingForTutorial) {
        return false;
    }
    m_state = Idle;
    SendToCurrentField("Fader finished");
    return true;
}

// Returns to Idle so Draw shows nothing and Update only advances the clock.
void ISpyCrystal::Release()
{
    KillAndForget(m_rays);
    KillAndForget(m_stars);
    if (m_crystal) {
        m_crystal->Release();
    }
    m_crystal.reset();
    m_state = Idle;
}
