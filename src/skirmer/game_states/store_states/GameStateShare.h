#pragma once
// Screen 26, share: a popup that announces a level-up (when entered over
// the level-up screen) or a purchase (over the purchase-succeeded popup) as
// a social action or a tweet. The reward for a share is granted by the
// network listener when the service reports success.
#include <string>

#include "skirmer/game_states/store_states/GameStatePopup.h"
#include "skirmer/io/ScreenIds.h"
#include "zelk_ext/network/FaceBook.h"
#include "zelk_ext/network/MessageServices.h"

namespace ZelkExt {
class UIXImageLabelButton;
}

namespace Skirmer {
namespace Logic {
class DbItem;
}

class GameStateShare : public GameStatePopup,
                       public ::FaceBook::Observer,
                       public ::TwitterServiceListener {
public:
    enum ShareKind { SHARE_ITEM = 0, SHARE_LEVEL_UP = 1, SHARE_NONE = -1 };

    GameStateShare();
    ~GameStateShare() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;

    void OnFacebookButton();
    void OnTwitterButton();
    void ShareLevelUpOnFacebook();
    void ShareItemOnFacebook();
    void ShareLevelUpOnTwitter();
    void ShareItemOnTwitter();

    void OnLoginChanged(bool loggedIn) override;
    void OnActionPublished(const char* actionId) override;
    void OnSendResult(bool success) override;

    // Tests give the screen another Twitter back-end.
    void SetTwitterService(const Zelk::SmartPtr<::TwitterServiceBase>& service);

protected:
    Zelk::WideString GetTitle() override;
    Zelk::WideString GetMessage() override;
    void BuildButtons(ZelkExt::UIPanel* panel) override;

private:
    void ShareOnFacebookByKind();
    void ShareOnTwitterByKind();
    void EnableSocialButton(bool enabled);
    void Publish(const char* action, const char* object, const char* type, const Zelk::WideString& title,
                 const Zelk::WideString& description, const char* imageId, const char* addressId);
    void Tweet(Zelk::WideString message);

    Zelk::SmartPtr<::TwitterServiceBase> m_twitter;
    bool m_socialPending = false;
    ZelkExt::UIXImageLabelButton* m_socialButton = nullptr;
    ZelkExt::UIXImageLabelButton* m_twitterButton = nullptr;
    Zelk::SmartPtr<Logic::DbItem> m_item;
    int m_kind = SHARE_NONE;
};

} // namespace Skirmer
