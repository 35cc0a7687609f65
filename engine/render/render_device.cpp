// The device itself: creation and reset, frames, render states, the shape of
// the back buffer and the viewports that map the logical screen onto it.
#include "engine/render/render_device.h"

#include "engine/render/image_loader.h"
#include "engine/render/picture_read_ahead.h"
#include "engine/render/texture.h"

#include "engine/core/global_order.h"
#include "engine/render/vertex_buffer.h"
#include "engine/system/log.h"

#include <cmath>
#include <utility>

RenderDevice g_renderDevice AQN_GLOBAL(RenderDevice);

namespace {

constexpr float kAspect4x3 = 1.3333334f;
constexpr uint32_t kClearColor = 0xff3c3c3cu;
constexpr uint32_t kFogColor = 0xff012f8du;

// Counts the devices created in the process; plain data, so it exists before
// any constructor runs.
uint32_t s_lastGeneration = 0;

// Set when the program's device is destroyed at the end of the process;
// plain data, so it outlives every object.
bool s_globalDeviceGone = false;

// -1, 0 or 1 as a back buffer is narrower than 4:3, 4:3 (within 0.005) or
// wider.
int CompareAspectTo4x3(int width, int height)
{
    // For example, 1920 x 1080 gives 1.778, which is wider, so 1; 1280 x 1024 gives 1.25, so -1;
    // 1024 x 768 gives 1.3333, within the tolerance, so 0.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (std::fabs(kAspect4x3 - aspect) < 0.005f) {
        return 0;
    }
    return aspect < kAspect4x3 ? -1 : 1;
}

} // namespace

RenderDevice::RenderDevice()
{
    // One transform per matrix mode; each stack starts with room for eight matrices, so ordinary
    // nesting does not allocate.
    for (int i = 0; i < 3; ++i) {
        m_transforms[i] = glm::mat4(1.0f);
        m_stacks[i].reserve(8);
    }
    // The base alpha of 1: GetAlpha reads back(), which needs this entry.
    m_alphaStack.push_back(1.0f);
    // Until Create, the viewport is the whole logical 800 x 600 screen.
    m_viewport = Platform::GfxViewport{0, 0, 800, 600, 0.0f, 1.0f};
}

RenderDevice::~RenderDevice()
{
    // Only the global device sets the flag. ReleaseGlobalVertexBuffer and ForgetReadAheadOf check
    // it, so objects destroyed after it at process end do not call into it.
    if (this == &g_renderDevice) {
        s_globalDeviceGone = true;
    }
}

void RenderDevice::ReleaseGlobalVertexBuffer(Platform::GfxBuffer handle, uint32_t generation)
{
    if (!s_globalDeviceGone) {
        g_renderDevice.ReleaseVertexBufferOf(handle, generation);
    }
}

bool RenderDevice::Create(std::unique_ptr<Platform::GfxDevice> device, int windowed)
{
    // Any former device is dropped first, so a failed Create leaves the object with no device
    // rather than the old one.
    Release();
    m_lastError.clear();
    if (!device) {
        FailCreation("no device");
        return false;
    }
    m_gfx = std::move(device);
    m_windowed = windowed;
    // Read before the present parameters are filled, because in full screen those take the back
    // buffer size from the desktop size.
    m_gfx->GetDesktopSize(m_desktopWidth, m_desktopHeight);
    FillPresentParameters(windowed);
    std::string error;
    if (!m_gfx->Create(m_presentParameters, error)) {
        m_gfx.reset();
        FailCreation(error);
        return false;
    }
    // The generation changes only when a device is actually made, so buffers and textures of a
    // former device never match the new one.
    m_generation = ++s_lastGeneration;
    m_created = true;
    // Errors that were logged once per object are logged again on the new device.
    m_drawErrorsSaid.Forget();
    m_glyphs.saidTooLong.Forget();
    SetDefaultRenderStates();
    const uint8_t transparent[4] = {0, 0, 0, 0};
    m_emptyTexture = m_gfx->CreateTexture(1, 1, true, transparent);
    m_stageColorOp = Platform::GfxColorOp::Modulate;
    // A new device starts with identity transforms, empty matrix stacks, the
    // world transform current and the whole back buffer: nothing a former
    // device's frames left behind reaches it.
    for (std::vector<glm::mat4>& stack : m_stacks) {
        stack.clear();
    }
    m_matrixMode = World;
    ResetTransformsAndViewport();
    CreateParticleVertexBuffer();
    g_sharedVertexBuffer.Create(3000);
    return true;
}

