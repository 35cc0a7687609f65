/*
 * Wraps an owned GfxDevice, forwards every call to it and, while counting is on, adds what each
 * call costs into a FrameCounts total. Each state setter keeps the last value in a pair whose flag
 * says whether a value was ever set, so the first call and later real changes count, while repeats
 * do not. The kept world and projection transforms and viewport project each drawn triangle to
 * viewport pixels for its covered area. Vertex buffers are copied on upload so buffered draws can
 * be measured as well. Present adds the driver's own figures for the frame, and PerFrame turns the
 * totals into averages.
 */
#pragma once

// A drawing device that hands every call to the program's own and, while
// counting, tells what a frame asks of the renderer: the draws the engine
// makes and those that reach the driver, the pixels the triangles cover on
// the screen (and how many of them are blended), the texture uploads and
// the state changes. Pixels are the triangles' areas inside the viewport,
// summed over every draw: a pixel drawn twice counts twice.
#include "platform/gfx_device.h"
#include "tests/support/forwarding_gfx_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Totals summed over every frame presented while counting; PerFrame gives the averages.
struct FrameCounts {
    double frames = 0;
    double engineDraws = 0;   // draws the engine asked for
    double driverDraws = 0;   // draws that reached the driver
    double pixels = 0;        // pixels covered by the triangles drawn
    double blendedPixels = 0; // of those, drawn with blending on
    double additivePixels = 0; // of those, added to the screen
    double filteredPixels = 0; // covered with a linearly filtered texture
    // What the device itself left out, in pixels (GfxDevice::CutsOfLastFrame).
    double leftOutPixels = 0;
    double unblendedPixels = 0;
    double pointSampledPixels = 0;
    double keptPixels = 0;
    double changedPixels = 0; // where the frame may differ from the one before
    double repeatedFrames = 0; // neither drawn nor shown again
    // While checking: frames drawn only where they changed, and the pixels
    // of those that differ from the frame drawn whole.
    double checkedFrames = 0;
    double mismatchedPixels = 0;
    double textureUploads = 0;
    double uploadedBytes = 0;
    double textureChanges = 0;
    double transformChanges = 0;
    double otherStateChanges = 0; // blending, tests, filters, viewport ...

    // Divides the listed totals by the frame count, so 600 frames with 1,200,000 driver draws give
    // 2000. checkedFrames and mismatchedPixels are not in the list and stay totals.
    FrameCounts PerFrame() const
    {
        FrameCounts each = *this;
        // With no frames counted, n is 1 and the totals come back unchanged.
        const double n = std::max(frames, 1.0);
        for (double* field : { &each.engineDraws, &each.driverDraws, &each.pixels, &each.blendedPixels,
                 &each.additivePixels, &each.filteredPixels, &each.leftOutPixels, &each.unblendedPixels,
                 &each.pointSampledPixels, &each.keptPixels, &each.changedPixels, &each.repeatedFrames, &each.textureUploads, &each.uploadedBytes, &each.textureChanges,
                 &each.transformChanges, &each.otherStateChanges }) {
            *field /= n;
        }
        each.frames = 1;
        return each;
    }
};

class FrameCountingDevice : public TestSupport::ForwardingGfxDevice {
public:
    // The base receives a reference to the device before the pointer moves into m_device. The
    // device object itself does not move, so that reference stays valid for as long as this
    // wrapper owns it.
    explicit FrameCountingDevice(std::unique_ptr<Platform::GfxDevice> device)
        : ForwardingGfxDevice(*device), m_device(std::move(device))
    {
    }

    // Counting costs time of its own: it is off while frames are timed.
    void SetCounting(bool counting) { m_counting = counting; }
    bool IsCounting() const { return m_counting; }
    const FrameCounts& Counts() const { return m_counts; }
    void ResetCounts() { m_counts = FrameCounts(); }

    // Forwards first and reads DrawCallsOfLastFrame and CutsOfLastFrame afterwards, so the figures
    // belong to the frame just presented.
    void Present() override
    {
        m_device->Present();
        if (m_counting) {
            m_counts.frames += 1;
            m_counts.driverDraws += m_device->DrawCallsOfLastFrame();
            const Platform::GfxFrameCuts cuts = m_device->CutsOfLastFrame();
            m_counts.leftOutPixels += static_cast<double>(cuts.leftOut);
            m_counts.unblendedPixels += static_cast<double>(cuts.unblended);
            m_counts.pointSampledPixels += static_cast<double>(cuts.pointSampled);
            m_counts.keptPixels += static_cast<double>(cuts.kept);
            m_counts.changedPixels += static_cast<double>(cuts.changed);
            m_counts.repeatedFrames += cuts.repeated ? 1.0 : 0.0;
            m_counts.checkedFrames += cuts.checked ? 1.0 : 0.0;
            m_counts.mismatchedPixels += static_cast<double>(cuts.mismatched);
        }
    }

