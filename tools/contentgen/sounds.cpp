/*
 * Synthesises the game's sound effects and loops as mono float samples at kRate, then turns them
 * into 16-bit WAV or Ogg Vorbis bytes. Every Synth function starts from Silence and adds sines,
 * decaying partials or band-passed noise from a Random seeded with a fixed constant. One-shot
 * effects end in Finish, which sets the peak and fades both ends. Loops end in Normalise instead,
 * because their content is wrapped round the end, or their filters are run twice, so that the last
 * sample leads into the first. SynthShower reuses the rain loop, and the two encoders take any
 * finished Pcm.
 */
#include "tools/contentgen/sounds.h"

#include "tools/contentgen/image.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace ContentGen {

namespace {

// Each Pcm made here uses this rate, and the filter coefficient, the attack lengths and the note
// offsets are computed from it, so changing it keeps durations in seconds but changes sample
// counts.
constexpr int kRate = 44100;

// Always mono; the length is truncated, so 0.04 s gives 1764 samples.
Pcm Silence(float seconds)
{
    Pcm pcm;
    pcm.sampleRate = kRate;
    pcm.channels = 1;
    pcm.samples.assign(static_cast<size_t>(seconds * kRate), 0.0f);
    return pcm;
}

// The largest magnitude of any sample.
float PeakOf(const Pcm& pcm)
{
    float maxAbs = 0.0f;
    for (float s : pcm.samples) {
        maxAbs = std::max(maxAbs, std::fabs(s));
    }
    return maxAbs;
}

// Scales to the given peak and fades the first and last milliseconds, so an
// effect never starts or ends with a click.
void Finish(Pcm& pcm, float peak)
{
    const float maxAbs = PeakOf(pcm);
    // A buffer that is silent throughout gets a gain of zero and stays silent, which avoids
    // dividing by zero.
    const float gain = maxAbs > 0.0f ? peak / maxAbs : 0.0f;
    const size_t n = pcm.samples.size();
    // 44100 / 500 is 88 samples. The cap at half the length keeps the two ramps from overlapping
    // on a buffer shorter than 176 samples; for example, n = 100 gives fade = 50.
    const size_t fade = std::min<size_t>(n / 2, static_cast<size_t>(kRate / 500)); // 2 ms
    for (size_t i = 0; i < n; ++i) {
        float g = gain;
        if (i < fade) {
            // The first sample is multiplied by 0, and the ramp reaches full gain at sample fade.
            g *= static_cast<float>(i) / fade;
        }
        // n - 1 - i counts the samples still to come, so the last sample is scaled to 0.
        if (n - 1 - i < fade) {
            g *= static_cast<float>(n - 1 - i) / fade;
        }
        pcm.samples[i] *= g;
    }
}

// Scales a loop to the given peak without fades: its ends meet each other.
void Normalise(Pcm& pcm, float peak)
{
    const float maxAbs = PeakOf(pcm);
    // A silent loop is left untouched.
    if (maxAbs > 0.0f) {
        for (float& s : pcm.samples) {
            s *= peak / maxAbs;
        }
    }
}

float Noise(Random& random)
{
    return random.Range(-1.0f, 1.0f);
}

// A two-pole resonant band-pass (state-variable filter).
struct BandPass {
    float low = 0.0f;
    float band = 0.0f;
    float Run(float in, float centre, float q)
    {
        // This is the state-variable coefficient, 2 sin(pi fc / rate); at 3200 Hz it is about
        // 0.45. low is updated from the previous band before high is formed, and a smaller q
        // widens the band. The state persists between calls, so each noise stream needs its own
        // filter.
        const float f = 2.0f * Sin(kPi * centre / kRate);
        low += f * band;
        const float high = in - low - band / q;
        band += f * high;
        return band;
    }
};

// Adds a decaying sine into a loop, wrapping round its end. The sine is a
// rotating phasor and the decay a constant factor per sample, which is both
// quick and exact enough over a few seconds.
void AddPartial(std::vector<float>& loop, size_t start, float freq, float amp, float decay, float length)
{
    // The partial runs for length seconds whatever the loop's size, so a partial longer than the
    // loop overlaps itself.
    const size_t n = static_cast<size_t>(length * kRate);
    // A 4 ms linear attack of 176 samples keeps the onset from clicking.
    const size_t attack = static_cast<size_t>(0.004f * kRate);
    const double step = 2.0 * 3.14159265358979323846 * freq / kRate;
    const double rc = RCos(step);
    const double rs = RSin(step);
    // The per-sample factor makes the envelope fall by a factor of e every decay seconds; decay
    // 0.003 gives about 0.9925 per sample.
    const double fall = RExp(-1.0 / (decay * kRate));
    double c = 1.0;
    double s = 0.0;
    double envelope = amp;
    for (size_t i = 0; i < n; ++i) {
        const double ramp = i < attack ? static_cast<double>(i) / attack : 1.0;
        // The modulo sends a note that starts near the loop's end on into its beginning; the
        // phasor starts at s = 0, so each partial begins at zero.
        loop[(start + i) % loop.size()] += static_cast<float>(envelope * ramp * s);
        // This rotates (c, s) by step. nc holds the new cosine, so that s is computed from the old
        // c.
        const double nc = c * rc - s * rs;
        s = s * rc + c * rs;
        c = nc;
        envelope *= fall;
    }
}

} // namespace

