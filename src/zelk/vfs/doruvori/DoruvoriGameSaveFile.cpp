#include "zelk/vfs/doruvori/DoruvoriGameSaveFile.h"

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

bool DoruvoriGameSaveFile::MakeDataDir() const
{
    return Platform::MakeSaveFolder(m_dataDir.empty() ? Platform::SaveFolder() : std::string(m_dataDir.c_str()));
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
    if (!MakeDataDir()) {
        Close();
        return false;
    }
    return PosixFile::OpenWrite(StoragePath(path).c_str());
}

// Appended bytes go to the stored file that reads and writes use, so they
// can be read back.
bool DoruvoriGameSaveFile::OpenAppend(const char* path)
{
    if (!path) {
        Close();
        return false;
    }
    if (!MakeDataDir()) {
        Close();
        return false;
    }
    return PosixFile::OpenAppend(StoragePath(path).c_str());
}

} // namespace Zelk
