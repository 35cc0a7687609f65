#include "tools/contentgen/map_pictures.h"

#include "tools/contentgen/altar_pictures.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace ContentGen {

namespace {

// The lands from Rome to Carthage, round the sea in the middle.
const MapCountryShape kMapLands[kMapCountries] = {
    { 120.0f, 390.0f, 95.0f, 75.0f },  // Rome
    { 300.0f, 470.0f, 90.0f, 62.0f },  // Greece
    { 465.0f, 460.0f, 80.0f, 70.0f },  // Troy
    { 470.0f, 300.0f, 75.0f, 70.0f },  // Phoenicia
    { 465.0f, 160.0f, 80.0f, 65.0f },  // Babylon
    { 290.0f, 165.0f, 90.0f, 62.0f },  // Egypt
    { 110.0f, 180.0f, 90.0f, 70.0f },  // Carthage
};

const Rgba kLandColours[kMapCountries] = {
    Rgb(142, 170, 92), Rgb(176, 176, 110), Rgb(160, 150, 96), Rgb(150, 168, 120),
    Rgb(196, 170, 110), Rgb(222, 196, 128), Rgb(184, 150, 96),
};

const Rgba kWood = Rgb(96, 62, 34);
const Rgba kWoodDark = Rgb(58, 36, 18);

// The sea reaches this far above the screen's top, where the intro's flight
// over the map looks: the flight keeps the intro's subtitle over the open
// sea north of the lands.
constexpr float kMapSeaAbove = 80.0f;

// The lands at the right keep a strip of open sea before the frame's gold
// line at x 554: no land reaches past kMapLandEast, and its pale shore ends
// kMapShore further out. The markers there stand up to x 535.
constexpr float kMapLandEast = 541.0f;
constexpr float kMapShore = 3.0f;
// The mist over a land not yet reached thins out to nothing by here.
constexpr float kMapMistEast = 549.0f;

// A land's edge: an ellipse whose rim wanders with the noise. Where the
// ellipse would run on towards the frame, a coast of its own, that wanders
// a few points inside kMapLandEast, turns it back; the two meet in a
// rounded bend rather than a corner.
Shape LandShape(const MapCountryShape& land, float imageHeight, uint32_t seed)
{
    const float cy = imageHeight - land.cy;
    return [=](float x, float y) {
        const float dx = (x - land.cx) / land.rx;
        const float dy = (y - cy) / land.ry;
        const float wobble = (FractalNoise(x * 0.03f, y * 0.03f, 3, seed) - 0.5f) * 0.45f;
        const float rim = (std::sqrt(dx * dx + dy * dy) - 1.0f - wobble) * std::min(land.rx, land.ry);
        const float coast = x - (kMapLandEast - 4.0f * FractalNoise(3.0f, y * 0.05f, 2, seed + 40u));
        constexpr float bend = 12.0f;
        const float h = std::max(bend - std::fabs(rim - coast), 0.0f) / bend;
        return std::max(rim, coast) + h * h * bend * 0.25f;
    };
}

Paint WoodGrain(uint32_t seed)
{
    return [=](float x, float y) {
        const float grain = FractalNoise(x * 0.02f, y * 0.25f, 3, seed);
        return Mix(kWoodDark, kWood, Clamp01(grain * 1.2f));
    };
}

// A golden band along the inside of a rectangle.
void DrawGoldFrame(Canvas& canvas, float x0, float y0, float x1, float y1, float width)
{
    const Shape band = Subtract(RoundedRect(x0, y0, x1, y1, 4.0f),
        RoundedRect(x0 + width, y0 + width, x1 - width, y1 - width, 2.0f));
    canvas.Draw(band, [&](float, float y) { return Mix(kGold, kGoldDark, Clamp01((y - y0) / (y1 - y0))); },
        Box { x0 - 1.0f, y0 - 1.0f, x1 + 1.0f, y1 + 1.0f });
}

} // namespace

