// Handler lists and queued delivery: every handler sees every record, in
// registration order, and the list may change under a walk in the ways the
// game relies on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellux/patterns/EventQueue.h"

namespace {

using Pellux::Patterns::EventDispatcher;
using Pellux::Patterns::EventHandler;
using Pellux::Patterns::EventQueue;

class Recorder : public EventHandler<int> {
public:
    Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(&log) {}
    bool OnEvent(const int& event) override
    {
        m_log->push_back(m_name + ":" + std::to_string(event));
        if (onEvent) onEvent(event);
        return true; // acting on it does not stop the others
    }
    std::function<void(int)> onEvent;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

typedef std::vector<std::string> Log;

TEST(EventDispatch, AHandlerMayUnlinkItselfAndOneAppendedBeforeTheLastIsCalledInTheSameWalk)
{
    EventDispatcher<int> dispatcher;
    Log log;
    Recorder a("a", log), b("b", log), c("c", log), late("late", log), later("later", log);
    dispatcher.AddHandler(&a);
    dispatcher.AddHandler(&b);
    dispatcher.AddHandler(&c);
    a.onEvent = [&](int) {
        dispatcher.RemoveHandler(&a);
        dispatcher.AddHandler(&late); // appended while a handler other than the last runs
    };
    late.onEvent = [&](int) { dispatcher.AddHandler(&later); }; // appended while the last runs
    dispatcher.Send(1);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "c:1", "late:1"}));
    a.onEvent = nullptr;
    late.onEvent = nullptr;
    log.clear();
    dispatcher.Send(2);
    EXPECT_EQ(log, (Log{"b:2", "c:2", "late:2", "later:2"}));
}

TEST(EventDispatch, NestedSendsFinishBeforeTheOuterSendGoesOn)
{
    EventDispatcher<int> dispatcher;
    Log log;
    Recorder a("a", log), b("b", log);
    dispatcher.AddHandler(&a);
    dispatcher.AddHandler(&b);
    a.onEvent = [&](int event) {
        if (event == 15) dispatcher.Send(17);
    };
    dispatcher.Send(15);
    EXPECT_EQ(log, (Log{"a:15", "a:17", "b:17", "b:15"}));
}

TEST(EventDispatch, RegisteringTwiceDeliversTwiceAndRemovingUnlinksOneNode)
{
    EventDispatcher<int> dispatcher;
    Log log;
    Recorder a("a", log), stranger("x", log);
    dispatcher.AddHandler(&a);
    dispatcher.AddHandler(&a);
    dispatcher.RemoveHandler(&stranger); // not listed: nothing changes
    dispatcher.Send(1);
    dispatcher.RemoveHandler(&a);
    dispatcher.Send(2);
    EXPECT_EQ(log, (Log{"a:1", "a:1", "a:2"}));
}

TEST(EventDispatch, FlushDeliversOldestFirstAndEmptiesTheQueue)
{
    EventQueue<int> queue;
    Log log;
    Recorder a("a", log), b("b", log);
    queue.AddHandler(&a);
    queue.AddHandler(&b);
    queue.Push(1);
    queue.Push(2);
    queue.Flush();
    queue.Flush();
    EXPECT_EQ(log, (Log{"a:1", "b:1", "a:2", "b:2"}));
    EXPECT_TRUE(queue.GetQueue().empty());
}

} // namespace
