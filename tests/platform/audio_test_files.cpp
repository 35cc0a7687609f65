/*
 * Writes tone files through libsndfile and measures what a loopback output rendered. WriteTones
 * builds sine frames in memory and writes them in one call. ToneLevel correlates one channel of
 * interleaved stereo with a complex sinusoid at one frequency, and Peak takes the largest absolute
 * sample. Both map seconds to frames with the same rate the caller passes, and clip the end to the
 * rendered length.
 */
#include "tests/platform/audio_test_files.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace AudioTestFiles {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

bool WriteTones(const std::string& path, Container container, const Tones& tones, int frequency, int channels,
    double amplitude)
{
    SF_INFO info {};
    info.samplerate = frequency;
    info.channels = channels;
    // WAV is written as 16-bit PCM, so its samples are exact; Ogg is Vorbis, a lossy encoding.
    info.format = container == Container::Wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                                              : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        return false;
    }
    std::vector<float> frames;
    for (const auto& tone : tones) {
        // Each tone's duration rounds to a whole number of frames; for example, 0.3 s at 44100 Hz
        // gives 13230 frames.
        const long count = std::lround(tone.second * frequency);
        for (long i = 0; i < count; ++i) {
            const float v = static_cast<float>(amplitude * std::sin(2.0 * kPi * tone.first * i / frequency));
            // The same sample value goes into every channel, which keeps the interleaved layout of
            // one value per channel per frame.
            frames.insert(frames.end(), static_cast<size_t>(channels), v);
        }
    }
    const sf_count_t written
        = sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size()) / channels);
    sf_close(file);
    // Only a file whose every frame was written counts as success.
    return written == static_cast<sf_count_t>(frames.size()) / channels;
}

double ToneLevel(
    const std::vector<float>& stereo, int frequency, int channel, double hz, double from, double to)
{
    const size_t first = static_cast<size_t>(from * frequency);
    // The end clips to the number of stereo frames, so a time past the rendering just shortens the
    // window.
    const size_t last = std::min(static_cast<size_t>(to * frequency), stereo.size() / 2);
    if (last <= first) {
        return 0.0;
    }
    std::complex<double> sum;
    for (size_t i = first; i < last; ++i) {
        const double phase = -2.0 * kPi * hz * static_cast<double>(i) / frequency;
        sum += static_cast<double>(stereo[i * 2 + static_cast<size_t>(channel)])
            * std::complex<double>(std::cos(phase), std::sin(phase));
    }
    // The single-frequency sum of a sine of amplitude A over N frames has a magnitude near A·N/2,
    // so 2|sum|/N gives back A; for example, a 0.5 tone reads about 0.5.
    return 2.0 * std::abs(sum) / static_cast<double>(last - first);
}

double Peak(const std::vector<float>& stereo, int frequency, double from, double to)
{
    // Indices count interleaved samples, so each frame spans two of them.
    const size_t first = static_cast<size_t>(from * frequency) * 2;
    const size_t last = std::min(static_cast<size_t>(to * frequency) * 2, stereo.size());
    double peak = 0.0;
    for (size_t i = first; i < last; ++i) {
        peak = std::max(peak, static_cast<double>(std::fabs(stereo[i])));
    }
    return peak;
}

} // namespace AudioTestFiles
