#pragma once

#include <string>

namespace Sound {

// Reads a resource file and hands its "sample" and "track" entries to the
// sound system (AddSample, AddTrack). The resource manager is the one reader
// of the sound lists; the sound system asks it through this when it reloads.
class SoundListLoader {
public:
    virtual ~SoundListLoader() = default;
    virtual void LoadResource(const std::string& fileName) = 0;
};

// What the sound system reads of the game state: whether the screensaver
// options preview runs, and the screensaver options' volumes (0..100), which
// then take the place of the music and environment volumes.
class SoundGameState {
public:
    virtual ~SoundGameState() = default;
    virtual bool GetPreviewSSMode() const = 0;
    virtual int GetScreensaverMusicVolume() const = 0;
    virtual int GetScreensaverEnvironmentVolume() const = 0;
};

} // namespace Sound
