#pragma once
// A whole file held in memory: read once at open, later reads are copies.
#include "zelk/base/IOStream.h"

namespace Zelk {

class CachedFile : public File {
public:
    CachedFile();
    // With copy the object keeps its own copy of the bytes; without, it reads
    // the caller's buffer, which must outlive it.
    CachedFile(const void* buffer, uint32_t size, bool copy);
    ~CachedFile() override;
    CachedFile(const CachedFile&) = delete;
    CachedFile& operator=(const CachedFile&) = delete;

    int32_t Read(void* buffer, uint32_t size) override;
    int32_t Write(const void*, uint32_t) override { return 0; }
    bool IsOpen() override { return m_data != nullptr; }
    // The position is not limited here; reads past the end deliver nothing.
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override { return m_data ? m_position : 0; }
    uint32_t Length() override { return m_size; }
    // Reads the whole file through the file system.
    bool OpenRead(const char* path) override;
    // Read-only: closes and fails.
    bool OpenWrite(const char* path) override;
    bool Flush() override { return true; }
    virtual bool Close();

private:
    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_position;
    bool m_ownsData;
};

} // namespace Zelk
