#include "gui/controller_manager.h"
#include "gui/debug_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using CallLog = std::vector<std::string>;

// Writes every call the kernel makes into a shared log: "a:U0.25" for an
// update, "a:F" for a finished test, "a:D" when deleted.
class Probe : public IController {
public:
    Probe(const std::string& probeName, CallLog& log) : IController(probeName), m_log(log) {}
    ~Probe() override { m_log.push_back(name + ":D"); }

    void Update(float dt) override
    {
        std::ostringstream s;
        s << name << ":U" << dt;
        m_log.push_back(s.str());
        if (onUpdate) {
            onUpdate();
        }
    }
    bool IsFinished() override
    {
        m_log.push_back(name + ":F");
        return finished;
    }

    bool finished = false;
    std::function<void()> onUpdate;

private:
    CallLog& m_log;
};

// A kernel of its own per test. The kernel leaves controllers it still holds
// to the process's end, so the fixture ends them itself.
class ControllerKernelTest : public ::testing::Test {
protected:
    Core::ControllerManager kernel;
    CallLog log;

    Probe* Add(const std::string& name)
    {
        Probe* p = new Probe(name, log);
        kernel.addController(p);
        return p;
    }

    void TearDown() override
    {
        kernel.Flush();
        for (IController* c : kernel.GetActiveControllers()) {
            c->killed = true;
        }
        kernel.Update(0.0f);
    }
};

TEST_F(ControllerKernelTest, NewControllerGetsOneZeroUpdateThenTwoPerFrame)
{
    Add("a");
    EXPECT_TRUE(kernel.IsPendingAdded());
    kernel.Update(0.25f);
    EXPECT_TRUE(log.empty()) << "a pending controller is not updated";

    kernel.Flush();
    EXPECT_FALSE(kernel.IsPendingAdded());
    EXPECT_EQ(log, (CallLog{"a:U0"}));
    kernel.Flush();
    EXPECT_EQ(log.size(), 1u) << "a second flush gives no second zero update";

    log.clear();
    kernel.Update(0.25f);
    EXPECT_EQ(log, (CallLog{"a:F", "a:U0.25", "a:F", "a:U0.25"}));
}

TEST_F(ControllerKernelTest, ControllersRunInTheOrderTheyWereAdded)
{
    Add("a");
    Add("b");
    kernel.Flush();
    Add("c");
    kernel.Flush();
    EXPECT_EQ(log, (CallLog{"a:U0", "b:U0", "c:U0"}));
    log.clear();
    kernel.Update(0.5f);
    EXPECT_EQ(log, (CallLog{"a:F", "a:U0.5", "b:F", "b:U0.5", "c:F", "c:U0.5", //
                        "a:F", "a:U0.5", "b:F", "b:U0.5", "c:F", "c:U0.5"}));
}

TEST_F(ControllerKernelTest, PausedControllerIsAskedButNotUpdatedAndDiesWhenFinished)
{
    Probe* a = Add("a");
    kernel.Flush();
    a->paused = true;
    log.clear();
    kernel.Update(0.1f);
    EXPECT_EQ(log, (CallLog{"a:F", "a:F"}));

    log.clear();
    a->finished = true;
    kernel.Update(0.1f);
    EXPECT_EQ(log, (CallLog{"a:F", "a:D"}));
    EXPECT_TRUE(kernel.GetActiveControllers().empty());
}

TEST_F(ControllerKernelTest, KilledControllerIsDeletedWithoutBeingAsked)
{
    Probe* a = Add("a");
    Add("b");
    kernel.Flush();
    a->killed = true;
    log.clear();
    kernel.Update(0.1f);
    EXPECT_EQ(log, (CallLog{"a:D", "b:F", "b:U0.1", "b:F", "b:U0.1"}));
}

TEST_F(ControllerKernelTest, FinishingInTheFirstPassIsDeletedInTheSecond)
{
    Probe* a = Add("a");
    Add("b");
    kernel.Flush();
    a->onUpdate = [a] { a->finished = true; };
    log.clear();
    kernel.Update(0.1f);
    EXPECT_EQ(log, (CallLog{"a:F", "a:U0.1", "b:F", "b:U0.1", "a:F", "a:D", "b:F", "b:U0.1"}));
}

