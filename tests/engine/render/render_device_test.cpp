/*
 * Tests RenderDevice on a fake graphics back end whose FakeGfxRecord logs what the device sends it
 * and steers how it answers. The fixture sets the desktop size on the record and creates the
 * device in full screen or a window. Parameterised suites then check how the back buffer is
 * classified and how the 800 x 600 logical screen maps onto pixels through the viewport, clip
 * rectangles and ortho pushes. Other suites cover saving and restoring the matrix stacks, default
 * states after creation and reset, and lost-device handling. Land recomputes a point's pixel
 * position from the device's own matrices and viewport, so mappings are checked as numbers rather
 * than pixels.
 */
#include "engine/render/render_device.h"

#include "engine/render/vertex_buffer.h"
#include "engine/system/log.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/support/temp_folder.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>

namespace {

using Platform::GfxViewport;

// A back buffer position in pixels, also used for the expected positions in the cases below.
struct Landed {
    float x;
    float y;
};

// Where a logical point lands on the back buffer through the current
// projection, world transform and viewport, in pixels from the back
// buffer's lower-left corner.
Landed Land(const RenderDevice& device, float x, float y)
{
    // The world matrix is applied first and the projection second, as the device would apply them.
    const glm::vec4 clip =
        device.GetTransform(RenderDevice::Projection) * device.GetTransform(RenderDevice::World) *
        glm::vec4(x, y, 0.0f, 1.0f);
    // Dividing by w gives normalised device coordinates, where -1..1 spans the viewport.
    const float ndcX = clip.x / clip.w;
    const float ndcY = clip.y / clip.w;
    const GfxViewport& vp = device.GetViewport();
    // GfxViewport y counts down from the top, so its bottom edge sits height - y - vpHeight from
    // the bottom; a 1080 buffer with viewport y 90 and height 180 gives 810.
    const float bottom = static_cast<float>(device.GetHeight() - vp.y - vp.height);
    // NDC -1 maps to the viewport's left edge and +1 to its right edge; with viewport x 240 and
    // width 1440, ndcX -1 lands at 240.
    return Landed{static_cast<float>(vp.x) + (ndcX + 1.0f) * 0.5f * static_cast<float>(vp.width),
                  bottom + (ndcY + 1.0f) * 0.5f * static_cast<float>(vp.height)};
}

// A tolerance of 0.01 pixel absorbs float rounding; the message names the logical point so a
// failure shows which probe missed.
void ExpectLands(const RenderDevice& device, float x, float y, float px, float py)
{
    const Landed landed = Land(device, x, y);
    EXPECT_NEAR(landed.x, px, 0.01f) << "logical (" << x << ", " << y << ")";
    EXPECT_NEAR(landed.y, py, 0.01f) << "logical (" << x << ", " << y << ")";
}

// Cases name themselves after the screen they run on.
template <typename Case>
auto operator<<(std::ostream& out, const Case& c) -> decltype(c.desktopWidth, out)
{
    // The decltype return type is std::ostream&, and it drops this overload for any type without a
    // desktopWidth member; ShapeCase, MappingCase and ClipCase then print as, say, "1920x1080 full
    // screen" in gtest output.
    return out << c.desktopWidth << "x" << c.desktopHeight << (c.fullScreen ? " full screen" : " window");
}

// A device on a fake back end with the given desktop and mode.
class RenderDeviceTest : public ::testing::Test {
protected:
    // The desktop size must be on the record and the mode on the device before Create; an ASSERT
    // failure here leaves Open, not the calling test.
    void Open(int desktopWidth, int desktopHeight, bool fullScreen)
    {
        record.desktopWidth = desktopWidth;
        record.desktopHeight = desktopHeight;
        device.SetFullScreen(fullScreen);
        ASSERT_TRUE(device.Create(std::make_unique<FakeGfxDevice>(record), fullScreen ? 0 : 1));
    }

