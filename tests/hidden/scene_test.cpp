// Pictures drawn through the recording device and hit where they are drawn,
// turned and scaled, before and after a new pivot; the draw list's order of
// drawing and hit tests; the base scene object; the effect groups.
#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "engine/render/render_device.h"
#include "hidden/ispy_effect_groups.h"
#include "hidden/ispy_level_file.h"
#include "hidden/ispy_object.h"
#include "hidden/ispy_picture.h"

#include "tests/effects/particle_test_support.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/hidden/scene_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace scenedrawtest {

using scenetest::LevelXml;
using scenetest::PictureXml;

// 16 x 8, top row first: the left half opaque but for a clear notch in its
// top-left corner, the right half clear.
const std::vector<std::string> kFlag = {
    "....####........",
    "....####........",
    "########........",
    "########........",
    "########........",
    "########........",
    "########........",
    "########........",
};

bool FlagOpaque(int i, int j)
{
    if (i < 0 || j < 0 || i >= 16 || j >= 8) {
        return false;
    }
    return kFlag[static_cast<size_t>(7 - j)][static_cast<size_t>(i)] == '#';
}

// Whether every texel within two of (i, j) is as opaque as it is.
bool FlagUniformAround(int i, int j)
{
    for (int di = -2; di <= 2; ++di) {
        for (int dj = -2; dj <= 2; ++dj) {
            if (FlagOpaque(i + di, j + dj) != FlagOpaque(i, j)) {
                return false;
            }
        }
    }
    return true;
}

FPoint OnScreen(const FakeGfxRecord::Draw& draw, float x, float y)
{
    const float* m = draw.world;
    return FPoint(x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13]);
}

class PictureDrawTest : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        scenetest::WriteMaskPicture("flag.png", kFlag);
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
        g_renderDevice.SetColor(Color());
    }
    void TearDown() override
    {
        m_level.reset();
        g_renderDevice.SetTexture(0);
        g_renderDevice.Release();
    }

    ISpyPicture& Flag(const std::string& attributes)
    {
        m_level = LoadLevel(LevelXml({ { "flag", "flag.png" } }, { PictureXml("f", "flag", 100, 100, attributes) }));
        EXPECT_EQ(m_level->GetPictures().GetCount(), 1);
        return *m_level->GetPictures().Get(0);
    }

    // The one draw the picture makes.
    FakeGfxRecord::Draw DrawOnce(const ISpyPicture& picture, bool highlight = false)
    {
        record.draws.clear();
        picture.Draw(highlight);
        EXPECT_EQ(record.draws.size(), 1u);
        return record.draws.empty() ? FakeGfxRecord::Draw() : record.draws.back();
    }

    // Every texel far enough from an edge of the flag's shape is hit at the
    // screen point nearest to where the device puts its centre, and only
    // the opaque ones are. Returns how many texels were compared.
    int ExpectHitsWhereDrawn(const ISpyPicture& picture, const FakeGfxRecord::Draw& draw)
    {
        int compared = 0;
        for (int i = -4; i < 20; ++i) {
            for (int j = -4; j < 12; ++j) {
                if (!FlagUniformAround(i, j)) {
                    continue;
                }
                const Point p = RoundPoint(OnScreen(draw, i + 0.5f, j + 0.5f));
                EXPECT_EQ(picture.HitTest(p), FlagOpaque(i, j)) << "texel " << i << "," << j << " at " << p.x
                                                                  << "," << p.y;
                ++compared;
            }
        }
        return compared;
    }

    FakeGfxRecord record;

private:
    std::unique_ptr<ISpyLevelFile> m_level;
};

struct PlacementCase {
    const char* what;
    const char* attributes;
    Point hit;
    Point missed;
};

TEST_F(PictureDrawTest, TurnedAndZoomedPicturesAreHitWhereTheyAreDrawn)
{
    const PlacementCase cases[] = {
        // Unturned: the opaque half lies left of the centre (100, 100).
        { "upright", "", Point(96, 100), Point(104, 100) },
        // A quarter turn counterclockwise puts it below the centre.
        { "turned 90", "angle=\"90\"", Point(100, 95), Point(100, 105) },
        { "turned -90", "angle=\"-90\"", Point(100, 105), Point(100, 95) },
        // Twice as wide and half as tall about the centre.
        { "zoomed", "xZoom=\"2\" yZoom=\"0.5\"", Point(87, 100), Point(110, 100) },
        { "turned 30 and zoomed", "angle=\"30\" xZoom=\"1.5\" yZoom=\"2\"", Point(92, 96), Point(108, 104) },
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The attributes replace the defaults PictureXml writes first.
        ISpyPicture& picture = Flag(c.attributes);
        EXPECT_TRUE(picture.HitTest(c.hit));
        EXPECT_FALSE(picture.HitTest(c.missed));
        EXPECT_GT(ExpectHitsWhereDrawn(picture, DrawOnce(picture)), 100);
    }
}

