/*
 * Tests the global image size cache. LoadGfxFileInfo fills it from GfxFileInfo.xml, GetTextureInfo
 * reads it and fills it on a miss, and SaveGfxFileInfo writes it back out. Each test runs in a
 * fresh working folder, so the XML file and every picture are written by the test itself under
 * relative names. Error lines from the picture code are captured and checked. g_imageSizeCache and
 * the converted-images switch are process-wide, so the fixture resets both before and after every
 * test and no case sees another's entries.
 */
#include "engine/render/image_loader.h"
#include "engine/render/image_size_cache.h"

#include "tests/engine/render/image_test_support.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tinyxml2.h>

#include <filesystem>

namespace {

class ImageSizeCacheTest : public ::testing::Test {
protected:
    // Resets state that an earlier test may have left. A leftover converted-images flag would
    // change which file GetTextureInfo opens, as the converted cases below show.
    void SetUp() override
    {
        ImageLoader::SetConvertedImages(false);
        g_imageSizeCache.Clear();
    }
    // Resets again so the next test, in this suite or another, starts with an empty cache in
    // normal mode.
    void TearDown() override
    {
        ImageLoader::SetConvertedImages(false);
        g_imageSizeCache.Clear();
    }

    // Writes an 8-bit RGB PNG in which every byte is 50. It takes width * height * 3 bytes, e.g.
    // 300 x 20 gives 18000, which WritePng splits into height equal rows.
    void WriteRgbPng(const std::string& path, int width, int height)
    {
        imagetest::PngFile png;
        png.width = width;
        png.height = height;
        png.colorType = PNG_COLOR_TYPE_RGB;
        png.rows.assign(static_cast<size_t>(width * height * 3), 50);
        imagetest::WritePng(path, png);
    }

