// Runs the real program on small levels made here and checks the files it
// leaves behind.
#include "tests/support/temp_folder.h"
#include "tests/engine/render/image_test_support.h"
#include "tests/tools/slicewright/level_folder.h"
#include "tests/tools/slicewright/picture_fixture.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

// The opaque area of the 100 x 60 box picture; its last two numbers are the 20 x 10 size the cut
// box.png must have.
const Rect kBoxOpaque(10, 5, 20, 10);

// The level's folder and its pictures; the program runs in the folder.
class SlicewrightProgramTest : public ::testing::Test {
protected:
    // Every test gets a fresh folder with these pictures: a box with a transparent margin, art and
    // relic with their visible part in a corner, a picture whose name ends in upper case, and a
    // plain JPEG.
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
        // The working folder always comes from the fixture, so callers leave it empty.
        options.folder = m_folder.Path();
        return RunSlicewrightProgram(args, options);
    }

    ProgramResult RunLevel(const std::string& level, ProgramOptions options = ProgramOptions())
    {
        // Every level goes to the same path, which is then the program's only argument.
        WriteWholeFile(m_folder / "levels/level.xml", level);
        return Run({"levels/level.xml"}, options);
    }

    // The same run inside the test process, which starts much faster.
    ProgramResult RunHere(const std::vector<std::string>& args) { return RunInFolder(m_folder.Path(), args); }

    // The global qualifier reaches the free Snapshot function, which this member's name would
    // otherwise hide.
    Files Snapshot() const { return ::Snapshot(m_folder.Path()); }

    // The attributes of the picture elements, by objectId.
    std::map<std::string, std::map<std::string, std::string>> Pictures(const std::string& level) const
    {
        std::map<std::string, std::map<std::string, std::string>> pictures;
        tinyxml2::XMLDocument document;
        EXPECT_EQ(document.LoadFile((m_folder / level).c_str()), tinyxml2::XML_SUCCESS);
        // The written level is expected to keep an objects element under its root.
        const tinyxml2::XMLElement* objects = document.RootElement()->FirstChildElement("objects");
        for (const tinyxml2::XMLElement* p = objects->FirstChildElement("picture"); p; p = p->NextSiblingElement("picture")) {
            // Elements are keyed by objectId, so a repeated id would merge its attributes into one
            // entry.
            auto& attributes = pictures[p->Attribute("objectId")];
            for (const tinyxml2::XMLAttribute* a = p->FirstAttribute(); a; a = a->Next()) {
                attributes[a->Name()] = a->Value();
            }
        }
        return pictures;
    }

    TempFolder m_folder;
    // The uncut box picture, kept so that tests can compare it with what the program writes back.
    Pixels m_box;
};

