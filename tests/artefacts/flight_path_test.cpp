// The flight of a piece or an artefact: where it is, how big and how opaque
// at each moment, when it ends, and where its waypoint lies.
#include "artefacts/flight_path.h"

#include "engine/core/math_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const Point kStart(600, 100);
const Point kEnd(120, 500);

TEST(FlightPathTest, AtTheStartTheObjectIsAtTheStartPointFullSizeAndClear)
{
    SeedRandom(3);
    FlightPath flight(kStart, kEnd);
    EXPECT_EQ(flight.IsFlying(0.0f), 1.0f);
    const FPoint position = flight.GetPosition(0.0f);
    EXPECT_FLOAT_EQ(position.x, 600.0f);
    EXPECT_FLOAT_EQ(position.y, 100.0f);
    EXPECT_FLOAT_EQ(flight.GetScale(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(flight.GetAlpha(0.0f), 0.0f);

    EXPECT_FLOAT_EQ(flight.GetScale(0.8f), 0.8125f);
    EXPECT_FLOAT_EQ(flight.GetAlpha(0.8f), 1.0f);
    // Half way in time is half way along the eased curve: the waypoint.
    const FPoint middle = flight.GetPosition(0.8f);
    EXPECT_NEAR(middle.x, static_cast<float>(flight.GetWaypoint().x), 1e-3f);
    EXPECT_NEAR(middle.y, static_cast<float>(flight.GetWaypoint().y), 1e-3f);

    // Just before the end it has nearly arrived, and is 0.625 of its size.
    const FPoint late = flight.GetPosition(1.599f);
    EXPECT_NEAR(late.x, 120.0f, 0.5f);
    EXPECT_NEAR(late.y, 500.0f, 0.5f);
    EXPECT_NEAR(flight.GetScale(1.599f), 0.625f, 1e-3f);
}

TEST(FlightPathTest, TheObjectFadesInOverTheFirstFortyPercentAndOutOverTheLast)
{
    const struct {
        float elapsed;
        float alpha;
    } cases[] = {
        { 0.16f, 0.25f }, { 0.32f, 0.5f }, { 0.64f, 1.0f }, { 0.8f, 1.0f }, { 0.96f, 1.0f },
        { 1.12f, 0.75f }, { 1.28f, 0.5f }, { 1.44f, 0.25f },
    };
    FlightPath flight(kStart, kEnd);
    for (const auto& c : cases) {
        EXPECT_NEAR(flight.GetAlpha(c.elapsed), c.alpha, 1e-5f) << c.elapsed;
    }
}

TEST(FlightPathTest, TheFlightEndsAtTheFirstQueryThatReachesItsDuration)
{
    const struct {
        const char* what;
        float first;
        float flyingAfterFirst;
        float second;
        bool doneAfterSecond;
    } cases[] = {
        { "flown in steps", 1.0f, 1.0f, 1.6f, true },
        { "first asked at the end", 1.6f, 1.0f, 1.6f, true },
        { "first asked long after the end", 5.0f, 1.0f, 5.0f, true },
        { "still on the way", 0.2f, 1.0f, 1.5f, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FlightPath fresh(kStart, kEnd);
        EXPECT_EQ(fresh.IsFlying(c.first), c.flyingAfterFirst);
        EXPECT_EQ(fresh.IsDone(c.second), c.doneAfterSecond);
        if (c.doneAfterSecond) {
            // Done is for good, and shows nothing.
            EXPECT_EQ(fresh.IsFlying(0.5f), 0.0f);
            EXPECT_EQ(fresh.GetAlpha(0.5f), 0.0f);
            EXPECT_EQ(fresh.GetScale(0.5f), 0.0f);
            EXPECT_EQ(fresh.GetPosition(0.5f), FPoint());
            EXPECT_TRUE(fresh.IsDone(0.5f));
        }
    }
    // A first query after the end still flies once, with all of the progress.
    FlightPath late(kStart, kEnd);
    EXPECT_FLOAT_EQ(late.GetScale(1.6f), 0.625f);
    EXPECT_TRUE(late.IsDone(1.6f));
}

TEST(FlightPathTest, TheWaypointLiesOnTheBisectorRightOfTheEdgeWithinTwiceTheHalfChord)
{
    const struct {
        Point start;
        Point end;
    } flights[] = {
        { kStart, kEnd },
        { Point(400, 300), Point(60, 560) },
        { Point(700, 50), Point(700, 550) },
        { Point(100, 200), Point(780, 200) },
    };
    for (const auto& f : flights) {
        const float mx = static_cast<float>(f.start.x + f.end.x) * 0.5f;
        const float my = static_cast<float>(f.start.y + f.end.y) * 0.5f;
        const float vx = static_cast<float>(f.start.x) - mx;
        const float vy = static_cast<float>(f.start.y) - my;
        const float halfChord = std::sqrt(vx * vx + vy * vy);
        float farthest = 0.0f;
        for (uint32_t seed = 1; seed <= 500; ++seed) {
            SeedRandom(seed);
            const FlightPath flight(f.start, f.end);
            const Point w = flight.GetWaypoint();
            SCOPED_TRACE(std::to_string(seed) + " at " + std::to_string(w.x) + ", " + std::to_string(w.y));
            ASSERT_GT(w.x, 50);
            const float dx = static_cast<float>(w.x) - mx;
            const float dy = static_cast<float>(w.y) - my;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Rounding moves it by at most half a point on each axis.
            EXPECT_LE(distance, 2.0f * halfChord + 0.71f);
            EXPECT_LE(std::fabs(dx * vx + dy * vy) / halfChord, 0.71f) << "off the bisector";
            farthest = std::max(farthest, distance);

            const auto& keys = flight.GetCurve().keys();
            ASSERT_EQ(keys.size(), 3u);
            EXPECT_EQ(RoundPoint(keys[0].first), f.start);
            EXPECT_EQ(RoundPoint(keys[2].first), f.end);
        }
        // The draws spread over the whole allowed range.
        EXPECT_GT(farthest, 1.5f * halfChord);
    }
}

TEST(FlightPathTest, AFlightWithNoWaypointRightOfTheEdgeIsStillBuiltAndEnds)
{
    const struct {
        Point start;
        Point end;
    } flights[] = {
        { Point(30, 200), Point(30, 200) },  // one point left of the edge
        { Point(10, 100), Point(40, 100) },  // a level line: the bisector is upright at x 25
        { Point(600, 300), Point(600, 300) }, // one point right of the edge: its waypoint is the point
    };
    for (const auto& f : flights) {
        SCOPED_TRACE(std::to_string(f.start.x) + " to " + std::to_string(f.end.x));
        SeedRandom(11);
        FlightPath flight(f.start, f.end);
        const Point middle((f.start.x + f.end.x) / 2, (f.start.y + f.end.y) / 2);
        EXPECT_EQ(flight.GetWaypoint(), middle.x > 50 ? middle : Point(51, middle.y));
        EXPECT_EQ(flight.IsFlying(0.0f), 1.0f);
        EXPECT_TRUE(flight.IsDone(1.6f));
    }
}

TEST(FlightPathTest, TheSameSeedGivesTheSameFlight)
{
    SeedRandom(42);
    const Point first = FlightPath(kStart, kEnd).GetWaypoint();
    SeedRandom(42);
    EXPECT_EQ(FlightPath(kStart, kEnd).GetWaypoint(), first);
}

} // namespace
