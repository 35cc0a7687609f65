// The burning captions: how they load, wait, burn and show, which glyphs a
// burn reveals, and their flames.
#include "effects/burning_string.h"

#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/render/render_device.h"
#include "gui/controller_manager.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/gui/controls/controls_test_support.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using controlstest::ControlsDrawFixture;

// Fixture holding a particle manager with two effects, an observer over that manager registered
// with the controller manager, a group drawing through the observer, and the BurningString under
// test. Flame lives 0.2 s and Burst 0.5 s with a zero dead counter, so both die out within a few
// updates.
class BurningStringTest : public ControlsDrawFixture {
protected:
    void SetUp() override
    {
        ControlsDrawFixture::SetUp();
        AddTestFont();
        std::filesystem::create_directories("textures/Particles");
        // The spark texture both effects name is written to disk before the effects are read.
        texturetest::WriteFilledPng("textures/Particles/spark.png", 8, 8, 255, 255, 255, 255);
        tinyxml2::XMLDocument effects;
        ASSERT_EQ(effects.Parse("<Effects>"
                                "<Effect name='Flame'><ParticleSystem texture='spark.png' numOfParticles='4' "
                                "lifeInitial='0.2'/></Effect>"
                                "<Effect name='Burst'><ParticleSystem texture='spark.png' numOfParticles='4' "
                                "lifeInitial='0.5' needStartDeadCounter='true' deadCountTime='0'/></Effect>"
                                "</Effects>"),
            tinyxml2::XML_SUCCESS);
        manager.ReadEffects(effects.RootElement());
        kernel.addController(&observer);
        kernel.Flush();
    }
    void TearDown() override
    {
        // The group's effects are destroyed before the base fixture tears down its render state.
        group.Destroy();
        ControlsDrawFixture::TearDown();
    }

    // A parse failure only returns from this helper, so the calling test goes on and its own
    // lookups then fail. SetOwner runs after Load, and a later test checks that each line's group
    // is this one.
    void Load(const std::string& xml)
    {
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
        burning.Load(document.RootElement());
        burning.SetOwner(&group);
    }
    // One line "L" of the test font in the mode, burning for 2 s from the
    // start.
    EffectText& Burning(const std::string& text, int mode, float time)
    {
        Load("<Text><String name='L' font='test' value='" + text + "' startTime='2' rightFlame='Flame'"
            " leftFlame='Flame'/></Text>");
        EffectText& line = burning.lines.at("L");
        line.startMode = mode;
        // The XML gives every line a left flame, so it is kept only for CenterBurn, matching what
        // Load does for the mode it reads.
        line.hasLeftFlame = mode == EffectText::CenterBurn;
        burning.Update(0.0f);
        // Update(0) starts the line, and time is set only afterwards, so the reveal depends on the
        // given time alone.
        line.time = time;
        return line;
    }
    // The alpha of every glyph of the last text drawn.
    std::vector<int> DrawnAlphas()
    {
        record.draws.clear();
        burning.DrawItems();
        EXPECT_FALSE(record.draws.empty());
        std::vector<int> alphas;
        if (record.draws.empty()) {
            return alphas;
        }
        // Each glyph is drawn as six vertices (two triangles), and the glyph's alpha is the top
        // byte of its first vertex colour. The v + 5 bound skips a trailing partial glyph.
        const std::vector<Platform::GfxVertex>& vertices = record.draws.back().vertices;
        for (size_t v = 0; v + 5 < vertices.size(); v += 6) {
            alphas.push_back(static_cast<int>(vertices[v].color >> 24));
        }
        return alphas;
    }

    // Members are built in declaration order: the observer needs the manager, and the group needs
    // the observer. The string is declared last, so it is destroyed first.
    ParticleManager manager;
    Core::ControllerManager kernel;
    Core::EffectObserver observer { manager };
    ParticleEffectGroup group { observer };
    BurningString burning;
};

