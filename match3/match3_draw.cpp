// The drawing of the match-3 field.
#include "match3/match3_field.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_panel.h"
#include "artefacts/artefact_picture.h"
#include "artefacts/assembling_grid.h"
#include "effects/game_effect.h"
#include "effects/round_caption.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/resources/strip_animation.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/hint_window.h"
#include "match3/field_drawing.h"
#include "match3/match3_shared.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

// The white square over the selected and the aimed cell.
constexpr float kMarkOpacity = 0.313f;
// The squares atlas: bonus icons, their active look, debris, block and covers.
constexpr int kBonusIconCell = 14;
constexpr int kActiveBonusIconCell = 21;
constexpr int kDebrisCell = 19;
constexpr int kBlockCell = 20;
constexpr int kTimeSlot = 3;
// The full sun swells; above this scale the field shows it as active.
constexpr float kActiveSunScale = 1.035f;
// The hint window stays left of this x.
constexpr float kHintWindowRight = 790.0f;
// The hint dots are squares of this many points, centred on their rounded centres. Integer halving
// gives 2, so a dot at centre 100 covers 98 to 102.
constexpr int kHintDotSize = 5;

// Binds only when the lookup found a texture. The hint dots use it for the frame piece texture and
// then draw without a null check.
void Bind(const RectangleTexture* texture)
{
    if (texture != nullptr) {
        texture->Bind();
    }
}

// The texture at its own size with its lower-left corner at the point;
// nothing when the lookup found none.
void DrawPicture(const RectangleTexture* texture, const Point& at)
{
    if (texture != nullptr) {
        texture->Bind();
        texture->Draw(at);
    }
}

// Pushes a copy of the world matrix and moves it. Every call must be matched by PopMatrix, or
// later drawing inherits the shift.
void Translate(float x, float y)
{
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(x, y, 0.0f);
}

void Translate(const Point& p) { Translate(static_cast<float>(p.x), static_cast<float>(p.y)); }

// Selects the world matrix again before popping, so the pop matches Translate even if another
// matrix mode was chosen in between.
void PopMatrix()
{
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PopMatrix();
}

// Scales by s about the point c of the current transform.
void ScaleAbout(const FPoint& c, float s)
{
    // Moving to c, scaling and moving back keeps c fixed while everything else grows around it.
    // Nothing is pushed, so the caller's Translate and PopMatrix pair undoes it.
    g_renderDevice.Translate(c.x, c.y, 0.0f);
    g_renderDevice.Scale(s, s, 1.0f);
    g_renderDevice.Translate(-c.x, -c.y, 0.0f);
}

// A 40 x 40 cell of the squares atlas at the point.
void DrawAtlasCell(int cell, const Point& at)
{
    if (Match3::squaresTexture == nullptr) {
        return;
    }
    Match3::squaresTexture->Bind();
    // AtlasCellUV picks the cell's part of the atlas, stretched over a kCellSize square whose
    // corner is at the point.
    g_renderDevice.DrawTexturedRectUV(Rect(at.x, at.y, kCellSize, kCellSize), AtlasCellUV(cell));
}

// The untextured white square that marks a cell.
void DrawCellMark(const Point& at)
{
    // Texturing is turned off so the square is drawn flat at kMarkOpacity. It is turned back on
    // afterwards because every later draw expects a texture.
    g_renderDevice.EnableTexture(false);
    g_renderDevice.PushAlpha(kMarkOpacity);
    g_renderDevice.DrawTexturedRect(Rect(at.x, at.y, kCellSize, kCellSize), 0.0f, 1.0f, 0.0f, 1.0f);
    g_renderDevice.PopAlpha();
    g_renderDevice.EnableTexture(true);
}

int CoverCell(int cover)
{
    // Returns -1 for any other cover. Chip::Draw then draws no cover picture.
    switch (cover) {
    case CoverLock: return 35;
    case CoverDoubleLock: return 36;
    case CoverIce: return 38;
    case CoverDoubleIce: return 39;
    default: return -1;
    }
}

} // namespace

// --- The frame ---------------------------------------------------------------

