/*
 * Files a level's entities in one list per type name, and a second time in the common-monster or
 * boss list when the constant tables hold that name. Add and Remove keep these lists in step, and
 * Reset empties them without touching the entities. The lists hold bare pointers that the combat
 * count passes on, so an entity has to be removed before it is destroyed.
 */
#include "skirmer/logic/LevelEntities.h"

#include <algorithm>

#include "skirmer/common/EntityConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/logic/LogicHooks.h"

namespace Skirmer {
namespace Logic {

namespace {

bool IsOneOf(const std::string& name, const char* const* names, int count)
{
    // Null table entries are skipped, since comparing a std::string with a null pointer is
    // undefined.
    for (int i = 0; i < count; ++i)
        if (names[i] && name == names[i])
            return true;
    return false;
}

// Erases the first occurrence; true when there was one.
bool EraseFirst(LevelEntities::EntityList& list, World::Entity* entity)
{
    auto found = std::find(list.begin(), list.end(), entity);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace

LevelEntities::LevelEntities() { s_pInstance = this; }

LevelEntities::~LevelEntities() { }

void LevelEntities::Add(World::Entity* entity, const std::string& typeName)
{
    m_entities[typeName].push_back(entity);
    if (IsOneOf(typeName, EntityConstants::COMMON_MONSTERS, EntityConstants::NUM_COMMON_MONSTERS))
        m_commonMonsters.push_back(entity);
    if (IsOneOf(typeName, EntityConstants::BOSS_MONSTERS, EntityConstants::NUM_BOSS_MONSTERS))
        m_bossMonsters.push_back(entity);
}

void LevelEntities::Remove(World::Entity* entity)
{
    // The search ends at the first list that held the entity, so one added twice needs two calls
    // to leave m_entities.
    for (auto& entry : m_entities)
        if (EraseFirst(entry.second, entity))
            break;
    EraseFirst(m_commonMonsters, entity);
    EraseFirst(m_bossMonsters, entity);
}

LevelEntities::EntityList& LevelEntities::GetEntities(const std::string& typeName)
{
    return m_entities[typeName];
}

unsigned LevelEntities::CountEnemiesInCombat() const
{
    unsigned count = 0;
    // Bosses are not looked at unless their name is also in the common table; an entity listed
    // twice counts twice.
    for (World::Entity* monster : m_commonMonsters)
        if (Services::LogicLinks().MonsterInCombat(monster))
            ++count;
    return count;
}

void LevelEntities::Reset()
{
    m_entities.clear();
    m_commonMonsters.clear();
    m_bossMonsters.clear();
}

} // namespace Logic
} // namespace Skirmer
