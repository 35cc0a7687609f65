// Textures against the recording device: what is uploaded and when, what a
// bind sets, the sizes and entries, the quads, the bite mask and the shine grid.
#include "engine/render/texture.h"

#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "gui/widget.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/texture_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::GfxAddress;
using Platform::GfxBlendFactor;
using Platform::GfxColorOp;
using Platform::GfxFilter;
using Platform::GfxTexture;
using texturetest::WriteFilledPng;
using texturetest::WriteRgbaPng;

// The small picture as the decode buffer holds it: bottom row first, B, G,
// R, A.
// clang-format off
const std::vector<uint8_t> kSmallDecoded = {
    0, 0, 0, 255,       30, 30, 30, 255,    255, 0, 255, 255,
    255, 255, 255, 255, 128, 128, 128, 128, 0, 0, 0, 0,
    0, 0, 255, 255,     0, 255, 0, 255,     255, 0, 0, 255,
};
// clang-format on

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
        emptyTexture = FindEmptyTexture();
        texturetest::WriteSmallPicture("small.png");
    }
    // Unbinds first so no handle stays bound, and restores the default idle budget that some tests
    // set to 0, before releasing the device.
    void TearDown() override
    {
        g_renderDevice.SetTexture(0);
        g_renderDevice.SetIdlePictureBudget(RenderDevice::kIdlePictureBytes);
        g_renderDevice.Release();
    }

    // The stand-in the device made for textures with nothing uploaded: the
    // only texture that exists before a test uploads one.
    GfxTexture FindEmptyTexture() const
    {
        EXPECT_EQ(record.textures.size(), 1u);
        // record.textures is ordered, so begin() is the lowest handle; with nothing recorded 0 is
        // returned instead of dereferencing end().
        return record.textures.empty() ? 0 : record.textures.begin()->first;
    }

    // Fully transparent means every alpha byte, each fourth byte from offset 3, is zero; a handle
    // the record does not know counts as not transparent, and an empty pixel list counts as
    // transparent.
    bool IsTransparentTexture(GfxTexture texture) const
    {
        auto found = record.textures.find(texture);
        if (found == record.textures.end()) {
            return false;
        }
        for (size_t i = 3; i < found->second.pixels.size(); i += 4) {
            if (found->second.pixels[i] != 0) {
                return false;
            }
        }
        return true;
    }

    texturetest::PictureWorkspace workspace;
    FakeGfxRecord record;
    GfxTexture emptyTexture = 0;
};

// --- Upload and release --------------------------------------------------------------

TEST_F(TextureTest, APlainTextureUploadsTheDecodedPictureAtItsOwnSize)
{
    Texture texture;
    ASSERT_TRUE(texture.LoadImage("small.png"));
    ASSERT_TRUE(texture.Upload(false));
    EXPECT_TRUE(texture.IsUploaded());
    ASSERT_EQ(record.textures.size(), 2u);
    const FakeGfxRecord::Texture& uploaded = record.textures.rbegin()->second;
    EXPECT_EQ(uploaded.width, 3);
    EXPECT_EQ(uploaded.height, 3);
    EXPECT_TRUE(uploaded.hasAlpha);
    // A plain texture sends the buffer unchanged, 3 x 3 bottom row first in B, G, R, A, with no
    // padding.
    EXPECT_EQ(uploaded.pixels, kSmallDecoded);
}

TEST_F(TextureTest, RectangleTexturesArePaddedToPowersOfTwo)
{
    struct Case {
        int width;
        int height;
        int textureWidth;
        int textureHeight;
        bool uploads;
    };
    // Each side is rounded up to a power of two (300 to 512, 200 to 256, 5 to 8, 4 stays 4); a
    // side of 2 gives 0, and a texture size of 0 means the upload fails and no device texture is
    // made.
    const Case cases[] = {
        { 300, 200, 512, 256, true },
        { 3, 2, 4, 0, false }, // a side of 2 has no power-of-two size
        { 5, 4, 8, 4, true },
        { 2, 2, 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        WriteFilledPng("picture.png", c.width, c.height, 10, 20, 30, 255);
        RectangleTexture texture("picture.png", false);
        EXPECT_EQ(texture.GetRect(), Rect(0, 0, c.width, c.height));
        EXPECT_EQ(texture.GetTextureRect(), Rect(0, 0, c.textureWidth, c.textureHeight));
        const size_t before = record.textures.size();
        EXPECT_EQ(texture.Upload(true), c.uploads);
        EXPECT_EQ(record.textures.size(), before + (c.uploads ? 1 : 0));
        if (c.uploads) {
            // nextTexture - 1 is the handle the recording device handed out last, that is, this
            // upload's.
            const FakeGfxRecord::Texture& uploaded = record.textures.at(record.nextTexture - 1);
            EXPECT_EQ(uploaded.width, c.textureWidth);
            EXPECT_EQ(uploaded.height, c.textureHeight);
        }
        texture.Unload();
    }
}

TEST_F(TextureTest, ThePaddedUploadKeepsThePictureInTheLowerLeftCorner)
{
    RectangleTexture texture("small.png", false);
    ASSERT_TRUE(texture.Upload(true));
    const FakeGfxRecord::Texture& uploaded = record.textures.at(record.nextTexture - 1);
    ASSERT_EQ(uploaded.pixels.size(), 4u * 4u * 4u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Texels are row-major from the bottom row; the picture fills x and y below 3 in the
            // lower-left corner and every other texel stays all zero.
            const uint8_t* got = &uploaded.pixels[static_cast<size_t>((y * 4 + x) * 4)];
            std::vector<uint8_t> expected(4, 0);
            if (x < 3 && y < 3) {
                expected.assign(&kSmallDecoded[static_cast<size_t>((y * 3 + x) * 4)],
                    &kSmallDecoded[static_cast<size_t>((y * 3 + x) * 4 + 4)]);
            }
            EXPECT_EQ(std::vector<uint8_t>(got, got + 4), expected) << "texel " << x << ", " << y;
        }
    }
}

