// The panel: the presses it reports and lets through, its own picture file
// and the resource pictures, the hit mask, the markers and its drawing.
#include "gui/controls/panel.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::ControlsFixture;
using controlstest::Lines;
using controlstest::TakeMessages;
using GUI::Panel;

// Takes the picture store, layer building and message helpers from ControlsFixture; these tests
// add nothing to it.
class PanelTest : public ControlsFixture {};

TEST_F(PanelTest, APressNoLaterWidgetTakesReachesThePanelAndGoesOnBelow)
{
    // The check box's state names these two pictures, so they must exist before the layer is
    // built.
    pictures.Add("#On", 30, 20);
    pictures.Add("#Off", 30, 20);
    BuildLayer(R"(
        <Probe name="Below" x="0" y="600" w="800" h="600"/>
        <Panel name="Back" static="true"><position x="100" y="400"/></Panel>
        <CheckBox name="Box"><position x="100" y="200"/><state on="#On" off="#Off"/></CheckBox>)");
    // Each case gives a press point, the messages it should produce and whether the probe below
    // records a "down".
    struct Case {
        const char* what;
        Point at;
        Lines messages;
        bool belowPressed;
    } cases[] = {
        { "a press on the box", { 110, 410 }, { "Box Change" }, false },
        { "a press far from the panel", { 700, 50 }, { "Back press" }, true },
        { "a press on the panel's place", { 100, 200 }, { "Back press" }, true },
    };
    // A position's y is counted down from 600, so the box at y 200 sits at 400 and (110, 410)
    // lands on its 30 by 20 picture, while the panel's place at y 400 becomes (100, 200).
    for (const Case& c : cases) {
        // Cleared per case so the count of the probe's "down" entries belongs to this press alone.
        guitest::TheJournal().clear();
        // Every press here is taken, by the box or else by the probe beneath; the panel itself
        // only reports.
        EXPECT_TRUE(TheLayer().MouseDown(c.at)) << c.what;
        TheLayer().MouseUp(c.at);
        // When the box takes the press the panel sends nothing, so its message appears only for
        // presses the box leaves.
        EXPECT_EQ(TakeMessages(), c.messages) << c.what;
        EXPECT_EQ(guitest::Entries("down").size(), c.belowPressed ? 1u : 0u) << c.what;
    }
    // Alone in its layer the panel still reports, and the press is not taken.
    BuildLayer(R"(<Panel name="Back"/>)");
    // With nothing else to take it, MouseDown reports false even though the panel still announced
    // the press.
    EXPECT_FALSE(TheLayer().MouseDown(Point(5, 5)));
    EXPECT_EQ(TakeMessages(), Lines { "Back press" });
}

// The widget flags the attributes set.
class OpenPanel : public Panel {
public:
    using Panel::Panel;
    using Widget::m_handCursor;
    using Widget::m_ignorePress;
    using Widget::m_static;
};

TEST_F(PanelTest, FreezeAndStaticSetTheirFlagsAndNoHandShowsOverThePanel)
{
    pictures.Add("#Sheet", 64, 32);
    struct Case {
        const char* attributes;
        bool frozen;
        bool ignoresPresses;
    } cases[] = {
        { "", false, false },
        { R"(freeze="true")", true, false },
        { R"(static="true")", false, true },
        { R"(freeze="true" static="true")", true, true },
    };
    // Each case builds a bare panel straight from an element, without a layer.
    for (const Case& c : cases) {
        guitest::LayerElement element(std::string("<Panel name=\"P\" ") + c.attributes + "/>");
        const OpenPanel panel("P", element.Get());
        // The freeze attribute drives m_static and the static attribute drives m_ignorePress.
        EXPECT_EQ(panel.m_static, c.frozen) << c.attributes;
        EXPECT_EQ(panel.m_ignorePress, c.ignoresPresses) << c.attributes;
        // No attribute turns the hand cursor on for a panel.
        EXPECT_FALSE(panel.m_handCursor) << c.attributes;
    }
    BuildLayer(R"(<Panel name="P"><position x="0" y="600"/><texture name="#Sheet"/></Panel>)");
    TheLayer().MouseMove(Point(10, 10));
    EXPECT_TRUE(TheLayer().getWidget("P")->IsMouseOver());
    // Hovering marks the panel as under the mouse, yet no cursor change is requested.
    EXPECT_TRUE(cursor.Take().empty());
}

TEST_F(PanelTest, TheElementIsReadInDocumentOrder)
{
    RectangleTexture* sheet = pictures.Add("#Sheet", 64, 32);
    RectangleTexture* dot = pictures.Add("#Dot", 8, 8);
    // Children are read top to bottom: the position comes after the texture, so the rectangle gets
    // the sheet's 64 by 32 size, and the second marker lacks y, which reads as 0.
    Panel* panel = Build<Panel>(R"(<Panel name="P">
            <texture name="#Sheet"/>
            <posUnderButton x="5" y="6"/><posUnderButton x="-7"/>
            <texUnderButton name="#Dot"/>
            <position x="100" y="400"/>
            <input_mask/>
        </Panel>)",
        "P");
    EXPECT_EQ(panel->GetTexture(), sheet);
    // A resource picture stays in the store, so the panel does not own it.
    EXPECT_FALSE(panel->OwnsTexture());
    EXPECT_EQ(sheet->GetFilter(), 1) << "resource pictures of panels are smoothed";
    EXPECT_EQ(panel->GetMarkerTexture(), dot);
    EXPECT_EQ(dot->GetFilter(), 1);
    EXPECT_EQ(panel->GetMarkerPoints(), (std::vector<Point> { Point(5, 6), Point(-7, 0) }));
    // The y of 400 becomes 600 - 400 = 200.
    EXPECT_EQ(panel->GetRect(), Rect(100, 200, 64, 32));
    EXPECT_EQ(panel->GetInitialPosition(), Point(100, 200));
    EXPECT_FALSE(panel->HasHitMask()) << "an input_mask without its texture is no mask";
}