// A 40 ms knock: a tone at 1800 × pitch Hz decaying over 6 ms plus a 2 ms burst of noise. pitch
// moves only the tone, and the fixed seed gives every click the same noise.
Pcm SynthClick(float pitch)
{
    Pcm pcm = Silence(0.04f);
    Random random(11u);
    for (int i = 0; i < pcm.Frames(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float tone = Sin(2.0f * kPi * 1800.0f * pitch * t) * Exp(-t / 0.006f);
        const float knock = Noise(random) * Exp(-t / 0.002f) * 0.5f;
        pcm.samples[i] = tone + knock;
    }
    Finish(pcm, 0.6f);
    return pcm;
}

// A 20 ms, 3500 Hz blip with a 1 ms noise edge.
Pcm SynthTick()
{
    Pcm pcm = Silence(0.02f);
    Random random(13u);
    for (int i = 0; i < pcm.Frames(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        pcm.samples[i]
            = Sin(2.0f * kPi * 3500.0f * t) * Exp(-t / 0.003f) + 0.2f * Noise(random) * Exp(-t / 0.001f);
    }
    Finish(pcm, 0.5f);
    return pcm;
}

Pcm SynthWhoosh()
{
    const float length = 0.45f;
    Pcm pcm = Silence(length);
    Random random(17u);
    BandPass filter;
    for (int i = 0; i < pcm.Frames(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float u = t / length;
        // The centre rises from 400 Hz and falls back; at u = 0.5 it is 400 + 2000 × 0.8 = 2000
        // Hz, and it is 400 Hz again at the end.
        const float centre = 400.0f + 2000.0f * Sin(kPi * u) * (1.0f - 0.4f * u);
        // The sin² envelope is zero at both ends, so the sweep fades in and out by itself.
        const float envelope = Pow(Sin(kPi * u), 2.0f);
        pcm.samples[i] = filter.Run(Noise(random), centre, 2.5f) * envelope;
    }
    Finish(pcm, 0.5f);
    return pcm;
}

Pcm SynthChime()
{
    Pcm pcm = Silence(1.4f);
    const float ratios[] = { 1.0f, 2.76f, 5.4f };
    const float amps[] = { 1.0f, 0.4f, 0.2f };
    const float decays[] = { 0.5f, 0.15f, 0.08f };
    const float notes[] = { 1318.5f, 1975.5f }; // E6, B6
    const float starts[] = { 0.0f, 0.12f };
    for (int n = 0; n < 2; ++n) {
        const size_t begin = static_cast<size_t>(starts[n] * kRate);
        for (size_t i = begin; i < pcm.samples.size(); ++i) {
            const float t = static_cast<float>(i - begin) / kRate;
            for (int p = 0; p < 3; ++p) {
                pcm.samples[i] += amps[p] * Exp(-t / decays[p]) * Sin(2.0f * kPi * notes[n] * ratios[p] * t);
            }
        }
    }
    Finish(pcm, 0.55f);
    return pcm;
}

Pcm SynthPop()
{
    Pcm pcm = Silence(0.09f);
    float phase = 0.0f;
    for (int i = 0; i < pcm.Frames(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch drops from 900 Hz towards 300 Hz. Phase is accumulated because the frequency
        // changes, and sin(2 pi f t) would warp the sweep.
        const float freq = 300.0f + 600.0f * Exp(-t / 0.02f);
        phase += 2.0f * kPi * freq / kRate;
        // The 1 ms attack ramp is multiplied into the decay.
        pcm.samples[i] = Sin(phase) * std::min(1.0f, t / 0.001f) * Exp(-t / 0.025f);
    }
    Finish(pcm, 0.6f);
    return pcm;
}

Pcm SynthThud()
{
    Pcm pcm = Silence(0.3f);
    Random random(19u);
    float phase = 0.0f;
    float low = 0.0f;
    for (int i = 0; i < pcm.Frames(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The body falls from 110 Hz towards 45 Hz.
        const float freq = 45.0f + 65.0f * Exp(-t / 0.05f);
        phase += 2.0f * kPi * freq / kRate;
        // A one-pole low-pass on noise gives the dull impact under the tone.
        low += 0.05f * (Noise(random) - low);
        pcm.samples[i] = Sin(phase) * Exp(-t / 0.08f) + 2.0f * low * Exp(-t / 0.02f);
    }
    Finish(pcm, 0.7f);
    return pcm;
}

Pcm SynthPickup()
{
    Pcm pcm = Silence(0.22f);
    const float notes[] = { 660.0f, 880.0f, 1320.0f };
    for (int n = 0; n < 3; ++n) {
        // The notes start at 0, 2646 and 5292 samples, and each rings to the buffer's end.
        const size_t begin = static_cast<size_t>(n * 0.06f * kRate);
        for (size_t i = begin; i < pcm.samples.size(); ++i) {
            const float t = static_cast<float>(i - begin) / kRate;
            const float w = 2.0f * kPi * notes[n] * t;
            // A third harmonic at 0.3 brightens each note.
            pcm.samples[i] += (Sin(w) + 0.3f * Sin(3.0f * w)) * Exp(-t / 0.03f);
        }
    }
    Finish(pcm, 0.5f);
    return pcm;
}

Pcm SynthBirdSong()
{
    Pcm pcm = Silence(0.6f);
    const float starts[] = { 0.0f, 0.17f, 0.33f };
    for (int c = 0; c < 3; ++c) {
        const size_t begin = static_cast<size_t>(starts[c] * kRate);
        const float length = 0.11f;
        float phase = 0.0f;
        // Each chirp is 4851 samples; the last starts at 14553 and ends at 19404, inside the
        // 26460-sample buffer.
        for (size_t i = begin; i < begin + static_cast<size_t>(length * kRate); ++i) {
            const float u = static_cast<float>(i - begin) / (length * kRate);
            // Each chirp sweeps up a little higher than the last.
            const float freq = 2600.0f + 300.0f * c + 1500.0f * u * u;
            phase += 2.0f * kPi * freq / kRate;
            // The chirp is shaped by a half-sine and a tremolo of 38 cycles.
            pcm.samples[i] += Sin(phase) * Sin(kPi * u) * (1.0f + 0.3f * Sin(2.0f * kPi * 38.0f * u));
        }
    }
    Finish(pcm, 0.5f);
    return pcm;
}

Pcm SynthLeaves()
{
    const float length = 0.8f;
    Pcm pcm = Silence(length);
    Random random(29u);
    BandPass filter;
    for (int i = 0; i < pcm.Frames(); ++i) {
        // u runs from 0 to 1 over the sound, so the sin(pi u) swell closes both ends.
        const float u = static_cast<float>(i) / kRate / length;
        // Bursts of rustling inside a swell.
        const float flutter = 0.6f + 0.4f * Sin(2.0f * kPi * 9.0f * u + 2.0f * Sin(2.0f * kPi * 3.0f * u));
        pcm.samples[i] = filter.Run(Noise(random), 3200.0f, 1.2f) * Sin(kPi * u) * flutter;
    }
    Finish(pcm, 0.45f);
    return pcm;
}

Pcm SynthWindLoop()
{
    const float seconds = 6.0f;
    Pcm pcm = Silence(seconds);
    std::vector<float>& loop = pcm.samples;
    const size_t n = loop.size();
    Random random(31u);
    std::vector<float> white(n);
    for (float& s : white) {
        s = Noise(random);
    }
    // As for the rain: the second pass starts from the state the first
    // ended in, so the ends join. The gusts run a whole number of times.
    BandPass filter;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kRate / seconds;
            // A single cycle times two cycles per loop gives equal gust values at t = 0 and t = 1;
            // gust stays between 0.1 and 1.0.
            const float gust = 0.55f + 0.45f * Sin(2.0f * kPi * t) * Sin(2.0f * kPi * 2.0f * t + 1.0f);
            // The centre frequency follows the gust, between 375 and 600 Hz.
            const float out = filter.Run(white[i], 350.0f + 250.0f * gust, 3.0f) * gust;
            // Pass 0 only warms the filter state and writes nothing.
            if (pass == 1) {
                loop[i] = out;
            }
        }
    }
    // No fades are applied, because they would put a dip at the seam.
    Normalise(pcm, 0.5f);
    return pcm;
}

Pcm SynthRainLoop()
{
    Pcm pcm = Silence(6.0f);
    std::vector<float>& loop = pcm.samples;
    const size_t n = loop.size();
    Random random(23u);
    std::vector<float> white(n);
    for (float& s : white) {
        s = Noise(random);
    }
    // The filters run over the noise twice and keep the second pass: by then
    // their state at the end of the loop matches the one at its start.
    float low = 0.0f;
    float slow = 0.0f;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            // low is a fast one-pole low-pass. slow follows it far more slowly, so low - slow
            // keeps a band of the noise without its rumble.
            low += 0.25f * (white[i] - low);
            slow += 0.002f * (low - slow);
            if (pass == 1) {
                loop[i] = (low - slow) * 0.6f;
            }
        }
    }
    // 700 drops, each a 20 ms partial between 1800 and 5200 Hz decaying over 3 ms, go at random
    // places. AddPartial wraps the drops that land near the end, and the draws continue the
    // sequence used for the noise.
    for (int d = 0; d < 700; ++d) {
        // The % n keeps the index inside the loop should the product round up to n.
        const size_t at = static_cast<size_t>(random.Uniform() * n) % n;
        AddPartial(loop, at, random.Range(1800.0f, 5200.0f), random.Range(0.03f, 0.14f), 0.003f, 0.02f);
    }
    Normalise(pcm, 0.5f);
    return pcm;
}

Pcm SynthThemeLoop()
{
    // 32 eighths at 0.25 s each fill exactly 8 s.
    Pcm pcm = Silence(8.0f);
    std::vector<float>& loop = pcm.samples;
    // A minor pentatonic, an eighth note every quarter second.
    const float a4 = 440.0f;
    // Semitones count from A4: 3 gives about 523.3 Hz, and -24 gives 110 Hz.
    auto note = [a4](int semitones) { return a4 * Pow(2.0f, semitones / 12.0f); };
    const int melody[32] = { 0, 3, 7, 10, 12, 10, 7, 3, -4, 0, 3, 7, 8, 7, 3, 0, -9, -5, 0, 3, 7, 3, 0, -5,
        -2, 2, 5, 7, 10, 7, 5, 2 };
    for (int i = 0; i < 32; ++i) {
        // Note i starts at i × 11025 samples.
        const size_t at = static_cast<size_t>(i * 0.25f * kRate);
        // The last notes ring past 8 s and wrap onto the loop's start; the second partial adds the
        // octave, quieter and shorter.
        AddPartial(loop, at, note(melody[i]), 0.5f, 0.35f, 1.2f);
        AddPartial(loop, at, 2.0f * note(melody[i]), 0.12f, 0.2f, 0.8f);
    }
    // A soft chord under every two seconds: Am, F, C, G.
    const int chords[4][3] = { { -24, -21, -17 }, { -28, -24, -21 }, { -21, -17, -14 }, { -26, -22, -19 } };
    for (int c = 0; c < 4; ++c) {
        const size_t at = static_cast<size_t>(c * 2.0f * kRate);
        const size_t length = static_cast<size_t>(2.0f * kRate);
        for (size_t i = 0; i < length; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // sin(pi t / 2) rises and falls over each chord's 2 s, so successive chords cross-fade
            // without clicks.
            const float envelope = Sin(kPi * t / 2.0f);
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) {
                sum += Sin(2.0f * kPi * note(chords[c][k]) * t);
            }
            loop[(at + i) % loop.size()] += 0.12f * envelope * sum;
        }
    }
    Normalise(pcm, 0.7f);
    return pcm;
}

