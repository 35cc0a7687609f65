#include "platform/gfx_frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

bool GfxDrawState::operator==(const GfxDrawState& o) const
{
    return culling == o.culling && lighting == o.lighting && fog == o.fog && fogStart == o.fogStart
        && fogEnd == o.fogEnd && fogColor == o.fogColor && blend == o.blend && source == o.source
        && destination == o.destination && alphaTest == o.alphaTest && alphaReference == o.alphaReference
        && depthTest == o.depthTest && depthWrite == o.depthWrite && texture == o.texture && filter == o.filter
        && address == o.address && colorOp == o.colorOp && std::memcmp(world, o.world, sizeof(world)) == 0
        && std::memcmp(projection, o.projection, sizeof(projection)) == 0
        && std::memcmp(textureMatrix, o.textureMatrix, sizeof(textureMatrix)) == 0 && viewport == o.viewport
        && viewportBottom == o.viewportBottom;
}

GfxRect GfxDrawState::ViewportRect() const
{
    return GfxRect { viewport.x, viewportBottom, viewport.x + viewport.width, viewportBottom + viewport.height };
}

GfxFrameRecord::GfxFrameRecord(size_t vertexLimit)
    : m_vertexLimit(vertexLimit)
{
    m_vertices.reserve(vertexLimit);
}

size_t GfxFrameRecord::StateIndex(const GfxDrawState& state)
{
    if (m_states.empty() || m_states.back() != state) {
        m_states.push_back(state);
    }
    return m_states.size() - 1;
}

size_t GfxFrameRecord::AddTriangles(const GfxDrawState& state, GfxPrimitive primitive, const GfxVertex* vertices,
    int count, bool opaque, bool depthTest, std::vector<GfxRect> parts, bool join)
{
    const size_t triangles = primitive == GfxPrimitive::TriangleStrip ? static_cast<size_t>(count) - 2
                                                                      : static_cast<size_t>(count) / 3;
    const size_t first = m_vertices.size();
    if (primitive == GfxPrimitive::TriangleList) {
        m_vertices.insert(m_vertices.end(), vertices, vertices + triangles * 3);
    } else {
        // Triangle k of a strip is (k, k + 1, k + 2), with the first two
        // exchanged for odd k so that every triangle keeps the winding, as
        // the driver itself builds them.
        for (size_t k = 0; k < triangles; ++k) {
            const bool odd = (k & 1) != 0;
            m_vertices.push_back(vertices[odd ? k + 1 : k]);
            m_vertices.push_back(vertices[odd ? k : k + 1]);
            m_vertices.push_back(vertices[k + 2]);
        }
    }
    const size_t index = StateIndex(state);
    if (join && parts.empty() && !m_runs.empty()) {
        GfxRun& last = m_runs.back();
        if (last.kind == GfxRun::Kind::Triangles && !last.dead && last.parts.empty() && last.state == index
            && last.opaque == opaque && last.depthTest == depthTest && last.first + last.count == first) {
            last.count += triangles * 3;
            return m_runs.size() - 1;
        }
    }
    GfxRun run;
    run.state = index;
    run.first = first;
    run.count = triangles * 3;
    run.opaque = opaque;
    run.depthTest = depthTest;
    run.parts = std::move(parts);
    m_runs.push_back(std::move(run));
    return m_runs.size() - 1;
}

void GfxFrameRecord::AddClear(uint32_t color, float depth, const GfxRect& window)
{
    m_window = window;
    GfxRun run;
    run.kind = GfxRun::Kind::Clear;
    run.state = m_states.empty() ? 0 : m_states.size() - 1;
    run.first = m_vertices.size();
    run.clearColor = color;
    run.clearDepth = depth;
    m_runs.push_back(std::move(run));
}

GfxRect GfxFrameRecord::Bounds(size_t index) const
{
    const GfxRun& run = m_runs[index];
    if (!run.parts.empty()) {
        GfxRect hull = run.parts.front();
        for (const GfxRect& part : run.parts) {
            hull = GfxRect { std::min(hull.x0, part.x0), std::min(hull.y0, part.y0), std::max(hull.x1, part.x1),
                std::max(hull.y1, part.y1) };
        }
        return hull;
    }
    if (run.kind == GfxRun::Kind::Clear) {
        return m_window;
    }
    const GfxDrawState& state = m_states[run.state];
    const GfxRect viewport = state.ViewportRect();
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    for (size_t i = run.first; i < run.first + run.count; ++i) {
        const GfxVertex& v = m_vertices[i];
        const double p[4] = { v.x, v.y, v.z, 1.0 };
        double world[4];
        double clip[4];
        for (int c = 0; c < 4; ++c) {
            world[c] = p[0] * state.world[c] + p[1] * state.world[4 + c] + p[2] * state.world[8 + c]
                + p[3] * state.world[12 + c];
        }
        for (int c = 0; c < 4; ++c) {
            clip[c] = world[0] * state.projection[c] + world[1] * state.projection[4 + c]
                + world[2] * state.projection[8 + c] + world[3] * state.projection[12 + c];
        }
        // Behind the eye the triangle may reach anywhere in its viewport.
        if (!(clip[3] > 1e-6)) {
            return viewport;
        }
        const double x = viewport.x0 + (clip[0] / clip[3] + 1.0) * 0.5 * state.viewport.width;
        const double y = viewport.y0 + (clip[1] / clip[3] + 1.0) * 0.5 * state.viewport.height;
        if (i == run.first) {
            x0 = x1 = x;
            y0 = y1 = y;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // A pixel to spare on every side for the driver's rounding.
    const double limit = 1e9;
    const GfxRect bounds { static_cast<int>(std::floor(std::max(x0, -limit))) - 1,
        static_cast<int>(std::floor(std::max(y0, -limit))) - 1, static_cast<int>(std::ceil(std::min(x1, limit))) + 1,
        static_cast<int>(std::ceil(std::min(y1, limit))) + 1 };
    return bounds.Intersect(viewport);
}

long long GfxFrameRecord::Cover(const GfxRect& cover, size_t before)
{
    if (cover.Area() < kSmallestCover) {
        return 0;
    }
    long long saved = 0;
    for (size_t index = 0; index < before && index < m_runs.size(); ++index) {
        GfxRun& run = m_runs[index];
        if (run.dead) {
            continue;
        }
        const std::vector<GfxRect> parts = run.parts.empty() ? std::vector<GfxRect> { Bounds(index) } : run.parts;
        std::vector<GfxRect> rest;
        long long shownBefore = 0;
        long long shownAfter = 0;
        bool touched = false;
        for (const GfxRect& part : parts) {
            shownBefore += part.Area();
            touched = touched || !part.Intersect(cover).IsEmpty();
            for (const GfxRect& piece : Subtract(part, cover)) {
                rest.push_back(piece);
                shownAfter += piece.Area();
            }
        }
        if (!touched) {
            continue;
        }
        // A clear costs the driver next to nothing: only drawn pixels count.
        const long long drawn = run.kind == GfxRun::Kind::Triangles ? 1 : 0;
        if (rest.empty()) {
            run.dead = true;
            run.parts.clear();
            saved += drawn * shownBefore;
        } else if (rest.size() <= kMaxParts) {
            run.parts = std::move(rest);
            saved += drawn * (shownBefore - shownAfter);
        }
    }
    return saved;
}

void GfxFrameRecord::Clear()
{
    m_vertices.clear();
    m_states.clear();
    m_runs.clear();
}

} // namespace Platform
