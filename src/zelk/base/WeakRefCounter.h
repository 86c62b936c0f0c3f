#pragma once
// Weak references. A class that can be observed weakly derives from
// RefCounter first and WeakRefCounter second. All weak handles of one object
// share one counted record, made on the first weak handle; the dying object
// clears the record's target, and the record's last handle makes the object
// forget the record.
//
// Weak handles may be locked on one thread while another thread drops the
// last strong reference: the links between objects and records change only
// under one process-wide mutex, and a lock succeeds only while the object's
// count is above zero, so a dying object is never brought back.
#include <mutex>

#include "zelk/base/RefCounter.h"

namespace Zelk {

class WeakRefCounter {
public:
    class WeakReference : public RefCounter {
    public:
        explicit WeakReference(WeakRefCounter* target) : m_target(target) {}
        ~WeakReference() override
        {
            std::lock_guard<std::mutex> lock(LinkMutex());
            // A newer record may already have replaced this one.
            if (m_target && m_target->m_weakRef == this) m_target->m_weakRef = nullptr;
        }
        // The target, or null once it has been destroyed. Only meaningful on
        // the thread that keeps the target alive.
        WeakRefCounter* GetTarget() const
        {
            std::lock_guard<std::mutex> lock(LinkMutex());
            return m_target;
        }

    private:
        friend class WeakRefCounter;
        template <class T>
        friend class WeakPtr;
        WeakRefCounter* m_target;
    };

    WeakRefCounter() : m_weakRef(nullptr) {}
    WeakRefCounter(const WeakRefCounter&) : m_weakRef(nullptr) {}
    WeakRefCounter& operator=(const WeakRefCounter&) { return *this; }
    virtual ~WeakRefCounter()
    {
        std::lock_guard<std::mutex> lock(LinkMutex());
        if (m_weakRef) m_weakRef->m_target = nullptr;
    }

    // The shared record with one reference taken for the caller, made on
    // first use. The object itself holds no reference on it.
    SmartPtr<WeakReference> AcquireWeakReference()
    {
        std::lock_guard<std::mutex> lock(LinkMutex());
        if (m_weakRef) {
            if (m_weakRef->TryAddRef()) return SmartPtr<WeakReference>::Adopt(m_weakRef);
            // The old record is being destroyed by its last handle and waits
            // for this mutex; it must not reach back into this object, which
            // may be gone by the time it gets there.
            m_weakRef->m_target = nullptr;
        }
        // No record yet, or the old one is on its way out.
        m_weakRef = new WeakReference(this);
        m_weakRef->AddRef();
        return SmartPtr<WeakReference>::Adopt(m_weakRef);
    }
    WeakReference* PeekWeakReference() const
    {
        std::lock_guard<std::mutex> lock(LinkMutex());
        return m_weakRef;
    }

    static std::mutex& LinkMutex()
    {
        static std::mutex s_mutex;
        return s_mutex;
    }

private:
    WeakReference* m_weakRef;
};

// One-word weak handle: a counted pointer to the target's shared record.
template <class T>
class WeakPtr {
public:
    WeakPtr() {}
    WeakPtr(T* p) { if (p) m_ref = static_cast<WeakRefCounter*>(p)->AcquireWeakReference(); }
    WeakPtr(const SmartPtr<T>& p) : WeakPtr(p.Get()) {}

    WeakPtr& operator=(T* p)
    {
        m_ref = p ? static_cast<WeakRefCounter*>(p)->AcquireWeakReference() : SmartPtr<WeakRefCounter::WeakReference>();
        return *this;
    }
    WeakPtr& operator=(const SmartPtr<T>& p) { return *this = p.Get(); }

    // A strong handle on the target, or null once it has been destroyed or
    // while its last reference is being dropped.
    SmartPtr<T> Lock() const
    {
        if (!m_ref) return SmartPtr<T>();
        std::lock_guard<std::mutex> lock(WeakRefCounter::LinkMutex());
        WeakRefCounter* target = m_ref->m_target;
        if (!target) return SmartPtr<T>();
        T* object = static_cast<T*>(target);
        if (!object->TryAddRef()) return SmartPtr<T>();
        return SmartPtr<T>::Adopt(object);
    }

    // The target without taking a reference, for callers on the thread that
    // keeps it alive (objects with a count of 0 survive being looked at).
    T* Peek() const
    {
        if (!m_ref) return nullptr;
        WeakRefCounter* target = m_ref->GetTarget();
        return target ? static_cast<T*>(target) : nullptr;
    }

    bool IsEmpty() const { return !m_ref; }
    bool IsExpired() const { return !m_ref || !m_ref->GetTarget(); }
    WeakRefCounter::WeakReference* GetRecord() const { return m_ref.Get(); }

private:
    SmartPtr<WeakRefCounter::WeakReference> m_ref;
};

} // namespace Zelk
