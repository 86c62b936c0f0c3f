#pragma once
// Type-erased owner of one value. Readers name the type under which the value
// was stored; the type is not checked (each user reads what it wrote).
#include <type_traits>
#include <utility>

namespace Zelk {

class Any {
public:
    class Placeholder {
    public:
        virtual ~Placeholder() {}
        virtual Placeholder* Clone() const = 0;
    };

    template <class T>
    class Holder : public Placeholder {
    public:
        explicit Holder(const T& value) : m_value(value) {}
        Placeholder* Clone() const override { return new Holder<T>(m_value); }
        T m_value;
    };

    Any() : m_content(nullptr) {}
    // Arrays and functions are held as pointers (a string literal as const char*).
    template <class T>
    Any(const T& value) : m_content(new Holder<typename std::decay<const T>::type>(value)) {}
    Any(const Any& other) : m_content(other.m_content ? other.m_content->Clone() : nullptr) {}
    Any(Any&& other) noexcept : m_content(other.m_content) { other.m_content = nullptr; }
    ~Any() { delete m_content; }

    Any& operator=(const Any& other)
    {
        if (this != &other) {
            Any copy(other);
            std::swap(m_content, copy.m_content);
        }
        return *this;
    }
    // The value held so far is destroyed at once, not handed to other.
    Any& operator=(Any&& other) noexcept
    {
        if (this != &other) {
            Placeholder* old = m_content;
            m_content = other.m_content;
            other.m_content = nullptr;
            delete old;
        }
        return *this;
    }

    bool IsEmpty() const { return m_content == nullptr; }

    template <class T>
    T& Get() { return static_cast<Holder<T>*>(m_content)->m_value; }
    template <class T>
    const T& Get() const { return static_cast<const Holder<T>*>(m_content)->m_value; }

private:
    Placeholder* m_content;
};

} // namespace Zelk
