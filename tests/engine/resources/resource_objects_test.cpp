// The game's resource manager with its real objects against the recording
// device: what goes into video memory and out of it with each kind's group,
// which part of its picture each strip frame shows, the frames of a frame
// sequence and the chunks of a big picture.
#include "engine/resources/resource_manager.h"

#include "engine/render/font.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_size_cache.h"
#include "engine/render/picture_read_ahead.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/text_test_support.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/engine/resources/resource_pictures.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Platform::GfxTexture;
using resourcetest::BigPicturePixel;
using resourcetest::FrameColour;
using resourcetest::Rgb;

// Each test starts with an emptied image size cache, a render device built on a fake device that
// writes everything it is asked to do into record, and a fresh manager with no sound system.
// TearDown undoes this in the opposite order.
class ResourceObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Many tests write pictures under the same names with different sizes, so no size
        // remembered from an earlier test may be reused.
        g_imageSizeCache.Clear();
        // An assertion failing here stops the test before the manager exists.
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
        manager = std::make_unique<Core::ResourceManagerImpl>();
        manager->SetSoundSystem(nullptr);
    }
    void TearDown() override
    {
        // The manager and its objects go while the device still exists. The device's fonts and
        // bound texture are dropped before the device is released.
        manager.reset();
        g_renderDevice.ClearFonts();
        g_renderDevice.SetTexture(0);
        g_renderDevice.Release();
        g_imageSizeCache.Clear();
    }

    // Wraps the sections in the Resources root, writes them to res.xml in the working directory
    // and has the manager read that file.
    void Load(const std::string& body)
    {
        WriteWholeFile("res.xml", "<Resources>" + body + "</Resources>");
        manager->LoadResource("res.xml");
    }

    // Device textures alive, without the device's transparent stand-in.
    size_t Live() const { return record.textures.size() - 1; }

    // The device texture a texture binds.
    GfxTexture HandleOf(const Texture& texture) const
    {
        // Binding has the fake device record the handle in record.texture. It can also make a
        // texture that waits for its first draw upload, which later tests rely on.
        texture.Bind();
        return record.texture;
    }

    // The colour of a device texture where (u, v) falls.
    Rgb TexelAt(GfxTexture handle, float u, float v) const
    {
        // -1 marks a handle the device does not know, and -2 marks a point outside the texture.
        // Neither can be a real colour.
        const auto found = record.textures.find(handle);
        if (found == record.textures.end()) {
            return Rgb { -1, -1, -1 };
        }
        const FakeGfxRecord::Texture& t = found->second;
        // Coordinates scale by the device texture's own size and truncate. For example, u = 0.3 on
        // a width of 256 gives x = 76.
        const int x = static_cast<int>(u * static_cast<float>(t.width));
        const int y = static_cast<int>(v * static_cast<float>(t.height));
        if (x < 0 || y < 0 || x >= t.width || y >= t.height) {
            return Rgb { -2, -2, -2 };
        }
        // Pixels are four bytes each, row after row, with blue first. The colour is therefore
        // built from bytes 2, 1 and 0.
        const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
        return Rgb { p[2], p[1], p[0] };
    }

    // Looks up an entry of a resource map by id and returns the object it owns, or nullptr when
    // the id is not in the map.
    template <class T>
    T* Find(const Core::ResourceMap<T>& map, const std::string& id) const
    {
        const auto found = map.find(id);
        return found == map.end() ? nullptr : found->second.object.get();
    }

    // The picture workspace provides the decode buffers that the big texture test puts back after
    // using smaller ones.
    texturetest::PictureWorkspace workspace;
    // Collects the log lines; Take returns and clears what has been logged so far.
    LogLines log;
    // The fake device's record holds live textures by handle with their size and pixels, every
    // draw with its vertices and texture, the bound texture and filter, and released handles.
    FakeGfxRecord record;
    std::unique_ptr<Core::ResourceManagerImpl> manager;
};

// ---------------------------------------------------------------------------
// Fonts

struct FontCase {
    // Used as the case's name, through PrintTo and the name generator below.
    const char* title;
    const char* fonts; // the "Fonts" section's elements
    // The expected values follow; pixelCopy tells whether the font's texture still holds a copy of
    // its pixels after upload.
    int lineHeight;
    float track;
    int spaceAdvance;
    bool pixelCopy;
};

// Makes gtest show a case by its title rather than as raw bytes.
void PrintTo(const FontCase& c, std::ostream* out)
{
    *out << c.title;
}

class ResourceFontTest : public ResourceObjectsTest, public ::testing::WithParamInterface<FontCase> {};