// Whatever is wrong with the file, the texture uploads nothing and binds the
// transparent stand-in, even though the decode buffer still holds a good
// picture decoded just before.
TEST_F(TextureTest, APictureThatCannotBeReadUploadsNothingAndDrawsNothing)
{
    const std::vector<uint8_t> good = imagetest::ReadBytes("small.png");
    imagetest::WriteBytes(
        "truncated.png", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2));
    std::vector<uint8_t> corrupt = good;
    // The first 40 bytes are kept, so the file still begins like the good one and fails only later
    // in the decode.
    for (size_t i = 40; i < corrupt.size(); ++i) {
        corrupt[i] = static_cast<uint8_t>(i * 7);
    }
    imagetest::WriteBytes("corrupt.png", corrupt);
    imagetest::WriteBytes("garbage.jpg", { 0xff, 0xd8, 0xff, 0x00, 0x01, 0x02 });
    imagetest::WriteBytes("cut.tga", { 0, 0, 2, 0, 0 });
    const char* const files[]
        = { "missing.png", "truncated.png", "corrupt.png", "garbage.jpg", "cut.tga", "small.bmp" };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // Decoded into the shared buffer just before each failing load, so a texture that wrongly
        // fell back on the buffer would upload this good picture.
        RectangleTexture previous("small.png", false);
        ASSERT_TRUE(previous.IsPictureDecoded());
        RectangleTexture texture;
        // LoadInfo only fills the sizes; the failed Load below leaves them at 3 x 3 but marks
        // nothing decoded.
        texture.LoadInfo("small.png"); // the sizes a resource entry knows
        EXPECT_FALSE(texture.Load(file));
        EXPECT_EQ(texture.GetRect(), Rect(0, 0, 3, 3));
        EXPECT_FALSE(texture.IsPictureDecoded());
        const size_t before = record.textures.size();
        EXPECT_FALSE(texture.Upload(true));
        EXPECT_FALSE(texture.IsUploaded());
        EXPECT_EQ(record.textures.size(), before);

        record.draws.clear();
        texture.Bind();
        texture.Draw(Point(0, 0));
        ASSERT_EQ(record.draws.size(), 1u);
        EXPECT_NE(record.draws[0].texture, 0u);
        EXPECT_TRUE(IsTransparentTexture(record.draws[0].texture));
    }
}

TEST_F(TextureTest, APictureOverwrittenByAnotherDecodeIsNotUploaded)
{
    WriteFilledPng("other.png", 4, 4, 1, 2, 3, 255);
    // Decoding other.png overwrites the shared buffer, so first no longer owns what the buffer
    // holds and must refuse to upload.
    RectangleTexture first("small.png", false);
    RectangleTexture second("other.png", false);
    EXPECT_FALSE(first.IsPictureDecoded());
    EXPECT_FALSE(first.Upload(false));
    EXPECT_NE(workspace.LogText().find("Ошибка UploadTexture"), std::string::npos);
    // Nothing decoded in between: the second may upload more than once.
    EXPECT_TRUE(second.Upload(false));
    EXPECT_TRUE(second.Upload(false));
    // other.png is filled with R 1, G 2, B 3 and the buffer holds B first, so the first uploaded
    // byte is 3.
    EXPECT_EQ(record.textures.at(record.nextTexture - 1).pixels[0], 3);
    // A picture written into the buffer by its owner may be uploaded.
    std::memset(workspace.Buffers().shared, 9, 4 * 4 * 4);
    first.GetPicture().width = 4;
    first.GetPicture().height = 4;
    first.MarkPictureDecoded();
    EXPECT_FALSE(second.IsPictureDecoded());
    EXPECT_TRUE(first.Upload(false));
    EXPECT_EQ(record.textures.at(record.nextTexture - 1).pixels[0], 9);
}

TEST_F(TextureTest, UploadReplacesTheDeviceTextureAndUnloadReleasesItForEveryCopy)
{
    RectangleTexture texture("small.png", false);
    ASSERT_TRUE(texture.Upload(false));
    // The second Upload releases this handle before making a new one, which the next check on
    // releasedTextures shows.
    const GfxTexture first = record.nextTexture - 1;
    ASSERT_TRUE(texture.Upload(false));
    const GfxTexture second = record.nextTexture - 1;
    EXPECT_EQ(record.releasedTextures, std::vector<GfxTexture> { first });

    // The copy shares the device texture, so an Unload through either releases it for both.
    RectangleTexture copy = texture;
    EXPECT_TRUE(copy.IsUploaded());
    texture.Bind();
    EXPECT_EQ(g_renderDevice.GetLastBoundTexture(), second);
    copy.Unload();
    EXPECT_FALSE(texture.IsUploaded());
    EXPECT_EQ(record.releasedTextures, (std::vector<GfxTexture> { first, second }));
    // The released handle is forgotten, so re-enabling textures cannot bring it back.
    EXPECT_EQ(g_renderDevice.GetLastBoundTexture(), 0u);
    texture.Unload();
    // The handle is already gone, so a second Unload releases nothing: the count stays at 2.
    EXPECT_EQ(record.releasedTextures.size(), 2u);
}

