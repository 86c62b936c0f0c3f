#include "skirmer/logic/LevelQueries.h"

namespace Skirmer {

// The interface's own answers, for Services.
template <>
Logic::LevelQueries& Services::Absent<Logic::LevelQueries>()
{
    static Logic::LevelQueries none;
    return none;
}

} // namespace Skirmer
