// Pictures read ahead of their first draw: the reading thread decodes what
// the drawing thread would, the end of a frame or the first bind uploads it
// once, and a picture it cannot read is read and reported at the bind.
#include "engine/render/image_loader.h"
#include "engine/render/picture_read_ahead.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/texture_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::GfxTexture;

class ReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
        texturetest::WriteSmallPicture("small.png");
        texturetest::WriteFilledPng("wide.png", 5, 3, 10, 20, 30, 255);
    }
    void TearDown() override
    {
        // Its files are in this test's folder.
        reader().WaitIdle();
        g_renderDevice.SetTexture(0);
        g_renderDevice.SetIdlePictureBudget(RenderDevice::kIdlePictureBytes);
        g_renderDevice.Release();
    }

    static PictureReadAhead& reader() { return g_renderDevice.GetPictureReadAhead(); }

    // The device texture a bind of the texture reaches.
    GfxTexture Bound(const Texture& texture)
    {
        texture.Bind();
        return g_renderDevice.GetLastBoundTexture();
    }

    // The pixels an upload at once gives the file.
    std::vector<uint8_t> PixelsLoadedAtOnce(const std::string& path, bool rectangle)
    {
        std::unique_ptr<Texture> texture = rectangle ? std::make_unique<RectangleTexture>() : std::make_unique<Texture>();
        EXPECT_TRUE(texture->LoadAndUpload(path));
        const std::vector<uint8_t> pixels = record.textures[Bound(*texture)].pixels;
        texture->Unload();
        return pixels;
    }

    size_t Uploads() const { return record.textures.size() + record.releasedTextures.size(); }

    texturetest::PictureWorkspace workspace;
    FakeGfxRecord record;
};

// The thread decodes as the drawing thread does, padded for rectangle
// textures or not; a key asks once until its picture is taken, and a file it
// cannot read gives nothing, without a word in the log.
TEST_F(ReadAheadTest, TheThreadReadsAsTheDrawingThreadDoes)
{
    struct Case {
        const char* path;
        bool pad;
        int width, height, pictureWidth, pictureHeight;
    };
    const Case cases[] = {
        { "wide.png", false, 5, 3, 5, 3 },
        { "wide.png", true, 8, 4, 5, 3 },
        { "small.png", true, 4, 4, 3, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.pad ? " padded" : ""));
        int key = 0;
        EXPECT_TRUE(reader().Ask(&key, c.path, c.pad, true));
        EXPECT_FALSE(reader().Ask(&key, c.path, c.pad, true)) << "asked once";
        reader().WaitIdle();
        EXPECT_EQ(reader().Ready(8), std::vector<PictureReadAhead::Key> { &key });
        const std::unique_ptr<ReadAheadPicture> picture = reader().Take(&key);
        ASSERT_TRUE(picture != nullptr);
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        EXPECT_EQ(picture->pictureWidth, c.pictureWidth);
        EXPECT_EQ(picture->pictureHeight, c.pictureHeight);
        EXPECT_EQ(std::vector<uint8_t>(picture->Pixels(), picture->Pixels() + picture->Bytes()),
            PixelsLoadedAtOnce(c.path, c.pad));
        EXPECT_FALSE(reader().IsAsked(&key)) << "taken, forgotten";
        EXPECT_TRUE(reader().Take(&key) == nullptr);
    }

    // One asked for a later upload waits for Take alone.
    int later = 0;
    ASSERT_TRUE(reader().Ask(&later, "wide.png", false, false));
    reader().WaitIdle();
    EXPECT_TRUE(reader().Ready(8).empty());
    EXPECT_TRUE(reader().Take(&later) != nullptr);

    int missing = 0;
    ASSERT_TRUE(reader().Ask(&missing, "missing.png", true, true));
    reader().WaitIdle();
    EXPECT_TRUE(reader().Take(&missing) == nullptr);
    EXPECT_EQ(workspace.LogText().find("missing.png"), std::string::npos) << workspace.LogText();

    int forgotten = 0;
    ASSERT_TRUE(reader().Ask(&forgotten, "wide.png", false, true));
    reader().Forget(&forgotten);
    reader().WaitIdle();
    EXPECT_TRUE(reader().Ready(8).empty());
    EXPECT_TRUE(reader().Take(&forgotten) == nullptr);
}

