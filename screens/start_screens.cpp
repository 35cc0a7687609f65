/*
 * Shows the start-up sequence and then the loading screen. SplashesWidget steps through up to
 * three branding pictures and then the loading picture. Each change is a fade to black and back,
 * driven by Update. A click or the picture time starts the fade. Once the loading picture has
 * faded in, Draw tells the screen links to end the splash loop, and "Release" frees the pictures.
 * LoadScreenWidget draws the background, logo and stones, then either a fading caption or, after
 * "SetMode" with "1", a pulsing click prompt with a glow; a click posts "Start".
 */
#include "screens/start_screens.h"

#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/system/settings.h"
#include "gui/links.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"

#include <algorithm>
#include <cmath>

namespace {

// The loading picture's side strips on wide screens.
constexpr float kSplashSideScaleX = 0.7168459f;
constexpr int kSplashSideRows = 569;

// Unloading alone keeps the object and the pointer; with deleteIt the object is destroyed and the
// pointer becomes null. A null pointer is left alone.
void DropPicture(std::unique_ptr<RectangleTexture>& picture, bool deleteIt)
{
    if (picture) {
        picture->Unload();
        if (deleteIt) {
            picture.reset();
        }
    }
}

} // namespace

// --- Splashes ------------------------------------------------------------------

SplashesWidget::SplashesWidget(const std::string& name, const tinyxml2::XMLElement*)
    : SplashesWidget(name, GetSettings().splashCount)
{
}

SplashesWidget::SplashesWidget(const std::string& name, int splashCount) : Widget(name), m_count(splashCount)
{
    // Without splashes the sequence begins at the loading picture and skips the brandings.
    m_stage = m_count <= 0 ? LoadingPicture : FirstBranding;
    Load();
}

SplashesWidget::~SplashesWidget() = default;

void SplashesWidget::Load()
{
    // Only the pictures that the splash count needs are loaded; the others stay null.
    if (m_count >= 1) {
        m_branding = LoadStartUpPicture("..\\screenbranding\\loading.jpg");
        m_brandingWide = LoadStartUpPicture("..\\screenbranding\\loading_wide.png");
    }
    if (m_count >= 2) {
        m_splash2 = LoadStartUpPicture("..\\screenbranding\\splash2.jpg");
    }
    if (m_count >= 3) {
        m_splash3 = LoadStartUpPicture("..\\screenbranding\\splash3.jpg");
    }
    m_background = LoadStartUpPicture(".\\textures\\Local\\LoadingFon.png");
    m_caption = LoadStartUpPicture(".\\textures\\Local\\Loading.png");
    m_logo = LoadStartUpPicture(".\\textures\\Local\\LogoText.png");
    m_sideLeft = LoadStartUpPicture(".\\textures\\Common\\ws_loading_left.png");
    m_sideRight = LoadStartUpPicture(".\\textures\\Common\\ws_loading_right.png");
}

void SplashesWidget::AcceptMessage(const Message& message)
{
    if (message.getPublisher() != "Release") {
        return;
    }
    // The branding pictures only leave the device; the others go for good.
    for (std::unique_ptr<RectangleTexture>* picture : { &m_branding, &m_brandingWide, &m_splash2, &m_splash3 }) {
        DropPicture(*picture, false);
    }
    for (std::unique_ptr<RectangleTexture>* picture : { &m_background, &m_caption, &m_logo, &m_sideLeft, &m_sideRight }) {
        DropPicture(*picture, true);
    }
}

void SplashesWidget::StartFadeOut()
{
    // Resetting the time makes the picture time count from the start of this fade, with both the
    // fade-out and the fade-in included.
    m_time = 0.0f;
    m_fade = 0.0f;
    m_fading = true;
    m_fadingOut = true;
    m_fadingIn = false;
}

bool SplashesWidget::MouseDown(const Point&)
{
    // A click during a fade has no effect, but every click is reported as taken.
    if (!m_fading) {
        StartFadeOut();
    }
    return true;
}

void SplashesWidget::Update(float dt)
{
    if (m_fading) {
        // m_fade climbs from 0 to 1 in each half. First black comes over the picture; then the
        // stage steps and the black clears.
        m_fade += kFadeSpeed * dt;
        if (m_fade >= 1.0f) {
            if (m_fadingIn) {
                // The fade-in is over. Reaching this point on the loading picture marks the
                // sequence Done, which Draw answers by ending the splash loop.
                m_fade = 1.0f;
                m_fading = false;
                m_fadingIn = false;
                if (m_stage == LoadingPicture) {
                    m_stage = Done;
                }
            } else {
                m_fade = 0.0f;
                m_fadingOut = false;
                m_fadingIn = true;
                ++m_stage;
                // A stage equal to the splash count is taken as the end of the brandings.
                if (m_stage == m_count) {
                    m_stage = LoadingPicture;
                }
            }
        }
    }
    m_time += dt;
    // The loading picture stays once it is there: it only waits for the loop
    // to end.
    if (m_time > kPictureTime && !m_fading && m_stage < LoadingPicture) {
        StartFadeOut();
    }
}

