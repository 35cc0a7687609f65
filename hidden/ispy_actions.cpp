/*
 * Builds and runs the timed actions of a region. ISpyActionList makes one ISpyAction per "action"
 * child; each action either points at an item of the scene (show, hide) or owns an ISpyEffect or
 * ISpySound that it built and placed in the draw list. The list's Advance gives its clock to every
 * action. An action waits for its start, starts its target once, feeds it progress through its
 * duration and finishes it. Reset and ApplyFinal put the targets into their before and after
 * states at once, and Reload rereads times and attributes onto the actions already built, matched
 * by position.
 */
#include "hidden/ispy_actions.h"

#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/core/xml_read.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "gui/controller_manager.h"
#include "gui/controls/control_services.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "match3/music_volume_controller.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>

namespace {

// Effects and sounds have no id, yet GetId returns a reference, so it refers to this object, which
// outlives every call.
const std::string kNoId;

// Exact, case-sensitive names; anything else is Unknown and is logged by the constructor.
ISpyAction::Type TypeOf(const std::string& name)
{
    if (name == "show") {
        return ISpyAction::Show;
    }
    if (name == "hide") {
        return ISpyAction::Hide;
    }
    if (name == "effect") {
        return ISpyAction::Effect;
    }
    if (name == "sound") {
        return ISpyAction::PlaySound;
    }
    return ISpyAction::Unknown;
}

float ReadSeconds(const tinyxml2::XMLElement& element, const tinyxml2::XMLElement* defaults, const char* name)
{
    float value = 0.0f;
    // The action's own attribute wins, then the defaults element's, then 0. value is zeroed again
    // before the second read, so that failing both reads leaves 0.
    if (!ReadXmlFloat(&element, name, value)) {
        value = 0.0f;
        ReadXmlFloat(defaults, name, value);
    }
    return value;
}

} // namespace

ISpyEffect::ISpyEffect(const ISpyEffectSource& source)
    : m_group(source.observer != nullptr ? *source.observer : Core::effectObserver)
    , m_prototypes(source.prototypes != nullptr ? source.prototypes : &particleManager)
{
}

ISpyEffect::~ISpyEffect()
{
    // Takes the running particles down with the object.
    m_group.Destroy();
}

void ISpyEffect::Draw(bool)
{
    if (m_running != 0) {
        m_group.DrawAll();
    }
}

const std::string& ISpyEffect::GetId() const
{
    return kNoId;
}

void ISpyEffect::Start(bool fromAction)
{
    ISpyObject::Start(fromAction);
    // A reset or a replay of the end state starts only a looping effect, so a one-shot burst is
    // not played again.
    if (!fromAction && !m_prototypes->FindEffect(m_effectId).IsLooping()) {
        return;
    }
    m_running = 1;
    m_effect = m_group.StartEffect(m_effectId);
    if (ParticleEffect* effect = m_effect.Get()) {
        effect->posX = static_cast<float>(m_position.x);
        effect->posY = static_cast<float>(m_position.y);
        if (!effect->emitters.empty()) {
            // Only the first emitter is tinted, with each channel scaled from 0–255 to 0–1: red
            // 128 gives about 0.502.
            float* factor = effect->emitters.front().colorFactor;
            factor[0] = m_color.r / 255.0f;
            factor[1] = m_color.g / 255.0f;
            factor[2] = m_color.b / 255.0f;
        }
        // Reset after the position and tint are set, so the effect starts with them.
        effect->Reset();
    }
}

void ISpyEffect::Stop()
{
    // The handle and the flag are cleared even when nothing ran.
    if (m_running != 0) {
        m_group.KillAll();
    }
    m_effect = ParticleEffectHandle();
    m_running = 0;
}

void ISpyEffect::Load(const tinyxml2::XMLElement* element, const tinyxml2::XMLElement*)
{
    m_position.ReadXml(element);
    // Effect id and colour are cleared first, so a Reload without them does not keep the old ones.
    m_effectId.clear();
    ReadXmlString(element, "effectId", m_effectId);
    m_color = Color();
    if (const tinyxml2::XMLElement* color
        = element != nullptr ? element->FirstChildElement("color") : nullptr) {
        m_color.ReadXml(color);
    }
}

void ISpySound::Draw(bool)
{
}

const std::string& ISpySound::GetId() const
{
    return kNoId;
}

void ISpySound::Start(bool fromAction)
{
    ISpyObject::Start(fromAction);
    Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem();
    // A track fades in looping over m_trackFadeIn whether or not an action starts it. m_playing is
    // set even without a sound system, so Stop later tries to stop it.
    if (m_kind == Track) {
        m_playing = 1;
        if (sound != nullptr) {
            sound->FadeInTrack(m_name, m_trackFadeIn, true);
        }
    } else if (m_kind == Sample && fromAction && sound != nullptr) {
        sound->PlaySample(m_name);
    }
    // The dip runs only when an action starts the sound and "fadeTime" was read as non-zero.
    if (m_fadeTime != 0.0f && fromAction) {
        // The game's music drops to the level at once and comes back.
        Core::kernel.addController(new MusicVolumeController(
            gameInfo.GetGameTrackName(gameInfo.GetCurrentGameType()), m_fadeTime, m_fadeLevel, 1.0f));
    }
}

