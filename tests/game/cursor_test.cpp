/*
 * Checks the cursor against a fake picture maker. Each FakePicture appends what is done to it to
 * g_calls and takes its height from g_heights by file name, so a test compares one recorded call
 * list. The fixture refills both maps before each test and hands MakeFake to
 * Cursor::SetPictureMaker, then puts nullptr back afterwards. Tests call Load before setting a
 * state and drawing. They clear g_calls before Draw so that only the drawing calls are compared.
 */
#include "game/cursor.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Every picture the cursor makes reports to one list.
std::vector<std::string> g_calls;
// Heights by file name. A file missing here reports height 0, which the tests use to stand for a
// picture that did not load.
std::map<std::string, int> g_heights;

class FakePicture : public CursorPicture {
public:
    void Load(const std::string& file) override
    {
        // Remembers the file so that later calls and GetHeight can name it.
        m_file = file;
        g_calls.push_back("load " + file);
    }
    void Upload(bool freeMemory) override
    {
        g_calls.push_back("upload " + m_file + (freeMemory ? " and free" : ""));
    }
    void SetLinearFilter() override { g_calls.push_back("linear " + m_file); }
    void Bind() override { g_calls.push_back("bind " + m_file); }
    void Draw(int x, int y) override
    {
        g_calls.push_back("draw " + m_file + " at " + std::to_string(x) + "," + std::to_string(y));
    }
    int GetHeight() const override
    {
        const auto found = g_heights.find(m_file);
        return found == g_heights.end() ? 0 : found->second;
    }

private:
    std::string m_file;
};

std::unique_ptr<CursorPicture> MakeFake()
{
    return std::make_unique<FakePicture>();
}

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        // Three different heights make the drawn y show which picture was used.
        g_heights = {
            { "Textures\\cur_normal.png", 32 },
            { "Textures\\cur_active.png", 24 },
            { "Textures\\cur_press.png", 20 },
        };
        Cursor::SetPictureMaker(MakeFake);
    }
    // Leaves no maker installed for later tests that build a Cursor.
    void TearDown() override { Cursor::SetPictureMaker(nullptr); }
};

TEST_F(CursorTest, LoadsTheThreePicturesForDrawing)
{
    Cursor cursor;
    cursor.SetPressed();
    // Load runs after SetPressed, and the Normal state expected below shows that Load resets the
    // state. Pictures load in the order normal, active, pressed, and each one is uploaded with its
    // memory freed and then set to linear filtering.
    cursor.Load();
    EXPECT_EQ(g_calls,
        (std::vector<std::string> {
            "load Textures\\cur_normal.png",
            "upload Textures\\cur_normal.png and free",
            "linear Textures\\cur_normal.png",
            "load Textures\\cur_active.png",
            "upload Textures\\cur_active.png and free",
            "linear Textures\\cur_active.png",
            "load Textures\\cur_press.png",
            "upload Textures\\cur_press.png and free",
            "linear Textures\\cur_press.png",
        }));
    EXPECT_EQ(cursor.GetState(), Cursor::Normal);
}

TEST_F(CursorTest, EachPictureIsDrawnWithItsPointOnTheMouse)
{
    struct Case {
        // Pointer to the state setter that each case calls on the cursor.
        void (Cursor::*set)();
        bool activeOrPressed;
        const char* file;
        // Expected draw position for the mouse at (100, 200). x is 100 minus the point's x, and y
        // is 200 minus the height plus the point's y. For the normal picture that gives 100-1=99
        // and 200-32+1=169.
        const char* at;
    } cases[] = {
        // Points on the mouse, from the picture's top-left corner: (1, 1),
        // (12, 0) and (13, 1); the pictures are 32, 24 and 20 high.
        { &Cursor::SetNormal, false, "Textures\\cur_normal.png", "99,169" },
        { &Cursor::SetActive, true, "Textures\\cur_active.png", "88,176" },
        { &Cursor::SetPressed, true, "Textures\\cur_press.png", "87,181" },
    };
    Cursor cursor;
    cursor.Load();
    for (const Case& c : cases) {
        (cursor.*c.set)();
        EXPECT_EQ(cursor.IsActiveOrPressed(), c.activeOrPressed) << c.file;
        // Drops the calls from the previous case so that only this Draw's bind and draw remain.
        g_calls.clear();
        cursor.Draw(Point(100, 200));
        EXPECT_EQ(g_calls,
            (std::vector<std::string> { std::string("bind ") + c.file, std::string("draw ") + c.file + " at " + c.at }));
    }
}

TEST_F(CursorTest, APictureThatDidNotLoadDrawsNothing)
{
    // The active picture now reports height 0, so the cursor skips both bind and draw for it.
    g_heights.erase("Textures\\cur_active.png");
    Cursor cursor;
    cursor.Load();
    cursor.SetActive();
    g_calls.clear();
    cursor.Draw(Point(100, 200));
    EXPECT_TRUE(g_calls.empty());

    // A cursor that was never loaded has no pictures, so it must also draw nothing.
    Cursor unloaded;
    unloaded.Draw(Point(1, 1));
    EXPECT_TRUE(g_calls.empty());
}

} // namespace