// The test font has line height 20.
TEST_P(ResourceFontTest, FontsGoToTheDevicesTableWithTheirSettings)
{
    const FontCase& c = GetParam();
    texttest::WriteTestFont("test");
    // The font file is written under the name test, and only the font elements change from case to
    // case.
    Load(std::string("<Fonts>") + c.fonts + "</Fonts>");
    // Fonts do not go into a manager map. They are looked up by name in the render device's own
    // table.
    const DeviceFont* font = g_renderDevice.GetFontTable().Find("test");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->lineHeight, c.lineHeight);
    EXPECT_FLOAT_EQ(font->track, c.track);
    EXPECT_EQ(font->spaceAdvance, c.spaceAdvance);
    ASSERT_NE(font->texture, nullptr);
    EXPECT_TRUE(font->texture->IsUploaded());
    // Only a font declared with texturePrint set to true keeps its pixels after upload.
    EXPECT_EQ(font->texture->GetPicture().pixels != nullptr, c.pixelCopy);
    // Only the font the table keeps has its glyphs on the device.
    EXPECT_EQ(Live(), 1u);
}

// With scale 2 the line height of 20 doubles to 40, and the other settings are taken as written.
// Of two fonts with one name, the first one's track of 1 stays and the second is ignored.
INSTANTIATE_TEST_SUITE_P(Fonts, ResourceFontTest,
    ::testing::Values(FontCase { "Defaults", R"(<font name="test"/>)", 20, 2.0f, 5, false },
        FontCase { "EverySetting", R"(<font name="test" scale="2" track="0.5" spaceSize="7" texturePrint="true"/>)",
            40, 0.5f, 7, true },
        FontCase { "TheFirstOfANameStays", R"(<font name="test" track="1"/><font name="test" track="9"/>)", 20, 1.0f,
            5, false }),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.title); });

// ---------------------------------------------------------------------------
// Strip animations

struct StripCase {
    const char* title;
    int columns;
    int rows;
    int frameWidth;
    int frameHeight;
    // The first of these three fields is the frame count across and the second the count down.
    bool fromEntry; // "#sheet" rather than the picture's path
};

void PrintTo(const StripCase& c, std::ostream* out)
{
    *out << c.title;
}

class StripFramesShownTest : public ResourceObjectsTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(StripFramesShownTest, EachFrameDrawsItsOwnPartOfThePictureAtItsOwnSize)
{
    const StripCase& c = GetParam();
    // Writes a picture of columns by rows frames, with frame k filled with FrameColour(k).
    resourcetest::WriteFramePicture("sheet.png", c.columns, c.rows, c.frameWidth, c.frameHeight);
    const int count = c.columns * c.rows;
    // The frames element gives the frame size, the count, and last as the final frame index. The
    // texture is taken either from the sheet entry or from the file itself.
    Load(std::string(R"(<Textures2D><texture2D id="sheet" path="sheet.png"/></Textures2D>)")
        + "<Animations><animation id=\"walk\" texture=\"" + (c.fromEntry ? "#sheet" : "sheet.png") + "\">"
        + "<frames width=\"" + std::to_string(c.frameWidth) + "\" height=\"" + std::to_string(c.frameHeight)
        + "\" count=\"" + std::to_string(count) + "\" last=\"" + std::to_string(count - 1) + "\"/>"
        + "</animation></Animations>");
    // Strips are kept in the manager's own map under their id.
    StripAnimation* strip = Find(manager->GetStripAnimations(), "walk");
    ASSERT_NE(strip, nullptr);
    // Binding the strip's texture here gives the handle every frame must draw with.
    const GfxTexture handle = HandleOf(*strip->GetTexture());
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        strip->SetFrame(k);
        // Unbinding first means the draw's texture can only come from the strip's own Bind, not
        // from a binding left over from the previous frame.
        g_renderDevice.SetTexture(0);
        strip->Bind();
        // Drawing at (10, 20) gives the position the quad's corners are checked against.
        strip->Draw(Point(10, 20));
        ASSERT_FALSE(record.draws.empty());
        const FakeGfxRecord::Draw& draw = record.draws.back();
        ASSERT_EQ(draw.vertices.size(), 4u);
        EXPECT_EQ(draw.texture, handle);
        // The quad's first vertex is its lower left corner and its fourth the upper right one.
        const Platform::GfxVertex& lowerLeft = draw.vertices[0];
        const Platform::GfxVertex& upperRight = draw.vertices[3];
        EXPECT_FLOAT_EQ(lowerLeft.x, 10.0f);
        EXPECT_FLOAT_EQ(lowerLeft.y, 20.0f);
        // Each frame is drawn at its own size, not at the size of the whole picture.
        EXPECT_FLOAT_EQ(upperRight.x, 10.0f + c.frameWidth);
        EXPECT_FLOAT_EQ(upperRight.y, 20.0f + c.frameHeight);
        // Just inside each corner of the frame, so that a frame off by a
        // row or a column shows.
        const float du = (upperRight.u - lowerLeft.u) / 8;
        const float dv = (upperRight.v - lowerLeft.v) / 8;
        EXPECT_EQ(TexelAt(handle, lowerLeft.u + du, lowerLeft.v + dv), FrameColour(k));
        EXPECT_EQ(TexelAt(handle, upperRight.u - du, upperRight.v - dv), FrameColour(k));
    }
}

