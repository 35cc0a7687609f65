// The cropping tool, run on a copy of the sample hidden-object level, cuts
// the furniture's clear margins, leaves the artefacts' pieces whole (marking
// them), and moves every picture so that the game reads the level back with
// each picture where it was: hit over the same box of screen points.
#include "engine/render/image_loader.h"
#include "engine/render/texture.h"
#include "hidden/ispy_level_file.h"
#include "hidden/ispy_picture.h"

#include "tests/engine/render/image_test_support.h"
#include "tests/support/build_paths.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/slicewright/program_runner.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Relative to the working folder, which gets copies of the built level and its textures so the
// tool rewrites only the copies.
const char kLevel[] = "Levels/ISpy_1.xml";
const char kSceneFolder[] = "Textures/ISpy/Villa";

// The screen points a picture is hit at, as the smallest box round them.
struct HitBox {
    // The box starts inverted, so the first hit sets all four edges and Empty holds while nothing
    // has been hit.
    int left = INT_MAX, bottom = INT_MAX, right = INT_MIN, top = INT_MIN;
    bool Empty() const { return right < left; }
};

// Every point of the screen and a margin round it.
HitBox HitBoxOf(const ISpyPicture& picture)
{
    HitBox box;
    // Scans x -40..839 and y -40..639; bottom keeps the smallest y and top the largest.
    for (int y = -40; y < 640; ++y) {
        for (int x = -40; x < 840; ++x) {
            if (picture.HitTest(Point(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
        }
    }
    return box;
}

// What the game reads of the level in the working folder: each picture's
// hit box and its texture's size, by object id.
struct Reading {
    std::map<std::string, HitBox> boxes;
    std::map<std::string, Rect> sizes;
};

// Loads the level through the game's own loader, so the hit boxes are the ones play would use.
Reading ReadScene()
{
    Reading reading;
    const ISpyLevelFile level(kLevel);
    EXPECT_TRUE(level.IsLoaded());
    for (int i = 0; i < level.GetPictures().GetCount(); ++i) {
        const ISpyPicture& picture = *level.GetPictures().Get(i);
        const std::string& id = picture.GetAttribute("objectId");
        reading.boxes[id] = HitBoxOf(picture);
        reading.sizes[id] = picture.GetTexture()->GetRect();
    }
    return reading;
}

// The "picture" elements' attributes by object id, and each texture's path.
struct LevelText {
    std::map<std::string, std::map<std::string, std::string>> pictures;
    std::map<std::string, std::string> paths;
};

LevelText ReadLevelText()
{
    LevelText text;
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.LoadFile(kLevel), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = document.RootElement();
    for (const tinyxml2::XMLElement* t = root->FirstChildElement("Resources")->FirstChildElement("texture2D"); t;
         t = t->NextSiblingElement("texture2D")) {
        std::string path = t->Attribute("path");
        // Paths may be written with backslashes; they are turned into forward slashes before the
        // files are opened here.
        std::replace(path.begin(), path.end(), '\\', '/');
        text.paths[t->Attribute("id")] = path;
    }
    for (const tinyxml2::XMLElement* p = root->FirstChildElement("objects")->FirstChildElement("picture"); p;
         p = p->NextSiblingElement("picture")) {
        auto& attributes = text.pictures[p->Attribute("objectId")];
        for (const tinyxml2::XMLAttribute* a = p->FirstAttribute(); a; a = a->Next()) {
            attributes[a->Name()] = a->Value();
        }
        // A picture counts as an artefact's piece if it has an attributes child or its objectId
        // starts with 'a'; this is read from the level before the run, since the tool may rewrite
        // the attributes.
        attributes["isElement"] = p->FirstChildElement("attributes") != nullptr || p->Attribute("objectId")[0] == 'a'
            ? "true"
            : "false";
    }
    return text;
}

TEST(SampleLevelCropTest, TheCroppedLevelReadsBackWithEveryPictureInPlace)
{
    imagetest::WorkingFolder folder;
    OwnedDecodeBuffers buffers;
    // The decode buffers set here are reset at the end of the test.
    ImageLoader::SetDecodeBuffers(buffers.View());
    LogLines log;
    const fs::path data = TestPaths::BuiltDataFolder();
    fs::create_directories("Levels");
    fs::copy_file(data / kLevel, kLevel);
    fs::create_directories(kSceneFolder);
    fs::copy(data / kSceneFolder, kSceneFolder);

    const LevelText before = ReadLevelText();
    const Reading shown = ReadScene();
    std::map<std::string, std::string> files;
    // Keeps every texture's original bytes so that pieces and non-PNG files can be checked as
    // untouched after the run.
    for (const auto& [id, path] : before.paths) {
        files[id] = ReadWholeFile(path);
    }

    ProgramOptions options;
    options.folder = fs::current_path().string();
    // Runs the tool on the copied level; a nonzero exit code stops the test and prints the tool's
    // output.
    const ProgramResult run = RunSlicewrightProgram({ kLevel }, options);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    const LevelText after = ReadLevelText();
    const Reading read = ReadScene();
    ASSERT_EQ(read.boxes.size(), shown.boxes.size());
    // At least 20 pictures, so that the later checks are made across a real scene.
    ASSERT_GE(shown.boxes.size(), 20u);
    int furniture = 0;
    int pieces = 0;
    for (const auto& [id, box] : shown.boxes) {
        SCOPED_TRACE(id);
        const std::map<std::string, std::string>& picture = after.pictures.at(id);
        const std::string& texture = picture.at("textureId");
        const std::string& path = after.paths.at(texture);
        const Rect& oldSize = shown.sizes.at(id);
        const Rect& newSize = read.sizes.at(id);
        // Pieces are classed by the text as it was before the run; each piece's bytes must be
        // unchanged and its element must now carry cropped="true".
        if (before.pictures.at(id).at("isElement") == "true") {
            ++pieces;
            EXPECT_EQ(ReadWholeFile(path), files.at(texture)) << "an artefact's piece is never cut";
            EXPECT_EQ(picture.count("cropped") != 0 ? picture.at("cropped") : "", "true");
        } else if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
            ++furniture;
            // Each PNG of furniture must lose some width and some height, which shows its clear
            // margins were cut.
            EXPECT_LT(newSize.width, oldSize.width) << path;
            EXPECT_LT(newSize.height, oldSize.height) << path;
        } else {
            EXPECT_EQ(ReadWholeFile(path), files.at(texture)) << "only PNG pictures are cut";
        }
        const HitBox& now = read.boxes.at(id);
        ASSERT_FALSE(box.Empty());
        ASSERT_FALSE(now.Empty());
        // Each edge may move by at most one screen point, which allows for rounding when a cut
        // picture is placed again.
        EXPECT_LE(std::abs(now.left - box.left), 1);
        EXPECT_LE(std::abs(now.right - box.right), 1);
        EXPECT_LE(std::abs(now.bottom - box.bottom), 1);
        EXPECT_LE(std::abs(now.top - box.top), 1);
    }
    // Both counts have floors, so the loop cannot pass by finding no pieces or no furniture.
    EXPECT_GE(furniture, 8);
    EXPECT_GE(pieces, 8);
    // Covers everything logged since log was made: both reads and the tool's run.
    for (const std::string& line : log.Take()) {
        EXPECT_EQ(line.find(" : "), std::string::npos) << line;
    }
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
}

} // namespace