void Match3::BuildFrame()
{
    // A cell counts as part of the field when it exists and is not outside. CellAt gives null
    // beyond the grid, so the grid's border also closes the frame.
    framePieces = BuildFramePieces([this](int column, int row) {
        const Match3Cell* cell = CellAt(column, row);
        return cell != nullptr && cell->state != CellOutside;
    });
    // One quad per piece, placed by its centre. A piece at x 10 with width 20 and a field origin
    // at x 100 is centred at 120.
    frameQuads.CreateQuads(static_cast<int>(framePieces.size()));
    for (size_t i = 0; i < framePieces.size(); ++i) {
        const FramePiece& piece = framePieces[i];
        const float width = static_cast<float>(piece.rect.width);
        const float height = static_cast<float>(piece.rect.height);
        frameQuads.SetQuadUV(static_cast<int>(i), static_cast<float>(fieldOrigin.x + piece.rect.x) + width / 2.0f,
            static_cast<float>(fieldOrigin.y + piece.rect.y) + height / 2.0f, width, height, 0.0f, Color::White(),
            piece.uv.u0, piece.uv.u1, piece.uv.v0, piece.uv.v1);
    }
    // The vertices are uploaded here once. DrawFieldBackground draws this buffer each frame, so
    // BuildFrame must run again whenever the cells' states change the shape.
    g_renderDevice.UploadVertices(frameQuads);
}

// Draws the same pieces without the vertex buffer, so that frameAlpha can fade only this upper
// copy.
void Match3::DrawFrameOverlay()
{
    // Drawn again over the chips, so that chips falling in from above pass
    // under the frame.
    if (scopeTexture == nullptr) {
        return;
    }
    scopeTexture->Bind();
    g_renderDevice.PushAlpha(frameAlpha);
    for (const FramePiece& piece : framePieces) {
        const Rect rect(fieldOrigin.x + piece.rect.x, fieldOrigin.y + piece.rect.y, piece.rect.width,
            piece.rect.height);
        g_renderDevice.DrawTexturedRectUV(rect, piece.uv);
    }
    g_renderDevice.PopAlpha();
}

// --- The whole screen -----------------------------------------------------------

void Match3::Draw()
{
    if (previewMode) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetBlendMode(kNormalBlending);
    DrawFieldBackground();

    // The shade panel appears only while the panels rest in place, not while they slide.
    if (slideOffset == 0.0f) {
        DrawPicture(shadePanelTexture, Point(159, 0));
    }
    // The panels slide in from the four sides.
    Translate(0.0f, slideOffset);
    sidePanel->Draw(2);
    PopMatrix();

    // The slot backs, the slots and the sun share the bottom panel's shift, so they slide in with
    // it.
    Translate(0.0f, -slideOffset);
    sidePanel->Draw(4);
    if (shared.secondCampaign) {
        for (int i = 0; i < kHeldBonusCount; ++i) {
            DrawPicture(bonusSlots[i].backTexture, Point(bonusSlots[i].x, bonusSlots[i].y));
        }
    }
    DrawBonusSlots();
    DrawSun();
    PopMatrix();

    Translate(slideOffset, 0.0f);
    sidePanel->Draw(3);
    menuButtons.Draw(Point(0, 0), 1.0f);
    DrawTimeBarPanel(timeBar, levelTimer.current, timeToLevel, timeFixTexture);
    PopMatrix();

    Translate(-slideOffset, 0.0f);
    sidePanel->Draw(1);
    DrawScore(scoreDisplay.current);
    artefactPanel->DrawCells();
    assemblingGrid->DrawFlights();
    // The artefact's background is left out once the level is both over and ending.
    if (!(levelOver && levelEnding)) {
        DrawArtefactBackground();
    }
    PopMatrix();

    // The order sets the layers. Collected pieces go under the chips, the frame goes over them,
    // and the hint window is drawn last, above everything.
    DrawCollectedElements();
    DrawChips();
    DrawFrameOverlay();
    if (captionRunning && !roundCaption->IsFinished()) {
        roundCaption->Draw();
    }
    // The panel's cells draw their flashes with themselves; the grid's
    // effects are the flying artefacts' trails.
    assemblingGrid->DrawEffects();
    DrawFieldEffects(static_cast<float>(fieldOrigin.x), static_cast<float>(fieldOrigin.y), &sunEffects);
    assemblingGrid->DrawEffects();
    DrawHintWindow();
    device.SetBlendMode(kNormalBlending);
}

void Match3::DrawHintWindow()
{
    // A window reaching past x 790 is moved left by the excess. A right edge of 850 gives an
    // offset of -60; otherwise it is not moved.
    const float right = hintWindow->GetRight();
    hintWindow->Draw(right > kHintWindowRight ? kHintWindowRight - right : 0.0f);
}

