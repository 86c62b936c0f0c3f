#pragma once
// Which object the game state registers under each screen id and each
// tutorial step id, in registration order. A screen that is not built yet
// has no constructor here and gets a placeholder; building one is a
// one-line change to its row.
#include <string>

#include "skirmer/game_states/GalleryScreen.h"
#include "skirmer/game_states/GameState.h"
#include "skirmer/game_states/tutorial_states/TutorialState.h"
#include "skirmer/io/ScreenIds.h"

namespace Skirmer {

struct ScreenEntry {
    int id; // a ScreenId
    const char* name;
    GameState* (*make)(); // null: a placeholder stands in
};

struct TutorialEntry {
    int id;
    const char* name;
    TutorialState* (*make)();
};

class ScreenTable {
public:
    static const ScreenEntry SCREENS[];
    static const int SCREEN_COUNT;
    static const TutorialEntry STEPS[];
    static const int STEP_COUNT;

    // With --gallery, the gallery screen that stands in for the play screen
    // shows what makeGalleryView makes (null: its shapes alone).
    static GameState* MakeScreen(const ScreenEntry& entry, GalleryViewMaker makeGalleryView = nullptr);
    static TutorialState* MakeStep(const TutorialEntry& entry);
};

} // namespace Skirmer