TEST_F(PictureDrawTest, NewPivotMovesNeitherTheDrawingNorTheHits)
{
    ISpyPicture& picture = Flag("angle=\"30\" xZoom=\"1.5\" yZoom=\"0.75\"");
    const FakeGfxRecord::Draw before = DrawOnce(picture);
    std::vector<bool> hitsBefore;
    for (int x = 80; x < 120; ++x) {
        for (int y = 85; y < 115; ++y) {
            hitsBefore.push_back(picture.HitTest(Point(x, y)));
        }
    }
    picture.SetPivot(Point(3, 2));
    const FakeGfxRecord::Draw after = DrawOnce(picture);
    // The pivot is now that texture point, wherever it lies on screen.
    const FPoint pivot = picture.GetCentre();
    const FPoint texturePoint = OnScreen(after, 3.0f, 2.0f);
    EXPECT_NEAR(pivot.x, texturePoint.x, 1e-3f);
    EXPECT_NEAR(pivot.y, texturePoint.y, 1e-3f);
    EXPECT_NEAR(picture.GetCorner().x, pivot.x - 3.0f, 1e-4f);
    EXPECT_NEAR(picture.GetCorner().y, pivot.y - 2.0f, 1e-4f);
    for (float u : { 0.0f, 5.5f, 16.0f }) {
        for (float v : { 0.0f, 3.5f, 8.0f }) {
            EXPECT_NEAR(OnScreen(before, u, v).x, OnScreen(after, u, v).x, 1e-3f);
            EXPECT_NEAR(OnScreen(before, u, v).y, OnScreen(after, u, v).y, 1e-3f);
        }
    }
    std::vector<bool> hitsAfter;
    for (int x = 80; x < 120; ++x) {
        for (int y = 85; y < 115; ++y) {
            hitsAfter.push_back(picture.HitTest(Point(x, y)));
        }
    }
    EXPECT_EQ(hitsBefore, hitsAfter);
    EXPECT_GT(ExpectHitsWhereDrawn(picture, after), 100);
}

TEST_F(PictureDrawTest, DrawingTintsFadesAndBalancesTheStacks)
{
    ISpyPicture& picture = Flag("color=\"#ff8000\" alpha=\"128\"");
    const size_t matrices = g_renderDevice.GetMatrixStackDepth(RenderDevice::World);
    const size_t alphas = g_renderDevice.GetAlphaStackDepth();
    const size_t colours = g_renderDevice.GetColorStackDepth();

    const FakeGfxRecord::Draw plain = DrawOnce(picture);
    ASSERT_FALSE(plain.vertices.empty());
    EXPECT_EQ(plain.vertices[0].color, 0x80ff8000u);
    EXPECT_EQ(plain.texture, record.texture);
    // The quad covers the texture from the corner (92, 96).
    EXPECT_EQ(OnScreen(plain, 0.0f, 0.0f), FPoint(92.0f, 96.0f));

    // Highlighted: pure green whatever the tint, at the picture's alpha.
    const FakeGfxRecord::Draw highlighted = DrawOnce(picture, true);
    EXPECT_EQ(highlighted.vertices[0].color, 0x8000ff00u);

    // A flight's draw: another corner, scale, angle and colour.
    record.draws.clear();
    picture.DrawTransformed(false, FPoint(10.0f, 20.0f), 2.0f, 2.0f, 90.0f, Color(0, 0, 255, 255));
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_EQ(record.draws[0].vertices[0].color, 0x800000ffu);
    // Turned a quarter and doubled about the pivot (the centre moved with
    // the corner, to (18, 24)): the corner lies at (26, 8).
    const FPoint corner = OnScreen(record.draws[0], 0.0f, 0.0f);
    EXPECT_NEAR(corner.x, 26.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 8.0f, 1e-3f);

    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), matrices);
    EXPECT_EQ(g_renderDevice.GetAlphaStackDepth(), alphas);
    EXPECT_EQ(g_renderDevice.GetColorStackDepth(), colours);
}

