/*
 * Plays sounds through OpenAL, either on the default output device or on a loopback device whose
 * mixed stereo floats the caller renders, and decodes sound files with libsndfile. Samples are
 * decoded whole into buffers shared by file name; voices are one-shot playbacks of a sample on a
 * pooled source; streams decode a file piece by piece into four rotating buffers. Callers hold
 * 32-bit handles that pack kind, generation and slot, so a handle to a freed or reused slot is
 * refused. One mutex in State guards the tables, and a feeder thread takes it every 20 ms to
 * refill streams and reclaim the sources of finished voices. Loopback rendering also refills
 * streams between chunks, and most calls report an error until Init succeeds.
 */
#include "platform/audio_openal.h"

#include "platform/crash_handler.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {
namespace {

// A handle: kind (2 bits), generation (18 bits), slot (12 bits). The kind
// bits are never 0, so no live object has handle 0.
enum class Kind : uint32_t { Sample = 1, Voice = 2, Stream = 3 };
// A slot index fits in the low 12 bits, so each table holds at most 4096 slots (kMaxSlots).
constexpr uint32_t kSlotBits = 12;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr uint32_t kGenerationMask = (1u << 18) - 1;
constexpr size_t kMaxSlots = size_t(kSlotMask) + 1;

// Packs the three fields. For example, kind Voice (2), generation 3 and slot 5 give (2 << 30) | (3
// << 12) | 5 = 0x80003005. The generation is masked to 18 bits, and the slot is expected to be
// below 4096.
AudioHandle MakeHandle(Kind kind, size_t slot, uint32_t generation)
{
    return (static_cast<uint32_t>(kind) << 30) | ((generation & kGenerationMask) << kSlotBits)
        | static_cast<uint32_t>(slot);
}

// The top two bits; Lookup uses them to refuse a handle that belongs to another kind's table.
Kind HandleKind(AudioHandle handle)
{
    return static_cast<Kind>(handle >> 30);
}

// Streams: four buffers of 4096 frames (about 0.37 s at 44.1 kHz) are queued
// ahead; the feeder looks at them every 20 ms.
constexpr int kStreamBuffers = 4;
constexpr int kStreamBufferFrames = 4096;
constexpr auto kFeederPeriod = std::chrono::milliseconds(20);
// Loopback rendering refills the streams between chunks of this many frames,
// so a render of any length never starves a stream.
constexpr int kRenderChunkFrames = 1024;
// A sample is held whole in memory; longer files are refused.
constexpr sf_count_t kMaxSampleFrames = sf_count_t(48000) * 60 * 10;

// Playback frequencies outside this range are taken as its nearest end.
constexpr int kMinFrequency = 100;
constexpr int kMaxFrequency = 200000;

constexpr float kPi = 3.14159265358979f;

// The common start of each slot type: the generation a handle must match, and whether the slot is
// in use.
struct SlotHeader {
    uint32_t generation = 0;
    bool live = false;
};

struct SampleSlot : SlotHeader {
    ALuint buffer = 0;
    int frequency = 0;
    int channels = 1;
    // How many voices of this sample may sound at once; SamplePlay checks it.
    int maxPlaybacks = 1;
    // The file its buffer was decoded from, which samples of the same file
    // share.
    std::string file;
};

// A sound file decoded once into a buffer, played by every sample loaded
// from it: the same file named by many sounds of a game is in memory once.
struct SharedBuffer {
    ALuint buffer = 0;
    int frequency = 0;
    int channels = 1;
    // The number of live samples playing this buffer; ReleaseSampleBuffer deletes the buffer when
    // the count falls to 0.
    int users = 0;
};

struct VoiceSlot : SlotHeader {
    // The full handle of the sample it plays, so SamplePlay can count a sample's voices and
    // SampleFree can end them.
    AudioHandle sample = 0;
    ALuint source = 0;
    int channels = 1;
    // The sample's own rate, which Pitch divides by.
    int frequency = 0;
};

// One buffer on a stream's source queue, with the file range it holds, so that HeardPosition can
// turn a source offset back into a file frame.
struct QueuedBuffer {
    ALuint buffer;
    sf_count_t start; // file frame of its first frame
    sf_count_t frames;
};

struct StreamSlot : SlotHeader {
    SNDFILE* file = nullptr;
    SF_INFO info {};
    bool loop = false;
    bool active = false; // played and not stopped since
    bool ended = false; // the decoder met the end and does not loop
    // The next file frame the decoder will read; it runs ahead of what is heard by up to the
    // frames still queued.
    sf_count_t position = 0;
    ALuint source = 0;
    // Buffers that are not on the source queue; between them, idleBuffers and queued hold the four
    // buffers made in StreamCreateFile.
    std::vector<ALuint> idleBuffers;
    std::deque<QueuedBuffer> queued;
    // Volume, pan and frequency are kept clamped here and applied again whenever the stream gets a
    // source.
    int volume = 100;
    int pan = 0;
    int frequency = 0; // 0: the file's own
};

// Returns the slot only if the handle is non-zero, of the asked kind, in range, live and of the
// slot's current generation. A stale handle to a reused slot fails the generation test.
template <typename Slot> Slot* Lookup(std::vector<Slot>& slots, AudioHandle handle, Kind kind)
{
    if (handle == 0 || HandleKind(handle) != kind) {
        return nullptr;
    }
    const size_t slot = handle & kSlotMask;
    if (slot >= slots.size()) {
        return nullptr;
    }
    Slot& s = slots[slot];
    if (!s.live || s.generation != ((handle >> kSlotBits) & kGenerationMask)) {
        return nullptr;
    }
    return &s;
}

// Finds a dead slot (or adds one) and gives it a new generation; -1 when the
// table is full.
template <typename Slot> long AllocateSlot(std::vector<Slot>& slots)
{
    // The first dead slot is used, so freed slots are reused before the table grows.
    size_t index = 0;
    while (index < slots.size() && slots[index].live) {
        ++index;
    }
    if (index == slots.size()) {
        if (slots.size() >= kMaxSlots) {
            return -1;
        }
        slots.emplace_back();
    }
    // The slot is rebuilt from a default, so nothing of its last user remains except the advanced
    // generation. For example, a slot killed at generation 3 (now 4) is handed out as 5; the
    // generation wraps after 262144 steps.
    Slot fresh;
    fresh.generation = (slots[index].generation + 1) & kGenerationMask;
    fresh.live = true;
    slots[index] = std::move(fresh);
    return static_cast<long>(index);
}

template <typename Slot> void KillSlot(Slot& slot)
{
    const uint32_t generation = slot.generation;
    // Resetting to a default drops every field, including the source and buffer ids, so callers
    // release those first, as KillVoice, FreeStream and the sample paths do.
    slot = Slot();
    // The generation moves on at once, so the old handle is refused even
    // before the slot is reused.
    slot.generation = (generation + 1) & kGenerationMask;
}

int ClampInt(int v, int lo, int hi)
{
    return std::min(std::max(v, lo), hi);
}

// Maps volume 0..100 linearly to gain 0.0..1.0; 150 is taken as 100 and -5 as 0.
float Gain(int volume)
{
    return static_cast<float>(ClampInt(volume, 0, 100)) / 100.0f;
}

int ClampFrequency(int frequency)
{
    return ClampInt(frequency, kMinFrequency, kMaxFrequency);
}

// Pitch is the ratio of the asked rate to the sound's own rate: 22050 on a 44100 sample plays at
// 0.5. An asked 50 is first raised to 100, and with no own rate the pitch stays 1.
float Pitch(int frequency, int ownFrequency)
{
    if (ownFrequency <= 0) {
        return 1.0f;
    }
    return static_cast<float>(ClampFrequency(frequency)) / static_cast<float>(ownFrequency);
}

// Mono or stereo at a real rate: what the sources can play.
bool Playable(const SF_INFO& info)
{
    return info.channels >= 1 && info.channels <= 2 && info.samplerate > 0;
}

// Interleaved 16-bit frames with their channel count and rate.
struct Pcm {
    std::vector<int16_t> data;
    int channels = 0;
    int frequency = 0;
};

// Reads a whole sound file as 16-bit frames; the error code on failure.
int DecodeFile(const std::string& file, Pcm& pcm)
{
    SF_INFO info {};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        return AudioError::FileOpen;
    }
    int result = AudioError::Ok;
    // The format is checked before the length, so a three-channel file reports Format even when it
    // is also too long.
    if (!Playable(info)) {
        result = AudioError::Format;
    } else if (info.frames > kMaxSampleFrames) {
        result = AudioError::Memory;
    } else {
        pcm.channels = info.channels;
        pcm.frequency = info.samplerate;
        // Sized for the frame count in the header, then trimmed to the frames actually read, so a
        // short read keeps only real data; reading nothing counts as a Format error.
        pcm.data.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
        const sf_count_t read = sf_readf_short(sf, pcm.data.data(), info.frames);
        pcm.data.resize(
            static_cast<size_t>(std::max<sf_count_t>(read, 0)) * static_cast<size_t>(info.channels));
        if (pcm.data.empty()) {
            result = AudioError::Format;
        }
    }
    // Reached on every path after a successful open, so the decoder is always closed.
    sf_close(sf);
    return result;
}

