#pragma once

// What the particle tests share: a working folder with decode buffers and
// pictures under the particle folder, the program log, a manager of the
// test's own and a repeatable random sequence.
#include "effects/particle_manager.h"

#include "engine/core/math_utils.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <string>

namespace particletest {

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SeedRandom(1);
        std::filesystem::create_directories("textures/Particles");
    }

    // An effects file or a particle-systems file given as text.
    void ReadEffects(const std::string& xml) { Read(xml, true); }
    // Two effects on an 8 x 8 "spark.png": "Loop" gives birth for ever;
    // "Once" lets each particle live once, 0.5 s of effect time.
    void ReadLoopAndOnceEffects()
    {
        WritePicture("spark.png", 8, 8);
        ReadEffects("<Effects>"
                    "<Effect name='Loop'><ParticleSystem texture='spark.png' numOfParticles='4' "
                    "lifeInitial='0.2'/></Effect>"
                    "<Effect name='Once'><ParticleSystem texture='spark.png' numOfParticles='4' lifeInitial='0.5' "
                    "needStartDeadCounter='true' deadCountTime='0'/></Effect>"
                    "</Effects>");
    }
    void ReadParticles(const std::string& xml) { Read(xml, false); }

    // A picture of one colour at textures/Particles/<name>.
    static void WritePicture(const std::string& name, int width, int height)
    {
        texturetest::WriteFilledPng("textures/Particles/" + name, width, height, 255, 255, 255, 255);
    }

    // A reset copy of the prototype: a running effect.
    ParticleEffect Start(const std::string& name)
    {
        ParticleEffect effect = manager.FindEffect(name);
        effect.Reset();
        return effect;
    }

    texturetest::PictureWorkspace workspace;
    LogLines log;
    ParticleManager manager;

private:
    void Read(const std::string& xml, bool effects)
    {
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
        if (effects) {
            manager.ReadEffects(document.RootElement());
        } else {
            manager.ReadParticles(document.RootElement());
        }
    }
};

// One effect of one inline system with the attributes and children given.
inline std::string OneSystem(const std::string& name, const std::string& attributes,
                             const std::string& children = "")
{
    return "<Effects><Effect name='" + name + "'><ParticleSystem " + attributes + ">" + children
        + "</ParticleSystem></Effect></Effects>";
}

} // namespace particletest
