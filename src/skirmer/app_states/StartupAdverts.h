#pragma once
// The start-up advert services of the engine, for the loading state: the
// content-unit service for the "launch" placement, the interstitial service
// and the banner service. Adverts are enabled unless the settings switch
// them off ("/settings/ads-disabled").
#include "skirmer/app_states/AppStateLoad.h"

namespace Skirmer {

class StartupAdverts : public AppStateLoad::Adverts {
public:
    bool AdsEnabled() override;
    bool CanShowAds() override;
    void PrepareBanner() override;
    void ShowContent(const char* placement) override;
    int GetContentState() override;
    void CancelContent() override;
    void ShowInterstitial() override;
    int GetInterstitialState() override;
    void CancelInterstitial() override;
};

} // namespace Skirmer
