#pragma once

// What the engine needs of the layers above it. The program installs its own
// links at start-up (game/); tests install fakes.

namespace Sound {

// What the sound system reads of the game state; without links there is no
// preview and it plays at its own music and environment volumes.
class SoundGameStateLinks {
public:
    virtual ~SoundGameStateLinks() = default;
    // Whether the screensaver options' preview runs.
    virtual bool GetPreviewSSMode() const = 0;
    // The screensaver options' music volume (0..100), which takes the place
    // of the music volume during the preview.
    virtual int GetScreensaverMusicVolume() const = 0;
    // The screensaver options' environment volume (0..100), which takes the
    // place of the environment volume during the preview.
    virtual int GetScreensaverEnvironmentVolume() const = 0;
};

} // namespace Sound