void SplashesWidget::Draw()
{
    switch (m_stage) {
    case FirstBranding:
        DrawBranding(m_branding.get(), m_brandingWide.get());
        break;
    // The later splashes have no wide version and are drawn the same way on every screen.
    case FirstBranding + 1:
        DrawBranding(m_splash2.get(), nullptr);
        break;
    case FirstBranding + 2:
        DrawBranding(m_splash3.get(), nullptr);
        break;
    case LoadingPicture:
        DrawLoadingPicture();
        break;
    case Done:
        // Done still draws the loading picture, and then returns before any veil.
        DrawLoadingPicture();
        if (Core::ScreenLinks* links = Core::GetScreenLinks()) {
            links->EndSplashLoop();
        }
        return;
    default:
        return;
    }
    if (m_fading) {
        DrawVeil();
    }
}

void SplashesWidget::DrawBranding(const RectangleTexture* picture, const RectangleTexture* wide) const
{
    RenderDevice& device = g_renderDevice;
    if (wide != nullptr && device.IsWidescreen()) {
        // The wide picture in back-buffer points, as high as the buffer and
        // centred across it.
        const float width = static_cast<float>(device.GetWidth());
        const float height = static_cast<float>(device.GetHeight());
        const float scale = height / 600.0f;
        device.PushWideOrtho(0, 0, device.GetWidth(), device.GetHeight());
        // With a 1920×1080 buffer the scale is 1.8, so the buffer spans about 1066.7 points. A
        // picture 960 wide is shifted by about 53.3 to centre it.
        device.Translate((width / scale - static_cast<float>(wide->GetPictureWidth())) * 0.5f, 0.0f, 0.0f);
        DrawStartUpPicture(wide, 0, 0);
        device.PopOrtho();
        device.SetMatrixMode(RenderDevice::World);
        return;
    }
    DrawStartUpPicture(picture, 0, 0);
}

void SplashesWidget::DrawLoadingPicture() const
{
    DrawStartUpPicture(m_background.get(), 0, 0);
    // The logo sits at the same point where the loading screen draws its shine.
    DrawStartUpPicture(m_logo.get(), 250, 414);
    if (m_caption) {
        // The caption is centred on the point 400, 50.
        DrawStartUpPicture(m_caption.get(), 400 - m_caption->GetPictureWidth() / 2,
            50 - m_caption->GetPictureHeight() / 2);
    }
    if (g_renderDevice.IsWidescreen()) {
        DrawSideStrips();
    }
}

void SplashesWidget::DrawSideStrips() const
{
    // The left strip's height is a divisor below, so a zero height or a missing strip skips both
    // strips.
    if (!m_sideLeft || !m_sideRight || m_sideLeft->GetPictureHeight() <= 0) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    Platform::GfxViewport viewport;
    glm::mat4 projection;
    glm::mat4 world;
    // The viewport and matrices that the strips change are saved first and restored at the end, so
    // later drawing keeps its view.
    device.SaveViewportAndTransforms(viewport, projection, world);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.SetFullViewport();
    // Both strips use the left picture's height for the vertical scale.
    device.Scale(kSplashSideScaleX, 1080.0f / static_cast<float>(m_sideLeft->GetPictureHeight()), 1.0f);

    device.PushMatrix();
    device.Translate(-173.0f, 0.0f, 0.0f);
    m_sideLeft->Bind();
    device.DrawRect(0, 0, m_sideLeft->GetTextureWidth(), kSplashSideRows);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(156.0f, 0.0f, 0.0f);
    m_sideRight->Bind();
    device.DrawRect(400, 0, m_sideRight->GetTextureWidth(), kSplashSideRows);
    device.PopMatrix();

    device.PopMatrix();
    device.RestoreViewportAndTransforms(viewport, projection, world);
}

void SplashesWidget::DrawVeil() const
{
    // Fading out darkens and fading in clears: at m_fade 0.25 the alpha is 63 going out and 191
    // coming in. The clamp keeps the value in range for the byte cast.
    const float alpha = m_fadingOut ? 255.0f * m_fade : 255.0f - 255.0f * m_fade;
    RenderDevice& device = g_renderDevice;
    device.PushColor(Color(0, 0, 0, static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f))));
    // The veil is a plain coloured rectangle, so texturing is off while it is drawn and back on
    // afterwards.
    device.EnableTexture(false);
    if (device.IsWidescreen()) {
        const int width = device.GetWidth();
        const int height = device.GetHeight();
        device.PushWideOrtho(0, 0, width, height);
        // 1920×1080 gives a rectangle 1067 by 601, which covers a 600-high space across the full
        // width with one unit to spare.
        device.DrawRect(0, 0, static_cast<int>(600.0f / static_cast<float>(height) * static_cast<float>(width) + 1.0f),
            601);
        device.PopOrtho();
        device.SetMatrixMode(RenderDevice::World);
    } else {
        device.DrawRect(0, 0, 800, 600);
    }
    device.EnableTexture(true);
    device.PopColor();
}

// --- The loading screen in the frame loop --------------------------------------------

