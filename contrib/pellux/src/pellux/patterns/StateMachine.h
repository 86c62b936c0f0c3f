#pragma once
// The one state-machine form of the program: states registered under ids, a
// stack of active states (the top is current), the current id, and a queue
// of requests carried out at the start of the owner's next update. The
// machine owns the registered states; it never calls a state while it is
// being destroyed, so owners unregister their states first.
#include <cstddef>
#include <deque>
#include <list>
#include <map>

#include "pellux/patterns/State.h"

namespace Pellux {
namespace Patterns {

template <class Owner, class Id = int>
class StateMachine {
public:
    typedef State<Owner, Id> StateType;

    enum RequestKind {
        REQUEST_CHANGE = 0,
        REQUEST_PUSH = 1,
        REQUEST_POP = 2,
        REQUEST_POP_ALL = 3,
    };

    struct StateRequest {
        int kind;
        StateType* state;   // the state looked up at request time; null for pops
        Id id;
        unsigned int delay; // milliseconds still to wait
        unsigned int walk;  // the last Process walk that visited it
    };

    explicit StateMachine(const Id& noneId) : m_currentId(noneId), m_noneId(noneId) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // A second registration under a taken id is ignored; the caller keeps
    // the object it passed.
    void Register(const Id& id, StateType* state) { m_registry.insert(std::make_pair(id, state)); }

    // Drops every queued request for the id and deletes its state. The
    // stack is not looked at: owners unregister states that are not stacked
    // or while tearing the whole machine down.
    void Unregister(const Id& id)
    {
        typename Registry::iterator found = m_registry.find(id);
        if (found == m_registry.end()) return;
        for (typename Requests::iterator it = m_requests.begin(); it != m_requests.end();) {
            if (it->id == id) it = m_requests.erase(it);
            else ++it;
        }
        delete found->second;
        m_registry.erase(found);
    }

    // Queues a request. With flush, queued requests of the same kind are
    // dropped first. A change or push to an unregistered id queues nothing.
    // A pop names the state it closes (the current id when it is asked
    // for) and is dropped when that registered state is no longer on top
    // as it runs.
    void Request(int kind, const Id& id, bool flush)
    {
        if (flush && kind >= REQUEST_CHANGE && kind <= REQUEST_POP_ALL) {
            for (typename Requests::iterator it = m_requests.begin(); it != m_requests.end();) {
                if (it->kind == kind) it = m_requests.erase(it);
                else ++it;
            }
        }
        Request(kind, id);
    }

    void Request(int kind, const Id& id)
    {
        StateRequest request = {kind, nullptr, id, 0, 0};
        if (kind != REQUEST_POP && kind != REQUEST_POP_ALL) {
            request.state = GetState(id);
            if (!request.state) return;
        }
        m_requests.push_back(request);
    }

    // The same with a delay in milliseconds, counted down by Process.
    void RequestDelayed(int kind, const Id& id, unsigned int delayMs)
    {
        std::size_t before = m_requests.size();
        Request(kind, id);
        if (m_requests.size() > before) m_requests.back().delay = delayMs;
    }

    void RequestChange(const Id& id) { Request(REQUEST_CHANGE, id); }
    void RequestPush(const Id& id) { Request(REQUEST_PUSH, id); }
    void RequestPop(const Id& id) { Request(REQUEST_POP, id); }

    // Walks the queue once, oldest first. A request whose delay is longer
    // than dt waits with its delay shortened; the others run and leave the
    // queue. Requests queued while one runs are reached in the same walk.
    // Each step looks for the oldest request this walk has not visited, so a
    // callback may queue, flush or unregister freely.
    void Process(Owner* owner, unsigned int dt)
    {
        ++m_walk;
        for (;;) {
            typename Requests::iterator it = m_requests.begin();
            while (it != m_requests.end() && it->walk == m_walk) ++it;
            if (it == m_requests.end()) break;
            it->walk = m_walk;
            if (dt < it->delay) {
                it->delay -= dt;
                continue;
            }
            StateRequest request = *it;
            m_requests.erase(it);
            Execute(owner, request);
        }
    }

