/*
 * Runs the tooltip's life. Show and Hide set a fade from the current progress toward 1 or 0,
 * sometimes after a delay. Update advances the delay and then the fade. Draw turns the progress
 * into scale and alpha through two spline curves, then paints a nine-sliced shade, the frame and
 * the text. Slice and margin sizes come from fixed tables per frame id. An exclusive tooltip
 * records itself in a shared pointer when shown; another exclusive one takes over its progress and
 * resets it, and the pointer clears when its tooltip finishes fading out or is destroyed.
 */
#include "gui/controls/tooltip_helper.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/screen.h"
#include "state/ispy_constants.h"

#include <algorithm>
#include <cmath>

namespace {

const char kHintFrame[] = "#HintWindow";
const char kArtefactFrame[] = "#ArtefactTooltip";
const char kShade[] = "#HintWindowShade";

// A full fade from 0 to 1 takes this many seconds, and a partial fade takes its share: from 0.4 to
// 1 lasts 0.06 s.
const float kFadeTime = 0.1f;
// A box reaching past this x turns to the other side of its anchor; one
// reaching above this y is moved down.
const int kFlipRight = 810;
const int kTopLimit = 595;
// Tutorial boxes open over the top layer only when it has no training window.
const char kTrainWindow[] = "TrainWindow";

// Corner sizes of the nine-slice cut for the two known frames; any other id gets zero slices, so
// its picture is stretched whole as the middle piece.
TooltipHelper::Sides SlicesOf(const std::string& frameId)
{
    if (frameId == kHintFrame) {
        return {26, 25, 25, 18};
    }
    if (frameId == kArtefactFrame) {
        return {50, 25, 46, 17};
    }
    return {};
}

// Room between the box edges and the text per frame; an unknown frame gets none, so its box is
// just the text's size.
TooltipHelper::Sides MarginsOf(const std::string& frameId)
{
    if (frameId == kHintFrame) {
        return {21, 21, 20, 18};
    }
    if (frameId == kArtefactFrame) {
        return {45, 17, 19, 17};
    }
    return {};
}

// A picture that is found gets filter 1; a missing one stays null, which DrawSlicedFrame then
// skips.
RectangleTexture* LinearTexture(const std::string& id)
{
    RectangleTexture* texture = GUI::LookUpLayerTexture(id);
    if (texture != nullptr) {
        texture->SetFilter(1);
    }
    return texture;
}

} // namespace

// Besides ResetShared, only Show, Update and the destructor change this pointer.
TooltipHelper* TooltipHelper::s_currentExclusive = nullptr;

TooltipHelper::TooltipHelper(const std::string& text, const Point& anchor, const Point& offset,
    const Point& flipOffset, int initialWidth, const std::string& frameId, bool popUp)
    : m_offset(offset)
    , m_flipOffset(flipOffset)
    , m_initialWidth(initialWidth)
    , m_frame(LinearTexture(frameId))
    , m_shade(LinearTexture(kShade))
    , m_slices(SlicesOf(frameId))
    , m_margins(MarginsOf(frameId))
    , m_showDelay(ISpyConstants::GetCommonFloat("TooltipShowDelayDefault"))
{
    // A pop-up grows through scale keys 0.5, 0.9 and 1 and fades alpha from 0 to 1 as progress
    // runs from 0 to 1; otherwise each curve holds the single key 1.
    if (popUp) {
        for (float key : {0.5f, 0.9f, 1.0f}) {
            m_scaleCurve.addKey(key);
        }
        m_alphaCurve.addKey(0.0f);
        m_alphaCurve.addKey(1.0f);
    } else {
        m_scaleCurve.addKey(1.0f);
        m_alphaCurve.addKey(1.0f);
    }
    m_scaleCurve.CalculateGradient(false);
    m_alphaCurve.CalculateGradient(false);
    // SetPosition needs both offsets, set above, for the flip axis, and SetText needs the margins
    // for its wrap width.
    SetPosition(anchor);
    SetText(text);
}

TooltipHelper::~TooltipHelper()
{
    // The widgets and cells that embed tooltips come and go during play.
    if (s_currentExclusive == this) {
        s_currentExclusive = nullptr;
    }
}

void TooltipHelper::SetText(const std::string& text)
{
    // With #HintWindow and an initial width of 300, the text wraps at 300 - 21 - 21 = 258.
    m_text.SetText(text, m_fontName, m_initialWidth - m_margins.left - m_margins.right, 1.0f);
    Measure();
}

void TooltipHelper::SetRichText(const RichText& text)
{
    m_text = text;
    Measure();
}

void TooltipHelper::SetFont(const std::string& name)
{
    m_fontName = name;
    m_text.SetFont(name);
    Measure();
}

void TooltipHelper::Measure()
{
    // The box is at least one wider than the left and right slices together, which keeps the
    // stretched middle column positive. With #ArtefactTooltip and text 20 wide: 20 + 45 + 19 = 84,
    // which is under 50 + 46 = 96, so the width becomes 97.
    m_width = m_text.GetWidth() + m_margins.left + m_margins.right;
    if (m_slices.left + m_slices.right >= m_width) {
        m_width = m_slices.left + m_slices.right + 1;
    }
}

