#pragma once
// Screen 14, free cash: two one-time rewards of 100 coins, one for visiting
// the game's Facebook page and one for its Twitter page. A taken offer
// keeps its button pressed and inert, also on later visits (settings keys
// "/settings/free-cash/facebook-enabled" and ".../twitter-enabled").
#include "skirmer/game_states/store_states/MenuScreen.h"
#include "zelk_ext/ui/UIGrid.h"

namespace ZelkExt {
class UIList;
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
}

class GameStateFreeCash : public MenuScreen<ZelkExt::UIGrid> {
public:
    static const char* const FACEBOOK_KEY;
    static const char* const TWITTER_KEY;
    static const char* const FACEBOOK_PAGE;
    static const char* const TWITTER_PAGE;
    static constexpr float REWARD_COINS = 100.0f;
    GameStateFreeCash() = default;
    ~GameStateFreeCash() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnBackKey() override { Close(); }

    void Close();
    void OnFacebookButton();
    void OnTwitterButton();

private:
    struct Offer {
        const char* key;
        const char* analytics;
        const char* pressed;
        const char* page;
    };
    void BuildUi();
    ZelkExt::UIList* BuildRow(const char* caption, const char* note, const char* key, const char* image,
                              const char* pressed, void (GameStateFreeCash::*action)(),
                              ZelkExt::UIXImageLabelButton*& button);
    void Take(const Offer& offer, ZelkExt::UIXImageLabelButton* button);
    void Teardown();
    ZelkExt::UIXImageLabelButton* m_facebook = nullptr;
    ZelkExt::UIXImageLabelButton* m_twitter = nullptr;
};

} // namespace Skirmer