// A picture the device let go, read ahead, is back on the device at the end
// of the next frame with the pixels it had, before anything binds it; the
// first bind then reads and uploads nothing.
TEST_F(ReadAheadTest, APictureLetGoAndReadAheadIsBackBeforeTheFirstBind)
{
    g_renderDevice.SetIdlePictureBudget(0);
    RectangleTexture texture;
    ASSERT_TRUE(texture.LoadAndUpload("small.png"));
    const std::vector<uint8_t> pixels = record.textures[Bound(texture)].pixels;
    g_renderDevice.SetTexture(0);
    for (uint64_t i = 0; i < RenderDevice::kIdleTextureFrames + RenderDevice::kIdleSweepFrames; ++i) {
        g_renderDevice.EndFrame();
    }
    ASSERT_FALSE(g_renderDevice.IsUploaded(texture));
    ASSERT_TRUE(texture.IsUploadDeferred());

    texture.ReadAhead();
    reader().WaitIdle();
    EXPECT_FALSE(g_renderDevice.IsUploaded(texture)) << "uploaded by the drawing thread only";
    g_renderDevice.EndFrame();
    ASSERT_TRUE(g_renderDevice.IsUploaded(texture));
    EXPECT_FALSE(texture.IsUploadDeferred());

    const size_t uploads = Uploads();
    const GfxTexture handle = Bound(texture);
    EXPECT_EQ(Uploads(), uploads) << "the bind loads nothing again";
    EXPECT_EQ(record.textures[handle].pixels, pixels);
    EXPECT_EQ(texture.GetRect(), Rect(0, 0, 3, 3));
    EXPECT_EQ(texture.GetTextureRect(), Rect(0, 0, 4, 4));
    g_renderDevice.EndFrame();
    EXPECT_EQ(Uploads(), uploads) << "nor the end of a frame";

    // Asking again for a picture on the device does nothing.
    texture.ReadAhead();
    EXPECT_FALSE(reader().IsAsked(&texture));
    texture.Unload();
}

// An upload put off till the first draw and read ahead: whether the thread
// is done or not, the first bind (through any copy) gets the pixels an
// upload at once gives, and the picture is uploaded once however frames and
// binds follow.
TEST_F(ReadAheadTest, ADeferredUploadReadAheadIsUploadedOnceWhoeverComesFirst)
{
    const std::vector<uint8_t> pixels = PixelsLoadedAtOnce("wide.png", true);
    enum class First { Bind, BindWhenRead, FrameWhenRead, CopyBindsWhenRead };
    for (First first : { First::Bind, First::BindWhenRead, First::FrameWhenRead, First::CopyBindsWhenRead }) {
        SCOPED_TRACE(static_cast<int>(first));
        RectangleTexture texture;
        texture.LoadInfo("wide.png");
        const size_t uploads = Uploads();
        texture.DeferUpload("wide.png");
        texture.ReadAhead();
        EXPECT_EQ(Uploads(), uploads);
        if (first != First::Bind) {
            reader().WaitIdle();
        }
        GfxTexture handle = 0;
        if (first == First::FrameWhenRead) {
            g_renderDevice.EndFrame();
            EXPECT_EQ(Uploads(), uploads + 1);
        } else if (first == First::CopyBindsWhenRead) {
            const RectangleTexture copy = texture;
            handle = Bound(copy);
        }
        if (handle == 0) {
            handle = Bound(texture);
        }
        EXPECT_EQ(record.textures[handle].pixels, pixels);
        EXPECT_EQ(texture.GetTextureRect(), Rect(0, 0, 8, 4));
        reader().WaitIdle();
        g_renderDevice.EndFrame();
        g_renderDevice.EndFrame();
        EXPECT_EQ(Bound(texture), handle);
        EXPECT_EQ(Uploads(), uploads + 1) << "loaded once";
        texture.Unload();
    }
}

