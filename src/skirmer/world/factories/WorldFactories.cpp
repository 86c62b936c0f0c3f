#include "skirmer/world/factories/WorldFactories.h"

#include "skirmer/common/Services.h"

namespace Skirmer {

// The interface's own answers, for Services.
template <>
World::WorldFactories& Services::Absent<World::WorldFactories>()
{
    static World::WorldFactories none;
    return none;
}

} // namespace Skirmer
