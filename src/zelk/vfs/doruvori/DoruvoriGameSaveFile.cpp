#include "zelk/vfs/doruvori/DoruvoriGameSaveFile.h"

#include <sys/stat.h>

namespace Zelk {

namespace {

const char DATA_DIR[] = "./data";

} // namespace

// The data directory belongs to the application; make it on first write.
void DoruvoriGameSaveFile::EnsureDataDir()
{
    struct stat info;
    if (stat(DATA_DIR, &info) != 0) mkdir(DATA_DIR, 0755);
}

NarrowString DoruvoriGameSaveFile::StoragePath(const char* path)
{
    NarrowString native(DATA_DIR);
    native += '/';
    for (const char* p = path; p && *p; ++p) native += (*p == '/') ? '_' : *p;
    return native;
}

bool DoruvoriGameSaveFile::OpenRead(const char* path)
{
    if (!path) {
        Close();
        return false;
    }
    return PosixFile::OpenRead(StoragePath(path).c_str());
}

bool DoruvoriGameSaveFile::OpenWrite(const char* path)
{
    if (!path) {
        Close();
        return false;
    }
    EnsureDataDir();
    return PosixFile::OpenWrite(StoragePath(path).c_str());
}

// Appending goes to the same stored file that reads and writes use, so
// appended bytes can be read back.
bool DoruvoriGameSaveFile::OpenAppend(const char* path)
{
    if (!path) {
        Close();
        return false;
    }
    EnsureDataDir();
    return PosixFile::OpenAppend(StoragePath(path).c_str());
}

} // namespace Zelk
