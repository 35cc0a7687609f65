/*
 * Helpers shared by the hidden-object level's control tests. A recorder widget appends every
 * message it gets to one list that all recorders share, and Take empties that list. A guard saves
 * the Common constants section and puts it back when it is destroyed. A builder turns short "name
 * value" or "name x y" lines into a Constants document. The draw readers map a recorded vertex
 * through its world matrix alone, or through world, projection and viewport onto the 800 x 600
 * logical screen. The fixture runs the base set-up, then adds the pictures and the sample that the
 * controls look up by fixed ids.
 */
#include "tests/hidden/hidden_test_support.h"

#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/message.h"
#include "tests/engine/render/text_test_support.h"

#include <gtest/gtest.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <tinyxml2.h>

#include <sstream>

namespace hiddentest {

namespace {

// Every recorder writes here, so lines from different layers interleave in arrival order. Lines
// stay until Take swaps them out, so a test that never calls Take leaves its lines for the next
// caller.
std::vector<std::string> g_recorded;

} // namespace

// Point constants carry x and y and the rest a value attribute, the same two shapes that
// MakeConstants writes.
const char kLevelControlConstants[]
    = R"(<HintButtonPos x="100" y="120"/><HintFillTime value="30"/><MenuButtonPos x="763" y="574"/>
        <PanelTitlePos x="98" y="560"/><PanelLivesPos x="60" y="480"/><PanelBackground value="#ISpyPanel"/>
        <Background8Shift x="0" y="0"/><ScoreCounterPos x="98" y="500"/>
        <DropMaxX value="780"/><DropMinX value="600"/><CellTextureId value="#Cell"/>
        <CellOffTextureId value="#CellOff"/><TickPlacedPos x="4" y="6"/><LeftTooltipsOnItems value="false"/>)";

MessageRecorder::MessageRecorder(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name)
    , m_layer(element != nullptr && element->Attribute("layer") != nullptr ? element->Attribute("layer") : "")
{
}

void MessageRecorder::AcceptMessage(const Message& message)
{
    // With empty data there is no trailing space. For example, layer "Top", publisher "Init" and
    // data "x" give "Top: Init x", while empty data gives "Top: Init".
    g_recorded.push_back(
        m_layer + ": " + message.getPublisher() + (message.getData().empty() ? "" : " " + message.getData()));
}

std::vector<std::string> MessageRecorder::Take()
{
    std::vector<std::string> taken;
    // Swapping instead of copying leaves the shared list empty, so each recorded line is returned
    // by exactly one call.
    taken.swap(g_recorded);
    return taken;
}

// Saves the whole map by value, so the destructor brings back the section as it was and drops
// every name Set added or replaced meanwhile.
CommonConstants::CommonConstants() : m_before(ISpyConstants::GetCommon()->constants) {}

CommonConstants::~CommonConstants() { ISpyConstants::GetCommon()->constants = m_before; }

void CommonConstants::Set(const std::string& name, const std::string& value)
{
    // A fresh Constant on each call, so setting a name that already exists swaps the map's pointer
    // and leaves the object the saved map holds untouched.
    auto constant = std::make_shared<ISpyConstants::Constant>();
    constant->name = name;
    constant->attributes["value"] = value;
    ISpyConstants::GetCommon()->constants[name] = constant;
}

std::unique_ptr<ISpyConstants> MakeConstants(const std::vector<std::string>& entries)
{
    std::string xml = "<Constants>";
    for (const std::string& entry : entries) {
        std::istringstream words(entry);
        std::string name;
        std::string first;
        std::string second;
        // Missing words stay empty. "HintFillTime 30" gives value="30", and "HintButtonPos 700
        // 100" gives x="700" y="100". The third word only chooses the form, and any words after it
        // are ignored.
        words >> name >> first >> second;
        xml += "<" + name + (second.empty() ? " value=\"" + first + "\"" : " x=\"" + first + "\" y=\"" + second + "\"")
            + "/>";
    }
    xml += "</Constants>";
    tinyxml2::XMLDocument document;
    // A failed parse is reported together with the built XML, so the bad entry shows; the function
    // still goes on to build from the document's root.
    EXPECT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
    return std::make_unique<ISpyConstants>(document.RootElement());
}

FPoint WorldPoint(const FakeGfxRecord::Draw& draw, float x, float y)
{
    const float* m = draw.world;
    // Column-major, as glm stores it: m[0] and m[1] are the x column, m[4] and m[5] the y column,
    // m[12] and m[13] the translation. z and the perspective row are ignored, so only a 2D affine
    // world transform maps correctly here.
    return FPoint(x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13]);
}

FPoint WorldVertex(const FakeGfxRecord::Draw& draw, size_t i)
{
    // at() throws on an index past the draw's vertices, so a wrong index fails the test instead of
    // reading past the end.
    const Platform::GfxVertex& v = draw.vertices.at(i);
    return WorldPoint(draw, v.x, v.y);
}

