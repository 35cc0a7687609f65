#pragma once

// The pictures of the cutscenes' screen: its two backgrounds with the
// movie's window left clear, the frame round the movie, the row of country
// pictures with their corks and shades, the pictures shown for a country
// without a cutscene, the rolled parchment of each country and the glow
// behind the assembled crystal.

#include "tools/contentgen/town_pictures.h"

#include <vector>

namespace ContentGen {

// Every picture of the screen, file names as data/Mult.xml lists them.
std::vector<NamedPicture> DrawMultPictures();

} // namespace ContentGen