void RenderDevice::LogDrawError(const std::string& title, const std::string& text)
{
    m_drawErrorsSaid.Error(title + "\n" + text, title, text);
}

void RenderDevice::FailCreation(const std::string& reason)
{
    m_lastError = "Не удалось создать графическое устройство: " + reason;
    LogError("RenderDevice::Create", m_lastError);
}

void RenderDevice::FillPresentParameters(int windowed)
{
    Platform::GfxPresentParameters params;
    // Only 0 means full screen, where the back buffer takes GetWidth and GetHeight (the desktop
    // size once SetFullScreen(true)); any other value gives an 800 x 600 window.
    if (windowed == 0) {
        params.backBufferWidth = GetWidth();
        params.backBufferHeight = GetHeight();
        params.windowed = false;
        params.immediate = true;
    } else {
        params.backBufferWidth = 800;
        params.backBufferHeight = 600;
        params.windowed = true;
        params.immediate = false;
    }
    m_presentParameters = params;
}

void RenderDevice::Reset(int windowed)
{
    // The flag and parameters are stored even when the reset fails, so Restore after the next
    // CheckDevice retries with them.
    m_windowed = windowed;
    FillPresentParameters(windowed);
    if (!m_gfx || !m_gfx->Reset(m_presentParameters)) {
        return;
    }
    // A reset device has lost its states, so the defaults, identity transforms and full viewport
    // are applied again.
    SetDefaultRenderStates();
    ResetTransformsAndViewport();
}

void RenderDevice::Restore()
{
    if (!m_created) {
        return;
    }
    Reset(m_windowed);
}

bool RenderDevice::CheckDevice()
{
    if (!m_gfx) {
        return true;
    }
    // Lost: the frame is skipped. NotReset: the reset is tried now, but this frame is still
    // skipped. Only Ok draws.
    switch (m_gfx->TestCooperativeLevel()) {
    case Platform::GfxDeviceState::Lost:
        return true;
    case Platform::GfxDeviceState::NotReset:
        Restore();
        return true;
    case Platform::GfxDeviceState::Ok:
        break;
    }
    return false;
}

void RenderDevice::BeginFrame()
{
    if (m_gfx) {
        m_gfx->Clear(kClearColor, 1.0f);
    }
}

void RenderDevice::EndFrame()
{
    if (m_gfx) {
        m_gfx->Present();
    }
    // Each key is a ::Texture, as the cast requires. After the frame is presented, at most
    // kReadAheadUploads (2) of them are uploaded, the oldest first.
    if (m_readAhead) {
        for (PictureReadAhead::Key key : m_readAhead->Ready(kReadAheadUploads)) {
            static_cast<const ::Texture*>(key)->UploadReadAhead();
        }
    }
    // Runs on frames 60, 120, 180 and so on.
    if (++m_frames % kIdleSweepFrames == 0) {
        LetGoOfIdleTextures();
        // The decoded pixels of the last pictures are not read again once
        // uploaded: the buffers' memory goes back to the system while no
        // picture is decoded, and comes back, zeroed, with the next one.
        const uint64_t stamp = ImageLoader::DecodeBufferStamp();
        // An unchanged stamp means no picture was decoded since the last sweep. For example, 7 at
        // both sweeps lets the buffers go, while 7 then 8 keeps them.
        if (stamp == m_sweptDecodeStamp) {
            ImageLoader::LetGoOfDecodedPictures();
        }
        // The stamp is read again rather than reused, so the next sweep compares against its value
        // after any letting go.
        m_sweptDecodeStamp = ImageLoader::DecodeBufferStamp();
    }
}

