/*
 * Shows a paper sheet that scrolls in one of three modes. Credits roll a text by themselves and
 * post "Exit" at the end. History and end pages lay pictures and texts read from an XML file and
 * scroll with arrows, a slider or the wheel. Start picks the content, height and speed. Update
 * advances an eased progress that the credits follow, or lets the scroller set the position. Draw
 * paints the repeating paper, the clipped content, two curled rolls and their shades from the one
 * scroll value. A final start shows its text for one pass, then swaps in the "Credits" text while
 * the speed fades from the final to the credits speed.
 */
#include "menu/history_scroll.h"

#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/log.h"
#include "gui/links.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "gui/widget.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHistoryRollPi = 3.1415925f;
constexpr int kHistorySheetWidth = 590;
constexpr int kHistorySheetHeight = 512;
constexpr int kHistoryRollBands = 20;

// An unknown name is logged and falls back to the credits.
int HistoryModeOfName(const std::string& name)
{
    if (name == "credits") {
        return HistoryScroll::Credits;
    }
    if (name == "history") {
        return HistoryScroll::History;
    }
    if (name == "end") {
        return HistoryScroll::End;
    }
    LogError("Unknown scroll mode", "The scroll mode \"" + name + "\" is unknown; the scroll shows the credits");
    return HistoryScroll::Credits;
}

// A negative address mode leaves the texture's mode as it is; the shades pass −1.
RectangleTexture* HistoryScrollTexture(const char* id, int addressMode)
{
    RectangleTexture* texture = Core::g_resourceManager.GetTexture(id);
    if (texture != nullptr && addressMode >= 0) {
        texture->SetAddressMode(addressMode);
    }
    return texture;
}

RectangleTexture* HistoryLinearTexture(const char* id)
{
    RectangleTexture* texture = Core::g_resourceManager.GetTexture(id);
    if (texture != nullptr) {
        texture->SetFilter(kLinearFilter);
    }
    return texture;
}

// Returns the share of the texture that its picture fills, for use as the far texture coordinate.
// A missing or zero-sized texture gives 0 instead of dividing by zero.
float HistoryUShare(const RectangleTexture* texture)
{
    if (texture == nullptr || texture->GetTextureWidth() <= 0) {
        return 0.0f;
    }
    return static_cast<float>(texture->GetPictureWidth()) / static_cast<float>(texture->GetTextureWidth());
}

float HistoryVShare(const RectangleTexture* texture)
{
    if (texture == nullptr || texture->GetTextureHeight() <= 0) {
        return 0.0f;
    }
    return static_cast<float>(texture->GetPictureHeight()) / static_cast<float>(texture->GetTextureHeight());
}

void PostHistoryMessage(const char* name) { Core::MessageManager.putMessage(Message(name)); }

// The height the credits travel after a final text: the text's own height
// rounded up to the next multiple of 512, a whole multiple gaining 512, so
// that they always roll at least 512 points past their end.
int RoundedCreditsHeight(int textHeight) { return (textHeight / kHistorySheetHeight + 1) * kHistorySheetHeight; }

} // namespace

void HistoryPicture::Draw() const
{
    if (texture == nullptr) {
        return;
    }
    texture->Bind();
    texture->Draw(position);
}

void HistoryText::Draw() const
{
    if (text == nullptr) {
        return;
    }
    g_renderDevice.PrintLines(position, text->GetLines(), 0, 0);
}

HistoryScroll::HistoryScroll(const std::string& modeName)
    : mode(HistoryModeOfName(modeName)),
      paper(HistoryScrollTexture("#CreditsPapper", 0)),
      smallPaper(HistoryScrollTexture("#CreditsPapperSmall", 0)),
      topShade(HistoryScrollTexture("#CreditsTopShade", -1)),
      bottomShade(HistoryScrollTexture("#CreditsBottomShade", -1)),
      allShade(HistoryScrollTexture("#CreditsAllShade", -1)),
      logo(HistoryScrollTexture("#CreditsQuorvaneLogo", 1)),
      scroller(410, 150.0f, 0.0f),
      arrowUp(Point(760, 510), Core::g_resourceManager.GetTexture("#arrow_up_normal"),
          Core::g_resourceManager.GetTexture("#arrow_up_active"),
          Core::g_resourceManager.GetTexture("#arrow_up_pressed")),
      arrowDown(Point(760, 40), Core::g_resourceManager.GetTexture("#arrow_down_normal"),
          Core::g_resourceManager.GetTexture("#arrow_down_active"),
          Core::g_resourceManager.GetTexture("#arrow_down_pressed")),
      sliderThumb(HistoryLinearTexture("#LevelsSlider")),
      sliderTrack(HistoryLinearTexture("#LevelsSliderSubstr"))
{
    // Only the history and end modes read a page; the credits content comes from the text passed
    // to Start.
    if (mode == History) {
        ReadPage("HistorySettings.xml");
    } else if (mode == End) {
        ReadPage("EndHistorySettings.xml");
    }
}

