#pragma once
// What the heads-up display needs from services that live elsewhere: the
// analytics log, the store screen, the offer wall, the daily quests, the
// level's entity lists the indicators point at and the player's level
// table. Reached through Services::HudLinks(). These methods are the answers
// without a game (nothing logged, no store to prepare, no time left, no
// targets, no level needs experience and levels have no cap); the game's
// implementation is installed at start-up (GameServices::Join) and tests
// swap in their own with a Services::Scope.
//
// Main thread only.
#include <climits>
#include <string>
#include <vector>

namespace Skirmer {
namespace World {
class Entity;
}
namespace Ui {

class HudLinks {
public:
    virtual ~HudLinks() {}
    // An analytics event; key and value are empty for an event without a
    // parameter.
    virtual void LogEvent(const std::string&, const std::string&, const std::string&) {}
    // Prepares the store screen before the display asks for it: the kind of
    // goods it opens on, whether the opening counts as a visit, and the
    // currency (collectible index, or -1) whose packs it shows first.
    virtual void PrepareStore(int, bool, int) {}
    // Shows the offer wall, when the build has one.
    virtual void ShowOfferWall() {}
    // The time left until the next daily quests, "hh:mm:ss".
    virtual std::string TimeToNextDailyQuests() { return std::string(); }
    // Whether the award for finishing every daily quest is completed.
    virtual bool AllDailyQuestsDone() { return false; }
    // Living common monsters (bosses are not among them).
    virtual const std::vector<World::Entity*>& CommonMonsters() { return None(); }
    // Reward entities: chests and destructibles.
    virtual const std::vector<World::Entity*>& Rewards() { return None(); }
    // Experience needed to leave a level.
    virtual float LevelUpRequirement(int) { return 0.0f; }
    // The highest level a player can reach.
    virtual int MaxPlayerLevel() { return INT_MAX; }

protected:
    static const std::vector<World::Entity*>& None()
    {
        static const std::vector<World::Entity*> none;
        return none;
    }
};

} // namespace Ui
} // namespace Skirmer
