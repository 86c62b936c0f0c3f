#pragma once
// Periodic functions of time. Users set the amplitude and the period (or
// frequency), then advance m_time themselves and read Value().
#include <cmath>

#include "pellux/NumberTraits.h"

namespace Pellux {
namespace Math {

template <class Real, class Time>
class Harmonic {
public:
    virtual void SetFrequency(Real f) = 0;
    virtual Real GetFrequency() const = 0;
    virtual void SetPeriod(Real p) = 0;
    virtual Real GetPeriod() const = 0;
    virtual Real Value() const = 0;

protected:
    ~Harmonic() = default;
};

// amplitude x sin(time x angular frequency).
template <class Real, class Time>
class HarmonicSines : public Harmonic<Real, Time> {
public:
    void SetPeriod(Real p) override
    {
        m_period = p;
        m_omega = (NumberTraits<Real>::PI + NumberTraits<Real>::PI) / p;
    }
    void SetFrequency(Real f) override
    {
        m_period = 1 / f;
        m_omega = (NumberTraits<Real>::PI + NumberTraits<Real>::PI) * f;
    }
    Real GetFrequency() const override { return 1 / m_period; }
    Real GetPeriod() const override { return m_period; }

    Real Value() const override
    {
        if (m_amplitude == NumberTraits<Real>::ZERO) return NumberTraits<Real>::ZERO;
        // The sine is taken in double precision and rounded back before the
        // multiplication, so results match across library sine precisions.
        Real phase = static_cast<Real>(m_time * m_omega);
        Real s = static_cast<Real>(std::sin(static_cast<double>(phase)));
        return s * m_amplitude;
    }

    Time m_time = 0;      // seconds
    Real m_amplitude = 0;
    Real m_period = 0;
    Real m_omega = 0;     // angular frequency
};

} // namespace Math
} // namespace Pellux
