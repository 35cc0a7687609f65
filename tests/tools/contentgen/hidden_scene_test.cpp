// The generated pictures of the sample hidden-object scene, checked against
// what the cropping tool does with them: the furniture has clear margins for
// it to cut, and the artefacts' pieces, which it moves by their opaque
// bounds without cutting them, reach every edge, so they stay in place.
// The pieces lie in the scene broken off, while the level assembles the
// artefact from the folder's straight-cut pieces.

#include "tests/tools/contentgen/file_readers.h"

#include "tests/support/build_paths.h"
#include "tools/contentgen/artefacts.h"
#include "tools/contentgen/hidden_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ContentGenTest;

const std::string kSceneData = TestPaths::BuiltDataFolder() + "/";
const std::string kScene = kSceneData + "Textures/ISpy/Villa/";

struct Bounds {
    int left, top, right, bottom; // clear columns or rows on each side
    bool empty;
};

// How far the opaque pixels (alpha above 0) stay from each edge.
Bounds ClearMargins(const Image& image)
{
    int x0 = image.width;
    int y0 = image.height;
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (Alpha(image, x, y) != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    return { x0, y0, image.width - 1 - x1, image.height - 1 - y1, x1 < 0 };
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

TEST(HiddenScenePictureTest, TheBackgroundCoversTheScreen)
{
    Image background;
    ASSERT_TRUE(DecodePicture(kScene + "background.jpg", background));
    EXPECT_EQ(background.width, 800);
    EXPECT_EQ(background.height, 600);
}

TEST(HiddenScenePictureTest, FurnitureLeavesAClearMarginOnEverySide)
{
    for (const ContentGen::ScenePicture& picture : ContentGen::DrawSceneFurniture()) {
        SCOPED_TRACE(picture.file);
        Image image;
        ASSERT_TRUE(DecodePicture(kScene + picture.file, image));
        const Bounds margins = ClearMargins(image);
        ASSERT_FALSE(margins.empty);
        EXPECT_GE(
            std::min({ margins.left, margins.top, margins.right, margins.bottom }), ContentGen::kSceneMargin);
    }
}

// Where the scenes hide each artefact's pieces: the villa its four
// artefacts, the bonus quest the crystal's quarters.
struct HiddenArtefact {
    std::string folder;
    std::string scene;
};

std::vector<HiddenArtefact> HiddenArtefacts()
{
    std::vector<HiddenArtefact> hidden;
    for (const std::string& folder : ContentGen::SceneArtefactFolders()) {
        hidden.push_back({ folder, kScene });
    }
    hidden.push_back({ "RomeCrystal", kSceneData + "Textures/ISpy/Quest/" });
    return hidden;
}

const ContentGen::ArtefactLook& LookOf(const std::string& folder)
{
    const auto look = std::find_if(ContentGen::ArtefactLooks().begin(), ContentGen::ArtefactLooks().end(),
        [&](const ContentGen::ArtefactLook& l) { return l.folder == folder; });
    EXPECT_NE(look, ContentGen::ArtefactLooks().end()) << folder;
    return look != ContentGen::ArtefactLooks().end() ? *look : ContentGen::ArtefactLooks().front();
}

// A piece as the scene shows it beside the folder's own piece, which the
// level's card assembles.
struct LoosePiece {
    std::string file;
    Image inScene;
    Image own;
    ContentGen::PieceSides broken;
    bool inVilla;
};

std::vector<LoosePiece> ReadLoosePieces()
{
    std::vector<LoosePiece> pieces;
    for (const HiddenArtefact& hidden : HiddenArtefacts()) {
        const ContentGen::ArtefactLook& look = LookOf(hidden.folder);
        for (size_t n = 1; n <= look.pieces.size(); ++n) {
            LoosePiece piece;
            piece.file = Lower(hidden.folder) + "_" + std::to_string(n) + ".png";
            EXPECT_TRUE(DecodePicture(hidden.scene + piece.file, piece.inScene)) << piece.file;
            EXPECT_TRUE(DecodePicture(
                kSceneData + "Textures/Artefacts/" + hidden.folder + "/" + std::to_string(n) + ".png",
                piece.own))
                << piece.file;
            piece.broken = ContentGen::BrokenSides(look, n - 1);
            piece.inVilla = hidden.scene == kScene;
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

// How many pixels (x, y) lies in from the nearest of the piece's broken
// sides; a large number when it has none.
int InFromBreak(const LoosePiece& piece, int x, int y)
{
    int in = 1 << 20;
    if (piece.broken.left) {
        in = std::min(in, x);
    }
    if (piece.broken.top) {
        in = std::min(in, y);
    }
    if (piece.broken.right) {
        in = std::min(in, piece.inScene.width - 1 - x);
    }
    if (piece.broken.bottom) {
        in = std::min(in, piece.inScene.height - 1 - y);
    }
    return in;
}

// Each piece in the scene is the artefact folder's own piece, of its size,
// so it flies into the card's grid onto its place; away from its broken
// edges it is that piece pixel for pixel, and its opaque pixels reach as
// far as the straight cut's (in the villa, which the cropping tool goes
// over, all four edges), so that the cropping tool leaves it where it lies.
TEST(HiddenScenePictureTest, ArtefactPiecesAreTheFoldersPiecesOpaqueToTheirEdges)
{
    const std::vector<LoosePiece> pieces = ReadLoosePieces();
    for (const LoosePiece& piece : pieces) {
        SCOPED_TRACE(piece.file);
        ASSERT_EQ(piece.inScene.width, piece.own.width);
        ASSERT_EQ(piece.inScene.height, piece.own.height);
        int kept = 0;
        for (int y = 0; y < piece.own.height; ++y) {
            for (int x = 0; x < piece.own.width; ++x) {
                if (InFromBreak(piece, x, y) >= ContentGen::kBrokenEdgeReach) {
                    ASSERT_TRUE(
                        std::equal(piece.own.At(x, y), piece.own.At(x, y) + 4, piece.inScene.At(x, y)))
                        << x << ", " << y;
                    ++kept;
                }
            }
        }
        EXPECT_GT(kept, piece.own.width * piece.own.height / 3);
        const Bounds margins = ClearMargins(piece.inScene);
        const Bounds cut = ClearMargins(piece.own);
        ASSERT_FALSE(margins.empty);
        EXPECT_EQ(margins.left, cut.left);
        EXPECT_EQ(margins.top, cut.top);
        EXPECT_EQ(margins.right, cut.right);
        EXPECT_EQ(margins.bottom, cut.bottom);
        if (piece.inVilla) {
            EXPECT_EQ(margins.left + margins.top + margins.right + margins.bottom, 0)
                << margins.left << " " << margins.top << " " << margins.right << " " << margins.bottom;
        }
    }
    EXPECT_GE(pieces.size(), 12u);
    for (const std::string& folder : ContentGen::SceneArtefactFolders()) {
        // The panel's slots show the artefact's small picture.
        Image small;
        ASSERT_TRUE(DecodePicture(kSceneData + "Textures/Artefacts/" + folder + "/small.png", small));
        EXPECT_LE(std::max(small.width, small.height), 56) << folder;
    }
}

// A piece lying alone on a wall or a floor must read as a fragment, not as
// a picture clipped along a ruler: wherever the artefact is solid across a
// broken side, the piece's edge there wanders in and out and shows a
// fracture edge of other colours than the whole picture's.
TEST(HiddenScenePictureTest, LoosePiecesAreBrokenOffWhereTheyMetTheirNeighbours)
{
    const int reach = ContentGen::kBrokenEdgeReach;
    for (const LoosePiece& piece : ReadLoosePieces()) {
        SCOPED_TRACE(piece.file);
        const int w = piece.own.width;
        const int h = piece.own.height;
        ASSERT_TRUE(piece.broken.left || piece.broken.top || piece.broken.right || piece.broken.bottom)
            << "every piece of a cut artefact met another";
        // Each side with whether the sides at its start and its end are
        // broken too: there the other break bites into it.
        struct Side {
            bool broken;
            int length;
            bool startBroken;
            bool endBroken;
            std::function<std::pair<int, int>(int along, int in)> at;
        };
        const ContentGen::PieceSides& b = piece.broken;
        const Side sides[] = {
            { b.left, h, b.top, b.bottom, [](int a, int in) { return std::make_pair(in, a); } },
            { b.top, w, b.left, b.right, [](int a, int in) { return std::make_pair(a, in); } },
            { b.right, h, b.top, b.bottom, [w](int a, int in) { return std::make_pair(w - 1 - in, a); } },
            { b.bottom, w, b.left, b.right, [h](int a, int in) { return std::make_pair(a, h - 1 - in); } },
        };
        for (const Side& side : sides) {
            if (!side.broken) {
                continue;
            }
            // The depth of the break at each place along the side where the
            // artefact is solid: the rows in before the piece is mostly
            // opaque.
            std::vector<int> depths(side.length, -1);
            int solid = 0;
            int showsEdge = 0;
            for (int a = 0; a < side.length; ++a) {
                if ((side.startBroken && a <= reach) || (side.endBroken && a >= side.length - 1 - reach)) {
                    continue;
                }
                bool solidHere = true;
                for (int in = 0; in <= reach && solidHere; ++in) {
                    const auto [x, y] = side.at(a, in);
                    solidHere = Alpha(piece.own, x, y) == 255;
                }
                if (!solidHere) {
                    continue;
                }
                ++solid;
                int depth = 0;
                while (depth <= reach
                    && Alpha(piece.inScene, side.at(a, depth).first, side.at(a, depth).second) < 128) {
                    ++depth;
                }
                depths[a] = depth;
                for (int in = depth; in < depth + 2 && in <= reach; ++in) {
                    const auto [x, y] = side.at(a, in);
                    int difference = 0;
                    for (int c = 0; c < 3; ++c) {
                        difference += std::abs(piece.inScene.At(x, y)[c] - piece.own.At(x, y)[c]);
                    }
                    if (difference >= 30) {
                        ++showsEdge;
                        break;
                    }
                }
            }
            ASSERT_GE(solid, 12) << "the check would see too little of the side";
            int longest = 0;
            int run = 0;
            int shallowest = reach + 1;
            int deepest = -1;
            for (int a = 0; a < side.length; ++a) {
                if (depths[a] < 0) {
                    run = 0;
                    continue;
                }
                run = a > 0 && depths[a - 1] == depths[a] ? run + 1 : 1;
                longest = std::max(longest, run);
                shallowest = std::min(shallowest, depths[a]);
                deepest = std::max(deepest, depths[a]);
            }
            EXPECT_LE(longest, 16) << "a straight run along the break";
            EXPECT_GE(deepest - shallowest, 2) << "the break hardly wanders";
            EXPECT_LE(deepest, reach);
            EXPECT_GE(showsEdge * 4, solid * 3) << "the break shows no fracture edge";
        }
    }
}

// The level's card assembles an artefact from the folder's own pieces: they
// stay cut straight, so that put together at their cuts they give the
// whole picture without a gap or a seam.
TEST(HiddenScenePictureTest, TheFoldersPiecesPutTogetherGiveTheWhole)
{
    for (const HiddenArtefact& hidden : HiddenArtefacts()) {
        SCOPED_TRACE(hidden.folder);
        const ContentGen::ArtefactLook& look = LookOf(hidden.folder);
        const std::string root = kSceneData + "Textures/Artefacts/" + hidden.folder + "/";
        Image whole;
        ASSERT_TRUE(DecodePicture(root + "full.png", whole));
        int covered = 0;
        for (size_t n = 0; n < look.pieces.size(); ++n) {
            const ContentGen::PieceCut& cut = look.pieces[n];
            Image piece;
            ASSERT_TRUE(DecodePicture(root + std::to_string(n + 1) + ".png", piece));
            ASSERT_EQ(piece.width, cut.width);
            ASSERT_EQ(piece.height, cut.height);
            for (int y = 0; y < cut.height; ++y) {
                for (int x = 0; x < cut.width; ++x) {
                    ASSERT_TRUE(
                        std::equal(piece.At(x, y), piece.At(x, y) + 4, whole.At(cut.x + x, cut.y + y)))
                        << n + 1 << ": " << x << ", " << y;
                }
            }
            covered += cut.width * cut.height;
        }
        // Where the pieces leave the picture uncovered it is clear.
        for (int y = 0; y < whole.height; ++y) {
            for (int x = 0; x < whole.width; ++x) {
                const bool inPiece
                    = std::any_of(look.pieces.begin(), look.pieces.end(), [&](const ContentGen::PieceCut& c) {
                          return x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
                      });
                if (!inPiece) {
                    ASSERT_EQ(Alpha(whole, x, y), 0) << x << ", " << y;
                }
            }
        }
        EXPECT_GT(covered, whole.width * whole.height / 2);
    }
}

// A piece is broken on exactly the sides where another piece of its
// artefact lay, never along the artefact's own outline.
TEST(HiddenScenePictureTest, APieceIsBrokenWhereItMetAnother)
{
    ContentGen::ArtefactLook look { "Fixture", 80, 60,
        { { 0, 0, 40, 30 }, { 40, 0, 40, 30 }, { 0, 30, 40, 30 }, { 10, 100, 20, 20 } }, false, false,
        false };
    const struct {
        size_t piece;
        bool left, top, right, bottom;
    } cases[] = {
        { 0, false, false, true, true }, // the corner piece: its neighbour right and below
        { 1, true, false, false, false }, // nothing below it
        { 2, false, true, false, false }, // its neighbour above
        { 3, false, false, false, false }, // alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        const ContentGen::PieceSides sides = ContentGen::BrokenSides(look, c.piece);
        EXPECT_EQ(sides.left, c.left);
        EXPECT_EQ(sides.top, c.top);
        EXPECT_EQ(sides.right, c.right);
        EXPECT_EQ(sides.bottom, c.bottom);
    }
    // The shield's halves are narrower than the picture: their sides are
    // its rim, and only the cut between them is broken.
    const ContentGen::PieceSides upper = ContentGen::BrokenSides(LookOf("Scutum"), 0);
    EXPECT_TRUE(upper.bottom);
    EXPECT_FALSE(upper.left || upper.right || upper.top);
}

// The quest's niches are drawn where its regions lie, in the regions' shape:
// wherever the mask takes a drop the niche's recess shows.
TEST(HiddenScenePictureTest, TheQuestsNicheHasTheRegionsShape)
{
    Image niche;
    Image mask;
    ASSERT_TRUE(DecodePicture(kSceneData + "Textures/ISpy/Quest/niche.png", niche));
    ASSERT_TRUE(DecodePicture(kSceneData + "Textures/ISpy/Quest/region_mask.png", mask));
    ASSERT_EQ(niche.width, mask.width);
    ASSERT_EQ(niche.height, mask.height);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (Alpha(mask, x, y) > 0) {
                ASSERT_EQ(Alpha(niche, x, y), 255) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(Alpha(niche, 0, 0), 0);
    Image room;
    ASSERT_TRUE(DecodePicture(kSceneData + "Textures/ISpy/Quest/background.jpg", room));
    EXPECT_EQ(room.width, 800);
    EXPECT_EQ(room.height, 600);
}

// The first stage's amphorae, which the quest's panel shows side by side,
// are told apart by their colour: the mean colours of their small pictures
// lie far apart.
TEST(HiddenScenePictureTest, TheFirstStagesAmphoraeDifferInColour)
{
    std::vector<std::array<double, 3>> means;
    for (const char* folder : { "Amphora", "AmphoraBlue", "AmphoraBlack", "AmphoraGreen" }) {
        Image small;
        ASSERT_TRUE(DecodePicture(kSceneData + "Textures/Artefacts/" + folder + "/small.png", small)) << folder;
        std::array<double, 3> sum { 0.0, 0.0, 0.0 };
        double count = 0.0;
        for (int y = 0; y < small.height; ++y) {
            for (int x = 0; x < small.width; ++x) {
                if (Alpha(small, x, y) == 255) {
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += small.At(x, y)[c];
                    }
                    count += 1.0;
                }
            }
        }
        ASSERT_GT(count, 0.0) << folder;
        means.push_back({ sum[0] / count, sum[1] / count, sum[2] / count });
    }
    for (size_t a = 0; a < means.size(); ++a) {
        for (size_t b = a + 1; b < means.size(); ++b) {
            const double d = std::fabs(means[a][0] - means[b][0]) + std::fabs(means[a][1] - means[b][1])
                + std::fabs(means[a][2] - means[b][2]);
            EXPECT_GT(d, 60.0) << a << " and " << b;
        }
    }
}

} // namespace
