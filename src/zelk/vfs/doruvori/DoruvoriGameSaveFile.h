#pragma once
// A save file. The private data directory "./data/" is flat, so every '/' of
// the path becomes '_': save/settings.xml is stored as data/save_settings.xml.
#include "zelk/base/NarrowString.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace Zelk {

class DoruvoriGameSaveFile : public PosixFile {
public:
    bool OpenRead(const char* path) override;
    bool OpenWrite(const char* path) override;
    bool OpenAppend(const char* path) override;

    // The native name a save path is stored under.
    static NarrowString StoragePath(const char* path);
    // Makes the data directory when it does not exist yet.
    static void EnsureDataDir();
};

} // namespace Zelk
