/*
 * Checks RenderDevice's alpha, colour and matrix stacks through its getters, mostly on a device
 * that was never created, so no graphics device is needed; one test creates it over FakeGfxDevice
 * to see which transforms reach the device. Colours read back as packed 32-bit words with alpha in
 * the top byte and red, green, blue below it, so Color(10, 20, 30) reads as 0xff0a141e. Apply and
 * ApplyToTexCoords push points through the matrices GetTransform returns, and each case's expected
 * numbers are traced through them.
 */
#include "engine/render/render_device.h"

#include "tests/engine/render/fake_gfx_device.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Takes the point with w 1 so the matrix's translation applies; callers divide by w themselves
// where a projection is involved.
glm::vec4 Apply(const glm::mat4& m, float x, float y, float z)
{
    return m * glm::vec4(x, y, z, 1.0f);
}

// A texture transform works on two coordinates with its translation in the
// third row.
glm::vec2 ApplyToTexCoords(const glm::mat4& m, float u, float v)
{
    // glm indexes column first, so m[2][0] and m[2][1] are the translation; for example a scale of
    // 3 and a translation of -0.5 send u 1 to 2.5.
    return glm::vec2(m[0][0] * u + m[1][0] * v + m[2][0], m[0][1] * u + m[1][1] * v + m[2][1]);
}

// Shifts the alpha byte down from the top of the packed colour.
uint32_t AlphaByte(const RenderDevice& device)
{
    return device.GetCurrentColor() >> 24;
}

// --- Alpha stack ------------------------------------------------------------------

TEST(RenderDeviceAlphaStack, NestedAlphasMultiply)
{
    RenderDevice device;
    device.SetColor(Color(10, 20, 30));
    device.PushAlpha(0.5f);
    device.PushAlpha(0.5f);
    EXPECT_FLOAT_EQ(device.GetAlpha(), 0.25f);
    // The fade is 0.5 times 0.5, and 0.25 of 255 is 63.75, which reads as 0x3f, so the byte is
    // rounded down; the colour bytes stay 0a141e.
    EXPECT_EQ(device.GetCurrentColor(), 0x3f0a141eu);
    device.PopAlpha();
    // After one pop the fade is 0.5, and 127.5 reads as 127.
    EXPECT_EQ(AlphaByte(device), 127u);
    device.PopAlpha();
    EXPECT_EQ(device.GetCurrentColor(), 0xff0a141eu);
    // The depth counts the bottom entry of fade 1, which is still there after both pops.
    EXPECT_EQ(device.GetAlphaStackDepth(), 1u);
}

TEST(RenderDeviceAlphaStack, TheBottomEntryIsNeverPopped)
{
    RenderDevice device;
    // Pops at depth 1 change nothing, so a later push still starts from a fade of 1.
    device.PopAlpha();
    device.PopAlpha();
    EXPECT_EQ(device.GetAlphaStackDepth(), 1u);
    EXPECT_FLOAT_EQ(device.GetAlpha(), 1.0f);
    device.PushAlpha(0.5f);
    EXPECT_EQ(AlphaByte(device), 127u);
}

TEST(RenderDeviceAlphaStack, FactorsOutsideTheRangeNeverTouchTheColourBytes)
{
    struct Case {
        float factor;
        uint32_t color;
    };
    // A factor of 2 gives alpha 0xff and one of -0.5 gives 0x00, while red, green and blue stay
    // 10, 20, 30.
    const Case cases[] = {{2.0f, 0xff0a141eu}, {-0.5f, 0x000a141eu}};
    for (const Case& c : cases) {
        RenderDevice device;
        device.SetColor(Color(10, 20, 30));
        device.PushAlpha(c.factor);
        EXPECT_EQ(device.GetCurrentColor(), c.color) << "factor " << c.factor;
    }
}

// --- Colour stack -----------------------------------------------------------------

