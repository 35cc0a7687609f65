// The graphics device over OpenGL 2.1 (compatibility profile, fixed function)
// on an SDL window.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gfx_device.h"

#include "platform/clock.h"
#include "platform/frame_pacer.h"
#include "platform/sdl_gfx_window.h"
#include "platform/video_system.h"

#include <SDL.h>
#include <SDL_opengl.h>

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

GLenum ToGL(GfxPrimitive primitive)
{
    return primitive == GfxPrimitive::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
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

// Draws from memory that come one after another with nothing changed between
// them are gathered into one array and sent with one call when anything
// changes (a state, a texture, a matrix, the viewport), before the back
// buffer is read or shown, and before the device changes threads. The
// triangles keep their order and their vertex order, so the pixels are those
// of one call each. A setter that is given the value the device already has
// changes nothing and ends no batch: the engine binds a picture's texture and
// sampling before each picture.
class GLDevice : public GfxDevice {
public:
    GLDevice(GfxWindow* window, bool batchDraws)
        : m_window(window != nullptr ? window->sdl : nullptr), m_batchDraws(batchDraws)
    {
        if (window != nullptr) {
            m_context = window->context;
            window->context = nullptr;
        }
        if (m_batchDraws) {
            m_batch.reserve(kBatchLimit);
        }
    }

    ~GLDevice() override
    {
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
        ApplyPresentation(params);
        return true;
    }

    bool Reset(const GfxPresentParameters& params) override
    {
        if (m_context == nullptr) {
            return false;
        }
        ApplyPresentation(params);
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
            Flush();
            SDL_GL_MakeCurrent(m_window, nullptr);
            // SDL keeps the current context in per-thread records, which a
            // thread of our own would otherwise leave behind when it ends.
            SDL_TLSCleanup();
        }
    }

    void Clear(uint32_t argb, float depth) override
    {
        Flush();
        GLfloat color[4];
        ArgbToFloats(argb, color);
        glClearColor(color[0], color[1], color[2], color[3]);
        glClearDepth(depth);
        // A clear writes depth whatever the depth-write state says.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthMask(m_depthWrite ? GL_TRUE : GL_FALSE);
    }

    void Present() override
    {
        Flush();
        m_lastFrameDrawCalls = m_drawCalls;
        m_drawCalls = 0;
        SDL_GL_SwapWindow(m_window);
        // A surface nobody sees (the off-screen driver's) is never swapped,
        // and the swap is what hands a frame to the driver's renderer and
        // waits for the one before: without it the frames piled up
        // unrendered, hundreds of megabytes a minute, all to be drawn when
        // the device went. A flush alone still let the renderer queue
        // several frames; finishing each keeps one in flight, as a swap does.
        if (!m_displayShown) {
            glFinish();
        }
        m_pacer.OnPresent();
    }

    void SetCulling(bool enabled) override { Enable(kCulling, GL_CULL_FACE, enabled); }
    void SetLighting(bool enabled) override { Enable(kLighting, GL_LIGHTING, enabled); }
    void SetDepthTest(bool enabled) override { Enable(kDepthTest, GL_DEPTH_TEST, enabled); }

    void SetDepthWrite(bool enabled) override
    {
        if (m_depthWriteKnown && m_depthWrite == enabled) {
            return;
        }
        Flush();
        m_depthWriteKnown = true;
        m_depthWrite = enabled;
        glDepthMask(enabled ? GL_TRUE : GL_FALSE);
    }

    void SetAlphaTest(bool enabled, int reference) override
    {
        if (m_alphaReference != reference) {
            Flush();
            m_alphaReference = reference;
            // The reference as a byte value; some drivers compare in bytes, so
            // a reference between two byte values would not be honoured.
            glAlphaFunc(GL_GEQUAL, static_cast<float>(reference) / 255.0f);
        }
        Enable(kAlphaTest, GL_ALPHA_TEST, enabled);
    }

    void SetFogEnable(bool enabled) override { Enable(kFog, GL_FOG, enabled); }

    void SetLinearFog(float start, float end, uint32_t argb) override
    {
        Flush();
        GLfloat color[4];
        ArgbToFloats(argb, color);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, start);
        glFogf(GL_FOG_END, end);
        glFogfv(GL_FOG_COLOR, color);
    }

    void SetAlphaBlend(bool enabled) override { Enable(kBlend, GL_BLEND, enabled); }

    void SetBlendFactors(GfxBlendFactor source, GfxBlendFactor destination) override
    {
        if (m_blendKnown && m_blendSource == source && m_blendDestination == destination) {
            return;
        }
        Flush();
        m_blendKnown = true;
        m_blendSource = source;
        m_blendDestination = destination;
        glBlendFunc(ToGL(source), ToGL(destination));
    }

    void SetViewport(const GfxViewport& viewport) override
    {
        if (m_viewportKnown && m_viewport == viewport) {
            return;
        }
        Flush();
        m_viewportKnown = true;
        m_viewport = viewport;
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        glViewport(viewport.x, height - viewport.y - viewport.height, viewport.width, viewport.height);
        glDepthRange(viewport.minZ, viewport.maxZ);
    }

    void SetTransform(GfxTransform which, const float* matrix16) override
    {
        TransformCache& cache = m_transformCache[static_cast<int>(which)];
        if (cache.known && std::memcmp(cache.matrix, matrix16, sizeof(cache.matrix)) == 0) {
            return;
        }
        Flush();
        cache.known = true;
        std::memcpy(cache.matrix, matrix16, sizeof(cache.matrix));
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
        m_textures[name] = TextureParams{};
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
        // Draws still gathered may read the texture's old pixels.
        Flush();
        while (glGetError() != GL_NO_ERROR) {
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        ApplyParams(found->second);
        glTexImage2D(GL_TEXTURE_2D, 0, hasAlpha ? GL_RGBA8 : GL_RGB8, width, height, 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, pixels);
        const bool ok = glGetError() == GL_NO_ERROR;
        glBindTexture(GL_TEXTURE_2D, m_boundTexture);
        return ok;
    }

    void ReleaseTexture(GfxTexture texture) override
    {
        if (m_textures.erase(texture) == 0) {
            return;
        }
        Flush();
        GLuint name = texture;
        glDeleteTextures(1, &name);
        if (m_boundTexture == texture) {
            SetTexture(0);
        }
    }

    void SetTexture(GfxTexture texture) override
    {
        auto found = m_textures.find(texture);
        if (found == m_textures.end()) {
            texture = 0;
        }
        // The bound texture always carries the stage's sampling states (the
        // setters below copy them onto it), so binding it again changes nothing.
        if (texture == m_boundTexture) {
            return;
        }
        Flush();
        m_boundTexture = texture;
        if (texture == 0) {
            glDisable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, 0);
            return;
        }
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        ApplyParams(found->second);
    }

    void SetTextureFilter(GfxFilter filter) override
    {
        if (m_filter == filter) {
            return;
        }
        Flush();
        m_filter = filter;
        ApplyToBound();
    }

    void SetTextureAddress(GfxAddress address) override
    {
        if (m_address == address) {
            return;
        }
        Flush();
        m_address = address;
        ApplyToBound();
    }

    void SetTextureColorOp(GfxColorOp op) override
    {
        if (m_colorOpKnown && m_colorOp == op) {
            return;
        }
        Flush();
        m_colorOpKnown = true;
        m_colorOp = op;
        switch (op) {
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

    void DrawPrimitiveUP(GfxPrimitive primitive, const GfxVertex* vertices, int vertexCount) override
    {
        if (vertices == nullptr || vertexCount < 3) {
            return;
        }
        if (!m_batchDraws) {
            BindArrayBuffer(0);
            SetPointers(reinterpret_cast<uintptr_t>(vertices));
            glDrawArrays(ToGL(primitive), 0, vertexCount);
            ++m_drawCalls;
            return;
        }
        const size_t triangles = primitive == GfxPrimitive::TriangleStrip ? static_cast<size_t>(vertexCount) - 2
                                                                          : static_cast<size_t>(vertexCount) / 3;
        if (m_batch.size() + triangles * 3 > kBatchLimit) {
            Flush();
        }
        if (primitive == GfxPrimitive::TriangleList) {
            m_batch.insert(m_batch.end(), vertices, vertices + triangles * 3);
            return;
        }
        // Triangle k of a strip is (k, k + 1, k + 2), with the first two
        // exchanged for odd k so that every triangle keeps the winding, as
        // the driver itself builds them.
        for (size_t k = 0; k < triangles; ++k) {
            const bool odd = (k & 1) != 0;
            m_batch.push_back(vertices[odd ? k + 1 : k]);
            m_batch.push_back(vertices[odd ? k : k + 1]);
            m_batch.push_back(vertices[k + 2]);
        }
    }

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
        BindArrayBuffer(name);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * sizeof(GfxVertex), nullptr,
                     GL_DYNAMIC_DRAW);
        m_bufferSizes[name] = vertexCount;
        return name;
    }

    void UploadVertexBuffer(GfxBuffer buffer, const GfxVertex* vertices, int vertexCount) override
    {
        auto found = m_bufferSizes.find(buffer);
        if (found == m_bufferSizes.end() || vertices == nullptr || vertexCount <= 0) {
            return;
        }
        const int count = vertexCount < found->second ? vertexCount : found->second;
        BindArrayBuffer(buffer);
        // A fresh store each time: a buffer refilled many times a frame does
        // not wait for the draws that still read the previous contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(found->second) * sizeof(GfxVertex), nullptr,
                     GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * sizeof(GfxVertex), vertices);
    }

    void DrawVertexBuffer(GfxBuffer buffer, GfxPrimitive primitive, int firstVertex, int vertexCount) override
    {
        auto found = m_bufferSizes.find(buffer);
        if (found == m_bufferSizes.end() || firstVertex < 0 || firstVertex >= found->second) {
            return;
        }
        const int available = found->second - firstVertex;
        const int count = vertexCount < available ? vertexCount : available;
        if (count < 3) {
            return;
        }
        Flush();
        BindArrayBuffer(buffer);
        SetPointers(0);
        glDrawArrays(ToGL(primitive), firstVertex, count);
        ++m_drawCalls;
    }

    void ReleaseVertexBuffer(GfxBuffer buffer) override
    {
        if (m_bufferSizes.erase(buffer) == 0) {
            return;
        }
        if (m_boundBuffer == buffer) {
            BindArrayBuffer(0);
        }
        GLuint name = buffer;
        glDeleteBuffers(1, &name);
    }

    int LiveVertexBufferCount() const override
    {
        int live = 0;
        for (const auto& entry : m_bufferSizes) {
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
        pixels.assign(static_cast<size_t>(width) * height * 4, 0);
        while (glGetError() != GL_NO_ERROR) {
        }
        glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        return glGetError() == GL_NO_ERROR;
    }

    int DrawCallsOfLastFrame() const override { return m_lastFrameDrawCalls; }

private:
    // The capabilities switched on and off through Enable.
    enum Capability { kCulling, kLighting, kDepthTest, kAlphaTest, kFog, kBlend, kCapabilityCount };
    // A state nobody set yet is unknown, so that the first setting is sent.
    enum class Known { Unknown, Off, On };
    struct TransformCache {
        bool known = false;
        float matrix[16] = {};
    };
    // About 2 MiB of vertices: long enough for any frame of pictures, short
    // enough to keep the driver's copy of one call small.
    static constexpr size_t kBatchLimit = 6 * 16384;

    // Sends the gathered draws as one call.
    void Flush()
    {
        if (m_batch.empty()) {
            return;
        }
        BindArrayBuffer(0);
        SetPointers(reinterpret_cast<uintptr_t>(m_batch.data()));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_batch.size()));
        ++m_drawCalls;
        m_batch.clear();
    }

    struct TextureParams {
        bool applied = false;
        GfxFilter filter = GfxFilter::Point;
        GfxAddress address = GfxAddress::Wrap;
    };

    void Enable(Capability which, GLenum capability, bool enabled)
    {
        const Known wanted = enabled ? Known::On : Known::Off;
        if (m_capabilities[which] == wanted) {
            return;
        }
        Flush();
        m_capabilities[which] = wanted;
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
        m_pacer.SetRate(params.immediate || !m_displayShown ? 0 : DisplayRefreshRate(m_window));
    }

    // Sampling states belong to the stage; OpenGL keeps them per texture, so
    // the stage's states are copied onto a texture whenever it is bound.
    void ApplyParams(TextureParams& params)
    {
        if (params.applied && params.filter == m_filter && params.address == m_address) {
            return;
        }
        const GLint filter = m_filter == GfxFilter::Linear ? GL_LINEAR : GL_NEAREST;
        const GLint address = m_address == GfxAddress::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, address);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, address);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        params.applied = true;
        params.filter = m_filter;
        params.address = m_address;
    }

    void ApplyToBound()
    {
        if (m_boundTexture == 0) {
            return;
        }
        auto found = m_textures.find(m_boundTexture);
        if (found != m_textures.end()) {
            ApplyParams(found->second);
        }
    }

    void BindArrayBuffer(GLuint buffer)
    {
        if (m_boundBuffer != buffer) {
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            m_boundBuffer = buffer;
        }
    }

    // base is the address of the first vertex in memory, or 0 for offsets
    // into the bound buffer.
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
    std::vector<GfxVertex> m_batch;
    int m_drawCalls = 0;
    int m_lastFrameDrawCalls = 0;
    Known m_capabilities[kCapabilityCount] = {};
    TransformCache m_transformCache[3];
    bool m_blendKnown = false;
    GfxBlendFactor m_blendSource = GfxBlendFactor::One;
    GfxBlendFactor m_blendDestination = GfxBlendFactor::One;
    bool m_viewportKnown = false;
    GfxViewport m_viewport;
    bool m_colorOpKnown = false;
    GfxColorOp m_colorOp = GfxColorOp::Modulate;
    int m_alphaReference = -1;
    bool m_depthWriteKnown = false;
    bool m_depthWrite = true;
    GLuint m_boundTexture = 0;
    GLuint m_boundBuffer = 0;
    GfxFilter m_filter = GfxFilter::Point;
    GfxAddress m_address = GfxAddress::Wrap;
    std::unordered_map<GLuint, TextureParams> m_textures;
    std::unordered_map<GLuint, int> m_bufferSizes;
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
