#include "artefacts/flight_path.h"

#include "engine/core/math_utils.h"

namespace {

// The waypoint keeps clear of the screen's left edge.
constexpr int kMinWaypointX = 50;
// A start and end that allow no such waypoint (the same point left of it,
// for instance) would keep the draw going for ever.
constexpr int kMaxWaypointDraws = 20;
constexpr float kQuarterTurn = 1.5707964f;

FPoint ToFPoint(const Point& p)
{
    return FPoint(static_cast<float>(p.x), static_cast<float>(p.y));
}

// A point on the perpendicular bisector of start and end, at most twice the
// half chord from the midpoint.
Point DrawWaypoint(const Point& start, const Point& end)
{
    const Point sum = start + end;
    const FPoint middle(static_cast<float>(sum.x) * 0.5f, static_cast<float>(sum.y) * 0.5f);
    const FPoint halfChord(static_cast<float>(start.x) - middle.x, static_cast<float>(start.y) - middle.y);
    const FPoint across = halfChord.Rotate(-kQuarterTurn);
    for (int draw = 0; draw < kMaxWaypointDraws; ++draw) {
        const float r = RandomFloat(4.0f) - 2.0f;
        const Point waypoint = RoundPoint(FPoint(middle.x + r * across.x, middle.y + r * across.y));
        if (waypoint.x > kMinWaypointX) {
            return waypoint;
        }
    }
    return Point(kMinWaypointX + 1, RoundPoint(middle).y);
}

} // namespace

FlightPath::FlightPath(const Point& start, const Point& end)
    : m_start(start)
    , m_end(end)
{
    m_curve.addKey(ToFPoint(start));
    m_curve.addKey(ToFPoint(DrawWaypoint(start, end)));
    m_curve.addKey(ToFPoint(end));
    m_curve.CalculateGradient(false);
}

Point FlightPath::GetWaypoint() const
{
    return RoundPoint(m_curve.keys()[1].first);
}

void FlightPath::Update(float elapsed)
{
    switch (m_state) {
    case NotStarted:
        // The first query flies even when it comes after the whole duration.
        m_state = Flying;
        m_progress = elapsed / m_duration;
        break;
    case Flying:
        if (elapsed < m_duration) {
            m_progress = elapsed / m_duration;
        } else {
            m_state = Done;
        }
        break;
    default:
        break;
    }
}

float FlightPath::IsFlying(float elapsed)
{
    Update(elapsed);
    return m_state == Flying ? 1.0f : 0.0f;
}

float FlightPath::GetAlpha(float elapsed)
{
    Update(elapsed);
    if (m_state != Flying) {
        return 0.0f;
    }
    if (m_progress < m_easeIn) {
        return m_progress / m_easeIn;
    }
    if (m_progress < 1.0f - m_easeOut) {
        return 1.0f;
    }
    return (1.0f - m_progress) / m_easeOut;
}

FPoint FlightPath::GetPosition(float elapsed)
{
    Update(elapsed);
    if (m_state != Flying) {
        return FPoint();
    }
    return m_curve.getGlobalFrame(ease(ease(m_progress, m_easeIn, m_easeOut), 0.2f, 0.2f));
}

float FlightPath::GetScale(float elapsed)
{
    Update(elapsed);
    if (m_state != Flying) {
        return 0.0f;
    }
    return (1.0f - m_progress) * m_startScale + m_endScale * m_progress;
}

bool FlightPath::IsDone(float elapsed)
{
    Update(elapsed);
    return m_state == Done;
}