    // Process, then the top state's update, then the covered update of every
    // state below it, from the one under the top down to the bottom.
    void Update(Owner* owner, int dt)
    {
        Process(owner, static_cast<unsigned int>(dt < 0 ? 0 : dt));
        if (m_stack.empty()) return;
        m_stack.back()->Update(owner, *this, dt);
        // Requests are only carried out by Process, so the stack does not
        // change under this walk.
        for (std::size_t i = m_stack.size() - 1; i-- > 0;) m_stack[i]->UpdateCovered(owner, *this, dt);
    }

    const Id& GetCurrentId() const { return m_currentId; }
    const Id& GetNoneId() const { return m_noneId; }
    StateType* GetTop() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    StateType* GetState(const Id& id) const
    {
        typename Registry::const_iterator found = m_registry.find(id);
        return found == m_registry.end() ? nullptr : found->second;
    }
    // Active states, bottom first.
    const std::deque<StateType*>& GetStack() const { return m_stack; }
    const std::list<StateRequest>& GetRequests() const { return m_requests; }
    // A queued request has no delay left: the next Process carries it out.
    bool HasRequestDue() const
    {
        for (const StateRequest& request : m_requests)
            if (request.delay == 0) return true;
        return false;
    }
    const std::map<Id, StateType*>& GetRegistry() const { return m_registry; }

private:
    typedef std::map<Id, StateType*> Registry;
    typedef std::list<StateRequest> Requests;

    void Execute(Owner* owner, const StateRequest& request)
    {
        switch (request.kind) {
        case REQUEST_CHANGE: Change(owner, request.state, request.id); break;
        case REQUEST_PUSH: Push(owner, request.state, request.id); break;
        case REQUEST_POP:
            // A pop closes the state it names: once that state has left
            // the top (an earlier pop of the same frame took it), the pop
            // is stale and would close the state beneath instead. A pop
            // naming no registered state closes the top.
            if (StateType* named = GetState(request.id))
                if (named != GetTop()) break;
            Pop(owner);
            break;
        case REQUEST_POP_ALL:
            while (!m_stack.empty()) Pop(owner);
            break;
        default: break;
        }
    }

    void Change(Owner* owner, StateType* state, const Id& id)
    {
        if (!m_stack.empty()) {
            StateType* top = m_stack.back();
            top->OnExit(owner, *this, id);
            m_stack.pop_back();
        }
        Id previous = m_currentId;
        m_currentId = id;
        state->OnEnter(owner, *this, previous);
        m_stack.push_back(state);
    }

    void Push(Owner* owner, StateType* state, const Id& id)
    {
        if (!m_stack.empty()) m_stack.back()->OnCovered(owner, *this, id);
        Id previous = m_currentId;
        m_currentId = id;
        state->OnEnter(owner, *this, previous);
        m_stack.push_back(state);
    }

    void Pop(Owner* owner)
    {
        if (m_stack.empty()) return;
        StateType* removed = m_stack.back();
        m_stack.pop_back();
        Id next = m_noneId;
        if (!m_stack.empty()) next = IdOf(m_stack.back());
        removed->OnExit(owner, *this, next);
        Id popped = m_currentId;
        m_currentId = next;
        if (!m_stack.empty()) m_stack.back()->OnUncovered(owner, *this, popped);
    }

    // The smallest id under which the state is registered.
    Id IdOf(const StateType* state) const
    {
        for (typename Registry::const_iterator it = m_registry.begin(); it != m_registry.end(); ++it)
            if (it->second == state) return it->first;
        return m_noneId;
    }

    Registry m_registry;
    std::deque<StateType*> m_stack;
    Id m_currentId;
    Id m_noneId;
    Requests m_requests;
    unsigned int m_walk = 0;
};

} // namespace Patterns
} // namespace Pellux
