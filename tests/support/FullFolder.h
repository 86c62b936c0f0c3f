#pragma once
// A folder on a small file system of its own (tmpfs), filled up so every
// write there meets "no space left on device" as on a full disk. Mounting
// needs the right to mount; tests skip where they cannot.
#include <string>

namespace TestSupport {

class SmallFileSystem {
public:
    // Mounts a tmpfs of `size` (a mount option's value, "256k") on the
    // existing folder path.
    SmallFileSystem(const std::string& path, const std::string& size);
    // Detaches the mount; what was written there goes with it.
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return m_mounted; }
    // Mounts it again read-only, as a disk that refuses writes; false when
    // it cannot.
    bool MakeReadOnly();
    // Why it could not be mounted.
    const std::string& Error() const { return m_error; }

private:
    std::string m_path;
    bool m_mounted;
    std::string m_error;
};

// Writes the file at path until its file system is full; false when the
// writes ended for another reason.
bool FillFileSystem(const std::string& path);

} // namespace TestSupport
