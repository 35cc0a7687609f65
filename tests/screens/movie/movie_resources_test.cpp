/*
 * Tests MoviePlayerResources loading a <Resources> element whose children are textures, effects,
 * cut animations, numbered frame files and text files. Each test writes the files it needs, passes
 * the children to Load, then looks resources up by id through the kind-specific Find methods. The
 * checks compare against the fixture's record of device textures and its logged error lines.
 * TopLeftPixel reads back what the device received, so frame content can be told apart by colour.
 */
#include "screens/movie/movie_resources.h"

#include "engine/render/image_loader.h"
#include "engine/render/texture.h"

#include "tests/screens/movie/movie_test_support.h"
#include "tests/support/temp_folder.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using movietest::Handle;
using movietest::MovieFixture;

class MovieResourcesTest : public MovieFixture {
protected:
    // Wraps the given children in a <Resources> root. A parse failure ends the test before
    // resources.Load is reached, and the failing XML is printed.
    void Load(const std::string& children)
    {
        const std::string xml = "<Resources>" + children + "</Resources>";
        ASSERT_EQ(m_document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
        resources.Load(m_document.RootElement());
    }

    // The top-left pixel of a texture's picture as the device got it (rows
    // from the bottom, the picture in the lower-left corner): b, g, r, a.
    std::vector<uint8_t> TopLeftPixel(const RectangleTexture& texture) const
    {
        // A texture with no device record, such as one that never uploaded, gives an empty vector,
        // so callers' size checks fail rather than index.
        const auto found = record.textures.find(Handle(texture));
        if (found == record.textures.end()) {
            return {};
        }
        // The picture's top row is row pictureHeight-1 counted from the bottom, and each device
        // row is textureWidth pixels of 4 bytes. For the 20 x 12 sky in a 32-wide texture: 11 * 32
        // * 4 = 1408.
        const size_t at = static_cast<size_t>(texture.GetPictureHeight() - 1)
            * static_cast<size_t>(texture.GetTextureWidth()) * 4;
        const std::vector<uint8_t>& pixels = found->second.pixels;
        // Guards against pixel data shorter than the computed offset, instead of reading past its
        // end.
        if (pixels.size() < at + 4) {
            return {};
        }
        return std::vector<uint8_t>(pixels.begin() + static_cast<long>(at), pixels.begin() + static_cast<long>(at) + 4);
    }

    MoviePlayerResources resources;

private:
    tinyxml2::XMLDocument m_document;
};

// A loaded picture is uploaded and then dropped from memory (pixels null). Its width of 20 sits in
// a 32-wide texture.
TEST_F(MovieResourcesTest, PicturesAreLinearClampedWithoutMaskOrPixelCopy)
{
    movietest::WritePicture("video/sky.png", 20, 12, 10, 20, 30, 255);
    Load(R"(<texture id="sky" path="video\sky.png"/>)");
    const RectangleTexture* sky = resources.FindTexture("sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(sky->IsUploaded());
    EXPECT_EQ(sky->GetFilter(), kLinearFilter);
    EXPECT_EQ(sky->GetAddressMode(), 1);
    EXPECT_FALSE(sky->HasBiteMask());
    EXPECT_EQ(sky->GetPicture().pixels, nullptr);
    EXPECT_EQ(sky->GetPictureWidth(), 20);
    EXPECT_EQ(sky->GetTextureWidth(), 32);
    // Written as r=10, g=20, b=30; the device order b, g, r, a turns that into 30, 20, 10, 255.
    EXPECT_EQ(TopLeftPixel(*sky), std::vector<uint8_t>({ 30, 20, 10, 255 }));

    // Released, the device texture goes too.
    const Platform::GfxTexture handle = Handle(*sky);
    // Release empties the lookup and removes the device texture recorded under the saved handle.
    resources.Release();
    EXPECT_EQ(resources.FindTexture("sky"), nullptr);
    EXPECT_EQ(record.textures.count(handle), 0u);
}

// Each kind keeps its own ids. For textures the later element replaces the earlier one; for
// effects and animations the first is kept. The unknown element is ignored without an error.
TEST_F(MovieResourcesTest, OfOneIdTheLastTextureAndTheFirstOfTheOtherKindsStay)
{
    movietest::WritePicture("a.png", 8, 8, 255, 0, 0, 255);
    movietest::WritePicture("b.png", 16, 4, 0, 255, 0, 255);
    movietest::WritePicture("f0.png", 8, 8, 0, 0, 255, 255);
    const size_t texturesBefore = record.textures.size();
    Load(R"(
        <texture id="pic" path="a.png"/>
        <texture id="pic" path="b.png"/>
        <Effect id="fire"><ParticleSystem numOfParticles="2" lifeInitial="1"/></Effect>
        <Effect id="fire"><ParticleSystem numOfParticles="2"/><ParticleSystem numOfParticles="3"/></Effect>
        <Animation id="run" path="b.png" frameWidth="4" frameHeight="4" first="0" last="1"/>
        <Animation id="run" path="b.png" frameWidth="4" frameHeight="4" first="0" last="3"/>
        <FrameAnimation id="run" path="" prefix="f" extension="png" first="0" count="1"/>
        <FrameAnimation id="swim" path="" prefix="f" extension="png" first="0" count="1"/>
        <Unknown id="pic" path="a.png"/>
    )");
    ASSERT_NE(resources.FindTexture("pic"), nullptr);
    EXPECT_EQ(resources.FindTexture("pic")->GetPictureWidth(), 16);
    EXPECT_EQ(resources.GetTextureCount(), 1u);
    // The replaced texture left the device.
    // b.png, the two cut frames and the numbered frame of each file list.
    EXPECT_EQ(record.textures.size(), texturesBefore + 5);
    ASSERT_NE(resources.FindEffect("fire"), nullptr);
    EXPECT_EQ(resources.FindEffect("fire")->emitters.size(), 1u);
    // FindFrames("run") gives the cut list of 2 frames, not the numbered list of 1.
    ASSERT_NE(resources.FindFrames("run"), nullptr);
    EXPECT_EQ(resources.FindFrames("run")->size(), 2u);
    // A cut picture and numbered files are kinds of their own: an id may
    // name one of each, and neither drops the other.
    EXPECT_EQ(resources.GetFrameListCount(), 3u);
    ASSERT_NE(resources.FindFrames("swim"), nullptr);
    EXPECT_EQ(resources.FindFrames("swim")->size(), 1u);
    // Lookups go by kind.
    EXPECT_EQ(resources.FindTexture("fire"), nullptr);
    EXPECT_EQ(resources.FindEffect("pic"), nullptr);
    EXPECT_EQ(resources.FindFrames("pic"), nullptr);
    EXPECT_EQ(resources.FindText("pic"), nullptr);
    EXPECT_EQ(ErrorLines(), std::vector<std::string> {});
}

// A missing file still yields an entry: an unuploaded texture of width 0, and an empty frame list.
// Each one logs a load error naming the path.
TEST_F(MovieResourcesTest, AMissingPictureIsEmptyAndLogged)
{
    Load(R"(<texture id="gone" path="video\gone.png"/>
            <Animation id="cut" path="video\gone.png" frameWidth="4" frameHeight="4" first="0" last="1"/>)");
    const RectangleTexture* gone = resources.FindTexture("gone");
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->IsUploaded());
    EXPECT_EQ(gone->GetPictureWidth(), 0);
    ASSERT_NE(resources.FindFrames("cut"), nullptr);
    EXPECT_TRUE(resources.FindFrames("cut")->empty());
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& line : errors) {
        EXPECT_NE(line.find("Can't load texture video\\gone.png"), std::string::npos) << line;
    }
}

