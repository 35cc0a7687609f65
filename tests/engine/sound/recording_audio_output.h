/*
 * Stands in for the platform audio output in tests. Each changing call is appended as one text
 * line to calls, and Take hands those lines over and empties the list, so a test can check each
 * step on its own. Public fields set beforehand steer the outcome: whether Init fails and with
 * which error, which files fail to load, what frequency a loaded sample reports, whether plays
 * succeed, and whether FreeHandles reports a lost device. Handles count up from a fixed start per
 * kind, so tests can predict them, and a failed load or play returns handle 0.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio_output.h"

// An audio output that plays nothing and writes down every call that changes
// something, one line a call, so a test can compare what the sound system
// asked of the output. Queries (device text, frequency, error code) are not
// written down.
class RecordingAudioOutput : public Platform::AudioOutput {
public:
    // Returned as is by DeviceDescription; the tests set it empty to make the sound system skip
    // Init altogether.
    std::string description = "Fake device";
    bool initSucceeds = true;
    // The code ErrorCode reports after an Init that fails; it is not used while initSucceeds is
    // true.
    int initError = Platform::AudioError::Ok;
    // Paths exactly as the sound system passes them, such as "sound/missing.wav"; SampleLoad and
    // StreamCreateFile record the call and then return 0 for them.
    std::set<std::string> missingFiles;
    // Only paths listed here report another frequency after SampleLoad.
    std::map<std::string, int> fileFrequencies; // default 44100
    // When false, every SamplePlay is still recorded but returns channel 0.
    bool playsSucceed = true;
    bool deviceLost = false; // FreeHandles then fails as for a lost device

    // Oldest call first; tests may read or shrink this directly, as the fixture's AddTrack does to
    // drop only the calls it caused.
    std::vector<std::string> calls;

    // Swapping with an empty vector leaves calls empty, so the next Take sees only later calls.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    std::string DeviceDescription() override { return description; }

    // The error code is set from the result each time, so after a good Init ErrorCode is Ok even
    // if an earlier Init failed.
    bool Init(int frequency) override
    {
        Record("Init(" + std::to_string(frequency) + ")");
        m_error = initSucceeds ? Platform::AudioError::Ok : initError;
        return initSucceeds;
    }
    // These only record their name and report success.
    bool Start() override { return Record("Start"); }
    bool Stop() override { return Record("Stop"); }
    bool Pause() override { return Record("Pause"); }
    bool Free() override { return Record("Free"); }
    // The error code is reset on every call: Device while deviceLost is set, Ok otherwise.
    bool FreeHandles() override
    {
        Record("FreeHandles");
        m_error = deviceLost ? Platform::AudioError::Device : Platform::AudioError::Ok;
        return !deviceLost;
    }
    int ErrorCode() const override { return m_error; }

    // m_nextSample advances only on a successful load: loading a.wav, missing.wav and b.wav in
    // turn gives 100, 0 and 101.
    Platform::AudioHandle SampleLoad(const std::string& file, int maxPlaybacks) override
    {
        Record("SampleLoad(" + file + "," + std::to_string(maxPlaybacks) + ")");
        if (missingFiles.count(file)) {
            return 0;
        }
        const Platform::AudioHandle handle = m_nextSample++;
        const auto frequency = fileFrequencies.find(file);
        m_sampleFrequencies[handle] = frequency == fileFrequencies.end() ? 44100 : frequency->second;
        return handle;
    }

    // Gives 0 for any handle this fake never handed out, including 0 itself.
    int SampleFrequency(Platform::AudioHandle sample) override
    {
        const auto found = m_sampleFrequencies.find(sample);
        return found == m_sampleFrequencies.end() ? 0 : found->second;
    }

    // The arguments are recorded as comma-joined numbers, as in SamplePlay(100,-1,30,-101). When
    // playsSucceed is false or the sample handle is unknown, for example 0 from a missing file,
    // the play returns 0 and uses up no channel number.
    Platform::AudioHandle SamplePlay(
        Platform::AudioHandle sample, int frequency, int volume, int pan) override
    {
        Record("SamplePlay(" + Join({ sample, frequency, volume, pan }) + ")");
        if (!playsSucceed || !m_sampleFrequencies.count(sample)) {
            return 0;
        }
        return m_nextChannel++;
    }

    // Only recorded: the handle keeps its entry in m_sampleFrequencies and SamplePlay still
    // accepts it.
    bool SampleFree(Platform::AudioHandle sample) override
    {
        return Record("SampleFree(" + std::to_string(sample) + ")");
    }

    // The bool loop is written as 1 or 0 through the int overload of std::to_string.
    Platform::AudioHandle StreamCreateFile(const std::string& file, bool loop) override
    {
        Record("StreamCreateFile(" + file + "," + std::to_string(loop) + ")");
        if (missingFiles.count(file)) {
            return 0;
        }
        return m_nextStream++;
    }

    // restart and loop become 1 or 0 as they pass through Join's long long list.
    bool StreamPlay(Platform::AudioHandle stream, bool restart, bool loop) override
    {
        return Record("StreamPlay(" + Join({ stream, restart, loop }) + ")");
    }

    bool StreamFree(Platform::AudioHandle stream) override
    {
        return Record("StreamFree(" + std::to_string(stream) + ")");
    }

    // Recorded under the shorter name Attributes, the name the tests' expected lines use.
    bool ChannelSetAttributes(Platform::AudioHandle channel, int frequency, int volume, int pan) override
    {
        return Record("Attributes(" + Join({ channel, frequency, volume, pan }) + ")");
    }

    bool ChannelStop(Platform::AudioHandle channel) override
    {
        return Record("ChannelStop(" + std::to_string(channel) + ")");
    }

private:
    // Always returns true, so each recording override can return its result directly.
    bool Record(const std::string& call)
    {
        calls.push_back(call);
        return true;
    }

    // Decimal values separated by commas with no spaces; an empty list gives an empty string.
    static std::string Join(std::initializer_list<long long> values)
    {
        std::string text;
        for (long long v : values) {
            text += (text.empty() ? "" : ",") + std::to_string(v);
        }
        return text;
    }

    int m_error = Platform::AudioError::Ok;
    // Samples start at 100, streams at 500 and channels at 1000, so the kinds are told apart in
    // recorded lines while their counts stay small.
    Platform::AudioHandle m_nextSample = 100;
    Platform::AudioHandle m_nextStream = 500;
    Platform::AudioHandle m_nextChannel = 1000;
    // Frequency per loaded sample handle; it also serves as the set of handles SamplePlay accepts.
    std::map<Platform::AudioHandle, int> m_sampleFrequencies;
};