// A picture read ahead goes to the device from the reading thread's pages:
// the shared decode buffer keeps the picture another texture decoded there,
// which that texture can still upload. A rectangle texture that builds a
// bite mask takes the picture into the buffer, and gets its mask.
TEST_F(ReadAheadTest, APictureReadAheadIsUploadedWithoutTheSharedDecodeBuffer)
{
    const std::vector<uint8_t> wide = PixelsLoadedAtOnce("wide.png", true);
    const std::vector<uint8_t> small = PixelsLoadedAtOnce("small.png", false);
    struct Case {
        const char* name;
        bool rectangle;
        bool biteMask;
    };
    for (const Case& c : { Case { "texture", false, false }, Case { "rectangle texture", true, false },
             Case { "rectangle texture with a bite mask", true, true } }) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Texture> texture
            = c.rectangle ? std::make_unique<RectangleTexture>() : std::make_unique<Texture>();
        if (c.biteMask) {
            static_cast<RectangleTexture&>(*texture).SetBiteMaskWanted(true);
        }
        texture->ReadFileAhead("wide.png");
        reader().WaitIdle();
        Texture decoded;
        ASSERT_TRUE(decoded.LoadImage("small.png"));
        const uint64_t stamp = ImageLoader::DecodeBufferStamp();
        ASSERT_TRUE(texture->LoadAndUpload("wide.png"));
        if (c.biteMask) {
            EXPECT_NE(ImageLoader::DecodeBufferStamp(), stamp);
            EXPECT_TRUE(static_cast<RectangleTexture&>(*texture).HasBiteMask());
            EXPECT_FALSE(decoded.Upload(false));
            EXPECT_NE(workspace.LogText().find("UploadTexture"), std::string::npos) << "a slip of order is told";
        } else {
            EXPECT_EQ(ImageLoader::DecodeBufferStamp(), stamp);
            ASSERT_TRUE(decoded.Upload(false));
            EXPECT_EQ(record.textures[Bound(decoded)].pixels, small);
        }
        if (c.rectangle) {
            EXPECT_EQ(record.textures[Bound(*texture)].pixels, wide);
            EXPECT_EQ(static_cast<RectangleTexture&>(*texture).GetTextureRect(), Rect(0, 0, 8, 4));
        }
        EXPECT_EQ(texture->GetPicture().width, c.rectangle ? 8 : 5);
        EXPECT_EQ(texture->GetPicture().height, c.rectangle ? 4 : 3);
        texture->Unload();
        decoded.Unload();
    }
}

// A texture not uploaded reads its file ahead for its next load, which then
// only uploads the picture read, even when the file has gone since; the end
// of a frame leaves it alone. A load of another file reads that one.
TEST_F(ReadAheadTest, AFileReadAheadServesTheNextLoadOfThatFile)
{
    const std::vector<uint8_t> pixels = PixelsLoadedAtOnce("wide.png", true);
    RectangleTexture texture;
    const size_t uploads = Uploads();
    texture.ReadFileAhead("wide.png");
    reader().WaitIdle();
    g_renderDevice.EndFrame();
    EXPECT_EQ(Uploads(), uploads) << "nothing uploaded before the load";
    ASSERT_EQ(std::remove("wide.png"), 0);
    ASSERT_TRUE(texture.LoadAndUpload("wide.png"));
    EXPECT_EQ(record.textures[Bound(texture)].pixels, pixels);
    EXPECT_EQ(texture.GetRect(), Rect(0, 0, 5, 3));
    EXPECT_EQ(Uploads(), uploads + 1);
    EXPECT_FALSE(reader().IsAsked(&texture));
    texture.Unload();

    texture.ReadFileAhead("small.png");
    reader().WaitIdle();
    EXPECT_FALSE(texture.LoadAndUpload("wide.png")) << "the file asked for is read, and it is gone";
    EXPECT_FALSE(reader().IsAsked(&texture));
    EXPECT_NE(workspace.LogText().find("wide.png"), std::string::npos) << workspace.LogText();
}

// A file the thread cannot read is read again at the bind, which reports it
// as a load at once does, and draws nothing; one unloaded while it was read
// comes to nothing.
TEST_F(ReadAheadTest, AFailedReadIsReportedAtTheBindAndAnUnloadCancels)
{
    RectangleTexture broken;
    broken.DeferUpload("missing.png");
    broken.ReadAhead();
    reader().WaitIdle();
    EXPECT_EQ(workspace.LogText().find("missing.png"), std::string::npos);
    const size_t uploads = Uploads();
    broken.Bind();
    EXPECT_NE(workspace.LogText().find("missing.png"), std::string::npos) << workspace.LogText();
    EXPECT_EQ(Uploads(), uploads);
    EXPECT_FALSE(broken.IsUploaded());

    RectangleTexture dropped;
    dropped.DeferUpload("small.png");
    dropped.ReadAhead();
    dropped.Unload();
    reader().WaitIdle();
    g_renderDevice.EndFrame();
    EXPECT_EQ(Uploads(), uploads);
    EXPECT_FALSE(dropped.IsUploaded());
    EXPECT_FALSE(reader().IsAsked(&dropped));

    // A texture that goes away while its file is read is forgotten.
    {
        RectangleTexture gone;
        gone.DeferUpload("small.png");
        gone.ReadAhead();
    }
    reader().WaitIdle();
    EXPECT_TRUE(reader().Ready(8).empty());
    g_renderDevice.EndFrame();
    EXPECT_EQ(Uploads(), uploads);
}

} // namespace
