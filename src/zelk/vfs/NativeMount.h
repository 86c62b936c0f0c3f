#pragma once
// A mount over a directory of the device: application files (read from the
// installation directory) or, with FLAG_SAVE_STORAGE, save files stored flat
// in the data directory.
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

    NativeMount(const char* root, const char* prefix, uint32_t flags);

    File* OpenRead(const char* path) override;
    File* OpenWrite(const char* path) override;
    File* OpenAppend(const char* path) override;
    bool Remove(const char* path) override;

    // Forms root + path. False for a path that would leave the mount (absolute
    // or with a ".." component), an empty path, or one too long for the native
    // path buffer; such paths are refused rather than cut short.
    bool MakePath(const char* path, NarrowString& out) const;

private:
    enum Mode { MODE_READ, MODE_WRITE, MODE_APPEND };
    File* OpenFile(const char* path, Mode mode);

    NarrowString m_root;
    bool m_rootValid;
};

} // namespace Zelk