// The box path uses a backslash, which the error messages below repeat. The unused texture names a
// file that does not exist, yet the first test's run still succeeds.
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
    // Taken before the run, so that only the files the program replaced show up as changed.
    const auto before = Snapshot();
    const ProgramResult result = Run({"levels/level.xml"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The count matches the eight picture elements, including those whose files are not cut.
    EXPECT_EQ(result.out, "8 resizes made.\n`levels/level.xml` has been written successfully.\n");
    EXPECT_EQ(result.err, "");

    // A picture moves by the offset of its opaque centre from the picture's centre, turned by its
    // angle and scaled by its zoom. Box1's opaque centre (20, 10) lies (-30, -20) from (50, 30),
    // so 200, 300 becomes 170, 280. Box2 at 90 degrees moves (20, -30), and box3 at zoom 2 moves
    // (-60, -40). Positions are written with seven significant digits.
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
    // The art picture's opaque centre (16, 16) lies (-16, -16) from (32, 32). Doubled for a12e3,
    // this reaches 68; taken once for art2, it reaches -6.
    const auto pictures = Pictures("levels/level.xml");
    for (const Expected& e : expected) {
        const auto& attributes = pictures.at(e.objectId);
        EXPECT_EQ(attributes.at("x"), e.x) << e.objectId;
        EXPECT_EQ(attributes.at("y"), e.y) << e.objectId;
        EXPECT_EQ(attributes.count("cropped") ? attributes.at("cropped") : std::string("(none)"),
            e.cropped ? e.cropped : "(none)")
            << e.objectId;
    }
    // Attributes the program does not touch, such as the layer, come through unchanged.
    EXPECT_EQ(pictures.at("box3").at("layer"), "4");
    const std::string level = ReadWholeFile(m_folder / "levels/level.xml");
    // Elements outside the objects, here the regions, are written back as they were.
    EXPECT_NE(level.find("<region id=\"r1\">kept as it is</region>"), std::string::npos) << level;

    // Only the box is cut; every other file is as it was, and nothing else
    // is left in the folders.
    Pixels box;
    ASSERT_TRUE(ReadPicture(m_folder / "pics/box.png", box));
    EXPECT_EQ(box.width, 20);
    EXPECT_EQ(box.height, 10);
    // The cut keeps the pixels of the opaque area exactly.
    EXPECT_EQ(box.bgra, Cut(m_box, kBoxOpaque).bgra);
    const Files after = Snapshot();
    // The expected list holds just the two replaced files, so any file the run left behind would
    // fail this check.
    EXPECT_EQ(Changes(before, after), (std::vector<std::string> {"levels/level.xml", "pics/box.png"}));

    // A second run finds nothing more to do.
    const ProgramResult again = Run({"levels/level.xml"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, result.out);
    EXPECT_EQ(Changes(after, Snapshot()), std::vector<std::string>());
}

TEST_F(SlicewrightProgramTest, LevelWithoutPictures)
{
    // Even a level without pictures is written back and reported.
    const ProgramResult result = RunLevel("<level><Resources/><objects/></level>");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "0 resizes made.\n`levels/level.xml` has been written successfully.\n");
}

TEST_F(SlicewrightProgramTest, CommandLineAndLevelFileErrors)
{
    // A file that cannot be parsed gets the same message as one that does not exist.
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
    // One snapshot covers all four cases: none of these failed starts may touch any file.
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
    // The box texture and picture come first. If the program cut pictures one by one, box.png
    // would already differ when a later check fails, and the tests expect it unchanged.
    return "<level><Resources><texture2D id=\"box\" path=\"pics\\box.png\"/>" + resources +
        "</Resources><objects>"
        "<picture objectId=\"box1\" textureId=\"box\" x=\"200\" y=\"300\" angle=\"0\" xZoom=\"1\" yZoom=\"1\"/>" +
        pictures + "</objects></level>";
}

// Every generated picture has the same position, angle and zoom; only its ids vary.
std::string Picture(const std::string& objectId, const std::string& textureId)
{
    return "<picture objectId=\"" + objectId + "\" textureId=\"" + textureId +
        "\" x=\"1\" y=\"2\" angle=\"0\" xZoom=\"1\" yZoom=\"1\"/>";
}

// The box, then one picture of the file at `path`.
std::string LevelWithPicture(const std::string& path, const std::string& objectId = "p1")
{
    // The texture id is always "p", so the picture refers to the file at path.
    return LevelAfterBox("<texture2D id=\"p\" path=\"" + path + "\"/>", Picture(objectId, "p"));
}

// The report the program gives when a picture has nothing visible. The cut and non-PNG files, the
// transparent picture and the TGA all lead to this same assertion, as the cases show.
const char* const kNothingVisible = "Assertion failed: 0 <= iMin && iMin <= iMax && iMax <= height\n\n";

TEST_F(SlicewrightProgramTest, FailedChecksChangeNothing)
{
    // A PNG whose pixel data is cut off, and one that is no PNG at all.
    const std::string whole = ReadWholeFile(m_folder / "pics/art.png");
    // The first half of a valid PNG, so the file starts like a PNG but ends early.
    WriteWholeFile(m_folder / "pics/cut.png", whole.substr(0, whole.size() / 2));
    WriteWholeFile(m_folder / "pics/text.png", "not a picture");
    // An opaque area of zero size leaves every pixel transparent.
    WritePicture(m_folder / "pics/clear.png", MarginPicture(8, 8, Rect(0, 0, 0, 0)));
    // These two are rejected with their sizes in the message: 1500 x 1000 and 2 x 50.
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
    // Each case writes its own level and takes its own snapshot, so the outcome of one case cannot
    // hide a change made in another.
    for (const Case& c : cases) {
        WriteWholeFile(m_folder / "levels/level.xml", c.level);
        const auto before = Snapshot();
        const ProgramResult result = RunHere({"levels/level.xml"});
        EXPECT_EQ(result.exitCode, 1) << c.what;
        // Only a part of the stream is matched, because the reports go on with more text, such as
        // where the check failed.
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
    // The base and the alpha are both 32 x 16, and the base has one colour throughout.
    imagetest::WriteJpeg(m_folder / "pics/pair_base.jpg", 32, 16, 3, std::vector<uint8_t>(32 * 16 * 3, 200));
    WriteWholeFile(m_folder / "levels/level.xml",
        "<level><Resources><texture2D id=\"p\" path=\"pics/pair.msk\"/></Resources><objects>" + Picture("p1", "p") +
            "</objects></level>");
    struct Case {
        int alphaValue; // -1: no alpha file
        int exitCode;
    } cases[] = {{255, 0}, {0, 1}, {-1, 1}};
    for (const Case& c : cases) {
        // Removed before every case, so that the alpha file from the case before does not count;
        // removing a missing file is not an error.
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
    // A level with only a JPEG picture: nothing is cut, so the level is the only file written.
    const std::string onlyJpeg = R"(<level><Resources><texture2D id="j" path="pics/bg.jpg"/></Resources>
        <objects><picture objectId="j1" textureId="j" x="3" y="4" angle="0" xZoom="1" yZoom="1"/></objects></level>)";
    // Each case caps every file the program writes at 64 bytes, and its folder stays empty because
    // Run fills it in. The picture write fails before the count is printed; the level write fails
    // after it.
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
        // Run is used, not RunHere, because the size limit is set on the child process.
        const ProgramResult result = Run({"levels/level.xml"}, c.options);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.out, c.out) << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
        // Neither the box nor the level may be left half-written after the failed write.
        EXPECT_EQ(Changes(before, Snapshot()), std::vector<std::string>()) << c.what;
    }
}

