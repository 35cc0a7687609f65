#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"

// The curved flight of a found piece or an assembled artefact across the
// screen: the straight line bent through one random waypoint, eased at both
// ends, shrinking on the way and fading in and out. It keeps no clock: every
// query gets the time since the flight began and first moves the flight on
// to it (Update).
class FlightPath {
public:
    FlightPath(const Point& start, const Point& end);

    // Not started -> flying at the first call; flying -> done at the first
    // call whose time reaches the duration.
    void Update(float elapsed);
    // 1 while flying, else 0.
    float IsFlying(float elapsed);
    // Rises over the first 40 % of the flight, falls over the last 40 %;
    // 0 unless flying.
    float GetAlpha(float elapsed);
    // (0, 0) unless flying.
    FPoint GetPosition(float elapsed);
    // From 1 to 0.625 over the flight; 0 unless flying.
    float GetScale(float elapsed);
    bool IsDone(float elapsed);

    // The three keys start, waypoint and end.
    const SplinePath<FPoint>& GetCurve() const { return m_curve; }
    Point GetWaypoint() const;

    static constexpr float kDuration = 1.6f;

private:
    enum State { NotStarted = 0, Flying = 1, Done = 2 };

    Point m_start;
    Point m_end;
    float m_startScale = 1.0f;
    float m_endScale = 0.625f;
    float m_progress = 0.0f;
    SplinePath<FPoint> m_curve;
    float m_duration = kDuration;
    int m_state = NotStarted;
    float m_easeIn = 0.4f;
    float m_easeOut = 0.4f;
};
