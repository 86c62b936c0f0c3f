#pragma once
// The stream family every byte of the engine passes through. Streams are
// reference counted; factories hand them out with count 0 and releasing the
// last reference closes whatever is behind them.
#include <atomic>
#include <cstdint>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {

class IOStream : public RefCounter {
public:
    // Bytes delivered; 0 (or negative) at the end or on failure.
    virtual int32_t Read(void* buffer, uint32_t size) = 0;
    // Bytes accepted.
    virtual int32_t Write(const void* data, uint32_t size) = 0;
    // Writes the text's bytes without a terminator; true when all were taken.
    virtual bool WriteString(const NarrowString& text);
    // Appends the next line (without CR and LF) to line. False at the end of
    // the stream, even when characters were appended.
    virtual bool ReadLine(NarrowString& line);
    // Reads exactly size bytes, over as many reads as the stream needs; false
    // when the stream ends or fails first.
    bool ReadExact(void* buffer, uint32_t size);
    virtual bool IsValid() { return true; }
    virtual bool IsOpen() { return true; }
    // 1 good; the stream socket reports 2 after a failure.
    virtual int32_t GetStatus() { return 1; }
};

enum SeekOrigin { SEEK_ORIGIN_SET = 0, SEEK_ORIGIN_CUR = 1, SEEK_ORIGIN_END = 2 };

class SeekableStream : public IOStream {
public:
    virtual bool Seek(int32_t offset, int32_t origin) = 0;
    virtual uint32_t Tell() = 0;
    virtual uint32_t Length() = 0;
    // Bytes between the position and the end (0 when past it).
    uint32_t Remaining()
    {
        uint32_t length = Length();
        uint32_t at = Tell();
        return at < length ? length - at : 0;
    }
};

// A stream opened by path. Each concrete file class declares its own Close.
class File : public SeekableStream {
public:
    virtual bool OpenWrite(const char* /*path*/) { return false; }
    virtual bool OpenRead(const char* /*path*/) { return false; }
    virtual bool OpenAppend(const char* /*path*/) { return false; }
    virtual bool Flush() { return false; }
};

// Set by every native file operation (from any thread); only the debug
// overlay clears it.
extern std::atomic<uint8_t> g_vfsAccess;

} // namespace Zelk
