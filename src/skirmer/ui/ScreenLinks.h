#pragma once
// What one screen asks of another screen or of the game around it: the world
// map's selected location and its boss requirements, whether an offer screen
// has anything to offer, the hand-in of finished quests and the creature
// script's load. Reached through Services::ScreenLinks(). Without a game
// nothing is selected and no offer screen has items; the rest answer from
// the game's own managers (the mission solver, the creature script). The
// game's implementation, which asks the live screens of the game's screen
// machine, is installed at start-up (GameServices::Join); tests swap in
// their own with a Services::Scope.
//
// Main thread only, except LoadCreatures, which the loader thread runs while
// the main thread waits for it.
namespace Skirmer {

class ScreenLinks {
public:
    // The world map's choice for the level end and the summary.
    struct Location {
        int type;     // 0 random adventure, 1 daily adventure, 2 boss fight
        int currency; // 0 coins, 1 gems
        int amount;
    };

    virtual ~ScreenLinks() {}

    // The world map screen's selected location; false when none is selected.
    virtual bool SelectedLocation(Location&) { return false; }
    // The selected location's missing strength (mode 0) or defence (mode 1)
    // for the boss requirements screens; false when none is selected.
    virtual bool BossRequirement(int, int&) { return false; }
    // Whether the offer screen of that id has anything to offer.
    virtual bool OfferHasItems(int) { return false; }
    // Completes every quest whose objectives are done (pays the awards).
    virtual void CompleteQuests();
    // The creature database's load, the loader thread's last step.
    virtual void LoadCreatures();
};

} // namespace Skirmer
