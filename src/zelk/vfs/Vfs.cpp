/*
 * Keeps the mounts as a linked list, newest first, and turns each path into a call on one of them.
 * The mounting functions check their flags, build a mount and push it in front through Mount.
 * Open, OpenWrite, OpenAppend and Remove share one walk, Search, which hands a matching mount the
 * path without its prefix. The head of the list lives in a holder that Init creates and Shutdown
 * drops; without it lookups find nothing, while Mount creates it on demand.
 */
#include "zelk/vfs/Vfs.h"

#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/NativeMount.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/doruvori/DoruvoriFile.h"

namespace Zelk {

namespace {

class VfsStaticData : public RefCounter {
public:
    // Head of the chain: it holds a reference to the first mount, and each mount holds one to the
    // next, so dropping the head lets go of the whole list.
    SmartPtr<VfsMount> m_first;
};

SmartPtr<VfsStaticData> s_data;

} // namespace

void Vfs::Init()
{
    s_data = new VfsStaticData;
}

void Vfs::Shutdown()
{
    s_data = nullptr;
}

VfsMount* Vfs::MountNative(const char* root, const char* prefix, uint32_t flags)
{
    if (flags & ~static_cast<uint32_t>(VfsMount::FLAGS_KNOWN)) return nullptr;
    NativeMount* mount = new NativeMount(root, prefix, flags);
    Mount(mount);
    return mount;
}

VfsMount* Vfs::MountSaveFolder(const char* folder, const char* prefix, uint32_t flags)
{
    if (flags & ~static_cast<uint32_t>(VfsMount::FLAGS_KNOWN)) return nullptr;
    // An empty folder would be the application's own data directory.
    if (!folder || !folder[0]) return nullptr;
    NativeMount* mount = new NativeMount(prefix, prefix, flags | VfsMount::FLAG_SAVE_STORAGE, folder);
    Mount(mount);
    return mount;
}

PakMount* Vfs::MountPak(const char* path, const char* prefix, uint32_t flags)
{
    if (flags & ~static_cast<uint32_t>(VfsMount::FLAG_FALL_THROUGH)) return nullptr;
    {
        // Opened only to learn whether the archive exists. The inner block ends the probe's life,
        // so its handle is closed again before the mount is built.
        SmartPtr<DoruvoriFile> probe = new DoruvoriFile;
        if (!probe->OpenRead(path)) return nullptr;
    }
    PakMount* mount = new PakMount(path, prefix, flags);
    Mount(mount);
    return mount;
}

PakMount* Vfs::MountPak(SeekableStream* stream, const char* prefix, uint32_t flags)
{
    if (flags & ~static_cast<uint32_t>(VfsMount::FLAG_FALL_THROUGH)) return nullptr;
    PakMount* mount = new PakMount(stream, prefix, flags);
    Mount(mount);
    return mount;
}

void Vfs::Mount(VfsMount* mount)
{
    if (!mount) return;
    // Mounting before Init starts the list rather than dropping the mount.
    if (!s_data) s_data = new VfsStaticData;
    // The new mount takes hold of the old head before the head is replaced. The other way round it
    // would point at itself and the rest of the list would be let go.
    mount->m_next = s_data->m_first;
    s_data->m_first = mount;
}

SmartPtr<VfsMount> Vfs::Unmount(VfsMount* mount)
{
    if (!s_data || !mount) return SmartPtr<VfsMount>();
    // Points at the reference that holds the mount under test, be it the head or some m_next, so
    // unlinking the first mount needs no case of its own.
    SmartPtr<VfsMount>* link = &s_data->m_first;
    while (*link) {
        if (link->Get() == mount) {
            // This reference keeps the mount alive while the link that held it is overwritten from
            // its own m_next.
            SmartPtr<VfsMount> found = *link;
            *link = found->m_next;
            // An unlinked mount must not keep the remaining mounts alive or lead a walk back into
            // the list.
            found->m_next = nullptr;
            return found;
        }
        link = &(*link)->m_next;
    }
    return SmartPtr<VfsMount>();
}

SmartPtr<VfsMount> Vfs::Unmount(const char* path)
{
    VfsMount* mount = FindMount(path);
    if (!mount) return SmartPtr<VfsMount>();
    return Unmount(mount);
}

VfsMount* Vfs::FindMount(const char* path, VfsMount* from)
{
    if (!s_data) return nullptr;
    // The search includes from itself. To find the match after a given mount, pass its GetNext(),
    // but stop when that is null, since null starts again at the front.
    for (VfsMount* mount = from ? from : s_data->m_first.Get(); mount; mount = mount->m_next.Get()) {
        if (mount->Matches(path)) return mount;
    }
    return nullptr;
}

namespace {

// Walks the mounts that match path until one answers or one that does not
// fall through has been asked.
template <class Result, class Operation>
Result Search(VfsMount* first, const char* path, Operation operation)
{
    for (VfsMount* mount = first; mount; mount = mount->GetNext()) {
        if (!mount->Matches(path)) continue;
        // With the prefix "save/" the path "save/a.xml" reaches the mount as "a.xml". Matches has
        // made sure that the path is at least as long as the prefix.
        Result result = operation(mount, path + mount->GetPrefixLength());
        if (result) return result;
        // The result is null or false here. A mount without the flag ends the search with it, and
        // so hides the matching mounts behind it.
        if (!(mount->GetFlags() & VfsMount::FLAG_FALL_THROUGH)) return result;
    }
    return Result();
}

} // namespace

File* Vfs::Open(const char* path)
{
    if (!s_data || !path) return nullptr;
    return Search<File*>(s_data->m_first.Get(), path,
                         [](VfsMount* mount, const char* rest) { return mount->OpenRead(rest); });
}

File* Vfs::OpenWrite(const char* path)
{
    if (!s_data || !path) return nullptr;
    return Search<File*>(s_data->m_first.Get(), path,
                         [](VfsMount* mount, const char* rest) { return mount->OpenWrite(rest); });
}

File* Vfs::OpenAppend(const char* path)
{
    if (!s_data || !path) return nullptr;
    return Search<File*>(s_data->m_first.Get(), path,
                         [](VfsMount* mount, const char* rest) { return mount->OpenAppend(rest); });
}

bool Vfs::Remove(const char* path)
{
    if (!s_data || !path) return false;
    return Search<bool>(s_data->m_first.Get(), path,
                        [](VfsMount* mount, const char* rest) { return mount->Remove(rest); });
}

File* Vfs::OpenCached(const char* path)
{
    CachedFile* file = new CachedFile;
    if (!file->OpenRead(path) || !file->IsOpen()) {
        // No SmartPtr has taken a reference yet, so the file is deleted directly.
        delete file;
        return nullptr;
    }
    return file;
}

} // namespace Zelk
