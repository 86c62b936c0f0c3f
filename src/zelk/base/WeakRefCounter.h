#pragma once
// Weak references. A class that can be observed weakly derives from
// RefCounter first and WeakRefCounter second. All weak handles of one object
// share one counted record, made on the first weak handle; the dying object
// clears the record's target, and the record's last handle makes the object
// forget the record.
#include "zelk/base/RefCounter.h"

namespace Zelk {

class WeakRefCounter {
public:
    class WeakReference : public RefCounter {
    public:
        explicit WeakReference(WeakRefCounter* target) : m_target(target) {}
        ~WeakReference() override
        {
            if (m_target) m_target->m_weakRef = nullptr;
        }
        WeakRefCounter* GetTarget() const { return m_target; }

    private:
        friend class WeakRefCounter;
        WeakRefCounter* m_target;
    };

    WeakRefCounter() : m_weakRef(nullptr) {}
    WeakRefCounter(const WeakRefCounter&) : m_weakRef(nullptr) {}
    WeakRefCounter& operator=(const WeakRefCounter&) { return *this; }
    virtual ~WeakRefCounter()
    {
        if (m_weakRef) m_weakRef->m_target = nullptr;
    }

    // The shared record, made on first use. The object holds no reference on it.
    WeakReference* GetWeakReference()
    {
        if (!m_weakRef) m_weakRef = new WeakReference(this);
        return m_weakRef;
    }
    WeakReference* PeekWeakReference() const { return m_weakRef; }

private:
    WeakReference* m_weakRef;
};

// One-word weak handle: a counted pointer to the target's shared record.
template <class T>
class WeakPtr {
public:
    WeakPtr() {}
    WeakPtr(T* p) { if (p) m_ref = static_cast<WeakRefCounter*>(p)->GetWeakReference(); }
    WeakPtr(const SmartPtr<T>& p) : WeakPtr(p.Get()) {}

    WeakPtr& operator=(T* p)
    {
        m_ref = p ? static_cast<WeakRefCounter*>(p)->GetWeakReference() : nullptr;
        return *this;
    }
    WeakPtr& operator=(const SmartPtr<T>& p) { return *this = p.Get(); }

    // A strong handle on the target, or null once it has been destroyed.
    SmartPtr<T> Lock() const
    {
        if (!m_ref) return SmartPtr<T>();
        WeakRefCounter* target = m_ref->GetTarget();
        if (!target) return SmartPtr<T>();
        return SmartPtr<T>(static_cast<T*>(target));
    }

    bool IsEmpty() const { return !m_ref; }
    bool IsExpired() const { return !m_ref || !m_ref->GetTarget(); }
    WeakRefCounter::WeakReference* GetRecord() const { return m_ref.Get(); }

private:
    SmartPtr<WeakRefCounter::WeakReference> m_ref;
};

} // namespace Zelk
