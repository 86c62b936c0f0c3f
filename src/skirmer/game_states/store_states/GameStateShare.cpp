/*
 * Shares a bought item or a new level on Facebook or Twitter. OnEnter works out from the previous
 * screen what is to be shared, and the button handlers pick the matching texts by m_kind. The
 * Facebook path may pass through a login, with m_socialPending bridging the wait until
 * OnLoginChanged, and ends in Publish, which sends an address that carries the texts. The Twitter
 * path ends in Tweet, and OnSendResult passes a success on to the network listener. The Facebook
 * button is disabled on the press, and a refused login or failed publish enables it again.
 */
#include "skirmer/game_states/store_states/GameStateShare.h"

#include "skirmer/common/FacebookProvider.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/store_states/GameStateBuyOk.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/logic/DbItem.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/managers/NetworkListener.h"
#include "zelk_ext/network/UrlEncode.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

using namespace StoreScreen;

namespace {

// The item the purchase-succeeded popup of the machine shows.
bool PurchasedItem(GameStateMachine& machine, int& type, std::string& id)
{
    // The cast gives null both for a missing state and for one of another type; type and id are
    // then left untouched.
    GameStateBuyOk* buyOk = dynamic_cast<GameStateBuyOk*>(machine.GetState(SCREEN_BUY_OK));
    if (!buyOk) return false;
    type = buyOk->GetItemType();
    id = buyOk->GetItemId();
    return true;
}

const int LEVEL = 4;

::FaceBook* Social() { return FacebookProvider::Get(); }

std::string Utf8(const Zelk::WideString& text) { return Zelk::NarrowString(text); }

int RewardCoins() { return NetworkListener::SHARE_COINS; }

Zelk::WideString ShareCaption(const char* id)
{
    Zelk::WideString caption = Text(id);
    SubstituteNumber(caption, "coins", RewardCoins());
    return caption;
}

} // namespace


// Starts with a dummy Twitter service until SetTwitterService supplies another; BuildButtons asks
// whichever is set whether it is available.
GameStateShare::GameStateShare() : m_twitter(new ::DummyTwitterService())
{
    if (::FaceBook* social = Social()) social->AddObserver(this);
    m_twitter->SetListener(this);
}

// Both services hold a pointer to this screen, so it is withdrawn here; a late callback would
// otherwise reach a destroyed object.
GameStateShare::~GameStateShare()
{
    if (::FaceBook* social = Social()) social->RemoveObserver(this);
    if (m_twitter) m_twitter->SetListener(nullptr);
}

void GameStateShare::SetTwitterService(const Zelk::SmartPtr<::TwitterServiceBase>& service)
{
    // The old service is detached before it is replaced, so its late results no longer arrive
    // here. Buttons already built stay as they are until the next build.
    if (m_twitter) m_twitter->SetListener(nullptr);
    m_twitter = service;
    if (m_twitter) m_twitter->SetListener(this);
}

void GameStateShare::OnEnter(ScreenHost* host, Machine& machine, const int& previous)
{
    // The base builds the buttons during this call, before m_kind and m_item are set below, so
    // BuildButtons must not depend on either.
    GameStatePopup::OnEnter(host, machine, previous);
    // The social service may have come up after this screen was made.
    if (::FaceBook* social = Social()) social->AddObserver(this);
    if (previous == SCREEN_BUY_OK) {
        m_kind = SHARE_ITEM;
        int type = 0;
        std::string id;
        // Emptied first, so that an item from an earlier visit is not shared when the purchase
        // cannot be found.
        m_item = Zelk::SmartPtr<Logic::DbItem>();
        if (PurchasedItem(machine, type, id))
            m_item = Logic::StoreManager::Instance()->GetItem(type, id);
    } else if (previous == SCREEN_LEVEL_UP) {
        m_kind = SHARE_LEVEL_UP;
    }
}

Zelk::WideString GameStateShare::GetTitle() { return Text("IDS_POPUP_SHARE_TITLE"); }

Zelk::WideString GameStateShare::GetMessage() { return Text("IDS_POPUP_SHARE_TEXT"); }