// The sweep band over the flag (16 points wide, its corner at 92, 96): the
// brightest edge of the added strips lies where the band is, a fraction of
// the width (within two of its 24 strips), and no strip is lit while the
// band is off the picture.
TEST_F(PictureDrawTest, TheSweepBandCrossesOnceOrThereAndBack)
{
    const struct {
        int kind;
        float t;
        float band; // below 0: off the picture
    } cases[] = {
        { 2, 0.0f, -1.0f }, { 2, 0.5f, 0.5f }, { 2, 0.6f, 0.8f }, { 2, 0.1f, -1.0f },
        { 1, 0.3f, 0.2f }, { 1, 0.375f, 0.5f }, { 1, 0.625f, 0.5f }, { 1, 0.7f, 0.2f }, { 1, 0.9f, -1.0f },
    };
    const ISpyPicture& flag = Flag("angle=\"30\" xZoom=\"2\"");
    for (const auto& c : cases) {
        record.draws.clear();
        flag.DrawSweep(c.t, c.kind);
        float brightest = 0.0f;
        float at = 0.0f;
        for (const FakeGfxRecord::Draw& draw : record.draws) {
            EXPECT_EQ(draw.destination, Platform::GfxBlendFactor::One) << "added to the screen";
            EXPECT_FLOAT_EQ(draw.world[0], 1.0f) << "unturned, unscaled";
            for (const Platform::GfxVertex& vertex : draw.vertices) {
                const float alpha = static_cast<float>(vertex.color >> 24);
                if (alpha > brightest) {
                    brightest = alpha;
                    at = vertex.x + draw.world[12];
                }
                EXPECT_NEAR(vertex.y + draw.world[13], vertex.y > 4.0f ? 104.0f : 96.0f, 0.01f);
            }
        }
        if (c.band < 0.0f) {
            EXPECT_EQ(brightest, 0.0f) << c.kind << " " << c.t;
        } else {
            EXPECT_GT(brightest, 200.0f) << c.kind << " " << c.t;
            EXPECT_NEAR(at, 92.0f + 16.0f * c.band, 2.0f * 16.0f / 24.0f) << c.kind << " " << c.t;
        }
    }
}

TEST_F(PictureDrawTest, AZoomOfZeroDrawsAndHitsNothing)
{
    ISpyPicture& picture = Flag("xZoom=\"0\"");
    const FakeGfxRecord::Draw draw = DrawOnce(picture);
    const FPoint a = OnScreen(draw, 0.0f, 0.0f);
    const FPoint b = OnScreen(draw, 16.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y));
    EXPECT_EQ(a.x, b.x);
    EXPECT_FALSE(picture.HitTest(Point(100, 100)));
}

// A scene object that writes down what it is asked.
class JournalObject : public ISpyObject {
public:
    JournalObject(std::string id, std::vector<std::string>& journal, bool hits = false)
        : m_id(std::move(id)), m_journal(journal), m_hits(hits)
    {
    }
    void Draw(bool highlight) override { m_journal.push_back("draw " + m_id + (highlight ? " lit" : "")); }
    const std::string& GetId() const override { return m_id; }
    void MouseMove(const Point&) override { m_journal.push_back("move " + m_id); }
    bool HitTest(const Point&) override
    {
        m_journal.push_back("hit " + m_id);
        return m_hits;
    }

private:
    std::string m_id;
    std::vector<std::string>& m_journal;
    bool m_hits;
};

using Journal = std::vector<std::string>;

std::vector<std::string> Ids(ISpyDrawList& list)
{
    std::vector<std::string> ids;
    for (ISpyObject* object : list.GetObjects()) {
        ids.push_back(object->GetId());
    }
    return ids;
}

TEST(ISpyDrawListTest, DrawsFirstToLastAndAsksLastToFirst)
{
    Journal journal;
    JournalObject a("a", journal);
    JournalObject b("b", journal, true);
    JournalObject c("c", journal);
    ISpyDrawList list;
    list.PushBack(&a);
    list.PushBack(&b);
    list.PushBack(&c);

    list.DrawAll(true);
    EXPECT_EQ(journal, (Journal { "draw a lit", "draw b lit", "draw c lit" }));
    journal.clear();
    // b takes the point: a, below it, is not asked.
    EXPECT_TRUE(list.HitTest(Point(1, 1)));
    EXPECT_EQ(journal, (Journal { "hit c", "hit b" }));
    journal.clear();
    list.MouseMove(Point(1, 1));
    EXPECT_EQ(journal, (Journal { "move c", "move b", "move a" }));

    ISpyDrawList none;
    none.PushBack(&a);
    none.PushBack(&c);
    EXPECT_FALSE(none.HitTest(Point(1, 1)));
}