// The last case has five columns and three rows of 20 by 10 frames on a 100 by 30 picture, so rows
// other than the first are checked too.
INSTANTIATE_TEST_SUITE_P(Pictures, StripFramesShownTest,
    ::testing::Values(StripCase { "OneRowFromItsEntry", 4, 1, 64, 64, true },
        StripCase { "OneRowFromItsPath", 4, 1, 64, 64, false },
        // 192x96 padded to 256x128: padding right of the frames and above them.
        StripCase { "PaddedRowsFromItsEntry", 3, 2, 64, 48, true },
        StripCase { "PaddedRowsFromItsPath", 3, 2, 64, 48, false },
        StripCase { "ThreeRowsOfNarrowFrames", 5, 3, 20, 10, false }),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.title); });

// Two strips built from one picture: the "#" form takes the existing entry's texture, while a path
// loads a texture of its own.
TEST_F(ResourceObjectsTest, AStripSharesItsEntrysTextureOrKeepsTheOneItLoaded)
{
    resourcetest::WriteFramePicture("sheet.png", 3, 2, 64, 48);
    Load(R"(<Textures2D><texture2D id="sheet" path="sheet.png"/></Textures2D>
        <Animations>
            <animation id="shared" texture="#sheet"><frames width="64" height="48" count="6"/></animation>
            <animation id="own" texture="sheet.png"><frames width="64" height="48" count="6"/></animation>
        </Animations>)");
    StripAnimation* shared = Find(manager->GetStripAnimations(), "shared");
    StripAnimation* own = Find(manager->GetStripAnimations(), "own");
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(shared->GetTexture(), manager->GetTexture("#sheet"));
    EXPECT_EQ(shared->GetTexture()->GetName(), "sheet");
    ASSERT_NE(own->GetTexture(), shared->GetTexture());
    // The strip's own 192 by 96 picture is padded to 256 by 128 on the device.
    EXPECT_EQ(own->GetTexture()->GetTextureRect(), Rect(0, 0, 256, 128));
    // One device texture belongs to the sheet entry and one to the strip that loaded its own.
    EXPECT_EQ(Live(), 2u);

    // Groups never touch strips: the loaded texture stays when the entry's goes.
    manager->ReleaseResourceGroup("Common");
    EXPECT_FALSE(shared->GetTexture()->IsUploaded());
    EXPECT_TRUE(own->GetTexture()->IsUploaded());
    // Only the texture the strip loaded for itself is still on the device.
    EXPECT_EQ(Live(), 1u);
}

struct SkippedStripCase {
    const char* title;
    const char* animation;
    // Holds every line expected to be logged while the section is read, in order.
    Lines logged;
};

void PrintTo(const SkippedStripCase& c, std::ostream* out)
{
    *out << c.title;
}

class SkippedStripTest : public ResourceObjectsTest, public ::testing::WithParamInterface<SkippedStripCase> {};

TEST_P(SkippedStripTest, AStripThatCannotBeShownIsLeftOutAndLogged)
{
    // The picture exists so that the last case fails on its frames rather than on a missing file.
    resourcetest::WriteFramePicture("strip.png", 4, 1, 64, 64);
    // Drops the lines logged so far so that only the load's own lines are compared.
    log.Take();
    Load(std::string("<Animations>") + GetParam().animation + "</Animations>");
    EXPECT_EQ(log.Take(), GetParam().logged);
    // A refused strip is not put into the map at all.
    EXPECT_TRUE(manager->GetStripAnimations().empty());
    // A texture loaded for a strip that was then refused is not left behind.
    EXPECT_EQ(Live(), 0u);
}

// An unknown id is reported by the manager's own lookup, not as a skipped animation. A missing
// file logs the load error first and then the skip. Zero frames are refused even though the
// picture loaded.
INSTANTIATE_TEST_SUITE_P(Strips, SkippedStripTest,
    ::testing::Values(
        SkippedStripCase { "WithoutTexture", R"(<animation id="s"><frames width="64" height="64" count="4"/></animation>)",
            { "Animation skipped : \"s\": it has no texture" } },
        SkippedStripCase { "UnknownId",
            R"(<animation id="s" texture="#nope"><frames width="64" height="64" count="4"/></animation>)",
            { "Ошибка ResourceManager : Ресурс nope не найден!" } },
        SkippedStripCase { "MissingPicture",
            R"(<animation id="s" texture="none.png"><frames width="64" height="64" count="4"/></animation>)",
            { "ERROR : Can't load texture none.png. Error while opening file.",
                "Animation skipped : \"s\": its texture has no size" } },
        SkippedStripCase { "NoFramesInALoadedPicture",
            R"(<animation id="s" texture="strip.png"><frames width="64" height="64" count="0"/></animation>)",
            { "Animation skipped : \"s\": its frame width, height and count must be above 0" } }),
    [](const ::testing::TestParamInfo<SkippedStripCase>& info) { return std::string(info.param.title); });

