#include "skirmer/world/objects/active_entities/Player.h"

#include "skirmer/world/WorldMap.h"

namespace Skirmer {
namespace World {

Player::Player(const Vec2& position) : ActiveEntity(position, "Player")
{
    if (WorldMap* world = WorldMap::Instance()) world->SetPlayer(this);
}

Player::~Player()
{
    WorldMap* world = WorldMap::Instance();
    if (world && world->GetPlayer() == this) world->SetPlayer(nullptr);
}

void Player::Update(float dt)
{
    (void)dt;
}

} // namespace World
} // namespace Skirmer
