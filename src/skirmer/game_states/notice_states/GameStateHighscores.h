#pragma once
// Screen 12, the social leaderboard: the player's friends on the social
// network in the order the network lists them, each row with its rank, a
// framed profile picture, the name, the score and a button that sends the
// friend an energy pack; with a login panel for a player who is logged out
// and an invite button. The pictures are fetched in the background
// (PictureDownload); the rows are built once that download has ended, and
// three pulsing dots show the wait.
#include <vector>

#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/game_states/notice_states/PictureDownload.h"
#include "skirmer/io/ScreenIds.h"
#include "zelk_ext/network/FaceBook.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {
class UIComponent;
class UIList;
class UIXScrolledComponent;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
class Popup;
} // namespace Ui

class GameStateHighscores : public WidgetScreen<ZelkExt::UIPanel>, public FaceBook::Observer {
public:
    static constexpr int SCREEN_ID = SCREEN_HIGHSCORES;

    GameStateHighscores();
    ~GameStateHighscores() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void Render(Zelk::Surface& target) override;
    void OnBackKey() override;

    void OnLoginChanged(bool loggedIn) override;
    void OnFriendsReceived(const std::vector<FaceBook::Friend>& friends) override;

    void OnLoginButton();
    void OnInviteButton();
    void OnBackButton();
    void Close();

    bool IsLoading() const { return m_loading; }
    PictureDownload& GetDownload() { return m_download; }

    enum ButtonIndex { LOGIN_BUTTON = 0, LOGIN_BACK = 1, INVITE_BUTTON = 2, FRIENDS_BACK = 3 };

private:
    void ShowPanel(Ui::Popup* panel);
    void SendInvite();
    void BuildUi();
    Ui::Popup* BuildLoginPanel();
    Ui::Popup* BuildFriendsPanel();
    ZelkExt::UIList* BuildFriendsList();
    void ReleaseUi();
    void Cleanup();
    Ui::Popup* m_loginPanel;
    Ui::Popup* m_friendsPanel;
    Ui::Popup* m_current;
    ZelkExt::UIXScrolledComponent* m_viewport;
    ZelkExt::UIList* m_list;
    ZelkExt::UIComponent* m_buttons[4];
    PictureDownload m_download;
    bool m_loading;
    float m_loadingTime;
    bool m_inviteAfterLogin;
    bool m_friendsAfterLogin;
};

} // namespace Skirmer
