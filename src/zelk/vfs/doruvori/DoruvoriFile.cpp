/*
 * Reads application files by putting the installation directory before the path; a null path
 * closes the file held.
 */
#include "zelk/vfs/doruvori/DoruvoriFile.h"

#include "zelk/base/NarrowString.h"

namespace Zelk {

bool DoruvoriFile::OpenRead(const char* path)
{
    if (!path) {
        Close();
        return false;
    }
    NarrowString native("./app/native/");
    native += path;
    return PosixFile::OpenRead(native.c_str());
}

} // namespace Zelk
