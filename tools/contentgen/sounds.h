#pragma once

// Synthesised sounds of the sample content and their two file formats.

#include "tools/contentgen/image_writers.h"

#include <cstdint>
#include <vector>

namespace ContentGen {

// Sound samples, -1..1, channels interleaved.
struct Pcm {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    int Frames() const { return static_cast<int>(samples.size()) / channels; }
};

// Short effects; each starts and ends in silence.
Pcm SynthClick(float pitch);
Pcm SynthTick();
Pcm SynthWhoosh();
Pcm SynthChime();
Pcm SynthPop();
Pcm SynthThud();
Pcm SynthPickup();

// The country backgrounds' ambient samples.
Pcm SynthBirdSong(); // three rising chirps
Pcm SynthLeaves(); // a rustle of leaves

// A shower over a niche of the bonus quest: rain that swells and dies away.
Pcm SynthShower(); // 2 s

// Loops: the last sample leads smoothly into the first, so a looped stream
// has no seam.
Pcm SynthRainLoop(); // 6 s of rain
Pcm SynthThemeLoop(); // 8 s of a calm tune
Pcm SynthWindLoop(); // 6 s of wind rising and falling

// 16-bit PCM WAV.
Bytes EncodeWav(const Pcm& pcm);

// Ogg Vorbis with a fixed stream serial number, so the same sound always
// gives the same bytes. Throws std::runtime_error when the encoder refuses.
Bytes EncodeOggVorbis(const Pcm& pcm, uint32_t serial, float quality);

} // namespace ContentGen
