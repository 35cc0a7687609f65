/*
 * Pins down Message, its shared VariableSet and the message queue on their own, without a layer.
 * Messages that are copied or assigned share one variable set through a shared pointer, and the
 * tests watch its lifetime with weak_ptr, while publisher and data stay with each copy. A
 * VariableSet read must match the kind last set under that name, or it throws BadGet. The queue
 * tests use a private MessageManagerImpl and show that it is taken newest first, including
 * messages posted while it is being emptied.
 */
#include "gui/message.h"
#include "gui/message_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The exact what() text expected from every failed read, missing names included.
const char* const kBadGetText = "boost::bad_get: failed value get using boost::get";

TEST(MessageTest, ConstructorsFillTheirFieldsAndLeaveTheRestEmpty)
{
    struct Case {
        Message message;
        const char* publisher;
        const char* data;
        int32_t integer;
    } cases[] = {
        {Message(), "", "", 0},
        {Message("Back"), "Back", "", 0},
        {Message("Back", "press"), "Back", "press", 0},
        {Message("Slider", -7), "Slider", "", -7},
        {Message("Slider", "up", 42), "Slider", "up", 42},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message.getPublisher(), c.publisher);
        EXPECT_EQ(c.message.getData(), c.data);
        EXPECT_EQ(c.message.getIntegerParam(), c.integer) << c.publisher;
    }
}

TEST(MessageTest, IsComparesPublisherAndDataExactly)
{
    const Message press("Back", "press");
    const Message up("Back", "up");
    EXPECT_TRUE(press.is("Back", "press"));
    EXPECT_FALSE(up.is("Back", "press"));
    // Given only a publisher, is() ignores the data. Matching is exact and case-sensitive, with no
    // prefix match.
    EXPECT_TRUE(press.is("Back"));
    EXPECT_TRUE(up.is("Back"));
    EXPECT_FALSE(press.is("back", "press"));
    EXPECT_FALSE(press.is("Back", "Press"));
    EXPECT_FALSE(press.is("Bac"));
}

TEST(MessageTest, CopiesShareOneVariableSet)
{
    Message first("A");
    // Copy construction and assignment both share the variable set, so a write through either
    // message is seen through the other.
    Message copy(first);
    copy.getVariables().setInt("n", 5);
    EXPECT_EQ(first.getVariables().getInt("n"), 5);

    Message assigned("B");
    assigned = first;
    first.getVariables().setString("s", "seen");
    EXPECT_EQ(assigned.getVariables().getString("s"), "seen");
    // Assignment also takes over the publisher.
    EXPECT_EQ(assigned.getPublisher(), "A");
}

// A sender that sends one message again with a new text: a copy handed out
// before keeps the text it was sent with, and the rest of the message stays.
TEST(MessageTest, SetDataChangesOnlyThisCopysText)
{
    Message sent("SetStepY", "400", 3);
    const Message kept(sent);
    // setData changes the text of this copy only: kept still reads "400", and the integer
    // parameter stays 3.
    sent.setData("268.75");
    EXPECT_EQ(kept.getData(), "400");
    EXPECT_TRUE(sent.is("SetStepY", "268.75"));
    EXPECT_EQ(sent.getIntegerParam(), 3);
    sent.setData("");
    EXPECT_TRUE(sent.is("SetStepY", ""));
}

TEST(MessageTest, SeparatelyBuiltMessagesHaveSeparateSets)
{
    Message a("Back", "press");
    Message b("Back", "press");
    a.getVariables().setInt("n", 1);
    // Equal publisher and data do not mean a shared set. b never had "n", so reading it throws.
    EXPECT_THROW(b.getVariables().getInt("n"), BadGet);
}

TEST(MessageTest, SetLivesAsLongAsTheLastMessageThatSharesIt)
{
    std::weak_ptr<VariableSet> watched;
    Message target("T");
    std::weak_ptr<VariableSet> targetOld = target.GetSharedVariables();
    {
        Message source("S");
        watched = source.GetSharedVariables();
        target = source;
        // Assigning to target drops its old set at once, since nothing else held it.
        EXPECT_TRUE(targetOld.expired()) << "assignment must let go of the previous set";
    }
    // source is gone, but target still shares its set; replacing target with a fresh Message
    // releases the last owner.
    ASSERT_FALSE(watched.expired());
    target = Message();
    EXPECT_TRUE(watched.expired());
}

TEST(VariableSetTest, EachKindReadsBackWhatWasSet)
{
    VariableSet set;
    // A made-up pointer that is only stored and compared, never dereferenced.
    Widget* widget = reinterpret_cast<Widget*>(0x1234);
    set.setBool("b", true);
    set.setInt("i", -12);
    set.setFloat("f", 2.5f);
    set.setString("s", "text");
    set.setColor("c", Color(1, 2, 3, 4));
    set.setPoint("p", Point(7, -8));
    set.setWidget("w", widget);
    EXPECT_TRUE(set.getBool("b"));
    EXPECT_EQ(set.getInt("i"), -12);
    EXPECT_EQ(set.getFloat("f"), 2.5f);
    EXPECT_EQ(set.getString("s"), "text");
    EXPECT_EQ(set.getColor("c"), Color(1, 2, 3, 4));
    EXPECT_EQ(set.getPoint("p"), Point(7, -8));
    EXPECT_EQ(set.getWidget("w"), widget);
}

