#pragma once
// Easing interpolators that move a float or a 2D vector from one value to
// another over a time. Users start one, advance it by the frame time and read
// m_value.
//
// Ease-out starts fast and arrives at the target with speed 0; ease-in starts
// with speed 0 and arrives fast. Both keep a constant acceleration chosen so
// that the target is reached exactly when the duration has passed.
namespace Pellux {
namespace Math {

template <class T>
class Interpolator {
public:
    // Starts a move from `from` to `to`; false when the duration is too
    // short to animate, and the value is then the target at once.
    virtual bool Start(const T& from, const T& to, float duration) = 0;
    // Advances by dt seconds; false when idle (nothing changed).
    virtual bool Update(float dt) = 0;

protected:
    ~Interpolator() = default;
};

// The shared fields and steps of the two easing forms. EaseOut selects the
// form; the classes below name the two instantiations.
template <class T, bool EaseOut>
class EaseInterpolator : public Interpolator<T> {
public:
    // Durations below this (the float just above 0.01) are not animated.
    static constexpr float MIN_DURATION = 0.010000001f;

    bool Start(const T& from, const T& to, float duration) override
    {
        m_from = from;
        m_to = to;
        if (duration < MIN_DURATION) {
            m_value = to;
            m_remaining = 0.0f;
            return false;
        }
        m_value = from;
        m_elapsed = 0.0f;
        m_remaining = duration;
        m_acceleration = (m_to - m_from) * 2.0f / (duration * duration);
        m_speed = EaseOut ? m_acceleration * duration : T();
        return true;
    }

    bool Update(float dt) override
    {
        if (m_remaining == 0.0f) return false;
        if (m_remaining <= dt) {
            m_remaining = 0.0f;
            m_value = m_to;
            return true;
        }
        m_elapsed += dt;
        m_remaining -= dt;
        if (EaseOut) {
            m_value = m_from + (m_acceleration * -0.5f * m_elapsed + m_speed) * m_elapsed;
        } else {
            m_value = m_from + m_acceleration * 0.5f * m_elapsed * m_elapsed;
        }
        return true;
    }

    bool IsIdle() const { return m_remaining == 0.0f; }

    T m_value = T();
    T m_speed = T();        // rate of change at time 0
    T m_to = T();
    T m_from = T();
    float m_remaining = 0;  // seconds left; 0 means idle
    float m_elapsed = 0;    // seconds since Start
    T m_acceleration = T(); // constant rate of change of the speed
};

template <class T>
class EaseOutInterpolator : public EaseInterpolator<T, true> {};

template <class T>
class EaseInInterpolator : public EaseInterpolator<T, false> {};

} // namespace Math
} // namespace Pellux