// The number is first + index * step, padded to the digit count of first + count. For example,
// 1+12=13 pads to 2 digits, 95+10=105 to 3, and 3+4=7 to 1. With first 8 and step 2 the names are
// 08, 10 and 12.
TEST_F(MovieResourcesTest, NumberedFramesArePaddedToTheDigitsOfFirstPlusCount)
{
    struct Case {
        int first;
        int count;
        int step;
        std::vector<std::string> names;
    } cases[] = {
        { 1, 12, 1, { "anim/fish01.png", "anim/fish02.png", "anim/fish12.png" } },
        { 8, 3, 2, { "anim/fish08.png", "anim/fish10.png", "anim/fish12.png" } },
        { 0, 10, 1, { "anim/fish00.png", "anim/fish01.png", "anim/fish09.png" } },
        { 95, 10, 1, { "anim/fish095.png", "anim/fish096.png", "anim/fish104.png" } },
        { 3, 4, 1, { "anim/fish3.png", "anim/fish4.png", "anim/fish6.png" } },
    };
    for (const Case& c : cases) {
        const MoviePlayerAnimationResource files("anim/", "fish", "png", c.first, c.count, c.step);
        EXPECT_EQ(files.FileName(0), c.names[0]) << c.first;
        EXPECT_EQ(files.FileName(1), c.names[1]) << c.first;
        EXPECT_EQ(files.FileName(c.count - 1), c.names[2]) << c.first;
    }

    // Writes fish01..fish12 with fish05 left out.
    for (int n = 1; n <= 12; ++n) {
        if (n != 5) {
            movietest::WritePicture(
                "anim/fish" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".png", 4, 4, 0, 0, 0, 255);
        }
    }
    Load(R"(<FrameAnimation id="fish" path="anim/" prefix="fish" extension="png" first="1" count="12" step="1"/>)");
    const auto frames = resources.FindFrames("fish");
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->size(), 12u);
    for (size_t i = 0; i < frames->size(); ++i) {
        // The missing fifth frame stays, empty, so the others keep their places.
        EXPECT_EQ((*frames)[i]->IsUploaded(), i != 4) << i;
    }
    // Only the absent frame is logged, under its padded name.
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("anim/fish05.png"), std::string::npos) << errors[0];
}

