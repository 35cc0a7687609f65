// The demonstrations under the help screen's pages: pieces flying into an
// artefact while the sun fills (page 1), a pointer using the hint button
// while pieces fly to their places (page 2), the crystal assembled piece by
// piece (page 3).
#include "screens/help/help.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "hidden/hint_button.h"
#include "screens/help/help_flying_element.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHelpPi = 3.14159265f;

// The sun's symbols round it, and the colours of their sparks.
const Point kSymbolAt[Help::kSymbols] = { Point(28, 39), Point(39, 24), Point(40, 6), Point(18, 2), Point(3, 7),
    Point(2, 26), Point(10, 37) };
// One colour per symbol, indexed like kSymbolAt by AddSpark's symbol.
const Color kSparkColor[Help::kSymbols] = { Color(255, 211, 0), Color(62, 128, 255), Color(255, 223, 0),
    Color(255, 107, 67), Color(254, 94, 235), Color(100, 255, 140), Color(0, 194, 255) };

// Page 1.
constexpr int kPage1Pieces = 3;
// Where the page-1 artefact's pieces land; each element's own position is added to this point.
const Point kPage1Artefact(328, 309);
// The two small pieces that rest on the field, drawn by DrawRestingPieces.
const Point kRestingPieces[2] = { Point(104, 400), Point(144, 400) };
const Point kBonusAt(515, 263);
const Point kSunAt(559, 320);
// DrawBonusShine cuts the bonus picture into this many vertical strips.
constexpr int kShineStrips = 24;
// Page 2.
const Point kPage2Artefact(292, 280);
const Point kPage2Piece(130, 250);
// The element index the page-2 loop starts from after its first round; the first round starts from
// the last element.
constexpr int kPage2Restart = 4;
const Point kHintPictureHome(585, 360);
const Point kIspyHintAt(601, 392);
// Page 3.
const Point kCrystalPlaces(517, 272);
const Point kRome1At(90, 330);
// Seconds the finished crystal stays; over the last kCrystalFades of them it fades out.
constexpr float kCrystalStays = 15.0f;
constexpr float kCrystalFades = 4.0f;

// Clamps before narrowing, so -20 gives 0 and 300 gives 255 instead of wrapping.
uint8_t AlphaByte(float alpha)
{
    return static_cast<uint8_t>(Clamp(0, 255, static_cast<int>(alpha)));
}

void DrawPicture(RectangleTexture* texture, const Point& at)
{
    if (texture != nullptr) {
        texture->Bind();
        texture->Draw(at);
    }
}

} // namespace

// life rises by 0.5 per second, so a spark lasts two seconds before UpdatePage1 drops it.
void HelpSpark::Update(float dt)
{
    life += 0.5f * dt;
    for (PulseState& pulse : pulses) {
        pulse.Update(dt);
    }
}

// c runs from 0 to 1 along the whole walk, and both splines are read at the same c.
FPoint Help::GetCursorPoint(float c) const
{
    return FPoint(m_cursorX.getGlobalFrame(c), m_cursorY.getGlobalFrame(c));
}

ArtefactPicture* Help::PictureOf(Artefact artefact) const
{
    const int index = m_artefacts[static_cast<size_t>(artefact)];
    return index >= 0 ? &artefactCatalogue.GetArtefactAt(index) : nullptr;
}

int Help::ElementCount(Artefact artefact) const
{
    const ArtefactPicture* picture = PictureOf(artefact);
    return picture != nullptr ? picture->GetElementCount() : 0;
}

// Any earlier flight is dropped first, so at most one flight exists at a time.
void Help::StartFlight(Artefact artefact, int element, const FPoint& to, int kind)
{
    m_flight.reset();
    const int index = m_artefacts[static_cast<size_t>(artefact)];
    // An artefact that is missing, or short of the element, leaves the
    // demonstration still.
    if (index < 0 || element < 0 || element >= ElementCount(artefact)) {
        return;
    }
    m_flight = std::make_unique<HelpFlyingElement>(kFlightStart, to, element, index, m_trailGroup, kind);
}

