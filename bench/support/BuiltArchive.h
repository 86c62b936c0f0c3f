#pragma once
// The game's built resource archive read whole into memory, and the same
// entries packed again with every block stored, for benchmarks that weigh
// the cost of compressed blocks against plain reads.
#include <cstdint>
#include <vector>

namespace BenchArchive {

struct BuiltArchives {
    std::vector<uint8_t> built;
    std::vector<uint8_t> stored;
};

// A file's bytes; empty when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const char* path);

// Read and repacked on first use.
const BuiltArchives& GetBuiltArchives(const char* path);

} // namespace BenchArchive
