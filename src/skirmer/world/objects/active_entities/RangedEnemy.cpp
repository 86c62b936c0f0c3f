/*
 * Builds the throwing monsters and fires their missiles. The base constructor fills a fixed ring
 * of projectiles, dresses them for the monster's tier and gives them to the world map if there is
 * one; Shoot then launches them in turn from the "spawner" layer. Rat and Earwig add only their
 * files, sounds, range and animation names, which have to be prepared in their own constructors.
 */
#include "skirmer/world/objects/active_entities/RangedEnemy.h"

#include "pellux/scene/OBB2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Projectile.h"

namespace Skirmer {
namespace World {

namespace {

// Works on true arrays only: RAT_ANIMS gives 7, but an array parameter such as files is really a
// pointer and would give 1.
#define COUNT(a) static_cast<int>(sizeof(a) / sizeof(a[0]))

// The order up, down, left, right is fixed, here and in the projectile lists, because facings are
// looked up by position.
const char* const RAT_FILES[4] = {"game/characters/rat/rat_up.anm", "game/characters/rat/rat_down.anm",
                                  "game/characters/rat/rat_left.anm", "game/characters/rat/rat_right.anm"};
const char* const RAT_KNIFE[4] = {"game/characters/rat/knife_up.anm", "game/characters/rat/knife_down.anm",
                                  "game/characters/rat/knife_left.anm", "game/characters/rat/knife_right.anm"};
// Has to contain the name that GetShootAnimation returns, here "attack2".
const char* const RAT_ANIMS[] = {"idle", "move", "attack", "attack2", "hit", "die", "angry"};
const char* const RAT_ATTACK[] = {"SFX_RAT_ATTACK_1", "SFX_RAT_ATTACK_2"};
const char* const RAT_HIT[] = {"SFX_RAT_HIT"};
const char* const RAT_DIE[] = {"SFX_RAT_DEATH"};
const char* const RAT_RAGE[] = {"SFX_RAT_RAGE"};

const char* const EARWIG_FILES[4] = {
    "game/characters/earwig/earwig_up.anm", "game/characters/earwig/earwig_down.anm",
    "game/characters/earwig/earwig_left.anm", "game/characters/earwig/earwig_right.anm"};
const char* const EARWIG_SPIT[4] = {
    "game/characters/earwig/projectile_up.anm", "game/characters/earwig/projectile_down.anm",
    "game/characters/earwig/projectile_left.anm", "game/characters/earwig/projectile_right.anm"};
// "spit" is the shooting animation here, so it must stay in the list.
const char* const EARWIG_ANIMS[] = {"idle", "move", "attack", "hit", "die", "angry", "spit"};
const char* const EARWIG_ATTACK[] = {"SFX_EARWIG_ATTACK_1", "SFX_EARWIG_ATTACK_2"};
const char* const EARWIG_HIT[] = {"SFX_EARWIG_HIT_1", "SFX_EARWIG_HIT_2"};
const char* const EARWIG_DIE[] = {"SFX_EARWIG_DEATH"};
const char* const EARWIG_RAGE[] = {"SFX_EARWIG_RAGE"};

} // namespace

RangedEnemy::RangedEnemy(const Vec2& position, const char* const files[4], const char* const projectileFiles[4],
                         const char* atlas, int tier, const char* typeName, const Sounds& sounds, float range)
    : SimpleMonster(position, files, atlas, tier, typeName, sounds, range)
{
    // The projectile art is drawn with the first helmet's images; its modifier is the text to
    // replace, and that of this monster's own armour record 0 is the replacement.
    Logic::Armor helmet;
    Logic::CharacterDatabase::Instance()->GetArmor(GetTypeName(), "ArmorHelmet_001", helmet);
    const std::string from = helmet.GetGfxModifier();
    const std::string to = GetArmorRecord(0).GetGfxModifier();
    WorldMap* world = WorldMap::Instance();
    // Ownership is settled once, here, so the destructor does not depend on whether a world map
    // still exists by then.
    m_ownsProjectiles = world == nullptr;
    for (int i = 0; i < POOL_SIZE; ++i) {
        // The radius grows with the game scale: at 1.5 it is 30.
        Projectile* projectile = new Projectile(projectileFiles, atlas, 20.0f * ApplicationSettings::s_gameScale);
        // A higher tier's projectiles look like that tier's equipment.
        Scene::SkeletonAnimDirected* body = dynamic_cast<Scene::SkeletonAnimDirected*>(projectile->GetRenderObject());
        // Without a modifier to search for, the images stay as loaded.
        if (body && !from.empty()) body->ReplaceImage(from.c_str(), to.c_str());
        m_projectiles[i] = projectile;
        if (world) world->AddEntity(projectile);
    }
    m_next = 0;
}

RangedEnemy::~RangedEnemy()
{
    // Projectiles given to the world map are deleted by it; deleting them here as well would free
    // them twice.
    if (m_ownsProjectiles)
        for (Projectile* projectile : m_projectiles) delete projectile;
}

bool RangedEnemy::Shoot(float damage)
{
    Pellux::Scene::OBB2 box;
    // Leaves before m_next moves on, so a failed shot does not use up a turn.
    if (!GetLayerBounds("spawner", box)) return false;
    int facing = GetDirection();
    // Keeps the index inside the four facing vectors; any other direction shoots downwards.
    if (facing < 0 || facing > 3) facing = FACING_DOWN;
    m_projectiles[m_next]->Launch(box.m_center, s_dirFacingVecs[facing] * 400.0f, damage);
    // Wraps from 4 back to 0, so the missile launched is always the one that has waited longest
    // since its last turn.
    m_next = (m_next + 1) % POOL_SIZE;
    return true;
}

Rat::Rat(const Vec2& position, int tier)
    : RangedEnemy(position, RAT_FILES, RAT_KNIFE, "game/characters/rat/rat_atlas.xml@linear", tier, "Rat",
                  {RAT_ATTACK, COUNT(RAT_ATTACK), RAT_HIT, COUNT(RAT_HIT), RAT_DIE, COUNT(RAT_DIE), RAT_RAGE,
                   COUNT(RAT_RAGE)},
                  70.0f)
{
    Prepare(RAT_ANIMS, COUNT(RAT_ANIMS));
    // Requested after Prepare, so the animations are set up before the rat's opening state needs
    // them.
    GetMachine().RequestChange(STATE_CHAT);
}

// Unlike the rat it requests no opening state and keeps the one its base classes leave it in.
Earwig::Earwig(const Vec2& position, int tier)
    : RangedEnemy(position, EARWIG_FILES, EARWIG_SPIT, "game/characters/earwig/earwig_atlas.xml@linear", tier,
                  "Earwig",
                  {EARWIG_ATTACK, COUNT(EARWIG_ATTACK), EARWIG_HIT, COUNT(EARWIG_HIT), EARWIG_DIE, COUNT(EARWIG_DIE),
                   EARWIG_RAGE, COUNT(EARWIG_RAGE)},
                  120.0f)
{
    Prepare(EARWIG_ANIMS, COUNT(EARWIG_ANIMS));
}

} // namespace World
} // namespace Skirmer
