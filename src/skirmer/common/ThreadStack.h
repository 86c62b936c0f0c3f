#pragma once
// The stack sizes of the game's own threads. A sanitizer makes every frame
// several times larger, so a sanitized build gives each thread its larger
// size.
#include <cstddef>

namespace Skirmer {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SKIRMER_SANITIZED_STACKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SKIRMER_SANITIZED_STACKS 1
#endif
#endif

// plain in an ordinary build, sanitized under a sanitizer.
constexpr size_t ThreadStackSize(size_t plain, size_t sanitized)
{
#ifdef SKIRMER_SANITIZED_STACKS
    (void)plain;
    return sanitized;
#else
    (void)sanitized;
    return plain;
#endif
}

} // namespace Skirmer