ArtefactPicture* Match3::CurrentArtefact() const
{
    // Released levels leave the index at -1.
    if (artefactIndex < 0 || artefactIndex >= artefactCatalogue.GetCount()) {
        return nullptr;
    }
    return &artefactCatalogue.GetArtefactAt(artefactIndex);
}

void Match3::DrawArtefactBackground()
{
    const ArtefactPicture* artefact = CurrentArtefact();
    if (artefact == nullptr) {
        return;
    }
    // In the second campaign the background is drawn one point right and one point up or down.
    const int shift = shared.secondCampaign ? 1 : 0;
    Translate(artefactOrigin + Point(shift, shift));
    artefact->DrawSubstr();
    PopMatrix();
}

void Match3::DrawCollectedElements()
{
    const ArtefactPicture* artefact = CurrentArtefact();
    if (artefact == nullptr) {
        return;
    }
    if (!collectingArtefact) {
        Translate(artefactOrigin);
        // Bit e of collectedPieces marks element e as collected. The limit of 31 keeps the shift
        // of 1 within a positive int.
        for (int e = 0; e < artefact->GetElementCount() && e < 31; ++e) {
            if ((collectedPieces & (1 << e)) != 0) {
                artefact->DrawSmallElement(e, Point(0, 0));
            }
        }
        PopMatrix();
        return;
    }
    // The picture wobbles while it is collected.
    const float t = collectingProgress;
    // The envelope a is 0 at whole values of t and 1 at halves. At t = 0.25, a = 0.5, x =
    // sin(0.75π)·0.5 ≈ 0.35, and y = sin(π)·0.75 = 0.
    const float a = 0.5f - 0.5f * std::cos(2.0f * kPi * t);
    Translate(std::sin(3.0f * kPi * t) * a, std::sin(4.0f * kPi * t) * a * 1.5f);
    artefact->DrawElements(collectingScale, artefactOrigin);
    PopMatrix();
    // Normal blending is set again for whatever is drawn next.
    g_renderDevice.SetBlendMode(kNormalBlending);
}

// --- Side panel ----------------------------------------------------------------

void SidePanel::Draw(int part) const
{
    RenderDevice& device = g_renderDevice;
    switch (part) {
    case 1:
        DrawPicture(leftTexture, Point(0, 0));
        if (firstStage) {
            DrawPicture(left8Texture, Point(-1, 0));
        }
        if (description) {
            Translate(titlePos + Point(0, 8));
            device.Scale(0.6f, 0.6f, 1.0f);
            device.PrintLines(Point(0, 0), description->GetLines(), 1, 2);
            PopMatrix();
        } else {
            if (device.BindFont("CountryName") != nullptr) {
                const int width = device.GetTextWidth(title);
                // A title too wide for 160 points is shrunk to fit. A width of 200 gives a scale
                // of 0.8.
                const float scale = width > 160 ? 160.0f / static_cast<float>(width) : 1.0f;
                device.PrintString(titlePos, title, scale, 2, true);
            }
            if (device.BindFont("TextInPanel20") != nullptr) {
                device.PrintString(titlePos - Point(0, 20), roundLine, 1.0f, 2, true);
            }
        }
        break;
    case 2: DrawPicture(topTexture, Point(282, 582)); break;
    case 3: DrawPicture(rightTexture, Point(705, 0)); break;
    case 4: DrawPicture(bottomTexture, Point(269, 0)); break;
    default: break;
    }
}

// --- Bonus slots and the sun ------------------------------------------------------

void Match3::DrawSlotGlow(const BonusSlot& slot, float flashTime)
{
    if (squaresTexture == nullptr) {
        return;
    }
    squaresTexture->Bind();
    // The glow is centred 20 points into the slot and scaled there, so it swells around the icon.
    Translate(static_cast<float>(slot.x + 20), static_cast<float>(slot.y + 20));
    const float s = SlotGlowScale(flashTime);
    g_renderDevice.Scale(s, s, 1.0f);
    g_renderDevice.SetBlendMode(kAdditiveBlending);
    // The glow pictures lie in the band above the atlas's cells, 64 points
    // wide each.
    const float u0 = static_cast<float>(slot.index) * 64.0f / 512.0f;
    g_renderDevice.DrawTexturedRect(Rect(-64, -64, 128, 128), u0, u0 + 0.125f, 0.75f, 0.99f);
    g_renderDevice.SetBlendMode(kNormalBlending);
    PopMatrix();
}