MapCountryShape MapCountry(int k)
{
    return kMapLands[std::clamp(k, 0, kMapCountries - 1)];
}

Image DrawMapSea()
{
    // The map screen shows the sea from the bar of its buttons (76 from the
    // bottom) to its top; the rest lies under the frame or above the
    // screen, where the intro's flight over the map shows it.
    Canvas canvas(800, static_cast<int>(kMapSeaAbove) + 524);
    canvas.Fill([](float x, float y) {
        const float row = y - kMapSeaAbove;
        const float ripple = FractalNoise(x * 0.04f, row * 0.06f, 3, 301) * 0.25f;
        return Mix(Rgb(40, 110, 160), Rgb(14, 42, 92), Clamp01(row / 524.0f + ripple));
    });
    return canvas.TakeImage();
}

Image DrawMapLand()
{
    Canvas canvas(800, 600);
    for (int k = 0; k < kMapCountries; ++k) {
        const MapCountryShape& land = kMapLands[k];
        const Shape shape = LandShape(land, 600.0f, 400u + static_cast<uint32_t>(k));
        const Rgba colour = kLandColours[k];
        const Box bounds { land.cx - land.rx * 1.6f, 600.0f - land.cy - land.ry * 1.6f, land.cx + land.rx * 1.6f,
            600.0f - land.cy + land.ry * 1.6f };
        // A pale shore, then the land shaded with hills.
        canvas.Draw(Grow(shape, kMapShore), Rgb(230, 214, 160), bounds);
        canvas.Draw(shape,
            [=](float x, float y) {
                return Shade(colour, 0.8f + 0.35f * FractalNoise(x * 0.05f, y * 0.05f, 3, 500u + static_cast<uint32_t>(k)));
            },
            bounds);
    }
    return canvas.TakeImage(Rgb(40, 110, 160));
}