// The pixels of a picture read from its file that no frame has bound for a
// while are let go: the texture, and every copy, counts as uploaded still and
// reads its file again when next bound. A picture uploaded from elsewhere,
// and the texture bound last, stay; an unload forgets the file. The decode
// buffers' pixels go too once no picture is decoded for a while.
TEST_F(TextureTest, PicturesNoFrameDrewForAWhileAreLetGoAndReadAgainWhenBound)
{
    const auto frames = [](uint64_t count) {
        for (uint64_t i = 0; i < count; ++i) {
            g_renderDevice.EndFrame();
        }
    };
    // Nothing idle is kept.
    g_renderDevice.SetIdlePictureBudget(0);
    RectangleTexture idle;
    ASSERT_TRUE(idle.LoadAndUpload("small.png"));
    const GfxTexture idleHandle = record.nextTexture - 1;
    const std::vector<uint8_t> idlePixels = record.textures[idleHandle].pixels;
    RectangleTexture copy = idle;
    RectangleTexture drawn;
    ASSERT_TRUE(drawn.LoadAndUpload("small.png"));
    // Uploaded from a decode rather than through LoadAndUpload, so the device has no file to read
    // it back from and keeps it.
    RectangleTexture fromElsewhere("small.png", false);
    ASSERT_TRUE(fromElsewhere.Upload(true));
    const GfxTexture elsewhereHandle = record.nextTexture - 1;
    // kIdleTextureFrames makes a picture idle and kIdleSweepFrames lets a sweep run, so this many
    // frames are enough for idle to be let go.
    const uint64_t idleFrames = RenderDevice::kIdleTextureFrames + RenderDevice::kIdleSweepFrames;
    for (uint64_t i = 0; i < idleFrames; ++i) {
        // drawn is bound in every frame, so it never turns idle while idle and its copy do.
        drawn.Bind();
        g_renderDevice.EndFrame();
    }
    EXPECT_EQ(record.releasedTextures, std::vector<GfxTexture> { idleHandle });
    EXPECT_TRUE(idle.IsUploaded());
    EXPECT_TRUE(copy.IsUploaded());
    EXPECT_TRUE(fromElsewhere.IsUploaded());
    EXPECT_EQ(record.textures.count(elsewhereHandle), 1u);
    // No picture was decoded while those frames ran.
    RectangleTexture decoded;
    // A fresh decode into the buffer; after two sweep periods with no further decode the buffer's
    // pixels are let go and the picture no longer counts as decoded.
    decoded.Load("small.png");
    EXPECT_TRUE(decoded.IsPictureDecoded());
    frames(2 * RenderDevice::kIdleSweepFrames);
    EXPECT_FALSE(decoded.IsPictureDecoded());

    // Bound through the copy: the file is read again, the pixels the same.
    copy.Bind();
    const GfxTexture again = g_renderDevice.GetLastBoundTexture();
    ASSERT_NE(again, idleHandle);
    ASSERT_NE(again, emptyTexture);
    EXPECT_EQ(record.textures[again].pixels, idlePixels);
    EXPECT_TRUE(g_renderDevice.IsUploaded(idle));

    // The texture bound last stays, however long no frame binds anything.
    frames(idleFrames);
    EXPECT_TRUE(g_renderDevice.IsUploaded(idle));
    EXPECT_FALSE(g_renderDevice.IsUploaded(drawn));
    g_renderDevice.SetTexture(0);
    frames(RenderDevice::kIdleSweepFrames);
    EXPECT_FALSE(g_renderDevice.IsUploaded(idle));

    // Unloaded, the file is not read again: a bind draws nothing.
    idle.Unload();
    EXPECT_FALSE(copy.IsUploaded());
    copy.Bind();
    EXPECT_EQ(g_renderDevice.GetLastBoundTexture(), emptyTexture);
    drawn.Unload();
    fromElsewhere.Unload();
}

TEST_F(TextureTest, IdlePicturesAreKeptWithinTheBudgetAndTheLongestUnusedGoFirst)
{
    // Three idle pictures of 16 x 16 (1 KiB of pixels each) and room for two.
    WriteFilledPng("a.png", 16, 16, 255, 0, 0, 255);
    WriteFilledPng("b.png", 16, 16, 0, 255, 0, 255);
    WriteFilledPng("c.png", 16, 16, 0, 0, 255, 255);
    // Room for two: 2 * 16 * 16 * 4 = 2048 bytes, each picture being 1024.
    g_renderDevice.SetIdlePictureBudget(2 * 16 * 16 * 4);
    RectangleTexture a;
    RectangleTexture b;
    RectangleTexture c;
    RectangleTexture shown;
    ASSERT_TRUE(a.LoadAndUpload("a.png"));
    ASSERT_TRUE(b.LoadAndUpload("b.png"));
    ASSERT_TRUE(c.LoadAndUpload("c.png"));
    ASSERT_TRUE(shown.LoadAndUpload("small.png"));
    // Each bound once, a few frames apart: a is the longest unused, c the
    // last; then only `shown` is drawn.
    const auto frames = [&](uint64_t count) {
        for (uint64_t i = 0; i < count; ++i) {
            shown.Bind();
            g_renderDevice.EndFrame();
        }
    };
    // a, b and c are bound five frames apart, so a goes idle first; once the idle period has
    // passed, the sweep drops only as many as needed to fit the budget, the longest unused first.
    a.Bind();
    frames(5);
    b.Bind();
    frames(5);
    c.Bind();
    frames(RenderDevice::kIdleTextureFrames + RenderDevice::kIdleSweepFrames);
    EXPECT_FALSE(g_renderDevice.IsUploaded(a));
    EXPECT_TRUE(g_renderDevice.IsUploaded(b));
    EXPECT_TRUE(g_renderDevice.IsUploaded(c));
    // Within the budget nothing more goes, however long they stay idle.
    frames(10 * RenderDevice::kIdleSweepFrames);
    EXPECT_TRUE(g_renderDevice.IsUploaded(b));
    EXPECT_TRUE(g_renderDevice.IsUploaded(c));

    // a comes back and is left again: now b is the longest unused.
    a.Bind();
    EXPECT_TRUE(g_renderDevice.IsUploaded(a));
    frames(RenderDevice::kIdleTextureFrames + RenderDevice::kIdleSweepFrames);
    EXPECT_FALSE(g_renderDevice.IsUploaded(b));
    EXPECT_TRUE(g_renderDevice.IsUploaded(a));
    EXPECT_TRUE(g_renderDevice.IsUploaded(c));
    // The picture drawn every frame never counts as idle, whatever the budget.
    g_renderDevice.SetIdlePictureBudget(0);
    frames(RenderDevice::kIdleSweepFrames);
    EXPECT_FALSE(g_renderDevice.IsUploaded(a));
    EXPECT_FALSE(g_renderDevice.IsUploaded(c));
    EXPECT_TRUE(g_renderDevice.IsUploaded(shown));
    for (RectangleTexture* texture : { &a, &b, &c, &shown }) {
        texture->Unload();
    }
}

