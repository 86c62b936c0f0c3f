/*
 * Defines the simple melee monsters as data: each constructor hands its rig files, atlas, sound
 * lists and reach to a shared base, then prepares the animations it will play. The base answers
 * the questions of the common enemy from that data, and a kind overrides an answer only where it
 * has variants. Registration ties a type name to a function that builds the kind, so spawning code
 * can ask for a monster by name.
 */
#include "skirmer/world/objects/active_entities/MonsterKinds.h"

#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/world/objects/active_entities/RangedEnemy.h"
#include "skirmer/world/objects/active_entities/Woodman.h"
#include "skirmer/world/objects/active_entities/bosses/BossKinds.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"

namespace Skirmer {
namespace World {

namespace {

// Works on real arrays only; given a pointer, such as an array parameter, it would divide the size
// of the pointer instead. For SIX it gives 6.
#define COUNT(a) static_cast<int>(sizeof(a) / sizeof(a[0]))

// These are the names the SimpleMonster getters return, so a change there needs the same change
// here.
const char* const SIX[] = {"idle", "move", "attack", "hit", "die", "angry"};

// The file tables here share the order up, down, left, right. Keep it in a new kind, since the
// base receives the bare array with no facing named beside it.
const char* const BANSHEE_FILES[4] = {
    "game/characters/banshee/banshee_up.anm", "game/characters/banshee/banshee_down.anm",
    "game/characters/banshee/banshee_left.anm", "game/characters/banshee/banshee_right.anm"};
// The sound lists are passed on as a pointer and a count, and the monster keeps only the pointer,
// so they must have static lifetime as they do here.
const char* const BANSHEE_ATTACK[] = {"SFX_BANSHEE_ATTACK_1", "SFX_BANSHEE_ATTACK_2"};
const char* const BANSHEE_HIT[] = {"SFX_BANSHEE_HIT_1"};
const char* const BANSHEE_DIE[] = {"SFX_BANSHEE_DIE_1", "SFX_BANSHEE_DIE_2", "SFX_BANSHEE_DIE_3"};
const char* const BANSHEE_RAGE[] = {"SFX_BANSHEE_RAGE_1", "SFX_BANSHEE_RAGE_2"};

const char* const BEAR_FILES[4] = {"game/characters/bear/bear_up.anm", "game/characters/bear/bear_down.anm",
                                   "game/characters/bear/bear_left.anm", "game/characters/bear/bear_right.anm"};
// Lists the variants idle2 and hit2 as well, because Bear may pick them; a name added to
// BEAR_IDLES or BEAR_HITS belongs here too.
const char* const BEAR_ANIMS[] = {"idle", "idle2", "move", "attack", "hit", "hit2", "die", "angry"};
const char* const BEAR_ATTACK[] = {"SFX_BEAR_ATTACK_1", "SFX_BEAR_ATTACK_2"};
const char* const BEAR_HIT[] = {"SFX_BEAR_HIT"};
const char* const BEAR_DIE[] = {"SFX_BEAR_DEATH"};
const char* const BEAR_RAGE[] = {"SFX_BEAR_RAGE_1", "SFX_BEAR_RAGE_2"};
const char* const BEAR_IDLES[] = {"idle", "idle2"};
const char* const BEAR_HITS[] = {"hit", "hit2"};

const char* const SKELETOR_FILES[4] = {
    "game/characters/skeletor/skeletor_up.anm", "game/characters/skeletor/skeletor_down.anm",
    "game/characters/skeletor/skeletor_left.anm", "game/characters/skeletor/skeletor_right.anm"};
const char* const SKELETOR_ATTACK[] = {"SFX_SKELETOR_ATTACK"};
const char* const SKELETOR_HIT[] = {"SFX_SKELETOR_HIT_1", "SFX_SKELETOR_HIT_2"};
const char* const SKELETOR_DIE[] = {"SFX_SKELETOR_DEATH"};
const char* const SKELETOR_RAGE[] = {"SFX_SKELETOR_RAGE"};

const char* const SNOT_FILES[4] = {"game/characters/snot/snot_up.anm", "game/characters/snot/snot_down.anm",
                                   "game/characters/snot/snot_left.anm", "game/characters/snot/snot_right.anm"};
const char* const SNOT_ATTACK[] = {"SFX_SNOT_ATTACK_1", "SFX_SNOT_ATTACK_2", "SFX_SNOT_ATTACK_3", "SFX_SNOT_ATTACK_4"};
const char* const SNOT_HIT[] = {"SFX_SNOT_HIT_1", "SFX_SNOT_HIT_2"};
const char* const SNOT_DIE[] = {"SFX_SNOT_DIE_1", "SFX_SNOT_DIE_2", "SFX_SNOT_DIE_3", "SFX_SNOT_DIE_4"};
const char* const SNOT_RAGE[] = {"SFX_SNOT_RAGE_1", "SFX_SNOT_RAGE_2"};

// Gives each kind a plain function of the same signature, which can be stored under a name. A
// negative tier becomes 0, so -1 builds tier 0 while 3 stays 3. The kind needs a constructor
// taking a position and a tier.
template <class Kind>
ActiveEntity* Make(const Pellux::Math::Vector2<float>& position, int tier)
{
    return new Kind(position, tier < 0 ? 0 : tier);
}

} // namespace

// The type name serves for both name arguments of the base. The Sounds struct is copied, but the
// arrays it points to are not.
SimpleMonster::SimpleMonster(const Vec2& position, const char* const files[4], const char* atlas, int tier,
                             const char* typeName, const Sounds& sounds, float range)
    : CommonEnemy(position, files, atlas, tier, 50.0f * ApplicationSettings::s_gameScale, typeName, typeName),
      m_sounds(sounds), m_range(range)
{
}

// The reach is stored unscaled and multiplied at each call, so 120 at a game scale of 0.5 gives
// 60.
float SimpleMonster::GetAttackRange()
{
    return m_range * ApplicationSettings::s_gameScale;
}

// Does nothing when there is no skeleton. The kinds call it from their constructor bodies, when
// the base part is already built.
void SimpleMonster::Prepare(const char* const* names, int count)
{
    if (Scene::SkeletonAnimDirected* skeleton = GetSkeleton())
        for (int i = 0; i < count; ++i) skeleton->PrepareAnimation(names[i]);
}

// The braces fill Sounds by position: attack, hit, die, angry, each list followed by its count.
// Swapping two lists would still compile and play the wrong sounds.
Banshee::Banshee(const Vec2& position, int tier)
    : SimpleMonster(position, BANSHEE_FILES, "game/characters/banshee/banshee_atlas.xml@linear", tier, "Banshee",
                    {BANSHEE_ATTACK, COUNT(BANSHEE_ATTACK), BANSHEE_HIT, COUNT(BANSHEE_HIT), BANSHEE_DIE,
                     COUNT(BANSHEE_DIE), BANSHEE_RAGE, COUNT(BANSHEE_RAGE)},
                    120.0f)
{
    Prepare(SIX, COUNT(SIX));
}

Bear::Bear(const Vec2& position, int tier)
    : SimpleMonster(position, BEAR_FILES, "game/characters/bear/bear_atlas.xml@linear", tier, "Bear",
                    {BEAR_ATTACK, COUNT(BEAR_ATTACK), BEAR_HIT, COUNT(BEAR_HIT), BEAR_DIE, COUNT(BEAR_DIE), BEAR_RAGE,
                     COUNT(BEAR_RAGE)},
                    120.0f)
{
    Prepare(BEAR_ANIMS, COUNT(BEAR_ANIMS));
}

const char* Bear::GetIdleAnimation()
{
    // The 2 is the length of BEAR_IDLES written out; it has to follow any change to that array, as
    // does the one for BEAR_HITS below.
    return PickOne(BEAR_IDLES, 2);
}

const char* Bear::GetHitAnimation()
{
    return PickOne(BEAR_HITS, 2);
}

// Has a shorter reach than Banshee and Bear, 70 against 120 before scaling.
Skeletor::Skeletor(const Vec2& position, int tier)
    : SimpleMonster(position, SKELETOR_FILES, "game/characters/skeletor/skeletor_atlas.xml@linear", tier, "Skeletor",
                    {SKELETOR_ATTACK, COUNT(SKELETOR_ATTACK), SKELETOR_HIT, COUNT(SKELETOR_HIT), SKELETOR_DIE,
                     COUNT(SKELETOR_DIE), SKELETOR_RAGE, COUNT(SKELETOR_RAGE)},
                    70.0f)
{
    Prepare(SIX, COUNT(SIX));
}

Snot::Snot(const Vec2& position, int tier)
    : SimpleMonster(position, SNOT_FILES, "game/characters/snot/snot_atlas.xml@linear", tier, "Snot",
                    {SNOT_ATTACK, COUNT(SNOT_ATTACK), SNOT_HIT, COUNT(SNOT_HIT), SNOT_DIE, COUNT(SNOT_DIE), SNOT_RAGE,
                     COUNT(SNOT_RAGE)},
                    70.0f)
{
    Prepare(SIX, COUNT(SIX));
    // Requested in the constructor, after the animations are prepared, so a new Snot begins with a
    // change to the chat state already asked for.
    GetMachine().RequestChange(STATE_CHAT);
}

// Run this before monsters are made by name. A new kind needs its own line here, and the string is
// the key it is registered under, so it must match the name used by the code that asks for it.
void RegisterMonsterKinds()
{
    MonsterMakers::Register("Banshee", Make<Banshee>);
    MonsterMakers::Register("Bear", Make<Bear>);
    MonsterMakers::Register("Earwig", Make<Earwig>);
    MonsterMakers::Register("Rat", Make<Rat>);
    MonsterMakers::Register("Skeletor", Make<Skeletor>);
    MonsterMakers::Register("Snot", Make<Snot>);
    MonsterMakers::Register("Woodman", Make<Woodman>);
    RegisterBossKinds();
}

} // namespace World
} // namespace Skirmer
