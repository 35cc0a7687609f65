#pragma once

// The pictures of the old menu scene: its sea, sky and coastal town with its
// storm looks, waves, boat, flag and light strip; the surface seen from
// below and the rock walls of the dive; and the altar's arch and pavilion.
// The deep water, the altar and the altar menu's frame are the main menu's.

#include "tools/contentgen/image.h"

#include <string>
#include <vector>

namespace ContentGen {

// One picture of the scene: its file name (without folder) and the picture.
struct NamedPicture {
    std::string file;
    Image image;
};

// Every picture of the old menu scene, in the order the resource file lists
// them.
std::vector<NamedPicture> DrawOldMenuScene();

} // namespace ContentGen