// A picture of 3 x 2 frames of 4 x 4, each frame filled with its number
// (0..5, left to right, then the row below) in red.
void WriteFrameSheet(const std::string& path)
{
    // Builds a 12 x 8 RGBA sheet whose red value is (y/4)*3 + x/4. Pixel (9, 5), for example, gets
    // 1*3 + 2 = 5.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            rgba.insert(rgba.end(), { static_cast<uint8_t>((y / 4) * 3 + x / 4), 0, 0, 255 });
        }
    }
    texturetest::WriteRgbaPng(path, 12, 8, rgba);
}

TEST_F(MovieResourcesTest, AnimationFramesAreCutFromTheTopLeftRowByRow)
{
    WriteFrameSheet("sheet.png");
    struct Case {
        const char* attributes;
        std::vector<uint8_t> frames; // each frame's number
    } cases[] = {
        { R"(frameWidth="4" frameHeight="4" first="1" last="4")", { 1, 2, 3, 4 } },
        // Frames below the picture are not there.
        { R"(frameWidth="4" frameHeight="4" first="4" last="9")", { 4, 5 } },
        // A column that does not fit whole is no column.
        { R"(frameWidth="5" frameHeight="4" first="0" last="3")", { 0, 1, 3, 4 } },
        { R"(frameWidth="4" frameHeight="8" first="2" last="2")", { 2 } },
        { R"(frameWidth="0" frameHeight="4" first="0" last="3")", {} },
        { R"(frameWidth="13" frameHeight="4" first="0" last="3")", {} },
        { R"(frameWidth="4" frameHeight="4" first="3" last="2")", {} },
        { R"(frameWidth="4" frameHeight="4" first="-1" last="2")", {} },
        { R"(frameWidth="4" frameHeight="4")", { 0 } },
    };
    // Each case gets its own id, so lists from earlier cases cannot be mistaken for this one.
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = "cut" + std::to_string(n++);
        Load("<Animation id=\"" + id + "\" path=\"sheet.png\" " + c.attributes + "/>");
        const auto frames = resources.FindFrames(id);
        ASSERT_NE(frames, nullptr) << c.attributes;
        std::vector<uint8_t> numbers;
        for (const MovieTexture& frame : *frames) {
            const std::vector<uint8_t> pixel = TopLeftPixel(*frame);
            ASSERT_EQ(pixel.size(), 4u) << c.attributes;
            // Index 2 is red in the b, g, r, a order, which carries the frame number.
            numbers.push_back(pixel[2]);
        }
        EXPECT_EQ(numbers, c.frames) << c.attributes;
    }
    // None of these cases, not even the empty ones, logs an error.
    EXPECT_TRUE(ErrorLines().empty());
}

// 260/4 = 65 columns by 256/4 = 64 rows gives 4160 frames, enough for the 4097 asked for by first
// 0 to last 4096. Only kMaxMovieFrames are kept, and a single error names the count requested.
TEST_F(MovieResourcesTest, AnAnimationOfTooManyFramesKeepsTheFirstOnes)
{
    // 4097 frames of 4 x 4: a sheet of 65 x 64 of them.
    movietest::WritePicture("many.png", 260, 256, 0, 0, 0, 255);
    Load(R"(<Animation id="many" path="many.png" frameWidth="4" frameHeight="4" first="0" last="4096"/>)");
    ASSERT_NE(resources.FindFrames("many"), nullptr);
    EXPECT_EQ(resources.FindFrames("many")->size(), kMaxMovieFrames);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("4097 frames"), std::string::npos) << errors[0];
}

// Texts are keyed by their own id attribute, not by the TextFile id, so loading the same file as
// t1 and t2 still yields 2 texts. Spaces in ids become underscores. For a repeated id the first
// text stays, and elements other than <text> are skipped.
TEST_F(MovieResourcesTest, TextFilesGiveEachTextUnderItsIdWithUnderscores)
{
    WriteWholeFile("video/texts.xml", R"(<texts>
        <text id="the end"><string font="f">The end</string></text>
        <text id="first"><string>one</string></text>
        <text id="first"><string>two</string></text>
        <note id="other"/>
    </texts>)");
    // Left unclosed, so parsing fails and that failure is logged.
    WriteWholeFile("video/broken.xml", "<texts><text id=\"x\">");
    Load(R"(<TextFile id="t1" path="video\texts.xml"/>
            <TextFile id="t2" path="video\texts.xml"/>
            <TextFile id="t3" path="video\missing.xml"/>
            <TextFile id="t4" path="video\broken.xml"/>)");
    EXPECT_EQ(resources.GetTextCount(), 2u);
    const MoviePlayerTextResource* end = resources.FindText("the_end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(resources.FindText("the end"), nullptr);
    // The resource keeps a pointer to its <text> element, whose children are read directly.
    EXPECT_STREQ(end->element->FirstChildElement("string")->GetText(), "The end");
    const MoviePlayerTextResource* first = resources.FindText("first");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->element->FirstChildElement("string")->GetText(), "one");
    // A missing file is passed over; one that does not read is said.
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("video\\broken.xml"), std::string::npos) << errors[0];
}

} // namespace
