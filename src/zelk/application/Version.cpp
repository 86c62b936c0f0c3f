#include "zelk/application/Version.h"

#include "zelk/GitRevision.h" // generated at build time: ZELK_GIT_REVISION

namespace Zelk {
namespace Version {

namespace {

// __DATE__ pads a one-digit day with a space ("Dec  4 2026"); the version
// text writes it with a leading zero.
NarrowString BuildDate()
{
    NarrowString date(__DATE__);
    if (date.size() > 4 && date[4] == ' ') date[4] = '0';
    return date + " " + __TIME__;
}

} // namespace

const NarrowString String = NarrowString("ZELK master.") + ZELK_GIT_REVISION + " built " + BuildDate();

} // namespace Version
} // namespace Zelk
