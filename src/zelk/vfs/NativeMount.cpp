#include "zelk/vfs/NativeMount.h"

#include "platform/PlatformPaths.h"

#include <cstdio>
#include <cstring>

#include "zelk/vfs/doruvori/DoruvoriFile.h"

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
        if (len == 2 && part[0] == '.' && part[1] == '.') return false;
        if (!end) return true;
        part = end + 1;
    }
}

} // namespace

NativeMount::NativeMount(const char* root, const char* prefix, uint32_t flags, Layout layout)
    : VfsMount(prefix, flags), m_root(root ? root : ""), m_layout(layout)
{
    m_rootValid = layout == FLAT ? !m_root.empty() : m_root.size() <= MAX_ROOT;
}

bool NativeMount::MakePath(const char* path, NarrowString& out) const
{
    if (!m_rootValid || !path || !path[0]) return false;
    if (!StaysInside(path)) return false;
    if (m_layout == TREE) {
        if (m_root.size() + strlen(path) > MAX_PATH) return false;
        out = m_root;
        out += path;
        return true;
    }
    NarrowString name(GetPrefix());
    name += path;
    if (name.size() > MAX_PATH) return false;
    out = m_root;
    out += '/';
    for (size_t i = 0; i < name.size(); ++i) out += name[i] == '/' ? '_' : name[i];
    return true;
}

bool NativeMount::MakeWritePath(const char* path, NarrowString& out) const
{
    if (!MakePath(path, out)) return false;
    if (m_layout == FLAT) Platform::MakeDirs(m_root);
    return true;
}

File* NativeMount::OpenFile(const char* path, Mode mode)
{
    NarrowString native;
    if (!(mode == MODE_READ ? MakePath(path, native) : MakeWritePath(path, native))) return nullptr;
    // Application files are opened below the installation directory; a save
    // folder's path is the file's own.
    PosixFile* file;
    if (m_layout == FLAT) file = new PosixFile;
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
    return remove(Platform::MapPath(native.c_str()).c_str()) == 0;
}

} // namespace Zelk