    // Declared before device, so it is destroyed after it. Tests also write to it to steer the
    // fake (state, resetSucceeds, viewport).
    FakeGfxRecord record;
    RenderDevice device;
};

// --- Shape of the back buffer ---------------------------------------------------

struct ShapeCase {
    // The first three fields are the inputs to Open; the rest are the expected answers.
    int desktopWidth;
    int desktopHeight;
    bool fullScreen;
    // Expected back buffer size.
    int width;
    int height;
    // Expected IsWidescreen, IsNarrowerThan4x3, IsFullScreen and IsWideOrWindowed, in that order.
    bool wide;
    bool narrow;
    bool isFullScreen;
    bool wideOrWindowed;
};

class RenderDeviceShapeTest : public RenderDeviceTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RenderDeviceShapeTest, ClassifiesTheBackBuffer)
{
    const ShapeCase& c = GetParam();
    Open(c.desktopWidth, c.desktopHeight, c.fullScreen);
    EXPECT_EQ(device.GetWidth(), c.width);
    EXPECT_EQ(device.GetHeight(), c.height);
    EXPECT_EQ(device.IsWidescreen(), c.wide);
    EXPECT_EQ(device.IsNarrowerThan4x3(), c.narrow);
    EXPECT_EQ(device.IsFullScreen(), c.isFullScreen);
    EXPECT_EQ(device.IsWideOrWindowed(), c.wideOrWindowed);
}

// 1920 / 1080 is about 1.778, which is wide; 1280 / 1024 is 1.25, below 4:3's 1.333, which is
// narrow; windows count as wide-or-windowed.
INSTANTIATE_TEST_SUITE_P(
    Screens, RenderDeviceShapeTest,
    ::testing::Values(ShapeCase{1920, 1080, true, 1920, 1080, true, false, true, true},
                      ShapeCase{1280, 1024, true, 1280, 1024, false, true, true, false},
                      // Within 0.005 of 4:3 counts as neither wide nor narrow.
                      ShapeCase{1024, 768, true, 1024, 768, false, false, true, false},
                      ShapeCase{1280, 960, true, 1280, 960, false, false, true, false},
                      // A window is 800 x 600 whatever the desktop.
                      ShapeCase{1920, 1080, false, 800, 600, false, false, false, true},
                      ShapeCase{1280, 1024, false, 800, 600, false, false, false, true}));

// --- Mapping of the logical screen ------------------------------------------------

struct MappingCase {
    int desktopWidth;
    int desktopHeight;
    bool fullScreen;
    // The viewport SetLogicalViewport is expected to set.
    GfxViewport viewport;
    Landed origin;   // logical (0, 0)
    Landed corner;   // logical (800, 600)
    Landed inside;   // logical (100, 100)
};

class RenderDeviceMappingTest : public RenderDeviceTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(RenderDeviceMappingTest, LogicalViewportCoversTheLogicalScreen)
{
    const MappingCase& c = GetParam();
    Open(c.desktopWidth, c.desktopHeight, c.fullScreen);
    device.SetLogicalViewport();
    if (c.fullScreen) {
        // In full screen SetLogicalViewport leaves exactly one world matrix pushed.
        EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::World), 1u);
    } else {
        // In a window only the viewport changes; the frame's projection applies.
        EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::World), 0u);
        // Supplies the window frame's projection so that Land has a mapping to check.
        device.PushOrtho();
    }
    EXPECT_EQ(device.GetViewport().x, c.viewport.x);
    EXPECT_EQ(device.GetViewport().y, c.viewport.y);
    EXPECT_EQ(device.GetViewport().width, c.viewport.width);
    EXPECT_EQ(device.GetViewport().height, c.viewport.height);
    // The viewport the device holds must also be the one the fake received.
    EXPECT_EQ(record.viewport, device.GetViewport());
    ExpectLands(device, 0.0f, 0.0f, c.origin.x, c.origin.y);
    ExpectLands(device, 800.0f, 600.0f, c.corner.x, c.corner.y);
    ExpectLands(device, 100.0f, 100.0f, c.inside.x, c.inside.y);
}

// In each case the inside point is the viewport origin plus 100 times the scale per axis.
INSTANTIATE_TEST_SUITE_P(
    Screens, RenderDeviceMappingTest,
    ::testing::Values(
        // Wide: scaled by 1.8 and centred, x from 240 to 1680.
        MappingCase{1920, 1080, true, {240, 0, 1440, 1080, 0, 0}, {240, 0}, {1680, 1080}, {420, 180}},
        // 5:4: the whole back buffer, stretched by 1.6 and 1.7067.
        MappingCase{1280, 1024, true, {0, 0, 1280, 1024, 0, 0}, {0, 0}, {1280, 1024}, {160, 170.6667f}},
        MappingCase{1024, 768, true, {0, 0, 1024, 768, 0, 0}, {0, 0}, {1024, 768}, {128, 128}},
        MappingCase{1920, 1080, false, {0, 0, 800, 600, 0, 1}, {0, 0}, {800, 600}, {100, 100}}));

