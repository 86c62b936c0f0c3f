/*
 * Keeps a padded, enciphered file as one plain buffer in memory. OpenRead loads, deciphers and
 * unpads the body in one go; OpenWrite starts an empty buffer that Write grows through Reserve,
 * and WriteBack later pads, enciphers and stores all of it. The mode decides whether Flush, and
 * with it Close and the destructor, writes anything. Both opens call Close first, so pending
 * content still goes to the path it was opened for.
 */
#include "zelk/vfs/EncryptedFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "zelk/vfs/SafeWrite.h"
#include "zelk/vfs/Vfs.h"

namespace Zelk {

namespace {

const uint8_t MARKER = 0x01;
const uint32_t BLOCK = 8;
const uint32_t GROW_STEP = 128;

// Length of the content once the padding is taken off, or -1 when the
// padding is not what the writer produces: N bytes of value N, N from 1 to 8.
// Anything else comes from a wrong key or a damaged file.
int64_t UnpaddedLength(const uint8_t* data, uint32_t length)
{
    if (length == 0) return -1;
    uint8_t n = data[length - 1];
    // A last byte such as 0 or 9 cannot be a padding count, and the test against length keeps
    // length - n from wrapping. A 16-byte body ending in 3, 3, 3 gives 13.
    if (n < 1 || n > BLOCK || n > length) return -1;
    for (uint32_t i = length - n; i < length; ++i) {
        if (data[i] != n) return -1;
    }
    return length - n;
}

} // namespace

EncryptedFile::EncryptedFile()
    : m_buffer(nullptr)
    , m_length(0)
    , m_position(0)
    , m_mode(MODE_CLOSED)
    , m_capacity(0)
    , m_cipher(new RawCrypto)
{
}

EncryptedFile::EncryptedFile(const char* key)
    : m_buffer(nullptr)
    , m_length(0)
    , m_position(0)
    , m_mode(MODE_CLOSED)
    , m_capacity(0)
    , m_cipher(new RawCrypto(key))
{
}

EncryptedFile::~EncryptedFile()
{
    // The result is lost here: a caller that must know whether the file was stored calls Close
    // first, after which this flush does nothing.
    Flush();
    FreeBuffer();
}

void EncryptedFile::FreeBuffer()
{
    delete[] m_buffer;
    m_buffer = nullptr;
    m_capacity = 0;
}

bool EncryptedFile::Reserve(uint64_t needed)
{
    if (needed <= m_capacity) return true;
    uint64_t capacity = m_capacity;
    // Growth is rounded up to whole steps: from capacity 128, needed 300 adds (172 + 127) / 128 *
    // 128 = 256 and gives 384. On either failure below, the old buffer and its content stay in
    // place.
    capacity += (needed - capacity + GROW_STEP - 1) / GROW_STEP * GROW_STEP;
    if (capacity > UINT32_MAX) return false;
    uint8_t* grown = new (std::nothrow) uint8_t[capacity];
    if (!grown) return false;
    if (m_buffer) std::memcpy(grown, m_buffer, m_capacity);
    std::memset(grown + m_capacity, 0, static_cast<size_t>(capacity - m_capacity));
    delete[] m_buffer;
    m_buffer = grown;
    m_capacity = static_cast<uint32_t>(capacity);
    return true;
}

bool EncryptedFile::OpenRead(const char* path)
{
    Close();
    m_mode = MODE_READ;

    SmartPtr<File> source = Vfs::Open(path);
    if (!source) return false;
    uint8_t marker = 0;
    if (source->Read(&marker, 1) != 1 || marker != MARKER) return false;
    if (!source->Seek(0, SEEK_ORIGIN_END)) return false;
    uint32_t fileLength = source->Tell();
    // The marker plus whole blocks makes 9, 17, 25 and so on. Nine is the least, because empty
    // content still carries a full block of padding.
    if (fileLength % BLOCK != 1 || fileLength < 1 + BLOCK) return false;
    uint32_t bodyLength = fileLength - 1;

    uint8_t* body = new (std::nothrow) uint8_t[bodyLength];
    if (!body) return false;
    if (!source->Seek(1, SEEK_ORIGIN_SET) ||
        source->Read(body, bodyLength) != static_cast<int32_t>(bodyLength)) {
        delete[] body;
        return false;
    }
    source = nullptr;

    m_cipher->Decrypt(body, bodyLength, body);
    int64_t plainLength = UnpaddedLength(body, bodyLength);
    if (plainLength < 0) {
        delete[] body;
        return false;
    }
    m_buffer = body;
    m_capacity = bodyLength;
    m_length = static_cast<uint32_t>(plainLength);
    m_position = 0;
    return true;
}

bool EncryptedFile::OpenWrite(const char* path)
{
    Close();
    if (!path || !*path) return false;
    m_path = path;
    if (!Reserve(GROW_STEP)) return false;
    m_length = 0;
    m_position = 0;
    m_mode = MODE_WRITE;
    return true;
}

int32_t EncryptedFile::Read(void* buffer, uint32_t size)
{
    if (!m_buffer || !buffer || m_position >= m_length) return 0;
    uint32_t count = m_length - m_position;
    if (size < count) count = size;
    if (count > INT32_MAX) count = INT32_MAX;
    std::memcpy(buffer, m_buffer + m_position, count);
    m_position += count;
    return static_cast<int32_t>(count);
}

int32_t EncryptedFile::Write(const void* data, uint32_t size)
{
    if (m_mode != MODE_WRITE || !m_buffer || !data || size > INT32_MAX) return 0;
    // Seek can leave any 32-bit position, so the sum is taken in 64 bits: 4294967295 + 2 stays
    // 4294967297 and Reserve refuses it, where 32 bits would wrap to 1.
    uint64_t end = static_cast<uint64_t>(m_position) + size;
    if (!Reserve(end)) return 0;
    // A write past the end leaves zeros in the gap, not stale bytes.
    if (m_position > m_length) std::memset(m_buffer + m_length, 0, m_position - m_length);
    std::memcpy(m_buffer + m_position, data, size);
    if (end > m_length) m_length = static_cast<uint32_t>(end);
    m_position = static_cast<uint32_t>(end);
    return static_cast<int32_t>(size);
}

bool EncryptedFile::Seek(int32_t offset, int32_t origin)
{
    if (!m_buffer) return false;
    switch (origin) {
    case SEEK_ORIGIN_SET: m_position = static_cast<uint32_t>(offset); return true;
    case SEEK_ORIGIN_CUR: m_position += static_cast<uint32_t>(offset); return true;
    case SEEK_ORIGIN_END: m_position = m_length + static_cast<uint32_t>(offset); return true;
    default: return false;
    }
}

bool EncryptedFile::Flush()
{
    if (m_mode != MODE_WRITE) return true;
    return WriteBack();
}

bool EncryptedFile::WriteBack()
{
    const uint32_t plainLength = m_length;
    // From 1 to 8: 13 bytes get 3 and 16 bytes get 8, so the last byte is a padding count even
    // when the content fills its blocks.
    const uint32_t padding = BLOCK - plainLength % BLOCK;
    const uint64_t bodyLength = static_cast<uint64_t>(plainLength) + padding;
    if (!m_buffer || bodyLength > INT32_MAX || !Reserve(bodyLength)) {
        errno = ENOMEM;
        return false;
    }
    // The padding lies past m_length, which stays unchanged, so writing can go on after a flush
    // and the next flush pads afresh.
    std::memset(m_buffer + plainLength, static_cast<int>(padding), padding);

    // The stored file: the marker, then the enciphered body. It replaces the
    // old file only once it has been written completely.
    uint8_t* stored = new (std::nothrow) uint8_t[1 + bodyLength];
    if (!stored) {
        errno = ENOMEM;
        return false;
    }
    stored[0] = MARKER;
    m_cipher->Encrypt(m_buffer, static_cast<uint32_t>(bodyLength), stored + 1);
    bool ok = SafeWriteFile(m_path.c_str(), stored, static_cast<uint32_t>(1 + bodyLength));
    // Freeing the memory may change errno, so the value SafeWriteFile left is put back for the
    // caller.
    const int error = errno;
    delete[] stored;
    errno = error;
    return ok;
}

bool EncryptedFile::Close()
{
    bool flushed = Flush();
    FreeBuffer();
    m_mode = MODE_CLOSED;
    m_length = 0;
    m_position = 0;
    return flushed;
}

void EncryptedFile::Discard()
{
    FreeBuffer();
    m_mode = MODE_CLOSED;
    m_length = 0;
    m_position = 0;
}

bool StoreWhole(EncryptedFile& file, const void* data, size_t size)
{
    if (size > INT32_MAX || file.Write(data, static_cast<uint32_t>(size)) != static_cast<int32_t>(size)) {
        // Discard leaves the file closed, so the destructor's flush cannot store the content that
        // fell short. errno is set after it, so that freeing cannot change the reported cause.
        file.Discard();
        errno = ENOMEM;
        return false;
    }
    return file.Close();
}

} // namespace Zelk
