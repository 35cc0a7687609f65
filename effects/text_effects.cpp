/*
 * Draws the game's short text and picture effects: a combo picture, rising score numbers, a "+
 * coin amount" line and a start picture. Each constructor sets spline keys. Each Draw samples them
 * at the effect's progress for alpha, scale and angle, and draws nothing outside its progress
 * range. The transforms are applied between paired PushMatrix and PopMatrix calls on the world
 * matrix. GoText's own Update treats a negative progress as a delay in seconds and plays its
 * sample once.
 */
#include "effects/text_effects.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/controls/control_services.h"
#include "state/game_info.h"

namespace {

// The colour of halos and shadows.
Color Black(int alpha) { return Color(0, 0, 0, static_cast<uint8_t>(alpha)); }

} // namespace

// --- ComboText ---------------------------------------------------------------

ComboText::ComboText(const std::string& shownText, const Point& centre, RectangleTexture* chainPicture,
                     int pictureWidth, int pictureHeight)
    : GameEffect("ComboText", 0.45f)
    , text(shownText)
    , position(centre)
    , picture(chainPicture)
    , width(pictureWidth)
    , height(pictureHeight)
{
    if (picture != nullptr) {
        picture->SetFilter(kLinearFilter);
    }
    SetSplineKeys(scaleSpline, { 0.0f, 1.0f, 1.0f, 1.0f, 0.0f }, true);
    SetSplineKeys(alphaSpline, { 0.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f }, true);
    SetSplineKeys(angleSpline, { 180.0f, 0.0f, 0.0f, 0.0f }, false);
}

void ComboText::DrawPicture() const
{
    // The picture may fill only part of its texture. The width and height over the texture's size
    // give the texture coordinates, and a zero texture size returns before that division.
    const int textureWidth = picture->GetTextureWidth();
    const int textureHeight = picture->GetTextureHeight();
    if (textureWidth <= 0 || textureHeight <= 0) {
        return;
    }
    const Rect rect(-width / 2, -height / 2, width, height);
    g_renderDevice.DrawTexturedRectRotated(rect, 0.0f, static_cast<float>(width) / static_cast<float>(textureWidth),
        0.0f, static_cast<float>(height) / static_cast<float>(textureHeight), 0);
}

void ComboText::Draw()
{
    if (progress > 1.0f) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float p = progress;
    // The alpha spline runs 0 to 1, so it is scaled to a byte here. The angle spline turns the
    // picture from 180 degrees down to 0.
    const int alpha = AlphaByte(alphaSpline.getGlobalFrame(p) * 255.0f);
    const float angle = angleSpline.getGlobalFrame(p);
    device.SetAlphaByte(alpha);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    const float s = 0.8f * scaleSpline.getGlobalFrame(p);
    if (picture != nullptr) {
        picture->SetFilter(kLinearFilter);
    }
    const float x = static_cast<float>(position.x);
    const float y = static_cast<float>(position.y);
    // The black shadow appears only above scale 0.3. At s = 0.8, d = 0.5, so it rises 7.5, is
    // scaled by 1.0 and takes 0.77 / 1.45 ≈ 0.53 of the alpha.
    if (s > 0.3f) {
        device.PushMatrix();
        const float d = s - 0.3f;
        device.Translate(x, y - 30.0f * d * d, 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, angle);
        device.Scale(2.0f * d, 2.0f * d, 1.0f);
        if (picture != nullptr) {
            picture->Bind();
            device.SetColor(Black(AlphaByte(static_cast<float>(alpha) * 0.77f / (1.5f * d + 0.7f))));
            DrawPicture();
        }
        device.PopMatrix();
    }
    // This translate sits inside the push at 773, which the pop at the end undoes.
    device.Translate(x, y, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, angle);
    device.SetAlphaByte(alpha);
    device.Scale(s, s, 1.0f);
    if (picture != nullptr) {
        picture->Bind();
        DrawPicture();
    }
    device.PopMatrix();
}

// --- ScoreLevitation -----------------------------------------------------------

ScoreLevitation::ScoreLevitation(const std::string& shownText, const Point& start, int chain, bool steady)
    : GameEffect("ScoreLevitation", steady ? 0.9f : 0.9f * 1.2f)
    , text(shownText)
    , position(start)
    , textScale(0.4f + 0.08f * static_cast<float>(chain))
{
    if (steady) {
        SetSplineKeys(scaleSpline, { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f }, true);
    } else {
        SetSplineKeys(scaleSpline, { 0.0f, 1.0f, 1.0f, 1.2f, 0.0f }, true);
    }
    SetSplineKeys(alphaSpline, { 0.0f, 0.5f, 1.0f, 1.0f, 0.5f, 0.0f }, true);
}

void ScoreLevitation::Draw()
{
    if (progress > 1.0f) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float p = progress;
    device.BindFont("scores");
    // The text moves 20 pixels along y as progress goes 0 to 1.
    const Point at(position.x, LerpClampedInt(position.y, position.y + 20, p));
    device.SetAlphaByte(AlphaByte(alphaSpline.getGlobalFrame(p) * 255.0f));
    device.PrintString(at, text, textScale * scaleSpline.getGlobalFrame(p), 2, true);
}