TEST_F(PanelTest, TheInputMaskIsAPictureFileReadForTheHitTest)
{
    pictures.Add("#Sheet", 4, 4);
    // 3 x 3, padded to 4 x 4 as every picture is: the two left columns
    // white, the right one black, the top row all white.
    std::vector<uint8_t> rgba;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const uint8_t value = row == 0 || column < 2 ? 255 : 0;
            rgba.insert(rgba.end(), { value, value, value, 255 });
        }
    }
    texturetest::WriteRgbaPng("mask.png", 3, 3, rgba);
    // The second input_mask has no texture and, read later, leaves the first mask in place.
    Panel* panel = Build<Panel>(R"(<Panel name="P"><position x="100" y="400"/><texture name="#Sheet"/>
            <input_mask><texture name="mask.png"/></input_mask><input_mask/></Panel>)",
        "P");
    ASSERT_TRUE(panel->HasHitMask()) << "a later input_mask without a texture keeps the mask";
    // Points from the lower-left corner at (100, 200).
    struct Case {
        Point at;
        bool hit;
    } cases[] = {
        { { 100, 200 }, true }, { { 101, 202 }, true }, { { 102, 200 }, false }, { { 102, 202 }, true },
        { { 103, 201 }, false }, { { 100, 203 }, false }, { { 99, 200 }, false },
    };
    // Offsets count up from (100, 200), so y offset 0 is the file's bottom row, where column 2 is
    // black and (102, 200) misses, while offset 2 is the all-white top row and (102, 202) hits;
    // offsets of 3 fall in the padding.
    for (const Case& c : cases) {
        EXPECT_EQ(panel->HitTest(c.at), c.hit) << c.at.x << "," << c.at.y;
    }

    // Rebuilding with the same name replaces the panel; a mask file that cannot be found leaves it
    // without a mask.
    Build<Panel>(R"(<Panel name="P"><input_mask><texture name="missing.png"/></input_mask></Panel>)", "P");
    EXPECT_FALSE(dynamic_cast<Panel*>(TheLayer().getWidget("P"))->HasHitMask());
}

class PanelDrawTest : public ControlsDrawFixture {};

