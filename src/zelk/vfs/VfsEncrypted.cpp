// The file system's front end for enciphered files.
#include "zelk/vfs/EncryptedFile.h"
#include "zelk/vfs/Vfs.h"

namespace Zelk {

File* Vfs::OpenEncrypted(const char* path, const char* key)
{
    EncryptedFile* file = new EncryptedFile(key);
    if (!file->OpenRead(path) || !file->IsOpen()) {
        delete file;
        return nullptr;
    }
    return file;
}

File* Vfs::CreateEncrypted(const char* path, const char* key)
{
    EncryptedFile* file = new EncryptedFile(key);
    if (!file->OpenWrite(path) || !file->IsOpen()) {
        delete file;
        return nullptr;
    }
    return file;
}

} // namespace Zelk