void ISpySound::Stop()
{
    // Only a track is stopped; a sample plays out.
    if (m_kind == Track && m_playing != 0) {
        if (Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem()) {
            sound->StopTrack(m_name);
        }
    }
    m_playing = 0;
}

void ISpySound::Load(const tinyxml2::XMLElement* element, const tinyxml2::XMLElement*)
{
    m_name.clear();
    m_kind = None;
    if (ReadXmlString(element, "sampleId", m_name)) {
        m_kind = Sample;
    } else if (ReadXmlString(element, "trackId", m_name)) {
        m_kind = Track;
    }
    m_fadeTime = 0.0f;
    m_fadeLevel = 0.0f;
    // "fadeLevel" is read only with "fadeTime"; without it both stay 0 and Start adds no dip.
    if (ReadXmlFloat(element, "fadeTime", m_fadeTime)) {
        ReadXmlFloat(element, "fadeLevel", m_fadeLevel);
    } else {
        m_fadeTime = 0.0f;
    }
}

ISpyAction::ISpyAction(const tinyxml2::XMLElement& element, ISpyItemList* items,
    const tinyxml2::XMLElement* defaults, ISpyDrawList* drawList, const std::string& source,
    const ISpyEffectSource& effects)
    : m_drawList(drawList)
{
    std::string type;
    ReadXmlString(&element, "type", type);
    m_type = TypeOf(type);
    ReadTimes(element, defaults);
    // The element's line number goes into this action's log lines.
    const std::string where = " (line " + std::to_string(element.GetLineNum()) + ")";
    switch (m_type) {
    case Show:
    case Hide:
        m_finishVisible = m_type == Show ? 1 : 0;
        ReadXmlString(&element, "objectId", m_objectId);
        // Show and hide use an item of the level, which the action does not own.
        m_target = items != nullptr ? items->GetItem(m_objectId) : nullptr;
        if (m_target == nullptr) {
            LogError(source,
                "the " + type + " action" + where + " names no item \"" + m_objectId + "\"; it does nothing");
        }
        break;
    case Effect: {
        m_finishVisible = 1;
        auto effect = std::make_unique<ISpyEffect>(effects);
        effect->Load(&element, defaults);
        m_target = effect.get();
        m_owned = std::move(effect);
        // An effect built here is owned by the action and placed in the draw list by its own
        // attributes.
        Place(element, m_target);
        // A duration of -1 keeps effects and sounds out of the progress branch of Advance, which
        // finishes them at their start.
        m_duration = -1.0f;
        break;
    }
    case PlaySound: {
        auto sound = std::make_unique<ISpySound>();
        sound->Load(&element, defaults);
        if (sound->GetKind() == ISpySound::None) {
            LogError(source,
                "the sound action" + where + " has neither \"sampleId\" nor \"trackId\"; it does nothing");
        }
        // A sound without a name is kept as the target; it starts and finishes like any sound but
        // plays nothing.
        m_target = sound.get();
        m_owned = std::move(sound);
        m_duration = -1.0f;
        break;
    }
    case Unknown:
        LogError(source, "an action of the type \"" + type + "\"" + where + " does nothing");
        break;
    }
}

ISpyAction::~ISpyAction() = default;

void ISpyAction::ReadTimes(const tinyxml2::XMLElement& element, const tinyxml2::XMLElement* defaults)
{
    m_start = ReadSeconds(element, defaults, "start");
    m_duration = ReadSeconds(element, defaults, "duration");
}

void ISpyAction::Place(const tinyxml2::XMLElement& element, ISpyObject* effect)
{
    if (m_drawList == nullptr) {
        return;
    }
    // "insertAfter" comes after its object in the file's sense of the
    // scene, that is in front of it in the drawing order: drawn beneath it.
    const struct {
        const char* attribute;
        bool beneath;
    } kPlaces[] = { { "insertAfter", true }, { "insertBefore", false }, { "drawAfter", false },
        { "drawBefore", true } };
    // The first attribute found in this order wins; with none of them, the effect is not added to
    // the draw list at all.
    for (const auto& place : kPlaces) {
        std::string id;
        if (ReadXmlString(&element, place.attribute, id)) {
            if (place.beneath) {
                m_drawList->InsertBefore(id, effect);
            } else {
                m_drawList->InsertAfter(id, effect);
            }
            return;
        }
    }
}

