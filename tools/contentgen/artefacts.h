#pragma once

// The pictures of the sample artefacts: each artefact is drawn whole, then
// cut into pieces along a grid, so the pieces put together give the whole.

#include "tools/contentgen/image.h"

#include <string>
#include <vector>

namespace ContentGen {

// A piece's rectangle inside the whole picture, from its top-left pixel.
struct PieceCut {
    int x, y, width, height;
};

struct ArtefactLook {
    std::string folder; // under Textures/Artefacts/
    int width;
    int height;
    std::vector<PieceCut> pieces;
    bool fullAndSubstr;  // "full.png", "substr.png" and "smallSubstr.png"
    bool smallElements;  // "<n>_small.png"
    bool listPictures;   // "substr_list.png" and "substr_list_active.png"
};

// The whole artefact's small pictures ("small.png", "smallSubstr.png") are
// the big ones at this scale.
constexpr float kArtefactSmallScale = 0.625f;

// The folder of the crystal that the country cutscenes assemble. Once it
// has shone the cutscene shows its backing ("substr.png") alone, so that
// backing is the whole crystal lit, where the levels' artefacts have a dark
// silhouette under their pieces (the bonus quest's crystal among them, whose
// empty slot and help page show it).
inline constexpr const char* kCutsceneCrystalFolder = "CutsceneCrystal";

// Every sample artefact folder, in the order they are written.
const std::vector<ArtefactLook>& ArtefactLooks();

// The whole artefact of a folder.
Image DrawArtefact(const ArtefactLook& look);

// One facet of the Roman crystal drawn width x height from (x, y): its
// corners and how brightly the light from the top left falls on it.
struct CrystalFacet {
    std::vector<Point2> corners;
    float light;
};
std::vector<CrystalFacet> RomeCrystalFacets(float x, float y, float width, float height);
// The Roman crystal's violet. Every crystal of the sample is drawn as it:
// the quest's crystal and its pieces, the cutscenes' crystals and the one
// on the quest's paper.
Rgba RomeCrystalColour();
// The Roman crystal, a faceted violet gem lit from the top left, its crown
// of four facets over a point below, painted width x height from (x, y).
void PaintRomeCrystal(Canvas& canvas, float x, float y, float width, float height);
// Its dark silhouette, the backdrop under the assembled pieces.
Image DrawArtefactSubstr(const Image& whole);
// The backdrop of an artefact's folder: its dark silhouette, or for the
// cutscenes' crystal the crystal lit.
Image DrawArtefactBacking(const ArtefactLook& look, const Image& whole);
// The side of an artefact panel cell's pictures ("cell.png", "cell_off.png").
constexpr int kArtefactCellSide = 56;
// The recess inside a cell's rim.
constexpr int kArtefactCellRecess = 46;
// The cell-sized backdrop of an artefact not yet assembled, drawn from the
// cell's corner over "cell_off.png": the artefact carved into the cell's
// stone, in the middle of its recess, the carving's shades following the
// artefact's own light and dark.
Image DrawArtefactSmallSubstr(const Image& whole);
// An 80 x 80 framed thumbnail of the silhouette for the level list, plain or
// lit for the current level: as large as the artefact's picture that the
// list shows in its place once the level is won.
Image DrawArtefactListPicture(const Image& whole, bool active);
// The side of a match-3 field cell, where an artefact's piece lies.
constexpr int kFieldCellSide = 40;
// The big picture of an artefact's piece as it lies on the match-3 field: the
// cut-out of the whole artefact shrunk onto a broken shard of its own inside
// the cell, so that pieces in neighbouring cells read as separate pieces and
// never join up with each other across the chips between them.
Image DrawFieldPiece(const Image& cut, uint32_t seed);
// The sides along which a piece of an artefact met its neighbours in the
// whole picture, where it was broken off; its other sides are the
// artefact's own outline.
struct PieceSides {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};
PieceSides BrokenSides(const ArtefactLook& look, size_t piece);
// How far a piece's broken edge reaches into it, its fracture edge
// included: farther in, a loose piece is its cut-out unchanged.
constexpr int kBrokenEdgeReach = 7;
// A piece as it lies loose in a hidden-object scene: its cut-out of the
// whole, of the cut-out's size, with each broken side bitten off along a
// ragged line that shows a thin pale fracture edge under a dark hairline,
// so that alone on a wall or a floor it reads as a fragment, not as a
// clipped picture. Teeth of the break keep the cut-out's outermost opaque
// pixels, so that the piece's opaque bounds are the straight cut's.
Image DrawLoosePiece(const Image& whole, const ArtefactLook& look, size_t piece);
// The picture scaled by an area average to the size.
Image Scaled(const Image& image, int width, int height);
int SmallSide(int side);

// 64 x 64: a soft white spot whose alpha falls off to its edge, the glow of
// the pieces.
Image DrawArtefactLight();

} // namespace ContentGen