// Only 1 or 2 channels get here (Playable), so anything but mono is stereo.
ALenum FormatOf(int channels)
{
    return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

} // namespace

// All mutable output state lives behind one pointer, so the feeder thread's reference to it stays
// valid for the object's life.
struct OpenAlAudioOutput::State {
    Mode mode;
    // Guards every field except error; the feeder, RenderLoopback and each public call that
    // touches the tables take it.
    std::mutex mutex;
    // Atomic, so ErrorCode reads it without the mutex; each public call that gets past its checks
    // leaves Ok or a code here.
    std::atomic<int> error { AudioError::Ok };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool paused = false;
    bool devicePause = false; // ALC_SOFT_pause_device holds the whole device
    bool stereoAngles = false; // AL_EXT_STEREO_ANGLES pans stereo sources
    std::vector<ALuint> pausedSources; // when the device cannot be held

    std::vector<SampleSlot> samples;
    std::map<std::string, SharedBuffer> sampleBuffers;
    std::vector<VoiceSlot> voices;
    std::vector<StreamSlot> streams;
    // Sources of ended voices and stopped streams, kept for reuse rather than deleted; only Free
    // deletes them.
    std::vector<ALuint> idleSources;
    // Decode space for FillBuffer, reused for every refill of every stream.
    std::vector<int16_t> scratch;

    std::thread feeder;
    // Set under the mutex to end FeederLoop, and cleared after the join so a later Init can start
    // a new thread.
    bool quitFeeder = false;
    std::condition_variable wakeFeeder;

