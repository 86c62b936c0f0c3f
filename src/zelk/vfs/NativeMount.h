#pragma once
// A mount over a directory of the device. Without the save-storage flag it
// serves application files, read as root + path below the installation
// directory. With it, root + path names a save file (DoruvoriGameSaveFile):
// flat in the application's private data directory, every '/' turned into
// '_' (root "save/" and path a/b.xml is <data dir>/save_a_b.xml); the
// directory is made when a file is first written, and files are reached
// through the directory itself (Platform::OpenSaveFolder).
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

    // dataDir: for a save-storage mount, the directory its save files lie
    // in; null for the application's private data directory.
    NativeMount(const char* root, const char* prefix, uint32_t flags, const char* dataDir = nullptr);

    File* OpenRead(const char* path) override;
    File* OpenWrite(const char* path) override;
    File* OpenAppend(const char* path) override;
    // Deletes the file that opening path would open (a save file where it
    // is stored).
    bool Remove(const char* path) override;

    // The native path of the file path names: root + path, or where a save
    // file of that name is stored. False for a path that would leave the
    // mount (absolute or with a ".." component), an empty path, or one too
    // long for the native path buffer; such paths are refused rather than
    // cut short.
    bool MakePath(const char* path, NarrowString& out) const;

    bool IsSaveStorage() const { return (GetFlags() & FLAG_SAVE_STORAGE) != 0; }

private:
    enum Mode { MODE_READ, MODE_WRITE, MODE_APPEND };
    File* OpenFile(const char* path, Mode mode);
    // root + path, checked as MakePath says.
    bool MountPath(const char* path, NarrowString& out) const;

    NarrowString m_root;
    bool m_rootValid;
    NarrowString m_dataDir;
};

} // namespace Zelk
