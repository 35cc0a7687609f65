#include "platform/gfx_frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace Platform {

namespace {

GfxRect Hull(const GfxRect& a, const GfxRect& b)
{
    if (a.IsEmpty()) {
        return b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    return GfxRect { std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1) };
}

// A hull that adds no more pixels than this to the two rectangles it joins
// (and meets no other) is taken whole; otherwise the rectangle is split
// around those before it.
// Two wide bands that cross (water along the bottom, a sea down the side)
// would otherwise make the whole window.
constexpr long long kHullSlack = 4096;

// The rectangle that joins damage[first] and damage[second] and keeps the
// list disjoint: their hull, grown over every rectangle it meets (and those
// the larger hull then meets), and the pixels it adds to those it takes in
// (the rectangles are disjoint: those it takes in are those it meets);
// `taken`: how many it takes in.
long long JoinedHull(const std::vector<GfxRect>& damage, size_t first, size_t second, GfxRect& hull, long long& taken)
{
    hull = Hull(damage[first], damage[second]);
    for (bool grew = true; grew;) {
        grew = false;
        for (const GfxRect& rect : damage) {
            if (!hull.Contains(rect) && !hull.Intersect(rect).IsEmpty()) {
                hull = Hull(hull, rect);
                grew = true;
            }
        }
    }
    long long area = 0;
    taken = 0;
    for (const GfxRect& rect : damage) {
        const long long inside = hull.Intersect(rect).Area();
        area += inside;
        taken += inside > 0 ? 1 : 0;
    }
    return hull.Area() - area;
}

// Joins rectangles until at most `most` are left, each time the two whose
// joined rectangle adds the fewest pixels. The hull of two may meet a
// third, and the joined rectangle then reaches further than the hull: a
// pixel-wide frame of strips round a picture (its edges blending with what
// moves under it) joins two of its sides into all of the picture. So the
// pairs are taken by the pixels their hulls alone add, fewest first, and
// each one's joined rectangle is weighed until one adds at most kHullSlack
// pixels more than its hull alone, and kHullSlack more for each further
// rectangle it takes in (one whose hull meets no other, or takes in close
// ones: each rectangle fewer spares the calls of the runs that meet it), or
// the next pair's hull alone would add as many as the best found; a few
// pairs at most.
void LimitDamage(std::vector<GfxRect>& damage, size_t most)
{
    constexpr int kMostWeighed = 8;
    while (damage.size() > most) {
        // The pairs weighed already, and the best joined rectangle.
        size_t weighed[kMostWeighed][2];
        int weighedCount = 0;
        GfxRect joined;
        long long joinedAdds = -1;
        while (weighedCount < kMostWeighed) {
            size_t first = 0;
            size_t second = 0;
            long long least = -1;
            for (size_t i = 0; i < damage.size(); ++i) {
                for (size_t j = i + 1; j < damage.size(); ++j) {
                    const long long added = Hull(damage[i], damage[j]).Area() - damage[i].Area() - damage[j].Area();
                    if (least >= 0 && added >= least) {
                        continue;
                    }
                    bool seen = false;
                    for (int k = 0; k < weighedCount && !seen; ++k) {
                        seen = weighed[k][0] == i && weighed[k][1] == j;
                    }
                    if (!seen) {
                        least = added;
                        first = i;
                        second = j;
                    }
                }
            }
            if (least < 0 || (joinedAdds >= 0 && least >= joinedAdds)) {
                break;
            }
            GfxRect hull;
            long long taken = 0;
            const long long adds = JoinedHull(damage, first, second, hull, taken);
            if (joinedAdds < 0 || adds < joinedAdds) {
                joinedAdds = adds;
                joined = hull;
            }
            if (adds <= least + kHullSlack * (taken - 1)) {
                break;
            }
            weighed[weighedCount][0] = first;
            weighed[weighedCount][1] = second;
            ++weighedCount;
        }
        if (joinedAdds < 0) {
            return;
        }
        // Every rectangle the joined one meets lies inside it.
        damage.erase(std::remove_if(damage.begin(), damage.end(),
                         [&joined](const GfxRect& rect) { return !joined.Intersect(rect).IsEmpty(); }),
            damage.end());
        damage.push_back(joined);
    }
}

// Scattered changes are joined into fewer rectangles as they come, so that
// the list stays short (and within the room its owner keeps for it).
constexpr size_t kMostDamageKept = 32;
constexpr size_t kDamageJoinedTo = 16;

// Adds the rectangle to disjoint ones: the pixels it adds to them, in a
// few rectangles of their own, or the hull of it and one it meets when that
// hull adds few pixels besides. Whether the list was joined into fewer
// rectangles for it.
bool AddDamage(std::vector<GfxRect>& damage, GfxRect rect)
{
    if (rect.IsEmpty()) {
        return false;
    }
    for (size_t k = 0; k < damage.size(); ++k) {
        const GfxRect& kept = damage[k];
        if (kept.Contains(rect)) {
            return false;
        }
        const long long overlap = kept.Intersect(rect).Area();
        const GfxRect hull = Hull(kept, rect);
        if (overlap == 0 || hull.Area() - (kept.Area() + rect.Area() - overlap) > kHullSlack) {
            continue;
        }
        // Taken only when the hull meets no other rectangle, which it
        // would swallow as well.
        bool alone = true;
        for (size_t other = 0; other < damage.size() && alone; ++other) {
            alone = other == k || damage[other].Intersect(hull).IsEmpty();
        }
        if (alone) {
            damage[k] = hull;
            return false;
        }
    }
    // The rectangle's pieces go to the end; each earlier rectangle cuts
    // those that meet it, the pieces it leaves going to the end as well.
    const size_t before = damage.size();
    damage.push_back(rect);
    for (size_t k = 0; k < before; ++k) {
        const GfxRect kept = damage[k];
        const size_t pieces = damage.size();
        for (size_t p = before; p < pieces;) {
            if (damage[p].Intersect(kept).IsEmpty()) {
                ++p;
                continue;
            }
            const GfxRect piece = damage[p];
            Subtract(piece, kept, damage);
            // Emptied here, dropped below.
            damage[p] = GfxRect();
            ++p;
        }
    }
    damage.erase(std::remove_if(damage.begin() + static_cast<std::ptrdiff_t>(before), damage.end(),
                     [](const GfxRect& r) { return r.IsEmpty(); }),
        damage.end());
    if (damage.size() > kMostDamageKept) {
        LimitDamage(damage, kDamageJoinedTo);
        return true;
    }
    return false;
}

// Whether two states draw alike: equal in every setting that can change a
// pixel of the draw, whatever the sampling of no texture, the factors of no
// blending, the reference of no alpha test and the fog of no fog (the engine
// leaves those as the last draw that used them set them). Compared in
// place: a frame pairs hundreds of runs, and copies of the states were most
// of its cost.
bool DrawAlike(const GfxDrawState& a, const GfxDrawState& b)
{
    if (a.texture != b.texture || a.blend != b.blend || a.alphaTest != b.alphaTest || a.fog != b.fog
        || a.culling != b.culling || a.lighting != b.lighting || a.depthTest != b.depthTest
        || a.depthWrite != b.depthWrite || !(a.viewport == b.viewport) || a.viewportBottom != b.viewportBottom) {
        return false;
    }
    if (a.texture != 0
        && (a.filter != b.filter || a.address != b.address || a.colorOp != b.colorOp
            || std::memcmp(a.textureMatrix, b.textureMatrix, sizeof(a.textureMatrix)) != 0)) {
        return false;
    }
    if (a.blend && (a.source != b.source || a.destination != b.destination)) {
        return false;
    }
    if (a.alphaTest && a.alphaReference != b.alphaReference) {
        return false;
    }
    if (a.fog && (a.fogStart != b.fogStart || a.fogEnd != b.fogEnd || a.fogColor != b.fogColor)) {
        return false;
    }
    return std::memcmp(a.world, b.world, sizeof(a.world)) == 0
        && std::memcmp(a.projection, b.projection, sizeof(a.projection)) == 0;
}

} // namespace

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
    m_runs.reserve(kReservedRuns);
    m_states.reserve(kReservedRuns);
    m_spareParts.reserve(kReservedRuns);
    m_spareParts.resize(kReservedCutRuns);
    for (std::vector<GfxRect>& parts : m_spareParts) {
        parts.reserve(kMostParts);
    }
    m_coverParts.reserve(kReservedCutRuns);
    m_coverRest.reserve(kReservedCutRuns);
    m_scratchPieces.reserve(kReservedCutRuns);
}