struct InsertCase {
    const char* what;
    bool after;
    const char* id;
    std::vector<std::string> expected;
};

TEST(ISpyDrawListTest, InsertsBesideTheFirstObjectWithTheId)
{
    const InsertCase cases[] = {
        { "before a known id", false, "b", { "a", "new", "b", "b" } },
        { "after a known id", true, "b", { "a", "b", "new", "b" } },
        { "before an unknown id: last", false, "zz", { "a", "b", "b", "new" } },
        { "after an unknown id: first", true, "zz", { "new", "a", "b", "b" } },
    };
    for (const InsertCase& c : cases) {
        Journal journal;
        JournalObject a("a", journal);
        JournalObject b1("b", journal);
        JournalObject b2("b", journal);
        JournalObject added("new", journal);
        ISpyDrawList list;
        list.PushBack(&a);
        list.PushBack(&b1);
        list.PushBack(&b2);
        if (c.after) {
            list.InsertAfter(c.id, &added);
        } else {
            list.InsertBefore(c.id, &added);
        }
        EXPECT_EQ(Ids(list), c.expected) << c.what;
        EXPECT_EQ(*list.Find("b"), &b1) << c.what;
        EXPECT_TRUE(list.Find("zz") == list.End()) << c.what;
    }
}

TEST(ISpyObjectTest, BaseObjectIsActiveFromStartToFinishAndHitsNothing)
{
    Journal journal;
    JournalObject object("o", journal);
    ISpyObject& base = object;
    EXPECT_FALSE(base.IsActive());
    base.Start(true);
    EXPECT_TRUE(base.IsActive());
    base.Finish(true);
    EXPECT_FALSE(base.IsActive());
    EXPECT_FALSE(base.ISpyObject::HitTest(Point(0, 0)));
}

class EffectGroupsTest : public particletest::ParticleTest {
protected:
    void SetUp() override
    {
        particletest::ParticleTest::SetUp();
        ReadLoopAndOnceEffects();
    }

    Core::EffectObserver observer { manager };
};

TEST_F(EffectGroupsTest, EveryGroupPausesResumesAndDies)
{
    ISpyEffectGroups groups(observer);
    groups.Add("FindItem");
    groups.Add("ShowHint");
    EXPECT_EQ(&groups.Add("FindItem"), groups.Find("FindItem"));
    const ParticleEffectHandle flame = groups.StartEffect("FindItem", "Loop");
    const ParticleEffectHandle hint = groups.StartEffect("ShowHint", "Loop");
    ASSERT_TRUE(flame.IsRunning() && hint.IsRunning());

    groups.PauseAll();
    EXPECT_TRUE(flame.Get()->paused && hint.Get()->paused);
    groups.ResumeAll();
    EXPECT_FALSE(flame.Get()->paused || hint.Get()->paused);
    groups.KillAll();
    observer.Update(0.01f);
    EXPECT_FALSE(flame.IsRunning() || hint.IsRunning());

    // An effect in a group the scene does not have: nothing, said once.
    EXPECT_FALSE(groups.StartEffect("Nowhere", "Loop").IsRunning());
    EXPECT_FALSE(groups.StartEffect("Nowhere", "Once").IsRunning());
    int lines = 0;
    for (const std::string& line : log.Take()) {
        lines += line.find("no group Nowhere") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(EffectGroupsTest, AssemblingEffectsRunByNumberInTheNamedGroups)
{
    ISpyEffectGroups groups(observer);
    groups.Add("Assembled");
    AssemblingEffectLinks& effects = groups;
    const int loop = effects.CreateEffect("Assembled", "Loop");
    ASSERT_GT(loop, 0);
    EXPECT_EQ(effects.CreateEffect("Missing", "Loop"), 0);
    EXPECT_TRUE(effects.IsLooping(loop));
    effects.MoveEffect(loop, FPoint(12.0f, 34.0f));
    const ParticleEffect& moved = *observer.GetEntries().front().effect;
    EXPECT_FLOAT_EQ(moved.posX, 12.0f);
    EXPECT_FLOAT_EQ(moved.posY, 34.0f);
    effects.KillGroup("Assembled");
    observer.Update(0.01f);
    EXPECT_TRUE(groups.Find("Assembled")->IsEmpty());
    // Its number finds nothing now.
    EXPECT_FALSE(effects.IsLooping(loop));
    effects.MoveEffect(loop, FPoint(1.0f, 1.0f));
    effects.FinishEffect(loop);
}

} // namespace scenedrawtest