LoadScreenWidget::LoadScreenWidget(const std::string& name, const tinyxml2::XMLElement*) : Widget(name)
{
    // The pictures are loaded once here and released in the destructor.
    m_pictures.Load(false);
    // The first shine is set to come later than the repeats, which DrawShine arms at 5 plus a
    // random part.
    m_shineTimer = 6.0f + RandomFloat(4.0f);
    m_clickText = TextTable::GetText("ClickToStart");
}

LoadScreenWidget::~LoadScreenWidget()
{
    // The effect group is destroyed before the pictures are released.
    m_group.Destroy();
    m_pictures.Release();
}

void LoadScreenWidget::AcceptMessage(const Message& message)
{
    const std::string& publisher = message.getPublisher();
    if (publisher == "Release") {
        ReleaseLoadingScreen();
    } else if (publisher == "Draw") {
        Draw();
    } else if (publisher == "SetMode") {
        // Any other data sets mode 0 without releasing anything or adding a glow.
        if (message.getData() != "1") {
            m_mode = 0;
            return;
        }
        ReleaseLoadingScreen();
        m_mode = 1;
        // The glow belongs to m_group, which Draw draws after everything else and which the
        // destructor destroys.
        const ParticleEffectHandle glow = Core::effectObserver.CreateEffect(&m_group, "LoadScreenGlow");
        if (ParticleEffect* effect = glow.Get()) {
            effect->posX = 400.0f;
            effect->posY = 215.0f;
            effect->Reset();
        }
    }
}

bool LoadScreenWidget::MouseDown(const Point&)
{
    Core::MessageManager.putMessage(Message("Start"));
    // Returning false leaves the press free for other handlers; the start itself goes out as the
    // message.
    return false;
}

void LoadScreenWidget::Update(float dt)
{
    m_shineTimer -= dt;
    // The shine moves 0.7 per second, so the sweep from -1 to the cut-off at 2 takes about 4.3
    // seconds.
    m_shinePos += 0.7f * dt;
    m_time += dt;
    if (m_mode == 1) {
        // m_fade rises only in mode 1, by one per second, and stops at 1.
        m_fade = std::min(1.0f, m_fade + dt);
    }
}

void LoadScreenWidget::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetColor(Color::White());
    m_pictures.DrawBackground();
    m_pictures.DrawLogo();
    DrawShine();
    for (size_t i = 0; i < m_pictures.stones.size(); ++i) {
        m_pictures.DrawStone(i);
    }
    // In mode 1, from m_fade 0 upward, the click prompt shows. Otherwise the caption shows at 1 -
    // clamp(m_fade + 1): half visible at m_fade -0.5, and not visible at 0 or above.
    if (m_mode == 1 && m_fade >= 0.0f) {
        DrawClickText();
    } else {
        const float shown = 1.0f - std::clamp(m_fade + 1.0f, 0.0f, 1.0f);
        device.SetColor(Color::FromAlpha(static_cast<uint8_t>(255.0f * shown)));
        m_pictures.DrawCaption();
        device.SetColor(Color::White());
    }
    m_group.DrawAll();
}

void LoadScreenWidget::DrawShine()
{
    // The timer re-arms only when the shine is drawn, and it restarts the sweep from -1.
    if (m_shineTimer < 0.0f) {
        m_shineTimer = 5.0f + RandomFloat(5.0f);
        m_shinePos = -1.0f;
    }
    const RectangleTexture* logo = m_pictures.logo.get();
    // Past 2 the sweep is over until the timer re-arms it.
    if (m_shinePos >= 2.0f || logo == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(250.0f, 414.0f, 0.0f);
    logo->Bind();
    device.DrawBlickStrip(static_cast<float>(logo->GetPictureWidth()), static_cast<float>(logo->GetPictureHeight()),
        static_cast<float>(logo->GetTextureWidth()), static_cast<float>(logo->GetTextureHeight()), 24, m_shinePos, 0.0f);
    device.SetBlendMode(kNormalBlending);
    device.PopMatrix();
    device.SetColor(Color::White());
}

void LoadScreenWidget::DrawClickText() const
{
    RenderDevice& device = g_renderDevice;
    // pulse runs between 0 and 1 and repeats every π/2 seconds (about 1.57) of m_time.
    const float pulse = std::fabs(std::sin(2.0f * m_time));
    device.BindFont("ActiveFont");
    device.SetColor(Color::FromAlpha(static_cast<uint8_t>(m_fade * 255.0f)));
    // The text grows by up to 3 percent with the pulse and is drawn at the mode's fade.
    device.PrintString(400, 50, m_clickText, 1.0f + 0.03f * pulse, 2, true);
    // A second copy, slightly larger and additive, at most half as opaque, brightens the text on
    // each pulse.
    device.SetBlendMode(kAdditiveBlending);
    device.SetColor(Color::FromAlpha(static_cast<uint8_t>(128.0f * m_fade * pulse)));
    device.PrintString(400, 50, m_clickText, 1.01f + 0.04f * pulse, 2, true);
    // Blend mode and colour go back to normal and white for whatever is drawn next.
    device.SetBlendMode(kNormalBlending);
    device.SetColor(Color::White());
}
