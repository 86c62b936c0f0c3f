#pragma once
// Blowfish's initial P-array and S-boxes, generated at build time from the
// hexadecimal digits of pi (MakePiTables.cpp).
#include <cstdint>

extern const uint32_t BLOWFISH_INITIAL_P[18];
extern const uint32_t BLOWFISH_INITIAL_S[4][256];
