/*
 * Generates pseudo-random numbers with the 32-bit Mersenne Twister. A new generator seeds itself
 * from the shared run seed when one is set, otherwise from the clock; the same seed repeats the
 * same sequence.
 */
#include "zelk/base/RNG.h"

#include <atomic>

#include "zelk/application/doruvori/DoruvoriTime.h"

namespace Zelk {

namespace {
const uint32_t SHIFT_SIZE = 397;
const uint32_t MATRIX_A = 0x9908B0DFu;
const uint32_t UPPER_MASK = 0x80000000u;
const uint32_t LOWER_MASK = 0x7FFFFFFFu;

// Generators are made on the loader thread too.
std::atomic<bool> s_runSeedSet{false};
std::atomic<uint32_t> s_runSeed{0};
} // namespace

RNG::RNG() : m_index(0)
{
    Seed(FreshSeed());
}

uint32_t RNG::FreshSeed()
{
    uint32_t seed = 0;
    return GetRunSeed(seed) ? seed : static_cast<uint32_t>(GetTime());
}

void RNG::SetRunSeed(uint32_t seed)
{
    // The seed is stored before the flag, so a thread that sees the flag set finds a seed in
    // place.
    s_runSeed = seed;
    s_runSeedSet = true;
}

void RNG::ClearRunSeed() { s_runSeedSet = false; }

bool RNG::GetRunSeed(uint32_t& seed)
{
    if (!s_runSeedSet.load()) return false;
    seed = s_runSeed.load();
    return true;
}

void RNG::Seed(uint32_t seed)
{
    m_state[0] = seed;
    for (uint32_t i = 1; i < STATE_SIZE; ++i) {
        uint32_t prev = m_state[i - 1];
        // The added index keeps seed 0 from filling the state with zeros: word 1 becomes 1.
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
    // Index 0 means the batch is used up or freshly seeded, so raw seed words are never handed
    // out.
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
    // The result lies in [0, 1): 0x80000000 gives 0.5, and the largest integer stays just below 1.
    return GetInt() * (1.0 / 4294967296.0);
}

} // namespace Zelk