TEST_F(BurningStringTest, ALineStartsWithItsDefaultsAndMeasuresItsTextInItsFont)
{
    EffectText line;
    EXPECT_FALSE(line.hasStartEffect || line.hasRightFlame || line.hasLeftFlame || line.hasStartSound);
    EXPECT_EQ(line.font, "TextInPanel17");
    EXPECT_EQ(line.scale, 1.0f);
    EXPECT_EQ(line.hideTime, -1.0f);
    EXPECT_TRUE(line.active);
    EXPECT_EQ(line.startMode, EffectText::RightBurn);
    EXPECT_EQ(line.state, EffectText::Waiting);

    // The test font's line is 20 high, and a line's width is the sum of its glyphs' widths.
    line.font = "test";
    line.SetText("ab");
    EXPECT_EQ(line.text, "ab");
    EXPECT_EQ(line.height, 20.0f);
    EXPECT_EQ(line.width, static_cast<float>(g_renderDevice.GetTextWidthInFont("a", "test")
                              + g_renderDevice.GetTextWidthInFont("b", "test")));
    EXPECT_GT(line.width, 0.0f);
}

TEST_F(BurningStringTest, RightBurnRevealsFromTheLeftGlyphByGlyph)
{
    // b x n = 1 / 2 x 5 = 2.5.
    Burning("ababa", EffectText::RightBurn, 1.0f);
    // 2.5 glyphs: two whole, the third at 0.5 x 255 truncated to 127, the rest dark.
    EXPECT_EQ(DrawnAlphas(), (std::vector<int> { 255, 255, 127, 0, 0 }));
}

TEST_F(BurningStringTest, BlanksAreNoGlyphsOfTheBurn)
{
    // The blank draws no quad and is not counted, so 4 glyphs x 0.5 = 2 reveals "ab" and leaves
    // the second "ab" dark.
    Burning("ab ab", EffectText::RightBurn, 1.0f);
    EXPECT_EQ(DrawnAlphas(), (std::vector<int> { 255, 255, 0, 0 }));
}

TEST_F(BurningStringTest, CenterBurnRevealsBothWaysWithTheFlamesOnTheEdges)
{
    EffectText& line = Burning("ababab", EffectText::CenterBurn, 1.0f);
    // a = 3, h x a = 1.5: glyphs 2 and 3 whole, 1 and 4 half.
    EXPECT_EQ(DrawnAlphas(), (std::vector<int> { 0, 127, 255, 255, 127, 0 }));
    const std::vector<Platform::GfxVertex>& v = record.draws.back().vertices;
    const float left = line.x; // left alignment
    const ParticleEffect* right = line.rightFlameEffect.Get();
    const ParticleEffect* leftFlame = line.leftFlameEffect.Get();
    ASSERT_NE(right, nullptr);
    ASSERT_NE(leftFlame, nullptr);
    // Vertices 24/25 start glyph 5 and 6/7 start glyph 2, the two half-lit glyphs. Each flame sits
    // at that glyph's midpoint offset by the line's x, and 10 is half the 20-high line.
    EXPECT_FLOAT_EQ(right->posX, left + (v[24].x + v[25].x) / 2.0f);
    EXPECT_FLOAT_EQ(leftFlame->posX, left + (v[6].x + v[7].x) / 2.0f);
    EXPECT_FLOAT_EQ(right->posY, line.y + 10.0f);

    line.time = 2.0f * 2.0f / 3.0f; // h x a = 2: glyphs 1 to 4 whole, the edges still dark
    EXPECT_EQ(DrawnAlphas(), (std::vector<int> { 0, 255, 255, 255, 255, 0 }));
}

TEST_F(BurningStringTest, ALineThatBurnsInNoTimeShowsWholeAndEndsAtItsNextUpdate)
{
    // With no startTime, the line burns in no time, so one update already draws every glyph at
    // full alpha.
    Load("<Text><String name='L' font='test' value='abab'/></Text>");
    EffectText& line = burning.lines.at("L");
    burning.Update(0.1f);
    ASSERT_EQ(line.state, EffectText::Burning);
    EXPECT_EQ(DrawnAlphas(), (std::vector<int> { 255, 255, 255, 255 }));
    burning.Update(0.0f);
    EXPECT_EQ(line.state, EffectText::Shown);
    EXPECT_TRUE(line.done);
}