TEST(RenderDeviceColorStack, PushAndPopRestoreTintAndAlpha)
{
    struct Case {
        Color color;
        size_t alphaDepth;  // after the push
        uint32_t current;   // after the push
    };
    const Case cases[] = {
        // An opaque colour leaves the alpha stack alone.
        {Color(10, 20, 30, 255), 1, 0xff0a141eu},
        // A translucent one joins it.
        {Color(10, 20, 30, 128), 2, 0x800a141eu},
        {Color(0, 0, 0, 0), 2, 0x00000000u},
    };
    for (const Case& c : cases) {
        RenderDevice device;
        device.SetColor(Color(200, 100, 50, 255));
        // A pushed colour with alpha below 255 also pushes its alpha on the alpha stack, which the
        // pop removes again; alpha 0 gives an all-zero current colour.
        device.PushColor(c.color);
        EXPECT_EQ(device.GetAlphaStackDepth(), c.alphaDepth);
        EXPECT_EQ(device.GetCurrentColor(), c.current);
        device.PopColor();
        // The pop brings back the colour set before the push, 200, 100, 50 opaque.
        EXPECT_EQ(device.GetCurrentColor(), 0xffc86432u);
        EXPECT_EQ(device.GetAlphaStackDepth(), 1u);
        EXPECT_EQ(device.GetColorStackDepth(), 0u);
    }
}

TEST(RenderDeviceColorStack, AColoursAlphaMultipliesTheFade)
{
    RenderDevice device;
    device.PushAlpha(0.5f);
    device.PushColor(Color(255, 0, 0, 128));
    // The fades multiply: 0.5 times 128/255 is about 0.251, which gives an alpha byte of 64.
    EXPECT_NEAR(device.GetAlpha(), 0.5f * 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(device.GetCurrentColor() & 0x00ffffffu, 0x00ff0000u);
    EXPECT_EQ(AlphaByte(device), 64u);
    device.PopColor();
    // The colour before the push was the default white faded to 0.5, so its alpha byte is 127.
    EXPECT_EQ(device.GetCurrentColor(), 0x7fffffffu);
    device.PopAlpha();
    EXPECT_EQ(device.GetCurrentColor(), 0xffffffffu);
}

TEST(RenderDeviceColorStack, PopWithoutPushChangesNothing)
{
    RenderDevice device;
    device.SetColor(Color(1, 2, 3, 4));
    device.PopColor();
    // SetColor keeps the colour's own alpha byte 4 without adding an entry to the alpha stack.
    EXPECT_EQ(device.GetCurrentColor(), 0x04010203u);
    EXPECT_EQ(device.GetAlphaStackDepth(), 1u);
}

TEST(RenderDeviceColorStack, SetAlphaByteGivesWhite)
{
    struct Case {
        int alpha;
        uint32_t color;
    };
    // The colour becomes white and the byte sets its alpha; 300 and -1 both give 0xff, while 0,
    // 128 and 255 are taken as they are.
    const Case cases[] = {
        {300, 0xffffffffu}, {-1, 0xffffffffu}, {0, 0x00ffffffu}, {128, 0x80ffffffu}, {255, 0xffffffffu},
    };
    for (const Case& c : cases) {
        RenderDevice device;
        device.SetColor(Color(1, 2, 3, 4));
        device.SetAlphaByte(c.alpha);
        EXPECT_EQ(device.GetCurrentColor(), c.color) << "alpha " << c.alpha;
    }
}

// --- Matrix stacks ----------------------------------------------------------------

TEST(RenderDeviceMatrixStack, OperationsActInTheLocalFrame)
{
    RenderDevice device;
    device.SetMatrixMode(RenderDevice::World);
    device.Translate(10.0f, 0.0f, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, 90.0f);
    device.Scale(2.0f, 3.0f, 1.0f);
    // Scaled, then turned, then moved.
    const glm::vec4 p = Apply(device.GetTransform(RenderDevice::World), 1.0f, 1.0f, 0.0f);
    // Each call acts before the ones already made, so (1, 1) is scaled to (2, 3), turned 90
    // degrees to (-3, 2) and moved to (7, 2).
    EXPECT_NEAR(p.x, 7.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
}

TEST(RenderDeviceMatrixStack, RotationIsCounterClockwiseAboutAnyAxisLength)
{
    for (float axisZ : {1.0f, 5.0f}) {
        RenderDevice device;
        device.SetMatrixMode(RenderDevice::World);
        // The axis is taken at any length, so (0, 0, 5) turns like (0, 0, 1): (1, 0) goes to (0,
        // 1).
        device.Rotate(0.0f, 0.0f, axisZ, 90.0f);
        const glm::vec4 p = Apply(device.GetTransform(RenderDevice::World), 1.0f, 0.0f, 0.0f);
        EXPECT_NEAR(p.x, 0.0f, 1e-6f);
        EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    }
}

TEST(RenderDeviceMatrixStack, PopRestoresThePushedTransformOnTheDevice)
{
    FakeGfxRecord record;
    RenderDevice device;
    ASSERT_TRUE(device.Create(std::make_unique<FakeGfxDevice>(record), 1));
    device.SetMatrixMode(RenderDevice::World);
    device.Translate(1.0f, 2.0f, 0.0f);
    device.PushMatrix();
    device.Translate(10.0f, 20.0f, 0.0f);
    // Element 12 of the recorded transform holds the x translation: 1 and 10 give 11 before the
    // pop, 1 after it.
    EXPECT_EQ(record.transforms[0][12], 11.0f);
    device.PopMatrix();
    EXPECT_EQ(record.transforms[0][12], 1.0f);
    EXPECT_EQ(record.transforms[0][13], 2.0f);
    EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::World), 0u);
}

