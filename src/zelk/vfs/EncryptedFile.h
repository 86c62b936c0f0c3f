#pragma once
// A file stored enciphered: the marker byte 0x01, then the content padded to
// whole 8-byte blocks (N bytes of value N, N from 1 to 8) and enciphered with
// Blowfish in ECB mode under a key text.
//
// The whole plain content lives in memory. Opening for reading loads and
// deciphers the file at once; in write mode every Flush (and Close, and the
// destructor) enciphers the whole buffer and replaces the stored file. The
// replacement goes through a sibling temporary file that is checked and then
// renamed over the old one, so a failed write never loses the old content.
#include <cstdint>

#include "zelk/base/IOStream.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RawCrypto.h"

namespace Zelk {

class EncryptedFile : public File {
public:
    enum Mode { MODE_CLOSED = 0, MODE_READ = 1, MODE_WRITE = 2 };

    // Unkeyed; the cipher runs with its initial tables.
    EncryptedFile();
    explicit EncryptedFile(const char* key);
    ~EncryptedFile() override;
    EncryptedFile(const EncryptedFile&) = delete;
    EncryptedFile& operator=(const EncryptedFile&) = delete;

    int32_t Read(void* buffer, uint32_t size) override;
    // Only in write mode; 0 otherwise.
    int32_t Write(const void* data, uint32_t size) override;
    bool IsOpen() override { return m_buffer != nullptr; }
    // The position is not limited; reads past the end deliver nothing.
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override { return m_buffer ? m_position : 0; }
    uint32_t Length() override { return m_length; }

    // Starts an empty content for path; nothing is written before a flush.
    bool OpenWrite(const char* path) override;
    // Loads and deciphers the whole file through the file system. False for a
    // missing file, a wrong marker or length, a short read, or padding that
    // does not check out (which is how a wrong key shows).
    bool OpenRead(const char* path) override;
    // In write mode, writes the whole file; true at once in other modes.
    bool Flush() override;
    // Flushes, then drops the content; returns the flush's result.
    virtual bool Close();
    // Drops the content without writing anything: after a write that fell
    // short, the stored file stays as it was.
    void Discard();

    uint32_t GetMode() const { return m_mode; }

private:
    bool Reserve(uint64_t needed);
    bool WriteBack();
    void FreeBuffer();

    uint8_t* m_buffer;
    uint32_t m_length;
    uint32_t m_position;
    uint32_t m_mode;
    uint32_t m_capacity;
    NarrowString m_path;
    SmartPtr<RawCrypto> m_cipher;
};

// Stores size bytes as the whole content of file, opened for writing, and
// closes it: the stored file is replaced only when every byte was written
// and flushed; a write that falls short drops the content, so the old file
// stays whole. False when nothing was stored (errno says why).
bool StoreWhole(EncryptedFile& file, const void* data, size_t size);

} // namespace Zelk
