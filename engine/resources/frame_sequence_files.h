#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

// The numbered picture files of a frame sequence: frame k (0..count - 1) is
// numbered start + k * step and named path + prefix + the number (two digits
// at least) + "." + format.
struct FrameSequenceFiles {
    // A sequence is a looping menu background of one picture file per frame:
    // a thousand frames play for 40 seconds at 25 frames a second. A count
    // beyond it is a slip of the file, and each frame costs memory before
    // any picture is read.
    static constexpr int kMaxCount = 1000;

    std::string path;
    std::string prefix;
    std::string format;
    int start = 0;
    int step = 1;
    int count = 0;

    // Reads "path", "prefix", "format" and "keys" (the frame count), which
    // must all be there, and "start" and "step". False, without a word, when
    // one of the four is missing; false and logged under `id` when the count
    // is below 0. A count above kMaxCount is cut to it, logged.
    bool ReadXml(const tinyxml2::XMLElement& element, const std::string& id);

    std::string FileName(int k) const;
};