    // Each setter records its state even while counting is off, so the first counted call is
    // compared with the state the device really holds.
    void SetCulling(bool enabled) override
    {
        Changed(m_culling, enabled);
        m_device->SetCulling(enabled);
    }
    void SetLighting(bool enabled) override
    {
        Changed(m_lighting, enabled);
        m_device->SetLighting(enabled);
    }
    void SetDepthTest(bool enabled) override
    {
        Changed(m_depthTest, enabled);
        m_device->SetDepthTest(enabled);
    }
    void SetDepthWrite(bool enabled) override
    {
        Changed(m_depthWrite, enabled);
        m_device->SetDepthWrite(enabled);
    }
    void SetAlphaTest(bool enabled, int reference) override
    {
        Changed(m_alphaTest, std::make_pair(enabled, reference));
        m_device->SetAlphaTest(enabled, reference);
    }
    void SetFogEnable(bool enabled) override
    {
        Changed(m_fog, enabled);
        m_device->SetFogEnable(enabled);
    }
    void SetAlphaBlend(bool enabled) override
    {
        Changed(m_blend, enabled);
        m_device->SetAlphaBlend(enabled);
    }
    void SetBlendFactors(Platform::GfxBlendFactor source, Platform::GfxBlendFactor destination) override
    {
        Changed(m_factors, std::make_pair(source, destination));
        m_device->SetBlendFactors(source, destination);
    }
    // The viewport has no set flag. A first call with a viewport equal to a default-constructed
    // one is not counted as a change.
    void SetViewport(const Platform::GfxViewport& viewport) override
    {
        if (!(viewport == m_viewport)) {
            m_viewport = viewport;
            Count(m_counts.otherStateChanges);
        }
        m_device->SetViewport(viewport);
    }
    // An empty slot means the transform was never set, so its first call always counts. memcmp
    // compares the sixteen floats bit for bit.
    void SetTransform(Platform::GfxTransform which, const float* matrix16) override
    {
        std::vector<float>& kept = m_transforms[static_cast<int>(which)];
        if (kept.empty() || std::memcmp(kept.data(), matrix16, 16 * sizeof(float)) != 0) {
            kept.assign(matrix16, matrix16 + 16);
            Count(m_counts.transformChanges);
        }
        m_device->SetTransform(which, matrix16);
    }

    // Every upload is counted as 4 bytes per pixel, whatever hasAlpha says: a 256 by 256 texture
    // adds 262144 bytes.
    Platform::GfxTexture CreateTexture(int width, int height, bool hasAlpha, const uint8_t* pixels) override
    {
        CountUpload(width, height);
        return m_device->CreateTexture(width, height, hasAlpha, pixels);
    }
    bool UpdateTexture(Platform::GfxTexture texture, int width, int height, bool hasAlpha,
                       const uint8_t* pixels) override
    {
        CountUpload(width, height);
        return m_device->UpdateTexture(texture, width, height, hasAlpha, pixels);
    }
    // Texture binds go to textureChanges instead of otherStateChanges.
    void SetTexture(Platform::GfxTexture texture) override
    {
        Changed(m_texture, texture, &m_counts.textureChanges);
        m_device->SetTexture(texture);
    }
    void SetTextureFilter(Platform::GfxFilter filter) override
    {
        Changed(m_filter, filter);
        m_device->SetTextureFilter(filter);
    }
    void SetTextureAddress(Platform::GfxAddress address) override
    {
        Changed(m_address, address);
        m_device->SetTextureAddress(address);
    }
    void SetTextureColorOp(Platform::GfxColorOp op) override
    {
        Changed(m_colorOp, op);
        m_device->SetTextureColorOp(op);
    }