TEST_F(ResourceObjectsTest, CopiesOfAStripShareItsTextureAndPlayOnTheirOwn)
{
    resourcetest::WriteFramePicture("strip.png", 4, 1, 64, 64);
    // The strip is built straight from its element under the name chip, with an empty texture
    // lookup. The strip therefore loads its texture from the path.
    std::unique_ptr<StripAnimation> original = resourcetest::FromXml<StripAnimation>(
        R"(<animation texture="strip.png"><frames width="64" height="64" count="4" last="3"/>
            <playback fps="10" loop="true"/></animation>)",
        "chip", StripAnimation::TextureLookup());
    ASSERT_NE(original, nullptr);
    const GfxTexture handle = HandleOf(*original->GetTexture());

    // Copies are made from the original and then from the copy, and the original is destroyed.
    StripAnimation copy = *original;
    StripAnimation other = copy;
    original.reset();
    // The texture outlives the strip that loaded it, and no copy released it.
    EXPECT_TRUE(record.releasedTextures.empty());
    // Each copy keeps its own current frame: setting one to frame 1 leaves the other at frame 2.
    copy.SetFrame(2);
    other.SetFrame(1);
    EXPECT_EQ(copy.GetFrames().GetCurrentFrame(), 2);
    copy.Bind();
    EXPECT_EQ(record.texture, handle);
    copy.Draw(Point(0, 0));
    const Platform::GfxVertex& corner = record.draws.back().vertices[0];
    // Just inside the drawn quad's first corner lies the colour of frame 2, the copy's own frame.
    EXPECT_EQ(TexelAt(handle, corner.u + 0.01f, corner.v + 0.01f), FrameColour(2));

    // The filter belongs to the shared texture.
    other.SetFilter(1);
    copy.Bind();
    EXPECT_EQ(record.filter, Platform::GfxFilter::Linear);
}

// ---------------------------------------------------------------------------
// Frame sequences

