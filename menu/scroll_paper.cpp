/*
 * Draws a paper scroll between a top roll and a bottom roll that shows a formatted text with an
 * optional picture, and animates changes to that content. ShowText starts a swap: the old content
 * fades out (Closing), the new content fades in (Opening), and the scroll then settles in Open,
 * with the prev fields holding what is shown. SetText jumps straight to Open. Meanwhile SetHeight
 * eases the half height toward the needed height over one second, and the rolls wobble only while
 * that happens. SetGuard blocks ShowText for a time that Update counts down.
 */
#include "menu/scroll_paper.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "gui/text_table.h"
#include "menu/scene/scene_reading.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

ScrollPaper::ScrollPaper(bool lower)
    : topRoll(Menu::LinearSceneTexture("#MapTopPapper", false)),
      bottomRoll(Menu::LinearSceneTexture("#MapBottomPapper", false)),
      paper(Menu::LinearSceneTexture("#AltarPapper", false)),
      paperEdge(Menu::LinearSceneTexture("#MapPapperSmall", false)),
      topShade(Menu::LinearSceneTexture("#RollShadeTop", false)),
      bottomShade(Menu::LinearSceneTexture("#AltarRollShadeBottom", false)),
      y(lower ? 327 : 280)
{
}

// Example: a text 100 high with a picture 90 high needs 100 + 40 + 90 - 70 = 160.
float ScrollPaper::NeededHeight(const RichText* shownText, const RectangleTexture* shownPicture)
{
    float height = static_cast<float>(shownText != nullptr ? shownText->GetHeight() : 0) + 40.0f;
    if (shownPicture != nullptr) {
        height += static_cast<float>(shownPicture->GetPictureHeight()) - 70.0f;
    }
    return height;
}

void ScrollPaper::SetHeight(float height)
{
    heightT = 0.0f;
    // The ease restarts from the current half height, so a resize begun mid-animation carries on
    // from where it is instead of jumping.
    startHalfHeight = halfHeight;
    targetHeight = height;
    if (picture != nullptr) {
        // The picture is centred on x 0; with height 160 and a picture 90 high, its top sits at 60
        // + 80 - 90 = 50.
        picturePos = Point(-(picture->GetPictureWidth() / 2),
            60 + SaturatedTruncate(height / 2.0f) - picture->GetPictureHeight());
    }
}

bool ScrollPaper::ShowText(const RichText* newText, const RectangleTexture* newPicture)
{
    // Nothing changes while the guard runs or when the same text is asked for again, and the false
    // return tells the caller so.
    if (guard > 0.0f || newText == text) {
        return false;
    }
    if (state == Opening) {
        // The half-shown new content is the one that now fades out.
        prevText = text;
        prevPicture = picture;
        prevPicturePos = picturePos;
    }
    // pinned, which SetGuard sets, is cleared by any ShowText that is accepted.
    pinned = false;
    text = newText;
    picture = newPicture;
    // The fade keeps counting down from its current value, so a swap asked for mid-fade does not
    // restart the fade.
    state = Closing;
    SetHeight(NeededHeight(newText, newPicture));
    return true;
}

void ScrollPaper::SetText(const RichText* newText, const RectangleTexture* newPicture)
{
    prevText = text = newText;
    prevPicture = picture = newPicture;
    state = Open;
    // Fully open: a later ShowText fades this content out from full.
    fade = 1.0f;
    const float height = NeededHeight(newText, newPicture);
    SetHeight(height);
    prevPicturePos = picturePos;
    halfHeight = height / 2.0f;
    heightT = 1.0f;
}

void ScrollPaper::SetGuard(float seconds)
{
    guard = seconds;
    pinned = true;
}

void ScrollPaper::Update(float dt)
{
    // At 3 per second each fade phase lasts about a third of a second. Only at the end of Opening
    // do the prev fields take on the new content, which the Open case of Draw then shows.
    if (state == Opening) {
        fade += 3.0f * dt;
        if (fade > 1.0f) {
            prevText = text;
            prevPicture = picture;
            prevPicturePos = picturePos;
            fade = 1.0f;
            state = Open;
        }
    } else if (state == Closing) {
        fade -= 3.0f * dt;
        if (fade < 0.0f) {
            fade = 0.0f;
            state = Opening;
        }
    }
    // time and edgeScroll advance only while the height eases, so the roll wobble and the
    // edge-strip scrolling stop once heightT reaches 1, one second after SetHeight.
    if (heightT < 1.0f) {
        time += dt;
        heightT = std::min(1.0f, heightT + dt);
        halfHeight = LerpClamped(startHalfHeight, targetHeight / 2.0f, ease(heightT, 0.3f, 0.3f));
        edgeScroll += 77.0f * dt;
    }
    if (guard > 0.0f) {
        guard -= dt;
    }
}

void ScrollPaper::DrawContent(
    const RichText* shownText, const RectangleTexture* shownPicture, const Point& picturePoint)
{
    int m = 70;
    if (shownPicture != nullptr) {
        shownPicture->Bind();
        shownPicture->Draw(picturePoint);
        m = picturePoint.y + 30;
    }
    if (shownText != nullptr) {
        g_renderDevice.PrintLines(Point(0, m), shownText->GetLines(), 0, 2);
    }
}

