#pragma once

#include "engine/core/value_types.h"
#include "engine/render/font_glyphs.h"
#include "engine/render/font_table.h"
#include "platform/gfx_device.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VertexBuffer;
class PictureReadAhead;
class Texture;
class RectangleTexture;
class Font;
struct RichTextLine;

// Texture coordinates of a rectangle: u from u0 to u1, v from v0 to v1.
struct UVRect {
    float u0 = 0.0f;
    float u1 = 0.0f;
    float v0 = 0.0f;
    float v1 = 0.0f;
};

// Cell n of the atlas of 7 columns of 0.078125 x 0.15625, rows counted from
// the top of the texture.
UVRect AtlasCellUV(int n);

// (a << 24) | (r << 16) | (g << 8) | b: the colour of a vertex.
uint32_t ColorToArgb(const Color& color);

// The modes of RenderDevice::SetBlendMode.
constexpr int kNormalBlending = 0;
constexpr int kAdditiveBlending = 2;

// The one drawing device of the program. It maps the logical 800x600 screen
// (origin at the bottom left, y up) onto a back buffer of any shape, keeps the
// matrix, alpha and colour stacks that nested drawing relies on, and draws
// the quads everything on screen is made of.
//
// Full screen means the application's full-screen flag, which the
// application mirrors into the device with SetFullScreen. Viewports count y
// from the top of the back buffer, in pixels.
//
// Without a device (before Create, after Release, or when Create failed)
// every drawing call does nothing; the stacks still work.
class RenderDevice {
public:
    enum MatrixMode { World = 1, Projection = 2, Texture = 3 };

    RenderDevice();
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // --- The device ---------------------------------------------------------

    // Creates the device (windowed 1 or full screen 0), sets the default
    // render states and creates the shared vertex buffers. A device that
    // cannot be created is reported in the log and leaves the object without
    // a device; the caller shows GetLastError to the player and ends the
    // program.
    bool Create(std::unique_ptr<Platform::GfxDevice> device, int windowed);
    // Why the last Create failed; empty after a successful one.
    const std::string& GetLastError() const { return m_lastError; }
    void FillPresentParameters(int windowed);
    const Platform::GfxPresentParameters& GetPresentParameters() const { return m_presentParameters; }
    // After a switch between window and full screen. A failed reset changes
    // nothing; the next CheckDevice tries again.
    void Reset(int windowed);
    // The reset after a lost device: Reset with the stored windowed flag.
    void Restore();
    // True when this frame must be skipped (the device is lost, or was just
    // restored, or there is no device).
    bool CheckDevice();
    void BeginFrame();
    void EndFrame();
    void Release();
    bool IsCreated() const { return m_created; }

    // The device belongs to one thread at a time. A thread that is to draw
    // attaches it; the thread that had it detaches it first.
    bool AttachToThread();
    void DetachFromThread();

    // The device layer, for the texture code; null without a device.
    Platform::GfxDevice* GetGfx() { return m_gfx.get(); }
    // How many draw calls the last shown frame cost (0 without a device).
    int GetDrawCallsOfLastFrame() const { return m_gfx ? m_gfx->DrawCallsOfLastFrame() : 0; }

    // Draws that cover the window (Platform::GfxDevice::WatchWindowCover):
    // a watch from this point of the frame on (-1 where the device looks for
    // no covers), and the pixels the draws after it have not covered with
    // opaque ones (false where that is not known).
    int WatchWindowCover();
    bool UncoveredSince(int watch, std::vector<Platform::GfxRect>& uncovered) const
    {
        return m_gfx && m_gfx->UncoveredSince(watch, uncovered);
    }
    // A watch after which the draws can be taken back (right after the
    // frame's clear), with the states kept; -1, and no watch, elsewhere.
    int WatchToTakeBack();
    // Takes back the draws after the watch: the frame and the states
    // (transforms, viewport, colours, alpha, texture and font) as they were
    // when it began.
    bool TakeBackDrawsSince(int watch);
    // Keeps the draws from now on only where they may change the region's
    // pixels (Platform::GfxDevice::KeepDrawsWithin); empty: everywhere.
    void KeepDrawsWithin(const std::vector<Platform::GfxRect>& region);

    // --- The back buffer ----------------------------------------------------