// The landing point is the element's position inside the artefact, moved by origin. With no
// artefact, or no such element, the flight is cleared.
void Help::StartFlightToPlace(Artefact artefact, int element, const Point& origin, int kind)
{
    const ArtefactPicture* picture = PictureOf(artefact);
    if (picture == nullptr || element < 0 || element >= picture->GetElementCount()) {
        m_flight.reset();
        return;
    }
    const Point to = picture->GetElement(element).position + origin;
    StartFlight(artefact, element, FPoint(static_cast<float>(to.x), static_cast<float>(to.y)), kind);
}

void Help::StartCrystalFlight(int element)
{
    m_flight.reset();
    if (!m_crystal || element < 0 || element >= m_crystal->GetElementCount()) {
        return;
    }
    // The flight gets the crystal's own catalogue index here, where StartFlight uses m_artefacts.
    const int index = artefactCatalogue.FindIndex(m_crystal->GetId());
    const Point to = m_crystal->GetElements().GetPicture()->GetElement(element).position + kCrystalPlaces;
    m_flight = std::make_unique<HelpFlyingElement>(kFlightStart,
        FPoint(static_cast<float>(to.x), static_cast<float>(to.y)), element, index, m_trailGroup,
        HelpFlyingElement::Crystal);
}

void Help::StartDemo(int page)
{
    // m_demo takes any value, but only 0, 1 and 2 start anything; for other values UpdateDemo and
    // DrawDemo do nothing.
    m_demo = page;
    if (page == 0) {
        StartPage1();
    } else if (page == 1) {
        StartPage2();
    } else if (page == 2) {
        StartPage3();
    }
}

void Help::UpdateDemo(float dt)
{
    if (m_demo == 0) {
        UpdatePage1(dt);
    } else if (m_demo == 1) {
        UpdatePage2(dt);
    } else if (m_demo == 2) {
        UpdatePage3(dt);
    }
}

void Help::DrawDemo()
{
    if (m_demo == 0) {
        DrawPage1();
    } else if (m_demo == 1) {
        DrawPage2();
    } else if (m_demo == 2) {
        DrawPage3();
    }
}

void Help::BeginClip(int x, int y, int width, int height, int cornerX, int cornerY) const
{
    RenderDevice& device = g_renderDevice;
    glm::vec3 offset(0.0f);
    if (const Layer* layer = Core::guiManager.getLayer("Help")) {
        offset = layer->GetOffset();
    }
    // The clip starts a drawing space of its own, with its origin at the
    // clip's corner; the device gives the caller's transform back at its end.
    device.SetLogicalClipRect(x, y, width, height);
    device.SetMatrixMode(RenderDevice::World);
    device.Translate(offset.x - static_cast<float>(cornerX), offset.y - static_cast<float>(cornerY), 0.0f);
}

void Help::EndClip() const
{
    g_renderDevice.RestoreViewport();
    g_renderDevice.SetMatrixMode(RenderDevice::World);
}

void Help::DrawFieldFlight()
{
    const Point at = GetPosition();
    // The clip follows the widget's position, and the flight and its trail are cut to the 194 by
    // 170 field area of the page.
    BeginClip(at.x + 265, 165 - at.y, 194, 170, 265, 264);
    if (m_flight) {
        m_flight->Draw();
    }
    m_trailGroup.DrawAll();
    EndClip();
}

void Help::DrawAssembled(ArtefactPicture& picture, const Point& at) const
{
    const float q = m_assembledProgress;
    // a is 0 at q = 0 and at q = 1, and 1 at q = 0.5, so the wobble grows and dies away. At q =
    // 0.25, a is 0.5, the x shift is 0.5 * sin(0.75 pi), about 0.35, and the y shift is 1.5 * 0.5
    // * sin(pi) = 0.
    const float a = 0.5f - 0.5f * std::cos(2.0f * kHelpPi * q);
    RenderDevice& device = g_renderDevice;
    // The assembled alpha dims the artefact only while it fades out; otherwise it is drawn fully.
    device.PushAlpha(m_fadingOut ? std::clamp(m_assembledAlpha / 255.0f, 0.0f, 1.0f) : 1.0f);
    device.PushMatrix();
    device.Translate(a * std::sin(3.0f * kHelpPi * q), 1.5f * a * std::sin(4.0f * kHelpPi * q), 0.0f);
    picture.DrawElements(1.4f * q, at);
    device.SetBlendMode(kNormalBlending);
    device.PopMatrix();
    device.PopAlpha();
}

