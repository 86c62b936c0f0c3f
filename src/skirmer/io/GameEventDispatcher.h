#pragma once
// The game-event dispatcher, created by the application at start-up and
// deleted at shut-down. It holds handler pointers only, so the record itself
// (GameEvent.h) is needed only where one is built or read.
#include <mutex>
#include <string>

#include "pellux/patterns/EventDispatcher.h"
#include "pellux/patterns/Singleton.h"
#include "skirmer/io/EventsFwd.h"

namespace Skirmer {
namespace Io {

class GameEventDispatcher : public Pellux::Patterns::EventDispatcher<GameEvent>,
                            public Pellux::Patterns::Singleton<GameEventDispatcher> {
public:
    GameEventDispatcher();
    ~GameEventDispatcher() override;

    // Builds the record and hands it to every handler; a no-op without a
    // dispatcher. The level loader sends from its own thread while screens
    // join and leave the list on the main thread, so sends and list changes
    // made through this class and the handler base hold one lock (recursive:
    // handlers send and register from inside a send).
    static void SendEvent(int type, float value = 0.0f, const std::string& text = std::string());
    void SendLocked(const GameEvent& event);
    void AddLocked(Pellux::Patterns::EventHandler<GameEvent>* handler);
    void RemoveLocked(Pellux::Patterns::EventHandler<GameEvent>* handler);

private:
    std::recursive_mutex m_lock;
};

} // namespace Io
} // namespace Skirmer