    explicit State(Mode m)
        : mode(m)
    {
    }

    // Fail serves bool returns and NoHandle serves handle returns; 0 is never a live handle
    // because the kind bits are non-zero.
    bool Fail(int code)
    {
        error = code;
        return false;
    }

    bool Succeed()
    {
        error = AudioError::Ok;
        return true;
    }

    AudioHandle NoHandle(int code)
    {
        error = code;
        return 0;
    }

    // Gives NotInitialised when Init has not run or Free has run since.
    bool Opened() { return device ? true : Fail(AudioError::NotInitialised); }

    // Whether the open device still reaches its output. A device that cannot
    // tell is taken to; loopback output always does.
    bool Connected()
    {
        if (mode != Mode::Device || alcIsExtensionPresent(device, "ALC_EXT_disconnect") != ALC_TRUE) {
            return true;
        }
        // Starts as connected, so a query that writes nothing leaves the device counted as
        // reachable.
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
        return connected != ALC_FALSE;
    }

    // Ends every playback and frees every stream and sample; the sources
    // stay for what comes next.
    void FreeEveryHandle()
    {
        // Voices end and streams are freed, not just stopped; then each live sample releases its
        // buffer, which goes only with its last user.
        StopChannels(true);
        for (SampleSlot& sample : samples) {
            if (sample.live) {
                ReleaseSampleBuffer(sample);
                KillSlot(sample);
            }
        }
    }

    // A sample of the shared buffer of a file; 0 when no slot is left.
    AudioHandle AddSample(const std::string& file, SharedBuffer& shared, int maxPlaybacks)
    {
        // Each sample gets its own slot and handle even when the file's buffer is shared. The user
        // count rises only after a slot is found, so a failure leaves it unchanged.
        const long slot = AllocateSlot(samples);
        if (slot < 0) {
            return NoHandle(AudioError::Memory);
        }
        SampleSlot& sample = samples[static_cast<size_t>(slot)];
        sample.buffer = shared.buffer;
        sample.frequency = shared.frequency;
        sample.channels = shared.channels;
        sample.maxPlaybacks = maxPlaybacks;
        sample.file = file;
        ++shared.users;
        Succeed();
        return MakeHandle(Kind::Sample, static_cast<size_t>(slot), sample.generation);
    }

    // The sample no longer plays its buffer; the last sample of a file takes
    // the buffer with it.
    void ReleaseSampleBuffer(SampleSlot& sample)
    {
        // A sample whose file has no entry, or whose entry holds another buffer, owns its buffer
        // alone and deletes it. Otherwise it drops one user, and the last one deletes the shared
        // buffer and its entry: three samples of one file delete it on the third release.
        const auto shared = sampleBuffers.find(sample.file);
        if (shared == sampleBuffers.end() || shared->second.buffer != sample.buffer) {
            alDeleteBuffers(1, &sample.buffer);
        } else if (--shared->second.users == 0) {
            alDeleteBuffers(1, &shared->second.buffer);
            sampleBuffers.erase(shared);
        }
        sample.buffer = 0;
    }

    // Every playback ends; streams stop where they are, or are freed.
    void StopChannels(bool freeStreams)
    {
        for (VoiceSlot& voice : voices) {
            if (voice.live) {
                KillVoice(voice);
            }
        }
        for (StreamSlot& stream : streams) {
            if (stream.live) {
                // Stop keeps stream handles for a later StreamPlay; freeing closes them.
                freeStreams ? FreeStream(stream) : StopStream(stream);
            }
        }
    }

