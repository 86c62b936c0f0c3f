/*
 * Builds a reward entity, shifts it so that its picture is centred, and sends both blows and
 * direct calls through Open, which ignores a chest that is already broken.
 */
#include "skirmer/world/objects/static_entities/Chest.h"

#include "pellux/scene/AABB2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/StatsConstants.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace World {

namespace {

Zelk::RNG& Rng()
{
    static Zelk::RNG rng;
    return rng;
}

const char* OpeningSound()
{
    return (Rng().GetInt() & 1) ? SoundConstants::ID_SFX_COMMON_CHEST_OPEN_1 : SoundConstants::ID_SFX_COMMON_CHEST_OPEN_2;
}

} // namespace

void Chest::SeedRandom(unsigned seed)
{
    Rng().Seed(seed);
}

Chest::Chest(const Vec2& position, const char* atlas)
    : RewardEntity(StatsConstants::ID_REWARD_CHEST, position, 58.0f * ApplicationSettings::s_gameScale,
                   "game/effects/chest.anm", OpeningSound(), 6, 10, 25, 25, atlas)
{
    const Pellux::Scene::AABB2* box = GetBody()->GetBoundingArea();
    if (box && !box->IsEmpty()) {
        const Vec2 centre = (box->m_min + box->m_max) * 0.5f;
        // Moves the chest back by the box centre's offset: for position (100, 100) and a centre at
        // (110, 120) it goes to (90, 80). A missing or empty box leaves the position alone.
        SetPosition(position * 2.0f - centre);
    }
}

void Chest::Open()
{
    if (IsBroken()) return;
    // The base class must be named here: Break is overridden to call Open, so a plain call would
    // recurse without end.
    RewardEntity::Break();
    // The hero comments on the chest, and talks while he does.
    if (Player* hero = WorldMap::CurrentPlayer()) hero->SayVoiceLine(Player::VOICE_CHEST);
}

} // namespace World
} // namespace Skirmer