void ScrollPaper::Draw(float offsetX, float /*second*/)
{
    RenderDevice& device = g_renderDevice;
    if (paper != nullptr) {
        paper->Bind();
    }
    const int h = FloorToInt(halfHeight);
    int ox = FloorToInt(offsetX);
    // Keeps the scroll on an 800-wide screen: if its 208-pixel width would pass 800, ox is pinned
    // so the clip rect runs from 589 to 799.
    if (x + ox + 208 > 800) {
        ox = 591 - x;
    }

    Platform::GfxViewport viewport;
    glm::mat4 projection(1.0f);
    glm::mat4 world(1.0f);
    device.SaveViewportAndTransforms(viewport, projection, world);
    // The clip covers only the paper between the rolls, 2h - 5 high, so content beyond the current
    // open height stays hidden while the paper grows or shrinks.
    device.SetLogicalClipRect(x + ox - 2, 585 - h - y, 210, 2 * h - 5);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(offsetX + 100.0f - static_cast<float>(ox), static_cast<float>(h - 44), 0.0f);
    if (paper != nullptr) {
        paper->Draw(Point(-100, -200));
    }
    // Closing fades the previous content and Opening fades in the new one; when Open, the prev
    // fields already equal the current content.
    switch (state) {
    case Closing:
        device.PushAlpha(fade);
        DrawContent(prevText, prevPicture, prevPicturePos);
        device.PopAlpha();
        break;
    case Opening:
        device.PushAlpha(fade);
        DrawContent(text, picture, picturePos);
        device.PopAlpha();
        break;
    default:
        DrawContent(prevText, prevPicture, prevPicturePos);
        break;
    }
    device.PopMatrix();
    device.RestoreViewport();
    device.RestoreViewportAndTransforms(viewport, projection, world);
    device.SetMatrixMode(RenderDevice::World);

    if (paperEdge != nullptr) {
        paperEdge->Bind();
        const float u = Menu::PictureUShare(*paperEdge);
        const float v = Menu::PictureVShare(*paperEdge);
        // edgeScroll grows 77 per second of resizing, so s shifts the strip texture 4.8 v-units
        // per second, upward on one strip and downward on the other.
        const float s = edgeScroll / 16.0f;
        device.PushMatrix();
        device.Translate(0.0f, halfHeight, 0.0f);
        device.DrawTexturedRect(Rect(x + 1, y + 7, 200, 19), 0.0f, u, s, v + s);
        device.PopMatrix();
        device.PushMatrix();
        device.Translate(0.0f, -halfHeight, 0.0f);
        device.DrawTexturedRect(Rect(x + 3, y + 9, 200, 18), 0.0f, u, -s, v - s);
        device.PopMatrix();
    }

    // Each roll and its shade share the same wobble frequencies so they move together, with the
    // shades set a few pixels inside their rolls.
    DrawRoll(topRoll, 0.0f, halfHeight, 4.0f, 2.1f, 3.3f, 3.0f, 2.5f, 3.3f, false);
    DrawRoll(topShade, 4.0f, halfHeight - 11.0f, 4.0f, 2.1f, 3.3f, 3.0f, 2.5f, 3.3f, true);
    DrawRoll(bottomRoll, -4.0f, -halfHeight, 5.0f, 2.5f, 1.3f, 4.0f, 2.0f, 1.3f, false);
    DrawRoll(bottomShade, 2.0f, 6.0f - halfHeight, 5.0f, 2.5f, 1.3f, 4.0f, 2.0f, 1.3f, true);
}

void ScrollPaper::DrawRoll(const RectangleTexture* texture, float dx, float dy, float c, float d, float e, float f,
    float g, float h, bool blendReset)
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    texture->Bind();
    const float w = static_cast<float>(texture->GetPictureWidth());
    const float ht = static_cast<float>(texture->GetPictureHeight());
    const float px = static_cast<float>(x) + dx;
    const float py = static_cast<float>(y) + dy;
    // Each offset is 1.3 times a product of two sines, so the corners move by at most 1.3 pixels.
    const float a = 1.3f * std::sin(f * time) * std::sin(g * time + h);
    const float b = 1.3f * std::sin(c * time) * std::sin(d * time + e);
    if (blendReset) {
        device.SetBlendMode(kNormalBlending);
    }
    const glm::vec3 corners[4] = {
        glm::vec3(px - b, py - a, 0.0f),
        glm::vec3(px + w - b, py - a, 0.0f),
        glm::vec3(px + a, py + ht - a, 0.0f),
        glm::vec3(px + w + b, py + ht - b, 0.0f),
    };
    const Color white(255, 255, 255, 255);
    const Color colors[4] = {white, white, white, white};
    device.DrawQuad(corners, colors, 0.0f, Menu::PictureUShare(*texture), 0.0f, Menu::PictureVShare(*texture));
    if (blendReset) {
        device.SetBlendMode(kNormalBlending);
    }
}

// Logs an error and returns null when the id is missing. NeededHeight and DrawContent both treat a
// null text as no text.
const RichText* FindPaperText(const std::string& id)
{
    const RichText* found = TextTable::GetFormattedText(id);
    if (found == nullptr) {
        LogError("Text not found", "The formatted text \"" + id + "\" is not in the text table");
    }
    return found;
}
