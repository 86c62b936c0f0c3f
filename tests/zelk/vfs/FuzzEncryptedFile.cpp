// libFuzzer target: the enciphered-file reader over arbitrary stored bytes.
// The input is served from memory by a mount of its own, so the reader runs
// its real path (open through the file system, marker, length, decipher,
// padding) without touching the disk.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

namespace {

const uint8_t* s_data = nullptr;
size_t s_size = 0;

class InputMount : public Zelk::VfsMount {
public:
    InputMount() : VfsMount("", 0) {}
    Zelk::File* OpenRead(const char*) override
    {
        return new Zelk::CachedFile(s_data, static_cast<uint32_t>(s_size), false);
    }
    Zelk::File* OpenWrite(const char*) override { return nullptr; }
    Zelk::File* OpenAppend(const char*) override { return nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_mounted = false;
    if (!s_mounted) {
        Zelk::Vfs::Init();
        Zelk::Vfs::Mount(new InputMount);
        s_mounted = true;
    }
    s_data = size ? data : reinterpret_cast<const uint8_t*>("");
    s_size = size;

    // An empty key deciphers with the initial tables, which lets the fuzzer
    // reach the padding checks from crafted bodies as easily as any key.
    for (const char* key : {"", "fuzz key"}) {
        Zelk::SmartPtr<Zelk::File> file = Zelk::Vfs::OpenEncrypted("input", key);
        if (!file) continue;
        // The content is at most the stored body less one padding byte.
        if (static_cast<size_t>(file->Length()) + 2 > size) __builtin_trap();
        std::vector<uint8_t> plain(file->Length() + 1);
        file->Read(plain.data(), static_cast<uint32_t>(plain.size()));
        file->Seek(-3, Zelk::SEEK_ORIGIN_END);
        file->Read(plain.data(), 8);
    }
    return 0;
}