namespace {

// The map's artefact panel, as the Map's "AssembledArtefacts" place in
// Layers.xml (615, 50) less the panel's shift of 15 puts its cells: 56
// square, a step of (60, 59) apart, here in the picture's points (y from
// the top). A later country's three artefacts take the first three places of
// the panel's layout of eight: one column over and three rows up, then the
// two places of the first column two and one rows up.
constexpr float kMapCellsLeft = 600.0f;
constexpr float kMapCellsFoot = 550.0f;
constexpr float kMapCellSide = 56.0f;

Box MapCell(int column, int row)
{
    const float x = kMapCellsLeft + 60.0f * static_cast<float>(column);
    const float y = kMapCellsFoot - 59.0f * static_cast<float>(row) - kMapCellSide;
    return Box { x, y, x + kMapCellSide, y + kMapCellSide };
}

// The panel's frame round the places of the eight cells (600..776 across,
// 317..550 down), the same for every country. Its gold band stays clear of
// the dotted highlight the map lays round the next level's cell, which
// reaches 8 points left of and below a cell and 4 right of and above it,
// and round a column of four cells for the hidden-object level.
const Box kPanelFrame { 583.0f, 301.0f, 791.0f, 569.0f };
constexpr float kPanelBand = 5.0f;

// The picture that carries the first country's panel is drawn at (558, 0),
// y up: 300 rows from the foot.
constexpr float kBorder8Left = 558.0f;
constexpr float kBorder8Top = 300.0f;

// The side panel's own wood, as the frame has it, here in the screen's
// points.
Rgba PanelWood(float x, float y)
{
    return WoodGrain(602)(x, y);
}

// The wood inside the panel's frame and the frame, drawn on a canvas whose
// corner stands at (left, top) of the screen. The wood reaches `spill`
// points past the frame's outer edge: a picture laid over another that
// draws the same frame covers the other's soft outer edge with the panel's
// own wood.
void DrawPanelFrame(Canvas& canvas, float left, float top, float spill)
{
    const Box f { kPanelFrame.x0 - left, kPanelFrame.y0 - top, kPanelFrame.x1 - left, kPanelFrame.y1 - top };
    const float reach = spill + 1.0f;
    canvas.Draw(Grow(RoundedRect(f.x0, f.y0, f.x1, f.y1, 4.0f), spill),
        [=](float x, float y) { return PanelWood(x + left, y + top); },
        Box { f.x0 - reach, f.y0 - reach, f.x1 + reach, f.y1 + reach });
    DrawGoldFrame(canvas, f.x0, f.y0, f.x1, f.y1, kPanelBand);
}

// A compass rose inlaid in gold in the wood, round (cx, cy): a ring with a
// bead at each quarter, four long points and four short ones between them,
// each lit on one half and shaded on the other.
void DrawCompassRose(Canvas& canvas, float cx, float cy, float radius)
{
    const Box area { cx - radius - 3.0f, cy - radius - 3.0f, cx + radius + 3.0f, cy + radius + 3.0f };
    const Rgba light = Rgb(246, 214, 128);
    const Rgba dark = Rgb(150, 104, 40);
    canvas.Draw(Soft(Grow(Circle(cx, cy, radius * 0.72f), 1.5f), 1.5f), WithAlpha(kInk, 0.35f), area);
    canvas.Draw(Subtract(Circle(cx, cy, radius * 0.72f), Circle(cx, cy, radius * 0.64f)), kGold, area);
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * kPi / 2.0f;
        canvas.Draw(Circle(cx + radius * 0.68f * Cos(a + kPi / 4.0f), cy + radius * 0.68f * Sin(a + kPi / 4.0f), 2.2f),
            light, area);
    }
    // One point: its two halves either side of its spine, from the middle
    // out to `reach`, `width` across at its foot.
    const auto point = [&](float a, float reach, float width) {
        const Point2 tip { cx + reach * Cos(a), cy + reach * Sin(a) };
        const Point2 left { cx + width * Cos(a - kPi / 2.0f), cy + width * Sin(a - kPi / 2.0f) };
        const Point2 right { cx + width * Cos(a + kPi / 2.0f), cy + width * Sin(a + kPi / 2.0f) };
        const Point2 middle { cx, cy };
        canvas.Draw(Polygon({ middle, left, tip }), light, area);
        canvas.Draw(Polygon({ middle, tip, right }), dark, area);
    };
    for (int i = 0; i < 4; ++i) {
        point(kPi / 4.0f + static_cast<float>(i) * kPi / 2.0f, radius * 0.6f, radius * 0.13f);
    }
    for (int i = 0; i < 4; ++i) {
        point(-kPi / 2.0f + static_cast<float>(i) * kPi / 2.0f, radius, radius * 0.18f);
    }
    canvas.Draw(Circle(cx, cy, radius * 0.09f), dark, area);
    canvas.Draw(Circle(cx, cy, radius * 0.05f), light, area);
}

// The frame's wood and gold lines, drawn on a canvas whose corner stands
// at (left, top) of the screen: the bar of the map's buttons along the
// bottom, the side panel right of x 560, and the gold round the screen,
// between the map and the panel and along the bar's top. The land's
// picture leaves them to the frame, which the intro does not draw: its
// flight over the map shows open sea there.
void DrawFrameWoodAndLines(Canvas& canvas, float left, float top)
{
    const auto wood = [&](const Box& area, uint32_t seed) {
        const Box local { area.x0 - left, area.y0 - top, area.x1 - left, area.y1 - top };
        const Paint grain = WoodGrain(seed);
        canvas.Draw(RoundedRect(local.x0, local.y0, local.x1, local.y1, 0.0f),
            [=](float x, float y) { return grain(x + left, y + top); }, local);
    };
    wood(Box { 0.0f, 524.0f, 800.0f, 600.0f }, 601);
    wood(Box { 560.0f, 0.0f, 800.0f, 600.0f }, 602);
    DrawGoldFrame(canvas, -left, -top, 800.0f - left, 600.0f - top, 6.0f);
    DrawGoldFrame(canvas, 554.0f - left, -top, 566.0f - left, 600.0f - top, 3.0f);
    DrawGoldFrame(canvas, -left, 520.0f - top, 560.0f - left, 530.0f - top, 3.0f);
}

} // namespace