PictureReadAhead& RenderDevice::GetPictureReadAhead()
{
    // Made on first use; its thread starts only with the first Ask.
    if (!m_readAhead) {
        m_readAhead = std::make_unique<PictureReadAhead>();
    }
    return *m_readAhead;
}

void RenderDevice::ForgetReadAheadOf(const void* key)
{
    // Static, so it can be called for textures that outlive the global device; once that device is
    // gone nothing is forgotten.
    if (!s_globalDeviceGone && g_renderDevice.m_readAhead) {
        g_renderDevice.m_readAhead->Forget(key);
    }
}

int RenderDevice::WatchWindowCover()
{
    return m_gfx ? m_gfx->WatchWindowCover() : -1;
}

void RenderDevice::KeepDrawsWithin(const std::vector<Platform::GfxRect>& region)
{
    if (m_gfx) {
        m_gfx->KeepDrawsWithin(region);
    }
}

int RenderDevice::WatchToTakeBack()
{
    const int watch = WatchWindowCover();
    // WatchWindowCover returns -1 when there is no device, so m_gfx is non-null when
    // CanTakeBackDrawsSince is called.
    if (watch < 0 || !m_gfx->CanTakeBackDrawsSince(watch)) {
        return -1;
    }
    // Copied into the same lists each time: no allocation once they have
    // held as much.
    MarkedStates& marked = m_marked;
    marked.stageColorOp = m_stageColorOp;
    for (int i = 0; i < 3; ++i) {
        marked.transforms[i] = m_transforms[i];
        marked.stacks[i].assign(m_stacks[i].begin(), m_stacks[i].end());
    }
    marked.matrixMode = m_matrixMode;
    marked.viewport = m_viewport;
    marked.color = m_color;
    marked.lastBoundTexture = m_lastBoundTexture;
    marked.alphaStack.assign(m_alphaStack.begin(), m_alphaStack.end());
    marked.colorStack.assign(m_colorStack.begin(), m_colorStack.end());
    marked.colorPushedAlpha.assign(m_colorPushedAlpha.begin(), m_colorPushedAlpha.end());
    marked.boundFont = m_boundFont;
    return watch;
}

bool RenderDevice::TakeBackDrawsSince(int watch)
{
    // The device puts its own states back: these mirror them.
    if (!m_gfx || !m_gfx->TakeBackDrawsSince(watch)) {
        return false;
    }
    // States are restored only after the device has taken the draws back; on failure the current
    // states stay as they are.
    const MarkedStates& marked = m_marked;
    m_stageColorOp = marked.stageColorOp;
    for (int i = 0; i < 3; ++i) {
        m_transforms[i] = marked.transforms[i];
        m_stacks[i].assign(marked.stacks[i].begin(), marked.stacks[i].end());
    }
    m_matrixMode = marked.matrixMode;
    m_viewport = marked.viewport;
    m_color = marked.color;
    m_lastBoundTexture = marked.lastBoundTexture;
    m_alphaStack.assign(marked.alphaStack.begin(), marked.alphaStack.end());
    m_colorStack.assign(marked.colorStack.begin(), marked.colorStack.end());
    m_colorPushedAlpha.assign(marked.colorPushedAlpha.begin(), marked.colorPushedAlpha.end());
    m_boundFont = marked.boundFont;
    return true;
}

void RenderDevice::Release()
{
    // The texture handles belonged to the destroyed device, so the remembered ones are cleared and
    // never bound on a later device.
    m_gfx.reset();
    m_created = false;
    m_lastBoundTexture = 0;
    m_emptyTexture = 0;
}

