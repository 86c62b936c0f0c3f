#pragma once
// Screen 18: tells the player once per saved game that the old hag can now
// be visited. Entering records the showing in the progress branch and saves
// at once, and opens the old hag in the village for talking.
#include "skirmer/game_states/notice_states/GameStateNotice.h"
#include "skirmer/io/ScreenIds.h"

namespace Skirmer {

class GameStateNewNPCAvailable : public GameStateNotice {
public:
    static constexpr int SCREEN_ID = SCREEN_NEW_CHARACTER;

    GameStateNewNPCAvailable();

    // False once shown; otherwise true from the old hag's player level on.
    static bool ShouldShow();

protected:
    void OnShown() override;
};

} // namespace Skirmer
