#include "skirmer/logic/LevelQueries.h"

#include "skirmer/common/Services.h"

namespace Skirmer {
namespace Logic {

LevelQueries& LevelQueriesInUse()
{
    return Services::LevelQueries();
}

} // namespace Logic

// The interface's own answers, for Services.
template <>
Logic::LevelQueries& Services::Absent<Logic::LevelQueries>()
{
    static Logic::LevelQueries none;
    return none;
}

} // namespace Skirmer
