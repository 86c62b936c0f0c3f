#pragma once
// Intrusive reference counting: every shared engine object derives from
// RefCounter and is owned through SmartPtr. Objects start with count 0; the
// first strong handle takes ownership, and releasing the last one deletes it.
#include <atomic>
#include <cstdint>

namespace Zelk {

class RefCounter {
public:
    RefCounter() : m_refCount(0) {}
    RefCounter(const RefCounter&) : m_refCount(0) {}
    RefCounter& operator=(const RefCounter&) { return *this; }
    // Release() deletes through this virtual destructor, which frees the
    // whole object whatever base this counter is. When RefCounter is not the
    // first base, g++ 12 at -O2 follows a guessed call to this class's own
    // destructor and warns that the counter's address is not the start of
    // the allocation; the real call always goes through the object's own
    // destructor, so that warning is silenced here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
#endif
    virtual ~RefCounter() {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }

    // Takes a reference only while the object is owned (count above 0), so
    // an object whose last reference is being dropped is never revived.
    bool TryAddRef()
    {
        int32_t count = m_refCount.load(std::memory_order_relaxed);
        while (count > 0) {
            if (m_refCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) return true;
        }
        return false;
    }

    // Takes one reference away. Returns true while the object lives on and
    // false when this call destroyed it.
    bool Release()
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1 < 1) {
            delete this;
            return false;
        }
        return true;
    }

    int32_t GetRefCount() const { return m_refCount.load(std::memory_order_relaxed); }

private:
    // Atomic so handles may be shared with the audio and loader threads; the
    // counting rules are unchanged.
    std::atomic<int32_t> m_refCount;
};

// One-word strong handle.
template <class T>
class SmartPtr {
public:
    SmartPtr() : m_ptr(nullptr) {}
    SmartPtr(T* p) : m_ptr(p) { if (m_ptr) m_ptr->AddRef(); }
    SmartPtr(const SmartPtr& other) : m_ptr(other.m_ptr) { if (m_ptr) m_ptr->AddRef(); }
    template <class U>
    SmartPtr(const SmartPtr<U>& other) : m_ptr(other.Get()) { if (m_ptr) m_ptr->AddRef(); }
    ~SmartPtr() { if (m_ptr) m_ptr->RefCounter::Release(); }

    // The incoming object is counted before the old one is released, so
    // assigning a handle to itself never destroys the object.
    SmartPtr& operator=(T* p)
    {
        if (p) p->AddRef();
        T* old = m_ptr;
        m_ptr = p;
        if (old) old->RefCounter::Release();
        return *this;
    }
    SmartPtr& operator=(const SmartPtr& other) { return *this = other.m_ptr; }
    template <class U>
    SmartPtr& operator=(const SmartPtr<U>& other) { return *this = other.Get(); }

    // Takes over a reference the caller already holds.
    static SmartPtr Adopt(T* p)
    {
        SmartPtr handle;
        handle.m_ptr = p;
        return handle;
    }

    T* Get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool IsNull() const { return m_ptr == nullptr; }

    friend bool operator==(const SmartPtr& a, const SmartPtr& b) { return a.m_ptr == b.m_ptr; }
    friend bool operator!=(const SmartPtr& a, const SmartPtr& b) { return a.m_ptr != b.m_ptr; }
    friend bool operator==(const SmartPtr& a, const T* b) { return a.m_ptr == b; }
    friend bool operator!=(const SmartPtr& a, const T* b) { return a.m_ptr != b; }

private:
    T* m_ptr;
};

} // namespace Zelk
