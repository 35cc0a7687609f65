/*
 * Tests TimedActionQueue, which is given a plain function, a context pointer and a delay in
 * milliseconds and answers with an id. Update takes elapsed seconds, counts every action down, and
 * runs the expired ones in id order; Pause, Resume and Clear are checked as well. Each action is a
 * Step that adds its tag to a vector shared with the test and may then run more test code,
 * including scheduling or clearing from inside a callback during Update. The Step objects are
 * owned by the test and only their addresses go to the queue.
 */
#include "gui/timed_action_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each scheduled action is a Step: running it records its tag and then does
// whatever the test gave it to do.
struct Step {
    std::vector<std::string>* ran;
    std::string tag;
    std::function<void()> then;

    // The queue calls this plain function with the context pointer it was given, which is cast
    // back to the Step.
    static void Run(void* value)
    {
        Step* step = static_cast<Step*>(value);
        step->ran->push_back(step->tag);
        if (step->then) {
            step->then();
        }
    }
};

class TimedActionQueueTest : public ::testing::Test {
protected:
    TimedActionQueue queue;
    std::vector<std::string> ran;
    // unique_ptr keeps each Step at a fixed address while the vector grows, including when a
    // callback schedules more Steps in the middle of Update.
    std::vector<std::unique_ptr<Step>> steps;

    // Returns the id that AddCallback gave.
    int Schedule(const std::string& tag, int ms, std::function<void()> then = nullptr)
    {
        steps.push_back(std::make_unique<Step>(Step{&ran, tag, std::move(then)}));
        return queue.AddCallback(&Step::Run, steps.back().get(), ms);
    }
};

// In the countdown case, steps 2 (100 ms) and 1 (300 ms) see totals of 0.125, 0.25 and 0.375 s, so
// step 2 runs on the second update and step 1 on the third.
TEST_F(TimedActionQueueTest, ExpiredActionsRunInIdOrder)
{
    struct Case {
        const char* what;
        std::vector<int> delays; // tags are "1", "2", ... in this order
        std::vector<float> updates;
        std::vector<std::string> expected;
    } cases[] = {
        {"same update runs by id, not by remaining time", {500, 300, 300}, {0.6f}, {"1", "2", "3"}},
        {"zero ms runs at the next update", {0}, {0.0f}, {"1"}},
        {"exactly reaching zero runs", {250}, {0.25f}, {"1"}},
        {"not yet due stays", {500, 100}, {0.2f}, {"2"}},
        {"countdown adds up over updates", {300, 100}, {0.125f, 0.125f, 0.125f}, {"2", "1"}},
    };
    for (const Case& c : cases) {
        TimedActionQueue q;
        std::vector<std::string> got;
        std::vector<std::unique_ptr<Step>> owned;
        for (size_t i = 0; i < c.delays.size(); ++i) {
            owned.push_back(std::make_unique<Step>(Step{&got, std::to_string(i + 1), nullptr}));
            q.AddCallback(&Step::Run, owned.back().get(), c.delays[i]);
        }
        for (float dt : c.updates) {
            q.Update(dt);
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(TimedActionQueueTest, ScaledFrameTimeStretchesTheDelay)
{
    // 1000 ms at a time scale of 0.5: frames of 0.1 s count 0.05 s each.
    Schedule("late", 1000);
    // Nineteen frames of 0.05 s add up to 0.95 s, which is short of 1000 ms; the two further
    // updates take the total to at least one second.
    for (int frame = 0; frame < 19; ++frame) {
        queue.Update(0.1f * 0.5f);
    }
    EXPECT_TRUE(ran.empty()) << "ran before two seconds of real time";
    queue.Update(0.05f);
    queue.Update(0.05f);
    EXPECT_EQ(ran, (std::vector<std::string>{"late"}));
}

TEST_F(TimedActionQueueTest, PauseFreezesTheCountdown)
{
    Schedule("a", 300);
    // 0.2 s counts, the 5 s given while paused does not, and 0.09 s later the total is 0.29 s, 10
    // ms short of 300; the final 0.02 s makes 0.31 s.
    queue.Update(0.2f);
    queue.Pause();
    queue.Update(5.0f);
    EXPECT_TRUE(ran.empty());
    queue.Resume();
    queue.Update(0.09f);
    EXPECT_TRUE(ran.empty()) << "the time before the pause must still count";
    queue.Update(0.02f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
}

TEST_F(TimedActionQueueTest, IdsGrowAndSurviveClear)
{
    EXPECT_EQ(Schedule("a", 10), 1);
    EXPECT_EQ(Schedule("b", 10), 2);
    // Clear drops ids 1 and 2 without resetting the counter, so c still gets 3, and only c runs.
    queue.Clear();
    EXPECT_EQ(Schedule("c", 10), 3);
    queue.Update(1.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"c"}));
}

TEST_F(TimedActionQueueTest, ActionAddedByACallbackIsReachedInTheSamePass)
{
    Schedule("first", 0, [this] {
        Schedule("soon", 100);  // 0.2 s is subtracted in this pass already
        Schedule("later", 300); // 0.1 s remains after this pass
    });
    // soon is 100 ms and is due once this pass's 0.2 s is taken off; later keeps 100 ms, then 60
    // ms after 0.04 s, and runs once 0.07 s passes.
    queue.Update(0.2f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "soon"}));
    queue.Update(0.04f);
    EXPECT_EQ(ran.size(), 2u);
    queue.Update(0.07f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "soon", "later"}));
}

TEST_F(TimedActionQueueTest, ClearFromACallbackDropsThePendingActionsSafely)
{
    // Before Update the ids are a 1, clears 2, sameUpdate 3 and nextFrame 4; afterClear gets 5
    // inside the callback, so new gets 6.
    Schedule("a", 0);
    Schedule("clears", 0, [this] {
        queue.Clear();
        Schedule("afterClear", 0);
    });
    Schedule("sameUpdate", 0);
    Schedule("nextFrame", 500);
    // Clear removes sameUpdate and nextFrame, but afterClear, added after the clear, still runs in
    // this same pass.
    queue.Update(0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "clears", "afterClear"}));
    queue.Update(10.0f);
    EXPECT_EQ(ran.size(), 3u) << "cleared actions must never run";
    EXPECT_EQ(Schedule("new", 0), 6);
    queue.Update(0.0f);
    EXPECT_EQ(ran.back(), "new");
}

} // namespace