    ALuint AcquireSource()
    {
        if (!idleSources.empty()) {
            const ALuint source = idleSources.back();
            idleSources.pop_back();
            return source;
        }
        // Clears any earlier error so that the check after alGenSources sees only its own. A
        // result of 0 tells the caller no source could be made.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            return 0;
        }
        return source;
    }

    void ReleaseSource(ALuint source)
    {
        // Stopping and detaching the buffer leaves the source fit for either a voice or a stream,
        // with gain and pitch back at 1. Removing it from pausedSources keeps Start from resuming
        // a source that has since been released.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alSourcef(source, AL_GAIN, 1.0f);
        alSourcef(source, AL_PITCH, 1.0f);
        pausedSources.erase(
            std::remove(pausedSources.begin(), pausedSources.end(), source), pausedSources.end());
        idleSources.push_back(source);
    }

    void ApplyPan(ALuint source, int channels, int pan)
    {
        // Pan -100..100 maps to -1..1, and the source is placed relative to the listener, so its
        // position acts as a direction.
        const float p = static_cast<float>(ClampInt(pan, -100, 100)) / 100.0f;
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        if (channels == 1) {
            // A mono source goes on a unit circle in front of the listener: pan 60 gives (0.6, 0,
            // -0.8), and pan 0 is straight ahead. Distance never changes loudness, because Init
            // turns attenuation off.
            alSource3f(source, AL_POSITION, p, 0.0f, -std::sqrt(1.0f - p * p));
            return;
        }
        // Without the extension, a stereo source plays unpanned.
        if (!stereoAngles) {
            return;
        }
        // Angles are counter-clockwise from the front; both sides move
        // together towards the side the pan names, as a balance control.
        const float side = kPi / 6.0f;
        // Worked values: side is 30 degrees. Pan 0 gives 30 and -30, pan 100 gives -90 and -90
        // (both channels at the right), and pan -100 gives 90 and 90 (both at the left).
        float angles[2];
        if (p >= 0.0f) {
            angles[0] = side - p * (kPi / 2.0f + side);
            angles[1] = -side - p * (kPi / 2.0f - side);
        } else {
            angles[0] = side - p * (kPi / 2.0f - side);
            angles[1] = -side - p * (kPi / 2.0f + side);
        }
        alSourcefv(source, AL_STEREO_ANGLES, angles);
    }

    // Voices whose playback has ended give their source back.
    void ReapVoices()
    {
        for (VoiceSlot& voice : voices) {
            if (!voice.live) {
                continue;
            }
            ALint state = AL_STOPPED;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            // A stopped source has played out and an initial one never started; both count as
            // done. The voice's slot and source are freed, and its handle then fails Lookup.
            if (state == AL_STOPPED || state == AL_INITIAL) {
                KillVoice(voice);
            }
        }
    }

    void KillVoice(VoiceSlot& voice)
    {
        ReleaseSource(voice.source);
        KillSlot(voice);
    }

    // Fills one buffer from the decoder; false when nothing was left.
    bool FillBuffer(StreamSlot& s, ALuint buffer, QueuedBuffer& queued)
    {
        const int channels = s.info.channels;
        // Sized on each call, because streams differ in channel count.
        scratch.resize(static_cast<size_t>(kStreamBufferFrames) * static_cast<size_t>(channels));
        sf_count_t frames = 0;
        // The buffer's start is the decoder position before reading. Frames after a loop wrap are
        // counted on from it, and HeardPosition undoes that with a modulo.
        queued.start = s.position;
        // Reads until the buffer is full or the file has ended for good. A looping stream seeks
        // back to frame 0 and goes on filling, so one buffer may hold both the end and the start
        // of the file.
        while (frames < kStreamBufferFrames && !s.ended) {
            const sf_count_t n
                = sf_readf_short(s.file, scratch.data() + frames * channels, kStreamBufferFrames - frames);
            if (n > 0) {
                frames += n;
                s.position += n;
                continue;
            }
            // An empty file ends even when it loops.
            if (s.loop && s.position > 0 && sf_seek(s.file, 0, SEEK_SET) == 0) {
                s.position = 0;
                continue;
            }
            // Reached when the file is done and does not loop, holds no frames, or cannot seek
            // back; QueueIdleBuffers stops refilling from here on.
            s.ended = true;
        }
        // An unfilled buffer stays in the idle list.
        if (frames == 0) {
            return false;
        }
        // The byte count is frames × channels × 2.
        alBufferData(buffer, FormatOf(channels), scratch.data(),
            static_cast<ALsizei>(frames * channels * static_cast<sf_count_t>(sizeof(int16_t))),
            s.info.samplerate);
        queued.buffer = buffer;
        queued.frames = frames;
        return true;
    }

    void QueueIdleBuffers(StreamSlot& s)
    {
        // A buffer leaves the idle list only after it was filled, so a failed fill leaves it idle.
        while (!s.idleBuffers.empty() && !s.ended) {
            QueuedBuffer queued {};
            if (!FillBuffer(s, s.idleBuffers.back(), queued)) {
                break;
            }
            s.idleBuffers.pop_back();
            alSourceQueueBuffers(s.source, 1, &queued.buffer);
            s.queued.push_back(queued);
        }
    }

    void ServiceStream(StreamSlot& s)
    {
        // Only streams that were played and still own a source are fed; a stopped stream's decoder
        // position is left alone.
        if (!s.live || !s.active || s.source == 0) {
            return;
        }
        ALint processed = 0;
        alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
        // Processed buffers come off the front of the source queue, so each unqueue matches the
        // front of queued.
        while (processed-- > 0 && !s.queued.empty()) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(s.source, 1, &buffer);
            s.queued.pop_front();
            s.idleBuffers.push_back(buffer);
        }
        QueueIdleBuffers(s);
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        // A source that ran dry before the feeder came round starts again.
        if (state != AL_PLAYING && state != AL_PAUSED && !s.queued.empty()) {
            alSourcePlay(s.source);
        }
    }

    void ServiceStreams()
    {
        for (StreamSlot& s : streams) {
            ServiceStream(s);
        }
    }

    // The file frame the listener has reached, so that a stopped stream
    // continues where it was heard to stop, not where the decoder is.
    sf_count_t HeardPosition(StreamSlot& s)
    {
        // A stopped source has played everything queued, so the decoder position is what was
        // heard.
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED || s.queued.empty()) {
            return s.position;
        }
        ALint offset = 0;
        // The offset counts from the first queued buffer, and the walk finds the buffer it falls
        // in. With buffers at 8192 and 12288 of 4096 frames each, offset 5000 lands 904 into the
        // second, giving 13192; for a looping 12500-frame file the modulo gives 692.
        alGetSourcei(s.source, AL_SAMPLE_OFFSET, &offset);
        sf_count_t remaining = offset;
        for (const QueuedBuffer& q : s.queued) {
            if (remaining < q.frames) {
                sf_count_t at = q.start + remaining;
                if (s.info.frames > 0) {
                    at %= s.info.frames;
                }
                return at;
            }
            remaining -= q.frames;
        }
        // An offset beyond all queued frames falls back to the decoder position.
        return s.position;
    }

    // Returns the stream's source to the pool and its buffers to the idle list; the caller decides
    // the decoder position.
    void DetachStream(StreamSlot& s)
    {
        if (s.source != 0) {
            // Stops the source and takes its queue off before it goes idle.
            ReleaseSource(s.source);
            s.source = 0;
        }
        for (const QueuedBuffer& q : s.queued) {
            // ReleaseSource's detach has already emptied the source queue, so these buffers can be
            // refilled.
            s.idleBuffers.push_back(q.buffer);
        }
        s.queued.clear();
    }

    void SeekStream(StreamSlot& s, sf_count_t frame)
    {
        // A failed seek keeps the old position. Either way the stream is no longer ended, so
        // decoding resumes.
        if (sf_seek(s.file, frame, SEEK_SET) >= 0) {
            s.position = frame;
        }
        s.ended = false;
    }

    void StopStream(StreamSlot& s)
    {
        if (s.source != 0) {
            const sf_count_t heard = HeardPosition(s);
            // If the decoder is at the end and the listener heard everything decoded, nothing is
            // left; the stream stays ended, and StreamPlay restarts it from 0. Otherwise the
            // decoder goes back to the heard frame, and what was decoded but never heard is
            // dropped.
            const bool finished = s.ended && heard >= s.position;
            DetachStream(s);
            if (!finished) {
                SeekStream(s, heard);
            }
        }
        s.active = false;
    }

    void ApplyStreamAttributes(StreamSlot& s)
    {
        alSourcef(s.source, AL_GAIN, Gain(s.volume));
        // Frequency 0 means the file's own rate, so the pitch is 1.
        alSourcef(s.source, AL_PITCH, s.frequency > 0 ? Pitch(s.frequency, s.info.samplerate) : 1.0f);
        ApplyPan(s.source, s.info.channels, s.pan);
    }

    void FreeStream(StreamSlot& s)
    {
        DetachStream(s);
        if (!s.idleBuffers.empty()) {
            // After the detach, all of the stream's buffers are idle, so they are deleted
            // together.
            alDeleteBuffers(static_cast<ALsizei>(s.idleBuffers.size()), s.idleBuffers.data());
        }
        if (s.file) {
            sf_close(s.file);
        }
        KillSlot(s);
    }

    // Joining needs the mutex released, because the feeder takes it each round; the caller's lock
    // is taken again before returning.
    void StopFeeder(std::unique_lock<std::mutex>& lock)
    {
        if (!feeder.joinable()) {
            return;
        }
        quitFeeder = true;
        wakeFeeder.notify_all();
        lock.unlock();
        feeder.join();
        lock.lock();
        quitFeeder = false;
    }

    // Each round feeds streams and reaps voices under the lock, then waits up to 20 ms with the
    // lock released; setting quitFeeder ends the wait at once.
    void FeederLoop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!quitFeeder) {
            ServiceStreams();
            ReapVoices();
            wakeFeeder.wait_for(lock, kFeederPeriod, [this] { return quitFeeder; });
        }
    }
};