TEST_F(ResourceObjectsTest, AFrameSequenceLoadsItsNumberedFilesWithItsGroup)
{
    std::filesystem::create_directory("anim");
    // The names follow from start 5 and step 5, with two digits after the prefix.
    const char* files[] = { "anim/fr05.png", "anim/fr10.png", "anim/fr15.png" };
    for (int k = 0; k < 3; ++k) {
        const Rgb c = FrameColour(k);
        // Each frame is 6 by 5 and filled with the colour of its index.
        texturetest::WriteFilledPng(files[k], 6, 5, uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255);
    }
    // The path ends in a backslash and keys gives the number of frames. With upload set to false
    // and group Sea, reading the section puts nothing on the device.
    Load(R"(<FrameAnimations><animation id="fish" path="anim\" prefix="fr" format="png" keys="3" start="5"
        step="5" upload="false" group="Sea"/></FrameAnimations>)");
    FrameSequence* fish = Find(manager->GetFrameSequences(), "fish");
    ASSERT_NE(fish, nullptr);
    ASSERT_EQ(fish->GetFrameCount(), 3);
    // An index past the last frame gives nullptr, not a frame.
    EXPECT_EQ(fish->GetFrame(3), nullptr);
    EXPECT_EQ(Live(), 0u);

    manager->UploadResourceGroup("Sea");
    EXPECT_EQ(Live(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(files[k]);
        RectangleTexture& frame = *fish->GetFrame(k);
        // Frames use filter 1, and a 6 by 5 picture takes an 8 by 8 texture.
        EXPECT_EQ(frame.GetFilter(), 1);
        EXPECT_EQ(frame.GetTextureRect(), Rect(0, 0, 8, 8));
        // The texture's corner holds frame k's colour, so the frames are loaded in the order of
        // their numbers.
        EXPECT_EQ(TexelAt(HandleOf(frame), 0.0f, 0.0f), FrameColour(k));
    }
    manager->ReleaseResourceGroup("Sea");
    EXPECT_EQ(Live(), 0u);

    // A frame whose file is gone stays empty; the others still come.
    std::remove("anim/fr10.png");
    manager->UploadResource("fish");
    EXPECT_TRUE(fish->GetFrame(0)->IsUploaded());
    EXPECT_FALSE(fish->GetFrame(1)->IsUploaded());
    EXPECT_TRUE(fish->GetFrame(2)->IsUploaded());
}

// ---------------------------------------------------------------------------
// Big textures

TEST_F(ResourceObjectsTest, BigTextureChunksCoverThePictureAndComeBackAfterARelease)
{
    // A 600 by 300 picture whose pixels are given by BigPicturePixel.
    resourcetest::WriteBigPicture("big.png", 600, 300);
    Load(R"(<BigTextures><bigtexture id="vista" path="big.png" upload="false" group="Map"/></BigTextures>)");
    BigTexture* big = Find(manager->GetBigTextures(), "vista");
    ASSERT_NE(big, nullptr);
    // With 256 wide chunks by default, 600 needs 3 columns and 300 needs 2 rows, which makes six
    // chunks.
    EXPECT_EQ(big->GetColumns(), 3);
    EXPECT_EQ(big->GetRows(), 2);
    ASSERT_EQ(big->GetChunks().size(), 6u);
    EXPECT_EQ(Live(), 0u);

    // Binds each chunk's texture and copies its device pixels, with an empty vector for a handle
    // the device does not know. Chunks come in the order GetChunks lists them.
    auto uploadedPixels = [&] {
        std::vector<std::vector<uint8_t>> pixels;
        for (const BigTexture::Chunk& chunk : big->GetChunks()) {
            const auto found = record.textures.find(HandleOf(*chunk.texture));
            pixels.push_back(found == record.textures.end() ? std::vector<uint8_t>() : found->second.pixels);
        }
        return pixels;
    };

    manager->UploadResourceGroup("Map");
    EXPECT_EQ(Live(), 6u);
    const std::vector<std::vector<uint8_t>> first = uploadedPixels();
    // Chunks go along the rows first, each 256 on from the last.
    const Point positions[] = { Point(0, 0), Point(256, 0), Point(512, 0), Point(0, 256), Point(256, 256),
        Point(512, 256) };
    for (size_t i = 0; i < 6; ++i) {
        const BigTexture::Chunk& chunk = big->GetChunks()[i];
        SCOPED_TRACE("chunk " + std::to_string(i));
        EXPECT_EQ(chunk.position, positions[i]);
        // Every chunk texture is a full 256 by 256, four bytes a pixel, even at the picture's
        // right and top edges.
        ASSERT_EQ(first[i].size(), 256u * 256u * 4u);
        int wrong = 0;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const int px = chunk.position.x + x;
                const int py = chunk.position.y + y;
                const uint8_t* p = &first[i][(static_cast<size_t>(y) * 256 + x) * 4];
                // Pixels past the picture's edges must be black and fully transparent. The ones
                // inside must be opaque with the picture's colour.
                const bool inside = px < 600 && py < 300;
                const Rgb expected = inside ? BigPicturePixel(px, py) : Rgb { 0, 0, 0 };
                // Mismatches are counted, not each reported, so that a wrong chunk gives one
                // failure instead of thousands.
                if (!(Rgb { p[2], p[1], p[0] } == expected) || p[3] != (inside ? 255 : 0)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    manager->ReleaseResourceGroup("Map");
    EXPECT_EQ(Live(), 0u);
    // Uploading by id after a group release must give back the same bytes in every chunk.
    manager->UploadResource("vista");
    EXPECT_EQ(Live(), 6u);
    EXPECT_EQ(uploadedPixels(), first);
}

struct ChunkSideCase {
    const char* attributes;
    int chunkWidth;
    int chunkHeight;
    int columns;
    int rows;
};

TEST_F(ResourceObjectsTest, ChunkSidesAreRoundedUpToPowersOfTwo)
{
    resourcetest::WriteBigPicture("big.png", 600, 300);
    // 300 rounds up to 512 and 100 to 128, so 600 takes 2 columns and 300 takes 3 rows. A width of
    // 64 takes ten columns. Zero and negative sides fall back to 256.
    const ChunkSideCase cases[] = {
        { "", 256, 256, 3, 2 },
        { R"(chunkWidth="300" chunkHeight="100")", 512, 128, 2, 3 },
        { R"(chunkWidth="64")", 64, 256, 10, 2 },
        { R"(chunkWidth="0" chunkHeight="-4")", 256, 256, 3, 2 },
    };
    for (const ChunkSideCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        std::unique_ptr<BigTexture> big
            = resourcetest::FromXml<BigTexture>(std::string("<bigtexture path=\"big.png\" ") + c.attributes + "/>");
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(big->GetChunkWidth(), c.chunkWidth);
        EXPECT_EQ(big->GetChunkHeight(), c.chunkHeight);
        EXPECT_EQ(big->GetColumns(), c.columns);
        EXPECT_EQ(big->GetRows(), c.rows);
        ASSERT_EQ(big->GetChunks().size(), static_cast<size_t>(c.columns * c.rows));
        // The last chunk's device texture has the full chunk size even where the picture ends
        // inside it.
        big->Upload();
        const auto found = record.textures.find(HandleOf(*big->GetChunks().back().texture));
        ASSERT_NE(found, record.textures.end());
        EXPECT_EQ(found->second.width, c.chunkWidth);
        EXPECT_EQ(found->second.height, c.chunkHeight);
        // Unloads so that the next case starts with no chunks on the device.
        big->Unload();
    }
}

TEST_F(ResourceObjectsTest, ChunksThatNoLongerFitTheDecodeBufferAreNotUploaded)
{
    resourcetest::WriteBigPicture("big.png", 600, 300);
    std::unique_ptr<BigTexture> big = resourcetest::FromXml<BigTexture>(R"(<bigtexture path="big.png"/>)");
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(big->GetChunks().size(), 6u);
    // A chunk of 256 x 256 takes 256 KiB.
    OwnedDecodeBuffers small(128 * 1024);
    // Every chunk upload fails with buffers this small. Afterwards the workspace's buffers are put
    // back.
    ImageLoader::SetDecodeBuffers(small.View());
    big->Upload();
    ImageLoader::SetDecodeBuffers(workspace.Buffers());
    EXPECT_EQ(Live(), 0u);
    // The failed upload leaves nothing that stops a later one: all six chunks come with buffers of
    // the usual size.
    big->Upload();
    EXPECT_EQ(Live(), 6u);
}

// ---------------------------------------------------------------------------
// The manager with its objects

struct KindCase {
    const char* title;
    const char* body; // declares "x" in group "G", not uploaded while read
    // The device textures one upload of x is expected to make.
    size_t deviceTextures;
};

void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << c.title;
}

class ResourceKindTest : public ResourceObjectsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ResourceKindTest, EachKindGoesIntoVideoMemoryWithItsGroupOrIdAndOutAgain)
{
    // Every picture any case may name is written, so each case differs only in its body.
    texturetest::WriteFilledPng("pic.png", 6, 5, 1, 2, 3, 255);
    resourcetest::WriteBigPicture("big.png", 600, 300);
    std::filesystem::create_directory("anim");
    texturetest::WriteFilledPng("anim/f00.png", 4, 4, 1, 2, 3, 255);
    texturetest::WriteFilledPng("anim/f01.png", 4, 4, 1, 2, 3, 255);
    Load(GetParam().body);
    EXPECT_EQ(Live(), 0u);
    // One upload through the group and another through the id must each put up the same number of
    // textures and release them all.
    manager->UploadResourceGroup("G");
    EXPECT_EQ(Live(), GetParam().deviceTextures);
    manager->ReleaseResourceGroup("G");
    EXPECT_EQ(Live(), 0u);
    manager->UploadResource("x");
    EXPECT_EQ(Live(), GetParam().deviceTextures);
    manager->ReleaseResource("x");
    EXPECT_EQ(Live(), 0u);
}

// A frame sequence without a start reads f00 and f01. A big texture whose file is missing still
// has an entry, but it uploads nothing.
INSTANTIATE_TEST_SUITE_P(Kinds, ResourceKindTest,
    ::testing::Values(
        KindCase { "Texture", R"(<Textures><texture id="x" path="pic.png" upload="false" group="G"/></Textures>)", 1 },
        KindCase { "RectangleTexture",
            R"(<Textures2D><texture2D id="x" path="pic.png" upload="false" group="G"/></Textures2D>)", 1 },
        KindCase { "FrameSequence",
            R"(<FrameAnimations><animation id="x" path="anim\" prefix="f" format="png" keys="2" upload="false"
                group="G"/></FrameAnimations>)",
            2 },
        KindCase { "BigTexture",
            R"(<BigTextures><bigtexture id="x" path="big.png" upload="false" group="G"/></BigTextures>)", 6 },
        KindCase { "BigTextureWithoutItsPicture",
            R"(<BigTextures><bigtexture id="x" path="none.png" upload="false" group="G"/></BigTextures>)", 0 }),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.title); });

