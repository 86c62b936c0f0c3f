#pragma once
// Screen 14, free cash: two one-time rewards of 100 coins, one for visiting
// the game's Facebook page and one for its Twitter page. A taken offer
// keeps its button pressed and inert, also on later visits (settings keys
// "/settings/free-cash/facebook-enabled" and ".../twitter-enabled").
#include "skirmer/game_states/GameState.h"
#include "skirmer/io/EventDispatchers.h"

namespace ZelkExt {
class UIGrid;
class UIList;
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
}

class GameStateFreeCash : public GameState, public Io::TouchEventHandler {
public:
    static const char* const FACEBOOK_KEY;
    static const char* const TWITTER_KEY;
    static const char* const FACEBOOK_PAGE;
    static const char* const TWITTER_PAGE;
    static constexpr float REWARD_COINS = 100.0f;

    GameStateFreeCash();
    ~GameStateFreeCash() override;

    void OnEnter(AppStateGame* game, Machine& machine, const int& previous) override;
    void Update(AppStateGame* game, Machine& machine, int dtMs) override;
    void OnExit(AppStateGame* game, Machine& machine, const int& next) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;
    void OnBackKey() override { Close(); }
    bool OnEvent(const Io::TouchEvent& event) override;

    void Close();
    void OnFacebookButton();
    void OnTwitterButton();

    ZelkExt::UIXImageLabelButton* GetFacebookButton() const { return m_facebook; }
    ZelkExt::UIXImageLabelButton* GetTwitterButton() const { return m_twitter; }
    ZelkExt::UIGrid* GetRoot() const { return m_root; }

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

    Ui::Hud* m_hud = nullptr;
    ZelkExt::UIGrid* m_root = nullptr;
    ZelkExt::UIXImageLabelButton* m_facebook = nullptr;
    ZelkExt::UIXImageLabelButton* m_twitter = nullptr;
    bool m_hooked = false;
};

} // namespace Skirmer