FPoint LogicalPlace(const FakeGfxRecord::Draw& draw, float x, float y, int backWidth, int backHeight, bool fullScreen)
{
    // The same order the device applies: world first, then projection, on the point (x, y, 0, 1).
    const glm::vec4 clip =
        glm::make_mat4(draw.projection) * glm::make_mat4(draw.world) * glm::vec4(x, y, 0.0f, 1.0f);
    const Platform::GfxViewport& vp = draw.viewport;
    // After the divide by w, NDC x from -1 to 1 spans vp.x to vp.x + width.
    const float pixelX = static_cast<float>(vp.x) + (clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(vp.width);
    // The viewport's origin is flipped against the back-buffer height while NDC y is not. For
    // example, a full 800 x 600 viewport at (0, 0) on a 600-high buffer maps NDC y -1 to 0 and 1
    // to 600.
    const float pixelY = static_cast<float>(backHeight - vp.y - vp.height)
        + (clip.y / clip.w + 1.0f) * 0.5f * static_cast<float>(vp.height);
    if (!fullScreen) {
        return FPoint(pixelX, pixelY);
    }
    // Full screen scales the 600 logical rows to the buffer height and centres the 800 columns. On
    // 1920 x 1080 the scale is 1.8, the picture 1440 wide and the left bar 240, so pixel x 240
    // maps back to logical 0. There is no vertical offset.
    const float scale = static_cast<float>(backHeight) / 600.0f;
    const float left = (static_cast<float>(backWidth) - 800.0f * scale) * 0.5f;
    return FPoint((pixelX - left) / scale, pixelY / scale);
}

DeviceView CurrentDeviceView()
{
    const RenderDevice& device = g_renderDevice;
    DeviceView view;
    view.world = device.GetTransform(RenderDevice::World);
    view.projection = device.GetTransform(RenderDevice::Projection);
    view.worldDepth = device.GetMatrixStackDepth(RenderDevice::World);
    view.projectionDepth = device.GetMatrixStackDepth(RenderDevice::Projection);
    view.viewport = device.GetViewport();
    return view;
}

void ExpectDeviceViewAsBefore(const DeviceView& before, const std::string& what)
{
    // Compares part by part, so a failure names which piece of the view a drawer left changed, and
    // each failure is tagged with `what`.
    const DeviceView now = CurrentDeviceView();
    EXPECT_EQ(now.world, before.world) << what;
    EXPECT_EQ(now.projection, before.projection) << what;
    EXPECT_EQ(now.worldDepth, before.worldDepth) << what;
    EXPECT_EQ(now.projectionDepth, before.projectionDepth) << what;
    EXPECT_EQ(now.viewport, before.viewport) << what;
}

std::vector<FakeGfxRecord::Draw> DrawsOf(const FakeGfxRecord& record, Platform::GfxTexture texture)
{
    std::vector<FakeGfxRecord::Draw> found;
    // Copies each draw in record order, so the result stays usable after the test clears
    // record.draws.
    for (const FakeGfxRecord::Draw& draw : record.draws) {
        if (draw.texture == texture) {
            found.push_back(draw);
        }
    }
    return found;
}

void HiddenFixture::SetUp()
{
    ControlsDrawFixture::SetUp();
    // Pictures the train window draws by fixed ids, at the sizes the drawing tests measure
    // against: a 96 x 80 frame and shade and a 128 x 64 arrow.
    const struct {
        const char* id;
        int width;
        int height;
    } kPictures[] = {
        {"#HintWindow", 96, 80},
        {"#HintWindowShade", 96, 80},
        {"#ARROW", 128, 64},
        {"#OkNormal", 80, 40},
        {"#OkActive", 80, 40},
        {"#OkPressed", 80, 40},
    };
    for (const auto& picture : kPictures) {
        pictures.Add(picture.id, picture.width, picture.height);
    }
    // The sound the train window plays on Init.
    samples.Add("TipWindow");
}

std::string HiddenFixture::SizedText(int width, int height)
{
    // One font and one text per size, both named by it; for example, 141 x 74 gives "Text141x74".
    const std::string id = "Text" + std::to_string(width) + "x" + std::to_string(height);
    texts.text.fonts.Add(id, texttest::BlockFont(height, width, 0));
    const RichText* text = texts.AddFormatted(id, "a", id);
    // Checks that the layout really gave the asked size, since the layout tests' numbers rest on
    // it.
    EXPECT_EQ(text->GetWidth(), width);
    EXPECT_EQ(text->GetHeight(), height);
    return id;
}

Platform::GfxTexture HiddenFixture::HandleOf(const std::string& hashId) const
{
    const RectangleTexture* picture = pictures.Get(hashId);
    EXPECT_NE(picture, nullptr) << hashId;
    // An unknown id records a failure and returns 0, so a later DrawsOf only finds draws made with
    // handle 0.
    return picture != nullptr ? Handle(*picture) : 0;
}

Platform::GfxTexture HiddenFixture::AddBlockFont(const std::string& name)
{
    texttest::WriteBlockFont(name);
    Font font(name, false, 1.0f);
    // The font file is written first. A failed AddFont is recorded, but the texture is still read,
    // and 0 comes back when the font has none.
    EXPECT_TRUE(g_renderDevice.AddFont(font)) << name;
    return font.GetTexture() != nullptr ? Handle(*font.GetTexture()) : 0;
}

} // namespace hiddentest
