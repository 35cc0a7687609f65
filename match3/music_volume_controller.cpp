#include "match3/music_volume_controller.h"

#include "engine/core/math_utils.h"
#include "engine/sound/sound_system.h"
#include "gui/debug_values.h"
#include "state/game_info.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// One unit in the last place below the single nearest to pi: the curve
// must reach the same factors on every build, so the product stays in
// single precision.
constexpr float kHalfTurn = 3.1415925f;

bool WriteFloat(std::FILE* file, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const unsigned char bytes[4] = { static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24) };
    return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}

float FloatFromBytes(const unsigned char* bytes)
{
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
        | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

MusicVolumeController::MusicVolumeController(
    const std::string& track, float duration, float midFactor, float endFactor)
    : IController("MusicVolumeController")
    , m_track(track)
    , m_rate(duration > 0.0f ? 1.0f / duration : 0.0f)
    , m_midFactor(midFactor)
    , m_endFactor(endFactor)
{
}

bool MusicVolumeController::Runs() const { return m_rate > 0.0f && std::isfinite(m_rate); }

float MusicVolumeController::FactorAt(float at) const
{
    const float angle = at * kHalfTurn;
    const float sine = static_cast<float>(std::sin(static_cast<double>(angle)));
    const float t = static_cast<float>(std::fabs(static_cast<double>(sine)));
    return ClampFloat(0.0f, 1.0f, LerpClamped(m_endFactor, m_midFactor, t));
}

void MusicVolumeController::SetTrackVolume(float factor) const
{
    // The option is read at every step, so a change made while the dip runs
    // is heard at once.
    Sound::g_soundSystem.SetMusicTrackVolume(m_track, LerpClampedInt(0, gameInfo.getMusicVolume(), factor));
}

void MusicVolumeController::Update(float dt)
{
    if (!Runs()) {
        return;
    }
    progress += m_rate * dt;
    // Past the end the track keeps the volume of the last step.
    if (progress > 1.0f) {
        return;
    }
    const float factor = FactorAt(progress);
    if (!Sound::g_soundSystem.IsTrackPlaying(m_track)) {
        return;
    }
    const auto recorded = debugValues.find(m_track);
    if (recorded != debugValues.end() && recorded->second <= factor) {
        return;
    }
    debugValues[m_track] = factor;
    SetTrackVolume(factor);
}

bool MusicVolumeController::IsFinished()
{
    if (!Sound::g_soundSystem.IsTrackPlaying(m_track) || !Runs()) {
        SetTrackVolume(m_endFactor);
        return true;
    }
    return progress >= 1.0f;
}

bool MusicVolumeController::WriteState(std::FILE* file) const
{
    if (file == nullptr) {
        return false;
    }
    return WriteFloat(file, progress) && WriteFloat(file, m_rate) && WriteFloat(file, m_midFactor)
        && WriteFloat(file, m_endFactor);
}

bool MusicVolumeController::ReadState(std::FILE* file)
{
    unsigned char bytes[16];
    if (file == nullptr || std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
        return false;
    }
    float values[4];
    for (int i = 0; i < 4; ++i) {
        values[i] = FloatFromBytes(bytes + 4 * i);
        // A NaN or an infinity would reach the volume as an integer made
        // from a value out of range.
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    progress = values[0];
    m_rate = values[1];
    m_midFactor = values[2];
    m_endFactor = values[3];
    return true;
}