TEST_F(TextureTest, ATextureUploadedOnAnEarlierDeviceIsNotUploadedOnTheNext)
{
    RectangleTexture texture("small.png", false);
    ASSERT_TRUE(texture.Upload(false));
    const GfxTexture old = record.nextTexture - 1;
    FakeGfxRecord next;
    // A second Create replaces the device: the texture's handle belonged to the old one, so it is
    // not uploaded now, a bind does not reach the old handle, and the unload releases nothing on
    // the new record.
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(next), 1));
    EXPECT_FALSE(texture.IsUploaded());
    texture.Bind();
    EXPECT_NE(next.texture, old);
    texture.Unload();
    EXPECT_TRUE(next.releasedTextures.empty());
}

TEST_F(TextureTest, AFailedDeviceTextureIsLoggedAndLeavesTheTextureEmpty)
{
    RectangleTexture texture("small.png", false);
    // The recording device fails the next texture creation, so the upload has to fail and log.
    record.createTextureSucceeds = false;
    EXPECT_FALSE(texture.Upload(false));
    EXPECT_FALSE(texture.IsUploaded());
    EXPECT_NE(workspace.LogText().find("Ошибка UploadTexture"), std::string::npos);
}

TEST_F(TextureTest, UploadFreesOnlyAPixelCopyTheTextureOwnsAndOnlyWhenAsked)
{
    RectangleTexture texture("small.png", false);
    // KeepPixelCopy copies the decoded picture into memory the texture owns, so pixels is set.
    ASSERT_TRUE(texture.KeepPixelCopy());
    ASSERT_NE(texture.GetPicture().pixels, nullptr);
    // Upload(false) keeps the owned copy; Upload(true) frees it and leaves pixels null.
    texture.Upload(false);
    EXPECT_NE(texture.GetPicture().pixels, nullptr);
    texture.Upload(true);
    EXPECT_EQ(texture.GetPicture().pixels, nullptr);

    // A pixel copy adopted from someone else stays theirs.
    std::vector<uint8_t> theirs(3 * 3 * 4, 7);
    ASSERT_TRUE(texture.LoadImage("small.png"));
    // A copy of the picture record whose pixels point into the test's vector; SetInfo adopts it
    // without taking ownership, so Upload(true) must not free it.
    PictureRecord decoded = texture.GetPicture();
    decoded.pixels = theirs.data();
    RectangleTexture adopted;
    ASSERT_TRUE(adopted.SetInfo(decoded));
    EXPECT_EQ(adopted.GetRect(), Rect(0, 0, 3, 3));
    // 3 x 3 is padded to 4 x 4 on adoption, as for a decode.
    EXPECT_EQ(adopted.GetTextureRect(), Rect(0, 0, 4, 4));
    adopted.Upload(true);
    EXPECT_EQ(adopted.GetPicture().pixels, theirs.data());
}

TEST_F(TextureTest, SetInfoPadsThePictureInTheBuffer)
{
    Texture source;
    WriteFilledPng("wide.png", 5, 3, 1, 2, 3, 255);
    ASSERT_TRUE(source.LoadImage("wide.png"));
    RectangleTexture texture;
    // SetInfo pads a plain texture's 5 x 3 picture to 8 x 4 inside the buffer before any upload.
    ASSERT_TRUE(texture.SetInfo(source.GetPicture()));
    EXPECT_EQ(texture.GetRect(), Rect(0, 0, 5, 3));
    EXPECT_EQ(texture.GetTextureRect(), Rect(0, 0, 8, 4));
    ASSERT_TRUE(texture.Upload(false));
    const FakeGfxRecord::Texture& uploaded = record.textures.at(record.nextTexture - 1);
    EXPECT_EQ(uploaded.width, 8);
    // Offset 4 * 4 + 3 is the alpha of texel 4 on the bottom row, inside the 5 wide picture; 4 * 5
    // + 3 is texel 5, the first of the padding.
    EXPECT_EQ(uploaded.pixels[4 * 4 + 3], 255); // the picture
    EXPECT_EQ(uploaded.pixels[4 * 5 + 3], 0); // the padding beside it
}

// --- Binding ---------------------------------------------------------------------------

