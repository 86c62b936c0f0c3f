#include "zelk/vfs/PakMount.h"

#include "zelk/system/ByteOrder.h"
#include "zelk/vfs/VirtualFile.h"
#include "zelk/vfs/doruvori/DoruvoriFile.h"

namespace Zelk {

namespace {

// Byte-wise comparison with ASCII letters folded to lower case.
int CompareNames(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        int ca = VfsMount::FoldAscii(static_cast<unsigned char>(*a));
        int cb = VfsMount::FoldAscii(static_cast<unsigned char>(*b));
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
}

} // namespace

PakMount::PakMount(const char* path, const char* prefix, uint32_t flags) : VfsMount(prefix, flags)
{
    std::unique_ptr<Reader> first(new Reader);
    SmartPtr<DoruvoriFile> file = new DoruvoriFile;
    file->OpenRead(path);
    if (!file->IsOpen() || !first->stream.Open(file.Get())) return;
    m_digestCheck = LoadDigest(path, *file, first->stream);
    if (m_digestCheck != DIGEST_NONE && m_digestCheck != DIGEST_MATCHED) return;
    ReadDirectory(first->stream);
    // The blocks the directory lies in are read, and so checked, at the
    // mount: one that does not check out refuses the archive there.
    if (m_digest && m_digest->IsDamaged()) {
        m_digestCheck = CheckOf(m_digest->GetFault());
        m_entries.clear();
        m_names.clear();
    }
    if (m_entries.empty()) return;
    m_path = path;
    m_canGrow = file->Identity(m_device, m_inode);
    m_readers.push_back(std::move(first));
}

PakMount::PakMount(SeekableStream* stream, const char* prefix, uint32_t flags) : VfsMount(prefix, flags)
{
    std::unique_ptr<Reader> first(new Reader);
    if (!stream || !first->stream.Open(stream)) return;
    ReadDirectory(first->stream);
    if (!m_entries.empty()) m_readers.push_back(std::move(first));
}

PakMount::~PakMount() {}

namespace {

// Whether length bytes of file from at hash to kept, or why not.
PackDigest::Fault CheckRange(SeekableStream& file, uint64_t at, uint64_t length, const Sha256::Digest& kept)
{
    Sha256 hash;
    if (!PackDigest::HashRange(file, at, length, hash)) return PackDigest::FAULT_UNREADABLE;
    Sha256::Digest digest;
    if (!hash.Finish(digest)) return PackDigest::FAULT_UNHASHED;
    return digest == kept ? PackDigest::FAULT_NONE : PackDigest::FAULT_MISMATCH;
}

} // namespace

PakMount::DigestCheck PakMount::LoadDigest(const char* path, SeekableStream& file, CompressedFile& stream)
{
    // Opened without blocking and taken only when it is a regular file: a
    // FIFO, a folder or a device in its place is a digest that cannot be
    // read, not a missing one.
    SmartPtr<DoruvoriFile> kept = new DoruvoriFile;
    if (!kept->OpenRead((std::string(path) + ".sha256").c_str()))
        return kept->WasMissing() ? DIGEST_NONE : DIGEST_UNREADABLE;
    // No line of the form is longer than 72 bytes with its newline, and
    // there is one a block and four more.
    const uint64_t limit = 72 * (static_cast<uint64_t>(stream.GetBlockCount()) + 4);
    const uint32_t length = kept->Length();
    if (length > limit) return DIGEST_MISMATCH;
    std::string text(length, '\0');
    if (length > 0 && !kept->ReadExact(&text[0], length)) return DIGEST_UNREADABLE;
    std::shared_ptr<PackDigest> digest = PackDigest::Parse(text);
    if (!digest || digest->GetSize() != file.Length() || digest->GetBlockCount() != stream.GetBlockCount())
        return DIGEST_MISMATCH;
    const uint64_t blocksEnd = stream.GetBlocksEnd();
    PackDigest::Fault fault = CheckRange(file, 0, stream.GetDataBase(), digest->GetHead());
    if (fault == PackDigest::FAULT_NONE)
        fault = CheckRange(file, blocksEnd, digest->GetSize() - blocksEnd, digest->GetTail());
    if (fault != PackDigest::FAULT_NONE) return CheckOf(fault);
    m_digest = digest;
    stream.SetDigest(digest);
    return DIGEST_MATCHED;
}

bool PakMount::IsDamaged() const { return m_digest && m_digest->IsDamaged(); }

PackDigest::Fault PakMount::GetFault() const { return m_digest ? m_digest->GetFault() : PackDigest::FAULT_NONE; }

PakMount::DigestCheck PakMount::CheckOf(PackDigest::Fault fault)
{
    switch (fault) {
    case PackDigest::FAULT_NONE: return DIGEST_MATCHED;
    case PackDigest::FAULT_UNREADABLE: return DIGEST_PACK_UNREADABLE;
    case PackDigest::FAULT_UNHASHED: return DIGEST_UNHASHED;
    default: return DIGEST_MISMATCH;
    }
}

// Reads and checks the directory; anything the format cannot hold leaves it
// empty, so a damaged archive answers no lookups instead of reading out of
// bounds. What is checked is what the reads rely on: every name offset
// starts a name that ends inside the blob, the names are in ascending order
// (the lookup is a binary search), and every entry's data lies inside the
// content. Entries may share data and names may share their tails: another
// writer may store a file once for two names. A name may be listed twice
// (or in two letter cases): the order still holds for the search, which
// finds the one of them it meets first. Bytes of the blob that no entry
// names are never read, whatever they hold. The blocks that
// hold the directory, and the last block, are decoded whole and checked
// (CompressedFile::CheckBlock): damage to the block size or to the LZMA
// parameters shows there at the mount instead of as wrong bytes later.
void PakMount::ReadDirectory(CompressedFile& stream)
{
    uint8_t word[4];
    if (stream.Read(word, 4) != 4) return;
    int32_t count = static_cast<int32_t>(ReadLe32(word));
    if (count < 1 || static_cast<uint32_t>(count) > MAX_ENTRIES) return;
    uint64_t length = stream.Length();
    uint64_t directoryEnd = 8 + static_cast<uint64_t>(count) * ENTRY_SIZE;
    if (directoryEnd > length) return;

    std::vector<uint8_t> raw(static_cast<size_t>(count) * ENTRY_SIZE);
    if (stream.Read(raw.data(), static_cast<uint32_t>(raw.size())) != static_cast<int32_t>(raw.size())) return;
    if (stream.Read(word, 4) != 4) return;
    uint32_t blobSize = ReadLe32(word);
    if (blobSize == 0 || blobSize > MAX_NAME_BLOB || blobSize > length - directoryEnd) return;
    std::vector<char> names(blobSize);
    if (stream.Read(names.data(), blobSize) != static_cast<int32_t>(blobSize)) return;
    // A name ends inside the blob when it starts at or before the blob's
    // last terminator.
    uint32_t lastTerminator = blobSize;
    while (lastTerminator > 0 && names[lastTerminator - 1] != 0) --lastTerminator;
    if (lastTerminator == 0) return;
    const uint32_t nameLimit = lastTerminator - 1;
    directoryEnd += blobSize;

    std::vector<PakEntry> entries(static_cast<size_t>(count));
    for (size_t i = 0; i < entries.size(); ++i) {
        PakEntry& entry = entries[i];
        entry.nameOffset = ReadLe32(&raw[i * ENTRY_SIZE]);
        entry.dataOffset = ReadLe32(&raw[i * ENTRY_SIZE + 4]);
        entry.size = ReadLe32(&raw[i * ENTRY_SIZE + 8]);
        if (entry.nameOffset > nameLimit) return;
        if (static_cast<uint64_t>(entry.dataOffset) + entry.size > length) return;
        if (i > 0 && CompareNames(&names[entries[i - 1].nameOffset], &names[entry.nameOffset]) > 0) return;
    }

    const uint32_t blockSize = stream.GetBlockSize();
    const uint32_t blocks = stream.GetBlockCount();
    const uint64_t directoryBlocks = (directoryEnd + blockSize - 1) / blockSize;
    for (uint32_t block = 0; block < directoryBlocks && block < blocks; ++block)
        if (!stream.CheckBlock(block)) return;
    if (!stream.CheckBlock(blocks - 1)) return;

    m_entries.swap(entries);
    m_names.swap(names);
}

const PakEntry* PakMount::Find(const char* path) const
{
    if (!path) return nullptr;
    int64_t low = 0;
    int64_t high = static_cast<int64_t>(m_entries.size()) - 1;
    while (low <= high) {
        int64_t mid = low + (high - low) / 2;
        const PakEntry& entry = m_entries[static_cast<size_t>(mid)];
        int order = CompareNames(path, m_names.data() + entry.nameOffset);
        if (order == 0) return &entry;
        if (order < 0) high = mid - 1;
        else low = mid + 1;
    }
    return nullptr;
}

File* PakMount::OpenRead(const char* path)
{
    const PakEntry* entry = Find(path);
    if (!entry) return nullptr;
    return new VirtualFile(this, entry);
}

int32_t PakMount::ReadEntry(const PakEntry& entry, uint32_t position, void* buffer, uint32_t size)
{
    if (position >= entry.size) return 0;
    uint32_t n = entry.size - position;
    if (size < n) n = size;
    uint64_t target = static_cast<uint64_t>(entry.dataOffset) + position;
    Reader* reader = Acquire(target > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(target));
    if (!reader) return 0;
    CompressedFile& stream = reader->stream;
    stream.Seek(0, SEEK_ORIGIN_SET);
    // Positions above 2 GiB need two relative steps: offsets are signed.
    while (target > 0) {
        uint32_t step = target > INT32_MAX ? INT32_MAX : static_cast<uint32_t>(target);
        stream.Seek(static_cast<int32_t>(step), SEEK_ORIGIN_CUR);
        target -= step;
    }
    const int32_t got = stream.Read(buffer, n);
    Release(reader);
    return got;
}

uint32_t PakMount::GetReaderCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<uint32_t>(m_readers.size());
}

