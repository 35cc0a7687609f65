#pragma once

// The pictures of the sample hidden-object scene, a room of an old villa:
// its opaque background and the furniture laid over it. Every piece of
// furniture keeps a clear margin round it, as pictures come from a painting
// program before the cropping tool has cut them; the artefacts' pieces
// hidden among them are the artefact folders' own pieces.

#include "tools/contentgen/image.h"

#include <string>
#include <vector>

namespace ContentGen {

// 800 x 600, opaque: a plastered wall with a painted frieze and panels over
// a floor of stone slabs.
Image DrawSceneBackground();
// 800 x 600, opaque: the bonus quest's room, the same wall and frieze
// without the panels, so that the quest's niches stand on plain plaster,
// between fluted pilasters; under them a dado of framed marble panels
// behind the pilasters' pedestals, a skirting, and a floor of marble
// squares in perspective with a bordered rug in its middle.
Image DrawQuestBackground();

// A piece of furniture: its file name under Textures/ISpy/ and its picture.
struct ScenePicture {
    std::string file;
    Image image;
};

// The furniture, each with a clear margin of at least kSceneMargin pixels:
// a column, a shelf, a table, a vase, a bowl of fruit, a basket, a potted
// plant, a rug and a dove.
constexpr int kSceneMargin = 4;
std::vector<ScenePicture> DrawSceneFurniture();

// The click region of the sample bonus quest, 80 x 80: its mask, an opaque
// niche with a clear margin of 8 pixels, and its outline, a soft white glow
// round the same niche (the game tints and pulses it).
Image DrawQuestRegionMask();
Image DrawQuestRegionOutline();
// 80 x 80: the niche under a region of the bonus quest, as the room shows
// it: a recess of the mask's shape (the square (8, 8)..(72, 72), corners of
// radius 12) in shade under its arch and lit on its sill, in a marble
// surround; clear outside the surround.
Image DrawQuestNiche();

// The artefact folders whose pieces the scene hides, in the order of their
// ids in the artefact catalogue.
const std::vector<std::string>& SceneArtefactFolders();

} // namespace ContentGen