TEST_F(BurningStringTest, ResetKillsTheFlamesAtOnceWhileFinishAllLetsThemDieOut)
{
    for (const bool reset : { true, false }) {
        SCOPED_TRACE(reset ? "Reset" : "FinishAll");
        // At time 0.5, a quarter of the 2 s burn has passed, so both flames are still attached.
        EffectText& line = Burning("ababab", EffectText::CenterBurn, 0.5f);
        // The handle is copied because both Reset and FinishAll clear the line's own handles.
        const ParticleEffectHandle right = line.rightFlameEffect;
        ASSERT_NE(right.Get(), nullptr);
        observer.Update(0.05f);
        if (reset) {
            burning.Reset();
            EXPECT_EQ(line.state, EffectText::Waiting);
            EXPECT_FALSE(burning.allDone);
            ASSERT_NE(right.Get(), nullptr);
            // Reset kills the flame and rewinds the line to Waiting, while FinishAll jumps to
            // Shown and leaves the flame alive but detached.
            EXPECT_TRUE(right.Get()->dead);
        } else {
            burning.FinishAll();
            EXPECT_EQ(line.state, EffectText::Shown);
            EXPECT_TRUE(line.done);
            EXPECT_TRUE(burning.allDone);
            ASSERT_NE(right.Get(), nullptr);
            EXPECT_FALSE(right.Get()->dead);
        }
        EXPECT_EQ(line.rightFlameEffect.Get(), nullptr);
        EXPECT_EQ(line.leftFlameEffect.Get(), nullptr);
        // Twenty 0.1 s steps are far more than Flame's 0.2 s life, so a flame still running
        // afterwards never died out.
        for (int i = 0; i < 20 && right.IsRunning(); ++i) {
            group.DrawAll();
            observer.Update(0.1f);
        }
        EXPECT_FALSE(right.IsRunning());
    }
}

TEST_F(BurningStringTest, LinesWaitThenBurnThenStayAndAllDoneWaitsForTheActiveOnes)
{
    Load("<Text>"
         "<String name='A' font='test' value='ab' showTime='1' startTime='1' startEffect='Burst'"
         " startMode='StringBoom'/>"
         "<String name='B' font='test' value='ab' showTime='3' startTime='1'/>"
         "</Text>");
    EffectText& a = burning.lines.at("A");
    EffectText& b = burning.lines.at("B");
    // At 0.5 s A still waits, and by 1.1 s its wait of 1 has passed.
    burning.Update(0.5f);
    EXPECT_EQ(a.state, EffectText::Waiting);
    EXPECT_FALSE(burning.allDone);
    burning.Update(0.6f);
    EXPECT_EQ(a.state, EffectText::Burning);
    // StringBoom has no flames, so the group holds only A's Burst. B, with no start effect, adds
    // none.
    EXPECT_EQ(group.GetCount(), 1u); // the burst
    burning.Update(1.0f);
    EXPECT_EQ(a.state, EffectText::Shown);
    EXPECT_FALSE(burning.allDone);
    b.active = false;
    // allDone ignores inactive lines, so switching off B, which is still burning, is enough.
    burning.Update(0.0f);
    EXPECT_TRUE(burning.allDone);
}

