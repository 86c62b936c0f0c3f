/*
 * Mounts a small tmpfs, can turn it read-only, and writes a file until the space runs out, so
 * tests can meet both kinds of refused write.
 */
#include "support/FullFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace TestSupport {

SmallFileSystem::SmallFileSystem(const std::string& path, const std::string& size) : m_path(path), m_mounted(false)
{
    const std::string options = "size=" + size;
    m_mounted = mount("tarnwick-full", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!m_mounted) m_error = std::strerror(errno);
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_mounted) umount2(m_path.c_str(), MNT_DETACH);
}

bool SmallFileSystem::MakeReadOnly()
{
    // A remount replaces the mount's flags, so the two given at the first mount are named again.
    return m_mounted &&
           mount("tarnwick-full", m_path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

bool FillFileSystem(const std::string& path)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::vector<char> chunk(4096, 'x');
    while (write(fd, chunk.data(), chunk.size()) > 0) {
    }
    // Read before close, which may set errno itself.
    const bool full = errno == ENOSPC;
    close(fd);
    return full;
}

} // namespace TestSupport
