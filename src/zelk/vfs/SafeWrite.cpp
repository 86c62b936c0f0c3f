#include "zelk/vfs/SafeWrite.h"

#include "platform/PlatformPaths.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "zelk/vfs/NativeMount.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/doruvori/DoruvoriGameSaveFile.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace Zelk {

namespace {

// The native name a mount stores path (relative to the mount) under, as its
// files' write operations form it.
bool NativeName(const NativeMount* mount, const char* path, NarrowString& out)
{
    if (!mount->MakePath(path, out)) return false;
    if (mount->GetFlags() & VfsMount::FLAG_SAVE_STORAGE) out = DoruvoriGameSaveFile::StoragePath(out.c_str());
    out = Platform::MapPath(out.c_str()).c_str();
    return true;
}

// Checks that the freshly written temporary file holds exactly size bytes,
// then renames it over the target, on the first native mount whose temporary
// file exists (following the mounts' fall-through flags as the write did).
bool ReplaceWithTemporary(const char* temporary, const char* target, uint64_t size)
{
    for (VfsMount* mount = Vfs::FindMount(target); mount;
         mount = mount->GetNext() ? Vfs::FindMount(target, mount->GetNext()) : nullptr) {
        const NativeMount* native = dynamic_cast<const NativeMount*>(mount);
        NarrowString from;
        NarrowString to;
        struct stat info;
        if (native && mount->Matches(temporary) && NativeName(native, temporary + mount->GetPrefixLength(), from) &&
            NativeName(native, target + mount->GetPrefixLength(), to) && stat(from.c_str(), &info) == 0) {
            if (!S_ISREG(info.st_mode) || static_cast<uint64_t>(info.st_size) != size) return false;
            return std::rename(from.c_str(), to.c_str()) == 0;
        }
        if (!(mount->GetFlags() & VfsMount::FLAG_FALL_THROUGH)) return false;
    }
    return false;
}

} // namespace

NarrowString SafeWriteTemporaryPath(const char* path)
{
    NarrowString temporary(path);
    temporary += ".tmp";
    return temporary;
}

bool SafeWriteFile(const char* path, const void* data, uint32_t size)
{
    if (!path) return false;
    const NarrowString temporary = SafeWriteTemporaryPath(path);
    SmartPtr<File> out(Vfs::OpenWrite(temporary.c_str()));
    if (!out) return false;
    bool ok = out->Write(data, size) == static_cast<int32_t>(size);
    ok = out->Flush() && ok;
    if (PosixFile* posix = dynamic_cast<PosixFile*>(out.Get())) ok = posix->Close() && ok;
    out = nullptr;
    ok = ok && ReplaceWithTemporary(temporary.c_str(), path, size);
    if (!ok) Vfs::Remove(temporary.c_str());
    return ok;
}

} // namespace Zelk
