// Drawing particle effects: against the recording device, and once on a
// real OpenGL context.
#include "tests/effects/particle_test_support.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_buffer.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/gl_pixel_support.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using particletest::OneSystem;
using Platform::GfxBlendFactor;
using Platform::GfxPrimitive;
using Platform::GfxVertex;

// Each test runs on a fresh recording device. It writes spark.png (32 x 32), grid.png (64 x 64)
// and small.png (16 x 16). missing.png is never written, so effects that name it have no picture.
class ParticleDrawTest : public particletest::ParticleTest {
protected:
    void SetUp() override
    {
        particletest::ParticleTest::SetUp();
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
        WritePicture("spark.png", 32, 32);
        WritePicture("grid.png", 64, 64);
        WritePicture("small.png", 16, 16);
    }
    void TearDown() override { g_renderDevice.Release(); }

    // The draws of one effect's Draw, with what was uploaded for each.
    std::vector<FakeGfxRecord::Draw> DrawOnce(ParticleEffect& effect)
    {
        // Drops earlier draws so that only this Draw's are returned.
        record.draws.clear();
        effect.Draw();
        return record.draws;
    }
    // Each emitter's upload replaces the shared particle buffer's contents, so after a Draw this
    // is the last drawn emitter's vertices.
    const std::vector<GfxVertex>& Uploaded() { return record.bufferContents[g_particleVertexBuffer.GetDeviceBuffer()]; }

    FakeGfxRecord record;
};

TEST_F(ParticleDrawTest, EachEmitterIsOneUploadAndOneDrawWithItsBlending)
{
    ReadEffects("<Effects><Effect name='E'>"
                "<ParticleSystem texture='spark.png' numOfParticles='300' lifeInitial='10'/>"
                "<ParticleSystem texture='grid.png' numOfParticles='7' lifeInitial='10' additive='false'/>"
                "</Effect></Effects>");
    ParticleEffect effect = Start("E");
    effect.Update(0.1f);
    const std::vector<FakeGfxRecord::Draw> draws = DrawOnce(effect);
    // Two quads' worth per particle, six vertices each: 300 x 6 = 1800 and 7 x 6 = 42. The default
    // emitter blends additively (destination One). additive='false' blends with InvSrcAlpha. Both
    // use SrcAlpha as source.
    ASSERT_EQ(draws.size(), 2u);
    const struct {
        int vertices;
        GfxBlendFactor destination;
        const RectangleTexture* texture;
    } expected[] = {
        {1800, GfxBlendFactor::One, effect.emitters[0].texture},
        {42, GfxBlendFactor::InvSrcAlpha, effect.emitters[1].texture},
    };
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].primitive, GfxPrimitive::TriangleList);
        EXPECT_EQ(draws[i].buffer, g_particleVertexBuffer.GetDeviceBuffer());
        EXPECT_EQ(draws[i].vertexCount, expected[i].vertices);
        EXPECT_EQ(draws[i].source, GfxBlendFactor::SrcAlpha);
        EXPECT_EQ(draws[i].destination, expected[i].destination);
        EXPECT_EQ(record.textures.count(draws[i].texture), 1u) << "a live texture";
    }
    EXPECT_NE(draws[0].texture, draws[1].texture);
    // The last upload is the second emitter's.
    EXPECT_EQ(Uploaded().size(), 42u);
    // The device keeps the blending of the last draw.
    EXPECT_EQ(record.destination, GfxBlendFactor::InvSrcAlpha);
}

TEST_F(ParticleDrawTest, OnlyLiveBornParticlesOfRunningEmittersAreDrawn)
{
    ReadEffects("<Effects><Effect name='E'>"
                "<ParticleSystem texture='spark.png' numOfParticles='50' lifeInitial='10' startTime='1'/>"
                "<ParticleSystem texture='spark.png' numOfParticles='5' lifeInitial='10' bornTime='5'/>"
                "<ParticleSystem texture='missing.png' numOfParticles='5' lifeInitial='10'/>"
                "</Effect></Effects>");
    ParticleEffect effect = Start("E");
    // Nothing is drawn before the first update.
    EXPECT_TRUE(DrawOnce(effect).empty()) << "nothing runs before the first update";
    effect.Update(0.5f);
    int born = 0;
    for (const Particle& p : effect.emitters[0].particles) {
        // A particle counts as born once its age is non-negative. The first emitter must have born
        // some of its 50, but not all.
        born += p.age >= 0.0f;
    }
    ASSERT_GT(born, 0);
    ASSERT_LT(born, 50);
    // The waiting emitter and the one without a picture draw nothing.
    const std::vector<FakeGfxRecord::Draw> draws = DrawOnce(effect);
    ASSERT_EQ(draws.size(), 1u);
    // Only born particles reach the buffer, six vertices each.
    EXPECT_EQ(draws[0].vertexCount, 6 * born);
    // Paused, it is still drawn.
    effect.paused = true;
    EXPECT_EQ(DrawOnce(effect).size(), 1u);
}

