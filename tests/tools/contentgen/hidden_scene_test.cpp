// The generated pictures of the sample hidden-object scene, checked against
// what the cropping tool does with them: the furniture has clear margins for
// it to cut, and the artefacts' pieces, which it moves by their opaque
// bounds without cutting them, reach every edge, so they stay in place.

#include "tests/tools/contentgen/file_readers.h"

#include "tests/support/build_paths.h"
#include "tools/contentgen/artefacts.h"
#include "tools/contentgen/hidden_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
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

// Each piece in the scene is the artefact folder's own piece, so it lands in
// the grid looking as the grid draws it, and reaches all four edges.
TEST(HiddenScenePictureTest, ArtefactPiecesAreTheFoldersPiecesOpaqueToTheirEdges)
{
    int pieces = 0;
    for (const std::string& folder : ContentGen::SceneArtefactFolders()) {
        const auto look = std::find_if(ContentGen::ArtefactLooks().begin(), ContentGen::ArtefactLooks().end(),
            [&](const ContentGen::ArtefactLook& l) { return l.folder == folder; });
        ASSERT_NE(look, ContentGen::ArtefactLooks().end()) << folder;
        for (size_t n = 1; n <= look->pieces.size(); ++n) {
            const std::string file = Lower(folder) + "_" + std::to_string(n) + ".png";
            SCOPED_TRACE(file);
            Image inScene;
            Image own;
            ASSERT_TRUE(DecodePicture(kScene + file, inScene));
            ASSERT_TRUE(DecodePicture(
                kSceneData + "Textures/Artefacts/" + folder + "/" + std::to_string(n) + ".png", own));
            EXPECT_EQ(inScene.width, own.width);
            EXPECT_EQ(inScene.height, own.height);
            EXPECT_TRUE(inScene.pixels == own.pixels);
            const Bounds margins = ClearMargins(inScene);
            ASSERT_FALSE(margins.empty);
            EXPECT_EQ(margins.left + margins.top + margins.right + margins.bottom, 0)
                << margins.left << " " << margins.top << " " << margins.right << " " << margins.bottom;
            ++pieces;
        }
        // The panel's slots show the artefact's small picture.
        Image small;
        ASSERT_TRUE(DecodePicture(kSceneData + "Textures/Artefacts/" + folder + "/small.png", small));
        EXPECT_LE(std::max(small.width, small.height), 56) << folder;
    }
    EXPECT_GE(pieces, 8);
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