// With the full viewport and PushOrtho, a wide buffer keeps one point per pixel, centred at (1920
// - 800) / 2 = 560 and (1080 - 600) / 2 = 240. The others stretch to fill the buffer.
TEST(RenderDeviceOrtho, WholeViewportOrthoCentresOnWideScreensAndStretchesOnOthers)
{
    struct Case {
        int desktopWidth;
        int desktopHeight;
        Landed origin;
        Landed corner;
    };
    const Case cases[] = {
        // Wide: one point per pixel, centred.
        {1920, 1080, {560, 240}, {1360, 840}},
        {1024, 768, {0, 0}, {1024, 768}},
        {1280, 1024, {0, 0}, {1280, 1024}},
    };
    for (const Case& c : cases) {
        FakeGfxRecord record;
        record.desktopWidth = c.desktopWidth;
        record.desktopHeight = c.desktopHeight;
        RenderDevice device;
        device.SetFullScreen(true);
        ASSERT_TRUE(device.Create(std::make_unique<FakeGfxDevice>(record), 0));
        device.SetFullViewport();
        device.PushOrtho();
        // Tags any failure below with the desktop width of the case that produced it.
        SCOPED_TRACE(c.desktopWidth);
        ExpectLands(device, 0.0f, 0.0f, c.origin.x, c.origin.y);
        ExpectLands(device, 800.0f, 600.0f, c.corner.x, c.corner.y);
    }
}

struct ClipCase {
    int desktopWidth;
    int desktopHeight;
    bool fullScreen;
    Rect clip; // logical, y from the top
    // Expected viewport in back buffer pixels, y from the top.
    GfxViewport viewport;
    Landed origin; // the clip's local (0, 0)
    Landed far;    // the clip's local (width, height)
};

class RenderDeviceClipTest : public RenderDeviceTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(RenderDeviceClipTest, ClipRectBecomesTheViewportWithItsOwnOrigin)
{
    const ClipCase& c = GetParam();
    Open(c.desktopWidth, c.desktopHeight, c.fullScreen);
    device.SetLogicalClipRect(c.clip.x, c.clip.y, c.clip.width, c.clip.height);
    EXPECT_EQ(device.GetViewport(), c.viewport);
    ExpectLands(device, 0.0f, 0.0f, c.origin.x, c.origin.y);
    ExpectLands(device, static_cast<float>(c.clip.width), static_cast<float>(c.clip.height), c.far.x, c.far.y);
}

// Wide: the scale is 1.8 with a 240 offset, so x = 240 + 100 * 1.8 = 420, y = 50 * 1.8 = 90, and
// the size is 360 x 180. The bottom edge is 1080 - 90 - 180 = 810, where local (0, 0) lands.
INSTANTIATE_TEST_SUITE_P(
    Screens, RenderDeviceClipTest,
    ::testing::Values(
        ClipCase{1920, 1080, true, Rect(100, 50, 200, 100), {420, 90, 360, 180, 0, 0}, {420, 810}, {780, 990}},
        // 102.4 and 204.8 are truncated.
        ClipCase{1280, 1024, true, Rect(100, 60, 200, 120), {160, 102, 320, 204, 0, 0}, {160, 718}, {480, 922.8f}},
        ClipCase{1920, 1080, false, Rect(100, 50, 200, 100), {100, 50, 200, 100, 0, 0}, {100, 450}, {300, 550}}));

// An area from -10 to 1290 overhangs a 1280 buffer and is cut back to exactly the buffer.
TEST_F(RenderDeviceTest, WideOrthoOverhangingANarrowScreenIsClampedToIt)
{
    Open(1280, 1024, true);
    device.PushWideOrtho(-10, 0, 1300, 1024);
    EXPECT_EQ(device.GetViewport(), (GfxViewport{0, 0, 1280, 1024, 0, 0}));
}