void Match3::DrawBonusSlots()
{
    RenderDevice& device = g_renderDevice;
    for (int i = 0; i < kHeldBonusCount; ++i) {
        const BonusSlot& slot = bonusSlots[i];
        // An empty slot draws neither icon nor glow. The second loop draws its add button instead
        // when there is one.
        if (slot.count <= 0) {
            continue;
        }
        // A highlight of 2 is what a slot gets when it is hit while holding bonuses.
        const bool taken = slot.highlight == 2;
        const bool receiving = i == kTimeSlot && receiveFlashTime > 0.0f;
        if (taken) {
            DrawSlotGlow(slot, slotFlashTime);
        }
        if (receiving) {
            // receiveFlashTime doubles as opacity, so any value above 1 draws at full strength.
            device.PushAlpha(ClampFloat(0.0f, 1.0f, receiveFlashTime));
            DrawSlotGlow(slot, receiveFlashTime);
            device.PopAlpha();
        }
        // A taken Time slot glows but keeps its plain icon. Only the receive glow gives it the
        // active look; other slots show it whenever they are taken.
        const bool active = (taken && i != kTimeSlot) || receiving;
        // Slot i draws atlas cell 14 + i, or 21 + i when it is active.
        DrawAtlasCell((active ? kActiveBonusIconCell : kBonusIconCell) + i, Point(slot.x, slot.y));
    }
    for (int i = 0; i < kHeldBonusCount; ++i) {
        const BonusSlot& slot = bonusSlots[i];
        if (slot.count > 0) {
            if (device.BindFont("bonus") == nullptr) {
                continue;
            }
            const std::string text = "x" + std::to_string(slot.count);
            const int width = device.GetTextWidth(text);
            // Count text wider than 25 points is shrunk; a width of 30 gives about 0.83. It is
            // centred vertically on slot.y + 12 using the scaled line height.
            const float scale = width > 25 ? 25.0f / static_cast<float>(width) : 1.0f;
            const float height = static_cast<float>(device.GetBoundFont().lineHeight);
            device.PrintString(slot.x + 53, static_cast<int>(static_cast<float>(slot.y + 12) - height * scale * 0.5f),
                text, scale, 0, false);
        } else if (shared.secondCampaign && static_cast<size_t>(i) < addBonusButtons.size()) {
            addBonusButtons[static_cast<size_t>(i)]->Draw(Point(0, 0), 1.0f);
        }
    }
}

void Match3::DrawSun()
{
    RenderDevice& device = g_renderDevice;
    Translate(472.0f, 6.0f);
    const Rect back = sunBackTexture != nullptr ? sunBackTexture->GetRect() : Rect();
    const FPoint centre(static_cast<float>(back.width) / 2.0f, static_cast<float>(back.height) / 2.0f);
    ScaleAbout(centre, sunPulse);
    if (sunFull) {
        // At sunGlowTime 0 the scale is 1.0. At 0.5 it is 1 + 0.077 + 0.025 = 1.102.
        const float s = 1.0f + 0.077f * std::sin(kPi * sunGlowTime) + std::min(0.05f * sunGlowTime, 0.1f);
        ScaleAbout(centre, s);
        // The frame shows the ring and the active sun's effects while the
        // full sun is swollen.
        if (s > kActiveSunScale) {
            // Only state 0 is raised to 1, so any other state set elsewhere is kept. Shrinking
            // back below kActiveSunScale resets the state to 0.
            if (sunState == 0) {
                sunState = 1;
            }
        } else {
            sunState = 0;
        }
    }
    DrawPicture(sunBackTexture, Point(0, 0));
    if (!killerSunRunning) {
        // The killer sun drains the sectors itself.
        const std::array<int, 7> values = SunSectorValues(sunEnergy.current);
        for (size_t i = 0; i < sunSectors.size() && i < values.size(); ++i) {
            sunSectors[i].value = values[i];
        }
    }
    for (const SunSector& sector : sunSectors) {
        if (sector.texture == nullptr || sector.value <= 0) {
            continue;
        }
        // A sector's value is its opacity out of 255. A value of 128 draws at about 0.5, and
        // anything above 255 draws fully.
        device.PushAlpha(static_cast<float>(std::min(sector.value, 255)) / 255.0f);
        DrawPicture(sector.texture, sector.offset);
        device.PopAlpha();
    }
    DrawPicture(sunSymbolTexture, Point(0, 0));
    PopMatrix();
}

