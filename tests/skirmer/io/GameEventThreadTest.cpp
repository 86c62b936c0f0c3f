// Game events sent from a loader thread while the main thread's screens
// join and leave the handler list (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "skirmer/io/EventDispatchers.h"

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