// As a user who may change the files the level names but not their folders,
// or the folders but not the files: the checks stop the run before anything
// is written, and name the file.
TEST_F(SlicewrightProgramTest, FilesTheUserMayNotChangeStopTheRun)
{
    struct Case {
        const char* what;
        const char* path; // below the folder
        mode_t mode;
        const char* err;
    } cases[] = {
        {"read-only picture", "pics/box.png", 0444, "Error: File not writable: pics\\box.png\n\n"},
        {"picture folder", "pics", 0555, "Error: Folder of file not writable: pics\\box.png\n\n"},
        {"read-only level", "levels/level.xml", 0444, "Error: File not writable: levels/level.xml\n\n"},
        {"level folder", "levels", 0555, "Error: Folder of file not writable: levels/level.xml\n\n"},
    };
    WriteWholeFile(m_folder / "levels/level.xml", kLevel);
    ProgramOptions options;
    options.unprivileged = true;
    // Folders and files get full access again before each case, so only that case's one
    // restriction applies.
    for (const Case& c : cases) {
        for (const char* folder : {"pics", "levels"}) {
            ASSERT_EQ(chmod((m_folder / folder).c_str(), 0777), 0);
        }
        for (const char* file : {"pics/box.png", "levels/level.xml"}) {
            ASSERT_EQ(chmod((m_folder / file).c_str(), 0666), 0);
        }
        // 0444 on a file removes write access for everyone; 0555 on a folder forbids adding or
        // removing names in it.
        ASSERT_EQ(chmod((m_folder / c.path).c_str(), c.mode), 0);
        const auto before = Snapshot();
        // As nobody, the restrictions hold even when the tests run as root.
        const ProgramResult result = Run({"levels/level.xml"}, options);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        // rfind from position 0 only checks whether the stream starts with the message.
        EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << c.what << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(Changes(before, Snapshot()), std::vector<std::string>()) << c.what;
    }
}

