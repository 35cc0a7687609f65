/*
 * Runs the game's sound: it owns the audio output and keeps named samples (short effects with one
 * or more file variants) and named tracks (streams with a volume class, a scale and a fade state).
 * Init opens the device. Reload frees every handle, asks the list loader to read the sound lists
 * again, then adds the background tracks itself. Play, fade and delay calls set a track's state,
 * and Update must run each frame to step fades and delays and push volumes to the output. Track
 * volumes come from the sound, music and environment class volumes, and the preview mode can
 * replace the last two with the game state's screensaver volumes.
 */
#include "engine/sound/sound_system.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/global_order.h"
#include "engine/core/math_utils.h"
#include "engine/core/value_types.h"
#include "engine/core/xml_read.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "platform/audio_openal.h"

namespace Sound {

SoundSystemImpl g_soundSystem AQN_GLOBAL(SoundSystem);

namespace {

const char* const kRainTrack = "Rain";
// This folder is put in front of every sample and track file name before NativePath converts it.
const char* const kSoundFolder = "sound\\";
constexpr int kMixFrequency = 44100;
constexpr int kKeepFrequency = Platform::kAudioKeepFrequency;
constexpr int kKeepVolume = Platform::kAudioKeepVolume;
constexpr int kKeepPan = Platform::kAudioKeepPan;

// float to int as a cast truncates, but saturating instead of undefined for
// values out of range (a scale or factor from data may be anything).
int SaturatingInt(float x)
{
    // Examples: 3.9 gives 3, -3.9 gives -3, NaN gives 0, and 1e20 gives the largest int.
    if (std::isnan(x)) {
        return 0;
    }
    if (x >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (x <= static_cast<float>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(x);
}

// The output takes volumes of 0..100; a louder class volume or scale is
// capped there, and the two keep-values pass as they are.
int OutputVolume(int volume)
{
    // Both keep-values pass unclamped, so a sentinel is never turned into an ordinary volume.
    if (volume == kKeepVolume || volume == kKeepPan) {
        return volume;
    }
    return Clamp(0, 100, volume);
}

// int(class volume x scale), as a volume the output accepts.
int ScaledVolume(int classVolume, float scale)
{
    // Example: a class volume of 80 with scale 0.5 gives 40, scale 2 gives 160 capped to 100, and
    // a negative scale gives 0.
    return Clamp(0, 100, SaturatingInt(static_cast<float>(classVolume) * scale));
}

bool IsRain(const SoundTrack& track)
{
    // The rain is recognised by its exact name alone.
    return track.name == kRainTrack;
}

} // namespace

// Known platform error codes get fixed names for the log. Any other code gets the common prefix
// followed by its number.
std::string ErrorCodeName(int code)
{
    switch (code) {
    case Platform::AudioError::Memory:
        return "BASS_ERROR_MEM";
    case Platform::AudioError::Driver:
        return "BASS_ERROR_DRIVER";
    case Platform::AudioError::Format:
        return "BASS_ERROR_FORMAT";
    case Platform::AudioError::Already:
        return "BASS_ERROR_ALREADY";
    case Platform::AudioError::No3D:
        return "BASS_ERROR_NO3D";
    case Platform::AudioError::Device:
        return "BASS_ERROR_DEVICE";
    case Platform::AudioError::Unknown:
        return "BASS_ERROR_UNKNOWN";
    default:
        return "BASS_ERROR_" + std::to_string(code);
    }
}

SoundSystemImpl::SoundSystemImpl()
    : SoundSystemImpl(std::make_unique<Platform::OpenAlAudioOutput>())
{
}

SoundSystemImpl::SoundSystemImpl(std::unique_ptr<Platform::AudioOutput> output)
    : m_output(std::move(output))
{
    // Reserving room up front keeps the two lists from regrowing while they hold up to 200
    // entries.
    m_samples.reserve(200);
    m_tracks.reserve(200);
}

SoundSystemImpl::~SoundSystemImpl() = default;

void SoundSystemImpl::Init(WindowHandle window)
{
    m_window = window;
    // An empty device description means no device. Init is not attempted, and m_initialised stays
    // false, so Pause, Resume and Release do nothing.
    const std::string device = m_output->DeviceDescription();
    if (device.empty()) {
        GetLog().Message("Sound devices not found");
        return;
    }
    if (m_output->Init(kMixFrequency)) {
        m_output->Start();
        m_initialised = true;
        m_paused = false;
        return;
    }
    // On a failed init, the device name and the output's error name go to the log, and the system
    // stays uninitialised.
    const std::string error = device + ": " + ErrorCodeName(m_output->ErrorCode()) + "\n";
    GetLog().Message("Sound device initialization error:\n" + error);
}

void SoundSystemImpl::Release()
{
    if (!m_initialised) {
        return;
    }
    m_output->Stop();
    m_output->Free();
    m_initialised = false;
}

void SoundSystemImpl::ForgetRecords()
{
    // Clearing the records frees no handles, so callers must free them first or have lost the
    // device with them.
    m_samples.clear();
    m_tracks.clear();
    m_lastChannels.clear();
}

void SoundSystemImpl::ReleaseAndInit()
{
    // The device is released before the records are forgotten and reopened, so no record outlives
    // the handles it names.
    Release();
    // The handles died with the device.
    ForgetRecords();
    Init(m_window);
}

void SoundSystemImpl::Reload()
{
    // The start script reloads the lists a moment after the window opened
    // the device; closing and opening it again would cost the start-up that
    // much. Only a device that never opened or has been lost opens anew.
    if (m_initialised && m_output->FreeHandles()) {
        m_output->Start();
        m_paused = false;
    } else {
        // Free runs even on a device that never opened, and m_initialised is cleared so Init
        // starts from a clean state.
        m_output->Free();
        m_initialised = false;
        Init(m_window);
    }
    // Every stream and every sample variant is freed before the records are dropped and the lists
    // are read again.
    for (const SoundTrack& track : m_tracks) {
        m_output->StreamFree(track.stream);
    }
    for (const SoundSample& sample : m_samples) {
        for (const auto& variant : sample.variants) {
            m_output->SampleFree(variant.first);
        }
    }
    ForgetRecords();
    // Without a list loader, only the background list below is read.
    if (m_listLoader) {
        m_listLoader->LoadResource("Sound.xml");
        m_listLoader->LoadResource("Music.xml");
        m_listLoader->LoadResource("SoundBonusEffects.xml");
    }
    LoadFonSound("FonSound.xml");
}

void SoundSystemImpl::Pause()
{
    // The m_paused guard turns repeated Pause or Resume calls into single output calls.
    if (m_initialised && !m_paused) {
        m_paused = true;
        m_output->Pause();
    }
}

void SoundSystemImpl::Resume()
{
    if (m_initialised && m_paused) {
        m_paused = false;
        m_output->Start();
    }
}

void SoundSystemImpl::AddSample(const std::string& name, const std::string& fileList, int maxPlaybacks,
    float volumeFactor, float freqFactor, float freqFactorVariation, int pan)
{
    SoundSample sample;
    sample.name = name;
    sample.volumeFactor = volumeFactor;
    sample.freqFactor = freqFactor;
    sample.freqFactorVariation = freqFactorVariation;
    sample.pan = pan;
    // Example: "a.wav;b.wav" gives two variants. "a.wav;" gives a.wav and an empty name. An empty
    // list gives one variant with an empty name.
    size_t begin = 0;
    for (;;) {
        const size_t end = fileList.find(';', begin);
        // With no ';' left, the npos count takes the rest of the string.
        const std::string file = fileList.substr(begin, end == std::string::npos ? end : end - begin);
        // A file that cannot be loaded still makes a variant, which plays
        // nothing.
        const Platform::AudioHandle handle
            = m_output->SampleLoad(NativePath(kSoundFolder + file), maxPlaybacks);
        // Each variant keeps its own base frequency. PlayVariant multiplies that frequency by the
        // frequency factor.
        sample.variants.emplace_back(handle, m_output->SampleFrequency(handle));
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }
    m_samples.push_back(std::move(sample));
}

void SoundSystemImpl::AddTrack(const std::string& name, const std::string& tag, const std::string& path,
    bool useSoundVolume, bool useMusicVolume, bool /*useEnvVolume*/, float scale)
{
    SoundTrack track;
    track.name = name;
    track.tag = tag;
    track.stream = m_output->StreamCreateFile(NativePath(kSoundFolder + path), true);
    // The stream handle also serves as the track's channel.
    track.channel = track.stream;
    // useSoundVolume wins over useMusicVolume, and with neither set the track is an environment
    // track. The third flag is never read.
    track.volumeClass = useSoundVolume ? kSoundClass : useMusicVolume ? kMusicClass : kEnvironmentClass;
    track.scale = scale;
    m_tracks.push_back(std::move(track));
}

void SoundSystemImpl::LoadFonSound(const std::string& file)
{
    tinyxml2::XMLDocument document;
    if (document.LoadFile(NativePath(file).c_str()) != tinyxml2::XML_SUCCESS) {
        return;
    }
    // A file that fails to load, a root that is not "Resources" or a missing "Sounds" element all
    // load nothing, with no log line.
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root || std::strcmp(root->Name(), "Resources") != 0) {
        return;
    }
    const tinyxml2::XMLElement* sounds = root->FirstChildElement("Sounds");
    if (!sounds) {
        return;
    }
    for (const tinyxml2::XMLElement* element = sounds->FirstChildElement("track"); element;
         element = element->NextSiblingElement("track")) {
        std::string id;
        std::string path;
        int mix = 0;
        ReadXmlString(element, "id", id);
        ReadXmlString(element, "path", path);
        // Missing attributes leave an empty id or path and a mix of 0.
        ReadXmlInt(element, "mix", mix);
        // Each background entry becomes both a sample and a track of the same name. Its mix value
        // is the sample's playback limit, and the track uses the environment class with the
        // "Common" tag.
        AddSample(id, path, mix, 1.0f, 1.0f, 0.0f, 0);
        AddTrack(id, "Common", path, false, false, true, 1.0f);
    }
}

void SoundSystemImpl::PlayVariant(const SoundSample& sample, int volume)
{
    if (sample.variants.empty()) {
        return;
    }
    const auto& variant
        = sample.variants[static_cast<size_t>(RandomInt(static_cast<int>(sample.variants.size())))];
    const float offset = RandomFloat(2.0f * sample.freqFactorVariation) - sample.freqFactorVariation;
    // A negative frequency factor keeps the variant's frequency. Otherwise it is (factor + offset)
    // times the variant's rate. Example: factor 1.0, offset 0.05 and 44100 Hz give 46305 Hz.
    const int frequency = sample.freqFactor < 0.0f
        ? kKeepFrequency
        : SaturatingInt((sample.freqFactor + offset) * static_cast<float>(variant.second));
    const Platform::AudioHandle channel
        = m_output->SamplePlay(variant.first, frequency, OutputVolume(volume), sample.pan);
    // A channel of 0 means nothing played. Only real channels are remembered for
    // SetSampleVolumeFactor and SetSoundVolume.
    if (channel != 0) {
        m_lastChannels[sample.name] = channel;
    }
}

void SoundSystemImpl::PlaySample(const std::string& name)
{
    const SoundSample* sample = FindSample(name);
    if (!sample) {
        return;
    }
    // Example: a sound volume of 80 and a factor of 0.5 give 40. A negative factor keeps the
    // output's volume.
    PlayVariant(*sample,
        sample->volumeFactor < 0.0f ? kKeepVolume : ScaledVolume(m_soundVolume, sample->volumeFactor));
}

void SoundSystemImpl::PlaySampleScaled(const std::string& name, float scale)
{
    const SoundSample* sample = FindSample(name);
    if (!sample) {
        return;
    }
    // Scaled plays take their volume from the environment volume in use, not the sound volume,
    // interpolated by factor times scale.
    PlayVariant(*sample,
        sample->volumeFactor < 0.0f
            ? kKeepVolume
            : LerpClampedInt(0, EnvironmentVolumeInUse(), sample->volumeFactor * scale));
}

void SoundSystemImpl::SetSamplePan(const std::string& name, float pan)
{
    if (SoundSample* sample = FindSample(name)) {
        // The pan is stored times 100 and saturated, so 0.5 becomes 50.
        sample->pan = SaturatingInt(pan * 100.0f);
    }
}

void SoundSystemImpl::SetSampleVolumeFactor(const std::string& name, float factor)
{
    SoundSample* sample = FindSample(name);
    if (!sample) {
        return;
    }
    sample->volumeFactor = factor;
    const auto last = m_lastChannels.find(name);
    // With no remembered channel, channel 0 goes to the output.
    m_output->ChannelSetAttributes(last == m_lastChannels.end() ? 0 : last->second, kKeepFrequency,
        OutputVolume(LerpClampedInt(0, m_soundVolume, factor)), sample->pan);
}

void SoundSystemImpl::SetTrackAttributes(const SoundTrack& track, int pan)
{
    // The frequency is always kept, and the volume is the track's stored one.
    m_output->ChannelSetAttributes(track.stream, kKeepFrequency, track.volume, pan);
}

void SoundSystemImpl::PlayTrack(const std::string& name, bool loop)
{
    SoundTrack* track = FindTrack(name);
    // A track that is already playing is neither restarted nor changed.
    if (!track || track->playing) {
        return;
    }
    track->playing = true;
    // The rain always starts silent; its loudness follows the storm.
    track->volume = IsRain(*track) ? 0 : ScaledVolume(ClassVolumeInUse(*track), track->scale);
    SetTrackAttributes(*track, track->pan);
    m_output->StreamPlay(track->stream, true, loop);
    SetTrackAttributes(*track, track->pan);
    track->loop = loop;
    track->state = kTrackPlaying;
}

void SoundSystemImpl::StopTrack(const std::string& name)
{
    SoundTrack* track = FindTrack(name);
    if (!track || !track->playing) {
        return;
    }
    // A held output would keep the stop from being heard once it resumes.
    const bool wasPaused = m_paused;
    if (wasPaused) {
        m_output->Start();
    }
    track->playing = false;
    track->state = kTrackStopped;
    m_output->ChannelStop(track->stream);
    if (wasPaused) {
        m_output->Pause();
    }
}

// The fade starts from the track's present volume. A track that is playing and looping is not
// played again; only its fade and loop flag change.
void SoundSystemImpl::FadeIn(SoundTrack& track, float time, bool loop, bool restart, int pan)
{
    track.elapsed = 0.0f;
    track.state = kTrackFadingIn;
    track.startVolume = track.volume;
    track.duration = time;
    if (!track.playing || !track.loop) {
        m_output->ChannelSetAttributes(track.stream, kKeepFrequency, track.startVolume, pan);
        m_output->StreamPlay(track.stream, restart, loop);
        SetTrackAttributes(track, pan);
        track.playing = true;
    }
    track.loop = loop;
}

void SoundSystemImpl::FadeInTrack(const std::string& name, float time, bool loop)
{
    if (SoundTrack* track = FindTrack(name)) {
        // FadeInTrack restarts the stream with the track's pan, while FadeInTrackContinue passes
        // no restart and keeps the output's pan.
        FadeIn(*track, time, loop, true, track->pan);
    }
}

void SoundSystemImpl::FadeInTrackContinue(const std::string& name, float time, bool loop)
{
    if (SoundTrack* track = FindTrack(name)) {
        FadeIn(*track, time, loop, false, kKeepPan);
    }
}

void SoundSystemImpl::FadeOutTrack(const std::string& name, float time)
{
    SoundTrack* track = FindTrack(name);
    // A stopped looping track is left alone. A stopped track that does not loop still gets a
    // fade-out state, but Update skips it while it is not playing.
    if (!track || (!track->playing && track->loop)) {
        return;
    }
    FadeOut(*track, time);
}

void SoundSystemImpl::FadeOut(SoundTrack& track, float time)
{
    track.elapsed = 0.0f;
    track.startVolume = track.volume;
    track.duration = time;
    track.state = kTrackFadingOut;
}

void SoundSystemImpl::FadeOutAllTracks(float time)
{
    for (SoundTrack& track : m_tracks) {
        // The rain is never faded here. Tracks still waiting on a delay are cancelled instead.
        if (IsRain(track)) {
            continue;
        }
        if (track.playing) {
            FadeOut(track, time);
        } else if (track.state == kTrackWaiting) {
            track.state = kTrackStopped;
            track.playing = false;
        }
    }
}

void SoundSystemImpl::DelayPlayTrack(const std::string& name, float delay, float fadeTime, bool loop)
{
    SoundTrack* track = FindTrack(name);
    if (!track) {
        return;
    }
    // A playing track stops at once. Update starts it after the delay and fades it in over
    // fadeTime.
    if (track->playing) {
        m_output->ChannelStop(track->stream);
        track->playing = false;
    }
    track->elapsed = 0.0f;
    track->duration = fadeTime;
    track->delay = delay;
    track->state = kTrackWaiting;
    track->loop = loop;
}

bool SoundSystemImpl::IsTrackPlaying(const std::string& name)
{
    const SoundTrack* track = FindTrack(name);
    return track && track->playing;
}

void SoundSystemImpl::SetTrackPan(const std::string& name, float pan)
{
    if (SoundTrack* track = FindTrack(name)) {
        track->pan = SaturatingInt(pan * 100.0f);
    }
}

void SoundSystemImpl::SetTrackScale(const std::string& name, float scale)
{
    if (SoundTrack* track = FindTrack(name)) {
        track->scale = scale;
    }
}

SoundTrack* SoundSystemImpl::SetTrackVolumeAsScale(const std::string& name, int volume, int classVolume)
{
    SoundTrack* track = FindTrack(name);
    if (!track) {
        return nullptr;
    }
    // With the class volume at 0 there is no scale that gives the volume:
    // the track keeps the one it had.
    if (classVolume != 0) {
        // Example: a volume of 40 with a class volume of 80 gives a scale of 0.5.
        track->scale = static_cast<float>(volume) / static_cast<float>(classVolume);
    }
    if (track->playing) {
        // Only a playing track's stored volume changes. Callers decide whether it reaches the
        // output now.
        track->volume = Clamp(0, 100, volume);
    }
    return track;
}

void SoundSystemImpl::SetMusicTrackVolume(const std::string& name, int volume)
{
    // The volume reaches the output with the track's next play or fade.
    SetTrackVolumeAsScale(name, volume, m_musicVolume);
}

void SoundSystemImpl::SetEnvironmentTrackVolume(const std::string& name, int volume)
{
    const SoundTrack* track = SetTrackVolumeAsScale(name, volume, m_environmentVolume);
    // Only an environment-class track is pushed at once. A track in another class keeps its new
    // volume until its next play or fade.
    if (track && track->playing && track->volumeClass == kEnvironmentClass) {
        SetTrackAttributes(*track, track->pan);
    }
}

void SoundSystemImpl::SaveState()
{
    // RestoreState replays each saved name looping. PlayTrack skips any that are playing again by
    // then.
    m_savedTracks.clear();
    for (const SoundTrack& track : m_tracks) {
        if (track.playing) {
            m_savedTracks.push_back(track.name);
        }
    }
}

void SoundSystemImpl::RestoreState()
{
    for (const std::string& name : m_savedTracks) {
        PlayTrack(name, true);
    }
}

void SoundSystemImpl::SetSoundVolume(int volume)
{
    m_soundVolume = volume;
    // Each remembered sample channel gets the plain sound volume, without its sample's volume
    // factor.
    for (const auto& last : m_lastChannels) {
        m_output->ChannelSetAttributes(last.second, kKeepFrequency, OutputVolume(volume), kKeepPan);
    }
    for (SoundTrack& track : m_tracks) {
        // Playing sound-class tracks other than the rain take the plain volume, unscaled.
        if (track.playing && track.volumeClass == kSoundClass && !IsRain(track)) {
            track.volume = Clamp(0, 100, volume);
            SetTrackAttributes(track, kKeepPan);
        }
    }
}

void SoundSystemImpl::ScaleClassTracks(int volumeClass, int volume, bool spareRain)
{
    for (SoundTrack& track : m_tracks) {
        if (track.playing && track.volumeClass == volumeClass && !(spareRain && IsRain(track))) {
            track.volume = ScaledVolume(volume, track.scale);
            SetTrackAttributes(track, kKeepPan);
        }
    }
}

void SoundSystemImpl::SetMusicVolume(int volume)
{
    m_musicVolume = volume;
    // Passing true keeps the rain out of the music rescale.
    ScaleClassTracks(kMusicClass, volume, true);
}

void SoundSystemImpl::SetEnvironmentVolume(int volume)
{
    m_environmentVolume = volume;
    // The rain is an environment track: this volume does reach it.
    ScaleClassTracks(kEnvironmentClass, volume, false);
}

void SoundSystemImpl::Update(float dt)
{
    for (SoundTrack& track : m_tracks) {
        // Idle tracks are skipped. Waiting tracks run their delay clock even though they are not
        // playing.
        if (!track.playing && track.state != kTrackWaiting) {
            continue;
        }
        track.elapsed += dt;
        // A duration of 0 or less gives f = 1 at once, so the fade ends this frame with no
        // division by 0.
        const bool running = track.elapsed < track.duration;
        const float f = running ? track.elapsed / track.duration : 1.0f;
        switch (track.state) {
        case kTrackFadingIn: {
            // The target is worked out again each frame, so a class volume change during a fade is
            // followed.
            const int target = ScaledVolume(ClassVolumeInUse(track), track.scale);
            if (running) {
                // Track volumes stay within 0..100, so the byte rule of the
                // colour fades is the rule on unsigned volumes too.
                track.volume
                    = LerpByte(static_cast<uint8_t>(track.startVolume), static_cast<uint8_t>(target), f);
            } else {
                track.state = kTrackPlaying;
                track.volume = target;
            }
            SetTrackAttributes(track, track.pan);
            break;
        }
        case kTrackFadingOut:
            if (running) {
                const uint8_t start = static_cast<uint8_t>(track.startVolume);
                // Example: start 60 and f = 0.25 give 60 minus about 15, so about 45.
                track.volume = start - LerpByte(0, start, f);
                SetTrackAttributes(track, kKeepPan);
            } else {
                track.state = kTrackStopped;
                track.playing = false;
                // Volume 0 reaches the output before the channel stops.
                track.volume = 0;
                SetTrackAttributes(track, kKeepPan);
                m_output->ChannelStop(track.stream);
            }
            break;
        case kTrackWaiting:
            // Zeroing the clock makes the fade-in measure from this moment, over the fadeTime that
            // DelayPlayTrack stored in the duration.
            if (track.elapsed > track.delay) {
                track.elapsed = 0.0f;
                track.volume = 0;
                track.startVolume = 0;
                track.state = kTrackFadingIn;
                // The fade-in runs from the next frame on.
                if (!track.playing) {
                    track.playing = true;
                    SetTrackAttributes(track, kKeepPan);
                    // The stream is played with the restart argument false, the same value
                    // FadeInTrackContinue passes.
                    m_output->StreamPlay(track.stream, false, track.loop);
                    SetTrackAttributes(track, kKeepPan);
                }
            }
            break;
        default:
            break;
        }
    }
}

SoundSample* SoundSystemImpl::FindSample(const std::string& name)
{
    // The search is linear and returns the first match, so a duplicate name shadows later entries.
    for (SoundSample& sample : m_samples) {
        if (sample.name == name) {
            return &sample;
        }
    }
    return nullptr;
}

SoundTrack* SoundSystemImpl::FindTrack(const std::string& name)
{
    for (SoundTrack& track : m_tracks) {
        if (track.name == name) {
            return &track;
        }
    }
    return nullptr;
}

bool SoundSystemImpl::InPreview() const
{
    // Preview counts only when a game state is set and reports the preview mode.
    return m_gameState && m_gameState->GetPreviewSSMode();
}

int SoundSystemImpl::EnvironmentVolumeInUse() const
{
    return InPreview() ? m_gameState->GetScreensaverEnvironmentVolume() : m_environmentVolume;
}

int SoundSystemImpl::ClassVolumeInUse(const SoundTrack& track) const
{
    switch (track.volumeClass) {
    case kSoundClass:
        // Sound-class volume ignores the preview mode.
        return m_soundVolume;
    case kMusicClass:
        return InPreview() ? m_gameState->GetScreensaverMusicVolume() : m_musicVolume;
    default:
        return EnvironmentVolumeInUse();
    }
}

} // namespace Sound