bool RenderDevice::AttachToThread()
{
    // False without a device or when it cannot be made current.
    return m_gfx && m_gfx->MakeCurrent();
}

void RenderDevice::DetachFromThread()
{
    if (m_gfx) {
        m_gfx->ReleaseCurrent();
    }
}

void RenderDevice::SetDefaultRenderStates()
{
    // Pixels of alpha 0 are never written, depth is tested but never
    // written, and nothing is culled.
    m_gfx->SetCulling(false);
    m_gfx->SetLighting(false);
    m_gfx->SetDepthTest(true);
    m_gfx->SetDepthWrite(false);
    m_gfx->SetAlphaTest(true, 1);
    m_gfx->SetFogEnable(false);
    m_gfx->SetLinearFog(0.0f, 1.0f, kFogColor);
}

void RenderDevice::ResetTransformsAndViewport()
{
    for (int i = 0; i < 3; ++i) {
        // Each transform is set to identity and sent to the device; the viewport then covers the
        // whole back buffer at its current size.
        m_transforms[i] = glm::mat4(1.0f);
        ApplyTransform(i);
    }
    SetFullViewport();
}

// --- The back buffer ---------------------------------------------------------

void RenderDevice::SetWindowBackBufferSize(int width, int height)
{
    m_windowBackBufferWidth = width;
    m_windowBackBufferHeight = height;
}

int RenderDevice::GetWidth() const
{
    // Only the full-screen flag decides which size counts, not m_windowed; in full screen it is
    // the desktop size read at Create.
    return m_fullScreen ? m_desktopWidth : m_windowBackBufferWidth;
}

int RenderDevice::GetHeight() const
{
    return m_fullScreen ? m_desktopHeight : m_windowBackBufferHeight;
}

bool RenderDevice::IsWidescreen() const
{
    // A window is never called widescreen, whatever the shape of its back buffer.
    return m_fullScreen && CompareAspectTo4x3(GetWidth(), GetHeight()) > 0;
}

bool RenderDevice::IsNarrowerThan4x3() const
{
    return CompareAspectTo4x3(GetWidth(), GetHeight()) < 0;
}

bool RenderDevice::IsFullScreen() const
{
    return IsWidescreen() || m_fullScreen;
}

bool RenderDevice::IsWideOrWindowed() const
{
    // False only in full screen at 4:3 or narrower.
    return IsWidescreen() || !m_fullScreen;
}

// --- Viewports -----------------------------------------------------------------

void RenderDevice::SetViewportInternal(const Platform::GfxViewport& viewport)
{
    m_viewport = viewport;
    if (m_gfx) {
        m_gfx->SetViewport(viewport);
    }
}

void RenderDevice::SetFullViewport()
{
    SetViewportInternal(Platform::GfxViewport{0, 0, GetWidth(), GetHeight(), 0.0f, 1.0f});
}

void RenderDevice::SetLogicalClipRect(int x, int y, int width, int height)
{
    // In a window the logical coordinates pass through unchanged as pixels.
    if (IsFullScreen()) {
        float fx = static_cast<float>(x);
        float fy = static_cast<float>(y);
        float fw = static_cast<float>(width);
        float fh = static_cast<float>(height);
        // Narrower than 4:3, each axis is stretched on its own: at 1280 x 1024, sx = 1.6 and sy =
        // 1.7067, so (100, 50, 200, 100) becomes (160, 85, 320, 170).
        if (IsNarrowerThan4x3()) {
            const float sx = static_cast<float>(GetWidth()) / 800.0f;
            const float sy = static_cast<float>(GetHeight()) / 600.0f;
            fx *= sx;
            fw *= sx;
            fy *= sy;
            fh *= sy;
        } else {
            // Otherwise the height sets one scale and the 800-wide screen is centred: at 1920 x
            // 1080, s = 1.8, the side bars are (1920 - 1440) / 2 = 240 wide, and (100, 50, 200,
            // 100) becomes (420, 90, 360, 180).
            const float s = static_cast<float>(GetHeight()) / 600.0f;
            fx = (static_cast<float>(GetWidth()) - s * 800.0f) * 0.5f + fx * s;
            fy *= s;
            fw *= s;
            fh *= s;
        }
        // Truncated toward zero, so each edge may lose up to a pixel.
        x = static_cast<int>(fx);
        y = static_cast<int>(fy);
        width = static_cast<int>(fw);
        height = static_cast<int>(fh);
    }
    PushWideOrtho(x, y, width, height);
}

