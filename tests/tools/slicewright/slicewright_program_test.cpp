// Runs the real program on small levels made here and checks the files it
// leaves behind.
#include "tests/support/temp_folder.h"
#include "tests/engine/render/image_test_support.h"
#include "tests/tools/slicewright/picture_fixture.h"
#include "tests/tools/slicewright/program_runner.h"
#include "tests/tools/slicewright/stream_capture.h"
#include "tools/slicewright/cropping_run.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <sys/stat.h>

namespace {

const Rect kBoxOpaque(10, 5, 20, 10);

using Files = std::map<std::string, std::string>;

// The names of the files that differ, came or went between two snapshots.
std::vector<std::string> Changes(const Files& before, const Files& after)
{
    std::vector<std::string> changed;
    for (const auto& file : before) {
        const auto now = after.find(file.first);
        if (now == after.end() || now->second != file.second) {
            changed.push_back(file.first);
        }
    }
    for (const auto& file : after) {
        if (before.count(file.first) == 0) {
            changed.push_back(file.first);
        }
    }
    return changed;
}

// The level's folder and its pictures; the program runs in the folder.
class SlicewrightProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(m_folder / "pics");
        std::filesystem::create_directory(m_folder / "levels");
        m_box = MarginPicture(100, 60, kBoxOpaque);
        WritePicture(m_folder / "pics/box.png", m_box);
        WritePicture(m_folder / "pics/art.png", MarginPicture(64, 64, Rect(0, 0, 32, 32)));
        WritePicture(m_folder / "pics/relic.png", MarginPicture(40, 20, Rect(0, 0, 10, 10)));
        WritePicture(m_folder / "pics/CAPS.PNG", MarginPicture(30, 30, Rect(5, 5, 10, 10)));
        imagetest::WriteJpeg(m_folder / "pics/bg.jpg", 16, 8, 3, std::vector<uint8_t>(16 * 8 * 3, 90));
    }

    ProgramResult Run(const std::vector<std::string>& args, ProgramOptions options = ProgramOptions())
    {
        options.folder = m_folder.Path();
        return RunSlicewrightProgram(args, options);
    }

    ProgramResult RunLevel(const std::string& level, ProgramOptions options = ProgramOptions())
    {
        WriteWholeFile(m_folder / "levels/level.xml", level);
        return Run({"levels/level.xml"}, options);
    }

    // The same run inside the test process, which starts much faster.
    ProgramResult RunHere(const std::vector<std::string>& args)
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        std::vector<const char*> argv = {"slicewright"};
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        ProgramResult result;
        {
            StreamCapture out(std::cout);
            StreamCapture err(std::cerr);
            result.exitCode = Slicewright::RunSlicewright(static_cast<int>(argv.size()), argv.data());
            result.out = out.Text();
            result.err = err.Text();
        }
        std::filesystem::current_path(previous);
        return result;
    }

    // Every file below the folder with its content.
    Files Snapshot() const
    {
        Files files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path())) {
            if (entry.is_regular_file()) {
                files[std::filesystem::relative(entry.path(), m_folder.Path()).string()] =
                    ReadWholeFile(entry.path().string());
            }
        }
        return files;
    }

    // The attributes of the picture elements, by objectId.
    std::map<std::string, std::map<std::string, std::string>> Pictures(const std::string& level) const
    {
        std::map<std::string, std::map<std::string, std::string>> pictures;
        tinyxml2::XMLDocument document;
        EXPECT_EQ(document.LoadFile((m_folder / level).c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* objects = document.RootElement()->FirstChildElement("objects");
        for (const tinyxml2::XMLElement* p = objects->FirstChildElement("picture"); p; p = p->NextSiblingElement("picture")) {
            auto& attributes = pictures[p->Attribute("objectId")];
            for (const tinyxml2::XMLAttribute* a = p->FirstAttribute(); a; a = a->Next()) {
                attributes[a->Name()] = a->Value();
            }
        }
        return pictures;
    }

    TempFolder m_folder;
    Pixels m_box;
};

const char* const kLevel = R"(<level name="harbour">
  <Resources>
    <texture2D id="box" path="pics\box.png"/>
    <texture2D id="bg" path="pics/bg.jpg"/>
    <texture2D id="art" path="pics/art.png"/>
    <texture2D id="relic" path="pics/relic.png"/>
    <texture2D id="caps" path="pics/CAPS.PNG"/>
    <texture2D id="unused" path="pics/not-there.png"/>
  </Resources>
  <objects>
    <picture objectId="box1" textureId="box" x="200" y="300" angle="0" xZoom="1" yZoom="1"/>
    <picture objectId="box2" textureId="box" x="400" y="100" angle="90" xZoom="1" yZoom="1"/>
    <picture objectId="a12e3" textureId="art" x="100" y="100" angle="0" xZoom="2" yZoom="2"/>
    <picture objectId="box3" textureId="box" x="200" y="300" angle="0" xZoom="2" yZoom="2" layer="4"/>
    <picture objectId="bg" textureId="bg" x="-12.34" y="300" angle="0" xZoom="1" yZoom="1"/>
    <picture objectId="relic1" textureId="relic" x="50" y="60" angle="0" xZoom="1" yZoom="1">
      <attributes idArtefact="7"/>
    </picture>
    <picture objectId="art2" textureId="art" x="10" y="10" angle="0" xZoom="1" yZoom="1"/>
    <picture objectId="caps1" textureId="caps" x="10.06" y="20" angle="0" xZoom="1" yZoom="1"/>
  </objects>
  <regions><region id="r1">kept as it is</region></regions>
</level>
)";

