// The graphics device over OpenGL 2.1 (compatibility profile, fixed function)
// on an SDL window.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gfx_device.h"

#include "platform/clock.h"
#include "platform/frame_pacer.h"
#include "platform/gfx_draw_cuts.h"
#include "platform/gfx_frame_record.h"
#include "platform/gfx_table_fog.h"
#include "platform/sdl_gfx_window.h"
#include "platform/video_system.h"
#include "platform/window_keep.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Platform {

namespace {

// Clip-space depth runs 0..1 in the matrices the engine builds and -1..1 in
// OpenGL: z' = 2z - w, applied to the projection's output.
void RemapProjectionDepth(const float* in, float* out)
{
    for (int row = 0; row < 4; ++row) {
        out[row * 4 + 0] = in[row * 4 + 0];
        out[row * 4 + 1] = in[row * 4 + 1];
        out[row * 4 + 2] = 2.0f * in[row * 4 + 2] - in[row * 4 + 3];
        out[row * 4 + 3] = in[row * 4 + 3];
    }
}

// The engine's texture matrix keeps its 2D translation in the third row,
// where a two-coordinate transform reads it; OpenGL transforms (s, t, 0, 1)
// and reads the translation from the fourth.
void TextureMatrixToGL(const float* in, float* out)
{
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = in[0];
    out[1] = in[1];
    out[4] = in[4];
    out[5] = in[5];
    out[12] = in[8];
    out[13] = in[9];
    out[10] = 1.0f;
    out[15] = 1.0f;
}

// A 32-bit ARGB colour as OpenGL's red, green, blue and alpha from 0 to 1.
void ArgbToFloats(uint32_t argb, GLfloat rgba[4])
{
    rgba[0] = ((argb >> 16) & 0xff) / 255.0f;
    rgba[1] = ((argb >> 8) & 0xff) / 255.0f;
    rgba[2] = (argb & 0xff) / 255.0f;
    rgba[3] = ((argb >> 24) & 0xff) / 255.0f;
}

GLenum ToGL(GfxBlendFactor factor)
{
    switch (factor) {
    case GfxBlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case GfxBlendFactor::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case GfxBlendFactor::One:
        return GL_ONE;
    }
    return GL_ONE;
}

bool HasExtension(const char* name)
{
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(all, name); p != nullptr; p = std::strstr(p + length, name)) {
        const bool startsWord = p == all || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

// A software OpenGL driver builds each frame's geometry in heap blocks of
// a few megabytes and frees them when the frame is drawn. The C library
// gives freed memory at the top of the heap back to the system once more
// than 128 KiB of it is free, so every frame faulted the same pages in
// again, zero-filled: printing a few hundred strings cost ten times the
// CPU of a hundred. Freed memory up to this much stays for the next frame.
void KeepFreedHeapForTheNextFrame()
{
#ifdef __GLIBC__
    constexpr int kKeptBytes = 64 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
#endif
}

// A copy of the window's pixels in a frame buffer off the window, made by
// copying rectangles of pixels to and fro. The frame is drawn on the window
// itself: a software driver draws into its own frame buffers along other
// paths than into the window, which round otherwise. Its calls are looked
// up when first needed: OpenGL 2.1 offers them only as an extension.
struct KeptFrameBuffer {
    PFNGLGENFRAMEBUFFERSPROC generate = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC remove = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
    bool lookedUp = false;
    bool unavailable = false;
    GLuint buffer = 0;
    GLuint color = 0;
    int width = 0;
    int height = 0;

    template <typename Call>
    static void Find(Call& call, const char* name)
    {
        call = reinterpret_cast<Call>(SDL_GL_GetProcAddress(name));
    }

    // Whether the driver offers the calls.
    bool Load()
    {
        if (!lookedUp) {
            lookedUp = true;
            if (HasExtension("GL_ARB_framebuffer_object")) {
                Find(generate, "glGenFramebuffers");
                Find(remove, "glDeleteFramebuffers");
                Find(bind, "glBindFramebuffer");
                Find(attach, "glFramebufferTexture2D");
                Find(status, "glCheckFramebufferStatus");
                Find(blit, "glBlitFramebuffer");
            }
            unavailable = generate == nullptr || remove == nullptr || bind == nullptr || attach == nullptr
                || status == nullptr || blit == nullptr;
        }
        return !unavailable;
    }

    // Made and bound, the texture unit left with `boundTexture`; false when
    // the driver cannot draw into it.
    bool Make(int w, int h, GLuint boundTexture)
    {
        generate(1, &buffer);
        glGenTextures(1, &color);
        if (buffer == 0 || color == 0) {
            return false;
        }
        width = w;
        height = h;
        glBindTexture(GL_TEXTURE_2D, color);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, boundTexture);
        bind(GL_FRAMEBUFFER, buffer);
        attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        const bool complete = status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        bind(GL_FRAMEBUFFER, 0);
        return complete;
    }

    // Copies the window's pixels of the rectangle into the copy (with the
    // scissor test off).
    void Save(const GfxRect& r)
    {
        bind(GL_DRAW_FRAMEBUFFER, buffer);
        blit(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        bind(GL_FRAMEBUFFER, 0);
    }

    // Copies the whole copy onto the window.
    void Restore()
    {
        bind(GL_READ_FRAMEBUFFER, buffer);
        blit(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        bind(GL_FRAMEBUFFER, 0);
    }

    // Unbinds and deletes it.
    void Release()
    {
        if (bind != nullptr) {
            bind(GL_FRAMEBUFFER, 0);
        }
        if (buffer != 0) {
            remove(1, &buffer);
        }
        if (color != 0) {
            glDeleteTextures(1, &color);
        }
        buffer = 0;
        color = 0;
        width = 0;
        height = 0;
    }
};

// The device keeps the frame's draws (GfxFrameRecord) and sends them to the
// driver when the back buffer is shown or read, a texture changes, or the
// device changes threads. Draws from memory that come one after another
// with nothing changed between them go as one call; the triangles keep
// their order and their vertex order, so the pixels are those of one call
// each. A setter that is given the value the device already has changes
// nothing: the engine binds a picture's texture and sampling before each
// picture.
//
// With the drawing cuts on, the device also leaves out work that changes no
// pixel (gfx_draw_cuts.h): opaque fragments are written without blending and
// without the alpha test, the transparent margins of large pictures are left
// out with the scissor test, a picture that is opaque in part is drawn in
// parts with the states that fit each, and what an opaque picture (or a
// clear) covers of the draws before it is left out of them. The depth test
// is sent only while the depth buffer may hold something nearer than the
// far end: against the far end a less-or-equal test passes every fragment
// (the viewport keeps depth within 0..1), and the engine never writes depth.
// While depth is unused each frame is kept, and the next frame is compared
// with it run by run: where both draw the same triangles with the same
// states, the kept pixels are left as they are instead of drawn again. Where
// frames can be shown by copying the parts that changed onto the window
// (window_keep.h), the back buffer keeps the frame itself; elsewhere a copy
// of each frame is kept off the window and put back before the next is
// drawn over it. A screen at rest, with a glow pulsing in a corner, is
// drawn again only around the glow. Where a frame changes so much that
// putting the copy back costs more than the pixels it spares, the frame is
// drawn whole and no copy is made. A frame that draws exactly what the
// window shows already is not drawn at all and not shown again: the copy
// goes onto the window only when the window is read or drawn on, or
// when the window system asks for its pixels again (it was covered,
// shown or resized).
class GLDevice : public GfxDevice {
public:
    GLDevice(GfxWindow* window, bool batchDraws)
        : m_window(window != nullptr ? window->sdl : nullptr), m_batchDraws(batchDraws)
    {
        if (window != nullptr) {
            m_context = window->context;
            window->context = nullptr;
        }
        // A frame that cuts more than the frames before it would grow these
        // in the middle of play; they rarely hold more than a few dozen.
        for (std::vector<GfxRect>* list :
            { &m_limits, &m_regions, &m_scratchParts, &m_cellOpaque, &m_cellRest, &m_shownParts, &m_watchRest,
                &m_keepWithin, &m_pendingParts, &m_moreCovers }) {
            list->reserve(kReservedRects);
        }
        for (CoverWatch& watch : m_watches) {
            watch.uncovered.reserve(kReservedRects);
        }
        if (m_window != nullptr) {
            m_windowId = SDL_GetWindowID(m_window);
            SDL_AddEventWatch(&GLDevice::WatchWindow, this);
        }
    }

    ~GLDevice() override
    {
        if (m_showPending) {
            SetPendingFrameShow(nullptr, nullptr);
        }
        if (m_window != nullptr) {
            SDL_DelEventWatch(&GLDevice::WatchWindow, this);
        }
        if (m_context != nullptr) {
            SDL_GL_DeleteContext(m_context);
        }
    }

    bool Create(const GfxPresentParameters& params, std::string& error) override
    {
        if (m_window == nullptr) {
            error = "no window";
            return false;
        }
        if (m_context != nullptr) {
            // Checked when it was made with the window.
            if (SDL_GL_MakeCurrent(m_window, m_context) != 0) {
                error = std::string("OpenGL context: ") + SDL_GetError();
                return false;
            }
        } else {
            m_context = CreateDeviceContext(m_window, error);
            if (m_context == nullptr) {
                return false;
            }
        }

        KeepFreedHeapForTheNextFrame();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDepthFunc(GL_LEQUAL);
        glShadeModel(GL_SMOOTH);
        glDisable(GL_DITHER);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisable(GL_TEXTURE_2D);
        m_showsInParts = CanShowFramesInParts();
        ApplyPresentation(params);
        return true;
    }

    bool Reset(const GfxPresentParameters& params) override
    {
        if (m_context == nullptr) {
            return false;
        }
        ShowPendingFrame();
        Flush();
        ApplyPresentation(params);
        // The window may have a new surface: the next frame is shown, and
        // drawn whole where the back buffer held the last one.
        m_keptIsShown = false;
        if (m_onWindow) {
            m_lastFrameKept = false;
        }
        return true;
    }

    GfxDeviceState TestCooperativeLevel() override { return GfxDeviceState::Ok; }

    void GetDesktopSize(int& width, int& height) override
    {
        width = 800;
        height = 600;
        DesktopDisplaySize(m_window, width, height);
    }

    bool MakeCurrent() override
    {
        return m_context != nullptr && SDL_GL_MakeCurrent(m_window, m_context) == 0;
    }

    void ReleaseCurrent() override
    {
        if (m_context != nullptr) {
            ShowPendingFrame();
            Flush();
            SDL_GL_MakeCurrent(m_window, nullptr);
            // SDL keeps the current context in per-thread records, which a
            // thread of our own would otherwise leave behind when it ends.
            SDL_TLSCleanup();
        }
    }

    void Clear(uint32_t argb, float depth) override
    {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        const GfxRect window { 0, 0, width, height };
        const size_t index = m_record.RunCount();
        m_record.AddClear(argb, depth, window);
        // Every pixel gets the clear's colour, whatever was drawn before.
        if (m_cutting) {
            m_frameCuts.leftOut += Cover(window, index);
        }
        // Cleared to the far end, the buffer fails no less-or-equal test.
        m_depthBelowFar = depth < 1.0f;
        m_depthUsed = m_depthUsed || depth < 1.0f;
    }

    void Present() override
    {
        ShowPendingFrame();
        Flush();
        const bool gone = WindowGone();
        m_flushesOfFrame = 0;
        m_lastFrameDrawCalls = m_drawCalls;
        m_drawCalls = 0;
        if (gone) {
            m_frameCuts = GfxFrameCuts();
            m_shownParts.clear();
            m_watchCount = 0;
            m_keepWithin.clear();
            return;
        }
        const bool asked = m_windowAsks.exchange(false);
        // The frame repeats the one on the window: showing it again would
        // cost the copy put back and the swap, and change no pixel.
        m_frameCuts.repeated = m_restorePending && m_keptIsShown && !asked;
        m_lastFrameCuts = m_frameCuts;
        m_frameCuts = GfxFrameCuts();
        if (!m_lastFrameCuts.repeated) {
            RestorePending();
            if (!ShowLater(asked)) {
                Show(asked);
                // A surface nobody sees (the off-screen driver's) is never
                // swapped, and the swap is what hands a frame to the
                // driver's renderer and waits for the one before: without
                // it the frames piled up unrendered, hundreds of megabytes
                // a minute, all to be drawn when the device went. A flush
                // alone still let the renderer queue several frames;
                // finishing each keeps one in flight, as a swap does.
                if (!m_displayShown) {
                    glFinish();
                }
            }
            m_keptIsShown = m_lastFrameKept;
        }
        m_showWhole = false;
        m_swapFrame = false;
        m_shownParts.clear();
        m_watchCount = 0;
        m_keepWithin.clear();
        m_pacer.OnPresent();
    }

    void SetCulling(bool enabled) override { m_state.culling = enabled; }
    void SetLighting(bool enabled) override { m_state.lighting = enabled; }
    void SetDepthTest(bool enabled) override { m_state.depthTest = enabled; }

    void SetDepthWrite(bool enabled) override { m_state.depthWrite = enabled; }

    void SetAlphaTest(bool enabled, int reference) override
    {
        m_state.alphaTest = enabled;
        m_state.alphaReference = reference;
    }

    void SetFogEnable(bool enabled) override { m_state.fog = enabled; }

    void SetLinearFog(float start, float end, uint32_t argb) override
    {
        m_state.fogStart = start;
        m_state.fogEnd = end;
        m_state.fogColor = argb;
    }

    void SetAlphaBlend(bool enabled) override { m_state.blend = enabled; }

    void SetBlendFactors(GfxBlendFactor source, GfxBlendFactor destination) override
    {
        m_state.source = source;
        m_state.destination = destination;
    }

    void SetViewport(const GfxViewport& viewport) override
    {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        m_state.viewport = viewport;
        m_state.viewportBottom = height - viewport.y - viewport.height;
    }

    void SetTransform(GfxTransform which, const float* matrix16) override
    {
        float* kept = which == GfxTransform::World        ? m_state.world
            : which == GfxTransform::Projection ? m_state.projection
                                                : m_state.textureMatrix;
        std::memcpy(kept, matrix16, 16 * sizeof(float));
    }

    GfxTexture CreateTexture(int width, int height, bool hasAlpha, const uint8_t* pixels) override
    {
        if (width <= 0 || height <= 0) {
            return 0;
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        if (name == 0) {
            return 0;
        }
        m_textures[name] = TextureParams {};
        if (!UpdateTexture(name, width, height, hasAlpha, pixels)) {
            ReleaseTexture(name);
            return 0;
        }
        return name;
    }

    bool UpdateTexture(GfxTexture texture, int width, int height, bool hasAlpha, const uint8_t* pixels) override
    {
        auto found = m_textures.find(texture);
        if (found == m_textures.end() || width <= 0 || height <= 0) {
            return false;
        }
        // Draws still kept may read the texture's old pixels.
        FlushIfKeptDrawsUse(texture);
        ForgetKeptFrameIfItUses(texture);
        found->second.coverage = MeasureTexels(pixels, width, height, hasAlpha);
        while (glGetError() != GL_NO_ERROR) {
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        // Left to the driver, four channels of bytes are kept in the order
        // they come, blue first, and copied as they are: a software driver
        // asked for red first reordered every texel, about a millisecond a
        // 1024 x 1024 picture. Without alpha, the texels read as opaque
        // whatever the fourth byte holds.
        glTexImage2D(GL_TEXTURE_2D, 0, hasAlpha ? GL_RGBA : GL_RGB8, width, height, 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, pixels);
        const bool ok = glGetError() == GL_NO_ERROR;
        glBindTexture(GL_TEXTURE_2D, m_boundTexture);
        return ok;
    }

    void ReleaseTexture(GfxTexture texture) override
    {
        if (m_textures.find(texture) == m_textures.end()) {
            return;
        }
        FlushIfKeptDrawsUse(texture);
        ForgetKeptFrameIfItUses(texture);
        m_textures.erase(texture);
        GLuint name = texture;
        glDeleteTextures(1, &name);
        if (m_boundTexture == texture) {
            // Deleting a bound texture binds none.
            m_boundTexture = 0;
            m_textureEnabled = Known::Unknown;
        }
        if (m_state.texture == texture) {
            m_state.texture = 0;
        }
    }

    void SetTexture(GfxTexture texture) override
    {
        m_state.texture = m_textures.find(texture) != m_textures.end() ? texture : 0;
    }

    void SetTextureFilter(GfxFilter filter) override { m_state.filter = filter; }
    void SetTextureAddress(GfxAddress address) override { m_state.address = address; }
    void SetTextureColorOp(GfxColorOp op) override { m_state.colorOp = op; }

    void DrawPrimitiveUP(GfxPrimitive primitive, const GfxVertex* vertices, int vertexCount) override
    {
        if (vertices == nullptr || vertexCount < 3) {
            return;
        }
        Draw(primitive, vertices, vertexCount);
    }

    // The device keeps a copy of each buffer's vertices and draws from it,
    // as it draws everything else: a buffer filled again later in the frame
    // does not change the draws already kept.
    GfxBuffer CreateVertexBuffer(int vertexCount) override
    {
        if (vertexCount <= 0) {
            return 0;
        }
        GLuint name = 0;
        glGenBuffers(1, &name);
        if (name == 0) {
            return 0;
        }
        // Bound once, so that the name is a buffer.
        glBindBuffer(GL_ARRAY_BUFFER, name);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        Buffer& kept = m_buffers[name];
        kept.size = vertexCount;
        // Filled with more vertices from frame to frame (particles that
        // grow in number), the copy would grow with them: it takes the
        // buffer's size at once.
        kept.vertices.reserve(static_cast<size_t>(vertexCount));
        return name;
    }

    void UploadVertexBuffer(GfxBuffer buffer, const GfxVertex* vertices, int vertexCount) override
    {
        auto found = m_buffers.find(buffer);
        if (found == m_buffers.end() || vertices == nullptr || vertexCount <= 0) {
            return;
        }
        const int count = vertexCount < found->second.size ? vertexCount : found->second.size;
        found->second.vertices.assign(vertices, vertices + count);
    }

    void DrawVertexBuffer(GfxBuffer buffer, GfxPrimitive primitive, int firstVertex, int vertexCount) override
    {
        auto found = m_buffers.find(buffer);
        if (found == m_buffers.end() || firstVertex < 0 || firstVertex >= found->second.size) {
            return;
        }
        // Only what was uploaded holds vertices.
        const int uploaded = static_cast<int>(found->second.vertices.size());
        const int available = (found->second.size < uploaded ? found->second.size : uploaded) - firstVertex;
        const int count = vertexCount < available ? vertexCount : available;
        if (count < 3) {
            return;
        }
        Draw(primitive, found->second.vertices.data() + firstVertex, count);
    }

    void ReleaseVertexBuffer(GfxBuffer buffer) override
    {
        if (m_buffers.erase(buffer) == 0) {
            return;
        }
        GLuint name = buffer;
        glDeleteBuffers(1, &name);
    }

    int LiveVertexBufferCount() const override
    {
        int live = 0;
        for (const auto& entry : m_buffers) {
            live += glIsBuffer(entry.first) == GL_TRUE ? 1 : 0;
        }
        return live;
    }

    bool ReadBackBuffer(int x, int y, int width, int height, std::vector<uint8_t>& pixels) override
    {
        if (m_context == nullptr || width <= 0 || height <= 0) {
            return false;
        }
        Flush();
        if (WindowGone()) {
            return false;
        }
        RestorePending();
        pixels.assign(static_cast<size_t>(width) * height * 4, 0);
        while (glGetError() != GL_NO_ERROR) {
        }
        glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        return glGetError() == GL_NO_ERROR;
    }

    int DrawCallsOfLastFrame() const override { return m_lastFrameDrawCalls; }

    void SetDrawingCuts(bool enabled) override { m_cutting = enabled; }
    void SetCheckingKeptFrames(bool enabled) override { m_checking = enabled; }
    void SetKeepingFramesOnWindow(bool enabled) override { m_keepingOnWindow = enabled; }
    GfxFrameCuts CutsOfLastFrame() const override { return m_lastFrameCuts; }

private:
    // The capabilities switched on and off as the draws are sent.
    enum Capability { kCulling, kLighting, kDepthTest, kAlphaTest, kFog, kBlend, kCapabilityCount };
    // A state not sent yet is unknown, so that the first draw sends it.
    enum class Known { Unknown, Off, On };
    // About 2 MiB of vertices: long enough for any frame of pictures, short
    // enough to keep the driver's copy of one call small.
    static constexpr size_t kVertexLimit = 6 * 16384;
    // Pictures smaller than this many pixels left out, or written opaque,
    // are drawn whole: parts cost calls of their own.
    static constexpr long long kWorthCutting = 4096;
    // Pictures smaller than this many pixels are not cut by their cells,
    // and a picture is cut into at most this many parts by them.
    static constexpr long long kLeastCelledPicture = 128 * 128;
    static constexpr size_t kMostCellParts = 64;
    static constexpr size_t kReservedRects = 256;

    struct TextureParams {
        Known filterSent = Known::Unknown;
        GfxFilter filter = GfxFilter::Point;
        GfxAddress address = GfxAddress::Wrap;
        TexelCoverage coverage;
    };

    struct Buffer {
        int size = 0;
        std::vector<GfxVertex> vertices;
    };

    // The states as sent to the driver.
    struct Sent {
        Known capabilities[kCapabilityCount] = {};
        bool factorsKnown = false;
        GfxBlendFactor source = GfxBlendFactor::One;
        GfxBlendFactor destination = GfxBlendFactor::One;
        int alphaReference = -1;
        bool depthWriteKnown = false;
        bool depthWrite = true;
        bool fogKnown = false;
        float fogStart = 0.0f;
        float fogEnd = 0.0f;
        uint32_t fogColor = 0;
        bool colorOpKnown = false;
        GfxColorOp colorOp = GfxColorOp::Modulate;
        bool viewportKnown = false;
        GfxViewport viewport;
        int viewportBottom = 0;
        bool matricesKnown[3] = {};
        float matrices[3][16] = {};
    };

    static bool OpaqueVertices(const GfxVertex* vertices, int count)
    {
        for (int i = 0; i < count; ++i) {
            if ((vertices[i].color >> 24) != 0xff) {
                return false;
            }
        }
        return true;
    }

    const TexelCoverage* CoverageOf(GfxTexture texture) const
    {
        const auto found = m_textures.find(texture);
        return found != m_textures.end() ? &found->second.coverage : nullptr;
    }

    // Whether every fragment of the vertices leaves stage 0 with alpha 255:
    // each colour operation takes the texture's alpha times the vertex's.
    bool OpaqueFragments(const GfxVertex* vertices, int count) const
    {
        if (m_state.texture != 0) {
            const TexelCoverage* coverage = CoverageOf(m_state.texture);
            if (coverage == nullptr || !coverage->AllOpaque()) {
                return false;
            }
        }
        return OpaqueVertices(vertices, count);
    }

    // Whether writing opaque fragments without blending and the alpha test
    // spares the driver anything (it changes nothing: blending with the
    // normal factors writes them as they are, and the alpha test passes them).
    bool OpaqueSparesWork() const
    {
        return m_state.BlendsNormally() || (!m_state.blend && m_state.alphaTest);
    }

    bool DepthTestSent() const
    {
        return m_state.depthTest && (!m_cutting || m_depthBelowFar || m_state.depthWrite);
    }

    void Draw(GfxPrimitive primitive, const GfxVertex* vertices, int count)
    {
        if (!m_keepWithin.empty()) {
            DrawWithin(primitive, vertices, count);
            return;
        }
        const GfxFilter asked = m_state.filter;
        const bool picture = primitive == GfxPrimitive::TriangleStrip && count == 4;
        const bool small = picture && IsSmallPicture(*reinterpret_cast<const GfxVertex(*)[4]>(vertices));
        if (m_cutting && asked == GfxFilter::Linear && picture && !small) {
            const GfxRect sampled = PointSampledPixels(*reinterpret_cast<const GfxVertex(*)[4]>(vertices));
            if (!sampled.IsEmpty()) {
                m_state.filter = GfxFilter::Point;
                m_frameCuts.pointSampled += sampled.Area();
            }
        }
        DrawKept(primitive, vertices, count, small);
        m_state.filter = asked;
    }

    // Whether the picture covers so few pixels that sampling them point by
    // point, or drawing it in parts (DrawPictureInParts), could not spare
    // what finding out costs: such pictures, most of a frame's (glyphs,
    // the bands of swaying weed, sprites), are drawn as they come, which
    // gives the same pixels.
    bool IsSmallPicture(const GfxVertex (&vertices)[4]) const
    {
        if (!m_cutting) {
            return false;
        }
        const GfxRect bounds = GfxFrameRecord::BoundsOf(m_state, vertices, 4);
        // Less the pixel the bounds spare on every side, and the one that
        // rounding the edges outwards may add.
        const long long width = std::max(0, bounds.x1 - bounds.x0 - 3);
        const long long height = std::max(0, bounds.y1 - bounds.y0 - 3);
        return width * height <= kWorthCutting;
    }

    // The pixels of a linearly filtered picture that falls a texel to a
    // pixel on texel centres: sampled at the centres, the filter takes the
    // one texel a point sample takes. Empty for any other picture.
    GfxRect PointSampledPixels(const GfxVertex (&vertices)[4]) const
    {
        const TexelCoverage* coverage = m_state.texture != 0 ? CoverageOf(m_state.texture) : nullptr;
        if (coverage == nullptr || coverage->width <= 0 || coverage->height <= 0) {
            return GfxRect();
        }
        UprightPicture picture;
        const GfxRect clip = m_state.ViewportRect();
        if (!FindUprightPicture(vertices, m_state.world, m_state.projection, m_state.textureMatrix, clip.x0,
                clip.y0, m_state.viewport.width, m_state.viewport.height, coverage->width, coverage->height,
                picture)
            || !SamplesTexelCentres(picture)) {
            return GfxRect();
        }
        return CutPicture(picture, TexelCoverage {}, m_state.address, clip, false).shown;
    }

    void DrawKept(GfxPrimitive primitive, const GfxVertex* vertices, int count, bool small)
    {
        const size_t triangles = primitive == GfxPrimitive::TriangleStrip ? static_cast<size_t>(count) - 2
                                                                          : static_cast<size_t>(count) / 3;
        // A picture in parts keeps its vertices once for each of at most two
        // runs.
        if (!m_record.Fits(triangles * 3 * 2)) {
            Flush();
        }
        if (DepthTestSent() && m_state.depthWrite) {
            // Depth written from here on may fail later tests.
            m_depthBelowFar = true;
            m_depthUsed = true;
        }
        const bool picture = primitive == GfxPrimitive::TriangleStrip && count == 4;
        // Fragments that are all opaque and overwrite the screen (not added
        // to it) cover what was drawn under them.
        const bool opaque = m_cutting && (!m_state.blend || m_state.BlendsNormally())
            && OpaqueFragments(vertices, count);
        if (m_cutting && picture && !opaque && !small
            && DrawPictureInParts(*reinterpret_cast<const GfxVertex(*)[4]>(vertices))) {
            return;
        }
        const size_t index = m_record.AddTriangles(
            m_state, primitive, vertices, count, opaque, DepthTestSent(), {}, m_batchDraws);
        GfxRect covered;
        if (opaque && picture) {
            // An opaque picture covers what was drawn under it.
            covered = CoveredPixels(*reinterpret_cast<const GfxVertex(*)[4]>(vertices));
            if (m_state.BlendsNormally()) {
                m_frameCuts.unblended += covered.Area();
            }
            if (!DepthTestSent() && !m_depthUsed) {
                m_frameCuts.leftOut += Cover(covered, index);
            }
        }
        if (m_cutting && picture && covered.IsEmpty() && !DepthTestSent() && !m_depthUsed
            && (!m_state.blend || m_state.BlendsNormally())) {
            CoverByLevelQuad(*reinterpret_cast<const GfxVertex(*)[4]>(vertices), index);
        }
    }

    // A quad with level edges (a band of a rolled sheet) covers what lies
    // under its pixels that take opaque texels alone. A band alone is
    // mostly too thin to be worth a cover, so the bands drawn one above the
    // other in one run join into one cover, the rectangle their pixels
    // share, which is left out of the runs before them once the bands end:
    // covering as each band comes would cut those runs into a part for
    // every band.
    void CoverByLevelQuad(const GfxVertex (&vertices)[4], size_t index)
    {
        const GfxRect opaque = LevelQuadOpaquePixels(vertices);
        const GfxRect& last = m_levelChain.rect;
        if (!opaque.IsEmpty() && !last.IsEmpty() && m_levelChain.run == index
            && (opaque.y0 == last.y1 || opaque.y1 == last.y0)) {
            const GfxRect joined { std::max(opaque.x0, last.x0), std::min(opaque.y0, last.y0),
                std::min(opaque.x1, last.x1), std::max(opaque.y1, last.y1) };
            if (joined.Area() >= std::max(opaque.Area(), last.Area())) {
                m_levelChain.rect = joined;
                return;
            }
        }
        SettleLevelChain();
        if (!opaque.IsEmpty()) {
            m_levelChain = LevelChain { index, opaque };
        }
    }

    // The joined bands' cover left out of the runs before them.
    void SettleLevelChain()
    {
        if (m_levelChain.rect.IsEmpty()) {
            return;
        }
        const LevelChain chain = m_levelChain;
        m_levelChain = LevelChain {};
        m_frameCuts.leftOut += Cover(chain.rect, chain.run);
    }

    // The pixels of a quad with level edges that surely take opaque texels
    // alone, written as they are: none unless its vertices are opaque.
    GfxRect LevelQuadOpaquePixels(const GfxVertex (&vertices)[4]) const
    {
        const TexelCoverage* coverage = m_state.texture != 0 ? CoverageOf(m_state.texture) : nullptr;
        if (coverage == nullptr || coverage->opaque.IsEmpty() || !OpaqueVertices(vertices, 4)) {
            return GfxRect();
        }
        LevelQuad quad;
        const GfxRect clip = m_state.ViewportRect();
        if (!FindLevelQuad(vertices, m_state.world, m_state.projection, m_state.textureMatrix, clip.x0, clip.y0,
                m_state.viewport.width, m_state.viewport.height, coverage->width, coverage->height, quad)) {
            return GfxRect();
        }
        return OpaquePixelsOfLevelQuad(
            quad, *coverage, m_state.address, clip, m_state.filter == GfxFilter::Point);
    }

    // The pixels an upright picture surely covers; none for any other shape.
    GfxRect CoveredPixels(const GfxVertex (&vertices)[4]) const
    {
        UprightPicture picture;
        const GfxRect viewport = m_state.ViewportRect();
        if (!FindUprightPicture(vertices, m_state.world, m_state.projection, nullptr, viewport.x0, viewport.y0,
                m_state.viewport.width, m_state.viewport.height, 1, 1, picture)) {
            return GfxRect();
        }
        TexelCoverage all;
        all.width = 1;
        all.height = 1;
        all.opaque = all.shown = GfxRect { 0, 0, 1, 1 };
        return CutPicture(picture, all, GfxAddress::Clamp, viewport, false).opaque;
    }

    // The kept runs before `before` left out where the pixels are covered.
    long long Cover(const GfxRect& covered, size_t before)
    {
        if (m_depthUsed) {
            return 0;
        }
        WatchCover(covered);
        return m_record.Cover(covered, before);
    }

    // What a cover leaves of the window still uncovered since each watch.
    void WatchCover(const GfxRect& covered)
    {
        for (size_t i = 0; i < m_watchCount; ++i) {
            CoverWatch& watch = m_watches[i];
            if (watch.lost || watch.uncovered.empty()) {
                continue;
            }
            std::vector<GfxRect>& rest = m_watchRest;
            rest.clear();
            for (const GfxRect& part : watch.uncovered) {
                Subtract(part, covered, rest);
            }
            // Covers that leave the window in ever more pieces are not
            // followed: what they leave uncovered is not known.
            if (rest.size() > kMostUncoveredParts) {
                watch.lost = true;
                rest.clear();
            }
            watch.uncovered.swap(rest);
        }
    }

    int WatchWindowCover() override
    {
        // A cover of bands drawn before the watch begins does not count
        // for it.
        SettleLevelChain();
        if (!m_cutting || m_depthUsed || m_watchCount == kMostWatches) {
            return -1;
        }
        const std::vector<GfxRun>& runs = m_record.Runs();
        GfxRect window = m_record.Window();
        if (runs.empty() || runs.front().kind != GfxRun::Kind::Clear) {
            int width = 0;
            int height = 0;
            SDL_GL_GetDrawableSize(m_window, &width, &height);
            window = GfxRect { 0, 0, width, height };
        }
        CoverWatch& watch = m_watches[m_watchCount];
        watch.lost = false;
        watch.uncovered.assign(1, window);
        // Nothing but the frame's clear before it, all still to be sent:
        // the draws after it can be taken back.
        watch.takesBack = m_flushesOfFrame == 0 && runs.size() == 1 && runs.front().kind == GfxRun::Kind::Clear;
        if (watch.takesBack) {
            watch.clearColor = runs.front().clearColor;
            watch.clearDepth = runs.front().clearDepth;
            watch.state = m_state;
            watch.cuts = m_frameCuts;
            watch.depthBelowFar = m_depthBelowFar;
        }
        return static_cast<int>(m_watchCount++);
    }

    bool UncoveredSince(int id, std::vector<GfxRect>& uncovered) const override
    {
        if (id < 0 || static_cast<size_t>(id) >= m_watchCount || m_watches[id].lost) {
            return false;
        }
        uncovered.assign(m_watches[id].uncovered.begin(), m_watches[id].uncovered.end());
        return true;
    }

    bool CanTakeBackDrawsSince(int id) const override
    {
        return id >= 0 && static_cast<size_t>(id) < m_watchCount && m_watches[id].takesBack;
    }

    bool TakeBackDrawsSince(int id) override
    {
        if (!CanTakeBackDrawsSince(id)) {
            return false;
        }
        const CoverWatch watch = m_watches[id];
        m_watchCount = 0;
        m_keepWithin.clear();
        // The frame's clear again, alone: where the draws since went to the
        // driver already, it clears them away when the frame is sent.
        m_record.Clear();
        m_levelChain = LevelChain {};
        m_depthUsed = false;
        Clear(watch.clearColor, watch.clearDepth);
        m_state = watch.state;
        m_frameCuts = watch.cuts;
        m_depthBelowFar = watch.depthBelowFar;
        return true;
    }

    void KeepDrawsWithin(const std::vector<GfxRect>& region) override
    {
        m_keepWithin.assign(region.begin(), region.end());
    }

    // Triangles kept only where they may change pixels of m_keepWithin:
    // drawn in those parts alone, with no cut of their own, or not at all.
    void DrawWithin(GfxPrimitive primitive, const GfxVertex* vertices, int count)
    {
        const GfxRect bounds = GfxFrameRecord::BoundsOf(m_state, vertices, static_cast<size_t>(count));
        m_scratchParts.clear();
        for (const GfxRect& part : m_keepWithin) {
            const GfxRect kept = part.Intersect(bounds);
            if (!kept.IsEmpty()) {
                m_scratchParts.push_back(kept);
            }
        }
        if (m_scratchParts.empty()) {
            return;
        }
        const size_t triangles = primitive == GfxPrimitive::TriangleStrip ? static_cast<size_t>(count) - 2
                                                                          : static_cast<size_t>(count) / 3;
        if (!m_record.Fits(triangles * 3)) {
            Flush();
        }
        if (DepthTestSent() && m_state.depthWrite) {
            m_depthBelowFar = true;
            m_depthUsed = true;
        }
        m_record.AddTriangles(m_state, primitive, vertices, count, false, DepthTestSent(), m_scratchParts, false);
    }

    // A large upright picture of a texture that is opaque or transparent in
    // part, drawn in parts with the scissor test: its opaque pixels without
    // blending, the rest of the pixels it may change as asked, none of the
    // pixels that take only transparent texels. False when it is drawn whole.
    bool DrawPictureInParts(const GfxVertex (&vertices)[4])
    {
        const TexelCoverage* coverage = m_state.texture != 0 ? CoverageOf(m_state.texture) : nullptr;
        if (coverage == nullptr || coverage->width <= 0) {
            return false;
        }
        // Fragments of alpha 0 change nothing under the alpha test, or when
        // blending takes the source by its alpha.
        const bool hidesTransparent = (m_state.alphaTest && m_state.alphaReference >= 1)
            || (m_state.blend && m_state.source == GfxBlendFactor::SrcAlpha);
        const bool mayWriteOpaque = OpaqueSparesWork() && OpaqueVertices(vertices, 4);
        if (!hidesTransparent && !mayWriteOpaque) {
            return false;
        }
        UprightPicture picture;
        const GfxRect clip = m_state.ViewportRect();
        if (!FindUprightPicture(vertices, m_state.world, m_state.projection, m_state.textureMatrix, clip.x0,
                clip.y0, m_state.viewport.width, m_state.viewport.height, coverage->width, coverage->height,
                picture)) {
            return false;
        }
        // A picture sampled at texel centres is point sampled (Draw): each
        // pixel takes one texel, and its edges are opaque where those are.
        const bool pointSampled = m_state.filter == GfxFilter::Point;
        const PictureCuts whole = CutPicture(picture, TexelCoverage {}, m_state.address, clip, false, pointSampled);
        PictureCuts cuts = CutPicture(picture, *coverage, m_state.address, clip, hidesTransparent, pointSampled);
        if (!mayWriteOpaque) {
            cuts.opaque = GfxRect();
        }
        FindMoreCovers(picture, *coverage, clip, pointSampled, mayWriteOpaque);
        if (DrawPictureInCells(vertices, picture, *coverage, whole.shown, cuts, hidesTransparent, mayWriteOpaque)) {
            return true;
        }
        if (whole.shown.Area() - cuts.shown.Area() < kWorthCutting && cuts.opaque.Area() < kWorthCutting
            && AreaOf(m_moreCovers) < kWorthCutting) {
            return false;
        }
        m_frameCuts.leftOut += whole.shown.Area() - cuts.shown.Area();
        const bool depthTest = DepthTestSent();
        size_t index = m_record.RunCount();
        if (!cuts.opaque.IsEmpty()) {
            m_scratchParts.assign(1, cuts.opaque);
            index = m_record.AddTriangles(
                m_state, GfxPrimitive::TriangleStrip, vertices, 4, true, depthTest, m_scratchParts, false);
            if (m_state.BlendsNormally()) {
                m_frameCuts.unblended += cuts.opaque.Area();
            }
        }
        std::vector<GfxRect>& rest = m_scratchParts;
        rest.clear();
        Subtract(cuts.shown, cuts.opaque, rest);
        if (!rest.empty()) {
            m_record.AddTriangles(m_state, GfxPrimitive::TriangleStrip, vertices, 4, false, depthTest, rest, false);
        }
        if (!depthTest) {
            if (!cuts.opaque.IsEmpty()) {
                m_frameCuts.leftOut += Cover(cuts.opaque, index);
            }
            CoverMore(index);
        }
        return true;
    }

    // The pixels of the texture's further opaque parts that the picture
    // surely covers, as CutPicture finds those of its largest; none unless
    // it writes its opaque texels as they are.
    void FindMoreCovers(const UprightPicture& picture, const TexelCoverage& coverage, const GfxRect& clip,
        bool pointSampled, bool mayWriteOpaque)
    {
        m_moreCovers.clear();
        if (!mayWriteOpaque) {
            return;
        }
        TexelCoverage part;
        part.width = coverage.width;
        part.height = coverage.height;
        part.shown = coverage.shown;
        for (int k = 0; k < coverage.moreOpaqueCount; ++k) {
            part.opaque = coverage.moreOpaque[k];
            const GfxRect covered = CutPicture(picture, part, m_state.address, clip, false, pointSampled).opaque;
            if (!covered.IsEmpty()) {
                m_moreCovers.push_back(covered);
            }
        }
    }

    // The kept runs before `before` left out under m_moreCovers. Drawn
    // blended with the rest of the picture, opaque texels still write
    // themselves as they are.
    void CoverMore(size_t before)
    {
        for (const GfxRect& covered : m_moreCovers) {
            m_frameCuts.leftOut += Cover(covered, before);
        }
    }

    // A large picture of a texture with cells, drawn by its cells: none of
    // the pixels whose cells show nothing, the pixels of opaque cells (and of
    // its largest opaque rectangle) without blending over what they cover,
    // the rest as asked. False when that costs the driver more than drawing
    // it by its single rectangles (`cuts`). `touched`: all the pixels it
    // touches inside the viewport.
    bool DrawPictureInCells(const GfxVertex (&vertices)[4], const UprightPicture& picture,
        const TexelCoverage& coverage, const GfxRect& touched, const PictureCuts& cuts, bool hidesTransparent,
        bool mayWriteOpaque)
    {
        if (coverage.cells.empty() || cuts.shown.Area() < kLeastCelledPicture
            || !CutPictureInCells(picture, coverage, m_state.address, m_state.ViewportRect(), hidesTransparent,
                mayWriteOpaque, m_cellOpaque, m_cellRest)) {
            return false;
        }
        // The largest opaque rectangle keeps its pixels' precision, finer
        // than the cells' with their rings: the cells' parts go round it.
        if (!cuts.opaque.IsEmpty()) {
            for (std::vector<GfxRect>* list : { &m_cellOpaque, &m_cellRest }) {
                m_scratchParts.clear();
                for (const GfxRect& part : *list) {
                    Subtract(part, cuts.opaque, m_scratchParts);
                }
                list->swap(m_scratchParts);
            }
            m_cellOpaque.push_back(cuts.opaque);
        }
        if (m_cellOpaque.size() + m_cellRest.size() > kMostCellParts) {
            return false;
        }
        const long long opaqueArea = AreaOf(m_cellOpaque);
        const long long restArea = AreaOf(m_cellRest);
        // What the driver spends, in blended pixels: an opaque one costs
        // about half as much, and a call of its own as much as kWorthCutting.
        const long long byRectangles = (cuts.shown.Area() - cuts.opaque.Area()) + cuts.opaque.Area() / 2
            + kWorthCutting * (1 + (cuts.opaque.IsEmpty() ? 0 : 4));
        const long long byCells = restArea + opaqueArea / 2
            + kWorthCutting * static_cast<long long>(m_cellOpaque.size() + m_cellRest.size());
        if (byCells >= byRectangles) {
            return false;
        }
        m_frameCuts.leftOut += touched.Area() - opaqueArea - restArea;
        const bool depthTest = DepthTestSent();
        size_t index = m_record.RunCount();
        if (!m_cellOpaque.empty()) {
            index = m_record.AddTriangles(
                m_state, GfxPrimitive::TriangleStrip, vertices, 4, true, depthTest, m_cellOpaque, false);
            if (m_state.BlendsNormally()) {
                m_frameCuts.unblended += opaqueArea;
            }
        }
        if (!m_cellRest.empty()) {
            m_record.AddTriangles(
                m_state, GfxPrimitive::TriangleStrip, vertices, 4, false, depthTest, m_cellRest, false);
        }
        if (!depthTest) {
            // The largest rectangle first (the last part): it leaves out
            // whole the runs under it, which the cells' smaller ones would
            // cut into more parts than they are worth.
            for (auto part = m_cellOpaque.rbegin(); part != m_cellOpaque.rend(); ++part) {
                m_frameCuts.leftOut += Cover(*part, index);
            }
            CoverMore(index);
        }
        return true;
    }

    void FlushIfKeptDrawsUse(GfxTexture texture)
    {
        for (const GfxDrawState& state : m_record.States()) {
            if (state.texture == texture) {
                Flush();
                return;
            }
        }
    }

    // Sends the kept runs to the driver, each with its states. With the
    // cuts on, a frame sent at once is compared with the last one: one that
    // draws what the last one drew but in a few places is drawn only there,
    // over the copy; one that draws it all alike is not drawn.
    void Flush()
    {
        SettleLevelChain();
        if (m_record.IsEmpty()) {
            return;
        }
        if (WindowGone()) {
            m_record.Clear();
            return;
        }
        ShowPendingFrame();
        const bool whole = m_cutting && !m_depthUsed && m_flushesOfFrame == 0;
        const bool keeps = whole && PrepareKeptFrame();
        ++m_flushesOfFrame;
        // Where the frame is drawn; empty: everywhere.
        std::vector<GfxRect>& limits = m_limits;
        limits.clear();
        bool shownInParts = false;
        if (keeps && m_lastFrameComparable && StartsWithClear(m_record) && StartsWithClear(m_lastFrame)) {
            const long long drawn = m_record.DrawnPixels();
            const KeepingCheck check(*this, drawn);
            m_record.DamageSince(m_lastFrame, limits, &check);
            long long redrawn = 0;
            for (const GfxRect& limit : limits) {
                redrawn += limit.Area();
            }
            const long long window = static_cast<long long>(m_keptWidth) * m_keptHeight;
            m_frameCuts.changed = std::min(redrawn, window);
            if (limits.empty() && m_lastFrameKept) {
                // Its pixels are the copy's; they go onto the window when
                // the window is read or shown anew.
                m_frameCuts.kept += window;
                m_restorePending = true;
                shownInParts = true;
            } else if (KeepingPays(limits, redrawn, drawn)) {
                if (m_lastFrameKept) {
                    shownInParts = true;
                    m_frameCuts.kept += window - std::min(redrawn, window);
                    // After a swap the back buffer's pixels are not
                    // defined: the last frame's come back from the copy.
                    PutCopyBack();
                    SendRuns(limits);
                    if (m_checking) {
                        CheckAgainstWhole();
                    }
                    for (const GfxRect& limit : limits) {
                        Copy(limit.Intersect(GfxRect { 0, 0, m_keptWidth, m_keptHeight }));
                    }
                } else {
                    SendRuns(NoLimits());
                    Copy(GfxRect { 0, 0, m_keptWidth, m_keptHeight });
                }
                m_restorePending = false;
                m_lastFrameKept = true;
                m_keptIsShown = false;
            } else {
                // Changed nearly all over: drawn whole, without a copy, and
                // swapped as it would be without any.
                m_swapFrame = true;
                SendRuns(NoLimits());
                m_restorePending = false;
                m_lastFrameKept = false;
                m_keptIsShown = false;
            }
        } else {
            int width = 0;
            int height = 0;
            SDL_GL_GetDrawableSize(m_window, &width, &height);
            m_frameCuts.changed = static_cast<long long>(width) * height;
            // A frame that does not clear the window first draws over it.
            RestorePending();
            SendRuns(limits);
            if (keeps) {
                Copy(GfxRect { 0, 0, m_keptWidth, m_keptHeight });
            }
            // The copy holds the frame's pixels as if drawn whole only when
            // the frame is sent at once; a later part of it is not kept.
            m_lastFrameKept = keeps;
            m_keptIsShown = false;
        }
        m_lastFrameComparable = keeps;
        m_frameCuts.keptOnWindow = keeps && m_onWindow;
        // Shown in parts only when it was drawn so at once.
        if (!m_showWhole && shownInParts && m_flushesOfFrame == 1) {
            m_shownParts.assign(limits.begin(), limits.end());
        } else {
            m_showWhole = true;
        }
        if (keeps) {
            m_record.Swap(m_lastFrame);
        }
        m_record.Clear();
    }

    // The frame just drawn over the copy, read, then drawn whole over it and
    // read again: the pixels that differ are counted. The window is left
    // with the frame drawn whole.
    void CheckAgainstWhole()
    {
        const size_t bytes = static_cast<size_t>(m_keptWidth) * m_keptHeight * 4;
        m_checkKept.resize(bytes);
        m_checkWhole.resize(bytes);
        glReadPixels(0, 0, m_keptWidth, m_keptHeight, GL_BGRA, GL_UNSIGNED_BYTE, m_checkKept.data());
        // Not NoLimits(): the frame's own limits are still to be saved.
        const std::vector<GfxRect> everywhere;
        SendRuns(everywhere);
        glReadPixels(0, 0, m_keptWidth, m_keptHeight, GL_BGRA, GL_UNSIGNED_BYTE, m_checkWhole.data());
        long long differing = 0;
        for (size_t i = 0; i < bytes; i += 4) {
            differing += std::memcmp(&m_checkKept[i], &m_checkWhole[i], 4) != 0 ? 1 : 0;
        }
        m_frameCuts.checked = true;
        m_frameCuts.mismatched += differing;
        if (differing > 0) {
            // The copy takes the frame drawn whole.
            Copy(GfxRect { 0, 0, m_keptWidth, m_keptHeight });
        }
    }

    const std::vector<GfxRect>& NoLimits()
    {
        m_limits.clear();
        return m_limits;
    }

    // A frame whose first run clears the window draws the same pixels
    // whatever the window held before.
    static bool StartsWithClear(const GfxFrameRecord& record)
    {
        return !record.IsEmpty() && record.Runs().front().kind == GfxRun::Kind::Clear;
    }

    // The runs, drawn only inside the limits when there are any.
    void SendRuns(const std::vector<GfxRect>& limits)
    {
        BindArrayBuffer(0);
        SetPointers(reinterpret_cast<uintptr_t>(m_record.Vertices().data()));
        const std::vector<GfxDrawState>& states = m_record.States();
        const std::vector<GfxRun>& runs = m_record.Runs();
        std::vector<GfxRect>& regions = m_regions;
        for (size_t index = 0; index < runs.size(); ++index) {
            const GfxRun& run = runs[index];
            if (run.kind == GfxRun::Kind::Clear) {
                SendClear(run, limits);
                continue;
            }
            if (run.dead) {
                continue;
            }
            if (run.depthTest) {
                SendPendingDepthClear();
            }
            if (limits.empty() && run.parts.empty()) {
                SendStates(states[run.state], run);
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
                ++m_drawCalls;
                continue;
            }
            if (run.parts.empty()) {
                m_scratchParts.assign(1, m_record.Bounds(index));
            }
            Regions(run.parts.empty() ? m_scratchParts : run.parts, limits, regions);
            if (regions.empty()) {
                continue;
            }
            SendStates(states[run.state], run);
            glEnable(GL_SCISSOR_TEST);
            for (const GfxRect& region : regions) {
                glScissor(region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0);
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
                ++m_drawCalls;
            }
            glDisable(GL_SCISSOR_TEST);
        }
    }

    // The parts inside the limits (all of them when there are none).
    static void Regions(const std::vector<GfxRect>& parts, const std::vector<GfxRect>& limits,
        std::vector<GfxRect>& regions)
    {
        regions.clear();
        for (const GfxRect& part : parts) {
            if (limits.empty()) {
                regions.push_back(part);
                continue;
            }
            for (const GfxRect& limit : limits) {
                const GfxRect region = part.Intersect(limit);
                if (!region.IsEmpty()) {
                    regions.push_back(region);
                }
            }
        }
    }

    // The clear's colour goes to the window at once; its depth only when a
    // draw first tests depth (SendPendingDepthClear): most frames never
    // do, and clearing the depth buffer of the whole window cost a software
    // renderer about as much as clearing its colour, every frame. A clear
    // covered by later draws still clears depth for the draws after it. The
    // frame drawn off the window has no depth, being drawn there only while
    // depth is unused.
    void SendClear(const GfxRun& run, const std::vector<GfxRect>& limits)
    {
        if (!m_clearColorKnown || m_clearColorSent != run.clearColor) {
            m_clearColorKnown = true;
            m_clearColorSent = run.clearColor;
            GLfloat color[4];
            ArgbToFloats(run.clearColor, color);
            glClearColor(color[0], color[1], color[2], color[3]);
        }
        m_depthClearPending = true;
        m_pendingClearDepth = run.clearDepth;
        if (!limits.empty()) {
            std::vector<GfxRect>& regions = m_regions;
            regions.clear();
            if (!run.dead) {
                Regions(run.parts.empty() ? limits : run.parts, limits, regions);
            }
            glEnable(GL_SCISSOR_TEST);
            for (const GfxRect& region : regions) {
                glScissor(region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            glDisable(GL_SCISSOR_TEST);
        } else if (!run.dead && !run.parts.empty()) {
            glEnable(GL_SCISSOR_TEST);
            for (const GfxRect& part : run.parts) {
                glScissor(part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            glDisable(GL_SCISSOR_TEST);
        } else if (!run.dead) {
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }

    // The depth of the last clear, before the first draw after it that
    // tests depth; with the scissor test off.
    void SendPendingDepthClear()
    {
        if (!m_depthClearPending) {
            return;
        }
        m_depthClearPending = false;
        glClearDepth(m_pendingClearDepth);
        // A clear writes depth whatever the depth-write state says.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthMask(m_sent.depthWrite ? GL_TRUE : GL_FALSE);
    }

    // Where the frame is kept: in the back buffer where frames are shown in
    // parts, else in a copy made (or made again) at the window's size;
    // false when the driver offers neither.
    bool PrepareKeptFrame()
    {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        if (width <= 0 || height <= 0) {
            return false;
        }
        // A window made again has a new surface, which holds nothing of the
        // frames before.
        const bool onWindow = ShowsInParts();
        const uintptr_t surface = onWindow ? CurrentWindowSurface() : 0;
        if (onWindow != m_onWindow || surface != m_keptSurface || width != m_keptWidth || height != m_keptHeight) {
            m_lastFrameKept = false;
            m_sizeChanged = true;
        }
        m_onWindow = onWindow;
        m_keptSurface = surface;
        m_keptWidth = width;
        m_keptHeight = height;
        if (onWindow) {
            // The copy is not needed while the back buffer keeps the frames.
            if (m_frame.buffer != 0) {
                m_frame.Release();
            }
            return true;
        }
        if (!m_frame.Load()) {
            return false;
        }
        if (m_frame.buffer != 0 && m_frame.width == width && m_frame.height == height) {
            return true;
        }
        m_frame.Release();
        m_lastFrameKept = false;
        if (!m_frame.Make(width, height, m_boundTexture)) {
            m_frame.Release();
            m_frame.unavailable = true;
            return false;
        }
        return true;
    }

    // The last frame drawn with the texture's old texels is no longer
    // what the same draws would draw.
    void ForgetKeptFrameIfItUses(GfxTexture texture)
    {
        for (const GfxDrawState& state : m_lastFrame.States()) {
            if (state.texture == texture) {
                m_lastFrameKept = false;
                m_lastFrameComparable = false;
                return;
            }
        }
    }

    // The copy put onto the window, where a frame that repeated it left it
    // (a window that keeps its pixels holds it still).
    void RestorePending()
    {
        if (m_restorePending) {
            PutCopyBack();
        }
        m_restorePending = false;
    }

    // A window destroyed from outside, or whose display is gone, is drawn
    // on no more: the driver would size the frame from a window that is not
    // there. Asked once a frame, before its first draws reach the driver
    // (the driver asks the window's size then); once gone, always gone.
    bool WindowGone()
    {
        if (!m_windowGone && m_flushesOfFrame == 0 && m_window != nullptr && !CanDrawOn(m_window)) {
            m_windowGone = true;
        }
        return m_windowGone;
    }

    // Whether frames are shown by copying the parts that changed onto the
    // window, the back buffer keeping each frame.
    bool ShowsInParts() const { return m_showsInParts && m_keepingOnWindow; }

    // The frame put on the window: where it changed (the whole window when
    // the window system asked for its pixels again), or by a swap. A window
    // of a new size is swapped once, which has the driver size its back
    // buffer anew, and so is a frame that changed nearly all over; the next
    // frame is drawn whole.
    void Show(bool whole)
    {
        if (ShowsInParts() && !m_sizeChanged && !m_swapFrame) {
            if (whole || m_showWhole) {
                int width = 0;
                int height = 0;
                SDL_GL_GetDrawableSize(m_window, &width, &height);
                m_shownParts.assign(1, GfxRect { 0, 0, width, height });
            }
            if (ShowFrameParts(m_shownParts)) {
                return;
            }
        }
        if (m_sizeChanged) {
            ForgetWindowSize();
        }
        m_sizeChanged = false;
        SDL_GL_SwapWindow(m_window);
        if (m_onWindow) {
            m_lastFrameKept = false;
        }
    }

    // A frame that comes too late for the display's pace (the pacer has no
    // time to wait) is shown by copies made when the next frame first
    // draws, or before the thread waits for messages: the driver renders
    // it meanwhile, while the next frame is updated and recorded, and the
    // copies, which wait for that rendering and for the window system,
    // cost the next frame less. Only where frames are copied onto the
    // window (a swap would leave the back buffer undefined for the next
    // frame drawn over it) and paced; each frame is shown once, whole.
    bool ShowLater(bool whole)
    {
        if (!ShowsInParts() || m_sizeChanged || m_swapFrame || !m_displayShown || m_pacer.GetRate() <= 0
            || m_pacer.WouldWait()) {
            return false;
        }
        m_pendingWhole = whole || m_showWhole;
        m_pendingParts.swap(m_shownParts);
        m_showPending = true;
        // The driver starts rendering what it was given.
        glFlush();
        SetPendingFrameShow(&GLDevice::ShowPendingOf, this);
        return true;
    }

    static void ShowPendingOf(void* device)
    {
        GLDevice* self = static_cast<GLDevice*>(device);
        // Only on the thread that holds the context.
        if (SDL_GL_GetCurrentContext() == self->m_context) {
            self->ShowPendingFrame();
        }
    }

    // The frame left to be shown, before anything is drawn over it.
    void ShowPendingFrame()
    {
        if (!m_showPending) {
            return;
        }
        m_showPending = false;
        SetPendingFrameShow(nullptr, nullptr);
        if (m_windowGone) {
            m_pendingParts.clear();
            return;
        }
        if (m_pendingWhole) {
            int width = 0;
            int height = 0;
            SDL_GL_GetDrawableSize(m_window, &width, &height);
            m_pendingParts.assign(1, GfxRect { 0, 0, width, height });
        }
        if (!ShowFrameParts(m_pendingParts)) {
            // Refused (the window was resized): swapped, which has the
            // driver size the back buffer anew; the next frame is drawn
            // whole.
            ForgetWindowSize();
            SDL_GL_SwapWindow(m_window);
            m_lastFrameKept = false;
            m_keptIsShown = false;
        }
        m_pendingParts.clear();
    }

    // The kept frame put back, unless the back buffer holds it.
    void PutCopyBack()
    {
        if (!m_onWindow && m_frame.buffer != 0) {
            m_frame.Restore();
        }
    }

    // The window's pixels of the rectangle kept, unless the back buffer
    // keeps them itself.
    void Copy(const GfxRect& r)
    {
        if (!m_onWindow && m_frame.buffer != 0) {
            m_frame.Save(r);
        }
    }

    // Whether drawing a frame only where it differs is worth what it costs
    // besides: a run is sent once for each of the rectangles it meets, and
    // the driver sets up its triangles each time (about kTriangleCost
    // pixels' shading each); over a copy, the copy is put back and what was
    // drawn saved (about a pixel's shading each). It pays when the pixels
    // it spares outnumber them; over a copy, also whenever it differs in
    // less than half the window and the triangles sent again cost less.
    // `drawn`: the pixels the frame draws whole (GfxFrameRecord::DrawnPixels).
    bool KeepingPays(const std::vector<GfxRect>& limits, long long redrawn, long long drawn) const
    {
        const long long window = static_cast<long long>(m_keptWidth) * m_keptHeight;
        const double share = window > 0 ? static_cast<double>(std::min(redrawn, window)) / window : 1.0;
        const double spared = static_cast<double>(drawn) * (1.0 - share);
        const double setUpAgain = kTriangleCost * static_cast<double>(TrianglesSentAgain(limits));
        if (m_onWindow) {
            return spared > setUpAgain;
        }
        if (2 * redrawn < window && setUpAgain < static_cast<double>(window)) {
            return true;
        }
        return spared > static_cast<double>(window + redrawn) + setUpAgain;
    }

    // Stops the comparison of a frame with the last as soon as the damage
    // found so far makes drawing it only there cost more than it spares:
    // when everything moves, the frame is drawn whole at about the cost
    // of drawing it without any comparison.
    class KeepingCheck : public GfxFrameRecord::DamageCheck {
    public:
        KeepingCheck(const GLDevice& device, long long drawn)
            : m_device(device)
            , m_drawn(drawn)
        {
        }

        bool StillPays(const std::vector<GfxRect>& damage) const override
        {
            return m_device.KeepingPays(damage, AreaOf(damage), m_drawn);
        }

    private:
        const GLDevice& m_device;
        long long m_drawn;
    };

    // The triangles sent more than once when the frame is drawn only inside
    // the rectangles: each run's for each rectangle its bounds meet beyond
    // the first.
    long long TrianglesSentAgain(const std::vector<GfxRect>& limits) const
    {
        long long again = 0;
        const std::vector<GfxRun>& runs = m_record.Runs();
        for (size_t index = 0; index < runs.size(); ++index) {
            const GfxRun& run = runs[index];
            if (run.kind != GfxRun::Kind::Triangles || run.dead) {
                continue;
            }
            const GfxRect bounds = m_record.Bounds(index);
            long long met = 0;
            for (const GfxRect& limit : limits) {
                met += bounds.Intersect(limit).IsEmpty() ? 0 : 1;
            }
            if (met > 1) {
                again += static_cast<long long>(run.count / 3) * (met - 1);
            }
        }
        return again;
    }

    // Window events that leave the window's pixels to be drawn again (in the
    // thread that pumps the events).
    static int WatchWindow(void* device, SDL_Event* event)
    {
        GLDevice* self = static_cast<GLDevice*>(device);
        if (event->type != SDL_WINDOWEVENT || event->window.windowID != self->m_windowId) {
            return 0;
        }
        switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            self->m_windowAsks = true;
            break;
        default:
            break;
        }
        return 0;
    }

    void SendStates(const GfxDrawState& state, const GfxRun& run)
    {
        SendCapability(kCulling, GL_CULL_FACE, state.culling);
        SendCapability(kLighting, GL_LIGHTING, state.lighting);
        SendCapability(kFog, GL_FOG, state.fog);
        const float* world = state.world;
        const float* projection = state.projection;
        GfxEyeFog eyeFog {};
        if (state.fog) {
            eyeFog = TableFogInEyeSpace(state.world, state.projection, state.viewport.minZ, state.viewport.maxZ,
                state.fogStart, state.fogEnd);
            world = eyeFog.world;
            projection = eyeFog.projection;
        }
        if (state.fog && (!m_sent.fogKnown || m_sent.fogStart != eyeFog.start || m_sent.fogEnd != eyeFog.end
                             || m_sent.fogColor != state.fogColor)) {
            m_sent.fogKnown = true;
            m_sent.fogStart = eyeFog.start;
            m_sent.fogEnd = eyeFog.end;
            m_sent.fogColor = state.fogColor;
            GLfloat color[4];
            ArgbToFloats(state.fogColor, color);
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogf(GL_FOG_START, eyeFog.start);
            glFogf(GL_FOG_END, eyeFog.end);
            glFogfv(GL_FOG_COLOR, color);
        }
        // An opaque run is sent without blending and the alpha test.
        SendCapability(kBlend, GL_BLEND, state.blend && !(run.opaque && state.BlendsNormally()));
        if (state.blend && (!m_sent.factorsKnown || m_sent.source != state.source
                               || m_sent.destination != state.destination)) {
            m_sent.factorsKnown = true;
            m_sent.source = state.source;
            m_sent.destination = state.destination;
            glBlendFunc(ToGL(state.source), ToGL(state.destination));
        }
        SendCapability(kAlphaTest, GL_ALPHA_TEST, state.alphaTest && !run.opaque);
        if (state.alphaTest && m_sent.alphaReference != state.alphaReference) {
            m_sent.alphaReference = state.alphaReference;
            // The reference as a byte value; some drivers compare in bytes, so
            // a reference between two byte values would not be honoured.
            glAlphaFunc(GL_GEQUAL, static_cast<float>(state.alphaReference) / 255.0f);
        }
        SendCapability(kDepthTest, GL_DEPTH_TEST, run.depthTest);
        if (!m_sent.depthWriteKnown || m_sent.depthWrite != state.depthWrite) {
            m_sent.depthWriteKnown = true;
            m_sent.depthWrite = state.depthWrite;
            glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
        }
        if (!m_sent.viewportKnown || !(m_sent.viewport == state.viewport)
            || m_sent.viewportBottom != state.viewportBottom) {
            m_sent.viewportKnown = true;
            m_sent.viewport = state.viewport;
            m_sent.viewportBottom = state.viewportBottom;
            glViewport(state.viewport.x, state.viewportBottom, state.viewport.width, state.viewport.height);
            glDepthRange(state.viewport.minZ, state.viewport.maxZ);
        }
        SendMatrix(GfxTransform::World, world);
        SendMatrix(GfxTransform::Projection, projection);
        SendMatrix(GfxTransform::Texture, state.textureMatrix);
        SendTexture(state);
    }

    void SendMatrix(GfxTransform which, const float* matrix16)
    {
        const int slot = static_cast<int>(which);
        if (m_sent.matricesKnown[slot] && std::memcmp(m_sent.matrices[slot], matrix16, 16 * sizeof(float)) == 0) {
            return;
        }
        m_sent.matricesKnown[slot] = true;
        std::memcpy(m_sent.matrices[slot], matrix16, 16 * sizeof(float));
        float converted[16];
        switch (which) {
        case GfxTransform::World:
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(matrix16);
            break;
        case GfxTransform::Projection:
            RemapProjectionDepth(matrix16, converted);
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(converted);
            break;
        case GfxTransform::Texture:
            TextureMatrixToGL(matrix16, converted);
            glMatrixMode(GL_TEXTURE);
            glLoadMatrixf(converted);
            break;
        }
    }

    // The texture with the stage's sampling states: OpenGL keeps them per
    // texture, so they are copied onto the texture whenever it is drawn with.
    void SendTexture(const GfxDrawState& state)
    {
        const Known enabled = state.texture != 0 ? Known::On : Known::Off;
        if (m_textureEnabled != enabled) {
            m_textureEnabled = enabled;
            if (state.texture != 0) {
                glEnable(GL_TEXTURE_2D);
            } else {
                glDisable(GL_TEXTURE_2D);
            }
        }
        if (m_boundTexture != state.texture) {
            m_boundTexture = state.texture;
            glBindTexture(GL_TEXTURE_2D, state.texture);
        }
        if (state.texture != 0) {
            TextureParams& params = m_textures[state.texture];
            if (params.filterSent == Known::Unknown || params.filter != state.filter
                || params.address != state.address) {
                const GLint filter = state.filter == GfxFilter::Linear ? GL_LINEAR : GL_NEAREST;
                const GLint address = state.address == GfxAddress::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, address);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, address);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
                params.filterSent = Known::On;
                params.filter = state.filter;
                params.address = state.address;
            }
        }
        if (m_sent.colorOpKnown && m_sent.colorOp == state.colorOp) {
            return;
        }
        m_sent.colorOpKnown = true;
        m_sent.colorOp = state.colorOp;
        switch (state.colorOp) {
        case GfxColorOp::Modulate:
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            return;
        case GfxColorOp::Add:
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
            break;
        case GfxColorOp::VertexColorAlpha:
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PRIMARY_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
            break;
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    }

    void SendCapability(Capability which, GLenum capability, bool enabled)
    {
        const Known wanted = enabled ? Known::On : Known::Off;
        if (m_sent.capabilities[which] == wanted) {
            return;
        }
        m_sent.capabilities[which] = wanted;
        if (enabled) {
            glEnable(capability);
        } else {
            glDisable(capability);
        }
    }

    void ApplyPresentation(const GfxPresentParameters& params)
    {
        // Not every driver lets the swap interval change, and not every one
        // that lets it waits for the retrace: frames shown on a display are
        // paced to its refresh rate as well. Off-screen nobody sees them.
        SDL_GL_SetSwapInterval(params.immediate ? 0 : 1);
        m_displayShown = IsDisplayShown();
        // A full screen is paced to the display even when it does not wait
        // for the retrace: unpaced, it drew as many frames as the processor
        // allowed, two cores' worth for an idle screen. A window that does
        // not wait (a benchmark's) is not paced.
        const bool unpaced = params.immediate && params.windowed;
        m_pacer.SetRate(unpaced || !m_displayShown ? 0 : DisplayRefreshRate(m_window));
    }

    void BindArrayBuffer(GLuint buffer)
    {
        if (m_boundBuffer != buffer) {
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            m_boundBuffer = buffer;
        }
    }

    // base is the address of the first vertex in memory.
    static void SetPointers(uintptr_t base)
    {
        const GLsizei stride = sizeof(GfxVertex);
        glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(base + offsetof(GfxVertex, x)));
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride,
                       reinterpret_cast<const void*>(base + offsetof(GfxVertex, color)));
        glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(base + offsetof(GfxVertex, u)));
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    const bool m_batchDraws;
    GfxFrameRecord m_record { kVertexLimit };
    // The states the next draw is made with.
    GfxDrawState m_state;
    Sent m_sent;
    Known m_textureEnabled = Known::Unknown;
    GLuint m_boundTexture = 0;
    GLuint m_boundBuffer = 0;
    bool m_clearColorKnown = false;
    uint32_t m_clearColorSent = 0;
    // The last clear's depth, not sent yet: the depth buffer takes it
    // before the first draw that tests depth.
    bool m_depthClearPending = false;
    float m_pendingClearDepth = 1.0f;
    bool m_cutting = true;
    bool m_checking = false;
    std::vector<uint8_t> m_checkKept;
    std::vector<uint8_t> m_checkWhole;
    KeptFrameBuffer m_frame;
    // Whether frames may be shown in parts, whether the driver can, and
    // whether the last kept frame was so (in the back buffer of the
    // surface); the size it was kept at.
    bool m_keepingOnWindow = true;
    // The driver's setting up of a triangle for a draw, in pixels shaded in
    // the same time (a software renderer's: about 1 us against 8 ns).
    static constexpr double kTriangleCost = 128.0;
    bool m_showsInParts = false;
    bool m_onWindow = false;
    uintptr_t m_keptSurface = 0;
    // What the frame changed of the one shown before: the parts, or all.
    std::vector<GfxRect> m_shownParts;
    bool m_showWhole = false;
    // The window's size or surface changed since the last frame shown.
    bool m_sizeChanged = false;
    // The frame changed nearly all over and is swapped whole.
    bool m_swapFrame = false;
    int m_keptWidth = 0;
    int m_keptHeight = 0;
    // The last frame sent, whose pixels the frame buffer holds when kept.
    GfxFrameRecord m_lastFrame { kVertexLimit };
    bool m_lastFrameKept = false;
    // The last frame was sent at once, with the textures it drew as they
    // are now: the next frame may be compared with it.
    bool m_lastFrameComparable = false;
    // The last frame repeated the copy and was not drawn on the window.
    bool m_restorePending = false;
    // The window shows the copy's pixels.
    bool m_keptIsShown = false;
    // The window system wants the window's pixels again.
    std::atomic<bool> m_windowAsks { false };
    Uint32 m_windowId = 0;
    // Lists of rectangles a frame is sent with, kept from frame to frame so
    // that a steady frame allocates nothing here.
    std::vector<GfxRect> m_limits;
    std::vector<GfxRect> m_regions;
    std::vector<GfxRect> m_scratchParts;
    // A picture's parts by its cells: opaque, and the rest it draws.
    std::vector<GfxRect> m_cellOpaque;
    std::vector<GfxRect> m_cellRest;
    // The pixels a picture surely covers with its texture's further opaque
    // parts (TexelCoverage::moreOpaque).
    std::vector<GfxRect> m_moreCovers;
    // The cover of the last quad with level edges and of the bands below or
    // above it that it joins (CoverByLevelQuad), not yet left out of the
    // runs before theirs, and the run they were drawn in.
    struct LevelChain {
        size_t run = static_cast<size_t>(-1);
        GfxRect rect;
    };
    LevelChain m_levelChain;
    int m_flushesOfFrame = 0;
    // The window is known to be gone (WindowGone).
    bool m_windowGone = false;
    // A frame drawn and shown later (ShowLater): its parts, or the whole
    // window.
    bool m_showPending = false;
    bool m_pendingWhole = false;
    std::vector<GfxRect> m_pendingParts;
    // The watches of WatchWindowCover in this frame: the window not yet
    // covered since each began, and for one right after the frame's clear,
    // what taking the draws back puts as it was.
    struct CoverWatch {
        bool lost = false;
        bool takesBack = false;
        std::vector<GfxRect> uncovered;
        uint32_t clearColor = 0;
        float clearDepth = 1.0f;
        GfxDrawState state;
        GfxFrameCuts cuts;
        bool depthBelowFar = false;
    };
    static constexpr size_t kMostWatches = 16;
    CoverWatch m_watches[kMostWatches];
    size_t m_watchCount = 0;
    std::vector<GfxRect> m_watchRest;
    // Where draws are kept (KeepDrawsWithin); empty: everywhere.
    std::vector<GfxRect> m_keepWithin;
    static constexpr size_t kMostUncoveredParts = 32;
    // The depth buffer may hold values nearer than the far end (1.0).
    bool m_depthBelowFar = true;
    // Depth was written or cleared nearer than the far end: draws left out
    // might have changed what later tests see, so nothing is left out.
    bool m_depthUsed = false;
    int m_drawCalls = 0;
    int m_lastFrameDrawCalls = 0;
    GfxFrameCuts m_frameCuts;
    GfxFrameCuts m_lastFrameCuts;
    std::unordered_map<GLuint, TextureParams> m_textures;
    std::unordered_map<GLuint, Buffer> m_buffers;
    FramePacer m_pacer { MonotonicClock(), &SleepTicksOfMonotonicClock };
    bool m_displayShown = true;
};

} // namespace

SDL_GLContext CreateDeviceContext(SDL_Window* window, std::string& error)
{
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("OpenGL context: ") + SDL_GetError();
        return nullptr;
    }
    auto refuse = [&](const std::string& why) -> SDL_GLContext {
        error = why;
        SDL_GL_DeleteContext(context);
        return nullptr;
    };
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        return refuse(std::string("OpenGL context: ") + SDL_GetError());
    }
    int major = 0;
    int minor = 0;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 21) {
        return refuse(std::string("OpenGL 2.1 is needed, the driver offers ") + (version != nullptr ? version : "none"));
    }
    if (major * 10 + minor < 32 && !HasExtension("GL_EXT_vertex_array_bgra")
        && !HasExtension("GL_ARB_vertex_array_bgra")) {
        return refuse("the OpenGL driver cannot read vertex colours in B, G, R, A order");
    }
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    if (depthBits < 16) {
        return refuse("the OpenGL driver gave no 16-bit depth buffer");
    }
    return context;
}

GfxWindow* OpenGfxWindow(const char* title, int width, int height, bool fullScreen, std::string& error)
{
    if (!StartVideo(error)) {
        return nullptr;
    }
    SDL_Window* sdl = CreateOpenGLWindow(
        title != nullptr ? title : "", width, height, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (sdl == nullptr) {
        error = std::string("no OpenGL window: ") + SDL_GetError();
        StopVideo();
        return nullptr;
    }
    GfxWindow* window = new GfxWindow;
    window->sdl = sdl;
    return window;
}

void CloseGfxWindow(GfxWindow* window)
{
    if (window == nullptr) {
        return;
    }
    SDL_DestroyWindow(window->sdl);
    delete window;
    StopVideo();
}

std::unique_ptr<GfxDevice> CreateGLDevice(GfxWindow* window, bool batchDraws)
{
    return std::make_unique<GLDevice>(window, batchDraws);
}

} // namespace Platform