PakMount::Reader* PakMount::Acquire(uint32_t position)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_readers.empty()) return nullptr;
    // The block table is the same in every reader. With a digest a stored
    // block is checked into a reader's cache like a compressed one, so it
    // goes to the reader that holds it too.
    const bool stored = !m_digest && m_readers.front()->stream.IsStored(position);
    for (;;) {
        Reader* chosen = nullptr;
        Reader* oldest = nullptr;
        for (const std::unique_ptr<Reader>& reader : m_readers) {
            if (reader->busy) continue;
            if (stored || reader->stream.IsCached(position)) {
                chosen = reader.get();
                break;
            }
            if (!oldest || reader->lastUse < oldest->lastUse) oldest = reader.get();
        }
        // A block no idle reader holds: a reader of its own, while the pool
        // may grow, leaves the others' decoded blocks to their readers.
        if (!chosen && m_canGrow && m_readers.size() + static_cast<size_t>(m_opening) < MAX_READERS) {
            ++m_opening;
            lock.unlock();
            std::unique_ptr<Reader> opened = OpenReader();
            lock.lock();
            --m_opening;
            if (opened) {
                m_readers.push_back(std::move(opened));
                chosen = m_readers.back().get();
            } else {
                // The archive could not be opened again: the pool stops here.
                m_canGrow = false;
                continue;
            }
        }
        if (!chosen) chosen = oldest;
        if (chosen) {
            chosen->busy = true;
            chosen->lastUse = ++m_useClock;
            return chosen;
        }
        m_freed.wait(lock);
    }
}

void PakMount::Release(Reader* reader)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        reader->busy = false;
    }
    m_freed.notify_one();
}

std::unique_ptr<PakMount::Reader> PakMount::OpenReader()
{
    std::unique_ptr<Reader> reader(new Reader);
    SmartPtr<DoruvoriFile> file = new DoruvoriFile;
    file->OpenRead(m_path.c_str());
    uint64_t device = 0, inode = 0;
    if (!file->Identity(device, inode) || device != m_device || inode != m_inode) return nullptr;
    if (!reader->stream.Open(file.Get())) return nullptr;
    if (m_digest) {
        // The new reader's header and block table come from the file as it
        // is now: they must be the ones checked at the mount.
        const PackDigest::Fault fault = CheckRange(*file, 0, reader->stream.GetDataBase(), m_digest->GetHead());
        if (fault != PackDigest::FAULT_NONE) {
            m_digest->MarkDamaged(fault);
            return nullptr;
        }
        reader->stream.SetDigest(m_digest);
    }
    return reader;
}

} // namespace Zelk
