// The generated sounds: the effects in the build tree's data folder, the
// Ogg writer and the loops.

#include "tools/contentgen/sounds.h"

#include "tests/engine/render/image_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/contentgen/file_readers.h"
#include "tests/support/build_paths.h"

#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace ContentGenTest;

// The folder ends in a slash so that file names from ListFiles can be appended directly, as the
// tests do with kSound + file.
const std::string kSound = TestPaths::BuiltDataFolder() + "/sound/";

// Holds what ParseWave reads from a RIFF file. ok is set only once a 16-bit data chunk that
// follows a format chunk has been read into samples, which hold every channel interleaved.
struct Wave {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int> samples;
};

Wave ParseWave(const std::vector<uint8_t>& d)
{
    Wave w;
    // Little-endian reads. The top byte is widened to uint32_t before the shift, since shifting a
    // promoted int byte of 128 or more left by 24 would overflow int.
    auto u32 = [&](size_t at) {
        return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (uint32_t(d[at + 3]) << 24);
    };
    auto u16 = [&](size_t at) { return d[at] | (d[at + 1] << 8); };
    // Rejects input that is shorter than the header, lacks the RIFF or WAVE tags, or has a RIFF
    // size that differs from the file length minus the 8 header bytes.
    if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF"
        || std::string(d.begin() + 8, d.begin() + 12) != "WAVE" || u32(4) != d.size() - 8) {
        return w;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= d.size();) {
        const std::string tag(d.begin() + at, d.begin() + at + 4);
        const size_t size = u32(at + 4);
        // A chunk whose declared size runs past the end stops the walk and returns the fields read
        // so far.
        if (at + 8 + size > d.size()) {
            return w;
        }
        if (tag == "fmt " && size >= 16) {
            w.format = u16(at + 8);
            w.channels = u16(at + 10);
            w.rate = static_cast<int>(u32(at + 12));
            w.bits = u16(at + 22);
            haveFormat = true;
        } else if (tag == "data" && haveFormat && w.bits == 16) {
            for (size_t i = 0; i + 1 < size; i += 2) {
                w.samples.push_back(static_cast<int16_t>(u16(at + 8 + i)));
            }
            w.ok = true;
        }
        // Chunks are padded to an even length, so a 5-byte chunk advances the walk by 8 + 5 + 1 =
        // 14.
        at += 8 + size + (size & 1);
    }
    return w;
}

std::vector<std::string> SoundFiles(const std::string& extension)
{
    std::vector<std::string> files;
    for (const std::string& f : ListFiles(kSound)) {
        // Suffix match; the strict size check leaves out a file whose whole name is the extension.
        if (f.size() > extension.size()
            && f.compare(f.size() - extension.size(), extension.size(), extension) == 0) {
            files.push_back(f);
        }
    }
    return files;
}

// Decodes a whole Ogg Vorbis file to floats of its first channel.
struct Decoded {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    long serial = 0;
    long totalFrames = 0;
    std::vector<float> samples;
};

// Keeps only the first channel, so samples.size() counts frames and can be compared with
// ov_pcm_total in the tests. ok stays false if the file cannot be opened or a read fails.
Decoded DecodeOgg(const std::string& path)
{
    Decoded out;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        return out;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    out.serial = ov_serialnumber(&vf, -1);
    out.totalFrames = static_cast<long>(ov_pcm_total(&vf, -1));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // Each call yields up to 4096 frames; a negative count is a decode error and zero is the
        // end of the stream.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&vf);
            return out;
        }
        if (n == 0) {
            break;
        }
        out.samples.insert(out.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    out.ok = true;
    return out;
}

TEST(SoundFilesTest, EffectsAreShortCleanWaves)
{
    const std::vector<std::string> files = SoundFiles(".wav");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Wave w = ParseWave(imagetest::ReadBytes(kSound + file));
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.format, 1); // PCM
        EXPECT_EQ(w.bits, 16);
        ASSERT_GE(w.channels, 1);
        ASSERT_GE(w.rate, 8000);
        // Samples are interleaved, so the count is divided by channels before the rate: 44100
        // stereo samples at 22050 Hz make one second.
        const double seconds = static_cast<double>(w.samples.size()) / w.channels / w.rate;
        EXPECT_GE(seconds, 0.01);
        EXPECT_LE(seconds, 2.0);
        int peak = 0;
        for (int s : w.samples) {
            peak = std::max(peak, std::abs(s));
        }
        // The peak must reach a fifth of full scale (6553) and stay under 32767, the largest int16
        // value.
        EXPECT_GE(peak, 32767 / 5) << "too quiet to hear";
        EXPECT_LT(peak, 32767) << "clipped";
        // Starting and ending in silence keeps a sample from clicking.
        ASSERT_FALSE(w.samples.empty());
        // 327 is about one percent of full scale.
        EXPECT_LE(std::abs(w.samples.front()), 327);
        EXPECT_LE(std::abs(w.samples.back()), 327);
    }
}

TEST(SoundFilesTest, TracksDecodeAsOggVorbis)
{
    const std::vector<std::string> files = SoundFiles(".ogg");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Decoded d = DecodeOgg(kSound + file);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.rate, 44100);
        EXPECT_EQ(static_cast<long>(d.samples.size()), d.totalFrames);
        const double seconds = static_cast<double>(d.samples.size()) / d.rate;
        EXPECT_GE(seconds, 2.0);
        EXPECT_LE(seconds, 30.0);
        double energy = 0.0;
        for (float s : d.samples) {
            energy += s * s;
        }
        // Root mean square over the first channel; anything above 0.02 of full scale passes as not
        // silent.
        EXPECT_GT(std::sqrt(energy / d.samples.size()), 0.02) << "silent";
    }
}

TEST(SoundFilesTest, OggWriterKeepsTheSerialAndEveryFrame)
{
    // A loop that gained or lost frames in the file would jump where it wraps.
    const ContentGen::Pcm loop = ContentGen::SynthRainLoop();
    const ContentGen::Bytes bytes = ContentGen::EncodeOggVorbis(loop, 0x1234ABCDu, 0.3f);
    const TempFolder folder;
    const std::string path = folder / "loop.ogg";
    imagetest::WriteBytes(path, bytes);
    const Decoded d = DecodeOgg(path);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.serial, 0x1234ABCDL);
    EXPECT_EQ(d.channels, loop.channels);
    EXPECT_EQ(d.totalFrames, loop.Frames());
    EXPECT_EQ(static_cast<long>(d.samples.size()), static_cast<long>(loop.Frames()));
}

TEST(SoundLoopTest, LoopsJoinWithoutASeam)
{
    struct Case {
        const char* name;
        ContentGen::Pcm pcm;
    } cases[] = { { "rain", ContentGen::SynthRainLoop() }, { "theme", ContentGen::SynthThemeLoop() },
        { "wind", ContentGen::SynthWindLoop() } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float>& s = c.pcm.samples;
        ASSERT_GT(s.size(), 2u);
        double meanStep = 0.0;
        for (size_t i = 1; i < s.size(); ++i) {
            meanStep += std::fabs(s[i] - s[i - 1]);
        }
        meanStep /= static_cast<double>(s.size() - 1);
        // The wrap from the last sample back to the first may jump at most four times the mean
        // step between neighbours. With a mean step of 0.01, the seam may differ by 0.04.
        EXPECT_LE(std::fabs(s.front() - s.back()), 4.0 * meanStep);
    }
}

} // namespace
