#pragma once

// A graphics device that draws nothing and records what it was asked, for
// tests of the drawing logic without a display. The record outlives the
// device, so a test can look at it after the device was released.
#include "platform/gfx_device.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Some fields are inputs a test sets before calling the device; the rest are outputs the device
// writes.
struct FakeGfxRecord {
    // What the next calls answer.
    int desktopWidth = 1024;
    int desktopHeight = 768;
    bool createSucceeds = true;
    bool resetSucceeds = true;
    Platform::GfxDeviceState state = Platform::GfxDeviceState::Ok;

    // Render states start at values no default has, so a state the device
    // forgot to set shows.
    bool culling = true;
    bool lighting = true;
    bool depthTest = false;
    bool depthWrite = true;
    bool alphaTest = false;
    int alphaReference = -1;
    bool fog = true;
    float fogStart = -1.0f;
    float fogEnd = -1.0f;
    uint32_t fogColor = 0;
    bool alphaBlend = false;
    Platform::GfxBlendFactor source = Platform::GfxBlendFactor::One;
    Platform::GfxBlendFactor destination = Platform::GfxBlendFactor::One;
    Platform::GfxTexture texture = 0;
    // Stage states; the counts show whether a state was set at all.
    Platform::GfxFilter filter = Platform::GfxFilter::Point;
    Platform::GfxAddress address = Platform::GfxAddress::Wrap;
    Platform::GfxColorOp colorOp = Platform::GfxColorOp::Modulate;
    // Each call adds one, even when it repeats the current value, so a count of 0 separates an
    // unset state from one set to its initial value.
    int filterSets = 0;
    int addressSets = 0;
    int colorOpSets = 0;

    Platform::GfxViewport viewport;
    // Indexed by the integer value of GfxTransform, both in SetTransform and in NewDraw; a row
    // stays all zeros until it is set.
    float transforms[3][16] = {};
    Platform::GfxPresentParameters createParams;
    Platform::GfxPresentParameters resetParams;
    int creates = 0;
    int resets = 0;
    int clears = 0;
    uint32_t clearColor = 0;
    float clearDepth = -1.0f;
    int presents = 0;
    bool destroyed = false;

    // Built by NewDraw at call time, so later state changes do not alter a draw already recorded.
    struct Draw {
        Platform::GfxPrimitive primitive = Platform::GfxPrimitive::TriangleList;
        std::vector<Platform::GfxVertex> vertices; // from memory; empty for a buffer
        Platform::GfxBuffer buffer = 0;
        int firstVertex = 0;
        int vertexCount = 0;
        Platform::GfxBlendFactor source = Platform::GfxBlendFactor::One;
        Platform::GfxBlendFactor destination = Platform::GfxBlendFactor::One;
        bool depthTest = false;
        bool fog = false;
        Platform::GfxTexture texture = 0;
        Platform::GfxColorOp colorOp = Platform::GfxColorOp::Modulate;
        float world[16] = {};
        float projection[16] = {};
        float textureMatrix[16] = {};
        Platform::GfxViewport viewport;
        // The region from KeepDrawsWithin that was in force at the draw; it is empty when none was
        // set or after Present or a take-back.
        std::vector<Platform::GfxRect> keptWithin;
    };
    std::vector<Draw> draws;

    struct Texture {
        int width = 0;
        int height = 0;
        bool hasAlpha = false;
        std::vector<uint8_t> pixels; // B, G, R, A, bottom row first
    };
    bool createTextureSucceeds = true;
    std::map<Platform::GfxTexture, Texture> textures; // the live ones
    std::vector<Platform::GfxTexture> releasedTextures;
    // Starts at 1 so that 0 stays free as the failure value of CreateTexture.
    Platform::GfxTexture nextTexture = 1;

    // Entries stay here after release; LiveVertexBufferCount subtracts the handles in
    // releasedBuffers instead.
    std::map<Platform::GfxBuffer, int> bufferSizes;
    // Each upload replaces the earlier contents; the size given at creation is not checked.
    std::map<Platform::GfxBuffer, std::vector<Platform::GfxVertex>> bufferContents;
    std::vector<Platform::GfxBuffer> releasedBuffers;
    Platform::GfxBuffer nextBuffer = 1;