TEST_F(ParticleDrawTest, QuadsAreCentredSizedTurnedAndColouredByTheParticle)
{
    ReadEffects(OneSystem("E", "texture='spark.png' numOfParticles='1' lifeInitial='10' isScaledNonproportional='1'",
                          "<Param name='size' initial='10'/><Param name='ySize' initial='5'/>"
                          "<Param name='angle' initial='90'/><Param name='x' initial='20'/>"
                          "<Param name='red' initial='300'/><Param name='green' initial='128.7'/>"
                          "<Param name='blue' initial='-4'/><Param name='alpha' initial='201'/>"));
    ParticleEffect effect = Start("E");
    // Reset after moving the effect, so the emitter starts from (100, 50). The x parameter of 20
    // moves the centre to (120, 50).
    effect.posX = 100.0f;
    effect.posY = 50.0f;
    effect.Reset();
    // An alpha factor of 0.5 halves every particle's alpha.
    effect.emitters[0].colorFactor[3] = 0.5f;
    effect.Update(0.01f);
    // The device's own colour and alpha play no part.
    g_renderDevice.PushAlpha(0.1f);
    g_renderDevice.PushColor(Color(1, 2, 3, 4));
    DrawOnce(effect);
    g_renderDevice.PopColor();
    g_renderDevice.PopAlpha();
    const std::vector<GfxVertex>& v = Uploaded();
    ASSERT_EQ(v.size(), 6u);
    // Centre (120, 50), 20 x 10, a quarter turn: the lower-left corner
    // (-10, -5) goes to (5, -10).
    EXPECT_NEAR(v[0].x, 125.0f, 0.05f);
    EXPECT_NEAR(v[0].y, 40.0f, 0.05f);
    EXPECT_NEAR(v[5].x, 115.0f, 0.05f);
    EXPECT_NEAR(v[5].y, 60.0f, 0.05f);
    // The quad spans the whole texture: u starts at 0 and v ends at 1.
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[5].v, 1.0f);
    // Red clamped, green truncated, blue clamped, alpha halved (a value
    // rolled without a spread lies a hair below its initial).
    EXPECT_EQ(v[0].color, 0x64ff8000u);
}

// A tint from colour bytes scales the channels: set as bytes, every
// non-zero channel would saturate and the tint would be lost.
TEST_F(ParticleDrawTest, ATintScalesEveryEmittersChannelsAndKeepsItsAlpha)
{
    ReadEffects("<Effects><Effect name='E'>"
                "<ParticleSystem texture='spark.png' numOfParticles='1' lifeInitial='10'>"
                "<Param name='red' initial='200'/><Param name='green' initial='200'/>"
                "<Param name='blue' initial='200'/><Param name='alpha' initial='200'/></ParticleSystem>"
                "<ParticleSystem texture='small.png' numOfParticles='1' lifeInitial='10'/>"
                "</Effect></Effects>");
    ParticleEffect effect = Start("E");
    effect.emitters[0].colorFactor[3] = 0.5f;
    // Each byte is divided by 255: 255 gives 1, 51 gives 0.2 and 0 gives 0. The tint's alpha byte
    // is not applied, and each emitter keeps its own alpha factor.
    TintEffect(effect, Color(255, 51, 0, 7));
    for (const ParticleEmitter& emitter : effect.emitters) {
        EXPECT_FLOAT_EQ(emitter.colorFactor[0], 1.0f);
        EXPECT_FLOAT_EQ(emitter.colorFactor[1], 0.2f);
        EXPECT_FLOAT_EQ(emitter.colorFactor[2], 0.0f);
    }
    EXPECT_FLOAT_EQ(effect.emitters[0].colorFactor[3], 0.5f);
    EXPECT_FLOAT_EQ(effect.emitters[1].colorFactor[3], 1.0f);
    effect.Update(0.01f);
    record.draws.clear();
    // Only the first emitter is drawn, so the upload checked is its own.
    effect.emitters[0].Draw();
    const std::vector<GfxVertex>& v = Uploaded();
    ASSERT_EQ(v.size(), 6u);
    // 199 x 1, 199 x 0.2, 0 and alpha halved (the rolled values lie a hair
    // below their initials).
    EXPECT_EQ(v[0].color, 0x63c72700u);
}