TEST_F(ControllerKernelTest, ControllerAddedDuringAPassWaitsForTheNextFlush)
{
    Probe* a = Add("a");
    kernel.Flush();
    bool added = false;
    a->onUpdate = [&] {
        if (!added) {
            added = true;
            Add("late");
        }
    };
    log.clear();
    kernel.Update(0.1f);
    EXPECT_EQ(log, (CallLog{"a:F", "a:U0.1", "a:F", "a:U0.1"}));
    EXPECT_TRUE(kernel.IsPendingAdded());

    log.clear();
    kernel.Flush();
    EXPECT_EQ(log, (CallLog{"late:U0"}));
    log.clear();
    kernel.Update(0.1f);
    EXPECT_EQ(log, (CallLog{"a:F", "a:U0.1", "late:F", "late:U0.1", "a:F", "a:U0.1", "late:F", "late:U0.1"}));
}

TEST_F(ControllerKernelTest, ControllerAddedByAZeroUpdateStartsAtTheFollowingFlush)
{
    Probe* a = Add("a");
    a->onUpdate = [&] {
        a->onUpdate = nullptr;
        Add("child");
    };
    kernel.Flush();
    EXPECT_EQ(log, (CallLog{"a:U0"}));
    EXPECT_TRUE(kernel.IsPendingAdded());
    kernel.Flush();
    EXPECT_EQ(log, (CallLog{"a:U0", "child:U0"}));
}

TEST_F(ControllerKernelTest, UpdateEmptiesTheDebugWatchListFirst)
{
    Probe* a = Add("a");
    kernel.Flush();
    debugValues["stale"] = 1.0f;
    a->onUpdate = [] { debugValues["fresh"] = 2.0f; };
    kernel.Update(0.1f);
    EXPECT_EQ(debugValues.count("stale"), 0u);
    EXPECT_EQ(debugValues.count("fresh"), 1u);
    debugValues.clear();
}

// An owner that keeps its controller inside itself takes it out before it
// goes: from the pending list or the active one, without deleting it, and
// the other controllers run on.
TEST_F(ControllerKernelTest, ARemovedControllerIsNeitherRunNorDeleted)
{
    CallLog own;
    Probe pending("p", own);
    Probe active("a", own);
    Add("b");
    kernel.addController(&active);
    kernel.Flush();
    kernel.addController(&pending);
    log.clear();
    own.clear();

    kernel.RemoveController(&pending);
    kernel.RemoveController(&active);
    EXPECT_FALSE(kernel.IsPendingAdded());
    kernel.Update(0.5f);
    EXPECT_TRUE(own.empty());
    EXPECT_EQ(log, (CallLog { "b:F", "b:U0.5", "b:F", "b:U0.5" }));
    EXPECT_EQ(kernel.GetActiveControllers().size(), 1u);
    kernel.RemoveController(&active); // no longer held: nothing happens
    EXPECT_EQ(kernel.GetActiveControllers().size(), 1u);
}

// The end of a run: whatever the kernel still holds, pending or running,
// is deleted without being updated or asked again, also a controller that
// a deleted one hands over as it goes; the kernel is empty and runs nothing.
TEST_F(ControllerKernelTest, DeleteAllDeletesPendingAndRunningControllersWithoutUpdatingThem)
{
    Add("a");
    Probe* b = Add("b");
    kernel.Flush();
    Add("p");
    b->paused = true;
    struct Handing : Probe {
        Handing(CallLog& log, std::function<void()> onDelete) : Probe("h", log), m_onDelete(std::move(onDelete)) {}
        ~Handing() override { m_onDelete(); }
        std::function<void()> m_onDelete;
    };
    kernel.addController(new Handing(log, [this] { Add("late"); }));
    log.clear();

    kernel.DeleteAll();
    EXPECT_EQ(log, (CallLog { "a:D", "b:D", "p:D", "h:D", "late:D" }));
    EXPECT_TRUE(kernel.GetActiveControllers().empty());
    EXPECT_FALSE(kernel.IsPendingAdded());
    log.clear();
    kernel.Flush();
    kernel.Update(0.1f);
    EXPECT_TRUE(log.empty());
}

} // namespace
