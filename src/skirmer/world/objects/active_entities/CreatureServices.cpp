#include "skirmer/world/objects/active_entities/CreatureServices.h"

#include "skirmer/common/Services.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/Director.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/bosses/Boss.h"

namespace Skirmer {
namespace World {

namespace {

Humanoid* AsHumanoid(Player* player)
{
    return player ? dynamic_cast<Humanoid*>(static_cast<ActiveEntity*>(player)) : nullptr;
}

} // namespace

void CreatureServices::StatsAdded(const std::string& statsId)
{
    Logic::LevelStats::Instance()->OnAdded(statsId);
}

void CreatureServices::StatsRemoved(const std::string& statsId)
{
    Logic::LevelStats::Instance()->OnRemoved(statsId);
}

void CreatureServices::EntityAdded(const std::string& typeName, Humanoid* humanoid)
{
    Logic::LevelEntities::Instance()->Add(humanoid, typeName);
}

void CreatureServices::EntityRemoved(Humanoid* humanoid)
{
    Logic::LevelEntities::Instance()->Remove(humanoid);
}

void CreatureServices::SetEntityParams(Humanoid* humanoid, const std::string& typeName)
{
    Logic::EntityParamsDb::Instance()->SetEntityParams(humanoid, typeName);
}

Humanoid* CreatureServices::PlayerFighter(Player* player)
{
    return AsHumanoid(player);
}

Sfx::SoundHandle CreatureServices::PlaySound(const char* id)
{
    Sfx::SoundManager* sounds = Sfx::SoundManager::Instance();
    if (!sounds || !id) return Sfx::SoundHandle();
    return sounds->Play(id, false, true);
}

bool CreatureServices::IsPlaying(const Sfx::SoundHandle& handle)
{
    Sfx::SoundManager* sounds = Sfx::SoundManager::Instance();
    return sounds && sounds->IsPlaying(handle);
}


void CreatureServices::StartEffect(const char* name)
{
    if (Scene::Director* director = Scene::Director::Instance()) director->StartEffect(name);
}


double CreatureServices::BossRandom()
{
    return Boss::DefaultRandom();
}






} // namespace World

// The interface's own answers, for Services.
template <>
World::CreatureServices& Services::Absent<World::CreatureServices>()
{
    static World::CreatureServices none;
    return none;
}

} // namespace Skirmer