void RenderDevice::RestoreViewport()
{
    if (IsFullScreen()) {
        SetFullViewport();
    } else {
        // In a window the viewport returns to the fixed 800 x 600, not the window back buffer's
        // size.
        SetViewportInternal(Platform::GfxViewport{0, 0, 800, 600, 0.0f, 1.0f});
    }
    // Pops what SetLogicalClipRect's PushWideOrtho pushed, so each clip must be paired with
    // exactly one RestoreViewport.
    PopOrtho();
}

void RenderDevice::SaveViewportAndTransforms(Platform::GfxViewport& viewport, glm::mat4& projection,
                                             glm::mat4& world) const
{
    viewport = m_viewport;
    // Index 0 holds the world transform and index 1 the projection.
    projection = m_transforms[1];
    world = m_transforms[0];
}

void RenderDevice::RestoreViewportAndTransforms(const Platform::GfxViewport& viewport, const glm::mat4& projection,
                                                const glm::mat4& world)
{
    // The viewport is set first, then the projection, then the world transform, each sent to the
    // device as it is set.
    SetViewportInternal(viewport);
    m_transforms[1] = projection;
    ApplyTransform(1);
    m_transforms[0] = world;
    ApplyTransform(0);
}

void RenderDevice::SetLogicalViewport()
{
    if (IsFullScreen()) {
        // The 800 x 600 screen scaled to the full height and centred: at 1920 x 1080 it is 1440
        // wide and starts at x 240.
        const float width = static_cast<float>(GetHeight()) / 600.0f * 800.0f;
        const float left = (static_cast<float>(GetWidth()) - width) * 0.5f;
        PushWideOrtho(static_cast<int>(left), 0, static_cast<int>(width), GetHeight());
    } else {
        // In a window nothing is pushed, so only full-screen callers pop.
        SetViewportInternal(Platform::GfxViewport{0, 0, 800, 600, 0.0f, 1.0f});
    }
}

// --- Render states -------------------------------------------------------------

void RenderDevice::SetAlphaBlend(bool enabled)
{
    if (m_gfx) {
        m_gfx->SetAlphaBlend(enabled);
    }
}

void RenderDevice::SetBlendMode(int mode)
{
    if (!m_gfx) {
        return;
    }
    // Modes 0 and 1 give the same blending; other values leave the factors as they were.
    if (mode == 0 || mode == 1) {
        m_gfx->SetBlendFactors(Platform::GfxBlendFactor::SrcAlpha, Platform::GfxBlendFactor::InvSrcAlpha);
    } else if (mode == 2) {
        m_gfx->SetBlendFactors(Platform::GfxBlendFactor::SrcAlpha, Platform::GfxBlendFactor::One);
    }
}

void RenderDevice::SetFogEnable(bool enabled)
{
    if (m_gfx) {
        m_gfx->SetFogEnable(enabled);
    }
}

void RenderDevice::EnableTexture(bool enabled)
{
    if (m_gfx) {
        // Disabling binds no texture but keeps m_lastBoundTexture, so enabling again binds it once
        // more.
        m_gfx->SetTexture(enabled ? m_lastBoundTexture : 0);
    }
}

void RenderDevice::SetTexture(Platform::GfxTexture texture)
{
    m_lastBoundTexture = texture;
    if (m_gfx) {
        m_gfx->SetTexture(texture);
    }
}
