#pragma once
// The byte reader of animation files: little-endian fields read one at a time
// from a stream (one stream read per field), plus the file's frame rate,
// which turns key frame numbers into seconds.
//
// The reader never reads past the end of its input: a read that comes up
// short marks the loader failed, and every later read then yields zero without
// touching the input. Counts taken from the file are checked against the
// bytes left before anything is reserved for them.
#include <cstdint>

#include "zelk/base/IOStream.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace AnimeStudio {

class Loader {
public:
    // Opens the path through the file system; a path that does not open
    // leaves the loader failed.
    explicit Loader(const Zelk::NarrowString& path);
    // Reads from the stream's current position; null leaves the loader failed.
    explicit Loader(Zelk::SeekableStream* stream);
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    bool IsOk() const { return !m_failed; }
    void Fail() { m_failed = true; }

    uint8_t ReadU8();
    uint32_t ReadU32();
    int32_t ReadS32();
    // The little-endian bit pattern taken as an IEEE single.
    float ReadF32();
    // A u8 length, then that many bytes; the text ends at the first zero byte.
    Zelk::NarrowString ReadString();

    // Bytes between the read position and the end of the input.
    uint32_t Remaining();
    // True when count records of at least recordSize bytes each fit in the
    // bytes left; otherwise the loader fails and this returns false.
    bool CanHold(uint32_t count, uint32_t recordSize);

    void SetFps(int32_t fps) { m_fps = fps; }
    int32_t GetFps() const { return m_fps; }
    // frame / fps in single precision.
    float FrameToTime(int32_t frame) const { return static_cast<float>(frame) / static_cast<float>(m_fps); }

private:
    // Exactly size bytes into buffer, or the loader fails.
    bool ReadBytes(void* buffer, uint32_t size);

    Zelk::SmartPtr<Zelk::SeekableStream> m_stream;
    uint8_t m_scratch[4] = {};
    char m_name[256] = {};
    int32_t m_fps = 0;
    bool m_failed = false;
};

} // namespace AnimeStudio
