#pragma once
// The running level's objects by type name, kept apart from the world map's
// own lists so game logic finds the objects of one kind without walking every
// entity. Two derived lists hold the common monsters and the bosses. The
// pointers are not owned: every registering object leaves in its destructor.
#include <map>
#include <string>
#include <vector>

#include "pellux/patterns/Singleton.h"

namespace Skirmer {
namespace World {
class Entity;
}

namespace Logic {

class LevelEntities : public Pellux::Patterns::Singleton<LevelEntities, Pellux::Patterns::LazyCreation> {
public:
    typedef std::vector<World::Entity*> EntityList;
    LevelEntities();
    ~LevelEntities() override;

    // Appends the entity under its name, and to the common-monster or boss
    // list when the name is one of theirs. Duplicates are listed twice.
    void Add(World::Entity* entity, const std::string& typeName);
    // Removes the first occurrence from the first list (in name order) that
    // holds the entity, and from the common-monster and boss lists.
    void Remove(World::Entity* entity);
    // The list of a name, created empty when unknown. Do not keep it across
    // frames in which objects come or go.
    EntityList& GetEntities(const std::string& typeName);
    EntityList& GetCommonMonsters() { return m_commonMonsters; }
    EntityList& GetBossMonsters() { return m_bossMonsters; }
    // The common monsters that Services::LogicLinks() says are fighting.
    unsigned CountEnemiesInCombat() const;
    void Reset();

private:
    std::map<std::string, EntityList> m_entities;
    EntityList m_commonMonsters;
    EntityList m_bossMonsters;
};

} // namespace Logic
} // namespace Skirmer