    // Declared before errors, so the working folder is switched first and restored last. Every
    // relative path in the tests therefore lands in the fresh folder.
    imagetest::WorkingFolder folder;
    imagetest::ErrorCapture errors;
};

TEST_F(ImageSizeCacheTest, ReadingTakesEveryNamedEntry)
{
    // Five elements: a full entry, one with upper-case TRUE, one without fileName, a second
    // textures\\x.png entry with other values, and an element of another name with an unreadable
    // width.
    WriteWholeFile("GfxFileInfo.xml",
        "<root>"
        "<File fileName='textures\\x.png' width='300' height='200' origWidth='310' origHeight='220' "
        "alphaChannel='true' components='4'/>"
        "<File fileName='caps.png' width='1' height='2' origWidth='3' origHeight='4' alphaChannel='TRUE' "
        "components='4'/>"
        "<File width='5' height='5' origWidth='5' origHeight='5' alphaChannel='true' components='4'/>"
        "<File fileName='textures\\x.png' width='9' height='9' origWidth='9' origHeight='9' alphaChannel='false' "
        "components='3'/>"
        "<Other fileName='sparse.png' width='abc'/>"
        "</root>");
    // Filled in beforehand to show that loading replaces the cache content instead of adding to
    // it.
    g_imageSizeCache.Insert("stale.png", GfxFileInfo());
    ImageLoader::LoadGfxFileInfo();

    EXPECT_EQ(g_imageSizeCache.Size(), 3u); // the nameless entry is skipped, the stale one gone
    const GfxFileInfo* x = g_imageSizeCache.Find("textures\\x.png");
    ASSERT_NE(x, nullptr);
    // The first entry of a name holds.
    EXPECT_EQ(x->width, 300);
    EXPECT_EQ(x->height, 200);
    EXPECT_EQ(x->origWidth, 310);
    EXPECT_EQ(x->origHeight, 220);
    EXPECT_EQ(x->components, 4);
    EXPECT_TRUE(x->alphaChannel);
    const GfxFileInfo* caps = g_imageSizeCache.Find("caps.png");
    ASSERT_NE(caps, nullptr);
    // Only lower-case 'true' sets the flag; 'TRUE' reads as false.
    EXPECT_FALSE(caps->alphaChannel);
    // Any element name counts; missing or unreadable numbers are 0.
    const GfxFileInfo* sparse = g_imageSizeCache.Find("sparse.png");
    ASSERT_NE(sparse, nullptr);
    EXPECT_EQ(sparse->width, 0);
    EXPECT_EQ(sparse->components, 0);
    EXPECT_FALSE(sparse->alphaChannel);
    EXPECT_EQ(g_imageSizeCache.Find("stale.png"), nullptr);
}

TEST_F(ImageSizeCacheTest, MissingOrBrokenFileLeavesTheCacheEmpty)
{
    // Three inputs: no file at all (an empty text means nothing is written), an unfinished
    // element, and text that is not XML.
    for (const char* text : {"", "<root><File fileName='a.png'", "not xml at all"}) {
        // Refilled each round, so every round shows on its own that the load empties the cache.
        g_imageSizeCache.Insert("a.png", GfxFileInfo());
        // Removed first, so an empty-text round cannot read the file left by the previous round.
        std::filesystem::remove("GfxFileInfo.xml");
        if (*text != '\0') {
            WriteWholeFile("GfxFileInfo.xml", text);
        }
        ImageLoader::LoadGfxFileInfo();
        EXPECT_EQ(g_imageSizeCache.Size(), 0u) << text;
    }
    // None of these failures is reported as an error line.
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(ImageSizeCacheTest, HitAnswersByExactNameWithoutOpeningTheFile)
{
    GfxFileInfo info;
    info.width = 300;
    info.height = 200;
    info.origWidth = 320;
    info.origHeight = 240;
    info.components = 4;
    info.alphaChannel = true;
    g_imageSizeCache.Insert("textures\\x.png", info);

    // MarkedRecord sets every field to a value no loader writes, so any field left unchanged is
    // visible.
    PictureRecord record = imagetest::MarkedRecord();
    // No picture file exists in the folder, so the answer can only come from the inserted entry.
    // components becomes bytesPerPixel and alphaChannel becomes hasAlpha.
    ASSERT_TRUE(ImageLoader::GetTextureInfo(record, "textures\\x.png"));
    EXPECT_EQ(record.width, 300);
    EXPECT_EQ(record.height, 200);
    EXPECT_EQ(record.origWidth, 320);
    EXPECT_EQ(record.origHeight, 240);
    EXPECT_EQ(record.bytesPerPixel, 4);
    EXPECT_TRUE(record.hasAlpha);

    // The same picture named with "/" is another key: a miss, and with no
    // such file nothing answers.
    PictureRecord other = imagetest::MarkedRecord();
    // Keys are compared exactly as given; the two separators are not treated as the same.
    EXPECT_FALSE(ImageLoader::GetTextureInfo(other, "textures/x.png"));
    EXPECT_TRUE(imagetest::SameRecord(other, imagetest::MarkedRecord()));
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(ImageSizeCacheTest, MissReadsTheHeaderAndCachesOnlyNormalModePng)
{
    // The files are written with '/' while the cases ask with '\\'. The probe is expected to find
    // them on disk, and the cache key keeps the '\\' form the caller gave.
    std::filesystem::create_directory("textures");
    WriteRgbPng("textures/p.png", 300, 20);
    // Image type 2, 640 x 480 at depth 32, with an empty body: the file is just the 18-byte
    // header.
    imagetest::WriteBytes("textures/t.tga", imagetest::TgaBytes(2, 640, 480, 32, {}));
    // 5 x 3 with 3 components needs 45 bytes and 6 x 2 with 1 component needs 12, the counts
    // WriteJpeg asserts.
    imagetest::WriteJpeg("textures/c.jpg", 5, 3, 3, std::vector<uint8_t>(45, 9));
    imagetest::WriteJpeg("textures/g.jpg", 6, 2, 1, std::vector<uint8_t>(12, 9));
    // Converted forms, each of a size of its own.
    imagetest::WriteJpeg("a_pb.jpg", 7, 3, 3, std::vector<uint8_t>(63, 9));
    imagetest::WriteJpeg("f_tb.jpg", 8, 2, 3, std::vector<uint8_t>(48, 9));
    imagetest::WriteJpeg("b_b.jpg", 9, 1, 3, std::vector<uint8_t>(27, 9));

    // One row per probe: the mode, the name asked for, the expected record fields, and whether the
    // answer is kept in the cache.
    struct Case {
        bool converted;
        const char* path;
        int width;
        int height;
        int bytesPerPixel;
        bool hasAlpha;
        bool cached;
    } cases[] = {
        {false, "textures\\p.png", 300, 20, 4, true, true},
        // Only the header is read: a TGA without pixels still answers.
        {false, "textures\\t.tga", 640, 480, 4, true, false},
        {false, "textures\\c.jpg", 5, 3, 3, false, false},
        {false, "textures\\g.jpg", 6, 2, 1, false, false},
        {true, "a.png", 7, 3, 4, true, false},
        {true, "f.TGA", 8, 2, 4, true, false},
        {true, "b.jpg", 9, 1, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Set for each case, because the fixture only resets the flag around the whole test.
        ImageLoader::SetConvertedImages(c.converted);
        PictureRecord record = imagetest::MarkedRecord();
        ASSERT_TRUE(ImageLoader::GetTextureInfo(record, c.path));
        EXPECT_EQ(record.width, c.width);
        EXPECT_EQ(record.height, c.height);
        EXPECT_EQ(record.bytesPerPixel, c.bytesPerPixel);
        EXPECT_EQ(record.hasAlpha, c.hasAlpha);
        const GfxFileInfo* cached = g_imageSizeCache.Find(c.path);
        // Only the normal-mode PNG is stored. The TGA, the JPEGs and every converted-mode probe
        // answer without adding an entry.
        ASSERT_EQ(cached != nullptr, c.cached);
        if (cached != nullptr) {
            EXPECT_EQ(cached->width, c.width);
            EXPECT_EQ(cached->height, c.height);
            // The stored entry says 4 components with alpha although the file was written as
            // 3-channel RGB, matching the 4 and true the record received.
            EXPECT_EQ(cached->components, 4);
            EXPECT_TRUE(cached->alphaChannel);
            // The original sizes are the record's own at the time of the probe.
            EXPECT_EQ(cached->origWidth, imagetest::MarkedRecord().origWidth);
            EXPECT_EQ(cached->origHeight, imagetest::MarkedRecord().origHeight);
        }
    }
    // A single entry in total confirms the other six probes left nothing behind.
    EXPECT_EQ(g_imageSizeCache.Size(), 1u);

    // The cached PNG answers even after its file has gone.
    ImageLoader::SetConvertedImages(false);
    // Deleting the file shows that the next lookup is served from the cache alone.
    std::filesystem::remove("textures/p.png");
    PictureRecord record;
    EXPECT_TRUE(ImageLoader::GetTextureInfo(record, "textures\\p.png"));
    EXPECT_EQ(record.width, 300);
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(ImageSizeCacheTest, ProbeOfAMissingOrBrokenFileLeavesTheRecord)
{
    imagetest::WriteBytes("bad.png", {'n', 'o', 't', ' ', 'p', 'n', 'g', '!', '!'});
    imagetest::WriteBytes("bad.jpg", {0xFF, 0xD8, 0xFF});
    // Three bytes, far fewer than the 18-byte TGA header.
    imagetest::WriteBytes("short.tga", {0, 0, 2});
    WriteRgbPng("good.png", 4, 4);
    std::vector<uint8_t> cut = imagetest::ReadBytes("good.png");
    // Keeps 20 bytes: the 8-byte signature and the start of the first chunk. The expected messages
    // show that opening passes and reading the data fails.
    cut.resize(20);
    imagetest::WriteBytes("cut.png", cut);
    struct Case {
        const char* path;
        const char* error; // null: silent
    } cases[] = {
        {"none.png", nullptr},
        {"none.tga", nullptr},
        {"none.jpg", nullptr},
        {"short.tga", nullptr},
        {"a.bmp", nullptr},
        {"bad.png", "Can't load texture bad.png. Error while opening file."},
        {"cut.png", "Can't load texture cut.png. Error while reading texture data"},
        {"bad.jpg", "Can't load texture bad.jpg. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        errors.Clear();
        PictureRecord record = imagetest::MarkedRecord();
        // Every failure returns false and leaves the record untouched, whether or not an error
        // line is written.
        EXPECT_FALSE(ImageLoader::GetTextureInfo(record, c.path));
        EXPECT_TRUE(imagetest::SameRecord(record, imagetest::MarkedRecord()));
        if (c.error == nullptr) {
            // Missing files, the short TGA and the unknown extension all fail without an error
            // line.
            EXPECT_TRUE(errors.Lines().empty());
        } else {
            ASSERT_EQ(errors.Lines().size(), 1u);
            EXPECT_EQ(errors.Lines()[0].first, "ERROR");
            // rfind at position 0 can only match at the start, so this checks that the message
            // begins with the expected text.
            EXPECT_EQ(errors.Lines()[0].second.rfind(c.error, 0), 0u) << errors.Lines()[0].second;
        }
    }
    // Failed probes never add cache entries.
    EXPECT_EQ(g_imageSizeCache.Size(), 0u);
}

TEST_F(ImageSizeCacheTest, WrittenOnlyInDeveloperModeSortedByName)
{
    // A small file already in place lets the test see whether the non-developer save touches it.
    WriteWholeFile("GfxFileInfo.xml", "<root/>");
    WriteRgbPng("b.png", 3, 4);
    WriteRgbPng("a.png", 5, 6);
    PictureRecord record;
    // Both probes miss and store entries, b.png first and a.png second.
    ASSERT_TRUE(ImageLoader::GetTextureInfo(record, "b.png"));
    ASSERT_TRUE(ImageLoader::GetTextureInfo(record, "a.png"));

    // With false nothing is written and the call returns false; the file keeps its exact seven
    // bytes.
    EXPECT_FALSE(ImageLoader::SaveGfxFileInfo(false));
    EXPECT_EQ(imagetest::ReadBytes("GfxFileInfo.xml"), std::vector<uint8_t>({'<', 'r', 'o', 'o', 't', '/', '>'}));

    ASSERT_TRUE(ImageLoader::SaveGfxFileInfo(true));
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile("GfxFileInfo.xml"), tinyxml2::XML_SUCCESS);
    // No XML declaration comes before the root element.
    EXPECT_EQ(doc.FirstChild()->ToDeclaration(), nullptr);
    const tinyxml2::XMLElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name(), "root");
    // Attributes must appear in exactly this order, with nothing after components.
    const char* const order[] = {"fileName", "width", "height", "origWidth", "origHeight", "alphaChannel",
        "components"};
    // Entries come out sorted by name, a.png before b.png, although b.png was cached first.
    const char* const names[] = {"a.png", "b.png"};
    const char* const widths[] = {"5", "3"};
    int index = 0;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        ASSERT_LT(index, 2);
        EXPECT_STREQ(e->Name(), "File");
        const tinyxml2::XMLAttribute* a = e->FirstAttribute();
        for (const char* name : order) {
            ASSERT_NE(a, nullptr);
            EXPECT_STREQ(a->Name(), name);
            a = a->Next();
        }
        EXPECT_EQ(a, nullptr);
        EXPECT_STREQ(e->Attribute("fileName"), names[index]);
        EXPECT_STREQ(e->Attribute("width"), widths[index]);
        EXPECT_STREQ(e->Attribute("alphaChannel"), "true");
        // These RGB PNGs are stored with 4 components and alpha, as the miss test also shows.
        EXPECT_STREQ(e->Attribute("components"), "4");
        ++index;
    }
    EXPECT_EQ(index, 2);

    // What was written reads back the same.
    g_imageSizeCache.Clear();
    // Loading the written file into a cleared cache shows that it reads back into the same values.
    ImageLoader::LoadGfxFileInfo();
    const GfxFileInfo* a = g_imageSizeCache.Find("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 5);
    EXPECT_EQ(a->height, 6);
    EXPECT_TRUE(a->alphaChannel);
}

} // namespace
