#pragma once

// The graphics device: a small fixed-function device in the shape the engine's
// drawing code expects, with an OpenGL backend. Nothing here includes SDL or
// OpenGL headers; the engine talks to the device only through this interface,
// so tests can put a recording fake in its place.
//
// Conventions kept the same on every backend:
// - vertex colours are 32-bit ARGB (bytes B, G, R, A in memory);
// - pictures are bottom row first, four bytes a pixel B, G, R, A;
// - matrices are 16 floats in the row-vector layout (a point is a row that is
//   multiplied from the left; the translation sits in elements 12..14);
// - the texture matrix works on two coordinates: u' = m0 u + m4 v + m8 and
//   v' = m1 u + m5 v + m9 (its 2D translation is in the third row);
// - the projection maps depth to 0..1 in clip space;
// - viewports count y from the top of the back buffer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

struct GfxVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t color = 0xffffffffu; // ARGB
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(GfxVertex) == 24, "a vertex is 24 bytes: position, colour, one texture pair");

enum class GfxPrimitive { TriangleList, TriangleStrip };
enum class GfxTransform { World, Projection, Texture };
enum class GfxBlendFactor { SrcAlpha, InvSrcAlpha, One };
enum class GfxFilter { Point, Linear };
enum class GfxAddress { Wrap, Clamp };

// What texture stage 0 makes of the texture and the vertex colour.
enum class GfxColorOp {
    Modulate,         // colour and alpha: texture x vertex
    Add,              // colour: texture + vertex; alpha: texture x vertex
    VertexColorAlpha, // colour: vertex; alpha: texture x vertex
};