Image DrawMapBorder()
{
    Canvas canvas(800, 600);
    DrawFrameWoodAndLines(canvas, 0.0f, 0.0f);
    // A light plate under the country's name and round, which the map
    // prints above the paper panel's upper roll: its dark round line would
    // not show on the wood. It holds the two lines (the name's letters on
    // rows 31..49, the round's on 55..67) with as much room above them as
    // the roll leaves under them (its top at row 71), and a margin round the
    // longest name; it runs on down to the roll's top with no rim of its own
    // there, so that the round's line does not sit on a gold line.
    const Box plate { 576.0f, 25.0f, 774.0f, 72.0f };
    canvas.Draw(RoundedRect(578.0f, 27.0f, 772.0f, 90.0f, 8.0f),
        [](float x, float y) { return Shade(Rgb(238, 222, 184), 0.92f + 0.16f * FractalNoise(x * 0.05f, y * 0.08f, 2, 611)); },
        plate);
    canvas.Draw(Subtract(RoundedRect(576.0f, 25.0f, 774.0f, 92.0f, 10.0f), RoundedRect(578.0f, 27.0f, 772.0f, 90.0f, 8.0f)),
        [](float, float y) { return Mix(kGold, kGoldDark, Clamp01((y - 25.0f) / 47.0f)); },
        Box { plate.x0 - 1.0f, plate.y0 - 1.0f, plate.x1 + 1.0f, plate.y1 });
    // The journey line (its letters on rows 7..25, centred on x 284) stands
    // on a dark plaque that hangs from the frame's top bar, rimmed in gold
    // along its sides and foot.
    const Shape plaque = RoundedRect(189.0f, -12.0f, 379.0f, 33.0f, 9.0f);
    const Box plaqueBox { 186.0f, 0.0f, 382.0f, 36.0f };
    canvas.Draw(Soft(Grow(plaque, 2.0f), 2.0f), WithAlpha(kInk, 0.4f), Box { 184.0f, 0.0f, 385.0f, 39.0f });
    canvas.Draw(Grow(plaque, 2.0f), [](float, float y) { return Mix(kGold, kGoldDark, Clamp01(y / 35.0f)); }, plaqueBox);
    canvas.Draw(plaque, [](float x, float y) { return Shade(WoodGrain(612)(x, y), 0.75f); }, plaqueBox);
    // The artefact panel: a later country's three cells stand in the
    // frame at the first three places of the first country's layout; the
    // block of places that their levels leave (two columns, three rows)
    // carries a compass rose in a gold line, and the frame's foot and its
    // top right corner keep the wood bare, as round the first country's
    // cross.
    DrawPanelFrame(canvas, 0.0f, 0.0f, 0.0f);
    const Box block { MapCell(1, 2).x0, MapCell(1, 2).y0, MapCell(2, 0).x1, MapCell(2, 0).y1 };
    // The line keeps clear of the highlight of the cell above the block,
    // which reaches 8 points under that cell.
    const Shape inset = RoundedRect(block.x0 + 3.0f, block.y0 + 6.0f, block.x1 - 3.0f, block.y1 - 3.0f, 6.0f);
    canvas.Draw(Subtract(inset, Grow(inset, -1.5f)), WithAlpha(kGold, 0.85f), block);
    DrawCompassRose(canvas, (block.x0 + block.x1) / 2.0f, (block.y0 + 6.0f + block.y1 - 3.0f) / 2.0f, 50.0f);
    return canvas.TakeImage(kGold);
}