void TooltipHelper::SetPosition(const Point& anchor)
{
    m_anchor = anchor;
    // Mirroring about this axis moves a box at anchor+offset to anchor+flipOffset. Anchor x 500
    // with offsets 20 and -220 gives axis 500 + (-200)/2 = 400, and 520 mirrors to 280.
    m_flipAxis = anchor.x + (m_offset.x + m_flipOffset.x) / 2;
}

void TooltipHelper::ShowAt(const Point& anchor)
{
    Show();
    SetPosition(anchor);
}

void TooltipHelper::SetHideDelay(float seconds)
{
    m_hideDelay = seconds;
    // Nothing in the class turns exclusivity off again.
    m_exclusive = true;
}

void TooltipHelper::SetWidth(int width)
{
    m_initialWidth = width;
    // The current text is not re-wrapped; only later SetText calls use the new width.
    m_width = width;
}

void TooltipHelper::SetExtraSize(int width, int height)
{
    m_extraWidth = width;
    m_extraHeight = height;
}

int TooltipHelper::BoxHeight() const
{
    // The box is at least the top and bottom slices together, so a short text keeps the frame's
    // corners whole.
    return std::max(m_text.GetHeight() + m_margins.bottom + m_margins.top, m_slices.bottom + m_slices.top);
}

int TooltipHelper::GetHeight() const
{
    return BoxHeight() + m_extraHeight;
}

void TooltipHelper::ResetToHidden()
{
    m_progress = 0.0f;
    m_showing = false;
    m_animating = false;
    m_delayRunning = false;
}

void TooltipHelper::Show()
{
    if (m_showing) {
        return;
    }
    // Refused while the main layer holds a training window; m_showing stays false, so a later Show
    // tries again.
    const Layer* top = Core::screen.GetMainLayer();
    if (top != nullptr && top->IsWidgetExists(kTrainWindow)) {
        return;
    }
    // A tooltip caught fading out turns back from where it is.
    m_fadeFrom = m_progress;
    m_fadeTo = 1.0f;
    m_fadeElapsed = 0.0f;
    m_showing = true;
    m_animating = true;
    // Only a fully hidden tooltip waits; a partly visible one comes back at once.
    if (m_progress == 0.0f) {
        m_delayRunning = true;
        m_delayElapsed = 0.0f;
        m_currentDelay = m_showDelay;
    }
    if (!m_exclusive) {
        return;
    }
    // The new tooltip starts at the old one's progress, and the old one drops to hidden without
    // fading. If the old one was visible at all, the delay is skipped: from 0.6 the fade runs to 1
    // at once.
    if (s_currentExclusive != nullptr && s_currentExclusive != this) {
        const float taken = s_currentExclusive->m_progress;
        m_fadeFrom = taken;
        m_progress = taken;
        s_currentExclusive->ResetToHidden();
        if (taken > 0.0f) {
            m_delayRunning = false;
        }
    }
    s_currentExclusive = this;
}

void TooltipHelper::Hide()
{
    if (!m_showing) {
        return;
    }
    m_fadeFrom = m_progress;
    m_fadeTo = 0.0f;
    m_fadeElapsed = 0.0f;
    m_showing = false;
    m_animating = true;
    // Only a fully shown tooltip waits the hide delay; a partly faded one reverses at once.
    if (m_progress == 1.0f) {
        m_delayRunning = true;
        m_delayElapsed = 0.0f;
        m_currentDelay = m_hideDelay;
    }
}

void TooltipHelper::Update(float dt)
{
    if (!m_animating) {
        return;
    }
    // No fading happens while a delay runs, and time past the delay's end is dropped. A zero delay
    // therefore still costs one Update. The show sound plays when a show delay ends, unless the
    // tooltip is silent.
    if (m_delayRunning) {
        m_delayElapsed += dt;
        if (m_delayElapsed > m_currentDelay) {
            m_delayRunning = false;
            if (m_fadeTo == 1.0f && !m_silent) {
                GUI::PlayControlSample("ShowTooltip");
            }
        }
        return;
    }
    m_fadeElapsed += dt;
    // A fade over no distance is over at once.
    const float span = std::fabs(m_fadeTo - m_fadeFrom);
    // f is the share of this fade done. Span 1 after 0.05 s gives 0.5; an empty span gives 2,
    // which ends the fade now.
    const float f = span > 0.0f ? m_fadeElapsed / span / kFadeTime : 2.0f;
    if (f > 1.0f) {
        m_progress = m_fadeTo;
        m_animating = false;
        // A finished fade-out frees the exclusive slot.
        if (m_progress == 0.0f && s_currentExclusive == this) {
            s_currentExclusive = nullptr;
        }
    } else {
        m_progress = LerpClamped(m_fadeFrom, m_fadeTo, f);
    }
}