TEST_F(ParticleDrawTest, AnAnimatedParticleIsOneTurnedQuadWithItsFramesCell)
{
    ReadEffects(OneSystem("E", "texture='grid.png' numOfParticles='1' lifeInitial='10' isAnimation='true' "
                               "frameWidth='32' frameHeight='16'",
                          "<Param name='size' initial='8'/><Param name='angle' initial='180'/>"
                          "<Param name='red' initial='255.5'/><Param name='alpha' initial='255.5'/>"));
    ParticleEffect effect = Start("E");
    effect.Update(0.01f);
    Particle& particle = effect.emitters[0].particles[0];
    // The 64 x 64 picture holds 32 x 16 frames, so 2 x 4 = 8 cells with last index 7.
    EXPECT_EQ(particle.lastFrame, 7); // two columns, four rows
    struct Case {
        int frame;
        float u0, u1, vBottom, vTop;
    } cases[] = {
        {0, 0.0f, 0.5f, 0.75f, 1.0f},
        {3, 0.5f, 1.0f, 0.5f, 0.75f},
        {6, 0.0f, 0.5f, 0.0f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        particle.frame = c.frame;
        const std::vector<FakeGfxRecord::Draw> draws = DrawOnce(effect);
        ASSERT_EQ(draws.size(), 1u) << "one batch, no quad of its own";
        EXPECT_EQ(draws[0].vertexCount, 6);
        const std::vector<GfxVertex>& v = Uploaded();
        // Half a turn about the centre: the lower-left corner of the cell
        // lands at the upper right.
        EXPECT_NEAR(v[0].x, 8.0f, 0.02f);
        EXPECT_NEAR(v[0].y, 8.0f, 0.02f);
        EXPECT_NEAR(v[5].x, -8.0f, 0.02f);
        EXPECT_NEAR(v[5].y, -8.0f, 0.02f);
        EXPECT_FLOAT_EQ(v[0].u, c.u0);
        EXPECT_FLOAT_EQ(v[0].v, c.vBottom);
        EXPECT_FLOAT_EQ(v[5].u, c.u1);
        EXPECT_FLOAT_EQ(v[5].v, c.vTop);
        // Red and alpha saturate at 255 from 255.5.
        EXPECT_EQ(v[0].color, 0xffff0000u);
    }
}

TEST_F(ParticleDrawTest, AnAnimationWithoutAWholeFrameDrawsNothingAndStandsStill)
{
    // A 32 x 32 frame does not fit in the 16 x 16 picture, nor in a missing one. Despite fps -20
    // and ten updates, every frame stays 0 and nothing is drawn.
    ReadEffects("<Effects><Effect name='E'>"
                "<ParticleSystem texture='small.png' numOfParticles='3' lifeInitial='10' isAnimation='true' "
                "frameWidth='32' frameHeight='32'><Param name='fps' initial='-20'/></ParticleSystem>"
                "<ParticleSystem texture='missing.png' numOfParticles='3' lifeInitial='10' isAnimation='true' "
                "frameWidth='32' frameHeight='32'><Param name='fps' initial='-20'/></ParticleSystem>"
                "</Effect></Effects>");
    ParticleEffect effect = Start("E");
    for (int i = 0; i < 10; ++i) {
        effect.Update(0.1f);
    }
    for (const ParticleEmitter& emitter : effect.emitters) {
        for (const Particle& p : emitter.particles) {
            EXPECT_EQ(p.frame, 0);
        }
    }
    EXPECT_TRUE(DrawOnce(effect).empty());
}

TEST_F(ParticleDrawTest, OrientedParticlesTurnAlongTheirMotion)
{
    struct Case {
        const char* label;
        const char* attributes;
        const char* params;
        bool stillRates; // both rates set to exactly 0
        float turn;
    };
    const Case cases[] = {
        {"rates up and left", "", "<Param name='x' d='-10'/><Param name='y' d='10'/>", false, 0.75f * kPi},
        {"rates down", "", "<Param name='y' d='-10'/>", false, 1.5f * kPi},
        {"no motion", "", "", true, 0.0f},
        {"spline gradients", "",
         "<Param name='x'><spline><key initial='0'/><key initial='-50'/></spline></Param>", false, kPi},
        {"velocity mode", "isVelocity='true' emitterAngle='30'", "<Param name='spin' initial='15'/>", false,
         45.0f / 180.0f * kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = c.label;
        ReadEffects(OneSystem(name, std::string("texture='spark.png' numOfParticles='1' lifeInitial='10' "
                                                "orientParticles='true' ")
                                        + c.attributes,
                              std::string("<Param name='size' initial='10'/>") + c.params));
        ParticleEffect effect = Start(name);
        effect.Update(0.01f);
        if (c.stillRates) {
            Particle& p = effect.emitters[0].particles[0];
            // The rates are zeroed after the update, so the draw sees a particle with no motion,
            // which is expected unturned.
            p.params.x.rate = 0.0f;
            p.params.y.rate = 0.0f;
        }
        DrawOnce(effect);
        const std::vector<GfxVertex>& v = Uploaded();
        ASSERT_EQ(v.size(), 6u);
        // The lower-left corner of a quad turned by a sits at the centre
        // plus (-10, -10) turned by a.
        const float cx = (v[0].x + v[5].x) / 2.0f;
        const float cy = (v[0].y + v[5].y) / 2.0f;
        EXPECT_NEAR(v[0].x - cx, -10.0f * std::cos(c.turn) + 10.0f * std::sin(c.turn), 0.05f);
        EXPECT_NEAR(v[0].y - cy, -10.0f * std::sin(c.turn) - 10.0f * std::cos(c.turn), 0.05f);
    }
}

TEST_F(ParticleDrawTest, LinkedParticlesMoveWithTheEmitter)
{
    for (const char* linked : {"false", "true"}) {
        SCOPED_TRACE(linked);
        const std::string name = std::string("E") + linked;
        ReadEffects(OneSystem(name, std::string("texture='spark.png' numOfParticles='1' lifeInitial='10' "
                                                "linkedParticles='")
                                        + linked + "'",
                              "<Param name='size' initial='1'/>"));
        ParticleEffect effect = Start(name);
        effect.Update(0.01f);
        // The effect is moved after the particle was emitted at 0. Only a linked particle is drawn
        // at the new x of 200.
        effect.posX = 200.0f;
        DrawOnce(effect);
        const float centreX = (Uploaded()[0].x + Uploaded()[5].x) / 2.0f;
        EXPECT_NEAR(centreX, std::string(linked) == "true" ? 200.0f : 0.0f, 0.01f);
    }
}

// --- On a real OpenGL context --------------------------------------------------------

class ParticlePixelTest : public pixeltest::OffscreenFrameTest {
protected:
    texturetest::PictureWorkspace workspace;
    ParticleManager manager;
};

TEST_F(ParticlePixelTest, AnAdditiveParticleLightsItsPixels)
{
    // The effect names its picture by file name only. The file is written under textures/Particles
    // for the manager to find.
    std::filesystem::create_directories("textures/Particles");
    texturetest::WriteFilledPng("textures/Particles/white.png", 16, 16, 255, 255, 255, 255);
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(OneSystem("Glow", "texture='white.png' numOfParticles='1' lifeInitial='10'",
                                       "<Param name='size' initial='20'/><Param name='red' initial='200'/>"
                                       "<Param name='alpha' initial='255'/>")
                                 .c_str()),
              tinyxml2::XML_SUCCESS);
    manager.ReadEffects(document.RootElement());
    ParticleEffect effect = manager.FindEffect("Glow");
    effect.posX = 100.0f;
    effect.posY = 100.0f;
    effect.Reset();
    effect.Update(0.01f);
    effect.Draw();
    // Red added to the background; green and blue at 0 add nothing.
    pixeltest::ExpectPixel(100, 100, {255, 60, 60}, 2);
    pixeltest::ExpectPixel(85, 115, {255, 60, 60}, 2);
    pixeltest::ExpectPixel(130, 100, pixeltest::kBackground, 2);
}

} // namespace