Image DrawMapBorder8()
{
    // The first country's eight cells stand in the same frame, on plain
    // wood that hides the later countries' rose; round it the frame's own
    // wood and lines, as the later countries' picture has them.
    Canvas canvas(242, 300);
    DrawFrameWoodAndLines(canvas, kBorder8Left, kBorder8Top);
    DrawPanelFrame(canvas, kBorder8Left, kBorder8Top, 2.0f);
    return canvas.TakeImage(kGold);
}

Image DrawMapPyramid()
{
    Canvas canvas(48, 40);
    canvas.Draw(Polygon({ { 2.0f, 38.0f }, { 24.0f, 4.0f }, { 46.0f, 38.0f } }),
        [](float x, float) { return x < 24.0f ? Rgb(236, 206, 132) : Rgb(188, 150, 84); }, Whole(canvas));
    return canvas.TakeImage(Rgb(188, 150, 84));
}

Image DrawMapTextOrnament(bool top)
{
    Canvas canvas(160, 12);
    const float mid = 6.0f;
    canvas.Draw(Capsule(10.0f, mid, 150.0f, mid, 1.2f), kGoldDark, Whole(canvas));
    const float swirl = top ? 2.5f : 9.5f;
    canvas.Draw(Circle(80.0f, swirl, 2.5f), kGold, Whole(canvas));
    canvas.Draw(Circle(64.0f, mid, 1.8f), kGold, Whole(canvas));
    canvas.Draw(Circle(96.0f, mid, 1.8f), kGold, Whole(canvas));
    return canvas.TakeImage(kGoldDark);
}

Image DrawMapPoint(bool hiddenObject, bool reached)
{
    const int size = hiddenObject ? 16 : 12;
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2.0f;
    const Rgba colour = reached ? (hiddenObject ? kGold : Rgb(200, 40, 30)) : Rgb(120, 120, 120);
    if (hiddenObject) {
        canvas.Draw(Subtract(Circle(c, c, c - 0.5f), Circle(c, c, c - 4.0f)), colour, Whole(canvas));
        canvas.Draw(Circle(c, c, 2.0f), colour, Whole(canvas));
    } else {
        canvas.Draw(Circle(c, c, c - 1.0f), kInk, Whole(canvas));
        canvas.Draw(Circle(c, c, c - 2.5f), colour, Whole(canvas));
    }
    return canvas.TakeImage(colour);
}

Image DrawMapMarkerBase()
{
    Canvas canvas(40, 40);
    canvas.Draw(Circle(20.0f, 20.0f, 19.0f), GoldLit(20.0f, 20.0f, 16.0f), Whole(canvas));
    canvas.Draw(Circle(20.0f, 20.0f, 14.0f), Rgb(70, 52, 30), Whole(canvas));
    return canvas.TakeImage(kGoldDark);
}

Image DrawMapMarker(int k)
{
    Canvas canvas(40, 40);
    const Rgba colour = Shade(kLandColours[std::clamp(k, 0, kMapCountries - 1)], 1.2f);
    // The country's own symbol, as its altar stone and slot carry it, three
    // quarters of its size in the middle of the base's dark field.
    const Shape symbol = AltarSymbolShape(k);
    canvas.Draw([symbol](float x, float y) { return 0.75f * symbol((x - 8.0f) / 0.75f, (y - 8.0f) / 0.75f); },
        colour, Whole(canvas));
    return canvas.TakeImage(colour);
}

