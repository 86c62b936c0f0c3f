/*
 * Puts the touch queue behind one recursive lock and thins it just before delivery. Pushes add
 * records under the lock; Flush takes the same lock, has Coalesce shorten the queue in place, then
 * leaves delivery to the base queue. The key dispatcher's part here is just to publish its
 * instance.
 */
#include "skirmer/io/InputDispatchers.h"

#include <cstddef>
#include <vector>

namespace Skirmer {
namespace Io {

TouchEventDispatcher::TouchEventDispatcher() : m_coalescing(1) { s_pInstance = this; }
TouchEventDispatcher::~TouchEventDispatcher() {}

void TouchEventDispatcher::Flush()
{
    // Held through the delivery as well, so a push from another thread waits until the handlers
    // are done.
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (GetQueue().size() >= 2 && m_coalescing) Coalesce();
    EventQueue<TouchEvent>::Flush();
}

void TouchEventDispatcher::PushLocked(const TouchEvent& event)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    Push(event);
}

void TouchEventDispatcher::AddLocked(Pellux::Patterns::EventHandler<TouchEvent>* handler)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    AddHandler(handler);
}

void TouchEventDispatcher::RemoveLocked(Pellux::Patterns::EventHandler<TouchEvent>* handler)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    RemoveHandler(handler);
}

namespace {

bool IsPress(const TouchEvent& e) { return e.type == TouchEvent::DOWN || e.type == TouchEvent::UP; }

// Removes the records of pointer p at index from and after it (keep = false
// removes from on, including from), keeping the order of all others.
void RemovePointerFrom(std::vector<TouchEvent>& queue, int p, std::size_t from)
{
    // Compacts in place: out never runs ahead of i, so a record is read before its slot is
    // overwritten.
    std::size_t out = from;
    for (std::size_t i = from; i < queue.size(); ++i)
        if (queue[i].pointer != p) queue[out++] = queue[i];
    queue.resize(out);
}

} // namespace

// For each pointer, e1 is its first press or release, e2 the next of the opposite type and e3 the
// last one after e2. DOWN UP DOWN ends as it began and is cut from e2, leaving DOWN; DOWN UP DOWN
// UP is cut after e2, leaving DOWN UP.
void TouchEventDispatcher::Coalesce()
{
    std::vector<TouchEvent>& queue = GetQueue();
    int maxPointer = -1;
    for (const TouchEvent& e : queue)
        if (e.pointer > maxPointer) maxPointer = e.pointer;
    for (int p = 0; p <= maxPointer; ++p) {
        // Read again for each pointer, because the pass before may have shortened the queue.
        std::size_t n = queue.size();
        std::size_t e1 = n;
        for (std::size_t i = 0; i < n && e1 == n; ++i)
            if (queue[i].pointer == p && IsPress(queue[i])) e1 = i;
        if (e1 == n) continue;
        int opposite = queue[e1].type == TouchEvent::DOWN ? TouchEvent::UP : TouchEvent::DOWN;
        std::size_t e2 = n;
        for (std::size_t i = e1 + 1; i < n && e2 == n; ++i)
            if (queue[i].pointer == p && queue[i].type == opposite) e2 = i;
        if (e2 == n) continue;
        std::size_t e3 = n;
        // Unlike the two searches above, this one runs to the end, so e3 is the last match and not
        // the first.
        for (std::size_t i = e2 + 1; i < n; ++i)
            if (queue[i].pointer == p && IsPress(queue[i])) e3 = i;
        if (e3 == n) continue;
        if (queue[e3].type == queue[e1].type) RemovePointerFrom(queue, p, e2); // ends where it began
        else RemovePointerFrom(queue, p, e2 + 1);                               // ends in e2's state
    }
}

KeyEventDispatcher::KeyEventDispatcher() { s_pInstance = this; }
KeyEventDispatcher::~KeyEventDispatcher() {}

} // namespace Io
} // namespace Skirmer
