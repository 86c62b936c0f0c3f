#pragma once
// Screen 19: tells the player that new perks can be learned. It remembers in
// the progress branch how many perks were learnable when it was last shown,
// and is due again only when that number has grown.
#include "skirmer/game_states/notice_states/GameStateNotice.h"
#include "skirmer/io/ScreenIds.h"

namespace Skirmer {

class GameStateNewPerks : public GameStateNotice {
public:
    static constexpr int SCREEN_ID = SCREEN_NEW_PERKS;

    GameStateNewPerks();

    // More perks learnable now than at the last showing.
    static bool ShouldShow();

protected:
    void OnShown() override;
};

} // namespace Skirmer