void TooltipHelper::Draw()
{
    // At zero alpha nothing is drawn and m_drawnRect keeps its last value, so Contains still tests
    // the old box.
    const float alpha = std::min(m_alphaCurve.getGlobalFrame(m_progress), 1.0f);
    if (alpha <= 0.0f) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    Point p = m_anchor + m_offset;
    // The flipped box takes the flip offset's y; its x comes from mirroring about m_flipAxis
    // below.
    const bool flipped = m_alwaysFlipped || p.x + m_width > kFlipRight;
    if (flipped) {
        p.y = m_anchor.y + m_flipOffset.y;
    }
    const int height = BoxHeight();
    // y grows upward here, since the bottom slice is laid at r.y.
    if (p.y + height > kTopLimit) {
        p.y = kTopLimit - height;
    }

    const float scale = m_scaleCurve.getGlobalFrame(m_progress);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Scale(scale, scale, 1.0f);
    // Scale then translate keeps the corner p fixed: s*(p + p*(1/s - 1)) = p. At s 0.5 and p.x 100
    // the shift is 100, and 0.5*(100 + 100) = 100.
    device.Translate(p.x * (1.0f / scale - 1.0f), p.y * (1.0f / scale - 1.0f), 0.0f);
    device.PushAlpha(alpha);

    m_drawnRect = Rect(p.x, p.y, m_width + m_extraWidth, height + m_extraHeight);
    // The shade's x offset is negated inside the mirror, so after mirroring it still falls to the
    // same side on screen.
    int shadeX = m_shadeOffset.x;
    if (flipped) {
        device.PushMatrix();
        device.Translate(2.0f * m_flipAxis, 0.0f, 0.0f);
        device.Scale(-1.0f, 1.0f, 1.0f);
        shadeX = -shadeX;
    }
    device.PushMatrix();
    device.Translate(static_cast<float>(shadeX), static_cast<float>(m_shadeOffset.y), 0.0f);
    device.SetBlendMode(1);
    DrawSlicedFrame(m_shade, m_drawnRect, m_slices);
    device.SetBlendMode(1);
    device.PopMatrix();
    DrawSlicedFrame(m_frame, m_drawnRect, m_slices);

    // The text is centred in the box, extra room included.
    Point textPoint(p.x + (m_drawnRect.width - m_margins.right + m_margins.left) / 2,
        p.y + m_margins.bottom
            + (m_drawnRect.height - m_margins.top - m_margins.bottom - m_text.GetHeight()) / 2);
    // Popping only the mirror keeps the scale and alpha in force for the text.
    if (flipped) {
        device.PopMatrix();
        // The box is mirrored, its text is not.
        textPoint.x = 2 * m_flipAxis - textPoint.x;
    }
    // Empty text still gets its frame and shade.
    if (!m_text.GetLines().empty()) {
        device.PrintLines(textPoint, m_text.GetLines(), 2, 2);
    }
    // Pops run in reverse order of the pushes: alpha, then the scale matrix.
    device.PopAlpha();
    device.PopMatrix();
}

void DrawSlicedFrame(const RectangleTexture* texture, const Rect& r, const TooltipHelper::Sides& slices)
{
    // The picture supplies its own sizes for the cuts.
    DrawSlicedFrame(texture, texture, r, slices);
}

void DrawSlicedFrame(const RectangleTexture* texture, const RectangleTexture* measure, const Rect& r,
    const TooltipHelper::Sides& slices)
{
    // A picture the resources lack was logged when it was looked up.
    if (texture == nullptr || measure == nullptr || measure->GetTextureWidth() <= 0
        || measure->GetTextureHeight() <= 0) {
        return;
    }
    texture->Bind();
    const float tw = static_cast<float>(measure->GetTextureWidth());
    const float th = static_cast<float>(measure->GetTextureHeight());
    const int pw = measure->GetPictureWidth();
    const int ph = measure->GetPictureHeight();
    // Columns run left corner, middle, right corner, and rows bottom, middle, top. Texture
    // coordinates cut the picture at the same slice sizes and are divided by the texture size,
    // which may be larger: a picture 100 wide in a 128 texture with slices 26 and 25 cuts at 0,
    // 26, 75 and 100 over 128.
    const int xs[3] = {r.x, r.x + slices.left, r.x + r.width - slices.right};
    const int widths[3] = {slices.left, r.width - slices.left - slices.right, slices.right};
    const int us[4] = {0, slices.left, pw - slices.right, pw};
    const int ys[3] = {r.y, r.y + slices.bottom, r.y + r.height - slices.top};
    const int heights[3] = {slices.bottom, r.height - slices.bottom - slices.top, slices.top};
    const int vs[4] = {0, slices.bottom, ph - slices.top, ph};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Pieces of zero or negative size are skipped, as with zero slices or a box narrower
            // than its corners.
            if (widths[column] <= 0 || heights[row] <= 0) {
                continue;
            }
            g_renderDevice.DrawTexturedRect(Rect(xs[column], ys[row], widths[column], heights[row]),
                us[column] / tw, us[column + 1] / tw, vs[row] / th, vs[row + 1] / th);
        }
    }
}

bool TooltipHelper::Contains(const Point& p) const
{
    const Rect& r = m_drawnRect;
    // The tested rectangle ignores the pop-up scale, so while the box grows the visible box is
    // smaller than this one.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}
