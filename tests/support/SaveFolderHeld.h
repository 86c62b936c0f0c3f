#pragma once
// Whether this process holds the save folder's lock on the folder that path
// leads to now (not on one another name of it held before).
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/SaveFolderLock.h"

namespace TestSupport {

inline bool HoldsSaveFolder(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool holds = fd >= 0 && Platform::HoldsSaveFolderLock(fd);
    if (fd >= 0) close(fd);
    return holds;
}

} // namespace TestSupport
