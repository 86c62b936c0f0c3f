#include "zelk/base/RNG.h"

#include "zelk/application/doruvori/DoruvoriTime.h"

namespace Zelk {

namespace {
const uint32_t SHIFT_SIZE = 397;
const uint32_t MATRIX_A = 0x9908B0DFu;
const uint32_t UPPER_MASK = 0x80000000u;
const uint32_t LOWER_MASK = 0x7FFFFFFFu;
} // namespace

RNG::RNG() : m_index(0)
{
    Seed(static_cast<uint32_t>(GetTime()));
}

void RNG::Seed(uint32_t seed)
{
    m_state[0] = seed;
    for (uint32_t i = 1; i < STATE_SIZE; ++i) {
        uint32_t prev = m_state[i - 1];
        m_state[i] = 1812433253u * (prev ^ (prev >> 30)) + i;
    }
    m_index = 0;
}

// Regenerates all words in place; the last word sees the already regenerated
// first word, as the published algorithm does.
void RNG::Regenerate()
{
    for (uint32_t j = 0; j < STATE_SIZE; ++j) {
        uint32_t y = (m_state[j] & UPPER_MASK) | (m_state[(j + 1) % STATE_SIZE] & LOWER_MASK);
        m_state[j] = m_state[(j + SHIFT_SIZE) % STATE_SIZE] ^ (y >> 1) ^ ((y & 1) ? MATRIX_A : 0);
    }
}

uint32_t RNG::GetInt()
{
    if (m_index == 0) Regenerate();
    uint32_t y = m_state[m_index];
    if (++m_index == STATE_SIZE) m_index = 0;

    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

double RNG::GetDouble()
{
    return GetInt() * (1.0 / 4294967296.0);
}

} // namespace Zelk