    void DrawPrimitiveUP(Platform::GfxPrimitive primitive, const Platform::GfxVertex* vertices,
                         int vertexCount) override
    {
        CountDraw(primitive, vertices, vertexCount);
        m_device->DrawPrimitiveUP(primitive, vertices, vertexCount);
    }
    // Keeps a copy so that DrawVertexBuffer can measure the triangles. A null or empty upload
    // leaves any earlier copy in place.
    void UploadVertexBuffer(Platform::GfxBuffer buffer, const Platform::GfxVertex* vertices,
                            int vertexCount) override
    {
        if (vertices != nullptr && vertexCount > 0) {
            m_buffers[buffer].assign(vertices, vertices + vertexCount);
        }
        m_device->UploadVertexBuffer(buffer, vertices, vertexCount);
    }
    // Measures only buffers with a known copy and a first vertex inside it, clamping the count to
    // the copy's end. With 100 kept vertices, first 90 and count 20, 10 vertices are measured. The
    // driver still gets the call as asked.
    void DrawVertexBuffer(Platform::GfxBuffer buffer, Platform::GfxPrimitive primitive, int firstVertex,
                          int vertexCount) override
    {
        const auto found = m_buffers.find(buffer);
        if (found != m_buffers.end() && firstVertex >= 0 && firstVertex < static_cast<int>(found->second.size())) {
            const int count = std::min(vertexCount, static_cast<int>(found->second.size()) - firstVertex);
            CountDraw(primitive, found->second.data() + firstVertex, count);
        }
        m_device->DrawVertexBuffer(buffer, primitive, firstVertex, vertexCount);
    }
    void ReleaseVertexBuffer(Platform::GfxBuffer buffer) override
    {
        m_buffers.erase(buffer);
        m_device->ReleaseVertexBuffer(buffer);
    }

private:
    struct Vec2 {
        double x = 0;
        double y = 0;
    };

    // Every counter goes through here or checks m_counting itself, so nothing accumulates while
    // frames are timed.
    void Count(double& counter)
    {
        if (m_counting) {
            counter += 1;
        }
    }

    // The first call always counts because the flag starts false. Changes go to otherStateChanges
    // unless another counter is given.
    template <class T>
    void Changed(std::pair<bool, T>& kept, const T& value, double* counter = nullptr)
    {
        if (!kept.first || !(kept.second == value)) {
            kept = { true, value };
            Count(counter != nullptr ? *counter : m_counts.otherStateChanges);
        }
    }

    void CountUpload(int width, int height)
    {
        if (m_counting) {
            m_counts.textureUploads += 1;
            m_counts.uploadedBytes += 4.0 * width * height;
        }
    }

    // A point through the world and projection transforms (row vectors) into
    // viewport pixels; false behind the eye.
    bool ToViewport(const Platform::GfxVertex& v, Vec2& out) const
    {
        // The vertex is a row vector with w of 1; slot 0 holds the world transform and slot 1 the
        // projection.
        const float in[4] = { v.x, v.y, v.z, 1.0f };
        float world[4];
        float clip[4];
        Multiply(in, m_transforms[0], world);
        Multiply(world, m_transforms[1], clip);
        // A w at or below zero means the point is behind the eye. The caller then drops the whole
        // triangle rather than clipping it.
        if (clip[3] <= 1e-6f) {
            return false;
        }
        // Maps normalized x from -1..1 onto 0..width: x/w of 0 lands at width/2. y is mapped the
        // same way, so -1 lands at 0.
        out.x = (clip[0] / clip[3] + 1.0) * 0.5 * m_viewport.width;
        out.y = (clip[1] / clip[3] + 1.0) * 0.5 * m_viewport.height;
        return true;
    }

    // Row vector times a row-major matrix. A matrix that was never set acts as the identity.
    static void Multiply(const float (&p)[4], const std::vector<float>& m, float (&out)[4])
    {
        if (m.size() != 16) {
            std::copy(p, p + 4, out);
            return;
        }
        for (int column = 0; column < 4; ++column) {
            out[column] = p[0] * m[column] + p[1] * m[4 + column] + p[2] * m[8 + column] + p[3] * m[12 + column];
        }
    }

