#include "skirmer/world/objects/active_entities/bosses/Boss.h"

#include <cmath>
#include <ctime>
#include <random>

#include "pellux/scene/OBB2.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/scene/CameraTrace.h"
#include "skirmer/scene/Director.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/CreatureServices.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

namespace {

const int HIGHEST_TIER = 2;
const char* const STATS_ID = "Boss";
const char* const CAMERA_TRACE = "EFFECT_CAMERA_TRACE";
const float NEAR_ZERO = 1.1920929e-7f;

std::mt19937& Generator()
{
    static std::mt19937 generator(static_cast<unsigned>(std::time(nullptr)));
    return generator;
}

} // namespace

Boss::Boss(const Vec2& position, const char* const animationFiles[4], const char* atlasPath, float collisionRadius,
           const char* typeName, bool isBoss)
    : BoidsHumanoid(position, animationFiles, atlasPath, HIGHEST_TIER, collisionRadius, typeName,
                    isBoss ? STATS_ID : nullptr)
{
}

void Boss::StartFightOf(Entity* entity)
{
    if (Boss* boss = dynamic_cast<Boss*>(entity)) boss->StartFight();
}

double Boss::Random()
{
    return Services::CreatureServices().BossRandom();
}

double Boss::DefaultRandom()
{
    std::mt19937& generator = Generator();
    return static_cast<double>(generator() - generator.min()) / (generator.max() - generator.min());
}

void Boss::SeedRandom(unsigned seed)
{
    Generator().seed(seed);
}

const char* Boss::PickOfTwo(const char* first, const char* second)
{
    return static_cast<int>(2.0 * Random()) >= 1 ? second : first;
}

Player* Boss::GetPlayer()
{
    WorldMap* world = WorldMap::Instance();
    return world ? world->GetPlayer() : nullptr;
}

Humanoid* Boss::GetPlayerFighter()
{
    Player* player = GetPlayer();
    return player ? Services::CreatureServices().PlayerFighter(player) : nullptr;
}

void Boss::PlaySound(const char* id)
{
    if (id) Services::CreatureServices().PlaySound(id);
}

Scene::CameraTrace* Boss::GetCameraTrace()
{
    Scene::Director* director = Scene::Director::Instance();
    return director ? dynamic_cast<Scene::CameraTrace*>(director->GetEffect(CAMERA_TRACE)) : nullptr;
}

void Boss::StartCameraTrace(const Vec2& target, float duration)
{
    Scene::CameraTrace* trace = GetCameraTrace();
    if (!trace) return;
    trace->SetDuration(duration);
    trace->Start();
    trace->SetTarget(target);
    trace->Start();
    Scene::Director::Instance()->StartEffect(CAMERA_TRACE);
}

void Boss::RetargetCameraTrace(const Vec2& target)
{
    if (Scene::CameraTrace* trace = GetCameraTrace()) {
        trace->SetTarget(target);
        trace->Start();
    }
}

bool Boss::CameraTraceArrived()
{
    Scene::CameraTrace* trace = GetCameraTrace();
    return !trace || trace->GetRemainingTime() <= 0;
}

void Boss::StopCameraTrace()
{
    if (Scene::Director* director = Scene::Director::Instance()) director->StopEffect(CAMERA_TRACE);
}

void Boss::SetPlayerControls(bool on)
{
    if (Player* player = GetPlayer()) player->SetControlsEnabled(on);
}

bool Boss::StrikePlayer(const Pellux::Scene::OBB2& strikeBox, float knockback, float damage)
{
    Humanoid* player = GetPlayerFighter();
    Pellux::Scene::OBB2 body;
    if (!player || !player->GetBodyArea(body) || !Pellux::Scene::OBB2::Intersects(strikeBox, body)) return false;
    Vec2 d = player->m_position - m_position;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    Vec2 push = length > NEAR_ZERO ? d * (knockback / length) : Vec2(0, 0);
    player->ReceiveDamage(push, damage, this);
    return true;
}

void Boss::EquipBaseSet()
{
    Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance();
    Logic::Weapon weapon;
    Logic::Armor breastplate, helmet, boots;
    if (db->GetWeapon(GetTypeName(), "WeaponBase", weapon)) EquipWeapon(weapon);
    if (db->GetArmor(GetTypeName(), "ArmorBrestplate_001", breastplate)) EquipArmor(1, breastplate);
    if (db->GetArmor(GetTypeName(), "ArmorHelmet_001", helmet)) EquipArmor(0, helmet);
    if (db->GetArmor(GetTypeName(), "ArmorBoots_001", boots)) EquipArmor(2, boots);
    LoadParameters();
}

bool Boss::ReleaseLoot(float& timer, int ms, const Vec2& offset, LootOrder order)
{
    std::vector<Drop>& drops = GetDrops();
    if (drops.empty()) return false;
    if (timer <= static_cast<float>(ms)) {
        const auto next = order == LOOT_FIRST_FIRST ? drops.begin() : drops.end() - 1;
        Services::CreatureServices().DropItem(*next, m_position + offset);
        drops.erase(next);
        timer = static_cast<float>(3.0 + 2.0 * Random());
    } else {
        timer -= static_cast<float>(ms);
    }
    return !drops.empty();
}

void Boss::ReleaseFlies(const Pellux::Scene::OBB2& body)
{
    const int count = static_cast<int>(4.0 + 2.0 * Random());
    Pellux::Scene::AABB2 box(body);
    Services::CreatureServices().ReleaseFlies(count, Pellux::Scene::AABB2(box.GetCenter(), box.GetHalfSize() * 0.5f));
}

} // namespace World
} // namespace Skirmer