size_t GfxFrameRecord::StateIndex(const GfxDrawState& state)
{
    if (m_states.empty() || m_states.back() != state) {
        m_states.push_back(state);
    }
    return m_states.size() - 1;
}

size_t GfxFrameRecord::AddTriangles(const GfxDrawState& state, GfxPrimitive primitive, const GfxVertex* vertices,
    int count, bool opaque, bool depthTest, const std::vector<GfxRect>& parts, bool join)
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
            last.vertexBoundsKnown = false;
            return m_runs.size() - 1;
        }
    }
    GfxRun run;
    run.state = index;
    run.first = first;
    run.count = triangles * 3;
    run.opaque = opaque;
    run.depthTest = depthTest;
    if (!parts.empty()) {
        if (!m_spareParts.empty()) {
            run.parts = std::move(m_spareParts.back());
            m_spareParts.pop_back();
        } else {
            run.parts.reserve(std::max(parts.size(), kMostParts));
        }
        run.parts.assign(parts.begin(), parts.end());
    }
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
            hull = Hull(hull, part);
        }
        return hull;
    }
    if (run.kind == GfxRun::Kind::Clear) {
        return m_window;
    }
    if (!run.vertexBoundsKnown) {
        run.vertexBounds = VertexBounds(m_states[run.state], run.first, run.count);
        run.vertexBoundsKnown = true;
    }
    return run.vertexBounds;
}