OpenAlAudioOutput::OpenAlAudioOutput(Mode mode)
    : m_state(std::make_unique<State>(mode))
{
}

OpenAlAudioOutput::~OpenAlAudioOutput()
{
    // Free does nothing and returns false when the output is not open.
    Free();
}

// Reports the system's default device name, not a handle to the device opened; empty when OpenAL
// gives none.
std::string OpenAlAudioOutput::DeviceDescription()
{
    if (m_state->mode == Mode::Loopback) {
        return "Loopback";
    }
    const ALCchar* name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    return name ? std::string(name) : std::string();
}

bool OpenAlAudioOutput::Init(int frequency)
{
    State& st = *m_state;
    std::unique_lock<std::mutex> lock(st.mutex);
    // A second Init fails with Already until Free.
    if (st.device) {
        return st.Fail(AudioError::Already);
    }
    if (frequency <= 0) {
        return st.Fail(AudioError::IllegalParameter);
    }
    std::vector<ALCint> attributes;
    if (st.mode == Mode::Loopback) {
        // Loopback needs stereo float at the given rate, which is why RenderLoopback writes two
        // floats per frame.
        st.device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (st.device
            && !alcIsRenderFormatSupportedSOFT(st.device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            alcCloseDevice(st.device);
            st.device = nullptr;
            return st.Fail(AudioError::Format);
        }
        attributes = { ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT };
    } else {
        st.device = alcOpenDevice(nullptr);
    }
    if (!st.device) {
        return st.Fail(AudioError::Driver);
    }
    // The attribute list ends with 0.
    attributes.insert(attributes.end(), { ALC_FREQUENCY, frequency, 0 });
    st.context = alcCreateContext(st.device, attributes.data());
    if (!st.context || !alcMakeContextCurrent(st.context)) {
        // The error is read before the device closes: out of memory gives Memory, an invalid value
        // such as an unsupported rate gives Format, and anything else gives Device.
        const ALCenum alcError = alcGetError(st.device);
        if (st.context) {
            alcDestroyContext(st.context);
            st.context = nullptr;
        }
        alcCloseDevice(st.device);
        st.device = nullptr;
        if (alcError == ALC_OUT_OF_MEMORY) {
            return st.Fail(AudioError::Memory);
        }
        if (alcError == ALC_INVALID_VALUE) {
            return st.Fail(AudioError::Format);
        }
        return st.Fail(AudioError::Device);
    }
    // Volume and pan come from the caller alone: no distance attenuation.
    alDistanceModel(AL_NONE);
    st.stereoAngles = alIsExtensionPresent("AL_EXT_STEREO_ANGLES") == AL_TRUE;
    st.devicePause
        = st.mode == Mode::Device && alcIsExtensionPresent(st.device, "ALC_SOFT_pause_device") == ALC_TRUE;
    st.paused = false;
    // The thread holds State by reference; Free joins it before the device goes.
    st.feeder = std::thread([&st] {
        ThreadCrashStack crashStack;
        st.FeederLoop();
    });
    return st.Succeed();
}

bool OpenAlAudioOutput::Start()
{
    State& st = *m_state;
    std::lock_guard<std::mutex> lock(st.mutex);
    if (!st.Opened()) {
        return false;
    }
    // A second Start does nothing. A held device resumes as a whole; otherwise the remembered
    // sources play again together.
    if (st.paused) {
        st.paused = false;
        if (st.devicePause) {
            alcDeviceResumeSOFT(st.device);
        } else if (!st.pausedSources.empty()) {
            alSourcePlayv(static_cast<ALsizei>(st.pausedSources.size()), st.pausedSources.data());
            st.pausedSources.clear();
        }
    }
    return st.Succeed();
}

bool OpenAlAudioOutput::Pause()
{
    State& st = *m_state;
    std::lock_guard<std::mutex> lock(st.mutex);
    if (!st.Opened()) {
        return false;
    }
    // The paused flag also makes RenderLoopback output silence.
    if (!st.paused) {
        st.paused = true;
        if (st.devicePause) {
            alcDevicePauseSOFT(st.device);
        } else if (st.mode == Mode::Device) {
            // Without the device pause every playing source is held and
            // remembered; loopback output simply renders silence.
            auto hold = [&st](ALuint source) {
                ALint state = AL_STOPPED;
                alGetSourcei(source, AL_SOURCE_STATE, &state);
                if (state == AL_PLAYING) {
                    alSourcePause(source);
                    st.pausedSources.push_back(source);
                }
            };
            // Only playing sources are held, so sources that had stopped are not restarted by
            // Start.
            for (const VoiceSlot& voice : st.voices) {
                if (voice.live) {
                    hold(voice.source);
                }
            }
            for (const StreamSlot& stream : st.streams) {
                if (stream.live && stream.source != 0) {
                    hold(stream.source);
                }
            }
        }
    }
    return st.Succeed();
}

bool OpenAlAudioOutput::Stop()
{
    State& st = *m_state;
    std::lock_guard<std::mutex> lock(st.mutex);
    if (!st.Opened()) {
        return false;
    }
    // Voices end, but sample and stream handles stay valid.
    st.StopChannels(false);
    return st.Succeed();
}

bool OpenAlAudioOutput::Free()
{
    State& st = *m_state;
    std::unique_lock<std::mutex> lock(st.mutex);
    if (!st.Opened()) {
        return false;
    }
    // The feeder stops first, so it cannot service streams while they are being freed.
    st.StopFeeder(lock);
    st.FreeEveryHandle();
    // After FreeEveryHandle, every source is back in idleSources, so all of them are deleted here.
    if (!st.idleSources.empty()) {
        alDeleteSources(static_cast<ALsizei>(st.idleSources.size()), st.idleSources.data());
        st.idleSources.clear();
    }
    st.pausedSources.clear();
    // The context is unbound before it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(st.context);
    alcCloseDevice(st.device);
    st.context = nullptr;
    st.device = nullptr;
    st.paused = false;
    return st.Succeed();
}

bool OpenAlAudioOutput::FreeHandles()
{
    State& st = *m_state;
    std::lock_guard<std::mutex> lock(st.mutex);
    if (!st.Opened()) {
        return false;
    }
    // A disconnected device gets Device, and nothing is freed.
    if (!st.Connected()) {
        return st.Fail(AudioError::Device);
    }
    st.FreeEveryHandle();
    return st.Succeed();
}

int OpenAlAudioOutput::ErrorCode() const
{
    return m_state->error;
}

AudioHandle OpenAlAudioOutput::SampleLoad(const std::string& file, int maxPlaybacks)
{
    State& st = *m_state;
    {
        // The lock is held only for the check and released before decoding.
        std::lock_guard<std::mutex> lock(st.mutex);
        if (!st.Opened()) {
            return 0;
        }
    }
    if (maxPlaybacks < 1) {
        return st.NoHandle(AudioError::IllegalParameter);
    }
    // A file decoded already is played from its buffer.
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        const auto shared = st.sampleBuffers.find(file);
        if (shared != st.sampleBuffers.end()) {
            return st.AddSample(file, shared->second, maxPlaybacks);
        }
    }
    // Decoding runs outside the lock, so the streams go on being fed while a
    // long sample loads.
    Pcm pcm;
    const int decoded = DecodeFile(file, pcm);
    if (decoded != AudioError::Ok) {
        return st.NoHandle(decoded);
    }
    // Checked again, because Free may have run while the file was decoding.
    std::lock_guard<std::mutex> lock(st.mutex);
    if (!st.Opened()) {
        return 0;
    }
    // Decoded by another thread meanwhile.
    const auto shared = st.sampleBuffers.find(file);
    if (shared != st.sampleBuffers.end()) {
        return st.AddSample(file, shared->second, maxPlaybacks);
    }
    // Clears earlier errors so that each check sees only the call before it.
    alGetError();
    SharedBuffer made;
    alGenBuffers(1, &made.buffer);
    if (alGetError() != AL_NO_ERROR) {
        return st.NoHandle(AudioError::Memory);
    }
    alBufferData(made.buffer, FormatOf(pcm.channels), pcm.data.data(),
        static_cast<ALsizei>(pcm.data.size() * sizeof(int16_t)), pcm.frequency);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &made.buffer);
        return st.NoHandle(AudioError::Memory);
    }
    made.frequency = pcm.frequency;
    made.channels = pcm.channels;
    // The entry is made before AddSample, so a successful load leaves the user count at 1.
    SharedBuffer& kept = st.sampleBuffers[file];
    kept = made;
    // No slot left: nothing plays the buffer (AddSample said why).
    const AudioHandle handle = st.AddSample(file, kept, maxPlaybacks);
    // The entry is removed and its buffer deleted, leaving the map as it was before this call.
    if (handle == 0) {
        alDeleteBuffers(1, &made.buffer);
        st.sampleBuffers.erase(file);
    }
    return handle;
}