TEST_F(PanelDrawTest, APictureFileBecomesTheTextureThePanelOwnsUploadsAndReleases)
{
    // A flat 48 by 24 picture, so the panel's size can be checked against the file.
    texturetest::WriteFilledPng("sheet.png", 48, 24, 10, 20, 30, 255);
    // Counted before the build, so exactly one new device texture belongs to this panel.
    const size_t before = record.textures.size();
    Panel* panel = Build<Panel>(R"(<Panel name="P"><position x="10" y="100"/><texture name="sheet.png"/></Panel>)",
        "P");
    ASSERT_NE(panel->GetTexture(), nullptr);
    EXPECT_TRUE(panel->OwnsTexture());
    EXPECT_TRUE(panel->GetTexture()->IsUploaded());
    EXPECT_EQ(panel->GetTexture()->GetPicture().pixels, nullptr) << "the pixel copy is freed after the upload";
    // From the picture's size and a y of 600 - 100 = 500.
    EXPECT_EQ(panel->GetRect(), Rect(10, 500, 48, 24));
    EXPECT_EQ(record.textures.size(), before + 1);
    const Platform::GfxTexture handle = Handle(*panel->GetTexture());
    record.draws.clear();
    TheLayer().Draw();
    ASSERT_EQ(record.draws.size(), 1u);
    // The single draw uses the panel's own uploaded texture.
    EXPECT_EQ(record.draws[0].texture, handle);

    // A second picture releases the first.
    texturetest::WriteFilledPng("other.png", 16, 16, 10, 20, 30, 255);
    // The count staying one above the start shows both the replaced panel's texture and the first
    // of these two pictures were released.
    Build<Panel>(R"(<Panel name="P"><texture name="sheet.png"/><texture name="other.png"/></Panel>)", "P");
    EXPECT_EQ(record.textures.size(), before + 1);
    // An empty layer destroys the panel, which gives its owned texture back to the device.
    BuildLayer("");
    EXPECT_EQ(record.textures.size(), before) << "the panel's picture goes with it";
}

TEST_F(PanelDrawTest, AMissingOrUnreadablePictureFileDrawsNothingAndThePanelStillReports)
{
    // A file that exists but cannot be decoded, unlike the path that does not exist at all.
    WriteWholeFile("broken.png", "not a picture at all");
    for (const char* file : { "Textures\\nowhere.png", "broken.png" }) {
        Panel* panel = Build<Panel>(std::string(R"(<Panel name="P"><position x="10" y="100"/><texture name=")")
                + file + R"("/></Panel>)",
            "P");
        EXPECT_EQ(panel->GetTexture(), nullptr) << file;
        record.draws.clear();
        TheLayer().Draw();
        EXPECT_TRUE(record.draws.empty()) << file;
        // (10, 500) is the panel's corner from its position; with no picture the press is still
        // reported.
        TheLayer().MouseDown(Point(10, 500));
        EXPECT_EQ(TakeMessages(), Lines { "P press" }) << file;
    }
    // The loader tells of the unreadable one.
    EXPECT_NE(workspace.LogText().find("broken.png"), std::string::npos) << workspace.LogText();
}

TEST_F(PanelDrawTest, ThePictureAndAMarkerAtEveryPointShowOnlyWhileVisible)
{
    RectangleTexture* sheet = pictures.Add("#Sheet", 64, 32);
    RectangleTexture* dot = pictures.Add("#Dot", 8, 8);
    Panel* panel = Build<Panel>(R"(<Panel name="P"><position x="100" y="400"/><texture name="#Sheet"/>
            <texUnderButton name="#Dot"/><posUnderButton x="5" y="6"/><posUnderButton x="20" y="0"/></Panel>)",
        "P");
    // Alpha 0x80 with these components shows in each vertex packed as 0x80112233, alpha first.
    panel->setColor(Color(0x11, 0x22, 0x33, 0x80));
    // Recorded so the draw can be shown to pop every colour it pushes.
    const size_t colours = g_renderDevice.GetColorStackDepth();
    record.draws.clear();
    TheLayer().Draw();
    ASSERT_EQ(record.draws.size(), 3u);
    // The sheet is drawn first, then the marker picture once per marker point, in document order.
    const RectangleTexture* order[] = { sheet, dot, dot };
    // Marker points are offsets from the panel's corner at (100, 200): (5, 6) gives (105, 206) and
    // (20, 0) gives (120, 200).
    const Point corners[] = { { 100, 200 }, { 105, 206 }, { 120, 200 } };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(record.draws[i].texture, Handle(*order[i])) << i;
        EXPECT_EQ(record.draws[i].vertices[0].x, static_cast<float>(corners[i].x)) << i;
        EXPECT_EQ(record.draws[i].vertices[0].y, static_cast<float>(corners[i].y)) << i;
        EXPECT_EQ(record.draws[i].vertices[0].color, 0x80112233u) << i;
    }
    EXPECT_EQ(g_renderDevice.GetColorStackDepth(), colours);
    // The device colour returns to opaque white after the panel's tint.
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xFFFFFFFFu);

    // A hidden panel draws neither its picture nor its markers and leaves the colour stack
    // untouched.
    panel->setVisible(false);
    record.draws.clear();
    TheLayer().Draw();
    EXPECT_TRUE(record.draws.empty());
    EXPECT_EQ(g_renderDevice.GetColorStackDepth(), colours);
}

} // namespace
