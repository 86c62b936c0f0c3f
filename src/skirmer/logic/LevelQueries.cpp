#include "skirmer/logic/LevelQueries.h"

#include "skirmer/common/Services.h"

namespace Skirmer {
namespace Logic {

LevelQueries& LevelQueriesInUse()
{
    return Services::LevelQueries();
}

} // namespace Logic
} // namespace Skirmer
