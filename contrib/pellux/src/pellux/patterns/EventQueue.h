#pragma once
// A dispatcher with buffered delivery: records are copied into a queue and
// delivered, oldest first, by Flush. The queue is emptied but keeps its
// storage, so steady traffic costs no allocation once it has grown.
#include <cstddef>
#include <vector>

#include "pellux/patterns/EventDispatcher.h"

namespace Pellux {
namespace Patterns {

template <class E>
class EventQueue : public EventDispatcher<E> {
public:
    EventQueue() {}
    ~EventQueue() override {}

    void Push(const E& event) { m_queue.push_back(event); }

    // Walks the handler list with every queued record, then empties the
    // queue. Records queued by a handler during the flush are delivered in
    // the same flush, after the others.
    virtual void Flush()
    {
        if (m_queue.empty()) return;
        for (std::size_t i = 0; i < m_queue.size(); ++i) {
            E event = m_queue[i]; // a copy: a handler that queues may move the storage
            this->Send(event);
        }
        m_queue.clear();
    }

    std::vector<E>& GetQueue() { return m_queue; }
    const std::vector<E>& GetQueue() const { return m_queue; }

private:
    std::vector<E> m_queue;
};

} // namespace Patterns
} // namespace Pellux
