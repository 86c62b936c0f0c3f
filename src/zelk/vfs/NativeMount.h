#pragma once
// A mount over a directory of the device: application files, read as root +
// path below the installation directory, or a save folder. A save folder is
// flat: a file's whole path, the mount's prefix included, with every '/'
// turned into '_', names a file of the folder itself (save/a/b.xml is
// <folder>/save_a_b.xml); the folder is made when a file is first written.
#include "zelk/vfs/VfsMount.h"

namespace Zelk {

class NativeMount : public VfsMount {
public:
    enum {
        // Longest root kept in the path buffer.
        MAX_ROOT = 63,
        // Longest root + path.
        MAX_PATH = 127
    };

    enum Layout { TREE, FLAT };

    NativeMount(const char* root, const char* prefix, uint32_t flags, Layout layout = TREE);

    File* OpenRead(const char* path) override;
    File* OpenWrite(const char* path) override;
    File* OpenAppend(const char* path) override;
    bool Remove(const char* path) override;

    // Forms root + path (a save folder: the folder and the flat name). False
    // for a path that would leave the mount (absolute or with a ".."
    // component), an empty path, or one too long for the native path buffer
    // (a save folder's own name does not count); such paths are refused
    // rather than cut short.
    bool MakePath(const char* path, NarrowString& out) const;
    // The same for a file about to be written: a save folder is made first.
    bool MakeWritePath(const char* path, NarrowString& out) const;

private:
    enum Mode { MODE_READ, MODE_WRITE, MODE_APPEND };
    File* OpenFile(const char* path, Mode mode);

    NarrowString m_root;
    bool m_rootValid;
    Layout m_layout;
};

} // namespace Zelk
