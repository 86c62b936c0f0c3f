#pragma once
// The game's one observer of the social, offer-wall, content-unit and
// video-ad services. It turns what they report into the player's collection
// items (experience, energy, coins, gems), turns gift requests from friends
// into received energy packs with a notice, and logs shares and invites.
// Every grant is written at once and saved once.
#include <cstddef>
#include <string>

#include "pellux/patterns/Singleton.h"
#include "skirmer/common/Collectibles.h"
#include "skirmer/io/MonetizationManager.h"
#include "zelk_ext/monetization/AdColony.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/monetization/Tapjoy.h"
#include "zelk_ext/network/FaceBook.h"

namespace Skirmer {

class NetworkListener : public Pellux::Patterns::Singleton<NetworkListener>,
                        public FaceBook::Observer,
                        public ZelkExt::Tapjoy::TapjoyObserver,
                        public ZelkExt::Playhaven::PlayhavenObserver,
                        public ZelkExt::AdColony::AdColonyObserver,
                        public Io::MonetizationManager::GemReceiver {
public:
    // Collection items.
    enum Collectible { EXPERIENCE = CI_XP, ENERGY = CI_ENERGY, COINS = CI_COINS, GEMS = CI_GEMS };

    static const int SHARE_COINS = 100;
    static const int INVITE_ENERGY = 1;
    // A gift parameter carries 1 to this many packs; anything else spoils the
    // whole request.
    static const int MAX_PACKS_PER_GIFT = 5;
    // Longer request ids are refused.
    static const size_t MAX_REQUEST_ID = 64;
    static const char* const GIFT_ICON;
    // Ids of the gift requests credited so far, as bool keys.
    static const char* const CREDITED_BRANCH;

    // The services observed; a null one is not observed.
    struct Services {
        FaceBook* social = nullptr;
        ZelkExt::Tapjoy* offerWall = nullptr;
        ZelkExt::Playhaven* content = nullptr;
        ZelkExt::AdColony* video = nullptr;
    };

    // Observes the social provider's service and the monetization manager's.
    // Either way the listener receives the monetization manager's gems.
    NetworkListener();
    explicit NetworkListener(const Services& services);
    ~NetworkListener() override;

    // Adds amount to the collection item and saves the progress; energy
    // stays within the progress manager's maximum.
    void AddCollectible(int index, int amount);
    void GrantGems(const std::string& sku, int amount) override;
    void OnTwitterShareSuccess();
    void OnSmsInviteSuccess();
    void OnEmailInviteSuccess();

    // Social service.
    void OnLoginChanged(bool loggedIn) override;
    void OnFeedPosted(const char* postId) override;
    void OnActionPublished(const char* actionId) override;
    void OnRequestSent(const char* requestId) override;
    // Credits the energy packs of a valid request addressed to this player,
    // once per request id; shows a notice per pack and retires the request.
    // The gifts branch is saved after every request, credited or not.
    void OnRequestReceived(const FaceBook::Request& request) override;

    // Offer wall.
    void OnPointsEarned(int points) override;
    void OnOffersClosed() override {}
    void OnPointsSpent(int, int) override {}
    void OnPointsRequestFailed() override {}
    void OnPointsAwarded(int) override {}

    // Content units.
    void OnPurchaseUnlocked(const std::string&) override {}
    void OnRewardUnlocked(const std::string& reward, int quantity) override;

    // Video ads.
    void OnVirtualCurrencyAwarded(int zoneSlot, const std::string& currencyName, int amount) override;
    void OnVideoStarted(int) override {}
    void OnVideoFinished(int) override {}
    void OnVideoFailed(int) override {}
    void OnVideoAvailable(const std::string&) override {}
    void OnVideoUnavailable(const std::string&) override {}

private:
    // Credits the request's packs; true when it was credited.
    bool CreditRequest(const FaceBook::Request& request);

    Services m_services;
};

} // namespace Skirmer