    // The area of a triangle inside the viewport.
    double CoveredArea(const Vec2& a, const Vec2& b, const Vec2& c) const
    {
        // Sutherland–Hodgman clipping followed by the shoelace formula. The triangle (0,0),
        // (200,0), (0,200) in a 100 by 100 viewport clips to the whole square, for an area of
        // 10000.
        std::vector<Vec2> polygon = { a, b, c };
        const double width = m_viewport.width;
        const double height = m_viewport.height;
        // Clipped against each edge of the viewport in turn.
        for (int edge = 0; edge < 4 && !polygon.empty(); ++edge) {
            auto inside = [edge, width, height](const Vec2& p) {
                switch (edge) {
                case 0: return p.x >= 0;
                case 1: return p.x <= width;
                case 2: return p.y >= 0;
                default: return p.y <= height;
                }
            };
            auto cross = [edge, width, height](const Vec2& p, const Vec2& q) {
                const double bound = edge == 0 || edge == 2 ? 0.0 : (edge == 1 ? width : height);
                const bool onX = edge < 2;
                // Only called for points on opposite sides of the edge, so the divisor is never
                // zero.
                const double t = onX ? (bound - p.x) / (q.x - p.x) : (bound - p.y) / (q.y - p.y);
                return Vec2 { p.x + t * (q.x - p.x), p.y + t * (q.y - p.y) };
            };
            std::vector<Vec2> kept;
            for (size_t i = 0; i < polygon.size(); ++i) {
                const Vec2& p = polygon[i];
                const Vec2& q = polygon[(i + 1) % polygon.size()];
                if (inside(p)) {
                    kept.push_back(p);
                    if (!inside(q)) {
                        kept.push_back(cross(p, q));
                    }
                } else if (inside(q)) {
                    kept.push_back(cross(p, q));
                }
            }
            // The clipped polygon becomes the input for the next edge. If it empties, the loop
            // stops and the area is zero.
            polygon.swap(kept);
        }
        // Twice the signed area. Taking fabs makes the winding order irrelevant.
        double twice = 0;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vec2& p = polygon[i];
            const Vec2& q = polygon[(i + 1) % polygon.size()];
            twice += p.x * q.y - q.x * p.y;
        }
        return std::fabs(twice) * 0.5;
    }

    // Draws of fewer than three vertices are neither counted as draws nor measured.
    void CountDraw(Platform::GfxPrimitive primitive, const Platform::GfxVertex* vertices, int count)
    {
        if (!m_counting || vertices == nullptr || count < 3) {
            return;
        }
        m_counts.engineDraws += 1;
        const bool strip = primitive == Platform::GfxPrimitive::TriangleStrip;
        // A strip of 4 vertices gives the triangles (0,1,2) and (1,2,3). A list of 7 gives 2
        // triangles, and the leftover vertex is ignored.
        const int triangles = strip ? count - 2 : count / 3;
        double area = 0;
        for (int k = 0; k < triangles; ++k) {
            const int first = strip ? k : 3 * k;
            Vec2 corners[3];
            bool visible = true;
            for (int i = 0; i < 3 && visible; ++i) {
                visible = ToViewport(vertices[first + i], corners[i]);
            }
            if (visible) {
                area += CoveredArea(corners[0], corners[1], corners[2]);
            }
        }
        m_counts.pixels += area;
        // Counts as filtered only when a nonzero texture is bound and a Linear filter has been
        // set.
        if (m_texture.first && m_texture.second != 0 && m_filter.first && m_filter.second == Platform::GfxFilter::Linear) {
            m_counts.filteredPixels += area;
        }
        const bool blending = m_blend.first && m_blend.second;
        if (blending) {
            m_counts.blendedPixels += area;
            // Additive means the destination factor is One, so the source is added onto what is
            // already on the screen.
            if (m_factors.first && m_factors.second.second == Platform::GfxBlendFactor::One) {
                m_counts.additivePixels += area;
            }
        }
    }

    std::unique_ptr<Platform::GfxDevice> m_device;
    bool m_counting = false;
    FrameCounts m_counts;
    // Indexed by the GfxTransform value. Slots 0 and 1 feed ToViewport.
    std::vector<float> m_transforms[3];
    Platform::GfxViewport m_viewport;
    // Vertex copies per buffer, kept from upload until release.
    std::map<Platform::GfxBuffer, std::vector<Platform::GfxVertex>> m_buffers;
    std::pair<bool, bool> m_culling {};
    std::pair<bool, bool> m_lighting {};
    std::pair<bool, bool> m_depthTest {};
    std::pair<bool, bool> m_depthWrite {};
    std::pair<bool, std::pair<bool, int>> m_alphaTest {};
    std::pair<bool, bool> m_fog {};
    std::pair<bool, bool> m_blend {};
    std::pair<bool, std::pair<Platform::GfxBlendFactor, Platform::GfxBlendFactor>> m_factors {};
    std::pair<bool, Platform::GfxTexture> m_texture {};
    std::pair<bool, Platform::GfxFilter> m_filter {};
    std::pair<bool, Platform::GfxAddress> m_address {};
    std::pair<bool, Platform::GfxColorOp> m_colorOp {};
};