TEST_F(BurningStringTest, StringLinesReadTheirModesFlamesAndAlignment)
{
    Load("<Text>"
         "<String x='10' y='20' value='no name'/>"
         "<String name='R' value='a' leftFlame='F' rightFlame='G' startMode='RightBurn' align='Right'/>"
         "<String name='S' value='a' leftFlame='F' rightFlame='G' startEffect='Burst' startSound='Pop'"
         " startMode='StringBoom' align='Center'/>"
         "<String name='C' x='5' y='6' font='test' value='ab' leftFlame='F' rightFlame='G' showTime='2'"
         " startTime='3' startMode='CenterBurn'/>"
         "</Text>");
    // The String with no name is skipped, so three of the four become lines.
    ASSERT_EQ(burning.lines.size(), 3u);
    const EffectText& r = burning.lines.at("R");
    EXPECT_EQ(r.startMode, EffectText::RightBurn);
    EXPECT_TRUE(r.hasRightFlame);
    EXPECT_EQ(r.rightFlame, "G");
    // RightBurn reads only the right flame, StringBoom reads neither flame but keeps its effect
    // and sound, and CenterBurn reads both. Right aligns as 1 and Center as 2.
    EXPECT_FALSE(r.hasLeftFlame);
    EXPECT_EQ(r.align, 1);
    const EffectText& s = burning.lines.at("S");
    EXPECT_EQ(s.startMode, EffectText::StringBoom);
    EXPECT_FALSE(s.hasLeftFlame || s.hasRightFlame);
    EXPECT_TRUE(s.hasStartEffect && s.hasStartSound);
    EXPECT_EQ(s.align, 2);
    const EffectText& c = burning.lines.at("C");
    EXPECT_EQ(c.startMode, EffectText::CenterBurn);
    EXPECT_TRUE(c.hasLeftFlame && c.hasRightFlame);
    EXPECT_EQ(c.x, 5.0f);
    EXPECT_EQ(c.y, 6.0f);
    EXPECT_EQ(c.showTime, 2.0f);
    EXPECT_EQ(c.startTime, 3.0f);
    EXPECT_EQ(c.height, 20.0f);
    EXPECT_EQ(c.group, &group);
}

TEST_F(BurningStringTest, FromTextMakesALineOfEachTextLineAndARangeNamingAMissingLineEndsTheRest)
{
    // Lines 20, 30 and 20 high.
    RichText* caption = texts.AddFormatted("Caption", "ab", "small");
    caption->AddLine("ba", "big", 0, 1.0f);
    caption->AddLine("aa", "small", 0, 1.0f);
    caption->Layout(true);
    Load("<Text><FromText textName='Caption'>"
         "<SetEffect from='1' to='2' showTime='1' startFactor='0.5' startTime='2' startMode='RightBurn'"
         " rightFlame='Flame' startSound='Pop'/>"
         "<SetEffect from='3' to='4' showTime='4' startFactor='1' startTime='3' startMode='CenterBurn'"
         " leftFlame='Flame' rightFlame='Flame'/>"
         "<SetEffect from='1' to='1' showTime='9' startMode='StringBoom' startEffect='Burst'/>"
         "</FromText></Text>");
    ASSERT_EQ(burning.lines.size(), 3u);
    const EffectText& one = burning.lines.at("String1");
    const EffectText& two = burning.lines.at("String2");
    const EffectText& three = burning.lines.at("String3");
    EXPECT_EQ(one.text, "ab");
    EXPECT_EQ(one.align, 2);
    EXPECT_EQ(two.font, "big");
    EXPECT_EQ(one.y, -20.0f);
    EXPECT_EQ(two.y, -50.0f);
    EXPECT_EQ(three.y, -70.0f);
    EXPECT_EQ(one.showTime, 1.0f);
    // A range's showTime grows by startFactor for each line handled so far, counting from zero: 1
    // + 1 x 0.5 = 1.5 for the second line.
    EXPECT_EQ(two.showTime, 1.5f);
    EXPECT_EQ(three.showTime, 6.0f); // the third line handled: 2 x 1 + 4
    EXPECT_EQ(three.startMode, EffectText::CenterBurn);
    EXPECT_TRUE(two.hasStartSound);
    // The third range was never reached.
    EXPECT_EQ(one.startMode, EffectText::RightBurn);
    EXPECT_FALSE(one.hasStartEffect);
}

TEST_F(BurningStringTest, FromTextNamingNoFormattedTextIsLoggedAndLoadsNoLines)
{
    LogLines log;
    // An unknown textName is logged by name and drops every line of the document, including the
    // String after it.
    Load("<Text><FromText textName='Nowhere'/><String name='A' value='a'/></Text>");
    EXPECT_TRUE(burning.lines.empty());
    EXPECT_TRUE(log.Holds("Nowhere"));
    // Update and DrawItems then run over an empty set of lines.
    burning.Update(1.0f);
    burning.DrawItems();
}

} // namespace
