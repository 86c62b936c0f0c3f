#pragma once
// The engine's pseudo-random generator: a reference-counted MT19937 Mersenne
// Twister. A generator made without a seed takes the run seed when one is
// set (a run that must repeat itself), else the clock's seconds.
#include <cstdint>

#include "zelk/base/RefCounter.h"

namespace Zelk {

class RNG : public RefCounter {
public:
    static const uint32_t STATE_SIZE = 624;

    RNG();
    ~RNG() override {}

    // Restarts the sequence; the state is regenerated on the next draw.
    void Seed(uint32_t seed);
    // A fresh seed: the run seed when set, else the clock's seconds.
    static uint32_t FreshSeed();
    // Sets or clears the run seed for the whole process.
    static void SetRunSeed(uint32_t seed);
    static void ClearRunSeed();
    // The run seed; false when none is set.
    static bool GetRunSeed(uint32_t& seed);
    // The next 32-bit output of the published MT19937 sequence.
    uint32_t GetInt();
    // The next output scaled by 2^-32: in [0, 1), never 1.0.
    double GetDouble();

private:
    void Regenerate();

    uint32_t m_state[STATE_SIZE];
    uint32_t m_index;
};

} // namespace Zelk
