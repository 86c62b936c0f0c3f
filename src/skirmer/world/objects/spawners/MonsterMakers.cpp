/*
 * Keeps one maker function for each kind name in a single shared table, where registering a kind
 * again replaces its maker.
 */
#include "skirmer/world/objects/spawners/MonsterMakers.h"

#include <map>

namespace Skirmer {
namespace World {

namespace {
std::map<std::string, MonsterMakers::MakeFn>& Table()
{
    // Built on first use, so makers can register during static initialisation in whatever order
    // that runs.
    static std::map<std::string, MonsterMakers::MakeFn> table;
    return table;
}
} // namespace

void MonsterMakers::Register(const std::string& kind, MakeFn make)
{
    if (make)
        Table()[kind] = make;
    else
        Table().erase(kind);
}

void MonsterMakers::Clear()
{
    Table().clear();
}

MonsterMakers::MakeFn MonsterMakers::Find(const std::string& kind)
{
    auto it = Table().find(kind);
    return it == Table().end() ? nullptr : it->second;
}

} // namespace World
} // namespace Skirmer
