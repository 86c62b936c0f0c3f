#include "zelk/vfs/posix/PosixFile.h"

#include "platform/PlatformPaths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zelk {

PosixFile::~PosixFile()
{
    g_vfsAccess = 1;
    if (m_file) fclose(m_file);
}

// Only regular files are read: a FIFO, a device or a directory in a file's
// place is refused at once (a device may be written to). The descriptor is
// opened without blocking, so a FIFO cannot stall the open either.
bool PosixFile::OpenMode(const char* path, int flags, const char* mode)
{
    Close();
    m_missing = false;
    if (!path) return false;
    // The platform maps the application and data folders to where they are.
    return Adopt(open(Platform::MapPath(path).c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666), flags, mode);
}

bool PosixFile::OpenModeAt(int directory, const char* name, int flags, const char* mode)
{
    Close();
    m_missing = false;
    if (!name) return false;
    const int fd = directory < 0 ? -1 : openat(directory, name, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    return Adopt(fd, flags, mode);
}

// Takes the descriptor of a file just opened (-1: the open failed, errno
// saying why).
bool PosixFile::Adopt(int fd, int flags, const char* mode)
{
    if (fd < 0) {
        m_missing = errno == ENOENT;
        return false;
    }
    struct stat info;
    const bool known = fstat(fd, &info) == 0;
    const bool usable = known && (S_ISREG(info.st_mode) || (S_ISCHR(info.st_mode) && (flags & O_ACCMODE) != O_RDONLY));
    if (!usable || fcntl(fd, F_SETFL, flags & O_APPEND) != 0 ||
        !(m_file = fdopen(fd, mode))) {
        close(fd);
        return false;
    }
    return true;
}

bool PosixFile::OpenRead(const char* path) { return OpenMode(path, O_RDONLY, "rb"); }
bool PosixFile::OpenWrite(const char* path) { return OpenMode(path, O_WRONLY | O_CREAT | O_TRUNC, "wb"); }
bool PosixFile::OpenAppend(const char* path) { return OpenMode(path, O_WRONLY | O_CREAT | O_APPEND, "ab"); }

int32_t PosixFile::Read(void* buffer, uint32_t size)
{
    if (!m_file) return 0;
    g_vfsAccess = 1;
    if (size > INT32_MAX) size = INT32_MAX;
    return static_cast<int32_t>(fread(buffer, 1, size, m_file));
}

int32_t PosixFile::Write(const void* data, uint32_t size)
{
    if (!m_file) return 0;
    g_vfsAccess = 1;
    if (size > INT32_MAX) size = INT32_MAX;
    return static_cast<int32_t>(fwrite(data, 1, size, m_file));
}

bool PosixFile::Seek(int32_t offset, int32_t origin)
{
    if (!m_file) return false;
    int whence;
    switch (origin) {
    case SEEK_ORIGIN_SET: whence = SEEK_SET; break;
    case SEEK_ORIGIN_CUR: whence = SEEK_CUR; break;
    case SEEK_ORIGIN_END: whence = SEEK_END; break;
    default: return false;
    }
    g_vfsAccess = 1;
    return fseek(m_file, offset, whence) == 0;
}

uint32_t PosixFile::Tell()
{
    if (!m_file) return 0;
    g_vfsAccess = 1;
    long pos = ftell(m_file);
    return pos < 0 ? 0 : static_cast<uint32_t>(pos);
}

bool PosixFile::Identity(uint64_t& device, uint64_t& inode)
{
    struct stat info;
    if (!m_file || fstat(fileno(m_file), &info) != 0) return false;
    device = static_cast<uint64_t>(info.st_dev);
    inode = static_cast<uint64_t>(info.st_ino);
    return true;
}

uint32_t PosixFile::Length()
{
    if (!m_file) return 0;
    g_vfsAccess = 1;
    long pos = ftell(m_file);
    if (pos < 0 || fseek(m_file, 0, SEEK_END) != 0) return 0;
    long end = ftell(m_file);
    fseek(m_file, pos, SEEK_SET);
    return end < 0 ? 0 : static_cast<uint32_t>(end);
}

bool PosixFile::Flush()
{
    if (!m_file) return true;
    g_vfsAccess = 1;
    return fflush(m_file) == 0;
}

// False when buffered bytes could not be written out at close.
bool PosixFile::Close()
{
    bool ok = true;
    if (m_file) {
        g_vfsAccess = 1;
        ok = fclose(m_file) == 0;
        m_file = nullptr;
    }
    return ok;
}

} // namespace Zelk