// On a wide buffer the same kind of overhang is passed to the viewport unchanged.
TEST_F(RenderDeviceTest, WideOrthoOverhangingAWideScreenIsKept)
{
    Open(1920, 1080, true);
    device.PushWideOrtho(-10, 0, 2000, 1080);
    EXPECT_EQ(device.GetViewport(), (GfxViewport{-10, 0, 2000, 1080, 0, 0}));
}

struct RestoreCase {
    bool fullScreen;
    GfxViewport restored;
};

// gtest prints parameters through PrintTo; RestoreCase has no desktopWidth, so the template
// operator<< does not apply to it.
void PrintTo(const RestoreCase& c, std::ostream* out)
{
    *out << (c.fullScreen ? "full screen" : "window");
}

class RenderDeviceRestoreTest : public RenderDeviceTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RenderDeviceRestoreTest, ClippedDrawingLeavesTheStacksAsTheFrameHadThem)
{
    const RestoreCase& c = GetParam();
    Open(1920, 1080, c.fullScreen);
    // The frame's projection.
    if (c.fullScreen) {
        // Full screen frames draw through the wide ortho over the centred 1440-pixel area; windows
        // use PushOrtho.
        device.PushWideOrtho(240, 0, 1440, 1080);
    } else {
        device.PushOrtho();
    }
    device.PushMatrix();
    // Snapshots of the frame's transforms, which the widget's pushes and pops must restore
    // exactly.
    const glm::mat4 frameWorld = device.GetTransform(RenderDevice::World);
    const glm::mat4 frameProjection = device.GetTransform(RenderDevice::Projection);

    // A widget: moves, clips a list, then draws the rest unclipped.
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(50.0f, 60.0f, 0.0f);
    // Clips after the widget's translation, then moves again inside the clip.
    device.SetLogicalClipRect(10, 20, 100, 200);
    device.Translate(5.0f, 5.0f, 0.0f);
    // Both expected values are the whole back buffer, not the centred area the frame drew in.
    device.RestoreViewport();
    EXPECT_EQ(device.GetViewport(), c.restored);
    device.SetLogicalViewport();
    // Only full screen leaves a world matrix pushed after SetLogicalViewport (see the mapping
    // test), and PopOrtho is paired with it only in that mode.
    if (device.IsFullScreen()) {
        device.PopOrtho();
    }
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();

    EXPECT_EQ(device.GetTransform(RenderDevice::World), frameWorld);
    EXPECT_EQ(device.GetTransform(RenderDevice::Projection), frameProjection);
    // Unwinds the frame's own pushes; after this every stack must be empty.
    device.PopMatrix();
    device.PopOrtho();
    EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::World), 0u);
    EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::Projection), 0u);
    EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::Texture), 0u);
}

// The restored viewport covers the whole buffer in both modes: 1920 x 1080 in full screen and 800
// x 600 in a window.
INSTANTIATE_TEST_SUITE_P(Modes, RenderDeviceRestoreTest,
                         ::testing::Values(RestoreCase{true, {0, 0, 1920, 1080, 0, 1}},
                                           RestoreCase{false, {0, 0, 800, 600, 0, 1}}));

TEST_F(RenderDeviceTest, LogicalViewportOnAWideScreenDropsTheCallersTranslation)
{
    Open(1920, 1080, true);
    device.PushWideOrtho(240, 0, 1440, 1080);
    device.Translate(50.0f, 60.0f, 0.0f);
    device.SetLogicalClipRect(10, 20, 100, 200);
    device.RestoreViewport();
    // In full screen SetLogicalViewport rebuilds the mapping from the centred area, so the earlier
    // Translate(50, 60) no longer applies.
    device.SetLogicalViewport();
    // Logical (0, 0) is the centred area's corner again, not (50, 60).
    ExpectLands(device, 0.0f, 0.0f, 240.0f, 0.0f);
}

