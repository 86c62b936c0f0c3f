/*
 * Holds a table of replaceable function pointers and the default answers behind them. The pointers
 * start null, a static object fills them through Reset, and the owners of the services may then
 * replace them one by one. Several defaults stay null, so a caller must test such a hook before
 * calling it. The default level-up and its requirement use the registry functions directly, not
 * the hooks, so replacing collectible alone does not change what they read.
 */
#include "skirmer/game_states/PlayHooks.h"

#include "skirmer/common/Collectibles.h"
#include "zelk/base/Registry.h"

namespace Skirmer {

namespace {

const char* const COLLECTIBLE_BRANCH = "/progress/inventory/collectible/";
const int LEVEL = 4;
const float EXPERIENCE_PER_LEVEL = 100.0f;

std::string CollectibleKey(int index) { return COLLECTIBLE_BRANCH + std::to_string(index); }

float RegistryCollectible(int index)
{
    float value = 0.0f;
    if (Zelk::g_registry) Zelk::g_registry->GetFloat(CollectibleKey(index).c_str(), &value);
    return value;
}

void RegistryAddCollectible(int index, float delta)
{
    if (Zelk::g_registry) Zelk::g_registry->SetFloat(CollectibleKey(index).c_str(), RegistryCollectible(index) + delta);
}

// Serves both life and maxLife, so the hero's share of life is 1 by default.
float FullLife() { return 1.0f; }

float LevelTimesHundred()
{
    float level = RegistryCollectible(LEVEL);
    // A level not yet stored counts as level 1: 0 gives 100, as 1 does, and 3 gives 300.
    return level < 1.0f ? EXPERIENCE_PER_LEVEL : level * EXPERIENCE_PER_LEVEL;
}

// The least level-up: the level rises by one and the experience starts over.
void RegistryLevelUp()
{
    RegistryAddCollectible(CI_XP, -RegistryCollectible(CI_XP));
    // The whole delta is worked out before the write, so both reads see the old level: 0 gains 2
    // and becomes 2, 3 gains 1 and becomes 4.
    RegistryAddCollectible(LEVEL, RegistryCollectible(LEVEL) < 1.0f ? 2.0f - RegistryCollectible(LEVEL) : 1.0f);
}

bool No() { return false; }

std::string FirstAdventure() { return "game/worlds/world_01/level1.xml"; }

} // namespace

// These nulls are set before any constructor runs, so they cannot undo what Reset stores later.
float (*PlayHooks::collectible)(int) = nullptr;
void (*PlayHooks::addCollectible)(int, float) = nullptr;
float (*PlayHooks::life)() = nullptr;
float (*PlayHooks::maxLife)() = nullptr;
float (*PlayHooks::levelUpRequirement)() = nullptr;
void (*PlayHooks::levelUp)() = nullptr;
bool (*PlayHooks::bossFightAvailable)() = nullptr;
void (*PlayHooks::revive)() = nullptr;
void (*PlayHooks::endLevel)() = nullptr;
void (*PlayHooks::sayVoiceLine)(int) = nullptr;
void (*PlayHooks::heal)(float) = nullptr;
void (*PlayHooks::loadMissions)(const std::string&) = nullptr;
void (*PlayHooks::loadMissionsFromStream)(Zelk::File*) = nullptr;
void (*PlayHooks::removeMissionsOfType)(int) = nullptr;
bool (*PlayHooks::isMissionActive)(const std::string&) = nullptr;
void (*PlayHooks::setMissionActive)(const std::string&, bool) = nullptr;
void (*PlayHooks::setQuestsActive)(bool) = nullptr;
void (*PlayHooks::updateDailyQuests)() = nullptr;
void (*PlayHooks::updateMissions)(float) = nullptr;
void (*PlayHooks::updateQuests)(float) = nullptr;
void (*PlayHooks::updatePotions)(Logic::PotionScreen*, float) = nullptr;
bool (*PlayHooks::selectedLocation)(Location&) = nullptr;
bool (*PlayHooks::offerHasItems)(int) = nullptr;
std::string (*PlayHooks::nextAdventure)() = nullptr;

namespace {
// Sets the defaults before main.
struct Defaults {
    Defaults() { PlayHooks::Reset(); }
} s_defaults;
} // namespace

// Drops joined services as well: after a Reset, ConnectGameServices must run again to bring them
// back. A new hook needs a line here, or it keeps its old value.
void PlayHooks::Reset()
{
    collectible = &RegistryCollectible;
    addCollectible = &RegistryAddCollectible;
    life = &FullLife;
    maxLife = &FullLife;
    levelUpRequirement = &LevelTimesHundred;
    levelUp = &RegistryLevelUp;
    bossFightAvailable = &No;
    revive = nullptr;
    endLevel = nullptr;
    sayVoiceLine = nullptr;
    heal = nullptr;
    loadMissions = nullptr;
    loadMissionsFromStream = nullptr;
    removeMissionsOfType = nullptr;
    isMissionActive = nullptr;
    setMissionActive = nullptr;
    setQuestsActive = nullptr;
    updateDailyQuests = nullptr;
    updateMissions = nullptr;
    updateQuests = nullptr;
    updatePotions = nullptr;
    selectedLocation = nullptr;
    offerHasItems = nullptr;
    nextAdventure = &FirstAdventure;
}

} // namespace Skirmer