// Pixels or texels [x0, x1) x [y0, y1).
struct GfxRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
    long long Area() const { return IsEmpty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    GfxRect Intersect(const GfxRect& o) const;
    bool Contains(const GfxRect& o) const;
    bool operator==(const GfxRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

// The answer of the lost-device test.
enum class GfxDeviceState { Ok, Lost, NotReset };

struct GfxViewport {
    int x = 0;
    int y = 0; // from the top
    int width = 0;
    int height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;

    bool operator==(const GfxViewport& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height && minZ == o.minZ &&
               maxZ == o.maxZ;
    }
};

struct GfxPresentParameters {
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    bool windowed = true;
    bool immediate = false; // present without waiting for the vertical retrace

    bool operator==(const GfxPresentParameters& o) const
    {
        return backBufferWidth == o.backBufferWidth && backBufferHeight == o.backBufferHeight &&
               windowed == o.windowed && immediate == o.immediate;
    }
};

// What the device left out of a frame (GfxDevice::SetDrawingCuts), in
// pixels: of pictures, those that could not change the screen, those
// written without blending since they were opaque, and those point-sampled
// since a linear filter would have taken one texel for each; of the
// window, those kept from the frame before since the frame drew them alike;
// and whether the frame repeated the one the window shows, so that it was
// neither drawn nor shown again. `changed`: the window pixels where the
// frame may differ from the one before, as the device finds them by
// comparing their draws (the whole window when it cannot compare them: a
// texture changed, the frame was sent in parts, or there is no frame before).
struct GfxFrameCuts {
    long long leftOut = 0;
    long long unblended = 0;
    long long pointSampled = 0;
    long long kept = 0;
    long long changed = 0;
    bool repeated = false;
    // Whether the frame was kept in the back buffer, shown by copying the
    // parts that changed onto the window (GfxDevice::SetKeepingFramesOnWindow),
    // not in a copy off the window.
    bool keptOnWindow = false;
    // While checking (GfxDevice::SetCheckingKeptFrames): whether the frame
    // was drawn only where it changed, and of those, the pixels that differ
    // from the same frame drawn whole.
    bool checked = false;
    long long mismatched = 0;
};

// Handles of device objects; 0 is none.
using GfxTexture = uint32_t;
using GfxBuffer = uint32_t;

class GfxDevice {
public:
    virtual ~GfxDevice() = default;

    // Creates the device on its window. On failure the text says why.
    virtual bool Create(const GfxPresentParameters& params, std::string& error) = 0;
    // Applies new presentation parameters after a switch between window and
    // full screen. Textures and vertex buffers survive it.
    virtual bool Reset(const GfxPresentParameters& params) = 0;
    virtual GfxDeviceState TestCooperativeLevel() = 0;
    // The size of the desktop the window lives on.
    virtual void GetDesktopSize(int& width, int& height) = 0;

    // The device belongs to one thread at a time: the thread that draws takes
    // it, and gives it up before another thread takes it.
    virtual bool MakeCurrent() = 0;
    virtual void ReleaseCurrent() = 0;

    virtual void Clear(uint32_t argb, float depth) = 0;
    virtual void Present() = 0;

    // Render states.
    virtual void SetCulling(bool enabled) = 0;
    virtual void SetLighting(bool enabled) = 0;
    virtual void SetDepthTest(bool enabled) = 0; // passes less-or-equal
    virtual void SetDepthWrite(bool enabled) = 0;
    virtual void SetAlphaTest(bool enabled, int reference) = 0; // passes alpha >= reference (0..255)
    virtual void SetFogEnable(bool enabled) = 0;
    virtual void SetLinearFog(float start, float end, uint32_t argb) = 0;
    virtual void SetAlphaBlend(bool enabled) = 0;
    virtual void SetBlendFactors(GfxBlendFactor source, GfxBlendFactor destination) = 0;

    virtual void SetViewport(const GfxViewport& viewport) = 0;
    virtual void SetTransform(GfxTransform which, const float* matrix16) = 0;

    // Textures: pixels bottom row first, B, G, R, A. A texture without alpha
    // samples as opaque whatever its fourth bytes hold.
    virtual GfxTexture CreateTexture(int width, int height, bool hasAlpha, const uint8_t* pixels) = 0;
    virtual bool UpdateTexture(GfxTexture texture, int width, int height, bool hasAlpha,
                               const uint8_t* pixels) = 0;
    virtual void ReleaseTexture(GfxTexture texture) = 0;
    // Stage 0: the texture (0 draws in the vertex colour alone) and how it is
    // sampled and combined. The states belong to the stage, not the texture:
    // they hold for whatever texture is set next.
    virtual void SetTexture(GfxTexture texture) = 0;
    virtual void SetTextureFilter(GfxFilter filter) = 0;
    virtual void SetTextureAddress(GfxAddress address) = 0;
    virtual void SetTextureColorOp(GfxColorOp op) = 0;

    // Drawing from memory.
    // Consecutive draws from memory with nothing changed between them may be
    // gathered and sent to the driver as one; what lands on the screen and in
    // what order stays the same.
    virtual void DrawPrimitiveUP(GfxPrimitive primitive, const GfxVertex* vertices, int vertexCount) = 0;

    // Vertex buffers kept on the device.
    virtual GfxBuffer CreateVertexBuffer(int vertexCount) = 0;
    virtual void UploadVertexBuffer(GfxBuffer buffer, const GfxVertex* vertices, int vertexCount) = 0;
    virtual void DrawVertexBuffer(GfxBuffer buffer, GfxPrimitive primitive, int firstVertex,
                                  int vertexCount) = 0;
    virtual void ReleaseVertexBuffer(GfxBuffer buffer) = 0;
    // The vertex buffers the device holds now.
    virtual int LiveVertexBufferCount() const = 0;

    // Reads a rectangle of the back buffer (x, y from its lower-left corner)
    // as B, G, R, A bytes, bottom row first.
    virtual bool ReadBackBuffer(int x, int y, int width, int height, std::vector<uint8_t>& pixels) = 0;

    // How many draw calls reached the driver in the last presented frame.
    virtual int DrawCallsOfLastFrame() const { return 0; }

    // Whether the device may leave out work that changes no pixel: the
    // blending of fragments that are opaque, the transparent margins of
    // pictures whose fragments of alpha 0 are thrown away, and the linear
    // filter of pictures drawn a texel to a pixel, and the pixels a frame
    // draws as the frame before drew them. On at the start;
    // off, everything is drawn as given, the yardstick the cuts are held to.
    virtual void SetDrawingCuts(bool enabled) { (void)enabled; }
    // What the cuts left out of the last presented frame.
    virtual GfxFrameCuts CutsOfLastFrame() const { return GfxFrameCuts(); }
    // Whether each frame drawn only where it differs from the last is also
    // drawn whole and the two compared (GfxFrameCuts::mismatched): a check
    // for benchmarks of real screens, costly. Off at the start.
    virtual void SetCheckingKeptFrames(bool enabled) { (void)enabled; }
    // Watches the window from this point of the frame on: UncoveredSince
    // gives the pixels that the draws after it have not covered with opaque
    // ones (none: nothing drawn before it shows). -1 where the device looks
    // for no covers (the drawing cuts off) or watches as many already; a
    // frame shown ends every watch. False where what is uncovered is not
    // known (covers left it in too many pieces).
    virtual int WatchWindowCover() { return -1; }
    virtual bool UncoveredSince(int watch, std::vector<GfxRect>& uncovered) const
    {
        (void)watch;
        (void)uncovered;
        return false;
    }
    // Whether the draws after the watch can be taken back: the frame held
    // nothing but its clear of the window when the watch began.
    virtual bool CanTakeBackDrawsSince(int watch) const
    {
        (void)watch;
        return false;
    }
    // Takes back the draws after the watch: the frame, what it left out and
    // the device's states as they were when it began, as if they had never
    // been drawn (where some went to the driver already, the window is
    // cleared again as the frame cleared it). Ends every watch and the
    // region below. False, and nothing done, where they cannot be.
    virtual bool TakeBackDrawsSince(int watch)
    {
        (void)watch;
        return false;
    }
    // Keeps the draws from now on only where they may change pixels of the
    // region (window pixels, y from the bottom): a draw outside it is not
    // kept at all. Empty: everywhere again. A frame shown ends it.
    virtual void KeepDrawsWithin(const std::vector<GfxRect>& region) { (void)region; }
    // Whether, where the driver can show a frame by copying the parts that
    // changed onto the window (a software renderer's), frames are shown so:
    // the back buffer keeps each frame and the next is drawn over it, where
    // a swap would leave the back buffer undefined and a copy of each frame,
    // kept off the window, would be put back before the next. On at the
    // start; off, frames are swapped as on any other driver.
    virtual void SetKeepingFramesOnWindow(bool enabled) { (void)enabled; }
};

// A window that an OpenGL device can draw into (the SDL window). The game
// draws into its main window (Window::GetGfxWindow in window.h).
struct GfxWindow;

// Opens a bare window of the given client size (full screen covers the
// desktop), for drawing without the game's window (tests, benchmarks).
// Returns null and the reason when there is no display or no OpenGL.
GfxWindow* OpenGfxWindow(const char* title, int width, int height, bool fullScreen, std::string& error);
void CloseGfxWindow(GfxWindow* window);

// The OpenGL device of a window; the window must outlive it. Without
// batching every draw from memory goes to the driver on its own, as the
// yardstick the gathered draws are compared with.
std::unique_ptr<GfxDevice> CreateGLDevice(GfxWindow* window, bool batchDraws = true);

} // namespace Platform
