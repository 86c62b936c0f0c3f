#pragma once
// Creates and configures the advert, content-unit, rewards, video-ad and
// store services and holds them for the game; keeps the banner on the ad
// unit for the screen that shows it and the display's width, keeps the
// ads-disabled setting, collects offer-wall points until a screen shows
// them, and turns the rewards service's gem total into granted gems.
// Service ids and keys are settings under SERVICES_BRANCH, empty by default.
#include <string>

#include "pellux/math/Vector2.h"
#include "pellux/patterns/Singleton.h"
#include "zelk_ext/monetization/Mopub.h"
#include "zelk_ext/monetization/Tapjoy.h"

namespace ZelkExt {
class AdColony;
class Chartboost;
class InAppStore;
class Playhaven;
class PocketChange;
}

namespace Skirmer {
namespace Io {

class MonetizationManager : public Pellux::Patterns::Singleton<MonetizationManager>,
                            public ZelkExt::Tapjoy::TapjoyObserver {
public:
    static const char* const SERVICES_BRANCH;
    // Displays wider than this get the large banner units.
    static const int SMALL_DISPLAY_WIDTH = 640;
    enum AdUnitIndex { UNIT_0_LARGE = 0, UNIT_0_SMALL = 1, UNIT_1_SMALL = 2, UNIT_1_LARGE = 3, UNIT_COUNT = 4 };

    // Credits granted gems to the player; the network listener is the one
    // receiver while it lives.
    class GemReceiver {
    public:
        virtual ~GemReceiver() {}
        virtual void GrantGems(const std::string& sku, int amount) = 0;
    };

    // The services and the display width the manager works with.
    struct Services {
        ZelkExt::Chartboost* interstitial = nullptr;
        ZelkExt::Playhaven* content = nullptr;
        ZelkExt::Mopub* banner = nullptr;
        ZelkExt::Tapjoy* offerWall = nullptr;
        ZelkExt::InAppStore* store = nullptr;
        ZelkExt::PocketChange* rewards = nullptr;
        ZelkExt::AdColony* video = nullptr;
        int displayWidth = 0;
    };

    // The services of this platform, the width of the application's display.
    MonetizationManager();
    // Given services (tests): configured as InitServices does, never released.
    explicit MonetizationManager(const Services& services);
    ~MonetizationManager() override;

    void OnFocusChanged(bool focused);
    // The game has started: from now on a regained focus asks for points.
    void EnableOfferWallRefresh() { m_gameStarted = true; }
    bool IsOfferWallRefreshEnabled() const { return m_gameStarted; }

    Pellux::Math::Vector2<float> GetBannerSize() const;
    void SetBannerPlacement(int placement);
    int GetBannerPlacement() const { return m_bannerPlacement; }
    bool AdsEnabled() const;
    bool CanShowAds() const { return m_services.banner && AdsEnabled(); }
    // The new ads-enabled state; writes and saves the settings on a change.
    void DisableAds(bool enabled);
    // Grants the rise of the rewards service's "Gems" total since the last
    // grant through the gem receiver; the stored total and the gems are
    // saved together (only the total without a receiver).
    void GrantPocketChangeGems();
    void SetGemReceiver(GemReceiver* receiver) { m_gemReceiver = receiver; }
    GemReceiver* GetGemReceiver() const { return m_gemReceiver; }

    // The ad unit of a placement at the display width.
    static const ZelkExt::Mopub::AdUnit& GetAdUnit(int placement, int displayWidth);

    // Asks the content service for the advert of a placement a screen names
    // as it opens ("map", "stage_cleared", ...); nothing without a manager or
    // a content service.
    static void ShowPlacement(const char* placement);

    ZelkExt::Chartboost* GetInterstitials() const { return m_services.interstitial; }
    ZelkExt::Playhaven* GetContentUnits() const { return m_services.content; }
    ZelkExt::Mopub* GetBanner() const { return m_services.banner; }
    ZelkExt::Tapjoy* GetOfferWall() const { return m_services.offerWall; }
    ZelkExt::InAppStore* GetStore() const { return m_services.store; }
    ZelkExt::PocketChange* GetRewards() const { return m_services.rewards; }
    ZelkExt::AdColony* GetVideoAds() const { return m_services.video; }

    // Points the offer wall reported that no screen has shown yet; a screen
    // that shows them sets them back to 0.
    int m_pendingOfferWallPoints;

    void OnPointsEarned(int points) override { m_pendingOfferWallPoints += points; }
    void OnOffersClosed() override;
    void OnPointsSpent(int, int) override {}
    void OnPointsRequestFailed() override {}
    void OnPointsAwarded(int) override {}

private:
    void InitServices();

    Services m_services;
    bool m_ownsServices;
    bool m_gameStarted;
    int m_bannerPlacement;
    GemReceiver* m_gemReceiver = nullptr;
};

} // namespace Io
} // namespace Skirmer