TEST_F(ResourceObjectsTest, ARectangleTexturesBiteMaskComesAndGoesWithItsUpload)
{
    // 4 x 4: the left half opaque, the right half clear.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i) {
        // Column index 0 and 1 opaque, 2 and 3 clear, with the same colour everywhere.
        rgba.insert(rgba.end(), { 9, 9, 9, uint8_t(i % 4 < 2 ? 255 : 0) });
    }
    texturetest::WriteRgbaPng("mask.png", 4, 4, rgba);
    // With an alpha limit of 10 an opaque pixel hits and a clear one does not.
    Load(R"(<Textures2D><texture2D id="stone" path="mask.png" biteMask="true" alphaLimit="10"/></Textures2D>)");
    RectangleTexture* stone = manager->GetTexture("#stone");
    ASSERT_NE(stone, nullptr);
    // Point (1, 1) is in the opaque half and (2, 1) in the clear half.
    EXPECT_TRUE(stone->HitTest(Point(1, 1)));
    EXPECT_FALSE(stone->HitTest(Point(2, 1)));
    // A release drops the mask, and the next upload builds it again from the picture.
    manager->ReleaseResource("stone");
    EXPECT_FALSE(stone->HasBiteMask());
    manager->UploadResource("stone");
    EXPECT_TRUE(stone->HitTest(Point(1, 0)));
    EXPECT_FALSE(stone->HitTest(Point(3, 0)));
}

