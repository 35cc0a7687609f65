/*
 * Reads an animation's frame-file description from an XML element and builds each frame's file
 * name from it.
 */
#include "engine/resources/frame_sequence_files.h"

#include "engine/core/xml_read.h"
#include "engine/system/log.h"

#include <tinyxml2.h>

bool FrameSequenceFiles::ReadXml(const tinyxml2::XMLElement& element, const std::string& id)
{
    // The chain stops at the first missing attribute; any read before it may already be stored.
    if (!ReadXmlString(&element, "path", path) || !ReadXmlString(&element, "prefix", prefix)
        || !ReadXmlString(&element, "format", format) || !ReadXmlInt(&element, "keys", count)) {
        return false;
    }
    if (count < 0) {
        LogError("Animation skipped", "\"" + id + "\": its frame count \"keys\" is below 0");
        return false;
    }
    if (count > kMaxCount) {
        LogError("Animation cut", "\"" + id + "\": its frame count \"keys\" " + std::to_string(count)
            + " is more than " + std::to_string(kMaxCount) + "; it plays the first " + std::to_string(kMaxCount));
        count = kMaxCount;
    }
    // The results of start and step are not checked; both are optional.
    ReadXmlInt(&element, "start", start);
    ReadXmlInt(&element, "step", step);
    return true;
}

std::string FrameSequenceFiles::FileName(int k) const
{
    // The product is taken in long long so k * step cannot overflow an int. With start 5, step 2
    // and k 3 the number is 11; with number 7 the name holds "07".
    const long long number = start + static_cast<long long>(k) * step;
    return path + prefix + (number < 10 ? "0" : "") + std::to_string(number) + "." + format;
}
