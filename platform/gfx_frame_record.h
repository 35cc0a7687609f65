#pragma once

// The draws of a frame as the graphics device keeps them until it sends
// them to the driver (when the frame is shown or read, a texture changes, or
// the device changes threads): each run of triangles with the states it was
// drawn with. Kept this way, a draw that an opaque picture later covers can
// be left out, or cut down to the parts it still shows, before the driver
// spends any work on it. Nothing here calls the driver.

#include "platform/gfx_device.h"
#include "platform/gfx_draw_cuts.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

// Everything a draw depends on besides its vertices.
struct GfxDrawState {
    bool culling = false;
    bool lighting = false;
    bool fog = false;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    uint32_t fogColor = 0;
    bool blend = false;
    GfxBlendFactor source = GfxBlendFactor::One;
    GfxBlendFactor destination = GfxBlendFactor::One;
    bool alphaTest = false;
    int alphaReference = 0;
    bool depthTest = false;
    bool depthWrite = true;
    GfxTexture texture = 0;
    GfxFilter filter = GfxFilter::Point;
    GfxAddress address = GfxAddress::Wrap;
    GfxColorOp colorOp = GfxColorOp::Modulate;
    float world[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    float projection[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    float textureMatrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    GfxViewport viewport;
    // The viewport's lower edge in window pixels (the viewport counts from
    // the top).
    int viewportBottom = 0;

    bool operator==(const GfxDrawState& o) const;
    bool operator!=(const GfxDrawState& o) const { return !(*this == o); }
    // The viewport in window pixels, y from the bottom.
    GfxRect ViewportRect() const;
    bool BlendsNormally() const
    {
        return blend && source == GfxBlendFactor::SrcAlpha && destination == GfxBlendFactor::InvSrcAlpha;
    }
};

// Triangles drawn with one state, or a clear of the window.
struct GfxRun {
    enum class Kind { Triangles, Clear };
    Kind kind = Kind::Triangles;
    size_t state = 0;
    // Vertices of a triangle list in the record.
    size_t first = 0;
    size_t count = 0;
    // Drawn without blending and without the alpha test: every fragment
    // is opaque.
    bool opaque = false;
    // Whether the depth test is sent for it.
    bool depthTest = false;
    // Where it may still change the window; empty: anywhere. A run cut down
    // by covers is drawn once for each part, with the scissor test.
    std::vector<GfxRect> parts;
    bool dead = false;
    uint32_t clearColor = 0;
    float clearDepth = 1.0f;
    // The window pixels its vertices reach, worked out once: every opaque
    // picture drawn later asks for the bounds of all the runs before it.
    mutable GfxRect vertexBounds;
    mutable bool vertexBoundsKnown = false;
};

class GfxFrameRecord {
public:
    // Covers smaller than this many pixels are not looked for, and a run is
    // cut into kMaxParts parts at most as a rule (it stays as it was
    // otherwise).
    static constexpr long long kSmallestCover = 4096;
    static constexpr size_t kMaxParts = 4;
    // Beyond kMaxParts, a run is cut into more parts when the cut leaves out
    // at least kSmallestCover pixels for each part it adds (each costs a
    // call of its own), up to this many; each run's list has room for as
    // many, so that a frame allocates nothing.
    static constexpr size_t kMostParts = 64;
    // Room made at once for a frame's runs, states and cut runs: frames
    // that draw more of them than any before (particles growing in number,
    // rain setting in) then allocate nothing in the middle of play. Beyond
    // it the lists grow and keep their largest size.
    static constexpr size_t kReservedRuns = 1024;
    static constexpr size_t kReservedCutRuns = 256;

    explicit GfxFrameRecord(size_t vertexLimit);

    bool IsEmpty() const { return m_runs.empty(); }
    // Whether the vertices fit beside those kept.
    bool Fits(size_t vertices) const { return m_vertices.size() + vertices <= m_vertexLimit; }

    // Adds the triangles (a list, or a strip given as one) drawn with the
    // state; parts as in GfxRun. A run without parts joins the last one
    // when everything about them is the same and `join` allows it. The
    // run's index.
    size_t AddTriangles(const GfxDrawState& state, GfxPrimitive primitive, const GfxVertex* vertices, int count,
        bool opaque, bool depthTest, const std::vector<GfxRect>& parts, bool join);
    // A clear of the window's colour (and depth) to the values.
    void AddClear(uint32_t color, float depth, const GfxRect& window);

    // The runs before `before` no longer change the pixels of `cover`
    // (window pixels), which a later opaque draw writes: each is left out,
    // or cut down to what it still shows. The pixels no longer drawn (of
    // triangles; clears are not counted).
    long long Cover(const GfxRect& cover, size_t before);

    // The window pixels a run may change: its parts' bounds, or those of its
    // triangles through its state's transforms, within its viewport (the
    // window for a clear).
    GfxRect Bounds(size_t run) const;
    // The window pixels the vertices (of a list or a strip) may change when
    // drawn with the state.
    static GfxRect BoundsOf(const GfxDrawState& state, const GfxVertex* vertices, size_t count);
    // The window pixels the frame's live runs of triangles may change,
    // counted once for each run: about how many pixels the driver shades to
    // draw it whole (a clear costs far less a pixel, and is left out).
    long long DrawnPixels() const;

    // Where the pixels of this frame, drawn whole, may differ from those of
    // `last` drawn whole: disjoint rectangles of window pixels, at most
    // kMaxDamage of them. Outside them every pixel takes the same fragments
    // in the same order in both frames (the textures' texels unchanged).
    static constexpr size_t kMaxDamage = 16;
    // How many runs on, in either frame, a run is looked for to pair with.
    static constexpr size_t kPairingReach = 8;
    std::vector<GfxRect> DamageSince(const GfxFrameRecord& last) const;
    // The same into `damage` (emptied first), which a caller may keep from
    // frame to frame.
    void DamageSince(const GfxFrameRecord& last, std::vector<GfxRect>& damage) const;
    // Asked while the damage grows, each time it has been joined down to as
    // many rectangles as it ends with: whether drawing the frame only inside
    // it still pays.
    class DamageCheck {
    public:
        virtual bool StillPays(const std::vector<GfxRect>& damage) const = 0;

    protected:
        ~DamageCheck() = default;
    };
    // The same, given up as soon as `check` says that it no longer pays
    // (the damage then is the whole window: the frame is drawn whole), so
    // that a frame in which everything moves costs little more to compare
    // than to draw. Without a check, never given up.
    void DamageSince(const GfxFrameRecord& last, std::vector<GfxRect>& damage, const DamageCheck* check) const;

    // Exchanges the kept frames.
    void Swap(GfxFrameRecord& other);

    const std::vector<GfxRun>& Runs() const { return m_runs; }
    // The window of the last clear.
    const GfxRect& Window() const { return m_window; }
    const std::vector<GfxDrawState>& States() const { return m_states; }
    const std::vector<GfxVertex>& Vertices() const { return m_vertices; }
    size_t RunCount() const { return m_runs.size(); }

    void Clear();

private:
    size_t StateIndex(const GfxDrawState& state);
    // The window pixels the vertices [first, first + count) of the run's
    // state may change.
    GfxRect VertexBounds(const GfxDrawState& state, size_t first, size_t count) const;
    // Whether the runs draw alike but for their vertices (and their number)
    // and, unless `whereToo`, the parts that covers left of them.
    bool SameDraw(size_t run, const GfxFrameRecord& other, size_t otherRun, bool whereToo) const;
    // Adds to the damage the pixels the run draws in and the other run
    // (of the same triangles) does not.
    void AddWhereOnlyItDraws(
        size_t run, const GfxFrameRecord& other, size_t otherRun, std::vector<GfxRect>& damage) const;
    // The same, with as many vertices.
    bool SameButVertices(size_t run, const GfxFrameRecord& other, size_t otherRun) const;
    // Adds the rectangle to the damage, asking the damage check, if any,
    // whether to go on each time the damage is joined down.
    void NoteDamage(std::vector<GfxRect>& damage, const GfxRect& rect) const;
    // Whether the damage check of the DamageSince running said to stop.
    bool GaveUp() const;
    // Adds to the damage the pixels the run may change, within `area` when
    // one is given: those of each of its parts.
    void AddRunDamage(size_t run, const GfxRect* area, std::vector<GfxRect>& damage) const;
    // Adds to the damage where the run of this record (or of `last`, paired
    // with it) may change pixels differently.
    void DamageOfRuns(const GfxFrameRecord& last, size_t run, size_t lastRun, std::vector<GfxRect>& damage) const;

    size_t m_vertexLimit;
    std::vector<GfxVertex> m_vertices;
    std::vector<GfxDrawState> m_states;
    std::vector<GfxRun> m_runs;
    // The window of the last clear, the bounds of a clear run.
    GfxRect m_window;
    // The parts lists of runs cleared away, reused by later runs so that a
    // frame like the last allocates nothing.
    std::vector<std::vector<GfxRect>> m_spareParts;
    // Scratch lists of Cover, kept for the same reason.
    std::vector<GfxRect> m_coverParts;
    std::vector<GfxRect> m_coverRest;
    // Scratch list of the damage of runs covered otherwise than the last.
    mutable std::vector<GfxRect> m_scratchPieces;
    // While DamageSince runs: the check it was given, and whether it said
    // to stop (one for both records).
    struct DamageWatch {
        const DamageCheck* check = nullptr;
        bool gaveUp = false;
    };
    mutable DamageWatch* m_watch = nullptr;
};

} // namespace Platform