    // Covers of the window (GfxDevice::WatchWindowCover), as the device
    // finds them: when `findsCovers`, a draw with `coveringTexture` covers
    // the window, and one with `partlyCoveringTexture` all of it but
    // `leftOpen`. A watch is the number of draws before it; draws are taken
    // back from one while nothing but a clear came before it in the frame.
    // Draws kept within a region (KeepDrawsWithin) note it.
    bool findsCovers = false;
    Platform::GfxTexture coveringTexture = 0;
    Platform::GfxTexture partlyCoveringTexture = 0;
    Platform::GfxRect leftOpen;
    // The position in this vector is the watch id returned to the caller, and the value is
    // draws.size() when the watch was made.
    std::vector<size_t> watches;
    // Clear and Present never empty draws, so this is an offset into the whole history. Example:
    // with 5 draws recorded, a Clear sets it to 5.
    size_t drawsAtClear = 0;
    int takeBacks = 0;
    std::vector<Platform::GfxRect> keptWithin;
};

class FakeGfxDevice : public Platform::GfxDevice {
public:
    // The reference must stay valid for the device's whole life.
    explicit FakeGfxDevice(FakeGfxRecord& record) : m_record(record) {}
    ~FakeGfxDevice() override { m_record.destroyed = true; }

    // The parameters and the count are recorded even when creation is refused; error is only
    // written on refusal.
    bool Create(const Platform::GfxPresentParameters& params, std::string& error) override
    {
        m_record.createParams = params;
        ++m_record.creates;
        if (!m_record.createSucceeds) {
            error = "the fake refuses";
        }
        return m_record.createSucceeds;
    }
    // Parameters are recorded whether or not the reset succeeds.
    bool Reset(const Platform::GfxPresentParameters& params) override
    {
        m_record.resetParams = params;
        ++m_record.resets;
        return m_record.resetSucceeds;
    }
    Platform::GfxDeviceState TestCooperativeLevel() override { return m_record.state; }
    void GetDesktopSize(int& width, int& height) override
    {
        width = m_record.desktopWidth;
        height = m_record.desktopHeight;
    }
    bool MakeCurrent() override { return true; }
    void ReleaseCurrent() override {}
    // Noting the draw count lets CanTakeBackDrawsSince tell whether a watch sits directly after
    // this clear.
    void Clear(uint32_t argb, float depth) override
    {
        m_record.drawsAtClear = m_record.draws.size();
        ++m_record.clears;
        m_record.clearColor = argb;
        m_record.clearDepth = depth;
    }
    // Watch ids from the ended frame become invalid and the kept region is dropped, but recorded
    // draws remain.
    void Present() override
    {
        ++m_record.presents;
        m_record.watches.clear();
        m_record.keptWithin.clear();
    }

    void SetCulling(bool enabled) override { m_record.culling = enabled; }
    void SetLighting(bool enabled) override { m_record.lighting = enabled; }
    void SetDepthTest(bool enabled) override { m_record.depthTest = enabled; }
    void SetDepthWrite(bool enabled) override { m_record.depthWrite = enabled; }
    void SetAlphaTest(bool enabled, int reference) override
    {
        m_record.alphaTest = enabled;
        m_record.alphaReference = reference;
    }
    void SetFogEnable(bool enabled) override { m_record.fog = enabled; }
    void SetLinearFog(float start, float end, uint32_t argb) override
    {
        m_record.fogStart = start;
        m_record.fogEnd = end;
        m_record.fogColor = argb;
    }
    void SetAlphaBlend(bool enabled) override { m_record.alphaBlend = enabled; }
    void SetBlendFactors(Platform::GfxBlendFactor source, Platform::GfxBlendFactor destination) override
    {
        m_record.source = source;
        m_record.destination = destination;
    }
    void SetViewport(const Platform::GfxViewport& viewport) override { m_record.viewport = viewport; }
    // Copies exactly 16 floats, so matrix16 must point to at least that many.
    void SetTransform(Platform::GfxTransform which, const float* matrix16) override
    {
        std::memcpy(m_record.transforms[static_cast<int>(which)], matrix16, sizeof(float) * 16);
    }