// With uploads on first draw a rectangle texture knows its sizes at once but
// is read and put on the device only when first bound (through any copy),
// with the pixels an upload at once gives; a release before then cancels it,
// and one with a bite mask, which hit tests read without binding, is loaded
// at once.
TEST_F(ResourceObjectsTest, UploadOnFirstDrawWaitsForTheFirstBindAndGivesTheSamePixels)
{
    texturetest::WriteFilledPng("pic.png", 6, 5, 1, 2, 3, 255);
    texturetest::WriteFilledPng("other.png", 3, 3, 7, 8, 9, 255);
    Load(R"(<Textures2D><texture2D id="eager" path="pic.png"/></Textures2D>)");
    // Only the second section is read with uploads on first draw. The setting is switched off
    // again right after.
    manager->GetObjects().SetUploadOnFirstDraw(true);
    Load(R"(<Textures2D><texture2D id="lazy" path="pic.png"/><texture2D id="dropped" path="other.png"/>
        <texture2D id="masked" path="other.png" biteMask="true"/></Textures2D>)");
    manager->GetObjects().SetUploadOnFirstDraw(false);
    RectangleTexture* eager = manager->GetTexture("#eager");
    RectangleTexture* lazy = manager->GetTexture("#lazy");
    RectangleTexture* dropped = manager->GetTexture("#dropped");
    RectangleTexture* masked = manager->GetTexture("#masked");
    ASSERT_TRUE(eager != nullptr && lazy != nullptr && dropped != nullptr && masked != nullptr);
    EXPECT_EQ(Live(), 2u) << "the eager one and the one with a mask";
    EXPECT_TRUE(masked->IsUploaded());
    EXPECT_TRUE(masked->HasBiteMask());
    EXPECT_FALSE(lazy->IsUploaded());
    // Sizes are known without the pixels: the lazy texture's rectangles match the eager one's,
    // read from the same file.
    EXPECT_TRUE(lazy->GetRect() == eager->GetRect());
    EXPECT_TRUE(lazy->GetTextureRect() == eager->GetTextureRect());

    // Releasing before the first bind cancels the waiting upload, so the bind that follows uploads
    // nothing.
    manager->ReleaseResource("dropped");
    EXPECT_FALSE(dropped->IsUploadDeferred());
    dropped->Bind();
    EXPECT_EQ(Live(), 2u) << "a released texture draws nothing";

    // Binding a copy uploads the picture, and the original then shows the same single device
    // texture.
    const RectangleTexture copy = *lazy;
    const GfxTexture handle = HandleOf(copy);
    EXPECT_EQ(Live(), 3u);
    EXPECT_TRUE(lazy->IsUploaded());
    EXPECT_EQ(HandleOf(*lazy), handle) << "uploaded once, for every copy";
    EXPECT_EQ(Live(), 3u);
    // The lazy upload is compared with the eager one from the same file in size and bytes.
    const FakeGfxRecord::Texture& shown = record.textures.at(handle);
    const FakeGfxRecord::Texture& reference = record.textures.at(HandleOf(*eager));
    EXPECT_EQ(shown.width, reference.width);
    EXPECT_EQ(shown.height, reference.height);
    EXPECT_EQ(shown.pixels, reference.pixels);

    // Later uploads of the entry go the usual way.
    manager->ReleaseResource("lazy");
    EXPECT_FALSE(lazy->IsUploaded());
    manager->UploadResource("lazy");
    EXPECT_TRUE(lazy->IsUploaded());
}