TEST_P(RenderDeviceRestoreTest, SavedViewportAndTransformsComeBackAfterAClip)
{
    const RestoreCase& c = GetParam();
    Open(1920, 1080, c.fullScreen);
    if (c.fullScreen) {
        device.PushWideOrtho(240, 0, 1440, 1080);
    } else {
        device.PushOrtho();
    }
    device.Translate(50.0f, 60.0f, 0.0f);
    const GfxViewport frameViewport = device.GetViewport();
    const glm::mat4 frameWorld = device.GetTransform(RenderDevice::World);
    const glm::mat4 frameProjection = device.GetTransform(RenderDevice::Projection);

    // The projection and world outputs start as zero matrices, so a Save that wrote nothing would
    // leave them zero and fail the checks below.
    GfxViewport viewport;
    glm::mat4 projection(0.0f);
    glm::mat4 world(0.0f);
    device.SaveViewportAndTransforms(viewport, projection, world);
    // The driver's state is never read back: only the device's own copies count.
    record.viewport = GfxViewport{1, 2, 3, 4, 0, 0};
    device.SetLogicalClipRect(10, 20, 100, 200);
    device.Translate(5.0f, 5.0f, 0.0f);
    device.RestoreViewport();
    // Must put back the viewport and both transforms and resend them, overwriting the fake's {1,
    // 2, 3, 4} viewport.
    device.RestoreViewportAndTransforms(viewport, projection, world);

    EXPECT_EQ(device.GetViewport(), frameViewport);
    EXPECT_EQ(record.viewport, frameViewport);
    EXPECT_EQ(device.GetTransform(RenderDevice::World), frameWorld);
    EXPECT_EQ(device.GetTransform(RenderDevice::Projection), frameProjection);
    // record.transforms is indexed by Platform::GfxTransform; glm stores its 16 floats column by
    // column, contiguously, so memcmp compares the whole matrix.
    EXPECT_EQ(0, std::memcmp(record.transforms[static_cast<int>(Platform::GfxTransform::World)], &frameWorld[0][0],
                             sizeof(float) * 16));
    EXPECT_EQ(0, std::memcmp(record.transforms[static_cast<int>(Platform::GfxTransform::Projection)],
                             &frameProjection[0][0], sizeof(float) * 16));
    // Full screen: 240 + 50 * 1.8 = 330 and 60 * 1.8 = 108. A window leaves (50, 60) unscaled.
    ExpectLands(device, 0.0f, 0.0f, c.fullScreen ? 330.0f : 50.0f, c.fullScreen ? 108.0f : 60.0f);
}

// --- Creation, reset and the lost device ---------------------------------------

TEST_F(RenderDeviceTest, CreationSetsTheDefaultRenderStates)
{
    Open(1024, 768, false);
    EXPECT_TRUE(device.IsCreated());
    EXPECT_FALSE(record.culling);
    EXPECT_FALSE(record.lighting);
    EXPECT_TRUE(record.depthTest);
    EXPECT_FALSE(record.depthWrite);
    EXPECT_TRUE(record.alphaTest);
    EXPECT_EQ(record.alphaReference, 1);
    EXPECT_FALSE(record.fog);
    EXPECT_EQ(record.fogStart, 0.0f);
    EXPECT_EQ(record.fogEnd, 1.0f);
    EXPECT_EQ(record.fogColor, 0xff012f8du);
}

// expected is what the fake must receive as its creation parameters.
struct PresentCase {
    bool fullScreen;
    Platform::GfxPresentParameters expected;
};

void PrintTo(const PresentCase& c, std::ostream* out)
{
    *out << (c.fullScreen ? "full screen" : "window");
}

class RenderDevicePresentTest : public RenderDeviceTest, public ::testing::WithParamInterface<PresentCase> {};

TEST_P(RenderDevicePresentTest, PresentationFollowsTheMode)
{
    const PresentCase& c = GetParam();
    Open(1680, 1050, c.fullScreen);
    EXPECT_EQ(record.createParams, c.expected);
}

// Full screen presents at the desktop size and a window at 800 x 600; the two flags flip between
// the modes.
INSTANTIATE_TEST_SUITE_P(Modes, RenderDevicePresentTest,
                         ::testing::Values(PresentCase{true, {1680, 1050, false, true}},
                                           PresentCase{false, {800, 600, true, false}}));