HistoryScroll::~HistoryScroll() = default;

void HistoryScroll::ReadPage(const std::string& file)
{
    // The old page is cleared first, so a failed read leaves an empty page of height 0.
    items.clear();
    pageHeight = 0;
    tinyxml2::XMLDocument document;
    std::string error;
    if (!LoadXmlFile(document, file, error)) {
        LogError("History page", "The page file \"" + file + "\" cannot be read (" + error + "); the page is empty");
        return;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!ReadXmlInt(root, "height", pageHeight)) {
        LogError("History page", "The page file \"" + file + "\" gives no \"height\"; the page is 0 high");
    }
    int index = 0;
    // index counts every Image element, including those left out, because continue still runs the
    // increment; the logged numbers therefore match the file.
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("Image"); element != nullptr;
         element = element->NextSiblingElement("Image"), ++index) {
        std::string type;
        ReadXmlString(element, "type", type);
        Point position;
        ReadXmlInt(element, "x", position.x);
        ReadXmlInt(element, "y", position.y);
        const std::string where = "Image " + std::to_string(index) + " of \"" + file + "\"";
        if (type == "text") {
            std::string id;
            if (!ReadXmlString(element, "text", id)) {
                LogError("History page", where + " has no \"text\"; it is left out");
                continue;
            }
            auto item = std::make_unique<HistoryText>();
            item->position = position;
            item->text = TextTable::GetFormattedText(id);
            // A text missing from the table is still kept and draws nothing. A picture whose
            // texture is missing is kept without a log and draws nothing.
            if (item->text == nullptr) {
                LogError("History page", where + " names the text \"" + id + "\", which is not in the text table");
            }
            items.push_back(std::move(item));
        } else if (type == "picture") {
            std::string id;
            if (!ReadXmlString(element, "texture", id)) {
                LogError("History page", where + " has no \"texture\"; it is left out");
                continue;
            }
            auto item = std::make_unique<HistoryPicture>();
            item->position = position;
            item->texture = Core::g_resourceManager.GetTexture(id);
            items.push_back(std::move(item));
        } else {
            LogError("History page", where + " has the type \"" + type + "\", which is neither text nor picture");
        }
    }
}

void HistoryScroll::Start(const RichText* newText, bool final)
{
    scroll = 0.0f;
    wobbleTime = 0.0f;
    progress = 0.0f;
    text = newText;
    // Pages also reset the scroller to the top, with the page height as its minimum, and rearm the
    // one-time ShowButton message.
    if (mode == Credits) {
        height = text != nullptr ? text->GetHeight() : 0;
    } else {
        height = pageHeight;
        scroller.SetMin(pageHeight);
        scroller.SetPosition(0.0f);
        scroller.Stop();
        buttonShown = false;
    }
    finalPending = final;
    // Setting scroll to the height makes Draw's content offset, height − scroll, start at 0.
    scroll = static_cast<float>(height);
    // A final start runs at the final speed with an ease-out of 0. Every start gets an ease-in of
    // 0.01.
    if (final) {
        speed = gameInfo.finalScrollSpeed;
        creditsText = TextTable::GetFormattedText("Credits");
        if (creditsText == nullptr) {
            LogError("Text not found", "The formatted text \"Credits\" is not in the text table");
        }
        easeOut = 0.0f;
    } else {
        speed = mode == Credits ? gameInfo.creditsScrollSpeed : 0.8f;
        easeOut = 0.01f;
    }
    easeIn = 0.01f;
}

