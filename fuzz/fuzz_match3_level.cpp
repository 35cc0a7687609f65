// Feeds arbitrary bytes to the reader of match-3 level entries, as a
// level.xml whose first child names the entry to read: a bad entry must be
// refused or cut to the field, never read past its data or the grid.
#include "match3/level_data.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<const char*>(data), bytes) != tinyxml2::XML_SUCCESS) {
        return 0;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* first = root != nullptr ? root->FirstChildElement() : nullptr;
    const char* name = first != nullptr ? first->Attribute("name") : nullptr;
    const Match3LevelEntry level = ReadMatch3LevelEntry(root, name != nullptr ? name : "", "level.xml");
    if (level.width < 0 || level.width > kFieldSize || level.height < 0 || level.height > kFieldSize
        || level.chips.size() > static_cast<size_t>(kMaxLevelKinds) || level.kinds.size() > level.chips.size()) {
        std::abort();
    }
    for (int kind : level.kinds) {
        if (!IsColourKind(kind)) {
            std::abort();
        }
    }
    if (level.valid && !(level.time > 0.0f)) {
        std::abort();
    }
    ReadBonusFactors(root, "GenerateBonusFactors.xml");
    return 0;
}