TEST_F(RenderDeviceTest, ResetRestoresTheDefaultsAndIdentityTransforms)
{
    Open(1920, 1080, false);
    device.SetFogEnable(true);
    // Changes the fake's depth test behind the device's back; Reset must send it again.
    record.depthTest = false;
    device.SetMatrixMode(RenderDevice::World);
    device.Translate(3.0f, 4.0f, 0.0f);
    device.SetMatrixMode(RenderDevice::Texture);
    device.ScaleUniform(2.0f);

    // The device is now full screen, so Reset uses the 1920 x 1080 desktop size rather than 800 x
    // 600.
    device.SetFullScreen(true);
    device.Reset(0);

    EXPECT_EQ(record.resets, 1);
    EXPECT_EQ(record.resetParams, (Platform::GfxPresentParameters{1920, 1080, false, true}));
    EXPECT_FALSE(record.fog);
    EXPECT_TRUE(record.depthTest);
    const glm::mat4 identity(1.0f);
    // RenderDevice modes run from World to Texture, and record.transforms is indexed from zero
    // with mode - 1.
    for (int mode = RenderDevice::World; mode <= RenderDevice::Texture; ++mode) {
        EXPECT_EQ(device.GetTransform(mode), identity) << "mode " << mode;
        // The identity must also have been sent to the fake, not just set on the device's own
        // copy.
        EXPECT_EQ(std::memcmp(record.transforms[mode - 1], &identity[0][0], sizeof(float) * 16), 0)
            << "mode " << mode;
    }
    EXPECT_EQ(device.GetViewport(), (GfxViewport{0, 0, 1920, 1080, 0, 1}));
}

TEST_F(RenderDeviceTest, ANewDeviceForgetsTheMatrixModeAndStacksOfTheLastOne)
{
    Open(800, 600, false);
    // A frame's orthographic view ends with the projection current, and a
    // caller may leave a matrix pushed.
    device.PushOrtho();
    // Leaves the projection as the current matrix mode, the state a new device must not inherit.
    device.PopOrtho();
    device.SetMatrixMode(RenderDevice::Texture);
    device.PushMatrix();
    // Released with a texture matrix still pushed; the next Open reuses the same object.
    device.Release();

    Open(800, 600, false);
    EXPECT_EQ(device.GetMatrixMode(), RenderDevice::World);
    for (int mode = RenderDevice::World; mode <= RenderDevice::Texture; ++mode) {
        EXPECT_EQ(device.GetMatrixStackDepth(mode), 0u) << "mode " << mode;
    }
    device.Translate(3.0f, 4.0f, 0.0f);
    // glm is column-major, so [3][0] holds the x translation; 3 shows the move went to World.
    EXPECT_EQ(device.GetTransform(RenderDevice::World)[3][0], 3.0f) << "a move lands in the world transform";
}

TEST_F(RenderDeviceTest, FailedResetChangesNothing)
{
    Open(1920, 1080, false);
    device.SetFogEnable(true);
    device.SetMatrixMode(RenderDevice::World);
    device.Translate(3.0f, 4.0f, 0.0f);
    const glm::mat4 world = device.GetTransform(RenderDevice::World);
    // The fake's next reset fails.
    record.resetSucceeds = false;

    device.Reset(1);

    EXPECT_EQ(record.resets, 1);
    // States and transforms stay as they were; element 12 of the world matrix the fake holds is
    // still the x translation of 3.
    EXPECT_TRUE(record.fog);
    EXPECT_EQ(device.GetTransform(RenderDevice::World), world);
    EXPECT_EQ(record.transforms[0][12], 3.0f);
}

struct LostCase {
    Platform::GfxDeviceState state;
    bool skip;
    int resets;
};

void PrintTo(const LostCase& c, std::ostream* out)
{
    // Indexing by the enum's value requires Ok, Lost and NotReset to be 0, 1 and 2.
    const char* names[] = {"ok", "lost", "not reset"};
    *out << names[static_cast<int>(c.state)];
}

class RenderDeviceLostTest : public RenderDeviceTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(RenderDeviceLostTest, CheckDeviceSkipsFramesOfALostDevice)
{
    const LostCase& c = GetParam();
    Open(1024, 768, false);
    record.state = c.state;
    // CheckDevice returns true when the frame must be skipped.
    EXPECT_EQ(device.CheckDevice(), c.skip);
    EXPECT_EQ(record.resets, c.resets);
}