void HistoryScroll::Update(float dt)
{
    scroller.SetEdgeMode(false);
    // fade falls from 1 by 0.1 per unit of dt after the credits swap in, moving the speed from
    // final to credits speed over 10 units. Example: fade 0.25 gives credits + 0.25 × (final −
    // credits).
    if (fade > 0.0f) {
        fade -= 0.1f * dt;
        if (fade > 0.0f && fade < 1.0f) {
            speed = gameInfo.creditsScrollSpeed + (gameInfo.finalScrollSpeed - gameInfo.creditsScrollSpeed) * fade;
        }
    }
    // Progress covers 0..1 in 30 / speed units of dt; speed 1.5 takes 20.
    progress += speed * dt / 30.0f;
    // When a final pass ends, the credits text takes over with its height rounded up. Progress
    // keeps its overshoot and the ease settings flip.
    if (progress > 1.0f && finalPending) {
        finalPending = false;
        text = creditsText;
        height = RoundedCreditsHeight(text != nullptr ? text->GetHeight() : 0);
        easeIn = 0.0f;
        easeOut = 0.01f;
        fade = 1.0f;
        scroll += static_cast<float>(height);
        progress -= 1.0f;
    } else if (progress > 1.0f) {
        progress = 1.0f;
        if (mode == Credits) {
            PostHistoryMessage("Exit");
        }
    }
    if (mode == Credits) {
        // Credits move from height down to −512 along the eased progress. Example: eased 0.5 with
        // height 1536 gives scroll 512.
        scroll = LerpClamped(static_cast<float>(height), -512.0f, ease(progress, easeIn, easeOut));
    } else {
        scroller.Update(dt);
        scroll = scroller.GetPosition() + static_cast<float>(height) - 453.0f;
        // ShowButton is posted the first time scroll drops below 265, and not again until Start
        // rearms it.
        if (!buttonShown && scroll < 265.0f) {
            PostHistoryMessage("ShowButton");
            buttonShown = true;
        }
        const int delta = Core::WheelDelta();
        if (delta != 0) {
            // The wheel delta is halved as an integer, so a delta of 3 moves the scroller by 1.
            scroller.SetPosition(scroller.GetPosition() + static_cast<float>(delta / 2));
            Core::ConsumeWheelDelta();
        }
    }
    // The credits' shake is built from sines of wobbleTime, so it moves only while the eased
    // progress changes.
    wobbleTime = ease(progress, easeIn, easeOut) * 20.0f;
}

// Draws a rolled paper edge as 20 stacked quads over half the picture's height. The angle a sweeps
// to π over the bands; each band widens by 8 sin(a) per side and drops by (1 − cos a) × curl, so
// the strip bulges and returns to its width. Each quad starts where the last ended. The texture
// rows slide by scroll / 128, so the roll appears to turn as the content moves.
void HistoryScroll::DrawRolledStrip(float alpha, float curl) const
{
    if (smallPaper == nullptr || smallPaper->GetTextureWidth() <= 0 || smallPaper->GetTextureHeight() <= 0) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float textureWidth = static_cast<float>(smallPaper->GetTextureWidth());
    const float textureHeight = static_cast<float>(smallPaper->GetTextureHeight());
    const float w = static_cast<float>(smallPaper->GetPictureWidth());
    const float bandHeight = static_cast<float>(smallPaper->GetPictureHeight()) * 0.5f / kHistoryRollBands;
    const float u1 = w / textureWidth;
    const float turn = scroll / 128.0f;
    const Color white(255, 255, 255, static_cast<uint8_t>(ClampFloat(0.0f, 255.0f, alpha * 255.0f)));
    const Color colors[4] = { white, white, white, white };
    smallPaper->Bind();
    float lowLeft = 0.0f;
    float lowRight = w;
    float lowY = 0.0f;
    for (int i = 0; i < kHistoryRollBands; ++i) {
        const float a = static_cast<float>(i + 1) * kHistoryRollPi / kHistoryRollBands;
        const float y = (1.0f - std::cos(a)) * curl + static_cast<float>(i + 1) * bandHeight;
        const float left = -8.0f * std::sin(a);
        const float right = w + 8.0f * std::sin(a);
        const glm::vec3 corners[4] = {
            glm::vec3(lowLeft, lowY, 0.0f),
            glm::vec3(lowRight, lowY, 0.0f),
            glm::vec3(left, y, 0.0f),
            glm::vec3(right, y, 0.0f),
        };
        const float v0 = static_cast<float>(i) * bandHeight / textureHeight - turn;
        const float v1 = static_cast<float>(i + 1) * bandHeight / textureHeight - turn;
        device.DrawQuad(corners, colors, 0.0f, u1, v0, v1);
        lowLeft = left;
        lowRight = right;
        lowY = y;
    }
}

// The thumb moves from 78 + room at progress 0 to 78 at progress 1. Example: track 400, thumb 40,
// progress 0.25 gives 78 + 360 − 90 = 348. A missing thumb gives an empty rect, which the mouse
// handlers treat as no hit.
Rect HistoryScroll::ThumbRect() const
{
    if (sliderThumb == nullptr) {
        return Rect();
    }
    const int trackHeight = sliderTrack != nullptr ? sliderTrack->GetPictureHeight() : 0;
    const int thumbHeight = sliderThumb->GetPictureHeight();
    const float room = static_cast<float>(trackHeight - thumbHeight);
    const float y = 78.0f + room - scroller.GetProgress(1.0f) * room;
    return Rect(770, static_cast<int>(y), sliderThumb->GetPictureWidth(), thumbHeight);
}

