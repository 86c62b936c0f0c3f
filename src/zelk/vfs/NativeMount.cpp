/*
 * Turns a path within the mount into a native file to open or delete. Every request first passes
 * MountPath, which refuses bad paths and joins the root and the path. Opening then hands the
 * joined name to the file class the save-storage flag selects, while Remove goes through MakePath
 * to get the name a save file is stored under.
 */
#include "zelk/vfs/NativeMount.h"

#include "platform/PlatformPaths.h"

#include <cstdio>
#include <cstring>

#include "zelk/vfs/SafeWrite.h"
#include "zelk/vfs/doruvori/DoruvoriFile.h"
#include "zelk/vfs/doruvori/DoruvoriGameSaveFile.h"

namespace Zelk {

namespace {

// True when the relative path stays below its mount: no leading '/' and no
// ".." component.
bool StaysInside(const char* path)
{
    if (path[0] == '/') return false;
    const char* part = path;
    for (;;) {
        const char* end = strchr(part, '/');
        size_t len = end ? static_cast<size_t>(end - part) : strlen(part);
        // Whole components are compared, so "a/../b" is refused while "a..b" and "..." pass.
        if (len == 2 && part[0] == '.' && part[1] == '.') return false;
        if (!end) return true;
        part = end + 1;
    }
}

} // namespace

NativeMount::NativeMount(const char* root, const char* prefix, uint32_t flags, const char* dataDir)
    : VfsMount(prefix, flags), m_root(root ? root : ""), m_dataDir(dataDir ? dataDir : "")
{
    // A root that is too long is remembered rather than cut, and makes every later open, Remove
    // and MakePath fail.
    m_rootValid = m_root.size() <= MAX_ROOT;
}

bool NativeMount::MountPath(const char* path, NarrowString& out) const
{
    if (!m_rootValid || !path || !path[0]) return false;
    if (!StaysInside(path)) return false;
    if (m_root.size() + strlen(path) > MAX_PATH) return false;
    // No separator is added, so a root naming a directory must end in '/': "save/" and "a.xml"
    // give "save/a.xml".
    out = m_root;
    out += path;
    return true;
}

bool NativeMount::MakePath(const char* path, NarrowString& out) const
{
    if (!MountPath(path, out)) return false;
    if (IsSaveStorage()) out = DoruvoriGameSaveFile(m_dataDir.c_str()).StoragePath(out.c_str());
    return true;
}

File* NativeMount::OpenFile(const char* path, Mode mode)
{
    NarrowString native;
    // MountPath, not MakePath: a save file object gets the joined name and the data directory, not
    // the storage path.
    if (!MountPath(path, native)) return nullptr;
    PosixFile* file;
    if (IsSaveStorage()) file = new DoruvoriGameSaveFile(m_dataDir.c_str());
    else file = new DoruvoriFile;
    bool ok = false;
    switch (mode) {
    case MODE_READ: ok = file->OpenRead(native.c_str()); break;
    case MODE_WRITE: ok = file->OpenWrite(native.c_str()); break;
    case MODE_APPEND: ok = file->OpenAppend(native.c_str()); break;
    }
    if (!ok) {
        delete file;
        return nullptr;
    }
    return file;
}

File* NativeMount::OpenRead(const char* path) { return OpenFile(path, MODE_READ); }
File* NativeMount::OpenWrite(const char* path) { return OpenFile(path, MODE_WRITE); }
File* NativeMount::OpenAppend(const char* path) { return OpenFile(path, MODE_APPEND); }

// Deletes the file that opening for writing would have created.
bool NativeMount::Remove(const char* path)
{
    NarrowString native;
    if (!MakePath(path, native)) return false;
    return RemoveNativeFile(Platform::MapPath(native.c_str()).c_str());
}

} // namespace Zelk