// --- The field --------------------------------------------------------------------

void Match3::DrawFieldBackground()
{
    RenderDevice& device = g_renderDevice;
    if (scopeTexture != nullptr) {
        scopeTexture->Bind();
        // The frame quads built by BuildFrame lie under the tiles.
        device.DrawVertexBuffer(frameQuads);
    }
    if (fieldBackground == nullptr) {
        return;
    }
    fieldBackground->Bind();
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            const Match3Cell& cell = cells[column][row];
            if (cell.state == CellOutside) {
                continue;
            }
            // TileFlipAt turns the cell's appear value into the tile's rotation, size and opacity.
            // The tile turns about its centre, 20 points into a 40-point cell.
            const TileFlip flip = TileFlipAt(cell.appear);
            Translate(static_cast<float>(fieldOrigin.x + column * kCellSize + 20),
                static_cast<float>(fieldOrigin.y + row * kCellSize + 20));
            device.Rotate(1.0f, 0.0f, 0.0f, flip.angleX);
            device.Rotate(0.0f, 1.0f, 0.0f, flip.angleY);
            device.Rotate(0.0f, 0.0f, 1.0f, flip.angleZ);
            // The tile is drawn at kCellSize and scaled to the flip's size. A size of 20 gives a
            // scale of 0.5.
            const float scale = flip.size / static_cast<float>(kCellSize);
            device.Scale(scale, scale, 1.0f);
            device.PushAlpha(flip.alpha);
            device.DrawTexturedRectUV(Rect(-20, -20, kCellSize, kCellSize), BackgroundTileUV(column, row));
            device.PopAlpha();
            PopMatrix();
        }
    }
}

void Match3::DrawChips()
{
    RenderDevice& device = g_renderDevice;
    Translate(fieldOrigin);
    // The selection mark lies under the chips and outside the end fade.
    if (selectedChip != nullptr) {
        const Point cell = selectedChip->GetCell();
        DrawCellMark(Point(cell.x * kCellSize, cell.y * kCellSize));
    }
    // The grid fades out while the level ends.
    if (levelEndTimer > 0.0f) {
        device.PushAlpha(std::min(levelEndTimer, 1.0f));
        for (int column = 0; column < kFieldSize; ++column) {
            for (int row = 0; row < kFieldSize; ++row) {
                const Match3Cell& cell = cells[column][row];
                const Point at(column * kCellSize, row * kCellSize);
                // The aim mark is drawn before the chip, so it shows beneath it.
                if (cell.chip && cell.chip->aimed) {
                    DrawCellMark(at);
                }
                if (cell.state == CellBlock) {
                    device.PushAlpha(static_cast<float>(Clamp(0, 255, cell.appear)) / 255.0f);
                    DrawAtlasCell(kBlockCell, at);
                    device.PopAlpha();
                } else if (cell.state == CellPlayable && cell.chip) {
                    cell.chip->Draw();
                }
            }
        }
        device.PopAlpha();
    }
    // Dying chips are drawn after the grid and outside its fade, so they stay visible while the
    // grid fades.
    for (const std::unique_ptr<Chip>& chip : dyingChips) {
        chip->Draw();
    }
    effects.DrawAll();
    if (hintPlayed) {
        DrawHintDots();
    }
    PopMatrix();
}

void Match3::DrawHintDots()
{
    // Dots need both cells of the hint move inside the field.
    if (!InField(hintMove[0].x, hintMove[0].y) || !InField(hintMove[1].x, hintMove[1].y)) {
        return;
    }
    // The two cells share a row for a horizontal move. The dots are laid out from the first cell's
    // corner.
    const bool horizontal = hintMove[0].y == hintMove[1].y;
    const Point corner(hintMove[0].x * kCellSize, hintMove[0].y * kCellSize);
    Bind(framePieceTexture);
    for (const FPoint& dot : HintDotCentres(corner, horizontal, animTime)) {
        const Rect rect(static_cast<int>(std::lround(dot.x)) - kHintDotSize / 2,
            static_cast<int>(std::lround(dot.y)) - kHintDotSize / 2, kHintDotSize, kHintDotSize);
        g_renderDevice.DrawTexturedRect(rect, 0.0f, 1.0f, 0.0f, 1.0f);
    }
}

