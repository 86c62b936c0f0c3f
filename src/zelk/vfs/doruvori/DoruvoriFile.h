#pragma once
// An application file: reads come from the installation directory
// "./app/native/"; writes and appends use the path as given.
#include "zelk/vfs/posix/PosixFile.h"

namespace Zelk {

class DoruvoriFile : public PosixFile {
public:
    bool OpenRead(const char* path) override;
};

} // namespace Zelk