void GameStateShare::BuildButtons(ZelkExt::UIPanel* panel)
{
    m_socialButton = StoreScreen::MakeButton(UiFileConstants::BUTTON_BLUE, UiFileConstants::BUTTON_BLUE_PRESSED,
                                ShareCaption("IDS_LEVELUP_FACEBOOK_BUTTON"));
    m_socialButton->SetAlignment(ZelkExt::UIAlignment(2, 3), false);
    Attach(m_socialButton, StoreScreen::Callback(this, &GameStateShare::OnFacebookButton), true);
    // Null stands for "no Twitter button", both for the row below and for OnSendResult, so a
    // pointer from an earlier build must not remain.
    m_twitterButton = nullptr;
    if (m_twitter && m_twitter->IsAvailable()) {
        m_twitterButton = StoreScreen::MakeButton(UiFileConstants::BUTTON_BLUE, UiFileConstants::BUTTON_BLUE_PRESSED,
                                     ShareCaption("IDS_LEVELUP_TWITTER_BUTTON"));
        m_twitterButton->SetAlignment(ZelkExt::UIAlignment(2, 3), false);
        Attach(m_twitterButton, StoreScreen::Callback(this, &GameStateShare::OnTwitterButton), true);
    }
    ZelkExt::UIXImageLabelButton* back =
        StoreScreen::MakeButton(UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED, Text("IDS_BUTTON_BACK"));
    back->SetAlignment(ZelkExt::UIAlignment(2, 1), false);
    // The type is named because RequestClose belongs to the base while this is a GameStateShare,
    // so the two arguments would not lead to one type.
    Attach(back, StoreScreen::Callback<GameStatePopup>(this, &GameStatePopup::RequestClose), true);

    ZelkExt::UIList* row = MakeList(ZelkExt::UIList::HORIZONTAL, back->GetHeight() / 2);
    row->AddChild(m_socialButton);
    if (m_twitterButton) row->AddChild(m_twitterButton);
    row->AddChild(back);
    panel->AddChild(row);
}

// The pressed image doubles as the disabled look. Service callbacks can arrive before a button was
// ever built, hence the null test.
void GameStateShare::EnableSocialButton(bool enabled)
{
    if (!m_socialButton) return;
    m_socialButton->SetImage(enabled ? UiFileConstants::BUTTON_BLUE : UiFileConstants::BUTTON_BLUE_PRESSED);
    m_socialButton->SetEnabled(enabled);
}

void GameStateShare::ShareOnFacebookByKind()
{
    if (m_kind == SHARE_ITEM) ShareItemOnFacebook();
    else if (m_kind == SHARE_LEVEL_UP) ShareLevelUpOnFacebook();
}

void GameStateShare::ShareOnTwitterByKind()
{
    if (m_kind == SHARE_ITEM) ShareItemOnTwitter();
    else if (m_kind == SHARE_LEVEL_UP) ShareLevelUpOnTwitter();
}

void GameStateShare::OnFacebookButton()
{
    // Disabled before anything else, so a second tap cannot start another login or publish while
    // the first is under way.
    EnableSocialButton(false);
    Io::AnalyticsManager::LogEvent("share", "type", "facebook");
    ::FaceBook* social = Social();
    if (social && social->IsLoggedIn()) {
        ShareOnFacebookByKind();
        return;
    }
    // Set before the login starts, because OnLoginChanged ignores calls while it is false; the
    // direct call below relies on it too.
    m_socialPending = true;
    if (social) social->Login(true, 0);
    else OnLoginChanged(false); // no service: the button comes back
}

void GameStateShare::OnLoginChanged(bool loggedIn)
{
    // Login changes this screen did not ask for are ignored. The flag is cleared before sharing,
    // so a repeated notice does not publish twice.
    if (!m_socialPending) return;
    m_socialPending = false;
    if (loggedIn) ShareOnFacebookByKind();
    else EnableSocialButton(true);
}

void GameStateShare::OnActionPublished(const char* actionId)
{
    // A null id counts as a failed publish and allows another try; after a success the button
    // stays disabled.
    if (!actionId) EnableSocialButton(true);
}

