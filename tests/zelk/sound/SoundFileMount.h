#pragma once
// Serves sound files from memory through the file system, so the loaders
// run their real path (open by name, read through the stream) without disk.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zelk/sound/AudioSource.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

namespace SoundTest {

class MemoryMount : public Zelk::VfsMount {
public:
    MemoryMount() : VfsMount("", 0) {}
    Zelk::File* OpenRead(const char* path) override
    {
        auto it = m_files.find(path);
        if (it == m_files.end()) return nullptr;
        return new Zelk::CachedFile(it->second.data(), static_cast<uint32_t>(it->second.size()), true);
    }
    Zelk::File* OpenWrite(const char*) override { return nullptr; }
    Zelk::File* OpenAppend(const char*) override { return nullptr; }

    std::map<std::string, std::vector<uint8_t>> m_files;
};

// Installs a fresh file system holding only a memory mount.
class MountedFiles {
public:
    MountedFiles() : m_mount(new MemoryMount)
    {
        Zelk::Vfs::Init();
        Zelk::Vfs::Mount(m_mount.Get());
    }
    ~MountedFiles() { Zelk::Vfs::Shutdown(); }
    void Add(const std::string& name, const std::vector<uint8_t>& bytes) { m_mount->m_files[name] = bytes; }

private:
    Zelk::SmartPtr<MemoryMount> m_mount;
};

// A stream over bytes that hands out at most a few bytes per read and can
// refuse every seek, for loaders that must cope with both.
class AwkwardStream : public Zelk::SeekableStream {
public:
    AwkwardStream(std::vector<uint8_t> bytes, uint32_t maxRead, bool seekable)
        : m_bytes(std::move(bytes)), m_position(0), m_maxRead(maxRead), m_seekable(seekable)
    {
    }
    int32_t Read(void* buffer, uint32_t size) override
    {
        uint32_t left = m_position < m_bytes.size() ? static_cast<uint32_t>(m_bytes.size()) - m_position : 0;
        uint32_t n = size < left ? size : left;
        if (n > m_maxRead) n = m_maxRead;
        for (uint32_t i = 0; i < n; ++i) static_cast<uint8_t*>(buffer)[i] = m_bytes[m_position + i];
        m_position += n;
        return static_cast<int32_t>(n);
    }
    int32_t Write(const void*, uint32_t) override { return 0; }
    bool Seek(int32_t offset, int32_t origin) override
    {
        if (!m_seekable) return false;
        int64_t base = origin == Zelk::SEEK_ORIGIN_SET ? 0 : (origin == Zelk::SEEK_ORIGIN_CUR ? m_position : m_bytes.size());
        if (base + offset < 0) return false;
        m_position = static_cast<uint32_t>(base + offset);
        return true;
    }
    uint32_t Tell() override { return m_position; }
    uint32_t Length() override { return static_cast<uint32_t>(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_position;
    uint32_t m_maxRead;
    bool m_seekable;
};

// Reads a source to its end (or up to limit bytes) in chunks of the given size.
inline std::vector<int16_t> ReadAllSamples(Zelk::AudioSource* source, uint32_t chunk = 4096,
                                           uint32_t limit = 64u << 20)
{
    std::vector<int16_t> out;
    std::vector<uint8_t> buffer(chunk);
    uint32_t total = 0;
    while (total < limit) {
        uint32_t got = source->Read(buffer.data(), chunk);
        if (got == 0) break;
        const int16_t* samples = reinterpret_cast<const int16_t*>(buffer.data());
        out.insert(out.end(), samples, samples + got / 2);
        total += got;
    }
    return out;
}

} // namespace SoundTest
