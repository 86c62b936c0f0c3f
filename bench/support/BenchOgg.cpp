/*
 * Runs an external encoder on a temporary file, reads the result back and keeps it in memory for
 * each combination of channels, rate and frames.
 */
#include "BenchOgg.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include <unistd.h>

namespace BenchOgg {

const std::vector<uint8_t>& Bytes(uint32_t channels, uint32_t rate, uint32_t frames)
{
    static std::map<std::tuple<uint32_t, uint32_t, uint32_t>, std::vector<uint8_t>> made;
    // References into a std::map survive later inserts, so callers may hold several results at
    // once.
    std::vector<uint8_t>& bytes = made[std::make_tuple(channels, rate, frames)];
    if (!bytes.empty()) return bytes;
    char path[] = "/tmp/bench_ogg_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) std::abort();
    char command[1024];
    std::snprintf(command, sizeof(command), "'%s' '%s' %u %u %u", OGGWRITE_PATH, path, channels, rate, frames);
    if (std::system(command) != 0) std::abort();
    // The descriptor dates from before the encoder ran, so the encoder must write into this file,
    // not replace it.
    FILE* file = fdopen(fd, "rb");
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    std::remove(path);
    return bytes;
}

} // namespace BenchOgg
