/*
 * Checks that InputState passes every typed key and mouse event to its target and that only typed
 * Enter, Escape and Space (codes 13, 27, 32) post a message to the shared Core::MessageManager.
 * Positions are turned so that y counts up from the bottom of a 600-point area. Without a target,
 * button and cursor state is still kept.
 */
#include "game/input_state.h"

#include "gui/message_manager.h"
#include "tests/game/window_fakes.h"

#include <gtest/gtest.h>

namespace {

TEST(InputStateTest, TypedEnterEscapeAndSpacePostMessagesAndEveryKeyIsPassedOn)
{
    struct Case {
        int code;
        const char* posted; // nullptr: nothing
    } cases[] = {
        { 13, "EnterPressed" },
        { 27, "EscapePressed" },
        { 32, "SpacePressed" },
        { -13, nullptr },
        { -27, nullptr },
        { -32, nullptr },
        { 10, nullptr },
        { 97, nullptr },
    };
    for (const Case& c : cases) {
        // Each case gets a fresh journal, target and input, and the global message queue is
        // cleared so a message from an earlier case cannot be counted.
        Journal journal;
        RecordingTarget target(journal);
        InputState input;
        input.SetTarget(&target);
        Core::MessageManager.Clear();
        input.OnKey(c.code);
        // Every code reaches the target as "key <code>", whether it posts a message or not.
        EXPECT_EQ(journal, (Journal { "key " + std::to_string(c.code) })) << c.code;
        if (c.posted != nullptr) {
            ASSERT_EQ(Core::MessageManager.GetSize(), 1u) << c.code;
            const Message message = Core::MessageManager.TakeNewest();
            EXPECT_EQ(message.getPublisher(), c.posted);
            EXPECT_EQ(message.getData(), "");
        } else {
            EXPECT_TRUE(Core::MessageManager.IsEmpty()) << c.code;
        }
    }
}

TEST(InputStateTest, PositionsAreGivenWithYFromTheBottom)
{
    Journal journal;
    RecordingTarget target(journal);
    InputState input;
    input.SetTarget(&target);
    input.OnMouseMove(10, 0);
    // y is flipped against a height of 600: row 0 becomes 600, and row 599 below becomes 1.
    EXPECT_EQ(PointText(input.GetCursorPos()), "10,600");
    input.OnMouseMove(799, 599);
    // The second press while the button is already down adds no "down" to the journal, but both
    // releases are passed on.
    input.OnMouseDown();
    input.OnMouseDown();
    input.OnDoubleClick();
    input.OnMouseUp();
    input.OnMouseUp();
    EXPECT_EQ(journal,
        (Journal { "move 10,600", "move 799,1", "down 799,1", "double 799,1", "up 799,1", "up 799,1" }));
}

TEST(InputStateTest, WithoutATargetInputIsOnlyKept)
{
    InputState input;
    input.OnMouseMove(5, 6);
    input.OnMouseDown();
    EXPECT_TRUE(input.IsButtonDown());
    // y is flipped even with no target: 600 - 6 = 594.
    EXPECT_EQ(PointText(input.GetCursorPos()), "5,594");
    input.OnMouseUp();
    EXPECT_FALSE(input.IsButtonDown());
}

} // namespace
