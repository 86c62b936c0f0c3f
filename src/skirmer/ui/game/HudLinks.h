#pragma once
// What the heads-up display asks of the screens above it: the store screen,
// which the display prepares before it asks for the screen. Reached through
// Services::HudLinks(). The method is the answer without a game (no store
// to prepare); the game's implementation is installed at start-up
// (GameServices::Join) and tests swap in their own with a Services::Scope.
// Everything else the display shows it reads directly from the modules
// below it: the analytics log, the offer wall, the daily quests, the level's
// entity lists and the creature script's level table.
//
// Main thread only.

namespace Skirmer {
namespace Ui {

class HudLinks {
public:
    virtual ~HudLinks() {}
    // Prepares the store screen before the display asks for it: the kind of
    // goods it opens on and whether the opening counts as a visit.
    virtual void PrepareStore(int, bool) {}
};

} // namespace Ui
} // namespace Skirmer
