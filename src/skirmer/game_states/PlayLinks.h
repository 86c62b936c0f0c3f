#pragma once
// What the level loader and the play screen need from parts of the game that
// are built elsewhere: the hero's own state, the missions, the quests and the
// potions. Reached through Services::PlayLinks(). These methods are the answers
// without a game: the hero's collection read from and written to the
// registry under "/progress/inventory/collectible", full life, a hundred
// experience a level, no boss fight, no missions and nothing else done. The
// game's implementation, joined to the world map's player, the mission
// solver, the quest manager and the potions, is installed at start-up
// (GameServices::Join); tests swap in their own with a Services::Scope.
//
// Main thread only.
#include <string>

namespace Zelk {
class File;
}

namespace Skirmer {
namespace Logic {
class PotionScreen;
}

class PlayLinks {
public:
    virtual ~PlayLinks() {}

    // The hero's collection item (0 experience, 1 energy, 2 coins, 3 gems,
    // 4 level) and a change of it.
    virtual float Collectible(int index);
    virtual void AddCollectible(int index, float delta);
    virtual float Life() { return 1.0f; }
    virtual float MaxLife() { return 1.0f; }
    // Experience needed to leave the current level (never below 1).
    virtual float LevelUpRequirement();
    // The level rises by one and the experience starts over.
    virtual void LevelUp();
    virtual bool BossFightAvailable() { return false; }
    virtual void Revive() {}
    // The end-of-level state, which leads to the level summary.
    virtual void EndLevel() {}
    virtual void SayVoiceLine(int) {}
    virtual void Heal(float) {}

    // Missions, quests and potions.
    virtual void LoadMissions(const std::string&) {}
    virtual void LoadMissionsFromStream(Zelk::File*) {}
    virtual void RemoveMissionsOfType(int) {}
    virtual bool IsMissionActive(const std::string&) { return false; }
    virtual void SetMissionActive(const std::string&, bool) {}
    virtual void SetQuestsActive(bool) {}
    virtual void UpdateDailyQuests() {}
    virtual void UpdateMissions(float) {}
    virtual void UpdateQuests(float) {}
    // The potions act on the play screen's potion button and indicators.
    virtual void UpdatePotions(Logic::PotionScreen*, float) {}
};

} // namespace Skirmer
