#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/links.h"
#include "engine/sound/sound_links.h"
#include "platform/audio_output.h"

namespace Sound {

// A short effect loaded whole, in one or more variants of which each
// playback picks one at random.
struct SoundSample {
    std::string name;
    float volumeFactor = 1.0f; // negative: the sample's own volume
    float freqFactor = -1.0f; // negative: the sample's own frequency
    float freqFactorVariation = 0.0f;
    int pan = -101; // -100..100, or -101 to leave it
    // (sample handle, the sample's own frequency in Hz)
    std::vector<std::pair<Platform::AudioHandle, int>> variants;
};

enum TrackState : int {
    kTrackFadingIn = 0,
    kTrackFadingOut = 1,
    kTrackPlaying = 2,
    kTrackWaiting = 3, // for a delayed start
    kTrackStopped = 4,
};

enum VolumeClass : int {
    kSoundClass = 0,
    kMusicClass = 1,
    kEnvironmentClass = 2,
};

// Music or an ambient loop, streamed from its file.
struct SoundTrack {
    std::string name;
    std::string tag = "Common";
    Platform::AudioHandle stream = 0;
    Platform::AudioHandle channel = 0; // always the stream
    int volume = 0; // the volume last given to the output
    int startVolume = 0; // the volume at the start of the current fade
    int state = kTrackStopped;
    bool playing = false;
    bool loop = false;
    int volumeClass = kMusicClass;
    float elapsed = 0.0f; // seconds in the current fade or wait
    float duration = 0.0f; // seconds of the fade
    float delay = 0.0f; // seconds of the wait
    int pan = -101;
    float scale = 1.0f; // factor on the class volume
};

// The one object through which the game makes every sound (Lua "Sound").
// Every operation given a name that is not loaded does nothing.
class SoundSystemImpl {
public:
    using WindowHandle = void*;

    // Plays through OpenAL Soft; touches no device until Init.
    SoundSystemImpl();
    explicit SoundSystemImpl(std::unique_ptr<Platform::AudioOutput> output);
    ~SoundSystemImpl();

    SoundSystemImpl(const SoundSystemImpl&) = delete;
    SoundSystemImpl& operator=(const SoundSystemImpl&) = delete;

    // The reader of the sound lists that Reload asks; without one, Reload
    // reads only "FonSound.xml".
    void SetListLoader(SoundListLoader* loader) { m_listLoader = loader; }
    // Where the preview flag and its volumes come from; without one there is
    // no preview.
    void SetGameState(const SoundGameStateLinks* gameState) { m_gameState = gameState; }

    // Lifetime and device.
    void Init(WindowHandle window);
    // The window the last Init was given.
    WindowHandle GetWindow() const { return m_window; }
    void Release();
    void ReleaseAndInit();
    // Forgets every sample and track and reads the sound lists again; the
    // open device stays open, a lost or never opened one is opened anew.
    void Reload();
    void Pause();
    void Resume();

    // Loading. Sound files lie below "sound\" in the working folder.
    void AddSample(const std::string& name, const std::string& fileList, int maxPlaybacks, float volumeFactor,
        float freqFactor, float freqFactorVariation, int pan);
    void AddTrack(const std::string& name, const std::string& tag, const std::string& path,
        bool useSoundVolume, bool useMusicVolume, bool useEnvVolume, float scale);
    void LoadFonSound(const std::string& file);

    // Samples.
    void PlaySample(const std::string& name);
    void PlaySampleScaled(const std::string& name, float scale);
    void SetSamplePan(const std::string& name, float pan); // -1..1
    void SetSampleVolumeFactor(const std::string& name, float factor);

    // Tracks.
    void PlayTrack(const std::string& name, bool loop);
    void StopTrack(const std::string& name);
    void FadeInTrack(const std::string& name, float time, bool loop);
    void FadeInTrackContinue(const std::string& name, float time, bool loop);
    void FadeOutTrack(const std::string& name, float time);
    void FadeOutAllTracks(float time);
    void DelayPlayTrack(const std::string& name, float delay, float fadeTime, bool loop);
    bool IsTrackPlaying(const std::string& name);
    void SetTrackPan(const std::string& name, float pan); // -1..1
    void SetTrackScale(const std::string& name, float scale);
    void SetMusicTrackVolume(const std::string& name, int volume);
    void SetEnvironmentTrackVolume(const std::string& name, int volume);
    void SaveState();
    void RestoreState();

    // Volumes, 0..100.
    void SetSoundVolume(int volume);
    void SetMusicVolume(int volume);
    void SetEnvironmentVolume(int volume);

    void Update(float dt);

    SoundSample* FindSample(const std::string& name);
    SoundTrack* FindTrack(const std::string& name);
    // Every loaded track, in loading order.
    const std::vector<SoundTrack>& GetTracks() const { return m_tracks; }

    bool IsInitialised() const { return m_initialised; }
    bool IsPaused() const { return m_paused; }
    int GetSoundVolume() const { return m_soundVolume; }
    int GetMusicVolume() const { return m_musicVolume; }
    int GetEnvironmentVolume() const { return m_environmentVolume; }

private:
    void PlayVariant(const SoundSample& sample, int volume);
    void FadeIn(SoundTrack& track, float time, bool loop, bool restart, int pan);
    // From the track's present volume down to silence in `time` seconds.
    static void FadeOut(SoundTrack& track, float time);
    // The volumes that sound: during the screensaver options preview, the
    // preview's music and environment volumes.
    bool InPreview() const;
    int ClassVolumeInUse(const SoundTrack& track) const;
    int EnvironmentVolumeInUse() const;
    void SetTrackAttributes(const SoundTrack& track, int pan);
    void ScaleClassTracks(int volumeClass, int volume, bool spareRain);
    SoundTrack* SetTrackVolumeAsScale(const std::string& name, int volume, int classVolume);
    void ForgetRecords();

    std::unique_ptr<Platform::AudioOutput> m_output;
    SoundListLoader* m_listLoader = nullptr;
    const SoundGameStateLinks* m_gameState = nullptr;
    WindowHandle m_window = nullptr;

    std::vector<SoundSample> m_samples;
    std::vector<SoundTrack> m_tracks;
    std::vector<std::string> m_savedTracks;
    std::map<std::string, Platform::AudioHandle> m_lastChannels;
    bool m_initialised = false;
    bool m_paused = false;
    int m_soundVolume = 75;
    int m_musicVolume = 75;
    int m_environmentVolume = 0;
};

// The name of an output error code as the log gives it.
std::string ErrorCodeName(int code);

// The game's sound system.
extern SoundSystemImpl g_soundSystem;

} // namespace Sound
