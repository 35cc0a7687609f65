#pragma once

// The pictures of the old menu scene: its sea, sky and coastal town with its
// storm looks, waves, boat, flag and light strip; the water and rock walls of
// the dive; the underwater altar's backdrop, altar, arch and pavilion; and
// the frame of the altar menu.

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