// A group read ahead holds and uploads nothing; its next upload only
// uploads the pictures read, each once, even when their files have gone
// since, with the pixels, sizes and bite mask of a load at once.
TEST_F(ResourceObjectsTest, AGroupReadAheadIsUploadedFromThePicturesRead)
{
    texturetest::WriteFilledPng("pic.png", 6, 5, 1, 2, 3, 255);
    texturetest::WriteFilledPng("other.png", 3, 3, 7, 8, 9, 255);
    Load(R"(<Textures2D><texture2D id="eager" path="pic.png"/>
        <texture2D id="a" path="pic.png" upload="false" group="G"/>
        <texture2D id="masked" path="other.png" biteMask="true" upload="false" group="H" group2="G"/>
        <texture2D id="elsewhere" path="pic.png" upload="false" group="H"/></Textures2D>)");
    RectangleTexture* eager = manager->GetTexture("#eager");
    RectangleTexture* a = manager->GetTexture("#a");
    RectangleTexture* masked = manager->GetTexture("#masked");
    RectangleTexture* elsewhere = manager->GetTexture("#elsewhere");
    ASSERT_TRUE(eager != nullptr && a != nullptr && masked != nullptr && elsewhere != nullptr);
    // Waits until the reader has finished, then ends a frame. Even so, nothing of G is on the
    // device.
    manager->ReadResourceGroupAhead("G");
    g_renderDevice.GetPictureReadAhead().WaitIdle();
    g_renderDevice.EndFrame();
    EXPECT_EQ(Live(), 1u) << "the eager one";
    EXPECT_FALSE(a->IsUploaded());
    // A texture of another group is not asked to be read.
    EXPECT_FALSE(g_renderDevice.GetPictureReadAhead().IsAsked(elsewhere)) << "of another group";

    log.Take();
    // With both files gone, the next upload can only come from the pictures already read.
    ASSERT_EQ(std::remove("pic.png"), 0);
    ASSERT_EQ(std::remove("other.png"), 0);
    manager->UploadResourceGroup("G");
    EXPECT_EQ(Live(), 3u);
    // No error is logged, so no texture tried to open its file again.
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(record.textures.at(HandleOf(*a)).pixels, record.textures.at(HandleOf(*eager)).pixels);
    EXPECT_TRUE(a->GetRect() == eager->GetRect());
    EXPECT_TRUE(masked->HasBiteMask());
    // The 3 by 3 picture is opaque throughout, so its centre hits.
    EXPECT_TRUE(masked->HitTest(Point(2, 2)));
    // After another frame still three live textures: the read pictures are not uploaded a second
    // time.
    g_renderDevice.EndFrame();
    EXPECT_EQ(Live(), 3u) << "each once";
}

struct UnreadableCase {
    const char* title;
    const char* body; // declares "x" from "pic.png", uploaded while read
    // When set, a second picture is decoded between the release and the upload, so the decode
    // buffer holds other pixels.
    bool anotherPictureBetween;
};

void PrintTo(const UnreadableCase& c, std::ostream* out)
{
    *out << c.title;
}

class UnreadablePictureTest : public ResourceObjectsTest, public ::testing::WithParamInterface<UnreadableCase> {};

// A picture gone since its last upload must not bring back what the decode
// buffer still holds, nor blame the buffer for it: the log names the file.
TEST_P(UnreadablePictureTest, APictureThatCanNoLongerBeReadLeavesNothingUploaded)
{
    texturetest::WriteFilledPng("pic.png", 4, 4, 1, 2, 3, 255);
    texturetest::WriteFilledPng("other.png", 4, 4, 7, 7, 7, 255);
    Load(GetParam().body);
    // The entry was uploaded while the section was read.
    ASSERT_EQ(Live(), 1u);
    manager->ReleaseResource("x");
    std::remove("pic.png");
    if (GetParam().anotherPictureBetween) {
        // The extra texture lives only in this block, so it is gone again before the upload is
        // counted.
        Texture other;
        ASSERT_TRUE(other.LoadImage("other.png"));
    }
    log.Take();
    manager->UploadResource("x");
    EXPECT_EQ(Live(), 0u);
    // Exactly one line is logged, and it names the missing file rather than the decode buffer.
    EXPECT_EQ(log.Take(), Lines { "ERROR : Can't load texture pic.png. Error while opening file." });
}

// Both texture kinds are checked, each with and without another picture decoded in between.
INSTANTIATE_TEST_SUITE_P(Kinds, UnreadablePictureTest,
    ::testing::Values(
        UnreadableCase { "TextureRightAfter", R"(<Textures><texture id="x" path="pic.png"/></Textures>)", false },
        UnreadableCase { "TextureAfterAnother", R"(<Textures><texture id="x" path="pic.png"/></Textures>)", true },
        UnreadableCase { "RectangleRightAfter", R"(<Textures2D><texture2D id="x" path="pic.png"/></Textures2D>)",
            false },
        UnreadableCase { "RectangleAfterAnother", R"(<Textures2D><texture2D id="x" path="pic.png"/></Textures2D>)",
            true }),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.title); });

} // namespace
