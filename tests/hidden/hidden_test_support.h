#pragma once

// Surroundings for the tests of the hidden-object level's controls: the
// recording device with the controls' pictures, texts of a chosen size,
// constants of the section "Common" and where a recorded draw lands.

#include "engine/core/value_types.h"
#include "platform/gfx_device.h"
#include "gui/widget.h"
#include "state/ispy_constants.h"

#include "tests/engine/render/fake_gfx_device.h"
#include "tests/gui/controls/controls_test_support.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace hiddentest {

// Constants of the class-wide section "Common" while it lives; the section
// is as it was afterwards.
class CommonConstants {
public:
    CommonConstants();
    ~CommonConstants();
    CommonConstants(const CommonConstants&) = delete;
    CommonConstants& operator=(const CommonConstants&) = delete;

    void Set(const std::string& name, const std::string& value);

private:
    std::map<std::string, std::shared_ptr<ISpyConstants::Constant>> m_before;
};

// A widget that writes down every message it gets as "layer: publisher" or
// "layer: publisher data", the layer its "layer" attribute names. Layer
// files of the tests put one where a level expects a window or a field.
class MessageRecorder : public Widget {
public:
    MessageRecorder(const std::string& name, const tinyxml2::XMLElement* element);
    void AcceptMessage(const Message& message) override;

    // What every recorder got since the last call.
    static std::vector<std::string> Take();

private:
    std::string m_layer;
};

// The "Constants" children of the level tests' layers that place the level's
// controls: the hint and menu buttons, the side panel, the score and the
// artefact panel's cells.
extern const char kLevelControlConstants[];

// Constants of a level, each "name value" or "name x y".
std::unique_ptr<ISpyConstants> MakeConstants(const std::vector<std::string>& entries);

// A point of a draw's vertex as its world transform puts it.
FPoint WorldPoint(const FakeGfxRecord::Draw& draw, float x, float y);
// The same for the draw's vertex i.
FPoint WorldVertex(const FakeGfxRecord::Draw& draw, size_t i);

// Where a point of a draw lands on the logical 800 x 600 screen, through
// the draw's transforms and viewport on a back buffer of that size, which
// shows the logical screen scaled to its height and centred in full
// screen, and point for point in a window.
FPoint LogicalPlace(const FakeGfxRecord::Draw& draw, float x, float y, int backWidth, int backHeight, bool fullScreen);

// The device's world and projection transforms, the depths of their
// stacks and the viewport: what a drawer that clips must leave as it found.
struct DeviceView {
    glm::mat4 world;
    glm::mat4 projection;
    size_t worldDepth = 0;
    size_t projectionDepth = 0;
    Platform::GfxViewport viewport;
};
DeviceView CurrentDeviceView();
// Expects the device's view to be `before` again; `what` names the case.
void ExpectDeviceViewAsBefore(const DeviceView& before, const std::string& what);

// The draws made with that device texture, in order.
std::vector<FakeGfxRecord::Draw> DrawsOf(const FakeGfxRecord& record, Platform::GfxTexture texture);

// The controls fixture on the recording device, with a formatted text of any
// size in points and the pictures the controls look up by themselves.
class HiddenFixture : public controlstest::ControlsDrawFixture {
protected:
    void SetUp() override;

    // The id of a one-line formatted text `width` x `height` points.
    std::string SizedText(int width, int height);
    Platform::GfxTexture HandleOf(const std::string& hashId) const;
    // A font of texttest::WriteBlockFont under that name (glyphs 6 wide on
    // an advance of 10, lines 16 high) on the device; its glyph texture.
    Platform::GfxTexture AddBlockFont(const std::string& name);

    CommonConstants common;
};

} // namespace hiddentest