// The sample's own rate; 0 with Handle for a stale handle.
int OpenAlAudioOutput::SampleFrequency(AudioHandle handle)
{
    State& st = *m_state;
    std::lock_guard<std::mutex> lock(st.mutex);
    const SampleSlot* sample = Lookup(st.samples, handle, Kind::Sample);
    if (!sample) {
        return st.NoHandle(AudioError::Handle);
    }
    st.Succeed();
    return sample->frequency;
}

AudioHandle OpenAlAudioOutput::SamplePlay(AudioHandle handle, int frequency, int volume, int pan)
{
    State& st = *m_state;
    std::lock_guard<std::mutex> lock(st.mutex);
    const SampleSlot* sample = Lookup(st.samples, handle, Kind::Sample);
    if (!sample) {
        return st.NoHandle(AudioError::Handle);
    }
    // Reaping first keeps finished voices from counting against maxPlaybacks.
    st.ReapVoices();
    const long sounding = std::count_if(st.voices.begin(), st.voices.end(),
        [handle](const VoiceSlot& v) { return v.live && v.sample == handle; });
    // With maxPlaybacks 2 and two voices still sounding, a third play gets NoChannel.
    if (sounding >= sample->maxPlaybacks) {
        return st.NoHandle(AudioError::NoChannel);
    }
    const ALuint source = st.AcquireSource();
    if (source == 0) {
        return st.NoHandle(AudioError::NoChannel);
    }
    const long slot = AllocateSlot(st.voices);
    if (slot < 0) {
        // The unused source goes back to the pool.
        st.idleSources.push_back(source);
        return st.NoHandle(AudioError::NoChannel);
    }
    VoiceSlot& voice = st.voices[static_cast<size_t>(slot)];
    voice.sample = handle;
    voice.source = source;
    voice.channels = sample->channels;
    voice.frequency = sample->frequency;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sample->buffer));
    alSourcei(source, AL_LOOPING, AL_FALSE);
    // A keep value on a new voice means neutral: gain 1, pitch 1, pan centred.
    alSourcef(source, AL_GAIN, volume == kAudioKeepVolume ? 1.0f : Gain(volume));
    alSourcef(
        source, AL_PITCH, frequency == kAudioKeepFrequency ? 1.0f : Pitch(frequency, sample->frequency));
    st.ApplyPan(source, sample->channels, pan == kAudioKeepPan ? 0 : pan);
    alSourcePlay(source);
    st.Succeed();
    // The voice's own handle, for ChannelSetAttributes and ChannelStop.
    return MakeHandle(Kind::Voice, static_cast<size_t>(slot), voice.generation);
}

