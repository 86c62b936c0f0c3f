#pragma once
// The engine's pseudo-random generator: a reference-counted MT19937 Mersenne
// Twister, seeded from the clock (seconds) at construction.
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
