#pragma once

#include <string>
#include <utility>
#include <vector>

// Sound files written by the tests themselves, and a way to hear what a
// loopback output rendered.
namespace AudioTestFiles {

enum class Container { Wav, Ogg };

// One tone after another: (frequency in Hz, seconds). The tones are sines of
// the given amplitude, in every channel.
using Tones = std::vector<std::pair<double, double>>;

// Writes the file; false when libsndfile cannot.
bool WriteTones(const std::string& path, Container container, const Tones& tones, int frequency = 44100,
    int channels = 1, double amplitude = 0.5);

// The amplitude of the tone of frequency hz in one channel (0 left, 1 right)
// of interleaved stereo frames, between two times in seconds.
double ToneLevel(
    const std::vector<float>& stereo, int frequency, int channel, double hz, double from, double to);

// The largest absolute sample in the time range, both channels.
double Peak(const std::vector<float>& stereo, int frequency, double from, double to);

} // namespace AudioTestFiles