TEST_F(TextureTest, BindAppliesTheTexturesSamplingStatesAndLeavesOtherValuesAlone)
{
    // Filter 0 is point and 1 linear, address 0 wrap and 1 clamp, colour op 1 modulate and 0 add;
    // values outside those leave the stage as it was and issue no set call.
    struct Case {
        const char* what;
        int filter;
        int address;
        int colorOp;
        GfxFilter wantFilter;
        GfxAddress wantAddress;
        GfxColorOp wantOp;
        bool setsFilter;
        bool setsAddress;
    };
    // Each case follows a bind of a linear, clamped, adding texture.
    const Case cases[] = {
        { "defaults", 0, 0, 1, GfxFilter::Point, GfxAddress::Wrap, GfxColorOp::Modulate, true, true },
        { "linear clamped add", 1, 1, 0, GfxFilter::Linear, GfxAddress::Clamp, GfxColorOp::Add, true, true },
        { "unknown values keep the stage's", 2, -1, 5, GfxFilter::Linear, GfxAddress::Clamp, GfxColorOp::Add,
            false, false },
    };
    RectangleTexture before("small.png", false);
    before.SetFilter(1);
    before.SetAddressMode(1);
    before.SetColorOp(0);
    ASSERT_TRUE(before.Upload(false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Binding before each case leaves the stage linear, clamped and adding, which is what the
        // unknown values in the third case must keep.
        before.Bind();
        RectangleTexture texture = before;
        texture.SetFilter(c.filter);
        texture.SetAddressMode(c.address);
        texture.SetColorOp(c.colorOp);
        // The set counters are read before the bind, so the difference shows whether the bind
        // issued a filter or address call at all.
        const int filterSets = record.filterSets;
        const int addressSets = record.addressSets;
        texture.Bind();
        EXPECT_EQ(record.texture, record.nextTexture - 1);
        EXPECT_EQ(g_renderDevice.GetLastBoundTexture(), record.nextTexture - 1);
        EXPECT_EQ(record.filter, c.wantFilter);
        EXPECT_EQ(record.address, c.wantAddress);
        EXPECT_EQ(record.colorOp, c.wantOp);
        EXPECT_EQ(record.filterSets - filterSets, c.setsFilter ? 1 : 0);
        EXPECT_EQ(record.addressSets - addressSets, c.setsAddress ? 1 : 0);
    }
}

TEST_F(TextureTest, BindAlphaTakesTheColourFromTheVerticesAndBindGivesItBack)
{
    struct Case {
        int filter;
        GfxFilter want;
    };
    const Case cases[] = { { 0, GfxFilter::Point }, { 1, GfxFilter::Linear }, { 3, GfxFilter::Linear } };
    RectangleTexture texture("small.png", false);
    ASSERT_TRUE(texture.Upload(false));
    for (const Case& c : cases) {
        texture.SetFilter(c.filter);
        texture.SetAddressMode(1);
        texture.SetColorOp(0);
        texture.Bind();
        const int addressSets = record.addressSets;
        // BindAlpha switches the colour op to the vertex colour through the texture's alpha and
        // keeps the filter, without touching the address mode.
        texture.BindAlpha();
        EXPECT_EQ(record.texture, record.nextTexture - 1);
        EXPECT_EQ(record.colorOp, GfxColorOp::VertexColorAlpha);
        EXPECT_EQ(record.filter, c.want) << "filter " << c.filter;
        EXPECT_EQ(record.addressSets, addressSets);
        // A texture that leaves the colour operation unchanged still takes
        // its colour from the texture again, with the stage's operation.
        texture.SetColorOp(9);
        texture.Bind();
        EXPECT_EQ(record.colorOp, GfxColorOp::Add);
    }
    // BindAlpha on an uploaded texture logs nothing.
    EXPECT_EQ(workspace.LogText().find("BindAlpha"), std::string::npos);
}

TEST_F(TextureTest, BindingATextureWithNothingUploadedDrawsNothingAndBindAlphaSaysSo)
{
    RectangleTexture texture("small.png", false);
    // The name shows in BindAlpha's log line with a '#' before it.
    texture.SetName("Glow");
    texture.Bind();
    EXPECT_EQ(record.texture, emptyTexture);
    EXPECT_TRUE(IsTransparentTexture(emptyTexture));
    EXPECT_EQ(workspace.LogText().find("Ошибка"), std::string::npos);

    texture.BindAlpha();
    EXPECT_EQ(record.texture, emptyTexture);
    const std::string log = workspace.LogText();
    EXPECT_NE(log.find("Ошибка BindAlpha"), std::string::npos) << log;
    EXPECT_NE(log.find("#Glow"), std::string::npos) << log;
    // Switching textures off and on brings back the stand-in, not a picture.
    g_renderDevice.EnableTexture(false);
    g_renderDevice.EnableTexture(true);
    EXPECT_EQ(record.texture, emptyTexture);
}

// --- Entries of resource files -------------------------------------------------------

struct EntryCase {
    // Whether CreateFromXml returns a texture, and the filter, bite mask flag and alpha limit it
    // must carry.
    const char* xml;
    bool created;
    int filter;
    bool biteMask;
    int alphaLimit;
};

TEST_F(TextureTest, RectangleTextureEntriesReadTheirAttributesAndSizesOnly)
{
    WriteFilledPng("pic.png", 300, 200, 1, 2, 3, 255);
    // No path means no texture. In these cases filter is 1 when the attribute is absent or exactly
    // 'bilinear' and 0 for any other value; biteMask is set only by exactly 'true'.
    const EntryCase cases[] = {
        { "<texture2D/>", false, 0, false, 0 },
        { "<texture2D path='pic.png'/>", true, 1, false, 0 },
        { "<texture2D path='pic.png' filter='nearest'/>", true, 0, false, 0 },
        { "<texture2D path='pic.png' filter='bilinear'/>", true, 1, false, 0 },
        { "<texture2D path='pic.png' filter='NEAREST'/>", true, 0, false, 0 },
        { "<texture2D path='pic.png' filter='linear'/>", true, 0, false, 0 },
        { "<texture2D path='pic.png' biteMask='true' alphaLimit='128'/>", true, 1, true, 128 },
        { "<texture2D path='pic.png' biteMask='True'/>", true, 1, false, 0 },
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.xml);
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(c.xml), tinyxml2::XML_SUCCESS);
        std::unique_ptr<RectangleTexture> texture = RectangleTexture::CreateFromXml(document.RootElement());
        ASSERT_EQ(texture != nullptr, c.created);
        if (!texture) {
            continue;
        }
        EXPECT_EQ(texture->GetFilter(), c.filter);
        EXPECT_EQ(texture->IsBiteMaskWanted(), c.biteMask);
        EXPECT_EQ(texture->GetAlphaLimit(), c.alphaLimit);
        EXPECT_EQ(texture->GetRect(), Rect(0, 0, 300, 200));
        EXPECT_EQ(texture->GetTextureRect(), Rect(0, 0, 512, 256));
        EXPECT_TRUE(texture->GetPicture().rectangle);
        EXPECT_FALSE(texture->HasBiteMask());
        // An entry reads only the picture's sizes, so nothing is decoded and the upload fails.
        EXPECT_FALSE(texture->Upload(false)) << "only the sizes were read";
    }
}