    void SetFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }
    // Written by the main window after the device is created (800 x 600).
    void SetWindowBackBufferSize(int width, int height);
    // The desktop size read when the device was created.
    int GetDesktopWidth() const { return m_desktopWidth; }
    int GetDesktopHeight() const { return m_desktopHeight; }

    // The desktop size in full screen, the window back buffer in a window.
    int GetWidth() const;
    int GetHeight() const;
    bool IsWidescreen() const;
    bool IsNarrowerThan4x3() const;
    bool IsFullScreen() const;
    bool IsWideOrWindowed() const;

    // --- Viewports ----------------------------------------------------------

    void SetFullViewport();
    // Restricts drawing to a rectangle of the logical screen (y counted from
    // the top) with logical coordinates relative to its lower-left corner.
    // Pushes a 2D projection: pair it with RestoreViewport.
    void SetLogicalClipRect(int x, int y, int width, int height);
    void RestoreViewport();
    // The viewport of the whole logical screen again. In full screen it
    // pushes a 2D projection that the caller pops with PopOrtho.
    void SetLogicalViewport();
    const Platform::GfxViewport& GetViewport() const { return m_viewport; }
    // The viewport and the projection and world transforms, from the
    // device's own copies, into the caller's records; and back from them.
    // A drawer that clips round a part of itself keeps the caller's view
    // whole with these, whatever the clip's own pairing leaves.
    void SaveViewportAndTransforms(Platform::GfxViewport& viewport, glm::mat4& projection, glm::mat4& world) const;
    void RestoreViewportAndTransforms(const Platform::GfxViewport& viewport, const glm::mat4& projection,
                                      const glm::mat4& world);

    // --- Render states ------------------------------------------------------

    void SetAlphaBlend(bool enabled);
    // 0 and 1 normal blending, 2 additive; other values change nothing.
    void SetBlendMode(int mode);
    void SetFogEnable(bool enabled);
    // True sets the last bound texture again, false draws in the current colour.
    void EnableTexture(bool enabled);
    // Sets a texture on stage 0 (0 for none) and remembers it as the last bound.
    void SetTexture(Platform::GfxTexture texture);
    Platform::GfxTexture GetLastBoundTexture() const { return m_lastBoundTexture; }
    // The last bound texture becomes none; stage 0 keeps what it has.
    void ForgetLastBoundTexture() { m_lastBoundTexture = 0; }
    void SetPerspective(float left, float right, float bottom, float top, float zNear, float zFar);

    // --- Matrix stacks ------------------------------------------------------

    // 1 world, 2 projection, 3 texture; another value selects no stack and
    // the matrix operations then do nothing.
    void SetMatrixMode(int mode);
    int GetMatrixMode() const { return m_matrixMode; }
    void PushMatrix();
    void PopMatrix();
    void LoadIdentity();
    // In texture mode the texture transform becomes a plain 2D translation.
    void Translate(float x, float y, float z);
    void Rotate(float axisX, float axisY, float axisZ, float degrees);
    void Scale(float x, float y, float z);
    // In texture mode the texture transform becomes a scaling by s that keeps
    // its translation.
    void ScaleUniform(float s);

    // 2D drawing of the logical screen on the whole viewport; leaves the mode at world.
    void PushOrtho();
    // 2D drawing inside a viewport rectangle (back-buffer pixels, y from the
    // top); leaves the mode at world.
    void PushWideOrtho(int x, int y, int width, int height);
    // Pops world and projection; leaves the mode at projection.
    void PopOrtho();

    // The current transform of a mode (row-vector layout in memory).
    const glm::mat4& GetTransform(int mode) const;
    size_t GetMatrixStackDepth(int mode) const;

    // --- Alpha and colour ---------------------------------------------------

    void PushAlpha(float factor);
    void PopAlpha();
    void PushColor(const Color& color);
    void PopColor();
    void SetColor(const Color& color);
    // White with the alpha; a value outside 0..255 gives 255.
    void SetAlphaByte(int alpha);
    float GetAlpha() const { return m_alphaStack.back(); }
    uint32_t GetCurrentColor() const { return m_color; }
    size_t GetAlphaStackDepth() const { return m_alphaStack.size(); }
    size_t GetColorStackDepth() const { return m_colorStack.size(); }

    // --- Drawing ------------------------------------------------------------
    // Every primitive draws in the current transform with the texture of
    // stage 0 and, unless it says otherwise, the current colour.

    // The whole texture but its last texel row and column (0..0.999).
    void DrawRect(int x, int y, int width, int height);
    void DrawTexturedRect(const Rect& rect, float u0, float u1, float v0, float v1);
    void DrawTexturedRectUV(const Rect& rect, const UVRect& uv);
    // The texture turned by quarter turns (0..3); turns 1 and 3 exchange the
    // sides. Nothing is drawn at alpha 0 or for another turn.
    void DrawTexturedRectRotated(const Rect& rect, float u0, float u1, float v0, float v1, int turn);
    void DrawRectRotated(float left, float right, float bottom, float top, float u0, float u1, float v0,
                         float v1, int turn);
    void DrawRectTurned(const Rect& rect, int turn);
    // Corners in strip order: lower-left, lower-right, upper-left, upper-right,
    // each with its own colour. Nothing is drawn when all four are transparent.
    void DrawQuad(const glm::vec3 (&corners)[4], const Color (&colors)[4], float u0, float u1, float v0,
                  float v1);
    void DrawQuad3D(const glm::vec3 (&corners)[4], float u0, float u1, float v0, float v1);
    // Texture coordinates from inset to 1 - inset on both axes. Nothing at alpha 0.
    void DrawRectInset(float x, float y, float width, float height, float inset);
    // Texture coordinates from 0 to uRange and 0 to vRange. Nothing at alpha 0.
    void DrawRectScaledUV(float x, float y, float width, float height, float uRange, float vRange);
    // The whole texture once (u 0..1) with v shifted by vOffset (v from
    // vOffset to 1 + vOffset), so that a wrapping texture scrolls through
    // the rectangle. Nothing at alpha 0.
    void DrawQuadScrolled(float x, float y, float width, float height, float vOffset);
    // The buffer's memory copy as a triangle strip with the depth test on.
    void DrawStripWithDepth(const VertexBuffer& buffer);
    // A bright band over the bound texture, in vertical segments added to the
    // screen twice; it moves left to right as the phase grows.
    void DrawBlickStrip(float width, float height, float textureWidth, float textureHeight, int segments,
                        float phase, float unused);

    // --- Textures -----------------------------------------------------------
    // (engine/render/texture.h; `::Texture`, as `Texture` here names the
    // matrix mode.)

    // Creates the texture's device texture from the shared decode buffer at
    // the picture record's size, replacing one it had. Nothing is uploaded
    // when the buffer no longer holds the texture's picture: false.
    bool UploadTexture(::Texture& texture);
    // The same from the pixels given, at the picture record's size.
    bool UploadTexture(::Texture& texture, const uint8_t* pixels);
    void ReleaseTexture(::Texture& texture);
    // Whether the texture has a device texture on this device.
    bool IsUploaded(const ::Texture& texture) const;
    // The texture's pixels were just uploaded as read from the picture file:
    // the device may let them go when no frame draws it for a while.
    void NoteTextureFromFile(::Texture& texture, const std::string& path);
    // Lets go of the pixels of the pictures read from files that no frame has
    // bound for kIdleTextureFrames, the longest unused first, until those
    // left idle take no more than the idle budget: they are read from their
    // files again when next bound (EndFrame does this every kIdleSweepFrames
    // frames). The screens shown, and the last ones left as far as the
    // budget holds them, take memory; a screen that comes back within it
    // reads nothing again.
    void LetGoOfIdleTextures();
    static constexpr uint64_t kIdleTextureFrames = 600;
    static constexpr uint64_t kIdleSweepFrames = 60;
    // The bytes of pixels that idle pictures may keep.
    static constexpr size_t kIdlePictureBytes = 24u << 20;
    // The thread that reads pictures ahead of their first draw
    // (Texture::ReadAhead); EndFrame uploads up to kReadAheadUploads of the
    // pictures it has read, the oldest first.
    PictureReadAhead& GetPictureReadAhead();
    // The key's read forgotten on the global device's reading thread, if it
    // has one; nothing once the device is gone (textures outliving it).
    static void ForgetReadAheadOf(const void* key);
    static constexpr size_t kReadAheadUploads = 2;
    void SetIdlePictureBudget(size_t bytes) { m_idlePictureBudget = bytes; }
    size_t GetIdlePictureBudget() const { return m_idlePictureBudget; }
    // Binds the texture on stage 0 with its address mode, filter and colour
    // operation, and remembers it as the last bound. A texture with nothing
    // uploaded binds a transparent stand-in, so it draws nothing. A texture
    // whose upload waits for its first draw, or whose pixels were let go,
    // reads its picture file first.
    void Bind(const ::Texture& texture);
    // Binds the texture for drawing in the vertex colour with the texture's
    // alpha times the vertex alpha. The filter is linear unless the texture's
    // is 0; the address mode stays. A texture with nothing uploaded is
    // logged and draws nothing.
    void BindAlpha(const ::Texture& texture);
    // The shine grid: the texture drawn once, then a bright diagonal band of
    // `columns` x `rows` cells added over it in the colour, at most maxAlpha
    // strong. progress moves the band; direction true runs it from the
    // lower-left corner to the upper-right, false from the upper-left to the
    // lower-right. Blending is normal again afterwards.
    void DrawTextureGrid(const RectangleTexture& texture, int columns, int rows, float band, float progress,
                         int maxAlpha, const Color& color, bool direction);

    // --- Fonts and text -----------------------------------------------------
    // (engine/render/font.h, engine/render/rich_text.h.) Fonts stay in the
    // table for the life of the process. Text is printed in the bound font
    // and the current colour under the current world transform; the glyphs
    // stand on the printing point.

    // Adds the font's tables and glyph texture under its name. A name
    // already in the table keeps its first font: false.
    bool AddFont(const Font& font);
    // Selects the font for printing and measuring and binds its glyph
    // texture, for normal drawing or for drawing in the vertex colour shaped
    // by the glyphs' alpha. A font that is not in the table is logged and
    // leaves no font bound (nothing prints, every text measures 0); a font
    // whose texture was not uploaded is logged and prints nothing. The glyph
    // texture, or null for an unknown font.
    const ::Texture* BindFont(const std::string& name);
    const ::Texture* BindFontAlpha(const std::string& name);
    // The bound font; an empty one (no glyphs, all sizes 0) when none is.
    const DeviceFont& GetBoundFont() const;
    // The font's line height, its space advance plus track, and the width of
    // a text in it (FontTable); 0 for an unknown font.
    int GetFontHeight(const std::string& font) const { return m_fonts.GetFontHeight(font); }
    int GetSpaceWidth(const std::string& font) const { return m_fonts.GetSpaceWidth(font); }
    int GetTextWidthInFont(const std::string& text, const std::string& font) const
    {
        return m_fonts.GetTextWidthInFont(text, font);
    }
    // The width of a text in the bound font, text variables expanded.
    int GetTextWidth(const std::string& text) const;
    void GetGlyphRects(const std::string& text, const std::string& font, std::vector<GlyphRect>& rects) const
    {
        m_fonts.GetGlyphRects(text, font, rects);
    }
    void WrapText(int maxWidth, const std::string& font, const std::string& text,
                  std::vector<std::string>& lines) const
    {
        m_fonts.WrapText(maxWidth, font, text, lines);
    }
    // The fonts by name, for formatted text to measure with (SetFontMetrics).
    const FontTable& GetFontTable() const { return m_fonts; }
    // Forgets every font and unbinds the bound one; tests start from an
    // empty table with it.
    void ClearFonts();

    // Lays the text out in the bound font and the current colour into the
    // device's one glyph buffer, which callers may recolour before printing
    // it with PrintStringBuffer.
    void FillStringBuffer(const std::string& text);
    GlyphBuffer& GetGlyphBuffer() { return m_glyphs; }
    // Alignment 0 left, 1 right, 2 centre; centring vertically moves the text
    // down by half its line height, scaled with the text.
    void PrintString(int x, int y, const std::string& text, float scale, int alignment,
                     bool centreVertically);
    void PrintString(const Point& point, const std::string& text, float scale, int alignment,
                     bool centreVertically)
    {
        PrintString(point.x, point.y, text, scale, alignment, centreVertically);
    }
    // Prints the last filled buffer; its vertical centring is not scaled.
    void PrintStringBuffer(int x, int y, float scale, int alignment, bool centreVertically);
    // Prints laid-out formatted lines (PrintRichTextLines, rich_text_print.h).
    void PrintLines(const Point& start, const std::vector<RichTextLine>& lines, int verticalMode,
                    int horizontalAlignment);

    // --- Vertex buffers -----------------------------------------------------

    void CreateVertexBuffer(VertexBuffer& buffer);
    // Whether the buffer has a device buffer on this device (one made on an
    // earlier device died with it).
    bool OwnsBuffer(const VertexBuffer& buffer) const;
    // Releases a device buffer of this device; one of another generation
    // died with its device.
    void ReleaseVertexBufferOf(Platform::GfxBuffer handle, uint32_t generation);
    // The same on the program's device, while it exists: vertex buffers that
    // outlive it at the end of the process have nothing left to release.
    static void ReleaseGlobalVertexBuffer(Platform::GfxBuffer handle, uint32_t generation);
    void UploadVertices(VertexBuffer& buffer);
    void DrawVertexBuffer(const VertexBuffer& buffer);
    // The first quads of the buffer (six vertices each).
    void DrawVertexBufferPart(const VertexBuffer& buffer, int quads);

