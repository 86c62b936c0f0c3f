/*
 * Answers the loading state's advert questions and passes its requests to three services. The
 * monetization manager decides whether adverts are allowed when it exists; otherwise the settings
 * in the registry do. Content units, interstitials and the banner each go to their own service,
 * and no state is kept here.
 */
#include "skirmer/app_states/StartupAdverts.h"

#include <string>

#include "skirmer/common/RegistryConstants.h"
#include "skirmer/io/MonetizationManager.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/monetization/Chartboost.h"
#include "zelk_ext/monetization/Mopub.h"
#include "zelk_ext/monetization/Playhaven.h"

namespace Skirmer {

bool StartupAdverts::AdsEnabled()
{
    if (Io::MonetizationManager* monetization = Io::MonetizationManager::Instance())
        return monetization->AdsEnabled();
    // Starts as false, so without a registry adverts count as enabled. The stored flag means
    // disabled, hence the negation on return.
    bool disabled = false;
    if (Zelk::g_registry) {
        const std::string key = std::string(RegistryConstants::BRANCH_SETTINGS) + "/" + RegistryConstants::KEY_ADS_DISABLED;
        Zelk::g_registry->GetBool(key.c_str(), &disabled);
    }
    return !disabled;
}

bool StartupAdverts::CanShowAds()
{
    if (Io::MonetizationManager* monetization = Io::MonetizationManager::Instance())
        return monetization->CanShowAds();
    // With no manager, adverts need both a banner service and settings that allow them; AdsEnabled
    // then takes its registry path.
    return ZelkExt::Mopub::GetInstance() && AdsEnabled();
}

void StartupAdverts::PrepareBanner()
{
    if (ZelkExt::Mopub* banner = ZelkExt::Mopub::GetInstance()) {
        banner->ShowBanner();
        // Hiding follows showing at once, so the banner is requested now but not left on view
        // during loading.
        banner->SetBannerVisible(0);
    }
}

void StartupAdverts::ShowContent(const char* placement) { ZelkExt::Playhaven::GetInstance()->ShowContent(placement); }

// The service's own state number is returned unchanged, so the caller must interpret that
// service's values.
int StartupAdverts::GetContentState() { return ZelkExt::Playhaven::GetInstance()->GetContentState(); }

void StartupAdverts::CancelContent() { ZelkExt::Playhaven::GetInstance()->CancelContent(); }

void StartupAdverts::ShowInterstitial() { ZelkExt::Chartboost::GetInstance()->ShowInterstitial(); }

int StartupAdverts::GetInterstitialState() { return ZelkExt::Chartboost::GetInstance()->GetInterstitialState(); }

void StartupAdverts::CancelInterstitial() { ZelkExt::Chartboost::GetInstance()->CancelInterstitial(); }

} // namespace Skirmer