TEST_F(TextureTest, TextureEntriesArePointFilteredUnlessTheySayOtherwise)
{
    // A plain texture entry also needs a path; without a filter attribute it is point filtered,
    // with colour op 1 and address mode 0.
    const EntryCase cases[] = {
        { "<texture filter='bilinear'/>", false, 0, false, 0 },
        { "<texture path='pic.png'/>", true, 0, false, 0 },
        { "<texture path='pic.png' filter='NEAREST'/>", true, 0, false, 0 },
        { "<texture path='pic.png' filter='nearest'/>", true, 1, false, 0 },
        { "<texture path='pic.png' filter='bilinear'/>", true, 1, false, 0 },
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.xml);
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(c.xml), tinyxml2::XML_SUCCESS);
        std::unique_ptr<Texture> texture = Texture::CreateFromXml(document.RootElement());
        ASSERT_EQ(texture != nullptr, c.created);
        if (texture) {
            EXPECT_EQ(texture->GetFilter(), c.filter);
            EXPECT_EQ(texture->GetColorOp(), 1);
            EXPECT_EQ(texture->GetAddressMode(), 0);
        }
    }
}

// --- Quads -------------------------------------------------------------------------------

TEST_F(TextureTest, QuadsCoverTheTextureOrThePicture)
{
    WriteFilledPng("pic.png", 300, 200, 1, 2, 3, 255);
    RectangleTexture texture("pic.png", false);
    struct Case {
        const char* what;
        void (*draw)(const RectangleTexture&);
        float x0, y0, x1, y1, u1, v1;
    };
    // Draw spans the whole 512 x 256 texture from its point with u and v 0.999 at the far corner;
    // DrawLeftPart 0.5 covers half the 300 wide picture, 150, so u is 150 / 512, at the full
    // texture height of 256.
    const Case cases[] = {
        { "Draw", [](const RectangleTexture& t) { t.Draw(Point(10, 20)); }, 10, 20, 522, 276, 0.999f,
            0.999f },
        { "DrawPart",
            [](const RectangleTexture& t) { t.DrawPart(Point(1, 2), 0.0f, 0.5f, 0.0f, 0.25f, 0.5f); }, 1, 2,
            1 + 511, 2 + 255, 0.5f, 0.25f },
        { "DrawLeftPart", [](const RectangleTexture& t) { t.DrawLeftPart(Point(4, 5), 0.5f); }, 4, 5, 4 + 150,
            5 + 256, 150.0f / 512.0f, 1.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record.draws.clear();
        c.draw(texture);
        ASSERT_EQ(record.draws.size(), 1u);
        const std::vector<Platform::GfxVertex>& v = record.draws[0].vertices;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_FLOAT_EQ(v[0].x, c.x0);
        EXPECT_FLOAT_EQ(v[0].y, c.y0);
        EXPECT_FLOAT_EQ(v[3].x, c.x1);
        EXPECT_FLOAT_EQ(v[3].y, c.y1);
        EXPECT_FLOAT_EQ(v[3].u, c.u1);
        EXPECT_FLOAT_EQ(v[3].v, c.v1);
    }
    // The fill of a bar disappears with the alpha.
    record.draws.clear();
    // At alpha 0 DrawLeftPart issues no draw at all.
    g_renderDevice.SetAlphaByte(0);
    texture.DrawLeftPart(Point(0, 0), 1.0f);
    g_renderDevice.SetAlphaByte(255);
    EXPECT_TRUE(record.draws.empty());
}

TEST_F(TextureTest, DrawAtMovesTheWorldForOneDrawOnly)
{
    RectangleTexture texture("small.png", false);
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    // DrawAt must leave the world stack depth and transform as they were; entries 12 and 13 of the
    // recorded world matrix hold its x and y translation.
    const size_t depth = g_renderDevice.GetMatrixStackDepth(RenderDevice::World);
    const glm::mat4 before = g_renderDevice.GetTransform(RenderDevice::World);
    texture.DrawAt(7.5f, -3.0f);
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_FLOAT_EQ(record.draws[0].world[12], before[3][0] + 7.5f);
    EXPECT_FLOAT_EQ(record.draws[0].world[13], before[3][1] - 3.0f);
    EXPECT_FLOAT_EQ(record.draws[0].vertices[0].x, 0.0f);
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), depth);
    EXPECT_EQ(g_renderDevice.GetTransform(RenderDevice::World), before);
}

// --- The bite mask -------------------------------------------------------------------

TEST_F(TextureTest, APixelBelongsToTheMaskWhenItsAlphaIsAboveTheLimit)
{
    const uint8_t alphas[] = { 0, 1, 127, 128, 129, 254, 255 };
    struct Case {
        int limit;
        const char* expected; // one character a pixel
    };
    // A pixel is in the mask when its alpha is strictly above the limit: limit 128 takes 129, 254
    // and 255; limit 255 takes none and limit -1 takes every pixel, alpha 0 included.
    const Case cases[] = {
        { 0, "0111111" },
        { 128, "0000111" },
        { 254, "0000001" },
        { 255, "0000000" },
        { -1, "1111111" },
    };
    std::vector<uint8_t> pixels;
    for (uint8_t a : alphas) {
        pixels.insert(pixels.end(), { 255, 255, 255, a });
    }
    // Three identical rows of the seven alphas; row 1 is tested, so the row order does not matter.
    WriteRgbaPng("alphas.png", 7, 3, [&] {
        std::vector<uint8_t> rows;
        for (int y = 0; y < 3; ++y) {
            rows.insert(rows.end(), pixels.begin(), pixels.end());
        }
        return rows;
    }());
    for (const Case& c : cases) {
        RectangleTexture texture;
        texture.SetBiteMaskWanted(true);
        texture.SetAlphaLimit(c.limit);
        ASSERT_TRUE(texture.Load("alphas.png"));
        ASSERT_TRUE(texture.HasBiteMask());
        std::string got;
        for (int x = 0; x < 7; ++x) {
            got += texture.HitTest(Point(x, 1)) ? '1' : '0';
        }
        EXPECT_EQ(got, c.expected) << "alpha limit " << c.limit;
    }
}

