#pragma once
// A save file. The application's private data directory is flat: every '/'
// of the path becomes '_', so save/settings.xml is the file save_settings.xml
// of that directory. On this platform the directory is the save folder
// (Platform::SaveFolder); a file can be given another one. Reads, writes and
// appends all go to the stored name, reached through the directory itself
// (Platform::OpenSaveFolder): in the save folder the game locked, that very
// folder, whatever its path names by then.
#include "zelk/base/NarrowString.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace Zelk {

class DoruvoriGameSaveFile : public PosixFile {
public:
    // dataDir: the directory the save files lie in; null or empty for the
    // application's own.
    explicit DoruvoriGameSaveFile(const char* dataDir = nullptr);

    bool OpenRead(const char* path) override;
    // Writing and appending make the directory first when it is missing
    // (and lock it again when it is the locked save folder, remade).
    bool OpenWrite(const char* path) override;
    bool OpenAppend(const char* path) override;

    // The native name path is stored under: the directory, '/', and path
    // with every '/' turned into '_'.
    NarrowString StoragePath(const char* path) const;

private:
    // Opens path's stored name in the directory, made first with make.
    bool OpenStored(const char* path, bool make, int flags, const char* mode);

    NarrowString m_dataDir;
};

} // namespace Zelk