void HistoryScroll::DrawSlider() const
{
    if (sliderTrack != nullptr) {
        sliderTrack->Bind();
        sliderTrack->Draw(Point(770, 78));
    }
    if (sliderThumb != nullptr) {
        const Rect thumb = ThumbRect();
        sliderThumb->Bind();
        sliderThumb->Draw(Point(thumb.x, thumb.y));
    }
}

void HistoryScroll::Draw(float alpha)
{
    RenderDevice& device = g_renderDevice;
    const float t = wobbleTime;
    const float px = static_cast<float>(paperPos.x);
    const float py = static_cast<float>(paperPos.y);
    const bool credits = mode == Credits;
    // In the credits the sheet shakes by products of sines, up to 3 points across and 4 down;
    // pages keep it still.
    const float sx = credits ? std::sin(7.0f * t) * std::sin(2.1f * t + 2.3f) * 3.0f : 0.0f;
    const float sy = credits ? std::sin(8.0f * t) * std::sin(2.4f * t + 0.9f) * 4.0f : 0.0f;

    device.PushAlpha(alpha);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(sx, sy, 0.0f);
    if (allShade != nullptr) {
        allShade->Bind();
        allShade->Draw(Point(paperPos.x - 33, 0));
    }
    if (paper != nullptr) {
        // Sheet rows follow scroll at one texture turn per 512 points; for example, vTop 3.4
        // becomes 0.4.
        float vTop = scroll / static_cast<float>(kHistorySheetHeight);
        float vBottom = vTop + HistoryVShare(paper);
        // The sheet repeats: whole turns are taken off so that its
        // coordinates stay small however far the content has moved.
        float whole = 0.0f;
        if (vTop > 1.0f) {
            whole = std::floor(vTop);
        } else if (vBottom < -1.0f) {
            whole = -std::floor(-vBottom);
        }
        vTop -= whole;
        vBottom -= whole;
        paper->Bind();
        device.DrawTexturedRect(Rect(paperPos.x + 20, 44, kHistorySheetWidth, kHistorySheetHeight), 0.0f, HistoryUShare(paper), vTop, vBottom);
    }

    Platform::GfxViewport viewport;
    glm::mat4 projection(1.0f);
    glm::mat4 world(1.0f);
    // The viewport and transforms are saved before clipping the content to the sheet; both restore
    // calls below undo the clip.
    device.SaveViewportAndTransforms(viewport, projection, world);
    device.SetLogicalClipRect(paperPos.x, 44, kHistorySheetWidth, kHistorySheetHeight);
    device.SetMatrixMode(RenderDevice::World);
    const float offset = static_cast<float>(height) - scroll;
    // While a final pass is pending, neither the logo nor the page items are drawn.
    if (!finalPending) {
        device.PushMatrix();
        if (credits) {
            device.Translate(160.0f, offset - kCreditsEmblemDrop, 0.0f);
            if (logo != nullptr) {
                logo->Bind();
                logo->Draw(Point(0, 0));
            }
        } else {
            device.Translate(0.0f, offset, 0.0f);
            for (const std::unique_ptr<HistoryImage>& item : items) {
                item->Draw();
            }
        }
        device.SetMatrixMode(RenderDevice::World);
        device.PopMatrix();
    }
    // A text is printed only at full opacity: while the scroll fades only
    // the paper, the logo and the rolls show.
    if (credits && alpha == 1.0f && text != nullptr) {
        device.PushMatrix();
        device.Translate(315.0f, offset + kCreditsTextRise, 0.0f);
        device.PrintLines(Point(0, 0), text->GetLines(), 0, 2);
        device.SetMatrixMode(RenderDevice::World);
        device.PopMatrix();
    }
    device.RestoreViewport();
    device.RestoreViewportAndTransforms(viewport, projection, world);
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();

    // The first roll and its shade shake with the sheet. The second roll uses its own sines in the
    // credits and the sheet's offsets otherwise.
    device.PushMatrix();
    device.Translate(sx, sy, 0.0f);
    device.PushMatrix();
    device.Translate(px + 11.0f, py + 205.0f, 0.0f);
    DrawRolledStrip(alpha, 4.0f);
    device.PopMatrix();
    if (topShade != nullptr) {
        topShade->Bind();
        topShade->Draw(Point(paperPos.x + 5, paperPos.y + 165));
    }
    device.PopMatrix();

    const float sx2 = credits ? std::sin(7.0f * t) * std::sin(3.1f * t + 1.3f) * 3.0f : sx;
    const float sy2 = credits ? std::sin(8.0f * t) * std::sin(3.4f * t + 1.9f) * 4.0f : sy;
    device.PushMatrix();
    device.Translate(sx2, sy2, 0.0f);
    device.PushMatrix();
    // The roll sits on a whole point; the seam line below it fades by the
    // part of a point it would have moved.
    device.Translate(px + 12.0f, py - 279.0f - sy2 + std::floor(sy2), 0.0f);
    DrawRolledStrip(alpha, 3.0f);
    device.PopMatrix();
    if (smallPaper != nullptr && paper != nullptr && paper->GetTextureHeight() > 0) {
        smallPaper->Bind();
        // Example: sy2 = 2.3 gives a seam alpha of 1 − 0.3 = 0.7; sy2 = −2.3 gives 0.3.
        const float seamAlpha = 1.0f - std::min(1.0f, std::fabs(sy2 - std::floor(sy2)));
        device.PushAlpha(seamAlpha);
        device.DrawTexturedRect(Rect(paperPos.x + 15, paperPos.y - 280, 595, 1), 0.0f, HistoryUShare(paper),
            1.0f - 1.0f / static_cast<float>(paper->GetTextureHeight()), 1.0f);
        device.PopAlpha();
    }
    if (bottomShade != nullptr) {
        bottomShade->Bind();
        bottomShade->Draw(Point(paperPos.x - 9, paperPos.y - 288));
    }
    device.PopMatrix();

    // Only pages show the arrows and the slider.
    if (!credits) {
        arrowUp.Draw();
        arrowDown.Draw();
        DrawSlider();
    }
    device.PopAlpha();
}