    // On failure no handle is used up, so the next successful texture still gets the following
    // number.
    Platform::GfxTexture CreateTexture(int width, int height, bool hasAlpha, const uint8_t* pixels) override
    {
        if (!m_record.createTextureSucceeds || width <= 0 || height <= 0) {
            return 0;
        }
        const Platform::GfxTexture texture = m_record.nextTexture++;
        UpdateTexture(texture, width, height, hasAlpha, pixels);
        return texture;
    }
    // operator[] creates the entry when the handle is unknown. The copy is width*height*4 bytes,
    // computed in size_t; for 2x3 that is 24 bytes from pixels, or 24 zeros when pixels is null.
    bool UpdateTexture(Platform::GfxTexture texture, int width, int height, bool hasAlpha,
                       const uint8_t* pixels) override
    {
        FakeGfxRecord::Texture& t = m_record.textures[texture];
        t.width = width;
        t.height = height;
        t.hasAlpha = hasAlpha;
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        if (pixels != nullptr) {
            t.pixels.assign(pixels, pixels + bytes);
        } else {
            t.pixels.assign(bytes, 0);
        }
        return true;
    }
    // Erasing an unknown handle does nothing, but the handle is still appended to the release log,
    // once per call.
    void ReleaseTexture(Platform::GfxTexture texture) override
    {
        m_record.textures.erase(texture);
        m_record.releasedTextures.push_back(texture);
    }
    void SetTexture(Platform::GfxTexture texture) override { m_record.texture = texture; }
    void SetTextureFilter(Platform::GfxFilter filter) override
    {
        m_record.filter = filter;
        ++m_record.filterSets;
    }
    void SetTextureAddress(Platform::GfxAddress address) override
    {
        m_record.address = address;
        ++m_record.addressSets;
    }
    void SetTextureColorOp(Platform::GfxColorOp op) override
    {
        m_record.colorOp = op;
        ++m_record.colorOpSets;
    }

    // The vertices are copied, so the caller may reuse its array after the call returns.
    void DrawPrimitiveUP(Platform::GfxPrimitive primitive, const Platform::GfxVertex* vertices,
                         int vertexCount) override
    {
        FakeGfxRecord::Draw draw = NewDraw(primitive);
        draw.vertices.assign(vertices, vertices + vertexCount);
        draw.vertexCount = vertexCount;
        m_record.draws.push_back(draw);
    }

    // Never fails; the returned handle is taken from nextBuffer.
    Platform::GfxBuffer CreateVertexBuffer(int vertexCount) override
    {
        const Platform::GfxBuffer buffer = m_record.nextBuffer++;
        m_record.bufferSizes[buffer] = vertexCount;
        return buffer;
    }
    void UploadVertexBuffer(Platform::GfxBuffer buffer, const Platform::GfxVertex* vertices,
                            int vertexCount) override
    {
        m_record.bufferContents[buffer].assign(vertices, vertices + vertexCount);
    }
    // vertices stays empty; a test finds the data in bufferContents under draw.buffer.
    void DrawVertexBuffer(Platform::GfxBuffer buffer, Platform::GfxPrimitive primitive, int firstVertex,
                          int vertexCount) override
    {
        FakeGfxRecord::Draw draw = NewDraw(primitive);
        draw.buffer = buffer;
        draw.firstVertex = firstVertex;
        draw.vertexCount = vertexCount;
        m_record.draws.push_back(draw);
    }
    void ReleaseVertexBuffer(Platform::GfxBuffer buffer) override { m_record.releasedBuffers.push_back(buffer); }
    // Counts created handles that are absent from releasedBuffers. Example: after creating 1, 2
    // and 3 and releasing 2, it returns 2. Releasing the same handle twice still lowers the count
    // by one.
    int LiveVertexBufferCount() const override
    {
        int live = 0;
        for (const auto& entry : m_record.bufferSizes) {
            const auto& released = m_record.releasedBuffers;
            live += std::find(released.begin(), released.end(), entry.first) == released.end() ? 1 : 0;
        }
        return live;
    }

