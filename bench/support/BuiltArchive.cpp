/*
 * Loads an archive from disk, unpacks every entry through the engine's own reader and packs them
 * again without compression. Both versions are kept per path for the life of the process, so the
 * work is done once for each path.
 */
#include "BuiltArchive.h"

#include <cstdio>
#include <map>
#include <string>

#include "PakPacker.h"
#include "zelk/base/RefCounter.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/PakMount.h"

namespace BenchArchive {

std::vector<uint8_t> ReadWholeFile(const char* path)
{
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path, "rb")) {
        uint8_t chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

const BuiltArchives& GetBuiltArchives(const char* path)
{
    static std::map<std::string, BuiltArchives> s_archives;
    auto found = s_archives.find(path);
    if (found != s_archives.end()) return found->second;
    // Map entries do not move when other paths are added, so references returned earlier stay
    // valid.
    BuiltArchives& archives = s_archives[path];
    archives.built = ReadWholeFile(path);
    // The archive is opened over the bytes just read, so the reader takes its entries from memory.
    Zelk::SmartPtr<Zelk::CachedFile> stream(
        new Zelk::CachedFile(archives.built.data(), static_cast<uint32_t>(archives.built.size()), false));
    Zelk::SmartPtr<Zelk::PakMount> pak(new Zelk::PakMount(stream.Get(), "", 0));
    std::vector<PakPack::Entry> entries;
    for (uint32_t i = 0; i < pak->GetEntryCount(); ++i) {
        const Zelk::PakEntry& entry = pak->GetEntry(i);
        PakPack::Entry copy{pak->GetName(entry), std::vector<uint8_t>(entry.size)};
        pak->ReadEntry(entry, 0, copy.data.data(), entry.size);
        entries.push_back(std::move(copy));
    }
    PakPack::Options options;
    // Names and contents stay the same; storing every block leaves decompression as the difference
    // to measure.
    options.allStored = true;
    PakPack::BuildArchive(entries, options, archives.stored);
    return archives;
}

} // namespace BenchArchive