Image DrawMapCover(int k)
{
    const MapCountryShape& land = kMapLands[std::clamp(k, 0, kMapCountries - 1)];
    const int width = static_cast<int>(land.rx * 2.4f);
    const int height = static_cast<int>(land.ry * 2.4f);
    Canvas canvas(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    canvas.Fill([=](float x, float y) {
        const float dx = (x - w / 2.0f) / (w / 2.0f);
        const float dy = (y - h / 2.0f) / (h / 2.0f);
        const float fall = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
        const float mist = FractalNoise(x * 0.04f, y * 0.04f, 3, 700u + static_cast<uint32_t>(k));
        // The map centres the cover on its land; near the frame the mist
        // thins out over the open sea, as the land itself stops short.
        const float mapX = land.cx - w / 2.0f + x;
        const float open = Clamp01((kMapMistEast - mapX) / 10.0f);
        return WithAlpha(Rgb(220, 226, 236), Clamp01(fall * 2.2f) * (0.75f + 0.25f * mist) * open);
    });
    return canvas.TakeImage(Rgb(220, 226, 236));
}

Image DrawMapFlagCloth()
{
    Canvas canvas(48, 32);
    canvas.Fill([](float, float y) { return y < 16.0f ? Rgb(196, 30, 40) : Rgb(150, 20, 30); });
    canvas.Draw(Circle(24.0f, 16.0f, 7.0f), kGold, Whole(canvas));
    return canvas.TakeImage();
}

Image DrawMapFlagPole()
{
    Canvas canvas(6, 64);
    canvas.Draw(RoundedRect(1.0f, 2.0f, 5.0f, 64.0f, 1.5f), kWoodDark, Whole(canvas));
    canvas.Draw(Circle(3.0f, 3.0f, 2.8f), kGold, Whole(canvas));
    return canvas.TakeImage(kWoodDark);
}

Image DrawMapBoat()
{
    Canvas canvas(48, 32);
    canvas.Draw(Polygon({ { 2.0f, 22.0f }, { 46.0f, 22.0f }, { 38.0f, 31.0f }, { 10.0f, 31.0f } }), kWood,
        Whole(canvas));
    canvas.Draw(Capsule(24.0f, 2.0f, 24.0f, 22.0f, 1.0f), kWoodDark, Whole(canvas));
    canvas.Draw(Polygon({ { 26.0f, 3.0f }, { 42.0f, 19.0f }, { 26.0f, 19.0f } }), Rgb(240, 232, 210), Whole(canvas));
    return canvas.TakeImage(kWood);
}

Image DrawMapWave()
{
    Canvas canvas(64, 12);
    canvas.Fill([](float x, float y) {
        const float crest = 6.0f + 3.0f * Sin(x / 64.0f * 2.0f * kPi);
        return WithAlpha(Rgb(236, 246, 255), Clamp01(1.0f - std::fabs(y - crest) / 2.5f));
    });
    return canvas.TakeImage(Rgb(236, 246, 255));
}

Image DrawMapCrystal()
{
    Canvas canvas(32, 32);
    canvas.Draw(Polygon({ { 16.0f, 1.0f }, { 29.0f, 12.0f }, { 16.0f, 31.0f }, { 3.0f, 12.0f } }),
        [](float x, float y) { return Mix(Rgb(200, 240, 255), Rgb(30, 110, 210), Clamp01((x + y) / 50.0f)); },
        Whole(canvas));
    return canvas.TakeImage(Rgb(30, 110, 210));
}

Image DrawMapButton(const std::string& symbol, int look)
{
    Canvas canvas(56, 56);
    const float shade = look == 1 ? 1.2f : look == 2 ? 0.8f : 1.0f;
    canvas.Draw(Circle(28.0f, 28.0f, 27.0f), GoldLit(28.0f, 28.0f, 24.0f), Whole(canvas));
    canvas.Draw(Circle(28.0f, 28.0f, 22.0f), Shade(kWood, shade), Whole(canvas));
    const Rgba ink = Shade(Rgb(250, 236, 190), shade);
    if (symbol == "menu") {
        for (const float y : { 20.0f, 28.0f, 36.0f }) {
            canvas.Draw(Capsule(18.0f, y, 38.0f, y, 2.0f), ink, Whole(canvas));
        }
    } else if (symbol == "play") {
        canvas.Draw(Polygon({ { 22.0f, 16.0f }, { 40.0f, 28.0f }, { 22.0f, 40.0f } }), ink, Whole(canvas));
    } else if (symbol == "altar") {
        // The altar: its slab with the round socket, its pillar and its step.
        canvas.Draw(RoundedRect(16.0f, 15.0f, 40.0f, 26.0f, 1.5f), ink, Whole(canvas));
        canvas.Draw(Circle(28.0f, 20.5f, 3.0f), Shade(kWood, shade), Whole(canvas));
        canvas.Draw(RoundedRect(23.0f, 26.0f, 33.0f, 35.0f, 0.5f), ink, Whole(canvas));
        canvas.Draw(Capsule(26.0f, 28.0f, 26.0f, 33.0f, 0.7f), Shade(kWood, shade), Whole(canvas));
        canvas.Draw(Capsule(30.0f, 28.0f, 30.0f, 33.0f, 0.7f), Shade(kWood, shade), Whole(canvas));
        canvas.Draw(RoundedRect(14.0f, 35.0f, 42.0f, 41.0f, 1.5f), ink, Whole(canvas));
    } else if (symbol == "quest") {
        // The chest of the bonus levels: its domed lid, its band and lock.
        canvas.Draw(RoundedRect(16.0f, 27.0f, 40.0f, 40.0f, 2.0f), ink, Whole(canvas));
        canvas.Draw(RoundedRect(16.0f, 17.0f, 40.0f, 30.0f, 7.0f), ink, Whole(canvas));
        canvas.Draw(Capsule(16.0f, 27.0f, 40.0f, 27.0f, 1.0f), Shade(kWood, shade), Whole(canvas));
        canvas.Draw(RoundedRect(25.5f, 24.0f, 30.5f, 32.0f, 1.0f), Shade(kWood, shade), Whole(canvas));
        canvas.Draw(Circle(28.0f, 27.5f, 1.3f), ink, Whole(canvas));
    } else if (symbol == "store") {
        // The store: a purse of coins tied at its neck, a coin before it.
        canvas.Draw(Circle(26.0f, 32.0f, 10.0f), ink, Whole(canvas));
        canvas.Draw(Polygon({ { 19.0f, 16.0f }, { 33.0f, 16.0f }, { 29.0f, 24.0f }, { 23.0f, 24.0f } }), ink, Whole(canvas));
        canvas.Draw(Capsule(21.0f, 23.5f, 31.0f, 23.5f, 1.0f), Shade(kWood, shade), Whole(canvas));
        canvas.Draw(Circle(36.0f, 36.0f, 7.0f), Shade(kWood, shade), Whole(canvas));
        canvas.Draw(Circle(36.0f, 36.0f, 5.5f), ink, Whole(canvas));
        canvas.Draw(Circle(36.0f, 36.0f, 3.0f), Shade(kGoldDark, shade), Whole(canvas));
    } else if (symbol == "help") {
        // A question mark: its hook in three strokes, its stem and its dot.
        canvas.Draw(Capsule(21.0f, 22.0f, 27.0f, 16.0f, 2.5f), ink, Whole(canvas));
        canvas.Draw(Capsule(27.0f, 16.0f, 34.0f, 21.0f, 2.5f), ink, Whole(canvas));
        canvas.Draw(Capsule(34.0f, 21.0f, 28.0f, 29.0f, 2.5f), ink, Whole(canvas));
        canvas.Draw(Capsule(28.0f, 29.0f, 28.0f, 33.0f, 2.5f), ink, Whole(canvas));
        canvas.Draw(Circle(28.0f, 39.5f, 2.8f), ink, Whole(canvas));
    } else {
        canvas.Draw(Circle(28.0f, 28.0f, 10.0f), ink, Whole(canvas));
        canvas.Draw(Circle(28.0f, 28.0f, 6.0f), Shade(kGoldDark, shade), Whole(canvas));
    }
    return canvas.TakeImage(kGoldDark);
}

} // namespace ContentGen