    // Always reports failure and leaves the output vector untouched.
    bool ReadBackBuffer(int, int, int, int, std::vector<uint8_t>&) override { return false; }

    // Returns -1 when findsCovers is off. Example: the first watch of a frame, made after 4 draws,
    // stores 4 and returns id 0.
    int WatchWindowCover() override
    {
        if (!m_record.findsCovers) {
            return -1;
        }
        m_record.watches.push_back(m_record.draws.size());
        return static_cast<int>(m_record.watches.size()) - 1;
    }
    // Starts from a fixed 800x600 rectangle and scans the draws made since the watch. A draw with
    // coveringTexture empties the result and ends the scan; a draw with partlyCoveringTexture
    // replaces the result with leftOpen.
    bool UncoveredSince(int watch, std::vector<Platform::GfxRect>& uncovered) const override
    {
        if (watch < 0 || static_cast<size_t>(watch) >= m_record.watches.size()) {
            return false;
        }
        uncovered.assign(1, Platform::GfxRect { 0, 0, 800, 600 });
        for (size_t i = m_record.watches[static_cast<size_t>(watch)]; i < m_record.draws.size(); ++i) {
            const Platform::GfxTexture texture = m_record.draws[i].texture;
            if (texture == m_record.coveringTexture) {
                uncovered.clear();
                break;
            }
            if (texture == m_record.partlyCoveringTexture) {
                uncovered.assign(1, m_record.leftOpen);
            }
        }
        return true;
    }
    // Allowed only when at least one Clear happened and the watch position equals the draw count
    // at the latest Clear. Example: a Clear after 5 draws, then a watch, gives 5 == 5 and is
    // allowed; one more draw before the watch gives 6 and is refused.
    bool CanTakeBackDrawsSince(int watch) const override
    {
        return watch >= 0 && static_cast<size_t>(watch) < m_record.watches.size() && m_record.clears > 0
               && m_record.watches[static_cast<size_t>(watch)] == m_record.drawsAtClear;
    }
    // Removes every draw from the watch position to the end. It then drops all watches and the
    // kept region, so every earlier watch id becomes invalid.
    bool TakeBackDrawsSince(int watch) override
    {
        if (!CanTakeBackDrawsSince(watch)) {
            return false;
        }
        const size_t from = m_record.watches[static_cast<size_t>(watch)];
        m_record.draws.erase(m_record.draws.begin() + static_cast<std::ptrdiff_t>(from), m_record.draws.end());
        m_record.watches.clear();
        m_record.keptWithin.clear();
        ++m_record.takeBacks;
        return true;
    }
    // Replaces the region outright; an empty vector removes the limit for later draws.
    void KeepDrawsWithin(const std::vector<Platform::GfxRect>& region) override { m_record.keptWithin = region; }

private:
    // Fills in everything except the vertex source, which DrawPrimitiveUP or DrawVertexBuffer add
    // afterwards.
    FakeGfxRecord::Draw NewDraw(Platform::GfxPrimitive primitive) const
    {
        FakeGfxRecord::Draw draw;
        draw.primitive = primitive;
        draw.keptWithin = m_record.keptWithin;
        draw.source = m_record.source;
        draw.destination = m_record.destination;
        draw.depthTest = m_record.depthTest;
        draw.fog = m_record.fog;
        draw.texture = m_record.texture;
        draw.colorOp = m_record.colorOp;
        std::memcpy(draw.world, m_record.transforms[static_cast<int>(Platform::GfxTransform::World)],
                    sizeof(draw.world));
        std::memcpy(draw.projection, m_record.transforms[static_cast<int>(Platform::GfxTransform::Projection)],
                    sizeof(draw.projection));
        std::memcpy(draw.textureMatrix, m_record.transforms[static_cast<int>(Platform::GfxTransform::Texture)],
                    sizeof(draw.textureMatrix));
        draw.viewport = m_record.viewport;
        return draw;
    }

    FakeGfxRecord& m_record;
};
