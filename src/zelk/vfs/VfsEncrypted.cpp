// The file system's front end for enciphered files.
#include <cerrno>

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

bool Vfs::StoreEncrypted(const char* path, const char* key, const void* data, size_t size)
{
    SmartPtr<EncryptedFile> file(static_cast<EncryptedFile*>(CreateEncrypted(path, key)));
    if (!file) return false;
    const bool stored = StoreWhole(*file, data, size);
    // Releasing the stored file closes descriptors, which may change errno.
    const int error = errno;
    file = nullptr;
    errno = error;
    return stored;
}

} // namespace Zelk
