#pragma once
// The touch and key dispatchers, created by the application at start-up and
// deleted at shut-down. Both queue copies of their records and deliver them
// once a frame.
#include <mutex>

#include "pellux/patterns/EventQueue.h"
#include "pellux/patterns/Singleton.h"
#include "skirmer/io/KeyEvent.h"
#include "skirmer/io/TouchEvent.h"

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

} // namespace Io
} // namespace Skirmer