namespace {

// Little-endian byte order, as WAV stores it: 0x12345678 is written as 78 56 34 12.
void PutU32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    }
}

void PutU16(Bytes& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutTag(Bytes& out, const char* tag)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

} // namespace

Bytes EncodeWav(const Pcm& pcm)
{
    // Two bytes per sample, counting every channel's samples.
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    Bytes out;
    PutTag(out, "RIFF");
    // The RIFF size is the file's length less its first 8 bytes: 4 for the form type, 24 for the
    // fmt chunk and 8 for the data chunk's header make up the 36.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, static_cast<uint16_t>(pcm.channels));
    PutU32(out, static_cast<uint32_t>(pcm.sampleRate));
    // The byte rate; mono at 44100 Hz gives 88200.
    PutU32(out, static_cast<uint32_t>(pcm.sampleRate * pcm.channels * 2));
    PutU16(out, static_cast<uint16_t>(pcm.channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : pcm.samples) {
        // Samples are clamped to [-1, 1] and scaled by 32767, so -1 becomes -32767. The int16 to
        // uint16 cast keeps the two's complement bits, which PutU16 writes low byte first.
        const long v = std::lround(std::max(-1.0f, std::min(1.0f, s)) * 32767.0f);
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

namespace {

void AppendPage(Bytes& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

Bytes EncodeOggVorbis(const Pcm& pcm, uint32_t serial, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // On failure only info has been initialised, so clearing it alone before throwing leaves
    // nothing else to free.
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refused the sound's format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(serial));

    Bytes out;
    ogg_page page;
    {
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet codebooks;
        // Vorbis needs these three header packets, in this order, before any audio packet.
        vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        // The audio starts on a fresh page, as the format asks.
        while (ogg_stream_flush(&stream, &page) != 0) {
            AppendPage(out, page);
        }
    }

    // Pulls every block the analyser has ready through analysis and bitrate management, then feeds
    // the packets to the stream. pageout only returns full pages, and what remains waits for later
    // calls or for the final flush.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(out, page);
                }
            }
        }
    };
    constexpr int kChunk = 1024;
    const int frames = pcm.Frames();
    // Frames go in chunks of 1024, with a shorter last chunk; 1764 frames go in as 1024 and then
    // 740.
    for (int done = 0; done < frames; done += kChunk) {
        const int count = std::min(kChunk, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < pcm.channels; ++c) {
                // pcm.samples is interleaved, so channel c of frame f sits at f × channels + c.
                buffer[c][i] = pcm.samples[static_cast<size_t>(done + i) * pcm.channels + c];
            }
        }
        vorbis_analysis_wrote(&dsp, count);
        drain();
    }
    // Writing zero frames marks the end of the stream, so this drain emits the last packets, and
    // the flush below writes the last partial page.
    vorbis_analysis_wrote(&dsp, 0); // end of stream
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

Pcm SynthShower()
{
    // The rain loop's first two seconds under a rise and fall, so that the
    // shower starts and ends in silence, brought up to a clear loudness.
    Pcm pcm = SynthRainLoop();
    // The result is at most 2 s (88200 frames) of the 6 s rain loop.
    const int frames = std::min(pcm.Frames(), 2 * pcm.sampleRate);
    pcm.samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(pcm.channels));
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i) {
        // t runs from 0 at the first frame to exactly 1 at the last, so the sin² envelope is zero
        // at both ends and no separate fade is needed.
        const float t = static_cast<float>(i) / static_cast<float>(frames - 1);
        const float envelope = Sin(3.14159265f * t);
        for (int c = 0; c < pcm.channels; ++c) {
            float& sample = pcm.samples[static_cast<size_t>(i * pcm.channels + c)];
            sample *= envelope * envelope;
            peak = std::max(peak, std::fabs(sample));
        }
    }
    // Rescales the shaped sound so its loudest sample is 0.6.
    if (peak > 0.0f) {
        for (float& sample : pcm.samples) {
            sample *= 0.6f / peak;
        }
    }
    return pcm;
}

} // namespace ContentGen
