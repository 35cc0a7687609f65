#pragma once

#include <memory>

#include "platform/audio_output.h"

namespace Platform {

// The audio output over OpenAL Soft, with files decoded by libsndfile (WAV,
// Ogg Vorbis, FLAC, MP3). Streams are refilled on a thread of their own
// while the device is open, so music goes on while the frame loop does not
// run. Constructing it touches no device.
//
// In loopback mode the output goes to memory instead of a sound card: the
// mix is rendered on request, faster than real time, for checks.
class OpenAlAudioOutput : public AudioOutput {
public:
    enum class Mode { Device, Loopback };

    explicit OpenAlAudioOutput(Mode mode = Mode::Device);
    ~OpenAlAudioOutput() override;

    OpenAlAudioOutput(const OpenAlAudioOutput&) = delete;
    OpenAlAudioOutput& operator=(const OpenAlAudioOutput&) = delete;

    std::string DeviceDescription() override;
    bool Init(int frequency) override;
    bool Start() override;
    bool Stop() override;
    bool Pause() override;
    bool Free() override;
    bool FreeHandles() override;
    int ErrorCode() const override;

    AudioHandle SampleLoad(const std::string& file, int maxPlaybacks) override;
    int SampleFrequency(AudioHandle sample) override;
    AudioHandle SamplePlay(AudioHandle sample, int frequency, int volume, int pan) override;
    bool SampleFree(AudioHandle sample) override;

    AudioHandle StreamCreateFile(const std::string& file, bool loop) override;
    bool StreamPlay(AudioHandle stream, bool restart, bool loop) override;
    bool StreamFree(AudioHandle stream) override;

    bool ChannelSetAttributes(AudioHandle channel, int frequency, int volume, int pan) override;
    bool ChannelStop(AudioHandle channel) override;

    // Loopback mode only: mixes the next `frames` frames of interleaved
    // stereo float samples into `out`. A paused output renders silence.
    bool RenderLoopback(float* out, int frames);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Platform
