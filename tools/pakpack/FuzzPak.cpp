// libFuzzer target: mounts the input as a pak archive and reads every entry,
// exercising the block header, block table, directory and block decoding.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zelk/base/RefCounter.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/PakMount.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu) return 0;
    Zelk::SmartPtr<Zelk::CachedFile> source = new Zelk::CachedFile(data, static_cast<uint32_t>(size), false);
    Zelk::SmartPtr<Zelk::PakMount> mount = new Zelk::PakMount(source.Get(), "", 0);
    std::vector<uint8_t> buffer(4096);
    for (uint32_t i = 0; i < mount->GetEntryCount() && i < 64; ++i) {
        const char* name = mount->GetName(mount->GetEntry(i));
        Zelk::SmartPtr<Zelk::File> file = mount->OpenRead(name);
        if (!file) continue;
        // Bounded work per entry: a few chunks, a seek back, one more read.
        for (int chunk = 0; chunk < 16 && file->Read(buffer.data(), 4096) > 0; ++chunk) {}
        file->Seek(static_cast<int32_t>(file->Length() / 2), Zelk::SEEK_ORIGIN_SET);
        file->Read(buffer.data(), 4096);
    }
    mount->OpenRead("no/such/file");
    return 0;
}
