#pragma once
// The hash under which animation markers are stored and looked up (and by
// which the game keys its animation caches): djb2 over the name's bytes, each
// byte taken as a signed 8-bit value, so bytes 0x80 to 0xFF count as -128 to
// -1. Art and caches depend on these exact values.
#include <cstdint>
#include <string>

namespace AnimeStudio {

inline uint32_t NameHash(const char* name, size_t length)
{
    uint32_t h = 5381;
    for (size_t i = 0; i < length; ++i) h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(name[i])));
    return h;
}

inline uint32_t NameHash(const std::string& name) { return NameHash(name.data(), name.size()); }

} // namespace AnimeStudio