// --- One chip ------------------------------------------------------------------

void Chip::Draw() const
{
    if (state == Dead) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // The point is the chip's centre: its grid place plus its drawn offset plus half a cell.
    FPoint p(static_cast<float>(gridPos.x) + offset.x + 20.0f, static_cast<float>(gridPos.y) + offset.y + 20.0f);
    float scale = 1.0f;
    if (state == Vanishing) {
        p = FPoint(static_cast<float>(gridPos.x) + 20.0f, static_cast<float>(gridPos.y) + 20.0f);
        // A vanishing chip ignores its offset. Its size is 0 up to a timer of 0.3, then grows
        // linearly: 0.4 gives 0.5 and 0.5 gives full size.
        scale = timer <= 0.3f ? 0.0f : (timer - 0.3f) / 0.2f;
    } else if (state == FlyingToSun && timer > 0.0f) {
        // While flying to the sun with time left, the flight curves sampled at the timer give the
        // chip's place.
        p = FPoint(flightX.getGlobalFrame(timer) + 20.0f, flightY.getGlobalFrame(timer) + 20.0f);
    }
    Translate(p.x, p.y);
    device.Rotate(0.0f, 0.0f, 1.0f, angle);
    device.Scale(scale, scale, 1.0f);
    // Moving back half a cell makes drawing at (0, 0) cover the cell, while the rotation and scale
    // act about its centre.
    device.Translate(-20.0f, -20.0f, 0.0f);
    // Opacity is pushed only when below 1. The same flag decides the pop at the end.
    const bool faded = alpha < 1.0f;
    if (faded) {
        device.PushAlpha(std::max(0.0f, alpha));
    }

    if (kind >= 0) {
        if (animCurrent != nullptr) {
            animCurrent->Bind();
            if (aimed) {
                // The aimed chip trembles.
                Translate(std::sin(40.0f * wobblePhase) * 1.1f, std::cos(45.0f * wobblePhase) * 1.1f);
                animCurrent->Draw(Point(0, 0));
                PopMatrix();
            } else {
                animCurrent->Draw(Point(0, 0));
            }
        }
    } else if (kind <= ChipFirstPiece) {
        const ArtefactPicture* artefact = Match3::artefactIndex >= 0
                && Match3::artefactIndex < artefactCatalogue.GetCount()
            ? &artefactCatalogue.GetArtefactAt(Match3::artefactIndex)
            : nullptr;
        // Kinds at or below ChipFirstPiece are artefact pieces. ChipFirstPiece - 2 draws element
        // 2, centred in the cell.
        const int element = ChipFirstPiece - kind;
        if (artefact != nullptr && element < artefact->GetElementCount()) {
            const RectangleTexture& picture = artefact->GetElement(element).bigTexture;
            const Point corner(20 - picture.GetPictureWidth() / 2, 20 - picture.GetPictureHeight() / 2);
            // The glow's intensity stays between 2.0 and 2.5.
            const float intensity = std::fabs(std::sin(3.5f * pulseTime) * std::sin(1.1f * pulseTime)) * 0.5f + 2.0f;
            artefact->DrawElementGlow(element, corner.x, corner.y, pulseTime, 1.0f, intensity);
            // Normal blending is set before the piece itself, after its glow has been drawn.
            device.SetBlendMode(kNormalBlending);
            artefact->DrawElementAt(element, corner);
        }
    } else if (kind == ChipDebris) {
        DrawAtlasCell(kDebrisCell, Point(0, 0));
    } else if (kind <= ChipFlash && kind >= ChipTime) {
        // Bonus chips count back from ChipFlash. ChipFlash draws cell 14, and each step lower
        // draws the next icon.
        DrawAtlasCell(kBonusIconCell + (ChipFlash - kind), Point(0, 0));
    }
    // A money bag has no picture on the field.

    const int coverCell = CoverCell(cover);
    // A lock or ice cover is drawn over whatever picture the chip has.
    if (coverCell >= 0) {
        DrawAtlasCell(coverCell, Point(0, 0));
    }
    if (faded) {
        device.PopAlpha();
    }
    // Undoes the Translate that placed the chip.
    PopMatrix();
}
