#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// A sample, a playback of a sample (a channel) or a stream. 0 is no handle.
// A handle names one object for that object's life only: once the object is
// freed or its slot reused, the old handle is refused, so a stale handle
// never touches another sound.
using AudioHandle = uint32_t;

// Values of ChannelSetAttributes and SamplePlay that keep what the channel
// (or, for a new playback, the sample) already has.
constexpr int kAudioKeepFrequency = -1;
constexpr int kAudioKeepVolume = -1;
constexpr int kAudioKeepPan = -101;

// The codes ErrorCode reports. The first group are the failures the sound
// system names in its log; the rest are this layer's own.
namespace AudioError {
enum : int {
    Ok = 0,
    Memory = 1,
    Driver = 3,
    Format = 6,
    Already = 14,
    No3D = 21,
    Device = 23,
    Unknown = -1,

    NotInitialised = 100,
    Handle = 101,
    FileOpen = 102,
    NoChannel = 103,
    IllegalParameter = 104,
};
}

// The audio output the sound system plays through. Volumes run from 0 to 100
// (linear), pans from -100 (left) to 100 (right), frequencies are in Hz (100
// to 200000); values outside a range are taken as its nearest end. Every
// call that fails returns false (or handle 0 / frequency 0) and leaves its code
// for ErrorCode; nothing else changes. All calls may come from any thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // The text of the first output device; empty when there is none.
    virtual std::string DeviceDescription() = 0;
    // Opens the first device at the given mixing frequency.
    virtual bool Init(int frequency) = 0;
    // Starts (or resumes) the output of every channel.
    virtual bool Start() = 0;
    // Stops every channel; streams keep their position.
    virtual bool Stop() = 0;
    // Holds the whole output until the next Start.
    virtual bool Pause() = 0;
    // Closes the device; every handle dies with it.
    virtual bool Free() = 0;
    // Every handle dies as with Free, but the device stays open for what is
    // loaded next: opening a device again costs a noticeable moment. Fails
    // (NotInitialised, or Device when the open device has been lost: taken
    // away, its sound server gone) with nothing freed; the caller then
    // frees the output and opens it anew.
    virtual bool FreeHandles() = 0;
    // The code of the last failure (AudioError), Ok after a success.
    virtual int ErrorCode() const = 0;

    // Loads a sound file whole. maxPlaybacks (at least 1) is the largest
    // number of its playbacks that may sound at once.
    virtual AudioHandle SampleLoad(const std::string& file, int maxPlaybacks) = 0;
    // The sample's own frequency (that of its file).
    virtual int SampleFrequency(AudioHandle sample) = 0;
    // Starts one playback and returns its channel; 0 when maxPlaybacks of
    // the sample already sound.
    virtual AudioHandle SamplePlay(AudioHandle sample, int frequency, int volume, int pan) = 0;
    virtual bool SampleFree(AudioHandle sample) = 0;

    // Opens a sound file to be played while it is read.
    virtual AudioHandle StreamCreateFile(const std::string& file, bool loop) = 0;
    // Plays a stream from its start (restart) or from where it stopped, and
    // sets whether it loops.
    virtual bool StreamPlay(AudioHandle stream, bool restart, bool loop) = 0;
    virtual bool StreamFree(AudioHandle stream) = 0;

    // A channel is a sample playback or a stream.
    virtual bool ChannelSetAttributes(AudioHandle channel, int frequency, int volume, int pan) = 0;
    virtual bool ChannelStop(AudioHandle channel) = 0;
};

} // namespace Platform
