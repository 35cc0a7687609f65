// Feeds arbitrary bytes to the readers of the menu scenes' files. As a
// resources file, every "animation" of a "FrameAnimations" section becomes a
// frame sequence; as an effects file, every section gives its fish tracks
// and swimming fishes, and a school swims each track for a few steps. The
// counts of a bad file must stay within what a screen holds, and nothing
// may crash, hang or read outside a list.
#include "engine/core/math_utils.h"
#include "engine/resources/frame_sequence.h"
#include "menu/scene/fish_school.h"
#include "menu/scene/swimming_fish.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<const char*>(data), bytes) != tinyxml2::XML_SUCCESS
        || document.RootElement() == nullptr) {
        return 0;
    }
    SeedRandom(1);
    for (const tinyxml2::XMLElement* section = document.RootElement()->FirstChildElement(); section != nullptr;
         section = section->NextSiblingElement()) {
        if (std::string(section->Name()) == "FrameAnimations") {
            for (const tinyxml2::XMLElement* animation = section->FirstChildElement("animation");
                 animation != nullptr; animation = animation->NextSiblingElement("animation")) {
                const std::unique_ptr<FrameSequence> frames = FrameSequence::CreateFromXml(*animation, "fuzz");
                if (frames != nullptr && frames->GetFrameCount() > FrameSequenceFiles::kMaxCount) {
                    std::abort();
                }
            }
            continue;
        }
        std::vector<Menu::FishTrack> tracks;
        Menu::ReadFishTracks(section, tracks);
        for (const Menu::FishTrack& track : tracks) {
            Menu::FishSchool school;
            school.SetTrack(track, false);
            if (school.fishes.size() > static_cast<size_t>(Menu::FishTrack::kMaxFishes)) {
                std::abort();
            }
            for (int step = 0; step < 5; ++step) {
                school.Update(0.1f);
            }
        }
        std::vector<Menu::SwimmingFish> fishes;
        Menu::ReadSwimmingFishes(section->FirstChildElement("Fishes"), fishes);
        if (fishes.size() > static_cast<size_t>(Menu::kMaxSwimmingFishes)) {
            std::abort();
        }
    }
    return 0;
}
