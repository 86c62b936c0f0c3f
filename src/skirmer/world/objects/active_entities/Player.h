#pragma once
// The hero. This is its least form: it registers itself with the current
// world map and keeps the terrain it stands on. Its states, controls and
// progress come with their own work.
#include "skirmer/world/objects/active_entities/ActiveEntity.h"

namespace Skirmer {
namespace World {

class Player : public ActiveEntity {
public:
    enum Terrain { TERRAIN_GROUND = 0, TERRAIN_WATER = 1 };

    // Becomes the player of the current world map.
    explicit Player(const Vec2& position);
    ~Player() override;

    void Update(float dt) override;

    void SetTerrain(int terrain) { m_terrain = terrain; }
    int GetTerrain() const { return m_terrain; }
    // The player's level; the creature script reads it when it answers which
    // monsters a level may hold.
    int GetLevel() const { return m_level; }

private:
    int m_terrain = TERRAIN_GROUND;
    int m_level = 1;
};

} // namespace World
} // namespace Skirmer