TEST(RenderDeviceMatrixStack, EachModeHasItsOwnStack)
{
    RenderDevice device;
    device.SetMatrixMode(RenderDevice::Projection);
    device.PushMatrix();
    device.ScaleUniform(3.0f);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.PushMatrix();
    EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::Projection), 1u);
    EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::World), 2u);
    EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::Texture), 0u);
    // Pushing copies the top without changing it, so World is still identity; popping Projection
    // drops the uniform scale of 3.
    EXPECT_EQ(device.GetTransform(RenderDevice::World), glm::mat4(1.0f));
    device.SetMatrixMode(RenderDevice::Projection);
    device.PopMatrix();
    EXPECT_EQ(device.GetTransform(RenderDevice::Projection), glm::mat4(1.0f));
}

TEST(RenderDeviceMatrixStack, SlipsOfTheCallerChangeNothing)
{
    RenderDevice device;
    device.SetMatrixMode(RenderDevice::World);
    device.Translate(1.0f, 2.0f, 3.0f);
    const glm::mat4 moved = device.GetTransform(RenderDevice::World);
    // Popping an empty stack.
    device.PopMatrix();
    EXPECT_EQ(device.GetTransform(RenderDevice::World), moved);
    // A mode without a stack.
    device.SetMatrixMode(4);
    EXPECT_EQ(device.GetMatrixMode(), 4);
    device.PushMatrix();
    device.Translate(5.0f, 5.0f, 5.0f);
    device.ScaleUniform(2.0f);
    device.LoadIdentity();
    for (int mode = RenderDevice::World; mode <= RenderDevice::Texture; ++mode) {
        EXPECT_EQ(device.GetMatrixStackDepth(mode), 0u);
    }
    EXPECT_EQ(device.GetTransform(RenderDevice::World), moved);
}