// Ok draws without a reset; Lost skips without trying one; NotReset tries one reset and still
// skips.
INSTANTIATE_TEST_SUITE_P(States, RenderDeviceLostTest,
                         ::testing::Values(LostCase{Platform::GfxDeviceState::Ok, false, 0},
                                           LostCase{Platform::GfxDeviceState::Lost, true, 0},
                                           // Restored in this frame, drawn from the next.
                                           LostCase{Platform::GfxDeviceState::NotReset, true, 1}));

// Trace: two failed resets, each skipped; a successful reset whose frame is still skipped; then Ok
// draws. That makes three resets, and the Ok call adds none.
TEST_F(RenderDeviceTest, AFailingRestoreKeepsSkippingUntilItSucceeds)
{
    Open(1024, 768, false);
    record.state = Platform::GfxDeviceState::NotReset;
    record.resetSucceeds = false;
    EXPECT_TRUE(device.CheckDevice());
    EXPECT_TRUE(device.CheckDevice());
    record.resetSucceeds = true;
    EXPECT_TRUE(device.CheckDevice());
    record.state = Platform::GfxDeviceState::Ok;
    EXPECT_FALSE(device.CheckDevice());
    EXPECT_EQ(record.resets, 3);
}

TEST(RenderDeviceCreation, RestoreBeforeCreationDoesNothing)
{
    RenderDevice device;
    // Restore on a device that was never created must not create one; CheckDevice then asks for a
    // skip.
    device.Restore();
    EXPECT_FALSE(device.IsCreated());
    EXPECT_TRUE(device.CheckDevice());
}

TEST(RenderDeviceCreation, AFailedCreationIsReportedAndLeavesNoDevice)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Valid());
    FakeGfxRecord record;
    record.createSucceeds = false;
    RenderDevice device;
    // Logs to a file in the temp folder so the failure's log text can be read back.
    GetLog().Init(folder / "log.htm", true);
    EXPECT_FALSE(device.Create(std::make_unique<FakeGfxDevice>(record), 1));
    // Points the log back at an empty path before the file is read.
    GetLog().Init("", false);
    EXPECT_NE(device.GetLastError().find("the fake refuses"), std::string::npos) << device.GetLastError();
    const std::string log = ReadWholeFile(folder / "log.htm");
    EXPECT_NE(log.find("RenderDevice::Create"), std::string::npos) << log;
    EXPECT_NE(log.find("the fake refuses"), std::string::npos) << log;
    EXPECT_FALSE(device.IsCreated());
    EXPECT_EQ(device.GetGfx(), nullptr);
    // The fake refused creation, and the device must have destroyed it rather than kept it.
    EXPECT_TRUE(record.destroyed);
    // Nothing that a frame does may crash without a device.
    EXPECT_TRUE(device.CheckDevice());
    device.BeginFrame();
    device.PushOrtho();
    device.DrawRect(0, 0, 10, 10);
    VertexBuffer buffer;
    device.CreateVertexBuffer(buffer);
    device.UploadVertices(buffer);
    device.DrawVertexBuffer(buffer);
    device.PopOrtho();
    device.EndFrame();
    // None of the frame calls above may reach the fake as a draw.
    EXPECT_EQ(record.draws.size(), 0u);
}

TEST(RenderDeviceCreation, CreationMakesTheSharedBuffers)
{
    FakeGfxRecord record;
    // Uses the global device, because the shared particle and vertex buffers are globals filled in
    // by Create.
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
    EXPECT_EQ(g_particleVertexBuffer.GetVertexCount(), 1800);
    EXPECT_EQ(g_sharedVertexBuffer.GetVertexCount(), 3000);
    // A zero handle would mean no device buffer was made; the sizes are looked up by handle in the
    // fake's record.
    ASSERT_NE(g_particleVertexBuffer.GetDeviceBuffer(), 0u);
    ASSERT_NE(g_sharedVertexBuffer.GetDeviceBuffer(), 0u);
    EXPECT_EQ(record.bufferSizes[g_particleVertexBuffer.GetDeviceBuffer()], 1800);
    EXPECT_EQ(record.bufferSizes[g_sharedVertexBuffer.GetDeviceBuffer()], 3000);
    // Releases the global so later tests do not start with a created device.
    g_renderDevice.Release();
}

} // namespace
