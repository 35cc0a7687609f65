#pragma once

#include "gui/controller.h"

#include <cstdio>
#include <string>

// Dips one music track and brings it back, so that a jingle or an effect
// sound is heard over the music. Over its duration the track's volume factor
// runs from endFactor to midFactor at half time and back to endFactor along
// |sin|, clamped to [0, 1]. The caller allocates it with new and hands it to
// the controller kernel, which owns it from then on.
//
// Several controllers may drive one track: within one kernel update the
// lowest factor wins, through the debug watch list, which the kernel empties
// at the start of each update.
class MusicVolumeController : public IController {
public:
    // A duration that is not above 0 gives a controller that ends at its
    // first check with the end volume instead of running on a rate of
    // infinity.
    MusicVolumeController(const std::string& track, float duration, float midFactor, float endFactor);

    void Update(float dt) override;
    // Also sets the end volume when the track has stopped.
    bool IsFinished() override;

    // The state is four little-endian 4-byte floats with no header:
    // progress, rate, midFactor, endFactor, on a file opened in binary mode.
    // Both answer false when the stream fails; a short read, or one holding
    // a value that is not a finite number, changes nothing.
    bool WriteState(std::FILE* file) const;
    bool ReadState(std::FILE* file);

    const std::string& GetTrack() const { return m_track; }
    float GetRate() const { return m_rate; }
    float GetMidFactor() const { return m_midFactor; }
    float GetEndFactor() const { return m_endFactor; }

private:
    // The volume factor at a progress, clamped to [0, 1].
    float FactorAt(float at) const;
    // Whether the rate can carry the controller to its end: a state file may
    // hold a rate of 0 or below, the constructor gives 0 for no duration.
    bool Runs() const;
    void SetTrackVolume(float factor) const;

    std::string m_track;
    float m_rate = 0.0f;
    float m_midFactor = 0.0f;
    float m_endFactor = 1.0f;
};