TEST_F(TextureTest, HitTestReadsThePictureFromItsLowerLeftCorner)
{
    // 10 x 3, two bytes a mask row: only the upper-left and the lower-right
    // pixels are opaque.
    std::vector<uint8_t> pixels(10 * 3 * 4, 0);
    // Offset 3 is the alpha of the top row's first pixel; (2 * 10 + 9) * 4 + 3 is that of the
    // bottom row's last.
    pixels[3] = 255; // top row, x 0
    pixels[(2 * 10 + 9) * 4 + 3] = 255; // bottom row, x 9
    WriteRgbaPng("corners.png", 10, 3, pixels);
    RectangleTexture texture("corners.png", true);
    // 10 x 3 pads to 16 x 4; HitTest counts y from the lower-left, so the top-row pixel is (0, 2)
    // and the bottom-right one (9, 0).
    ASSERT_EQ(texture.GetTextureRect(), Rect(0, 0, 16, 4));
    struct Case {
        Point p;
        bool hit;
    };
    const Case cases[] = {
        { Point(0, 2), true },
        { Point(9, 0), true },
        { Point(0, 0), false },
        { Point(8, 0), false },
        { Point(10, 0), false },
        { Point(-1, 2), false },
        { Point(0, 3), false },
        { Point(9, -1), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texture.HitTest(c.p), c.hit) << "(" << c.p.x << ", " << c.p.y << ")";
    }
    // Copies share the mask, and it outlives the original's release of it.
    RectangleTexture copy = texture;
    texture.FreeBiteMask();
    EXPECT_FALSE(texture.HitTest(Point(0, 2)));
    EXPECT_TRUE(copy.HitTest(Point(0, 2)));
}

TEST_F(TextureTest, NoMaskIsBuiltUnlessWantedAndNoneFromAPictureThatIsGone)
{
    // No mask without SetBiteMaskWanted, none from a file that fails to load, and none when
    // another decode has overwritten the buffer before BuildBiteMask runs.
    RectangleTexture plain("small.png", false);
    EXPECT_FALSE(plain.HasBiteMask());
    EXPECT_FALSE(plain.HitTest(Point(0, 1)));

    RectangleTexture failed("missing.png", true);
    EXPECT_FALSE(failed.HasBiteMask());

    RectangleTexture late("small.png", false);
    WriteFilledPng("other.png", 4, 4, 0, 0, 0, 255);
    RectangleTexture other("other.png", false);
    EXPECT_FALSE(late.BuildBiteMask());
    EXPECT_FALSE(late.HasBiteMask());
}

// A mask picture loaded through a texture, read by a widget.
class MaskedWidget : public Widget {
public:
    MaskedWidget(const Rect& rect, const GUI::HitMask* mask)
        : Widget("masked", rect)
    {
        m_hitMask = mask;
        // Threshold 200 for the widget: the cases below show a value of 200 missing and 201
        // hitting.
        m_maskThreshold = 200;
    }
};

