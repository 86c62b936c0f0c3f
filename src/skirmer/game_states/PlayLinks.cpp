/*
 * Gives the registry-backed answers used when no game implementation is installed. The calls
 * between these methods are qualified with PlayLinks:: and so bypass overrides: a subclass that
 * replaces only Collectible leaves LevelUp and LevelUpRequirement on the registry.
 */
#include "skirmer/game_states/PlayLinks.h"

#include "skirmer/common/Collectibles.h"
#include "skirmer/common/Services.h"
#include "zelk/base/Registry.h"

namespace Skirmer {

namespace {

const char* const COLLECTIBLE_BRANCH = "/progress/inventory/collectible/";
const float EXPERIENCE_PER_LEVEL = 100.0f;

std::string CollectibleKey(int index) { return COLLECTIBLE_BRANCH + std::to_string(index); }

} // namespace

float PlayLinks::Collectible(int index)
{
    float value = 0.0f;
    if (Zelk::g_registry) Zelk::g_registry->GetFloat(CollectibleKey(index).c_str(), &value);
    return value;
}

void PlayLinks::AddCollectible(int index, float delta)
{
    if (Zelk::g_registry) Zelk::g_registry->SetFloat(CollectibleKey(index).c_str(), PlayLinks::Collectible(index) + delta);
}

float PlayLinks::LevelUpRequirement()
{
    const float level = PlayLinks::Collectible(CI_LEVEL);
    return level < 1.0f ? EXPERIENCE_PER_LEVEL : level * EXPERIENCE_PER_LEVEL;
}

void PlayLinks::LevelUp()
{
    PlayLinks::AddCollectible(CI_XP, -PlayLinks::Collectible(CI_XP));
    const float level = PlayLinks::Collectible(CI_LEVEL);
    // Below 1 the level is taken as 1 and ends at 2: 0.5 gains 1.5, while 3 gains 1.
    PlayLinks::AddCollectible(CI_LEVEL, level < 1.0f ? 2.0f - level : 1.0f);
}

// The play links' own answers, for Services.
template <>
Skirmer::PlayLinks& Services::Absent<Skirmer::PlayLinks>()
{
    // Made at the first call and shared by all later ones; PlayLinks has no fields, so callers
    // share no state through it.
    static Skirmer::PlayLinks none;
    return none;
}

} // namespace Skirmer
