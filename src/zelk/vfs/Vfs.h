#pragma once
// The engine's single way to open files by path. An ordered list of mounts
// answers each path: the first mount whose prefix matches is asked, and only a
// mount flagged to fall through lets the search go on when it yields nothing.
// Every file handed out has reference count 0; the caller takes the first
// reference in a SmartPtr.
#include <cstddef>
#include <cstdint>

#include "zelk/base/IOStream.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {

class VfsMount;
class PakMount;

class Vfs {
public:
    // Starts with an empty mount list (a previous list is released).
    static void Init();
    // Releases the list and every mount on it.
    static void Shutdown();

    // Mounts a native directory in front of the list. flags: VfsMount flags
    // (fall through, save storage); null, and nothing mounted, for a flag
    // value they do not define.
    static VfsMount* MountNative(const char* root, const char* prefix, uint32_t flags);
    // Mounts a save folder in front of the list: a save-storage native mount
    // whose root is the prefix and whose save files lie flat in folder (see
    // NativeMount), which is made on the first write. Null for undefined
    // flags.
    static VfsMount* MountSaveFolder(const char* folder, const char* prefix, uint32_t flags);
    // Mounts the archive file "./app/native/<path>" in front of the list;
    // null (and the list unchanged) when the file does not exist, or for
    // flags other than fall through.
    static PakMount* MountPak(const char* path, const char* prefix, uint32_t flags);
    // Mounts an archive held in an already open stream (null for flags
    // other than fall through).
    static PakMount* MountPak(SeekableStream* stream, const char* prefix, uint32_t flags);
    // Puts a given mount in front of the list.
    static void Mount(VfsMount* mount);
    // Unlinks that very mount; null when it is not listed.
    static SmartPtr<VfsMount> Unmount(VfsMount* mount);
    // Unlinks the first mount that matches path; null when none matches.
    static SmartPtr<VfsMount> Unmount(const char* path);
    // The first mount at or after from (the front when null) matching path.
    static VfsMount* FindMount(const char* path, VfsMount* from = nullptr);

    static File* Open(const char* path);
    static File* OpenWrite(const char* path);
    static File* OpenAppend(const char* path);
    static bool Remove(const char* path);
    // The whole file read into memory; null when it does not open.
    static File* OpenCached(const char* path);

    // Enciphered files.
    // Reads and deciphers path with the key text; null when the file is
    // missing, not enciphered, or does not decipher with this key.
    static File* OpenEncrypted(const char* path, const char* key);
    // An empty enciphered file for path; the file is written at each flush,
    // at close and at release.
    static File* CreateEncrypted(const char* path, const char* key);
    // Stores size bytes, enciphered with key, as the whole new content of
    // path; the file is replaced only when every byte reached the disk.
    // False, with errno saying why, when nothing was stored.
    static bool StoreEncrypted(const char* path, const char* key, const void* data, size_t size);
};

} // namespace Zelk
