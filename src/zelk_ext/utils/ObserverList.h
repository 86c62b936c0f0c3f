#pragma once
// The raw, non-owning observers of a service. Observers register themselves
// and remove themselves before they are destroyed, often from inside a
// notification (a screen that closes when a purchase completes), so
// notifying walks a copy of the list and skips observers removed meanwhile;
// observers added during a notification hear the next one.
#include <algorithm>
#include <functional>
#include <vector>

namespace ZelkExt {

enum class ObserverOrder {
    REGISTRATION, // notified in the order they registered
    ADDRESS,      // notified in ascending address order
};

template <class T, ObserverOrder Order = ObserverOrder::REGISTRATION>
class ObserverList {
public:
    // False when the observer is registered already.
    bool Add(T* observer)
    {
        if (!observer || Contains(observer)) return false;
        if (Order == ObserverOrder::ADDRESS)
            m_observers.insert(std::lower_bound(m_observers.begin(), m_observers.end(), observer, std::less<T*>()),
                               observer);
        else
            m_observers.push_back(observer);
        return true;
    }

    // False when the observer was not registered.
    bool Remove(T* observer)
    {
        auto found = std::find(m_observers.begin(), m_observers.end(), observer);
        if (found == m_observers.end()) return false;
        m_observers.erase(found);
        return true;
    }

    bool Contains(T* observer) const
    {
        return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
    }

    size_t Size() const { return m_observers.size(); }

    // Calls notify(observer) for every observer registered now and still
    // registered when its turn comes.
    template <class F>
    void Notify(F notify) const
    {
        std::vector<T*> snapshot(m_observers);
        for (T* observer : snapshot)
            if (Contains(observer)) notify(observer);
    }

private:
    std::vector<T*> m_observers;
};

} // namespace ZelkExt