bool ISpyAction::Advance(float t)
{
    // Trace for a show with start 2 and duration 1: at t 1.5 it returns false; at 2.0 the target
    // starts with progress 0; at 2.5 progress is 0.5 (1 - 0.5 for a hide); at 3.0 it finishes and
    // returns true. A zero duration finishes at the start itself.
    if (t < m_start) {
        return false;
    }
    if (m_target == nullptr) {
        // Without a target the action only waits out its times; a negative duration counts as 0.
        if (t >= m_start + std::max(m_duration, 0.0f)) {
            m_phase = Done;
        }
        return m_phase == Done;
    }
    // A target already active when this action's start comes is left to the earlier action. This
    // one sets no progress and no finish, and is simply done at its end time.
    if (m_phase == Waiting && !m_startedActive) {
        if (m_target->IsActive()) {
            // An earlier action animates the target: this one leaves it be.
            m_startedActive = true;
        } else {
            m_target->Start(true);
            m_phase = Running;
            if (m_type == Effect || m_type == PlaySound) {
                // Effects and sounds finish the moment they start, so they are done at their
                // start.
                m_target->Finish(true);
                m_phase = Done;
                return true;
            }
        }
    }
    if (t < m_start + m_duration) {
        if (m_phase == Running) {
            const float progress = (t - m_start) / m_duration;
            m_target->SetProgress(m_type == Show ? progress : 1.0f - progress);
        }
        return false;
    }
    if (m_phase == Running) {
        m_target->Finish(m_finishVisible != 0);
    }
    m_phase = Done;
    return true;
}

// Start(false) then Stop resets a target that may be running. Finish gets true only for a hide,
// the opposite of the end state for show and hide.
void ISpyAction::Reset()
{
    m_phase = Waiting;
    m_startedActive = false;
    if (m_target == nullptr) {
        return;
    }
    m_target->Start(false);
    m_target->Stop();
    m_target->SetProgress(m_type == Hide || m_type == PlaySound ? 1.0f : 0.0f);
    m_target->Finish(m_type == Hide);
}

// Start(false) lets only looping effects and tracks run, so the end state appears without one-shot
// effects or samples.
void ISpyAction::ApplyFinal()
{
    if (m_target == nullptr) {
        return;
    }
    m_target->Start(false);
    m_target->Finish(m_finishVisible != 0);
}

// The target, the type and the draw-list place stay. Only an effect's or a sound's own attributes
// are read again, and their duration goes back to -1.
void ISpyAction::Reload(const tinyxml2::XMLElement& element, const tinyxml2::XMLElement* defaults)
{
    ReadTimes(element, defaults);
    if (m_type == Effect || m_type == PlaySound) {
        if (m_target != nullptr) {
            m_target->Load(&element, defaults);
        }
        m_duration = -1.0f;
    }
}

ISpyActionList::ISpyActionList(const tinyxml2::XMLElement& region, ISpyItemList* items,
    const tinyxml2::XMLElement* defaults, ISpyDrawList* drawList, const std::string& source,
    const ISpyEffectSource& effects)
    : m_source(source)
{
    // Actions keep file order, which Reload relies on to match children to actions.
    for (const tinyxml2::XMLElement* action = region.FirstChildElement("action"); action != nullptr;
         action = action->NextSiblingElement("action")) {
        m_actions.push_back(
            std::make_unique<ISpyAction>(*action, items, defaults, drawList, source, effects));
    }
}

void ISpyActionList::Start()
{
    m_clock = 0.0f;
    m_running = 1;
}

void ISpyActionList::Advance(float dt)
{
    if (m_running == 0) {
        return;
    }
    m_clock += dt;
    bool allDone = true;
    for (const auto& action : m_actions) {
        // The action is advanced before the && is tested, so a pending action never keeps later
        // ones from advancing. With no actions the list stops at its first Advance.
        allDone = action->Advance(m_clock) && allDone;
    }
    if (allDone) {
        m_running = 0;
    }
}

void ISpyActionList::ResetAll()
{
    // Reset runs in file order, so where two actions share a target, the later one's before state
    // is the one left.
    for (const auto& action : m_actions) {
        action->Reset();
    }
    m_running = 0;
}

void ISpyActionList::ApplyFinalAll()
{
    for (const auto& action : m_actions) {
        action->ApplyFinal();
    }
    m_running = 0;
}

void ISpyActionList::Reload(const tinyxml2::XMLElement& region, const tinyxml2::XMLElement* defaults)
{
    size_t index = 0;
    for (const tinyxml2::XMLElement* action = region.FirstChildElement("action"); action != nullptr;
         action = action->NextSiblingElement("action"), ++index) {
        // Fewer children than actions leave the remaining actions as they were.
        if (index >= m_actions.size()) {
            LogError(m_source,
                "the region's actions read again hold more than its " + std::to_string(m_actions.size())
                    + " actions; the others are left out");
            return;
        }
        m_actions[index]->Reload(*action, defaults);
    }
}