TEST(RenderDeviceMatrixStack, TextureModeKeepsATwoDimensionalTransform)
{
    struct Case {
        const char* name;
        void (*steps)(RenderDevice&);
        glm::vec2 one; // where (1, 1) goes
    };
    const Case cases[] = {
        {"translation replaces an earlier scaling",
         [](RenderDevice& d) {
             d.Scale(2.0f, 2.0f, 1.0f);
             // In Texture mode Translate replaces an earlier scale with 1 and ignores z, so (1, 1)
             // goes to (1 + 0.5, 1 + 0.25).
             d.Translate(0.5f, 0.25f, 9.0f);
         },
         {1.5f, 1.25f}},
        {"uniform scaling keeps the translation",
         [](RenderDevice& d) {
             d.Translate(0.5f, 0.25f, 0.0f);
             // ScaleUniform keeps the translation and scales first: 2 times 1 plus 0.5 is 2.5.
             d.ScaleUniform(2.0f);
         },
         {2.5f, 2.25f}},
        {"uniform scaling replaces an earlier scaling",
         [](RenderDevice& d) {
             d.Scale(4.0f, 4.0f, 1.0f);
             d.ScaleUniform(2.0f);
         },
         {2.0f, 2.0f}},
        {"scaling applies before the translation",
         [](RenderDevice& d) {
             d.Translate(-0.5f, 0.0f, 0.0f);
             // Scale keeps the translation too: 3 times 1 minus 0.5 is 2.5, while v keeps its
             // scale of 1.
             d.Scale(3.0f, 1.0f, 1.0f);
         },
         {2.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        RenderDevice device;
        device.SetMatrixMode(RenderDevice::Texture);
        c.steps(device);
        const glm::vec2 p = ApplyToTexCoords(device.GetTransform(RenderDevice::Texture), 1.0f, 1.0f);
        EXPECT_NEAR(p.x, c.one.x, 1e-6f) << c.name;
        EXPECT_NEAR(p.y, c.one.y, 1e-6f) << c.name;
        // Texture-mode calls leave the World transform at identity.
        EXPECT_EQ(device.GetTransform(RenderDevice::World), glm::mat4(1.0f)) << c.name;
    }
}

TEST(RenderDeviceMatrixStack, OrthoPushAndPopLeaveTheirModes)
{
    RenderDevice device;
    device.SetMatrixMode(RenderDevice::Texture);
    device.PushOrtho();
    // PushOrtho pushes one entry on World and one on Projection and leaves the mode at World,
    // whatever it was before.
    EXPECT_EQ(device.GetMatrixMode(), RenderDevice::World);
    EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::World), 1u);
    EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::Projection), 1u);
    device.PopOrtho();
    // PopOrtho pops both and leaves the mode at Projection, not at the Texture mode set before the
    // push.
    EXPECT_EQ(device.GetMatrixMode(), RenderDevice::Projection);
    EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::World), 0u);
    EXPECT_EQ(device.GetMatrixStackDepth(RenderDevice::Projection), 0u);
    EXPECT_EQ(device.GetTransform(RenderDevice::World), glm::mat4(1.0f));
    EXPECT_EQ(device.GetTransform(RenderDevice::Projection), glm::mat4(1.0f));
}

TEST(RenderDeviceMatrixStack, PerspectiveMapsTheFrustumOntoDepthZeroToOne)
{
    struct Case {
        glm::vec3 point;
        glm::vec3 ndc;
    };
    // Left -2, right 2, bottom -1, top 3, near 1, far 10, looking down -z.
    const Case cases[] = {
        {{0.0f, 1.0f, -1.0f}, {0.0f, 0.0f, 0.0f}},
        {{-2.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, 0.0f}},
        {{20.0f, 30.0f, -10.0f}, {1.0f, 1.0f, 1.0f}},
    };
    RenderDevice device;
    // The near plane maps to depth 0 and the far plane to 1; x and y scale with distance, so (20,
    // 30) at z -10 lands on the top right corner of the far plane.
    device.SetPerspective(-2.0f, 2.0f, -1.0f, 3.0f, 1.0f, 10.0f);
    for (const Case& c : cases) {
        // Dividing by w gives normalized device coordinates; (0, 1, -1) is the centre of the near
        // plane, since (left + right) / 2 is 0 and (bottom + top) / 2 is 1.
        const glm::vec4 clip = Apply(device.GetTransform(RenderDevice::Projection), c.point.x, c.point.y, c.point.z);
        EXPECT_NEAR(clip.x / clip.w, c.ndc.x, 1e-5f);
        EXPECT_NEAR(clip.y / clip.w, c.ndc.y, 1e-5f);
        EXPECT_NEAR(clip.z / clip.w, c.ndc.z, 1e-5f);
    }
}

} // namespace