bool OpenAlAudioOutput::SampleFree(AudioHandle handle)
{
    State& st = *m_state;
    std::lock_guard<std::mutex> lock(st.mutex);
    SampleSlot* sample = Lookup(st.samples, handle, Kind::Sample);
    if (!sample) {
        return st.Fail(AudioError::Handle);
    }
    // The sample's voices end first, so no source plays a buffer that is about to be deleted.
    for (VoiceSlot& voice : st.voices) {
        if (voice.live && voice.sample == handle) {
            st.KillVoice(voice);
        }
    }
    st.ReleaseSampleBuffer(*sample);
    KillSlot(*sample);
    return st.Succeed();
}

AudioHandle OpenAlAudioOutput::StreamCreateFile(const std::string& file, bool loop)
{
    State& st = *m_state;
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        if (!st.Opened()) {
            return 0;
        }
    }
    // Opened outside the lock; only the header is read here.
    SF_INFO info {};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        return st.NoHandle(AudioError::FileOpen);
    }
    if (!Playable(info)) {
        sf_close(sf);
        return st.NoHandle(AudioError::Format);
    }
    std::lock_guard<std::mutex> lock(st.mutex);
    // Checked again, because Free may have run since the first check.
    if (!st.device) {
        sf_close(sf);
        return st.NoHandle(AudioError::NotInitialised);
    }
    ALuint buffers[kStreamBuffers] = {};
    alGetError();
    alGenBuffers(kStreamBuffers, buffers);
    if (alGetError() != AL_NO_ERROR) {
        sf_close(sf);
        return st.NoHandle(AudioError::Memory);
    }
    const long slot = AllocateSlot(st.streams);
    if (slot < 0) {
        alDeleteBuffers(kStreamBuffers, buffers);
        sf_close(sf);
        return st.NoHandle(AudioError::Memory);
    }
    StreamSlot& stream = st.streams[static_cast<size_t>(slot)];
    stream.file = sf;
    stream.info = info;
    stream.loop = loop;
    // No source yet; the first StreamPlay attaches one.
    stream.idleBuffers.assign(buffers, buffers + kStreamBuffers);
    st.Succeed();
    return MakeHandle(Kind::Stream, static_cast<size_t>(slot), stream.generation);
}