long long GfxFrameRecord::DrawnPixels() const
{
    long long pixels = 0;
    for (size_t index = 0; index < m_runs.size(); ++index) {
        const GfxRun& run = m_runs[index];
        if (run.dead || run.kind == GfxRun::Kind::Clear) {
            continue;
        }
        if (run.parts.empty()) {
            pixels += Bounds(index).Area();
            continue;
        }
        for (const GfxRect& part : run.parts) {
            pixels += part.Area();
        }
    }
    return pixels;
}

GfxRect GfxFrameRecord::VertexBounds(const GfxDrawState& state, size_t first, size_t count) const
{
    return BoundsOf(state, m_vertices.data() + first, count);
}

GfxRect GfxFrameRecord::BoundsOf(const GfxDrawState& state, const GfxVertex* vertices, size_t count)
{
    const GfxRect viewport = state.ViewportRect();
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    for (size_t i = 0; i < count; ++i) {
        const GfxVertex& v = vertices[i];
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
        if (i == 0) {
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
        std::vector<GfxRect>& parts = m_coverParts;
        parts.clear();
        if (run.parts.empty()) {
            parts.push_back(Bounds(index));
        } else {
            parts.assign(run.parts.begin(), run.parts.end());
        }
        std::vector<GfxRect>& rest = m_coverRest;
        rest.clear();
        long long shownBefore = 0;
        long long shownAfter = 0;
        bool touched = false;
        for (const GfxRect& part : parts) {
            shownBefore += part.Area();
            touched = touched || !part.Intersect(cover).IsEmpty();
            const size_t from = rest.size();
            Subtract(part, cover, rest);
            for (size_t piece = from; piece < rest.size(); ++piece) {
                shownAfter += rest[piece].Area();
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
        } else if (rest.size() <= kMaxParts
            || (rest.size() <= kMostParts
                && shownBefore - shownAfter
                    >= kSmallestCover * static_cast<long long>(rest.size() - std::min(rest.size(), parts.size())))) {
            // Into the run's own list: a run that had none takes a spare.
            if (run.parts.capacity() == 0 && !m_spareParts.empty()) {
                run.parts = std::move(m_spareParts.back());
                m_spareParts.pop_back();
            }
            run.parts.reserve(kMostParts);
            run.parts.assign(rest.begin(), rest.end());
            saved += drawn * (shownBefore - shownAfter);
        }
    }
    return saved;
}

bool GfxFrameRecord::SameDraw(size_t index, const GfxFrameRecord& other, size_t otherIndex, bool whereToo) const
{
    const GfxRun& a = m_runs[index];
    const GfxRun& b = other.m_runs[otherIndex];
    if (a.kind != b.kind || a.opaque != b.opaque || a.depthTest != b.depthTest
        || (whereToo && (a.dead != b.dead || !(a.parts == b.parts)))) {
        return false;
    }
    if (a.kind == GfxRun::Kind::Clear) {
        return a.clearColor == b.clearColor && a.clearDepth == b.clearDepth && m_window == other.m_window;
    }
    return DrawAlike(m_states[a.state], other.m_states[b.state]);
}

bool GfxFrameRecord::SameButVertices(size_t index, const GfxFrameRecord& other, size_t otherIndex) const
{
    return m_runs[index].count == other.m_runs[otherIndex].count && SameDraw(index, other, otherIndex, true);
}

void GfxFrameRecord::AddWhereOnlyItDraws(
    size_t index, const GfxFrameRecord& other, size_t otherIndex, std::vector<GfxRect>& damage) const
{
    const GfxRun& run = m_runs[index];
    if (run.dead) {
        return;
    }
    const GfxRun& otherRun = other.m_runs[otherIndex];
    const GfxRect bounds = Bounds(index);
    const GfxRect otherBounds = other.Bounds(otherIndex);
    const GfxRect* parts = run.parts.empty() ? &bounds : run.parts.data();
    const size_t partCount = run.parts.empty() ? 1 : run.parts.size();
    const GfxRect* otherParts = otherRun.parts.empty() ? &otherBounds : otherRun.parts.data();
    const size_t otherCount = otherRun.dead ? 0 : otherRun.parts.empty() ? 1 : otherRun.parts.size();
    // Each part less the other run's parts, in pieces kept at the end of
    // the scratch list.
    std::vector<GfxRect>& pieces = m_scratchPieces;
    for (size_t p = 0; p < partCount; ++p) {
        pieces.assign(1, parts[p]);
        for (size_t o = 0; o < otherCount; ++o) {
            const size_t before = pieces.size();
            for (size_t k = 0; k < before; ++k) {
                const GfxRect piece = pieces[k];
                Subtract(piece, otherParts[o], pieces);
            }
            pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(before));
        }
        for (const GfxRect& piece : pieces) {
            NoteDamage(damage, piece);
        }
    }
}

void GfxFrameRecord::NoteDamage(std::vector<GfxRect>& damage, const GfxRect& rect) const
{
    if (m_watch == nullptr) {
        AddDamage(damage, rect);
        return;
    }
    if (m_watch->gaveUp || !AddDamage(damage, rect) || m_watch->check == nullptr) {
        return;
    }
    // Joined down to as many rectangles as the damage ends with: what it
    // takes to draw the frame inside them is known well enough to stop
    // once it no longer pays. More damage only spares fewer pixels.
    m_watch->gaveUp = !m_watch->check->StillPays(damage);
}

bool GfxFrameRecord::GaveUp() const
{
    return m_watch != nullptr && m_watch->gaveUp;
}

void GfxFrameRecord::AddRunDamage(size_t index, const GfxRect* area, std::vector<GfxRect>& damage) const
{
    const GfxRun& run = m_runs[index];
    if (run.dead) {
        return;
    }
    // A run cut down by covers draws only in its parts, which may be thin
    // strips along the edges of a picture over it: their hull would be
    // all of the run.
    if (run.parts.empty()) {
        const GfxRect bounds = Bounds(index);
        NoteDamage(damage, area != nullptr ? area->Intersect(bounds) : bounds);
        return;
    }
    for (const GfxRect& part : run.parts) {
        NoteDamage(damage, area != nullptr ? area->Intersect(part) : part);
    }
}

void GfxFrameRecord::DamageOfRuns(
    const GfxFrameRecord& last, size_t index, size_t lastIndex, std::vector<GfxRect>& damage) const
{
    const GfxRun& run = m_runs[index];
    const GfxRun& lastRun = last.m_runs[lastIndex];
    if (run.dead && lastRun.dead) {
        return;
    }
    if (SameButVertices(index, last, lastIndex)) {
        if (run.kind == GfxRun::Kind::Clear) {
            return;
        }
        // The same states: only the triangles that moved or changed draw
        // differently, each where it was and where it is.
        for (size_t t = 0; t < run.count && !GaveUp(); t += 3) {
            if (std::memcmp(&m_vertices[run.first + t], &last.m_vertices[lastRun.first + t], 3 * sizeof(GfxVertex))
                == 0) {
                continue;
            }
            const GfxRect now = VertexBounds(m_states[run.state], run.first + t, 3);
            const GfxRect before = last.VertexBounds(last.m_states[lastRun.state], lastRun.first + t, 3);
            AddRunDamage(index, &now, damage);
            last.AddRunDamage(lastIndex, &before, damage);
        }
        return;
    }
    // Drawn alike but covered otherwise (a picture over it moved): only
    // the pixels that one of them draws and the other does not.
    if (run.count == lastRun.count && SameDraw(index, last, lastIndex, false)
        && (run.count == 0
            || std::memcmp(&m_vertices[run.first], &last.m_vertices[lastRun.first], run.count * sizeof(GfxVertex))
                == 0)) {
        AddWhereOnlyItDraws(index, last, lastIndex, damage);
        last.AddWhereOnlyItDraws(lastIndex, *this, index, damage);
        return;
    }
    AddRunDamage(index, nullptr, damage);
    last.AddRunDamage(lastIndex, nullptr, damage);
}

std::vector<GfxRect> GfxFrameRecord::DamageSince(const GfxFrameRecord& last) const
{
    std::vector<GfxRect> damage;
    DamageSince(last, damage);
    return damage;
}

void GfxFrameRecord::DamageSince(const GfxFrameRecord& last, std::vector<GfxRect>& damage) const
{
    DamageSince(last, damage, nullptr);
}

void GfxFrameRecord::DamageSince(
    const GfxFrameRecord& last, std::vector<GfxRect>& damage, const DamageCheck* check) const
{
    damage.clear();
    // The helpers of either record add to the damage: both watch it.
    DamageWatch watch { check, false };
    m_watch = &watch;
    last.m_watch = &watch;
    const auto gaveUp = [&] { return watch.gaveUp; };
    const size_t count = m_runs.size();
    const size_t lastCount = last.m_runs.size();
    // The runs of the two frames are paired in order, each with the next
    // one of the other frame that draws alike but for its vertices; runs
    // that pair with none (a picture shown or gone, particles of another
    // texture) change the pixels within their bounds. Outside the damage,
    // the paired runs give every pixel the same fragments in the same
    // order, and the others give it none.
    auto damageRun = [&](const GfxFrameRecord& record, size_t run) { record.AddRunDamage(run, nullptr, damage); };
    size_t i = 0;
    size_t j = 0;
    while (i < count && j < lastCount && !gaveUp()) {
        if (SameDraw(i, last, j, false)) {
            DamageOfRuns(last, i, j, damage);
            ++i;
            ++j;
            continue;
        }
        // The nearest pair further on that draws alike, within a few runs.
        size_t skipThis = 0;
        size_t skipLast = 0;
        bool found = false;
        for (size_t distance = 1; distance <= kPairingReach && !found; ++distance) {
            for (size_t a = 0; a <= distance && !found; ++a) {
                const size_t b = distance - a;
                if (i + a < count && j + b < lastCount && SameDraw(i + a, last, j + b, false)) {
                    skipThis = a;
                    skipLast = b;
                    found = true;
                }
            }
        }
        if (!found) {
            // Changed in place: both where it was and where it is.
            skipThis = 1;
            skipLast = 1;
        }
        for (size_t k = 0; k < skipThis; ++k) {
            damageRun(*this, i + k);
        }
        for (size_t k = 0; k < skipLast; ++k) {
            damageRun(last, j + k);
        }
        i += skipThis;
        j += skipLast;
    }
    for (; i < count && !gaveUp(); ++i) {
        damageRun(*this, i);
    }
    for (; j < lastCount && !gaveUp(); ++j) {
        damageRun(last, j);
    }
    m_watch = nullptr;
    last.m_watch = nullptr;
    if (gaveUp()) {
        // Everywhere: the frame is drawn whole.
        damage.assign(1, Hull(m_window, last.m_window));
        return;
    }
    LimitDamage(damage, kMaxDamage);
}

void GfxFrameRecord::Swap(GfxFrameRecord& other)
{
    std::swap(m_vertexLimit, other.m_vertexLimit);
    m_vertices.swap(other.m_vertices);
    m_states.swap(other.m_states);
    m_runs.swap(other.m_runs);
    std::swap(m_window, other.m_window);
}

void GfxFrameRecord::Clear()
{
    for (GfxRun& run : m_runs) {
        if (run.parts.capacity() > 0) {
            run.parts.clear();
            m_spareParts.push_back(std::move(run.parts));
        }
    }
    m_vertices.clear();
    m_states.clear();
    m_runs.clear();
}

} // namespace Platform
