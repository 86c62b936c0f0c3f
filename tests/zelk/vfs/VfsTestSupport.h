#pragma once
// Archive and stream helpers for the file system tests.
#include <cstdint>
#include <string>
#include <vector>

#include "PakPacker.h"
#include "zelk/base/IOStream.h"

namespace VfsTest {

// Deterministic bytes: compressible text-like runs mixed with noise.
std::vector<uint8_t> MakeData(size_t size, uint32_t seed, bool noisy = false);

// Reads a stream to its end in chunks of the given size.
std::vector<uint8_t> ReadAll(Zelk::IOStream* stream, uint32_t chunk = 1000);

// Builds an archive or fails the current test.
std::vector<uint8_t> Pack(const std::vector<PakPack::Entry>& entries, const PakPack::Options& options);

// Writes the archive to ./app/native/<name>, making the folders.
void InstallArchive(const std::string& name, const std::vector<uint8_t>& archive);

// A little-endian word inside a byte buffer.
uint32_t GetLE32(const std::vector<uint8_t>& bytes, size_t at);
void SetLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

} // namespace VfsTest
