/*
 * Drives a stack of states through queued requests and compares the callbacks with the expected
 * lines of text. A request only joins the queue; Process or Update then runs it, and each state
 * writes the calls it receives into the owner's log. Take() empties that log, so a later check
 * sees only newer calls. Tests that need to act in the middle of a transition set a hook on one of
 * the fixture's states.
 */
#include "pellux/patterns/StateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Owner {
    std::vector<std::string> log;
};

typedef Pellux::Patterns::StateMachine<Owner> Machine;

// Writes every call into the owner's log as "<name>.<op>(<id>)"; optional
// hooks let a test act from inside a callback.
class LogState : public Pellux::Patterns::State<Owner> {
public:
    // The name is kept as a bare pointer, so it must outlive the state; string literals do. The
    // counter, when given, must outlive it too, since the destructor increments it.
    LogState(const char* name, int* deaths = nullptr) : m_name(name), m_deaths(deaths) {}
    ~LogState() override
    {
        if (m_deaths) ++*m_deaths;
    }

    void OnEnter(Owner* o, Machine& m, const int& prev) override
    {
        Log(o, "enter", prev);
        // Runs after the log line is written, so anything the hook triggers is logged later than
        // the enter itself. An unset hook tests false and is skipped.
        if (onEnter) onEnter(m);
    }
    void Update(Owner* o, Machine&, int dt) override { Log(o, "update", dt); }
    void OnExit(Owner* o, Machine& m, const int& next) override
    {
        Log(o, "exit", next);
        if (onExit) onExit(m);
    }
    void OnCovered(Owner* o, Machine&, const int& id) override { Log(o, "covered", id); }
    void OnUncovered(Owner* o, Machine&, const int& id) override { Log(o, "uncovered", id); }
    void UpdateCovered(Owner* o, Machine&, int dt) override { Log(o, "covupdate", dt); }

    std::function<void(Machine&)> onEnter;
    std::function<void(Machine&)> onExit;

private:
    void Log(Owner* o, const char* op, int value)
    {
        o->log.push_back(std::string(m_name) + "." + op + "(" + std::to_string(value) + ")");
    }
    const char* m_name;
    int* m_deaths;
};

class StateMachineTest : public ::testing::Test {
protected:
    // The -1 is the id the machine reports, and passes to callbacks, when there is no state. Ids 0
    // to 4 match the indexes of states and kNames, so id 1 logs as "B".
    StateMachineTest() : machine(-1)
    {
        for (int i = 0; i < 5; ++i) {
            states[i] = new LogState(kNames[i]);
            machine.Register(i, states[i]);
        }
    }
    ~StateMachineTest() override
    {
        // Unregistering is what deletes the states made in the constructor. A test that registers
        // further ids has to unregister them itself.
        for (int i = 0; i < 5; ++i) machine.Unregister(i);
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(owner.log);
        return out;
    }

    static constexpr const char* kNames[5] = {"A", "B", "C", "D", "E"};
    Owner owner;
    Machine machine;
    LogState* states[5];
};

typedef std::vector<std::string> Log;

TEST_F(StateMachineTest, ChangePushPopCallOrderAndIds)
{
    machine.RequestChange(0);
    EXPECT_EQ(machine.GetCurrentId(), -1) << "requests wait for the next process";
    machine.Process(&owner, 0);
    EXPECT_EQ(Take(), Log({"A.enter(-1)"}));
    EXPECT_EQ(machine.GetCurrentId(), 0);

    machine.RequestPush(1);
    machine.Process(&owner, 0);
    EXPECT_EQ(Take(), Log({"A.covered(1)", "B.enter(0)"}));

    // The top state gets Update and the one beneath it gets UpdateCovered, in that order and with
    // the same dt.
    machine.Update(&owner, 16);
    EXPECT_EQ(Take(), Log({"B.update(16)", "A.covupdate(16)"}));

    machine.RequestPop(1);
    machine.Process(&owner, 0);
    EXPECT_EQ(Take(), Log({"B.exit(0)", "A.uncovered(1)"}));
    EXPECT_EQ(machine.GetCurrentId(), 0);

    machine.RequestChange(2);
    machine.Process(&owner, 0);
    EXPECT_EQ(Take(), Log({"A.exit(2)", "C.enter(0)"}));

    // With nothing beneath, the exit receives -1 and no uncovered call follows.
    machine.RequestPop(2);
    machine.Process(&owner, 0);
    EXPECT_EQ(Take(), Log({"C.exit(-1)"}));
    EXPECT_EQ(machine.GetCurrentId(), -1);
    EXPECT_EQ(machine.GetTop(), nullptr);
    machine.RequestPop(-1);
    machine.Process(&owner, 0);
    EXPECT_TRUE(Take().empty()) << "a pop of an empty stack does nothing";
}

