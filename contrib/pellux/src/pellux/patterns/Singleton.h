#pragma once
// Singletons of the game's managers. Every type has one static instance
// pointer; the type's constructor stores `this` into it. With explicit
// creation the program news the instance at start-up; with lazy creation
// Instance() makes it on first use. Either way deletion is explicit and is
// followed by clearing the pointer (DeleteInstance does both).
namespace Pellux {
namespace Patterns {

template <class T>
class CreationPolicy {
public:
    static T* s_pInstance;
};

template <class T>
T* CreationPolicy<T>::s_pInstance = nullptr;

struct ExplicitCreation {
    template <class T>
    static T* Get() { return CreationPolicy<T>::s_pInstance; }
};

struct LazyCreation {
    template <class T>
    static T* Get()
    {
        if (!CreationPolicy<T>::s_pInstance) {
            T* made = new T();
            // A constructor that forgot to register itself still yields one
            // instance rather than a new one per call.
            if (!CreationPolicy<T>::s_pInstance) CreationPolicy<T>::s_pInstance = made;
        }
        return CreationPolicy<T>::s_pInstance;
    }
};

template <class T, class Policy = ExplicitCreation>
class Singleton : public CreationPolicy<T> {
public:
    // The destructors leave the instance pointer alone: the deleter clears it.
    virtual ~Singleton() {}

    // Explicit: the pointer as it stands (null before creation). Lazy: made
    // on the first call.
    static T* Instance() { return Policy::template Get<T>(); }

    // Deletes the instance, if any, and clears the pointer.
    static void DeleteInstance()
    {
        T* instance = CreationPolicy<T>::s_pInstance;
        delete instance;
        CreationPolicy<T>::s_pInstance = nullptr;
    }

protected:
    Singleton() {}
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};

} // namespace Patterns
} // namespace Pellux