void Help::DrawPointer() const
{
    if (m_arrow == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float t = m_time;
    // b hops the arrow up to 8 pixels along its own axis, one hop about every 0.57 s. w, an eighth
    // of a turn out of step, stretches it by up to 0.1 across while it squashes lengthwise.
    const float b = 8.0f * std::fabs(std::sin(5.5f * t));
    const float w = 0.1f * std::fabs(std::sin(5.5f * t + kHelpPi / 4.0f));
    m_arrow->Bind();
    // The texture's two halves are drawn as separate quads, the half with u from 0.5 to 1 offset
    // by (4, -4) from the pointer.
    const struct {
        FPoint at;
        float u0;
        float u1;
    } halves[] = {
        { FPoint(m_pointer.x + 4.0f, m_pointer.y - 4.0f), 0.5f, 1.0f },
        { m_pointer, 0.0f, 0.5f },
    };
    for (const auto& half : halves) {
        device.PushMatrix();
        device.Translate(half.at.x, half.at.y, 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, m_pointerAngle);
        device.Translate(0.0f, b, 0.0f);
        device.Scale(1.1f + w, 1.0f - 0.9f * w, 1.0f);
        device.DrawTexturedRect(Rect(-32, -4, 64, 54), half.u0, half.u1, 0.065625f, 1.0f);
        device.PopMatrix();
    }
}

// --- Page 1 -------------------------------------------------------------------

void Help::StartPage1()
{
    // Puts every page-1 value back to its start; the crystal is reset too, so that a switch from
    // page 3 leaves no half-built crystal.
    m_screenGroup.KillAll();
    m_trailGroup.KillAll();
    m_assembledProgress = 0.0f;
    m_sun = 0.0f;
    m_collected = 0;
    m_assembled = false;
    m_fadingOut = false;
    m_assembledAlpha = 255.0f;
    m_shine = -1.0f;
    m_sparks.clear();
    m_symbolsShown = 0;
    m_bounce = -4.0f;
    if (m_crystal) {
        m_crystal->Reset();
    }
    StartFlightToPlace(Rome4, 0, kPage1Artefact, HelpFlyingElement::Match3);
}

void Help::UpdatePage1(float dt)
{
    // From -4 to 1 at 0.5 per second: a 10 s cycle whose last 2 s make the resting pieces hop.
    m_bounce += 0.5f * dt;
    if (m_bounce > 1.0f) {
        m_bounce = -4.0f;
    }
    // The sun fills in 10 s at 0.1 per second; then its full face fades over 5 s at 0.2 per second
    // until the value passes 2 and the cycle starts again.
    m_sun += (m_sun < 1.0f ? 0.1f : 0.2f) * dt;
    for (HelpSpark& spark : m_sparks) {
        spark.Update(dt);
    }
    m_sparks.erase(std::remove_if(m_sparks.begin(), m_sparks.end(),
                       [](const HelpSpark& spark) { return spark.life > 1.0f; }),
        m_sparks.end());
    if (m_sun > 2.0f) {
        m_sun = 0.0f;
        m_symbolsShown = 0;
    }
    // The shine sweeps while it is above -1 and hides from -5 to -1: at 0.7 per second that is
    // about 4.3 s of sweep and 5.7 s of pause.
    m_shine += 0.7f * dt;
    if (m_shine > 2.0f) {
        m_shine = -5.0f;
    }
    // Pieces fly one at a time. Each landing counts one more collected piece and starts the next;
    // after the third, the artefact shows assembled. If Rome4 lacks an element, the flight stays
    // empty and the loop waits here.
    if (!m_assembled) {
        if (m_flight) {
            m_flight->Update(dt);
            if (m_flight->HasLanded()) {
                ++m_collected;
                if (m_collected < kPage1Pieces) {
                    StartFlightToPlace(Rome4, m_collected, kPage1Artefact, HelpFlyingElement::Match3);
                } else {
                    m_flight.reset();
                    m_assembled = true;
                }
            }
        }
    } else {
        // Assembling takes 5 s. The fade-out that follows, at 200 per second, takes about 1.3 s
        // before the loop restarts at element 0.
        m_assembledProgress += 0.2f * dt;
        if (m_assembledProgress >= 1.0f) {
            m_assembledProgress = 1.0f;
            m_fadingOut = true;
        }
    }
    if (m_fadingOut) {
        m_assembledAlpha -= 200.0f * dt;
        if (m_assembledAlpha < 0.0f) {
            m_assembledProgress = 0.0f;
            m_assembledAlpha = 255.0f;
            m_assembled = false;
            m_fadingOut = false;
            m_collected = 0;
            StartFlightToPlace(Rome4, 0, kPage1Artefact, HelpFlyingElement::Match3);
        }
    }
    m_border.Update(dt);
}

void Help::AddSpark(int symbol, float size)
{
    HelpSpark spark;
    spark.color = kSparkColor[symbol];
    spark.symbol = symbol;
    spark.size = size;
    for (PulseState& pulse : spark.pulses) {
        // Each dot gets its own random pulse arguments, so the seven dots pulse out of step.
        pulse = PulseState(RandomFloat(kHelpPi), 0.5f + RandomFloat(0.5f));
    }
    m_sparks.push_back(spark);
}

void Help::DrawRestingPieces()
{
    ArtefactPicture* picture = PictureOf(Rome4);
    if (picture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // At most the first two elements, placed at kRestingPieces.
    for (int k = 0; k < 2 && k < picture->GetElementCount(); ++k) {
        const ArtefactElement& piece = picture->GetElement(k);
        const float fk = static_cast<float>(k);
        // Piece 1 runs 0.3 ahead of piece 0 on the bounce clock, so it starts its hop 0.6 s
        // earlier; t is capped at 1, where the curve ends.
        const float t = std::min(0.3f * fk + m_bounce, 1.0f);
        float v = 0.0f;
        FPoint at(static_cast<float>(kRestingPieces[k].x), static_cast<float>(kRestingPieces[k].y));
        // While a piece hops, a black shadow with alpha 50 * v is drawn 3v right of rest and 3v
        // lower in y, and the piece moves 1.5v the other way, so piece and shadow part as v grows.
        if (t > 0.0f) {
            v = m_bounceCurve.getGlobalFrame(t);
            device.PushMatrix();
            device.Translate(at.x + 3.0f * v, at.y - 3.0f * v, 0.0f);
            device.Scale(0.97f, 1.03f, 1.0f);
            device.PushColor(Color(0, 0, 0, AlphaByte(50.0f * v)));
            picture->DrawSmallElementAt(k, -piece.smallCentre.x, -piece.smallCentre.y);
            device.PopColor();
            device.PopMatrix();
            at = FPoint(at.x - 1.5f * v, at.y + 1.5f * v);
        }
        device.PushMatrix();
        device.Translate(at.x, at.y, 0.0f);
        const float scale = piece.smallScale > 0.0f ? piece.smallScale : 1.0f;
        device.PushMatrix();
        device.Scale(scale, scale, 1.0f);
        // Two sines of different speeds, multiplied, make the glow size breathe between 2 and 3;
        // during a hop it grows by a further 0.25 v.
        const float size = std::sin(2.7f * m_time - fk) * std::sin(0.77f * m_time + fk) * 0.5f + 2.5f + 0.25f * v;
        device.PushColor(Color());
        picture->DrawElementGlow(k, -piece.centre.x, -piece.centre.y, m_time * 0.5f, 1.0f, size);
        device.SetBlendMode(kNormalBlending);
        device.PopColor();
        device.PopMatrix();
        picture->DrawSmallElementAt(k, -piece.smallCentre.x, -piece.smallCentre.y);
        device.PopMatrix();
    }
}

void Help::DrawBonusShine()
{
    if (m_bonus == nullptr) {
        return;
    }
    DrawPicture(m_bonus, kBonusAt);
    // At -1 or below the sweep is off, and only the picture shows.
    if (m_shine <= -1.0f) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float w = static_cast<float>(m_bonus->GetPictureWidth());
    const float h = static_cast<float>(m_bonus->GetPictureHeight());
    const float tw = static_cast<float>(std::max(1, m_bonus->GetTextureWidth()));
    const float th = static_cast<float>(std::max(1, m_bonus->GetTextureHeight()));
    const float strip = w / static_cast<float>(kShineStrips);
    device.SetBlendMode(kAdditiveBlending);
    for (int i = 0; i < kShineStrips; ++i) {
        // d is the strip's distance from the sweep, in widths of the picture, and the fall-off is
        // steeper ahead (770) than behind (700). At m_shine 0.5, strip 12 has d 0 and alpha 255,
        // strip 15 has d 0.125 and alpha 159, and strip 9 has d -0.125 and alpha 167.
        const float d = static_cast<float>(i) / static_cast<float>(kShineStrips) - m_shine;
        const int alpha = Clamp(0, 255, static_cast<int>(255.0f - std::fabs(d) * (d > 0.0f ? 770.0f : 700.0f)));
        if (alpha == 0) {
            continue;
        }
        const float left = static_cast<float>(kBonusAt.x) + strip * static_cast<float>(i);
        device.PushColor(Color(255, 255, 255, static_cast<uint8_t>(alpha)));
        // The texture coordinates are divided by the texture's size rather than the picture's; the
        // max(1, ...) above keeps that division away from zero.
        device.DrawRectRotated(left, left + strip, static_cast<float>(kBonusAt.y), static_cast<float>(kBonusAt.y) + h,
            strip * static_cast<float>(i) / tw, strip * static_cast<float>(i + 1) / tw, 0.0f, h / th, 0);
        device.PopColor();
    }
    device.SetBlendMode(kNormalBlending);
}

void Help::DrawSpark(const HelpSpark& spark) const
{
    if (m_dot == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float n = static_cast<float>(HelpSpark::kDots);
    for (int i = 0; i < HelpSpark::kDots; ++i) {
        const PulseState& pulse = spark.pulses[static_cast<size_t>(i)];
        // Each symbol owns a sector of pi / 3.5 round the sun; its seven dots are spread across it
        // in steps of a seventh and drift with their pulse.
        const float a = kHelpPi / 2.2f
            - (static_cast<float>(i) * kHelpPi / (3.5f * n) + static_cast<float>(spark.symbol) * kHelpPi / 3.5f)
            - pulse.GetDrift();
        const float x = 20.0f * std::cos(a);
        const float y = 20.0f * std::sin(a);
        // Together with the 180 added for negative x, this points each dot outward from the
        // centre; an x of 0 gives a turn of 0.
        float turn = std::atan(x != 0.0f ? y / x : 0.0f) * 180.0f / kHelpPi;
        if (x < 0.0f) {
            turn += 180.0f;
        }
        // sin(life * pi) grows the dot from 0 to its pulse's scale at mid-life and shrinks it back
        // to 0 at the end.
        const float s = LerpClamped(0.0f, pulse.GetScale(), std::sin(spark.life * kHelpPi)) * spark.size;
        device.PushMatrix();
        device.Translate(x, y, 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, turn);
        device.Scale(s, 2.0f * s, 1.0f);
        device.PushColor(Color(spark.color.r, spark.color.g, spark.color.b, AlphaByte(pulse.GetAlpha())));
        device.DrawTexturedRect(Rect(-8, -8, 136, 16), 0.2f, 1.0f, 0.0f, 1.0f);
        device.PopColor();
        device.PopMatrix();
    }
}

void Help::DrawSun()
{
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(static_cast<float>(kSunAt.x), static_cast<float>(kSunAt.y), 0.0f);
    // The spark of the last symbol is added here, at full size, once the sun is full; the earlier
    // ones came below at 0.77. Sparks are thus made while drawing, so they appear only when Draw
    // runs.
    if (m_sun >= 1.0f) {
        if (m_symbolsShown < kSymbols) {
            AddSpark(m_symbolsShown, 1.0f);
            ++m_symbolsShown;
        }
        // All the symbols fade together as m_sun goes from 1 to 2.
        device.PushAlpha(std::clamp(2.0f - m_sun, 0.0f, 1.0f));
        for (int i = 0; i < kSymbols; ++i) {
            DrawPicture(m_symbols[static_cast<size_t>(i)], kSymbolAt[i]);
        }
        device.PopAlpha();
    } else {
        // n symbols are whole and the next one fades in by the fraction: at m_sun 0.5, 3.5 gives
        // three whole symbols and the fourth at alpha 0.5.
        const int n = static_cast<int>(m_sun * static_cast<float>(kSymbols));
        for (int i = 0; i < n && i < kSymbols; ++i) {
            DrawPicture(m_symbols[static_cast<size_t>(i)], kSymbolAt[i]);
        }
        if (n < kSymbols) {
            device.PushAlpha(m_sun * static_cast<float>(kSymbols) - static_cast<float>(n));
            DrawPicture(m_symbols[static_cast<size_t>(n)], kSymbolAt[n]);
            device.PopAlpha();
        }
        // One spark for each symbol that has just become whole.
        while (m_symbolsShown < n) {
            AddSpark(m_symbolsShown, 0.77f);
            ++m_symbolsShown;
        }
    }
    DrawPicture(m_sunPicture, Point(0, 0));
    if (!m_sparks.empty() && m_dot != nullptr) {
        device.PushMatrix();
        // The sparks are placed round (32, 32) from the sun's corner.
        device.Translate(32.0f, 32.0f, 0.0f);
        m_dot->Bind();
        device.SetBlendMode(kAdditiveBlending);
        for (const HelpSpark& spark : m_sparks) {
            DrawSpark(spark);
        }
        device.SetBlendMode(kNormalBlending);
        device.PopMatrix();
    }
    device.PopMatrix();
}

void Help::DrawPage1()
{
    m_border.Draw();
    DrawRestingPieces();
    ArtefactPicture* picture = PictureOf(Rome4);
    if (picture != nullptr) {
        if (!m_assembled) {
            // The collected pieces sit in their places while the next one flies.
            for (int i = 0; i < m_collected && i < picture->GetElementCount(); ++i) {
                picture->DrawSmallElement(i, kPage1Artefact);
            }
            DrawFieldFlight();
        } else {
            DrawAssembled(*picture, kPage1Artefact);
        }
    }
    DrawBonusShine();
    DrawSun();
}

// --- Page 2 -------------------------------------------------------------------

void Help::StartPage2()
{
    m_pointer = FPoint(135.0f, 325.0f);
    m_pointerAngle = 0.0f;
    m_assembledProgress = 0.0f;
    m_assembledAlpha = 255.0f;
    m_elementFade = 1.0f;
    m_assembled = false;
    m_fadingOut = false;
    // Page 2 starts from the last element and works down to element 0.
    m_collected = ElementCount(Rome5) - 1;
    m_screenGroup.KillAll();
    m_trailGroup.KillAll();
    StartFlightToPlace(Rome5, m_collected, kPage2Artefact, HelpFlyingElement::HiddenObject);
}

void Help::UpdateCursor(float dt)
{
    // At 0.15 per second, the walk from 0 to 1 and the pause from -1 back to 0 take about 6.7 s
    // each.
    m_cursor += 0.15f * dt;
    const float c = m_cursor;
    if (c > 0.0f && c <= 1.0f) {
        const FPoint p = GetCursorPoint(c);
        const Point at = GetPosition();
        // The spline points are in the widget's space, so they are moved by the widget's position
        // before the hint button gets them.
        const Point pointer(static_cast<int>(p.x) + at.x, static_cast<int>(p.y) + at.y);
        m_hint->MouseMove(pointer);
        // The press is sent on every frame from 0.27 to 0.32, and the release only once after
        // 0.32; there the hint effect starts at kIspyHintAt and the button is marked not ready.
        if (c >= 0.27f && c <= 0.32f) {
            m_hint->MouseDown(pointer);
        }
        if (c > 0.32f && !m_clicked) {
            m_clicked = true;
            m_hint->MouseUp(pointer);
            if (ParticleEffect* effect = m_screenGroup.StartEffect("IspyHint").Get()) {
                effect->posX = static_cast<float>(kIspyHintAt.x);
                effect->posY = static_cast<float>(kIspyHintAt.y);
                effect->Reset();
            }
            m_hint->SetNotReady(true);
        }
        const Point end(static_cast<int>(p.x) - 10, static_cast<int>(p.y));
        if (c > 0.62f && c <= 0.72f) {
            // From 0.62 to 0.72 the hint picture slides from its home to 10 pixels left of the
            // cursor; at c 0.67, k is 0.5, half-way. After that it rides with the cursor.
            const float k = (c - 0.62f) / 0.1f;
            m_hintPicture = Point(kHintPictureHome.x + static_cast<int>(static_cast<float>(end.x - kHintPictureHome.x) * k),
                kHintPictureHome.y + static_cast<int>(static_cast<float>(end.y - kHintPictureHome.y) * k));
        } else if (c > 0.72f) {
            m_hintPicture = end;
        }
    }
    // After the walk the cursor waits from -1, with the click and the picture reset for the next
    // walk.
    if (m_cursor > 1.0f) {
        m_cursor = -1.0f;
        m_clicked = false;
        m_hintPicture = kHintPictureHome;
    }
}

void Help::UpdatePage2(float dt)
{
    UpdateCursor(dt);
    m_hint->Update(dt);
    if (!m_assembled && !m_fadingOut) {
        if (m_flight) {
            m_flight->Update(dt);
            if (m_flight->HasLanded()) {
                // After a landing the piece fades out at 2 per second, in half a second, before
                // the next lower element flies. A landing of element 0 goes straight to the
                // assembled phase.
                m_elementFade -= 2.0f * dt;
                if (m_collected <= 0) {
                    // The full picture is drawn with this alpha while assembled, so it stays
                    // hidden in that phase.
                    m_assembledAlpha = 0.0f;
                    m_elementFade = 1.0f;
                    m_collected = kPage2Restart;
                    m_assembled = true;
                    m_flight.reset();
                } else if (m_elementFade < 0.0f) {
                    --m_collected;
                    m_elementFade = 1.0f;
                    StartFlightToPlace(Rome5, m_collected, kPage2Artefact, HelpFlyingElement::HiddenObject);
                }
            }
        }
    }
    // The artefact shows assembled for 5 s; then a fade of 255 at 100 per second takes about 2.6
    // s, and the loop flies again from kPage2Restart. With fewer elements than that index, the
    // flight is empty and the page stands still.
    if (m_assembled) {
        m_assembledProgress += 0.2f * dt;
        if (m_assembledProgress >= 1.0f) {
            m_assembled = false;
            m_fadingOut = true;
            m_assembledAlpha = 255.0f;
        }
    }
    if (m_fadingOut) {
        m_assembledAlpha -= 100.0f * dt;
        if (m_assembledAlpha < 0.0f) {
            m_fadingOut = false;
            m_assembledProgress = 0.0f;
            m_assembledAlpha = 255.0f;
            m_elementFade = 1.0f;
            m_collected = kPage2Restart;
            StartFlightToPlace(Rome5, m_collected, kPage2Artefact, HelpFlyingElement::HiddenObject);
        }
    }
}

void Help::DrawPage2()
{
    RenderDevice& device = g_renderDevice;
    ArtefactPicture* picture = PictureOf(Rome5);
    if (picture != nullptr && picture->GetElementCount() > 0) {
        picture->DrawSmallElement(0, kPage2Piece);
    }
    DrawPointer();
    if (picture != nullptr) {
        if (!m_assembled && !m_fadingOut) {
            // Elements 0 to m_collected are drawn. The one at m_collected fades only after its
            // flight has landed, when m_elementFade has fallen below 1.
            for (int i = 0; i <= m_collected && i < picture->GetElementCount(); ++i) {
                const bool fading = i == m_collected && m_elementFade > 0.0f && m_elementFade < 1.0f;
                if (fading) {
                    device.PushAlpha(m_elementFade);
                }
                picture->DrawSmallElement(i, kPage2Artefact);
                if (fading) {
                    device.PopAlpha();
                }
            }
            DrawFieldFlight();
        } else {
            DrawAssembled(*picture, kPage2Artefact);
            if (RectangleTexture* full = picture->GetFullTexture()) {
                // During the fade-out the full picture is drawn at m_elementFade, which is 1 then;
                // otherwise it uses the assembled alpha.
                device.PushAlpha(m_fadingOut ? std::clamp(m_elementFade, 0.0f, 1.0f)
                                             : std::clamp(m_assembledAlpha / 255.0f, 0.0f, 1.0f));
                DrawPicture(full, kPage2Artefact);
                device.PopAlpha();
            }
        }
    }
    m_hint->Draw();
    const float c = m_cursor;
    // In the pause the hint picture fades in at its home over the last half, so c of -0.25 gives
    // alpha 0.5. During the walk, the picture and the cursor are drawn clipped to the scene.
    if (c > -0.5f && c < 0.0f) {
        device.PushAlpha(std::clamp((c + 0.5f) * 2.0f, 0.0f, 1.0f));
        DrawPicture(m_hintPictureTexture, kHintPictureHome);
        device.PopAlpha();
    } else if (c > 0.0f) {
        const FPoint p = GetCursorPoint(std::min(c, 1.0f));
        const Point at = GetPosition();
        BeginClip(at.x + 488, 115 - at.y, 194, 220, 488, 264);
        DrawPicture(m_hintPictureTexture, m_hintPicture);
        DrawPicture(m_cursorPicture, Point(static_cast<int>(p.x), static_cast<int>(p.y)));
        EndClip();
    }
}

// --- Page 3 -------------------------------------------------------------------

void Help::StartPage3()
{
    m_pointer = FPoint(370.0f, 360.0f);
    m_pointerAngle = 0.0f;
    m_elementFade = 0.0f;
    m_added = 0;
    m_crystalFinished = false;
    if (m_crystal) {
        m_crystal->Reset();
    }
    StartCrystalFlight(0);
}

void Help::UpdatePage3(float dt)
{
    if (!m_crystal) {
        return;
    }
    m_crystal->Update(dt);
    if (!m_crystalFinished) {
        if (m_flight) {
            m_flight->Update(dt);
            if (m_flight->HasLanded()) {
                // A landed flight adds its element to the crystal and the next flight starts.
                // After the last element the crystal is finished and kept for kCrystalStays.
                m_crystal->AddElement(m_added, false);
                ++m_added;
                if (m_added >= m_crystal->GetElementCount()) {
                    // The whole crystal rests in its place while the page
                    // shows it: a crystal left to itself would break up and
                    // fling its pieces, ever larger, out of the page.
                    m_crystal->Finish();
                    m_crystalFinished = true;
                    m_elementFade = kCrystalStays;
                    m_flight.reset();
                } else {
                    StartCrystalFlight(m_added);
                }
            }
        }
    } else {
        // The countdown runs in seconds; below 0 the crystal is reset and the build starts again
        // from element 0.
        m_elementFade -= dt;
        if (m_elementFade < 0.0f) {
            m_crystal->Reset();
            m_added = 0;
            m_crystalFinished = false;
            StartCrystalFlight(0);
        }
    }
}

void Help::DrawPage3()
{
    RenderDevice& device = g_renderDevice;
    if (ArtefactPicture* rome1 = PictureOf(Rome1)) {
        device.PushColor(Color());
        for (int i = 0; i < rome1->GetElementCount(); ++i) {
            const Point at = rome1->GetElement(i).position + kRome1At + Point(-20, -20);
            const float fi = static_cast<float>(i);
            // Rome1's pieces glow in place, their size breathing between 2.6 and 3.4.
            const float size = std::sin(2.7f * m_time - fi) * std::sin(0.77f * m_time + fi) * 0.4f + 3.0f;
            rome1->DrawElementGlow(i, at.x, at.y, m_time * 0.5f, 1.0f, size);
        }
        device.SetBlendMode(kNormalBlending);
        device.PopColor();
        DrawPicture(rome1->GetFullTexture(), kRome1At);
    }
    // A clamped sine: the outline shows for half of each cycle, which lasts about 0.9 s.
    device.PushAlpha(std::clamp(std::sin(7.0f * m_time), 0.0f, 1.0f));
    DrawPicture(m_outline, Point(160, 265));
    device.PopAlpha();
    if (m_cursorPicture != nullptr) {
        device.PushMatrix();
        device.Translate(155.0f + 7.0f * std::sin(m_time), 370.0f, 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, -135.0f);
        DrawPicture(m_cursorPicture, Point(0, 0));
        device.PopMatrix();
    }
    DrawPointer();
    if (!m_crystal) {
        return;
    }
    // The alpha is a quarter of the seconds left, so 2 s left gives 0.5.
    const bool fading = m_crystalFinished && m_elementFade < kCrystalFades;
    if (fading) {
        device.PushAlpha(std::clamp(m_elementFade * 0.25f, 0.0f, 1.0f));
    }
    m_crystal->Draw();
    if (fading) {
        device.PopAlpha();
    }
    const Point at = GetPosition();
    // The trail is clipped to the crystal's area. The crystal's elements are drawn after it,
    // unclipped, and the flight on top, clipped, while the build runs.
    BeginClip(at.x + 492, 136 - at.y, 196, 199, 485, 264);
    m_trailGroup.DrawAll();
    EndClip();
    m_crystal->DrawElements();
    if (!m_crystalFinished && m_flight) {
        BeginClip(at.x + 492, 136 - at.y, 196, 199, 485, 264);
        m_flight->Draw();
        EndClip();
    }
}