// Two closes of one screen asked for in one frame: the second finds its
// state gone from the top and does not close the one beneath.
TEST_F(StateMachineTest, APopNamingAStateNoLongerOnTopIsDropped)
{
    machine.RequestChange(0);
    machine.RequestPush(1);
    machine.Process(&owner, 0);
    Take();
    machine.RequestPop(1);
    machine.RequestPop(1);
    machine.Process(&owner, 0);
    EXPECT_EQ(Take(), Log({"B.exit(0)", "A.uncovered(1)"}));
    EXPECT_EQ(machine.GetCurrentId(), 0);
    EXPECT_EQ(machine.GetTop(), states[0]);
    machine.RequestPop(-1); // naming no state: the top goes, as before
    machine.Process(&owner, 0);
    EXPECT_EQ(Take(), Log({"A.exit(-1)"}));
}

TEST_F(StateMachineTest, EnterRunsBeforeTheStateIsOnTheStack)
{
    // Starts as the value the test must not end with, so the check also fails if the hook never
    // runs.
    const Pellux::Patterns::State<Owner>* topDuringEnter = states[1];
    states[1]->onEnter = [&](Machine& m) { topDuringEnter = m.GetTop(); };
    machine.RequestChange(0);
    machine.RequestPush(1);
    machine.Process(&owner, 0);
    EXPECT_EQ(topDuringEnter, states[0]);
    EXPECT_EQ(machine.GetTop(), states[1]);
}

TEST_F(StateMachineTest, PopAllExitsTopFirstAndUncoversAllButTheLast)
{
    machine.RequestChange(0);
    machine.RequestPush(1);
    machine.RequestPush(2);
    machine.Process(&owner, 0);
    Take();
    machine.Request(Machine::REQUEST_POP_ALL, 2);
    // Update runs the queue before it updates states: the stack is already empty by then, so no
    // update line appears in the log.
    machine.Update(&owner, 5);
    EXPECT_EQ(Take(), Log({"C.exit(1)", "B.uncovered(2)", "B.exit(0)", "A.uncovered(1)", "A.exit(-1)"}));
    EXPECT_EQ(machine.GetCurrentId(), -1);
}

TEST_F(StateMachineTest, DelayedRequestsWaitWhileLaterOnesRun)
{
    // The delay shrinks by dt on each pass: 50, 34, 18, 2. The fourth pass finds 2 within its 16
    // and runs the change, which by then replaces E, pushed during the first pass.
    machine.RequestDelayed(Machine::REQUEST_CHANGE, 3, 50);
    machine.RequestPush(4);
    machine.Process(&owner, 16);
    EXPECT_EQ(Take(), Log({"E.enter(-1)"}));
    ASSERT_EQ(machine.GetRequests().size(), 1u);
    EXPECT_EQ(machine.GetRequests().front().delay, 34u);
    machine.Process(&owner, 16);
    machine.Process(&owner, 16);
    EXPECT_EQ(machine.GetRequests().front().delay, 2u);
    EXPECT_TRUE(Take().empty());
    machine.Process(&owner, 16);
    EXPECT_EQ(Take(), Log({"E.exit(3)", "D.enter(4)"}));
    EXPECT_TRUE(machine.GetRequests().empty());
}

TEST_F(StateMachineTest, DelayEqualToDtRunsNow)
{
    // A delay of 16 against a dt of 16 counts as due, so the change does not wait another frame.
    machine.RequestDelayed(Machine::REQUEST_CHANGE, 1, 16);
    machine.Process(&owner, 16);
    EXPECT_EQ(machine.GetCurrentId(), 1);
}

