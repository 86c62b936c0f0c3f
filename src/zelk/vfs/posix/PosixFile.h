#pragma once
// A native file of the device through the C library's buffered files.
#include <cstdio>

#include "zelk/base/IOStream.h"

namespace Zelk {

class PosixFile : public File {
public:
    PosixFile() : m_file(nullptr) {}
    ~PosixFile() override;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    int32_t Read(void* buffer, uint32_t size) override;
    int32_t Write(const void* data, uint32_t size) override;
    bool IsOpen() override { return m_file != nullptr; }
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override;
    uint32_t Length() override;
    // Each open first closes a handle held from before.
    bool OpenWrite(const char* path) override;
    bool OpenRead(const char* path) override;
    bool OpenAppend(const char* path) override;
    // Hands the C library's buffered bytes to the system; true without a
    // handle too, as there is nothing left to write.
    bool Flush() override;
    virtual bool Close();
    // The open file's device and inode, which tell whether two handles are
    // one file; false without a handle.
    bool Identity(uint64_t& device, uint64_t& inode);
    // After an open that failed: true when nothing was at the path, false
    // when something was there that is not a usable file.
    bool WasMissing() const { return m_missing; }

protected:
    bool OpenMode(const char* path, int flags, const char* mode);
    // The same for the file name in the open directory; a directory of -1
    // is one that could not be opened, errno saying why.
    bool OpenModeAt(int directory, const char* name, int flags, const char* mode);

private:
    bool Adopt(int fd, int flags, const char* mode);

    FILE* m_file;
    bool m_missing = false;
};

} // namespace Zelk