void GameStateShare::Publish(const char* action, const char* object, const char* type, const Zelk::WideString& title,
                             const Zelk::WideString& description, const char* imageId, const char* addressId)
{
    ::FaceBook* social = Social();
    if (!social) {
        EnableSocialButton(true);
        return;
    }
    // The texts go in URL-encoded, so a "$(" inside them is never taken
    // for a placeholder.
    Zelk::WideString address = Text(addressId);
    // A null app id goes in as an empty text.
    SubstituteText(address, "app-id", FacebookProvider::GetAppId() ? FacebookProvider::GetAppId() : "");
    SubstituteText(address, "type", type);
    SubstituteText(address, "title", ZelkExt::UrlEncode(Utf8(title)));
    SubstituteText(address, "description", ZelkExt::UrlEncode(Utf8(description)));
    SubstituteText(address, "image", ZelkExt::UrlEncode(Utf8(Text(imageId))));
    ::FaceBook::Parameters parameters;
    // The object's name is the key: a level-up sends the pair of "level" and the completed
    // address.
    parameters.push_back(std::make_pair(std::string(object), Utf8(address)));
    social->PublishAction(action, object, parameters);
}

void GameStateShare::ShareLevelUpOnFacebook()
{
    // Truncated once and used in both texts, so the title and the description name the same level.
    const int level = static_cast<int>(Collectible(LEVEL));
    Zelk::WideString title = Text("IDS_LEVELUP_FACEBOOK_ACTION_TITLE");
    SubstituteNumber(title, "level", level);
    Zelk::WideString description = Text("IDS_LEVELUP_FACEBOOK_ACTION_DESCRIPTION");
    SubstituteNumber(description, "level", level);
    Publish("me/tarnwick:reach", "level", "tarnwick:level", title, description, "IDS_LEVELUP_FACEBOOK_ACTION_IMAGE",
            "IDS_LEVELUP_FACEBOOK_ACTION_URL");
}

void GameStateShare::ShareItemOnFacebook()
{
    // Without a known item there is nothing to share: the button comes back.
    if (!m_item) {
        EnableSocialButton(true);
        return;
    }
    Publish("me/tarnwick:buy", "item", "tarnwick:item", m_item->GetLocalizedName(),
            m_item->GetLocalizedDescription(), "IDS_STORE_SHARE_FACEBOOK_ACTION_IMAGE",
            "IDS_STORE_SHARE_FACEBOOK_ACTION_URL");
}

void GameStateShare::Tweet(Zelk::WideString message)
{
    // The caller has already filled in the level or item; only the download address is left.
    SubstituteText(message, "url", Utf8(Text("IDS_DOWNLOAD_URL")));
    if (m_twitter) m_twitter->Send(Utf8(message));
    // Logged without waiting for the outcome, so this counts attempts; successes are reported in
    // OnSendResult.
    Io::AnalyticsManager::LogEvent("share", "type", "twitter");
}

void GameStateShare::OnTwitterButton() { ShareOnTwitterByKind(); }

void GameStateShare::ShareLevelUpOnTwitter()
{
    Zelk::WideString message = Text("IDS_LEVELUP_TWITTER_MESSAGE");
    SubstituteNumber(message, "level", static_cast<int>(Collectible(LEVEL)));
    Tweet(message);
}

void GameStateShare::ShareItemOnTwitter()
{
    // Nothing to undo here, unlike on the Facebook path: the Twitter button is disabled only after
    // a successful send.
    if (!m_item) return;
    Zelk::WideString message = Text("IDS_STORE_SHARE_TWITTER_MESSAGE");
    SubstituteText(message, "item", Utf8(Text(Utf8(m_item->GetLocalizedName()).c_str())));
    Tweet(message);
}

void GameStateShare::OnSendResult(bool success)
{
    // A failed send leaves the button enabled, so the player can try again.
    if (!success) return;
    if (NetworkListener* network = NetworkListener::Instance()) network->OnTwitterShareSuccess();
    if (m_twitterButton) {
        m_twitterButton->SetEnabled(false);
        m_twitterButton->SetImage(UiFileConstants::BUTTON_BLUE_PRESSED);
    }
}

} // namespace Skirmer
