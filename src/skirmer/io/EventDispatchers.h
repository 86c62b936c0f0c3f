#pragma once
// The three dispatchers of the game, created by the application at start-up
// and deleted at shut-down, and the handler bases that register with them.
#include <mutex>

#include "pellux/patterns/EventDispatcher.h"
#include "pellux/patterns/EventQueue.h"
#include "pellux/patterns/Singleton.h"
#include "skirmer/io/Events.h"

namespace Skirmer {
namespace Io {

class TouchEventDispatcher : public Pellux::Patterns::EventQueue<TouchEvent>,
                             public Pellux::Patterns::Singleton<TouchEventDispatcher> {
public:
    TouchEventDispatcher();
    ~TouchEventDispatcher() override;

    void PushTouchDown(int x, int y, int pointer) { PushLocked(TouchEvent{TouchEvent::DOWN, x, y, pointer}); }
    void PushTouchUp(int x, int y, int pointer) { PushLocked(TouchEvent{TouchEvent::UP, x, y, pointer}); }
    void PushTouchMove(int x, int y, int pointer) { PushLocked(TouchEvent{TouchEvent::MOVE, x, y, pointer}); }

    // Coalesces (when enabled and two or more records wait), then delivers.
    void Flush() override;

    // Entities a level loader thread builds (citizen sensors, markers) join
    // the handler list while the main thread delivers touches, so queueing,
    // delivery and list changes made through this class and the handler
    // base hold one lock (recursive: handlers register from a delivery).
    void PushLocked(const TouchEvent& event);
    void AddLocked(Pellux::Patterns::EventHandler<TouchEvent>* handler);
    void RemoveLocked(Pellux::Patterns::EventHandler<TouchEvent>* handler);
    // Reduces each pointer's press and release cycles queued within one frame
    // to at most one change of state, keeping the state the pointer ends in.
    // Moves between are kept; pointer -1 is never touched.
    void Coalesce();

    void SetCoalescing(bool on) { m_coalescing = on ? 1 : 0; }

private:
    int m_coalescing;
    std::recursive_mutex m_lock;
};

class KeyEventDispatcher : public Pellux::Patterns::EventQueue<KeyEvent>,
                           public Pellux::Patterns::Singleton<KeyEventDispatcher> {
public:
    KeyEventDispatcher();
    ~KeyEventDispatcher() override;

    void PushKeyDown(int key) { Push(KeyEvent{KeyEvent::PRESSED, key}); }
    void PushKeyUp(int key) { Push(KeyEvent{KeyEvent::RELEASED, key}); }
};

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

// Handler bases: registerNow appends the handler to its dispatcher (which
// must exist then); the destructor unlinks it when the dispatcher exists.
// The base's constructor and destructor run while the derived class is not
// whole, so a game-event handler that another thread may be sending to
// registers after its construction and unregisters before its destruction.
class TouchEventHandler : public Pellux::Patterns::EventHandler<TouchEvent> {
public:
    explicit TouchEventHandler(bool registerNow);
    ~TouchEventHandler() override;
    void RegisterTouch();
    void UnregisterTouch();
};

class KeyEventHandler : public Pellux::Patterns::EventHandler<KeyEvent> {
public:
    explicit KeyEventHandler(bool registerNow);
    ~KeyEventHandler() override;
    void RegisterKey();
    void UnregisterKey();
};

class GameEventHandler : public Pellux::Patterns::EventHandler<GameEvent> {
public:
    explicit GameEventHandler(bool registerNow);
    ~GameEventHandler() override;
    void RegisterGame();
    void UnregisterGame();
};

} // namespace Io
} // namespace Skirmer