TEST_F(StateMachineTest, FlushDropsQueuedRequestsOfTheSameKindOnly)
{
    machine.RequestChange(1);
    machine.RequestPush(2);
    machine.RequestChange(3);
    // The flush flag removes both queued changes, to 1 and to 3, before adding its own, leaving
    // push 2 and then change 0.
    machine.Request(Machine::REQUEST_CHANGE, 0, true);
    ASSERT_EQ(machine.GetRequests().size(), 2u);
    EXPECT_EQ(machine.GetRequests().front().kind, Machine::REQUEST_PUSH);
    EXPECT_EQ(machine.GetRequests().back().id, 0);
}

TEST_F(StateMachineTest, UnregisteredIdsAndUnknownKindsQueueOrDoNothing)
{
    // An unregistered id is turned away when requested, so nothing reaches the queue even before
    // Process runs.
    machine.RequestChange(42);
    machine.RequestPush(42);
    EXPECT_TRUE(machine.GetRequests().empty());
    machine.Request(9, 0);
    machine.Process(&owner, 0);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(machine.GetRequests().empty()) << "an unknown kind is dropped unexecuted";
}

TEST_F(StateMachineTest, DuplicateRegistrationIsIgnoredAndTheCallerKeepsTheObject)
{
    // Lives on the test's stack, so the machine must not take it over: the fixture's Unregister(0)
    // would then delete an object that was never allocated with new.
    LogState extra("X");
    machine.Register(0, &extra);
    EXPECT_EQ(machine.GetState(0), states[0]);
}

TEST_F(StateMachineTest, UnregisterDropsQueuedRequestsAndDeletesTheState)
{
    int deaths = 0;
    machine.Register(7, new LogState("G", &deaths));
    machine.RequestChange(7);
    machine.RequestPush(7);
    // Names another state, so it must survive while both requests for 7 are dropped.
    machine.RequestPush(1);
    machine.Unregister(7);
    EXPECT_EQ(deaths, 1);
    ASSERT_EQ(machine.GetRequests().size(), 1u);
    EXPECT_EQ(machine.GetRequests().front().id, 1);
    machine.Unregister(7); // no longer registered: nothing
    EXPECT_EQ(deaths, 1);
}

TEST_F(StateMachineTest, RequestsQueuedByCallbacksRunInTheSameWalkAfterOlderOnes)
{
    // The push of 2 joins the queue while it is being walked, behind the push of 1, so C enters on
    // top of B within the same Process call.
    states[0]->onEnter = [](Machine& m) { m.RequestPush(2); };
    machine.RequestChange(0);
    machine.RequestPush(1);
    machine.Process(&owner, 0);
    EXPECT_EQ(Take(), Log({"A.enter(-1)", "A.covered(1)", "B.enter(0)", "B.covered(2)", "C.enter(1)"}));
}

TEST_F(StateMachineTest, ACallbackMayUnregisterOrFlushTheNextRequest)
{
    int deaths = 0;
    machine.Register(8, new LogState("H", &deaths));
    // The hook removes the request that would run next along with its state, then flushes the push
    // of 1. Only the push of 2 remains, so the walk cannot hold on to a following request across a
    // callback.
    states[0]->onEnter = [](Machine& m) {
        m.Unregister(8);
        m.Request(Machine::REQUEST_PUSH, 2, true);
    };
    machine.RequestChange(0);
    machine.RequestPush(8);
    machine.RequestPush(1);
    machine.Process(&owner, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Take(), Log({"A.enter(-1)", "A.covered(2)", "C.enter(0)"}));
}

TEST_F(StateMachineTest, PopFindsTheSmallestIdOfAStateRegisteredTwice)
{
    LogState* shared = new LogState("S");
    machine.Register(20, shared);
    machine.Register(10, shared);
    machine.RequestPush(20);
    machine.RequestPush(0);
    machine.RequestPop(0);
    machine.Process(&owner, 0);
    // Pushed as 20 but reported as 10: the id is looked up from the state object, and the lowest
    // match wins.
    EXPECT_EQ(machine.GetCurrentId(), 10);
    // Takes the shared state off the stack before it is deleted below.
    machine.Request(Machine::REQUEST_POP_ALL, 10);
    machine.Process(&owner, 0);
    // Registered twice: deleted once, through one id; the machine's own
    // destructor deletes no state, so the entry under 20 is left alone.
    machine.Unregister(10);
}

} // namespace