TEST_F(TextureTest, AKeptPixelCopyServesAsAWidgetsHitMask)
{
    // The widget reads the first byte of a pixel (blue): 3 x 3, top row
    // blue 255, 0, 201; middle row 0, 200, 255; bottom row 0.
    WriteRgbaPng("mask.png", 3, 3,
        { 0, 0, 255, 255, 0, 0, 0, 255, 0, 0, 201, 255, 0, 0, 0, 255, 0, 0, 200, 255, 0, 0, 255, 255, 0, 0, 0,
            255, 0, 0, 0, 255, 0, 0, 0, 255 });
    RectangleTexture mask("mask.png", false);
    ASSERT_TRUE(mask.KeepPixelCopy());
    WriteFilledPng("other.png", 4, 4, 0, 0, 0, 255);
    RectangleTexture other("other.png", false); // the decode buffer moves on
    // The view takes the picture's padded size, 4 x 4, not the 3 x 3 of the file.
    const GUI::HitMask view = GUI::HitMask::Of(mask.GetPicture());
    EXPECT_EQ(view.width, 4);
    EXPECT_EQ(view.height, 4);
    MaskedWidget widget(Rect(100, 50, 10, 10), &view);
    struct Case {
        Point p;
        bool hit;
    };
    const Case cases[] = {
        { Point(100, 52), true },
        { Point(101, 52), false },
        { Point(102, 52), true },
        { Point(100, 51), false },
        { Point(101, 51), false },
        { Point(102, 51), true },
        { Point(103, 51), false },
        { Point(102, 50), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(widget.HitTest(c.p), c.hit) << "(" << c.p.x << ", " << c.p.y << ")";
    }
    // The mask picture is no longer in the buffer; the copy already kept stays.
    EXPECT_FALSE(mask.KeepPixelCopy());
    EXPECT_TRUE(widget.HitTest(Point(100, 52)));
    // An empty picture record gives a mask whose value at (0, 0) is 0.
    EXPECT_EQ(GUI::HitMask::Of(PictureRecord()).ValueAt(0, 0), 0);
}

// --- The shine grid ------------------------------------------------------------------

class TextureGridTest : public TextureTest {
protected:
    // The 300 x 200 picture is uploaded padded to 512 x 256; clearing the draws after setting the
    // blend mode makes draws[0] the grid's own base quad.
    void SetUp() override
    {
        TextureTest::SetUp();
        WriteFilledPng("pic.png", 300, 200, 10, 20, 30, 255);
        texture = std::make_unique<RectangleTexture>("pic.png", false);
        ASSERT_TRUE(texture->Upload(true));
        handle = record.nextTexture - 1;
        g_renderDevice.SetBlendMode(0);
        record.draws.clear();
    }

    // The quad whose lower-left corner is at (x, y); null when none.
    const FakeGfxRecord::Draw* QuadAt(float x, float y) const
    {
        // Index 0 is the base picture, drawn first, so the search starts at 1 and looks only at
        // band cells.
        for (size_t i = 1; i < record.draws.size(); ++i) {
            const Platform::GfxVertex& v = record.draws[i].vertices[0];
            if (std::fabs(v.x - x) < 0.01f && std::fabs(v.y - y) < 0.01f) {
                return &record.draws[i];
            }
        }
        return nullptr;
    }

    static std::vector<int> CornerAlphas(const FakeGfxRecord::Draw& draw)
    {
        std::vector<int> alphas;
        for (const Platform::GfxVertex& v : draw.vertices) {
            // Alpha sits in the top byte of the packed vertex colour, as 0xff0a141e in the last
            // test shows.
            alphas.push_back(static_cast<int>(v.color >> 24));
        }
        return alphas;
    }

    std::unique_ptr<RectangleTexture> texture;
    GfxTexture handle = 0;
};

TEST_F(TextureGridTest, TheTextureIsDrawnOnceAndTheBandIsAddedInItsColour)
{
    // 5 x 5 cells, band 10, progress 0.15, strength 130, white, starting from the lower-left.
    g_renderDevice.DrawTextureGrid(*texture, 5, 5, 10.0f, 0.15f, 130, Color(255, 255, 255), true);
    ASSERT_GE(record.draws.size(), 2u);
    const FakeGfxRecord::Draw& base = record.draws[0];
    EXPECT_EQ(base.texture, handle);
    EXPECT_EQ(base.colorOp, GfxColorOp::Modulate);
    EXPECT_EQ(base.destination, GfxBlendFactor::InvSrcAlpha);
    EXPECT_FLOAT_EQ(base.vertices[3].x, 512.0f);
    EXPECT_FLOAT_EQ(base.vertices[3].y, 256.0f);
    for (size_t i = 1; i < record.draws.size(); ++i) {
        EXPECT_EQ(record.draws[i].texture, handle);
        EXPECT_EQ(record.draws[i].colorOp, GfxColorOp::VertexColorAlpha);
        EXPECT_EQ(record.draws[i].source, GfxBlendFactor::SrcAlpha);
        EXPECT_EQ(record.draws[i].destination, GfxBlendFactor::One);
    }
    EXPECT_EQ(record.destination, GfxBlendFactor::InvSrcAlpha) << "normal blending afterwards";
    // Cell (1, 0) covers x 60..120, y 0..40 and its share of the texture.
    const FakeGfxRecord::Draw* cell = QuadAt(60.0f, 0.0f);
    ASSERT_NE(cell, nullptr);
    EXPECT_FLOAT_EQ(cell->vertices[3].x, 120.0f);
    EXPECT_FLOAT_EQ(cell->vertices[3].y, 40.0f);
    EXPECT_FLOAT_EQ(cell->vertices[0].u, 300.0f / 512.0f / 5.0f);
    EXPECT_FLOAT_EQ(cell->vertices[3].u, 300.0f / 512.0f * 2.0f / 5.0f);
    EXPECT_FLOAT_EQ(cell->vertices[3].v, 200.0f / 256.0f / 5.0f);
}

TEST_F(TextureGridTest, TheBandRunsAlongTheDiagonalOfTheDirection)
{
    // Band 10 over 5 x 5 cells: t(k) = 10 p - k / 2. At p = 0.15 only the
    // diagonal k = 2 is lit (t = 0.5, full strength); at p = 0.125 the
    // diagonals 1 and 2 are lit at sin(pi / 4): int(130 x 0.7071) = 91.
    struct Case {
        const char* what;
        float progress;
        bool direction;
        float x;
        float y;
        std::vector<int> alphas; // lower-left, lower-right, upper-left, upper-right
    };
    // With direction false the band starts at the upper-left, so the top row of cells, y 160, is
    // lit first.
    const Case cases[] = {
        { "first cell, lit at its far corner", 0.15f, true, 0, 0, { 0, 0, 0, 130 } },
        { "second cell, lit across", 0.15f, true, 60, 0, { 0, 130, 130, 0 } },
        { "cell above the first", 0.15f, true, 0, 40, { 0, 130, 130, 0 } },
        { "diagonal 2, lit at its near corner", 0.15f, true, 60, 40, { 130, 0, 0, 0 } },
        { "half strength", 0.125f, true, 0, 0, { 0, 91, 91, 91 } },
        { "upper-left cell, lit at its lower-right", 0.15f, false, 0, 160, { 0, 130, 0, 0 } },
        { "two cells lower, lit at its upper-left", 0.15f, false, 0, 80, { 0, 0, 130, 0 } },
        { "below it, lit across the other way", 0.15f, false, 0, 120, { 130, 0, 0, 130 } },
        { "right of it", 0.15f, false, 60, 160, { 130, 0, 0, 130 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record.draws.clear();
        g_renderDevice.DrawTextureGrid(
            *texture, 5, 5, 10.0f, c.progress, 130, Color(255, 255, 255), c.direction);
        const FakeGfxRecord::Draw* cell = QuadAt(c.x, c.y);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(CornerAlphas(*cell), c.alphas);
    }
    // Dark cells are not drawn at all: at p = 0.15 the lit diagonals touch
    // the cells with i + j in 0..2, six of them, after the picture itself.
    record.draws.clear();
    g_renderDevice.DrawTextureGrid(*texture, 5, 5, 10.0f, 0.15f, 130, Color(255, 255, 255), true);
    // One base quad plus the cells with i + j of 0, 1 or 2: 1 + 2 + 3 = 6.
    EXPECT_EQ(record.draws.size(), 1u + 6u);
}

TEST_F(TextureGridTest, TheCornersTakeTheColourAndTheStrengthIsAByte)
{
    // Strength 400 comes out as a full byte, alpha 0xff, at the lit corner; the colour's own alpha
    // 0 is ignored, and its 10, 20, 30 become 0a, 14, 1e, while the dark corner keeps alpha 0.
    g_renderDevice.DrawTextureGrid(*texture, 5, 5, 10.0f, 0.15f, 400, Color(10, 20, 30, 0), true);
    const FakeGfxRecord::Draw* cell = QuadAt(60.0f, 0.0f);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->vertices[1].color, 0xff0a141eu);
    EXPECT_EQ(cell->vertices[0].color, 0x000a141eu);
}

} // namespace