TEST_F(SlicewrightProgramTest, CropsPicturesAndMovesEveryObject)
{
    WriteWholeFile(m_folder / "levels/level.xml", kLevel);
    const auto before = Snapshot();
    const ProgramResult result = Run({"levels/level.xml"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "8 resizes made.\n`levels/level.xml` has been written successfully.\n");
    EXPECT_EQ(result.err, "");

    struct Expected {
        const char* objectId;
        const char* x;
        const char* y;
        const char* cropped; // nullptr: no such attribute
    } expected[] = {
        {"box1", "170.0000", "280.0000", nullptr},
        {"box2", "420.0000", "70.00000", nullptr},
        {"box3", "140.0000", "260.0000", nullptr},
        // Not a PNG: the position is only rounded.
        {"bg", "-12.30000", "300.0000", nullptr},
        // Artefacts keep their files but move as if cut, and are marked.
        {"a12e3", "68.00000", "68.00000", "true"},
        {"relic1", "35.00000", "55.00000", "true"},
        // The first picture of a texture decides for the others.
        {"art2", "-6.000000", "-6.000000", nullptr},
        // The ending test is exact: ".PNG" is read but not cut.
        {"caps1", "10.10000", "20.00000", nullptr},
    };
    const auto pictures = Pictures("levels/level.xml");
    for (const Expected& e : expected) {
        const auto& attributes = pictures.at(e.objectId);
        EXPECT_EQ(attributes.at("x"), e.x) << e.objectId;
        EXPECT_EQ(attributes.at("y"), e.y) << e.objectId;
        EXPECT_EQ(attributes.count("cropped") ? attributes.at("cropped") : std::string("(none)"),
            e.cropped ? e.cropped : "(none)")
            << e.objectId;
    }
    EXPECT_EQ(pictures.at("box3").at("layer"), "4");
    const std::string level = ReadWholeFile(m_folder / "levels/level.xml");
    EXPECT_NE(level.find("<region id=\"r1\">kept as it is</region>"), std::string::npos) << level;

    // Only the box is cut; every other file is as it was, and nothing else
    // is left in the folders.
    Pixels box;
    ASSERT_TRUE(ReadPicture(m_folder / "pics/box.png", box));
    EXPECT_EQ(box.width, 20);
    EXPECT_EQ(box.height, 10);
    EXPECT_EQ(box.bgra, Cut(m_box, kBoxOpaque).bgra);
    const Files after = Snapshot();
    EXPECT_EQ(Changes(before, after), (std::vector<std::string> {"levels/level.xml", "pics/box.png"}));

    // A second run finds nothing more to do.
    const ProgramResult again = Run({"levels/level.xml"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, result.out);
    EXPECT_EQ(Changes(after, Snapshot()), std::vector<std::string>());
}

TEST_F(SlicewrightProgramTest, LevelWithoutPictures)
{
    const ProgramResult result = RunLevel("<level><Resources/><objects/></level>");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "0 resizes made.\n`levels/level.xml` has been written successfully.\n");
}

TEST_F(SlicewrightProgramTest, CommandLineAndLevelFileErrors)
{
    WriteWholeFile(m_folder / "broken.xml", "<level><Resources></level>");
    struct Case {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{}, "Usage: Slicewright.exe <Path-to.xml>\n"},
        {{"a.xml", "b.xml"}, "Usage: Slicewright.exe <Path-to.xml>\n"},
        {{"missing.xml"}, "Error: cannont find file `missing.xml`.\n"},
        {{"broken.xml"}, "Error: cannont find file `broken.xml`.\n"},
    };
    const auto before = Snapshot();
    for (const Case& c : cases) {
        const ProgramResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(Changes(before, Snapshot()), std::vector<std::string>());
}

// A picture that would be cut comes first in each level, so a failure found
// later must still leave it as it was.
std::string LevelAfterBox(const std::string& resources, const std::string& pictures)
{
    return "<level><Resources><texture2D id=\"box\" path=\"pics\\box.png\"/>" + resources +
        "</Resources><objects>"
        "<picture objectId=\"box1\" textureId=\"box\" x=\"200\" y=\"300\" angle=\"0\" xZoom=\"1\" yZoom=\"1\"/>" +
        pictures + "</objects></level>";
}

std::string Picture(const std::string& objectId, const std::string& textureId)
{
    return "<picture objectId=\"" + objectId + "\" textureId=\"" + textureId +
        "\" x=\"1\" y=\"2\" angle=\"0\" xZoom=\"1\" yZoom=\"1\"/>";
}

// The box, then one picture of the file at `path`.
std::string LevelWithPicture(const std::string& path, const std::string& objectId = "p1")
{
    return LevelAfterBox("<texture2D id=\"p\" path=\"" + path + "\"/>", Picture(objectId, "p"));
}

const char* const kNothingVisible = "Assertion failed: 0 <= iMin && iMin <= iMax && iMax <= height\n\n";

TEST_F(SlicewrightProgramTest, FailedChecksChangeNothing)
{
    // A PNG whose pixel data is cut off, and one that is no PNG at all.
    const std::string whole = ReadWholeFile(m_folder / "pics/art.png");
    WriteWholeFile(m_folder / "pics/cut.png", whole.substr(0, whole.size() / 2));
    WriteWholeFile(m_folder / "pics/text.png", "not a picture");
    WritePicture(m_folder / "pics/clear.png", MarginPicture(8, 8, Rect(0, 0, 0, 0)));
    WritePicture(m_folder / "pics/huge.png", MarginPicture(1500, 1000, Rect(0, 0, 1, 1)));
    WritePicture(m_folder / "pics/thin.png", MarginPicture(2, 50, Rect(0, 0, 2, 2)));
    imagetest::WriteBytes(m_folder / "pics/deep.tga", imagetest::TgaBytes(2, 4, 4, 16, std::vector<uint8_t>(32, 7)));

    struct Case {
        const char* what;
        std::string level;
        const char* err; // a part of the error stream
    } cases[] = {
        {"missing picture", LevelWithPicture("pics\\missing.png"), "Error: File not exists: pics\\missing.png\n\n"},
        {"cut PNG", LevelWithPicture("pics/cut.png"), kNothingVisible},
        {"no PNG", LevelWithPicture("pics/text.png"), kNothingVisible},
        {"transparent", LevelWithPicture("pics/clear.png"), kNothingVisible},
        {"TGA depth", LevelWithPicture("pics/deep.tga"), "TGA: Unsupported image depth.\nAssertion failed: 0 <= iMin"},
        {"too large", LevelWithPicture("pics/huge.png"),
            "Error: cannot crop `pics/huge.png`: a picture of 1500 x 1000 pixels"},
        {"too thin", LevelWithPicture("pics/thin.png"), "Error: cannot crop `pics/thin.png`: a picture of 2 x 50 pixels"},
        {"duplicate id", LevelAfterBox(R"(<texture2D id="box" path="pics/art.png"/>)", ""),
            "Assertion failed: isInserted\n\n"},
        {"texture without path", LevelAfterBox(R"(<texture2D id="x"/>)", ""),
            "Assertion failed: textureXml->Attribute(\"path\")\n\n"},
        {"unknown texture", LevelAfterBox("", Picture("u1", "nothing")),
            "Assertion failed: _mapTextures.find(textureId) != _mapTextures.end()\n\n"},
        {"missing angle", LevelAfterBox("", R"(<picture objectId="b" textureId="box" x="1" y="2" xZoom="1" yZoom="1"/>)"),
            "Assertion failed: pictureXml->Attribute(\"angle\")\n\n"},
        {"missing objectId", LevelAfterBox(R"(<texture2D id="a" path="pics/art.png"/>)",
                                 R"(<picture textureId="a" x="1" y="2" angle="0" xZoom="1" yZoom="1"/>)"),
            "Assertion failed: pictureXml->Attribute(\"objectId\") != NULL\n\n"},
        {"artefact number", LevelWithPicture("pics/art.png", "a1024e1"), "Assertion failed: artefact < 1024\n\n"},
        {"position out of range", LevelAfterBox("", R"(<picture objectId="b" textureId="box" x="20000000" y="2" angle="0" xZoom="1" yZoom="1"/>)"),
            "Assertion failed: -INT_FLOAT_RANGE <= _x && _x <= INT_FLOAT_RANGE\n\n"},
        {"position too long for the text",
            LevelAfterBox(R"(<texture2D id="j" path="pics/bg.jpg"/>)",
                R"(<picture objectId="j1" textureId="j" x="0" y="1000000" angle="0" xZoom="1" yZoom="1"/>)"),
            "Assertion failed: value < 1000000.0f\n\n"},
        {"no root", "<!-- nothing here -->", "Assertion failed: levelXml\n\n"},
        {"no resources", "<level><objects/></level>", "Assertion failed: resourcesXml\n\n"},
        {"no objects", "<level><Resources/></level>", "Assertion failed: objectsXml\n\n"},
    };
    for (const Case& c : cases) {
        WriteWholeFile(m_folder / "levels/level.xml", c.level);
        const auto before = Snapshot();
        const ProgramResult result = RunHere({"levels/level.xml"});
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << c.what << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(Changes(before, Snapshot()), std::vector<std::string>()) << c.what;
    }
}

TEST_F(SlicewrightProgramTest, ColourAndAlphaPairsAreRead)
{
    // pair.msk names pair_base.jpg and pair_alpha.jpg. Not being a PNG, it
    // is only measured: an alpha without any visible pixel stops the run.
    WriteWholeFile(m_folder / "pics/pair.msk", "");
    imagetest::WriteJpeg(m_folder / "pics/pair_base.jpg", 32, 16, 3, std::vector<uint8_t>(32 * 16 * 3, 200));
    WriteWholeFile(m_folder / "levels/level.xml",
        "<level><Resources><texture2D id=\"p\" path=\"pics/pair.msk\"/></Resources><objects>" + Picture("p1", "p") +
            "</objects></level>");
    struct Case {
        int alphaValue; // -1: no alpha file
        int exitCode;
    } cases[] = {{255, 0}, {0, 1}, {-1, 1}};
    for (const Case& c : cases) {
        std::filesystem::remove(m_folder / "pics/pair_alpha.jpg");
        if (c.alphaValue >= 0) {
            imagetest::WriteJpeg(m_folder / "pics/pair_alpha.jpg", 32, 16, 1,
                std::vector<uint8_t>(32 * 16, static_cast<uint8_t>(c.alphaValue)));
        }
        const ProgramResult result = RunHere({"levels/level.xml"});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.alphaValue << ": " << result.err;
        if (c.exitCode != 0) {
            EXPECT_NE(result.err.find(kNothingVisible), std::string::npos) << c.alphaValue;
        }
    }
}

TEST_F(SlicewrightProgramTest, FailedWritesChangeNothing)
{
    const std::string onlyJpeg = R"(<level><Resources><texture2D id="j" path="pics/bg.jpg"/></Resources>
        <objects><picture objectId="j1" textureId="j" x="3" y="4" angle="0" xZoom="1" yZoom="1"/></objects></level>)";
    struct Case {
        const char* what;
        std::string level;
        ProgramOptions options;
        const char* out;
        const char* err;
    } cases[] = {
        // The PNG writer and the level file hit a size limit part-way.
        {"picture write", kLevel, {"", 64, false}, "", "Error: cannot write to `pics\\box.png`.\n"},
        {"level write", onlyJpeg, {"", 64, false}, "1 resizes made.\n", "Error: cannot write to `levels/level.xml`.\n"},
    };
    for (const Case& c : cases) {
        WriteWholeFile(m_folder / "levels/level.xml", c.level);
        const auto before = Snapshot();
        const ProgramResult result = Run({"levels/level.xml"}, c.options);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.out, c.out) << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
        EXPECT_EQ(Changes(before, Snapshot()), std::vector<std::string>()) << c.what;
    }
}

TEST_F(SlicewrightProgramTest, UnwritableFolderChangesNothing)
{
    WriteWholeFile(m_folder / "levels/level.xml", kLevel);
    const auto before = Snapshot();
    ASSERT_EQ(chmod((m_folder / "pics").c_str(), 0555), 0);
    ProgramOptions options;
    options.unprivileged = true;
    const ProgramResult result = Run({"levels/level.xml"}, options);
    chmod((m_folder / "pics").c_str(), 0755);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Error: cannot write to `pics\\box.png`.\n");
    EXPECT_EQ(Changes(before, Snapshot()), std::vector<std::string>());
}

} // namespace