// --- MoneyScoreText ------------------------------------------------------------

MoneyScoreText::MoneyScoreText(const std::string& shownText, const Point& centre, const Point& printAt,
                               float startTime, float effectRate)
    : LetterText(shownText, centre, printAt, startTime, effectRate)
    , coin(Core::g_resourceManager.GetTexture("#Match3Coin"))
{
    // Kind 10 already smooths every one of its six curves.
    SetKind(10);
}

void MoneyScoreText::Draw()
{
    if (progress < 0.0f || progress > 1.0f) {
        return;
    }
    static const char* const kFont = "ActiveFont";
    const Frame f = FrameAt(progress);
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(static_cast<float>(position.x) + f.offsetX, static_cast<float>(position.y) + f.offsetY, 0.0f);
    // Stretch widens x and narrows y by the same factor, so the scaled area stays scale².
    device.Scale(f.scale * f.stretch, f.scale / f.stretch, 1.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, f.angle);
    device.SetAlphaByte(f.alpha);
    device.BindFont(kFont);
    const int textWidth = device.GetTextWidth(text);
    const int coinWidth = coin != nullptr ? coin->GetTextureWidth() : 0;
    const int coinHeight = coin != nullptr ? coin->GetTextureHeight() : 0;
    // "+", coin and number, the group centred on the position.
    device.Translate(-static_cast<float>(coinWidth / 2 + textWidth / 2 + 15), 0.0f, 0.0f);
    device.PrintString(printPoint, "+", 1.0f, 0, true);
    if (coin != nullptr) {
        coin->Bind();
        // The coin starts 15 right of the "+" and is raised by half its height plus 2.
        coin->Draw(Point(15, -(coinHeight / 2) - 2));
    }
    device.Translate(static_cast<float>(coinWidth + 15), 0.0f, 0.0f);
    device.BindFont(kFont);
    device.PrintString(printPoint, text, 1.0f, 0, true);
    device.PopMatrix();
}

// --- GoText --------------------------------------------------------------------

GoText::GoText(float startTime, RectangleTexture* shownPicture, int x, int y, const std::string& sample)
    : GameEffect("GoText", 0.75f)
    , picture(shownPicture)
    , position(x, y)
    , sampleName(sample)
{
    // A negative start is a delay in seconds. Update counts it down with plain dt before the
    // picture shows.
    progress = startTime;
    if (picture != nullptr) {
        picture->SetFilter(kLinearFilter);
    }
    SetSplineKeys(alphaSpline, { 0.0f, 255.0f, 255.0f, 255.0f, 255.0f, 0.0f }, true);
    SetSplineKeys(scaleSpline, { 0.7f, 1.05f, 1.0f, 1.0f, 1.05f, 0.7f }, true);
}

void GoText::Update(float dt)
{
    if (progress < 0.0f) {
        progress += dt;
        return;
    }
    // Once running, progress grows 0.6 per second at rate 0.75, so the picture shows for about
    // 1.67 s.
    progress += rate * dt * 0.8f;
    if (!sampleName.empty()) {
        GUI::PlayControlSample(sampleName);
        // Clearing the name makes the sample play only on the first running update.
        sampleName.clear();
    }
}

bool GoText::IsFinished()
{
    if (progress < 1.0f) {
        return false;
    }
    // The game track fades in on every call that finds the effect ended.
    gameInfo.FadeInGameTrack();
    return true;
}

void GoText::Draw()
{
    if (progress < 0.0f || progress >= 1.0f || picture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float p = progress;
    picture->Bind();
    // The alpha keys are already 0–255, so unlike the other effects there is no × 255 here.
    const int alpha = AlphaByte(alphaSpline.getGlobalFrame(p));
    const float s = scaleSpline.getGlobalFrame(p);
    const int w = picture->GetPictureWidth();
    const int h = picture->GetPictureHeight();
    const float x = static_cast<float>(position.x);
    const float y = static_cast<float>(position.y);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(x, y, 0.0f);
    // The black halo behind the picture is scaled by (s − 0.3) × 1.7: 1.19 at s = 1, 0.68 at s =
    // 0.7. It takes a quarter of the alpha.
    const float halo = (s - 0.3f) * 1.7f;
    device.Scale(halo, halo, 1.0f);
    device.SetColor(Black(AlphaByte(static_cast<float>(alpha) * 0.25f)));
    picture->Draw(Point(-w / 2, -h / 2));
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(x, y, 0.0f);
    device.Scale(s, s, 1.0f);
    // The scale is applied before the shift to the top-left corner, so the picture scales about
    // its centre.
    device.Translate(static_cast<float>(-w / 2), static_cast<float>(-h / 2), 0.0f);
    device.SetAlphaByte(alpha);
    picture->Draw(Point(0, 0));
    // The strip's position argument runs from −1 at progress 0 to 2 at progress 1.
    device.DrawBlickStrip(static_cast<float>(w), static_cast<float>(h), static_cast<float>(picture->GetTextureWidth()),
        static_cast<float>(picture->GetTextureHeight()), 30, 3.0f * p - 1.0f, 150.0f);
    device.PopMatrix();
}
