#pragma once
// A save file. The application's private data directory is flat: every '/'
// of the path becomes '_', so save/settings.xml is the file save_settings.xml
// of that directory. On this platform the directory is the save folder
// (Platform::SaveFolder); a file can be given another one. Reads, writes and
// appends all go to the stored name.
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
    // Makes the directory when it does not exist yet (Platform::MakeSaveFolder);
    // false when nothing may be written there.
    bool MakeDataDir() const;

private:
    NarrowString m_dataDir;
};

} // namespace Zelk
