#pragma once

#include <string>

namespace Sound {

// Reads a resource file and hands its "sample" and "track" entries to the
// sound system (AddSample, AddTrack). The resource manager is the one reader
// of the sound lists; the sound system asks it through this when it reloads.
class SoundListLoader {
public:
    virtual ~SoundListLoader() = default;
    virtual void LoadResource(const std::string& fileName) = 0;
};

} // namespace Sound
