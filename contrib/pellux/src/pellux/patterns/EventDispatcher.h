#pragma once
// A list of handlers in registration order. Delivery walks the list reading
// each node's successor before calling its handler, so a handler may unlink
// itself during the call, and one appended while any handler but the last
// is being called is called later in the same walk. The handlers are not
// owned.
#include <list>

#include "pellux/patterns/EventHandler.h"

namespace Pellux {
namespace Patterns {

template <class E>
class EventDispatcher {
public:
    typedef EventHandler<E> Handler;

    EventDispatcher() {}
    virtual ~EventDispatcher() {}
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A handler added twice is listed twice and gets every event twice.
    void AddHandler(Handler* handler) { m_handlers.push_back(handler); }

    // Unlinks the first node that holds the handler; absent ones change nothing.
    void RemoveHandler(Handler* handler)
    {
        for (typename List::iterator it = m_handlers.begin(); it != m_handlers.end(); ++it) {
            if (*it == handler) {
                m_handlers.erase(it);
                return;
            }
        }
    }

    // Delivers the event to every listed handler, synchronously.
    void Send(const E& event)
    {
        typename List::iterator it = m_handlers.begin();
        while (it != m_handlers.end()) {
            typename List::iterator next = it;
            ++next;
            Handler* handler = *it;
            handler->OnEvent(event);
            it = next;
        }
    }

    const std::list<Handler*>& GetHandlers() const { return m_handlers; }

private:
    typedef std::list<Handler*> List;
    List m_handlers;
};

} // namespace Patterns
} // namespace Pellux
