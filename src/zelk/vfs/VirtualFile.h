#pragma once
// A read-only window onto one entry of a pak archive. It keeps the archive
// alive while open; reads go through the archive's shared stream under its
// mutex, so entries may be read from several threads at once.
#include "zelk/base/IOStream.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {

class PakMount;
struct PakEntry;

class VirtualFile : public File {
public:
    VirtualFile(PakMount* archive, const PakEntry* entry);
    ~VirtualFile() override;

    int32_t Read(void* buffer, uint32_t size) override;
    int32_t Write(const void*, uint32_t) override { return 0; }
    // The position is limited to 0..size; false only once closed.
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override { return m_position; }
    // 0xFFFFFFFF once closed.
    uint32_t Length() override;
    // Forgets the entry; the archive stays referenced until destruction.
    virtual bool Close();

private:
    SmartPtr<PakMount> m_archive;
    const PakEntry* m_entry;
    uint32_t m_position;
};

} // namespace Zelk