bool OpenAlAudioOutput::StreamPlay(AudioHandle handle, bool restart, bool loop)
{
    State& st = *m_state;
    std::lock_guard<std::mutex> lock(st.mutex);
    StreamSlot* found = Lookup(st.streams, handle, Kind::Stream);
    if (!found) {
        return st.Fail(AudioError::Handle);
    }
    StreamSlot& s = *found;
    // The loop flag is updated on each play. A stream that ended and now loops rewinds to frame 0.
    s.loop = loop;
    if (loop && s.ended) {
        st.SeekStream(s, 0);
    }
    // A stream still sounding keeps playing and is only refilled; its attributes are not
    // reapplied.
    if (!restart && s.active && s.source != 0) {
        st.ServiceStream(s);
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) {
            return st.Succeed();
        }
        // It ran to its end: there is nothing to continue, so it plays anew.
        restart = true;
    }
    // A restart, or a stream fully played out, begins again at frame 0. A stopped stream otherwise
    // continues from its heard position.
    if (restart || (s.ended && s.queued.empty())) {
        st.DetachStream(s);
        st.SeekStream(s, 0);
    }
    if (s.source == 0) {
        s.source = st.AcquireSource();
        if (s.source == 0) {
            return st.Fail(AudioError::NoChannel);
        }
        // AL looping stays off, because looping is done by the decoder seeking back.
        alSourcei(s.source, AL_LOOPING, AL_FALSE);
    }
    st.ApplyStreamAttributes(s);
    s.active = true;
    st.QueueIdleBuffers(s);
    // A file with no frames queues nothing; the call still succeeds without playing.
    if (!s.queued.empty()) {
        alSourcePlay(s.source);
    }
    return st.Succeed();
}

bool OpenAlAudioOutput::StreamFree(AudioHandle handle)
{
    State& st = *m_state;
    std::lock_guard<std::mutex> lock(st.mutex);
    StreamSlot* stream = Lookup(st.streams, handle, Kind::Stream);
    if (!stream) {
        return st.Fail(AudioError::Handle);
    }
    st.FreeStream(*stream);
    return st.Succeed();
}

bool OpenAlAudioOutput::ChannelSetAttributes(AudioHandle handle, int frequency, int volume, int pan)
{
    State& st = *m_state;
    std::lock_guard<std::mutex> lock(st.mutex);
    // The kinds differ, so a handle matches a voice or a stream, never both.
    if (VoiceSlot* voice = Lookup(st.voices, handle, Kind::Voice)) {
        if (frequency != kAudioKeepFrequency) {
            alSourcef(voice->source, AL_PITCH, Pitch(frequency, voice->frequency));
        }
        if (volume != kAudioKeepVolume) {
            alSourcef(voice->source, AL_GAIN, Gain(volume));
        }
        if (pan != kAudioKeepPan) {
            st.ApplyPan(voice->source, voice->channels, pan);
        }
        return st.Succeed();
    }
    if (StreamSlot* stream = Lookup(st.streams, handle, Kind::Stream)) {
        if (frequency != kAudioKeepFrequency) {
            // Stream values are stored clamped and applied now only if a source is attached;
            // otherwise StreamPlay applies them.
            stream->frequency = ClampFrequency(frequency);
        }
        if (volume != kAudioKeepVolume) {
            stream->volume = ClampInt(volume, 0, 100);
        }
        if (pan != kAudioKeepPan) {
            stream->pan = ClampInt(pan, -100, 100);
        }
        if (stream->source != 0) {
            st.ApplyStreamAttributes(*stream);
        }
        return st.Succeed();
    }
    return st.Fail(AudioError::Handle);
}

bool OpenAlAudioOutput::ChannelStop(AudioHandle handle)
{
    State& st = *m_state;
    std::lock_guard<std::mutex> lock(st.mutex);
    if (VoiceSlot* voice = Lookup(st.voices, handle, Kind::Voice)) {
        st.KillVoice(*voice);
        return st.Succeed();
    }
    if (StreamSlot* stream = Lookup(st.streams, handle, Kind::Stream)) {
        // The stream keeps its handle and heard position for a later StreamPlay.
        st.StopStream(*stream);
        return st.Succeed();
    }
    return st.Fail(AudioError::Handle);
}

bool OpenAlAudioOutput::RenderLoopback(float* out, int frames)
{
    State& st = *m_state;
    std::lock_guard<std::mutex> lock(st.mutex);
    // A negative frame count is also refused with NotInitialised.
    if (st.mode != Mode::Loopback || !st.device || frames < 0) {
        return st.Fail(AudioError::NotInitialised);
    }
    if (st.paused) {
        // out must hold frames × 2 floats, left and right interleaved.
        std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
        return st.Succeed();
    }
    for (int done = 0; done < frames;) {
        // Streams are refilled before each chunk: 2500 frames render as 1024, 1024 and 452.
        const int chunk = std::min(kRenderChunkFrames, frames - done);
        st.ServiceStreams();
        alcRenderSamplesSOFT(st.device, out + static_cast<size_t>(done) * 2, chunk);
        done += chunk;
    }
    return st.Succeed();
}

} // namespace Platform
