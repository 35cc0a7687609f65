#pragma once

#include <string>
#include <vector>

namespace sampledata {

// "level: why" for every level of the campaign in the working folder that a
// player cannot win on its own terms: the match-3 rounds of the level lists
// and the bonus chests (a round with fewer or more pieces than its
// artefact has elements, a piece held up by a block under it, an artefact
// or level that is not declared, a time of 0), the hidden-object levels (an
// element of their artefacts with no item to find, an item of an unknown
// artefact, a picture that is missing), the bonus quests (an artefact of
// the stage with no region to take it, a region without its mask) and the
// altar level (a wanted artefact with no slot). Empty when every level can
// be won.
std::vector<std::string> FindUnwinnableLevels();

} // namespace sampledata
