#pragma once
// A world map made for a test, whose hero has the level and the perks the
// test gives it, for widgets that read the world's player.
#include <vector>

#include "skirmer/common/Collectibles.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace UiTest {

class HeroWorld {
public:
    HeroWorld() { Renew(); }
    ~HeroWorld() { Skirmer::World::WorldMap::DeleteInstance(); }
    HeroWorld(const HeroWorld&) = delete;
    HeroWorld& operator=(const HeroWorld&) = delete;

    // A new world with a new hero: level 0, no perks.
    void Renew()
    {
        Skirmer::World::WorldMap::DeleteInstance();
        (new Skirmer::World::WorldMap())->Reset();
    }
    Skirmer::World::Player* Hero() const { return Skirmer::World::WorldMap::Instance()->GetPlayer(); }
    // The hero's level, as a change of the saved progress gives it to him.
    void SetLevel(float level) { Hero()->OnCollectibleChanged(Skirmer::CI_LEVEL, level); }
    // The hero owns a perk of the kind with these values.
    void Own(int kind, const std::vector<float>& values) { Hero()->AddPerk(new Skirmer::Logic::Perk(kind, values)); }
};

} // namespace UiTest
