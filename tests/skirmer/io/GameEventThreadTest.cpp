// Game events sent from a loader thread while the main thread's screens
// join and leave the handler list (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/io/TouchEvent.h"

namespace {

using Skirmer::Io::GameEvent;
using Skirmer::Io::GameEventDispatcher;
using Skirmer::Io::GameEventHandler;

class Counter : public GameEventHandler {
public:
    explicit Counter(bool registerNow) : GameEventHandler(registerNow) {}
    bool OnEvent(const GameEvent& event) override
    {
        if (event.type != GameEvent::LEVEL_LOADED) return false;
        ++count;
        return true;
    }
    std::atomic<int> count{0};
};

TEST(GameEventThreads, ALoaderThreadSendsWhileTheMainThreadRegistersHandlers)
{
    new GameEventDispatcher();
    {
        Counter resident(true);
        std::thread loader([] {
            for (int i = 0; i < 2000; ++i) GameEventDispatcher::SendEvent(GameEvent::LEVEL_LOADED);
        });
        for (int i = 0; i < 2000; ++i) {
            // Joins and leaves the list while sends run. It joins once it is
            // whole and leaves before its destruction begins, as screens do,
            // so no send reaches a handler that is half built or half gone.
            Counter visitor(false);
            visitor.RegisterGame();
            visitor.UnregisterGame();
        }
        loader.join();
        EXPECT_EQ(resident.count.load(), 2000);
    }
    EXPECT_TRUE(GameEventDispatcher::Instance()->GetHandlers().empty());
    GameEventDispatcher::DeleteInstance();
}

} // namespace

namespace {

using Skirmer::Io::TouchEvent;
using Skirmer::Io::TouchEventDispatcher;
using Skirmer::Io::TouchEventHandler;

class TouchCounter : public TouchEventHandler {
public:
    TouchCounter() : TouchEventHandler(false) {}
    bool OnEvent(const TouchEvent&) override
    {
        ++count;
        return false;
    }
    std::atomic<int> count{0};
};

// A level loader thread builds entities that join the touch handlers (citizen
// sensors, markers) while the main thread queues and delivers touches.
TEST(GameEventThreads, ALoaderThreadRegistersTouchHandlersWhileTheMainThreadDelivers)
{
    new TouchEventDispatcher();
    {
        TouchCounter resident;
        resident.RegisterTouch();
        std::thread loader([] {
            for (int i = 0; i < 2000; ++i) {
                TouchCounter visitor;
                visitor.RegisterTouch();
                visitor.UnregisterTouch();
            }
        });
        for (int i = 0; i < 2000; ++i) {
            TouchEventDispatcher::Instance()->PushTouchMove(i, i, 0);
            TouchEventDispatcher::Instance()->Flush();
        }
        loader.join();
        EXPECT_EQ(resident.count.load(), 2000);
        resident.UnregisterTouch();
    }
    EXPECT_TRUE(TouchEventDispatcher::Instance()->GetHandlers().empty());
    TouchEventDispatcher::DeleteInstance();
}

} // namespace
