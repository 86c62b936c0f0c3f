#pragma once
// What the screens ask of the game around them: the hand-in of finished
// quests and the creature script's load. Reached through
// Services::ScreenLinks(). Both answer from the game's own managers (the
// mission solver, the creature script); tests swap in their own with a
// Services::Scope.
//
// Main thread only, except LoadCreatures, which the loader thread runs while
// the main thread waits for it.
namespace Skirmer {

class ScreenLinks {
public:
    virtual ~ScreenLinks() {}

    // Completes every quest whose objectives are done (pays the awards).
    virtual void CompleteQuests();
    // The creature database's load, the loader thread's last step.
    virtual void LoadCreatures();
};

} // namespace Skirmer