TEST(VariableSetTest, SettingANameAgainReplacesValueAndKind)
{
    VariableSet set;
    EXPECT_FALSE(set.Has("x"));
    set.setInt("x", 1);
    // Setting x again as a float replaces the int, so an int read now throws. Has checks only the
    // name, and case-sensitively.
    set.setFloat("x", 2.5f);
    EXPECT_EQ(set.getFloat("x"), 2.5f);
    EXPECT_THROW(set.getInt("x"), BadGet);
    EXPECT_TRUE(set.Has("x")) << "whatever its kind";
    EXPECT_FALSE(set.Has("X"));
}

TEST(VariableSetTest, MissingNameOrOtherKindThrowsTheBadGetText)
{
    VariableSet set;
    set.setInt("int", 3);
    set.setBool("bool", true);
    set.setString("string", "1");
    set.setPoint("point", Point(1, 1));

    struct Case {
        const char* what;
        std::function<void()> read;
    } cases[] = {
        {"float of an int", [&] { set.getFloat("int"); }},
        {"int of a bool", [&] { set.getInt("bool"); }},
        {"int of a string", [&] { set.getInt("string"); }},
        {"color of a point", [&] { set.getColor("point"); }},
        {"bool of an int", [&] { set.getBool("int"); }},
        {"widget of an int", [&] { set.getWidget("int"); }},
        {"missing int", [&] { set.getInt("none"); }},
        {"missing string", [&] { set.getString("none"); }},
    };
    // Every read must throw something catchable as std::bad_variant_access, with the same text
    // whether the kind differs or the name is missing. No conversion is tried, not even from the
    // string "1".
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const std::bad_variant_access& e) {
            EXPECT_STREQ(e.what(), kBadGetText) << c.what;
        }
    }
}

// The queue, on its own instance so the global one stays untouched.
class MessageQueueTest : public ::testing::Test {
protected:
    Core::MessageManagerImpl queue;

    // Takes the newest message until the queue is empty and records each publisher. The handler
    // may post more messages, and those are taken in the same loop.
    std::vector<std::string> Drain(const std::function<void(const Message&)>& handler = nullptr)
    {
        std::vector<std::string> taken;
        while (!queue.IsEmpty()) {
            Message m = queue.TakeNewest();
            taken.push_back(m.getPublisher());
            if (handler) {
                handler(m);
            }
        }
        return taken;
    }
};

TEST_F(MessageQueueTest, NewestIsTakenFirst)
{
    queue.putMessage(Message("A"));
    queue.putMessage(Message("B"));
    queue.putMessage(Message("C"));
    EXPECT_EQ(queue.GetSize(), 3u);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(MessageQueueTest, MessagePostedWhileEmptyingComesBeforeOlderOnes)
{
    queue.putMessage(Message("A"));
    queue.putMessage(Message("B"));
    const auto taken = Drain([this](const Message& m) {
        if (m.is("B")) {
            queue.putMessage(Message("FromHandler"));
        }
    });
    // B is taken first and its handler posts FromHandler, which is then the newest, so it comes
    // before A.
    EXPECT_EQ(taken, (std::vector<std::string>{"B", "FromHandler", "A"}));
}

TEST_F(MessageQueueTest, QueuedCopySharesTheSenderSet)
{
    Message sent("Back", "press");
    queue.putMessage(sent);
    // The queue holds a copy that shares sent's set, so a value set after queuing is seen on the
    // taken message.
    sent.getVariables().setInt("later", 9);
    const Message taken = queue.TakeNewest();
    EXPECT_EQ(taken.getVariables().getInt("later"), 9);
}

TEST_F(MessageQueueTest, ManyMessagesStayUntilClear)
{
    // Each of the 10000 messages carries its index as the integer. The newest, 9999, comes out
    // first, and Clear drops the 9999 left.
    for (int i = 0; i < 10000; ++i) {
        queue.putMessage(Message("M", i));
    }
    EXPECT_EQ(queue.GetSize(), 10000u);
    EXPECT_EQ(queue.TakeNewest().getIntegerParam(), 9999);
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(MessageQueueTest, TakingFromAnEmptyQueueGivesAnEmptyMessage)
{
    // An empty queue yields a default Message with empty publisher and data instead of failing,
    // and the queue stays empty.
    const Message m = queue.TakeNewest();
    EXPECT_EQ(m.getPublisher(), "");
    EXPECT_EQ(m.getData(), "");
    EXPECT_TRUE(queue.IsEmpty());
}

} // namespace