private:
    int CurrentIndex() const; // index of the current mode's transform, -1 for none
    void ApplyTransform(int index);
    void SetCurrentTransform(const glm::mat4& matrix);
    void SetViewportInternal(const Platform::GfxViewport& viewport);
    void FailCreation(const std::string& reason);
    void SetDefaultRenderStates();
    void ResetTransformsAndViewport();
    void SetAlphaByteFromTop();
    void DrawStrip(const Platform::GfxVertex (&vertices)[4]);
    // An upright rectangle in the current colour, texture coordinates u0..u1
    // from left to right and v0..v1 from bottom to top.
    void DrawUpright(float x, float y, float right, float top, float u0, float u1, float v0, float v1);
    bool IsTransparent() const { return (m_color >> 24) == 0; }
    // An error met while drawing, which would come every frame: logged once
    // for each text (the text names the object), until the next Create.
    void LogDrawError(const std::string& title, const std::string& text);
    // The texture's device texture, or the transparent stand-in.
    Platform::GfxTexture TextureToBind(const ::Texture& texture) const;
    // Binds the font for normal or alpha drawing; logs what is wrong with it.
    const ::Texture* BindFontTexture(const std::string& name, bool alpha);
    // The glyph buffer at the origin, scaled about it.
    void DrawGlyphBuffer(const TextOrigin& origin, float scale);

    std::unique_ptr<Platform::GfxDevice> m_gfx;
    int m_desktopWidth = 800;
    int m_desktopHeight = 600;
    int m_windowed = 1;
    Platform::GfxPresentParameters m_presentParameters;
    bool m_fullScreen = false;
    int m_windowBackBufferWidth = 800;
    int m_windowBackBufferHeight = 600;
    bool m_created = false;
    std::string m_lastError;
    // Tells the devices of the process apart, so that a buffer or texture
    // made on one device is never handed to another.
    uint32_t m_generation = 0;
    // 1 x 1 and fully transparent: bound for a texture with nothing
    // uploaded. The alpha test keeps every pixel it would draw.
    Platform::GfxTexture m_emptyTexture = 0;
    // The stage's colour operation; binding for normal drawing applies it
    // again when the texture leaves it unchanged.
    Platform::GfxColorOp m_stageColorOp = Platform::GfxColorOp::Modulate;

    glm::mat4 m_transforms[3];
    std::vector<glm::mat4> m_stacks[3];
    int m_matrixMode = World;
    Platform::GfxViewport m_viewport;

    uint32_t m_color = 0xffffffffu;
    Platform::GfxTexture m_lastBoundTexture = 0;
    std::vector<float> m_alphaStack;
    std::vector<uint32_t> m_colorStack;
    std::vector<bool> m_colorPushedAlpha;

    // Frames shown, and the device texture slots of the pictures read from
    // files (::Texture::DeviceSlot, held by their textures).
    uint64_t m_frames = 0;
    std::unique_ptr<PictureReadAhead> m_readAhead;
    std::vector<std::weak_ptr<void>> m_fileTextures;
    size_t m_idlePictureBudget = kIdlePictureBytes;
    // The idle ones of them at a sweep; kept, so that a sweep allocates
    // nothing once the list has held as many.
    std::vector<std::shared_ptr<void>> m_idleTextures;
    // The decode buffer's stamp at the last sweep: pictures decoded since.
    uint64_t m_sweptDecodeStamp = 0;

    // The states at the watch of WatchToTakeBack.
    struct MarkedStates {
        Platform::GfxColorOp stageColorOp = Platform::GfxColorOp::Modulate;
        glm::mat4 transforms[3];
        std::vector<glm::mat4> stacks[3];
        int matrixMode = World;
        Platform::GfxViewport viewport;
        uint32_t color = 0xffffffffu;
        Platform::GfxTexture lastBoundTexture = 0;
        std::vector<float> alphaStack;
        std::vector<uint32_t> colorStack;
        std::vector<bool> colorPushedAlpha;
        const DeviceFont* boundFont = nullptr;
    };
    MarkedStates m_marked;

    FontTable m_fonts;
    const DeviceFont* m_boundFont = nullptr; // in m_fonts, or none
    GlyphBuffer m_glyphs;
    OncePerObject m_drawErrorsSaid;
};

extern RenderDevice g_renderDevice;