struct stat StatOf(const std::string& path)
{
    // Zeroed first, so a failed stat, already reported by the expectation, returns no stray
    // values.
    struct stat info = {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

// A replaced file keeps its mode, owner and group: as root, who may give the
// new file any owner, and as a user who may write to files of another owner
// but not give them away, whose new content then goes into the file itself.
TEST_F(SlicewrightProgramTest, ReplacedFilesKeepModeOwnerAndGroup)
{
    struct Case {
        const char* what;
        bool unprivileged;
        uid_t owner;
        gid_t group;
        mode_t pictureMode;
        mode_t levelMode;
    } cases[] = {
        {"root for another owner", false, 1234, 2345, 0640, 0604},
        {"a user on files of root", true, 0, 0, 0666, 0646},
    };
    // Both files are written again for each case, because the run before cut the box and moved the
    // pictures.
    for (const Case& c : cases) {
        WriteWholeFile(m_folder / "levels/level.xml", kLevel);
        WritePicture(m_folder / "pics/box.png", m_box);
        for (const char* folder : {"pics", "levels"}) {
            ASSERT_EQ(chmod((m_folder / folder).c_str(), 0777), 0);
        }
        const struct {
            const char* path;
            mode_t mode;
        } files[] = {{"pics/box.png", c.pictureMode}, {"levels/level.xml", c.levelMode}};
        for (const auto& file : files) {
            // Only root may give a file to another owner, so the first case needs the tests to run
            // as root.
            ASSERT_EQ(chown((m_folder / file.path).c_str(), c.owner, c.group), 0);
            ASSERT_EQ(chmod((m_folder / file.path).c_str(), file.mode), 0);
        }
        ProgramOptions options;
        options.unprivileged = c.unprivileged;
        // In the second case the files belong to root, and only their mode lets nobody write them.
        const ProgramResult result = Run({"levels/level.xml"}, options);
        ASSERT_EQ(result.exitCode, 0) << c.what << ": " << result.err;

        Pixels box;
        ASSERT_TRUE(ReadPicture(m_folder / "pics/box.png", box)) << c.what;
        EXPECT_EQ(box.width, 20) << c.what;
        EXPECT_EQ(Pictures("levels/level.xml").at("box1").at("x"), "170.0000") << c.what;
        for (const auto& file : files) {
            const struct stat info = StatOf(m_folder / file.path);
            EXPECT_EQ(info.st_uid, c.owner) << c.what << ": " << file.path;
            EXPECT_EQ(info.st_gid, c.group) << c.what << ": " << file.path;
            // The mask 07777 also compares the set-id and sticky bits, not only read, write and
            // execute.
            EXPECT_EQ(info.st_mode & 07777, file.mode) << c.what << ": " << file.path;
        }
    }
}

TEST_F(SlicewrightProgramTest, HardLinkedPictureIsCroppedUnderEveryName)
{
    std::filesystem::create_directory(m_folder / "other");
    // A second name for the same inode, in another folder and not named in the level.
    std::filesystem::create_hard_link(m_folder / "pics/box.png", m_folder / "other/box-twin.png");
    WriteWholeFile(m_folder / "levels/level.xml", kLevel);
    const ProgramResult result = Run({"levels/level.xml"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    for (const char* name : {"pics/box.png", "other/box-twin.png"}) {
        Pixels box;
        ASSERT_TRUE(ReadPicture(m_folder / name, box)) << name;
        EXPECT_EQ(box.bgra, Cut(m_box, kBoxOpaque).bgra) << name;
    }
    // The same inode with two links shows that the picture was written in place, not swapped for a
    // new file under one name.
    EXPECT_EQ(StatOf(m_folder / "pics/box.png").st_ino, StatOf(m_folder / "other/box-twin.png").st_ino);
    EXPECT_EQ(StatOf(m_folder / "pics/box.png").st_nlink, 2u);
    EXPECT_EQ(Pictures("levels/level.xml").at("box1").at("x"), "170.0000");
}

// Every missing attribute is reported with the line of its own check, and
// that line of the source asks for that attribute.
TEST_F(SlicewrightProgramTest, EachAttributeCheckNamesItsOwnLine)
{
    const std::string picture = R"(<picture objectId="b" textureId="box" x="1" y="2" angle="0" xZoom="1" yZoom="1"/>)";
    struct Case {
        const char* element; // the element the attribute is taken from
        const char* attribute;
    } cases[] = {
        {"pictureXml", "x"}, {"pictureXml", "y"}, {"pictureXml", "angle"}, {"pictureXml", "xZoom"},
        {"pictureXml", "yZoom"}, {"pictureXml", "textureId"}, {"textureXml", "id"}, {"textureXml", "path"},
    };
    std::set<int> lines;
    for (const Case& c : cases) {
        // The leading space and the equals sign tie the search to the whole attribute name.
        const std::string name = std::string(" ") + c.attribute + "=\"";
        std::string level;
        if (std::string(c.element) == "pictureXml") {
            std::string broken = picture;
            const size_t at = broken.find(name);
            ASSERT_NE(at, std::string::npos) << c.attribute;
            // Removes everything from the leading space to the closing quote of the value; for y
            // this cuts out the text y="2" with its space.
            broken.erase(at, broken.find('"', at + name.size()) + 1 - at);
            level = LevelAfterBox("", broken);
        } else {
            // A texture missing its id still has a path, and one missing its path still has an id,
            // so only the attribute under test is absent.
            level = LevelAfterBox(std::string("<texture2D ") +
                    (std::string(c.attribute) == "id" ? "path=\"pics/art.png\"" : "id=\"a\"") + "/>", "");
        }
        WriteWholeFile(m_folder / "levels/level.xml", level);
        const ProgramResult result = RunHere({"levels/level.xml"});
        const std::string condition = std::string(c.element) + "->Attribute(\"" + c.attribute + "\")";
        ASSERT_EQ(result.err.rfind("Assertion failed: " + condition + "\n\n", 0), 0u) << result.err;

        // "<source file>, line <n>" ends the report.
        const size_t comma = result.err.rfind(", line ");
        ASSERT_NE(comma, std::string::npos) << result.err;
        // 7 is the length of ", line ", so the number right after it is parsed.
        const int line = std::stoi(result.err.substr(comma + 7));
        // Only the file name is kept, and it is looked up in the source folder whatever path the
        // report gives.
        const std::string file = std::filesystem::path(result.err.substr(0, comma)).filename();
        std::ifstream source(TestPaths::SlicewrightSourceFolder() + "/" + file);
        std::string text;
        // Stops at the reported line. text then holds that line, or the last line read if the file
        // is shorter.
        for (int i = 0; i < line && std::getline(source, text); ++i) {
        }
        EXPECT_NE(text.find(std::string("\"") + c.attribute + "\""), std::string::npos)
            << c.attribute << " is reported at " << file << ":" << line << ": " << text;
        lines.insert(line);
    }
    // Eight distinct line numbers mean that no two attributes share one check.
    EXPECT_EQ(lines.size(), std::size(cases));
}

} // namespace
