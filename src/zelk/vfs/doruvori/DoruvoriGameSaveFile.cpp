/*
 * Opens save files under a flat name inside one folder. Each open goes through OpenStored, which
 * builds the name with StoragePath, maps it, opens the folder and then opens the file relative to
 * that folder's descriptor. Only writing and appending ask for the folder to be made.
 */
#include "zelk/vfs/doruvori/DoruvoriGameSaveFile.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/PlatformPaths.h"
#include "platform/SaveFolderLock.h"

namespace Zelk {

DoruvoriGameSaveFile::DoruvoriGameSaveFile(const char* dataDir) : m_dataDir(dataDir ? dataDir : "") {}

NarrowString DoruvoriGameSaveFile::StoragePath(const char* path) const
{
    NarrowString native(m_dataDir.empty() ? Platform::SaveFolder().c_str() : m_dataDir.c_str());
    native += '/';
    for (const char* p = path; p && *p; ++p) native += (*p == '/') ? '_' : *p;
    return native;
}

bool DoruvoriGameSaveFile::OpenStored(const char* path, bool make, int flags, const char* mode)
{
    if (!path) {
        Close();
        return false;
    }
    const std::string stored = Platform::MapPath(StoragePath(path).c_str());
    // StoragePath leaves no '/' in the file name, so the last one parts folder and file:
    // "/data/save_a.xml" gives "/data" and "save_a.xml".
    const size_t slash = stored.rfind('/');
    const int directory = Platform::OpenSaveFolder(stored.substr(0, slash), make);
    // A folder that did not open is passed on as -1: OpenModeAt still closes the earlier file and
    // then reads errno, so no call that may change errno belongs between the two.
    const bool opened = OpenModeAt(directory, stored.c_str() + slash + 1, flags, mode);
    if (directory >= 0) close(directory);
    return opened;
}

bool DoruvoriGameSaveFile::OpenRead(const char* path) { return OpenStored(path, false, O_RDONLY, "rb"); }

bool DoruvoriGameSaveFile::OpenWrite(const char* path)
{
    return OpenStored(path, true, O_WRONLY | O_CREAT | O_TRUNC, "wb");
}

// Appended bytes go to the stored file that reads and writes use, so they
// can be read back.
bool DoruvoriGameSaveFile::OpenAppend(const char* path)
{
    return OpenStored(path, true, O_WRONLY | O_CREAT | O_APPEND, "ab");
}

} // namespace Zelk