bool HistoryScroll::MouseDown(const Point& p)
{
    // Returns false whatever it hits. Holding the down arrow scrolls backward and holding the up
    // arrow scrolls forward. A press on the thumb stops both and starts a drag, which MouseMove
    // follows.
    if (mode == Credits) {
        return false;
    }
    if (arrowDown.MouseDown(p)) {
        scroller.SetScrollBackward(true);
        arrowHeld = true;
    } else if (arrowUp.MouseDown(p)) {
        scroller.SetScrollForward(true);
        arrowHeld = true;
    } else {
        const Rect thumb = ThumbRect();
        if (thumb.width > 0 && p.x >= thumb.x && p.x < thumb.x + thumb.width && p.y >= thumb.y
            && p.y < thumb.y + thumb.height) {
            scroller.SetScrollBackward(false);
            scroller.SetScrollForward(false);
            sliderDragged = true;
            if (GUI::WidgetCursorLinks* cursor = Widget::SharedCursor()) {
                cursor->SetPressed();
            }
        }
    }
    return false;
}

void HistoryScroll::MouseMove(const Point& p)
{
    if (mode != Credits) {
        GUI::WidgetCursorLinks* cursor = Widget::SharedCursor();
        if (sliderDragged) {
            const int trackHeight = sliderTrack != nullptr ? sliderTrack->GetPictureHeight() : 0;
            if (trackHeight > 0) {
                // The drag moves the scroller by the y change as a share of the track, times the
                // range, negated. Example: range 1000, track 400 and a 20-point move give −50.
                const float change = -scroller.GetRange() * static_cast<float>(p.y - lastMouse.y)
                    / static_cast<float>(trackHeight);
                scroller.SetPosition(scroller.GetPosition() + change);
            }
            if (cursor != nullptr) {
                cursor->SetPressed();
            }
        } else {
            const Rect thumb = ThumbRect();
            if (cursor != nullptr && thumb.width > 0 && p.x >= thumb.x && p.x < thumb.x + thumb.width
                && p.y >= thumb.y && p.y < thumb.y + thumb.height) {
                cursor->SetActive();
            }
        }
        arrowUp.MouseMove(p);
        arrowDown.MouseMove(p);
    }
    // lastMouse is updated in every mode, so a drag's first step measures from the last known
    // point.
    lastMouse = p;
}

void HistoryScroll::MouseUp(const Point& p)
{
    if (mode == Credits) {
        return;
    }
    arrowHeld = false;
    sliderDragged = false;
    scroller.SetScrollBackward(false);
    scroller.SetScrollForward(false);
    // The up arrow gets the release first; the down arrow gets it only when the up arrow does not
    // take it.
    if (!arrowUp.MouseUp(p)) {
        arrowDown.MouseUp(p);
    }
    scroller.OnMouseUp();
}
