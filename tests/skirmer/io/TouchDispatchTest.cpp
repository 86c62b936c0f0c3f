// Touch records queued in one frame and how they reach the handlers:
// coalescing of press cycles per pointer, handler registration through the
// handler bases, and a steady frame that allocates nothing once warm.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/io/TouchEvent.h"
#include "zelk/system/Memory.h"

namespace {

using Skirmer::Io::TouchEvent;
using Skirmer::Io::TouchEventDispatcher;
using Skirmer::Io::TouchEventHandler;

class Collector : public TouchEventHandler {
public:
    Collector() : TouchEventHandler(true) { seen.reserve(64); }
    bool OnEvent(const TouchEvent& e) override
    {
        seen.push_back(e);
        return true;
    }
    std::vector<TouchEvent> seen;
};

// "d0" is a down of pointer 0, "u1" an up of pointer 1, "m0" a move.
std::vector<TouchEvent> Parse(const std::string& text)
{
    std::vector<TouchEvent> events;
    for (std::size_t i = 0; i + 1 < text.size(); i += 3) {
        int type = text[i] == 'd' ? TouchEvent::DOWN : text[i] == 'u' ? TouchEvent::UP : TouchEvent::MOVE;
        int pointer = text[i + 1] == 'n' ? -1 : text[i + 1] - '0';
        events.push_back(TouchEvent{type, static_cast<int>(events.size()), 0, pointer});
    }
    return events;
}

std::string Show(const std::vector<TouchEvent>& events)
{
    std::string text;
    for (const TouchEvent& e : events) {
        if (!text.empty()) text += ' ';
        text += e.type == TouchEvent::DOWN ? 'd' : e.type == TouchEvent::UP ? 'u' : 'm';
        text += e.pointer < 0 ? std::string("n") : std::to_string(e.pointer);
        text += '@' + std::to_string(e.x);
    }
    return text;
}

class TouchDispatch : public ::testing::Test {
protected:
    TouchDispatch() { new TouchEventDispatcher(); }
    ~TouchDispatch() override { TouchEventDispatcher::DeleteInstance(); }
};

TEST_F(TouchDispatch, PressCyclesOfOneFrameCoalesceToTheStateEachPointerEndsIn)
{
    // Queued records -> what the handlers see (x is the queue position).
    struct Case {
        const char* queued;
        const char* delivered;
    } cases[] = {
        {"d0 u0 d0", "d0@0"},
        {"d0 m0 u0 d0 m0 u0", "d0@0 m0@1 u0@2"},
        {"d0 u0", "d0@0 u0@1"},
        {"u1 d1 u1", "u1@0"},
        {"d0 d1 u0 u1 d0", "d0@0 d1@1 u1@3"},
        {"m0 m0 m1", "m0@0 m0@1 m1@2"},
        {"d0", "d0@0"},
        {"dn un dn", "dn@0 un@1 dn@2"},
        {"d0 dn u0 un d0", "d0@0 dn@1 un@3"},
        {"d2 u2 d2 u2", "d2@0 u2@1"},
    };
    for (const Case& c : cases) {
        Collector collector;
        for (const TouchEvent& e : Parse(c.queued)) TouchEventDispatcher::Instance()->Push(e);
        TouchEventDispatcher::Instance()->Flush();
        EXPECT_EQ(Show(collector.seen), c.delivered) << c.queued;
    }
}

TEST_F(TouchDispatch, WithoutCoalescingEveryRecordIsDelivered)
{
    Collector collector;
    TouchEventDispatcher::Instance()->SetCoalescing(false);
    for (const TouchEvent& e : Parse("d0 u0 d0")) TouchEventDispatcher::Instance()->Push(e);
    TouchEventDispatcher::Instance()->Flush();
    EXPECT_EQ(Show(collector.seen), "d0@0 u0@1 d0@2");
}

TEST_F(TouchDispatch, HandlersLeaveTheListWhenDestroyedAndSurviveTheirDispatcher)
{
    Collector kept;
    {
        Collector gone;
        EXPECT_EQ(TouchEventDispatcher::Instance()->GetHandlers().size(), 2u);
    }
    EXPECT_EQ(TouchEventDispatcher::Instance()->GetHandlers().size(), 1u);
    TouchEventDispatcher::DeleteInstance();
    // kept is destroyed with no dispatcher left: it must not touch it.
    new TouchEventDispatcher();
}

TEST_F(TouchDispatch, ASteadyFrameAllocatesNothingOnceWarm)
{
    Collector collector;
    TouchEventDispatcher* touches = TouchEventDispatcher::Instance();
    auto frame = [&] {
        touches->PushTouchDown(1, 2, 0);
        touches->PushTouchMove(3, 4, 0);
        touches->PushTouchUp(3, 4, 0);
        touches->PushTouchDown(5, 6, 1);
        touches->Flush();
        collector.seen.clear();
    };
    frame();
    // The count sees this program's allocations (a direct call cannot be
    // elided), so a zero below means none happened.
    uint64_t probe = Zelk::GetAllocationCount();
    ::operator delete(::operator new(16));
    ASSERT_GT(Zelk::GetAllocationCount(), probe);
    uint64_t before = Zelk::GetAllocationCount();
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_EQ(Zelk::GetAllocationCount() - before, 0u);
}

} // namespace
