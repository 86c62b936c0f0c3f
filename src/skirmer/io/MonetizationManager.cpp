/*
 * Starts the monetization services from registry settings and then stands between them and the
 * game. Both constructors fill m_services, publish the instance and end in InitServices, which
 * loads the ad unit ids before it creates the banner from them. A null service pointer means that
 * the feature is absent, and the methods test for it before each use. The ads-disabled flag and
 * the last gem total live in the registry, not in members, so they are read afresh on each call.
 */
#include "skirmer/io/MonetizationManager.h"

#include <string>

#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/ProgressConstants.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/io/SaveManager.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/base/Registry.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/monetization/AdColony.h"
#include "zelk_ext/monetization/Chartboost.h"
#include "zelk_ext/monetization/InAppStore.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/monetization/PocketChange.h"

namespace Skirmer {
namespace Io {

const char* const MonetizationManager::SERVICES_BRANCH = "/configuration/services";

namespace {

const char* const POCKET_CHANGE_GEMS = "Gems";

// The banner units: their ids are settings; sizes are the networks' own.
const char* const UNIT_KEYS[MonetizationManager::UNIT_COUNT] = {
    "banner-unit-0-large", "banner-unit-0-small", "banner-unit-1-small", "banner-unit-1-large"};
// These strings own the text that the id pointers in s_units point into; after a change to one of
// them its unit's pointer must be set again.
std::string s_unitIds[MonetizationManager::UNIT_COUNT];
ZelkExt::Mopub::AdUnit s_units[MonetizationManager::UNIT_COUNT] = {
    {"", 768, 90}, {"", 320, 50}, {"", 320, 50}, {"", 768, 90}};

// A service setting; empty when it is not set. Never logged.
std::string Setting(const char* key)
{
    const std::string path = std::string(MonetizationManager::SERVICES_BRANCH) + "/" + key;
    const char* value = nullptr;
    if (Zelk::g_registry && Zelk::g_registry->GetString(path.c_str(), &value) && value) return value;
    return std::string();
}

// Fills tables shared by the whole file, so each manager that is constructed reloads the ids for
// every holder of a unit reference.
void LoadAdUnitIds()
{
    for (int i = 0; i < MonetizationManager::UNIT_COUNT; ++i) {
        s_unitIds[i] = Setting(UNIT_KEYS[i]);
        s_units[i].id = s_unitIds[i].c_str();
    }
}

// Gives 0 when the application, its display or the surface is missing, and GetAdUnit then picks
// the small units.
int DisplayWidth()
{
    Zelk::AbstractApp* app = Zelk::AbstractApp::s_application;
    Zelk::Display* display = app ? app->GetDisplay() : nullptr;
    Zelk::Surface* surface = display ? display->m_surface.Get() : nullptr;
    return surface ? surface->GetWidth() : 0;
}

std::string SettingsPath(const char* key)
{
    return std::string(RegistryConstants::BRANCH_SETTINGS) + RegistryConstants::BRANCH_DELIMITER + key;
}

} // namespace

MonetizationManager::MonetizationManager()
    : m_pendingOfferWallPoints(0), m_ownsServices(true), m_gameStarted(false), m_bannerPlacement(0)
{
    s_pInstance = this;
    m_services.interstitial = ZelkExt::Chartboost::GetInstance();
    m_services.content = ZelkExt::Playhaven::GetInstance();
    m_services.banner = ZelkExt::Mopub::GetInstance();
    m_services.rewards = ZelkExt::PocketChange::GetInstance();
    m_services.store = ZelkExt::InAppStore::Create();
    m_services.video = ZelkExt::AdColony::GetInstance();
    // The width is taken once, here; ad unit and banner size go by this value for the manager's
    // whole life.
    m_services.displayWidth = DisplayWidth();
    InitServices();
}

// Copies the struct but does not own what its pointers refer to. A given offer wall must outlive
// the manager, because the destructor still calls it.
MonetizationManager::MonetizationManager(const Services& services)
    : m_pendingOfferWallPoints(0), m_services(services), m_ownsServices(false), m_gameStarted(false),
      m_bannerPlacement(0)
{
    s_pInstance = this;
    InitServices();
}

MonetizationManager::~MonetizationManager()
{
    // Comes before the ownership test because InitServices registers this object with given
    // services too; without it the offer wall would be left with a pointer to a destroyed
    // observer.
    if (m_services.offerWall) m_services.offerWall->RemoveObserver(this);
    if (!m_ownsServices) return;
    // The rewards and video-ad services stay: the network listener, made
    // after this manager, may still observe the video ads.
    ZelkExt::Chartboost::Release();
    ZelkExt::Playhaven::Release();
    ZelkExt::Mopub::Release();
    if (m_services.offerWall) ZelkExt::Tapjoy::Release();
    ZelkExt::InAppStore::Release(m_services.store);
}

void MonetizationManager::InitServices()
{
    // Has to come first: CreateBanner below is handed a unit whose id is set here.
    LoadAdUnitIds();
    if (m_services.interstitial)
        m_services.interstitial->Start(Setting("interstitial-app-id").c_str(),
                                       Setting("interstitial-signature").c_str());
    if (m_services.content) m_services.content->Start(Setting("content-token").c_str(), Setting("content-secret").c_str());
    if (m_services.banner) m_services.banner->CreateBanner(GetAdUnit(0, m_services.displayWidth), 0);
    // Matches the unit just created, so a later SetBannerPlacement(0) has nothing to change.
    m_bannerPlacement = 0;
    if (m_services.rewards) m_services.rewards->Start(Setting("rewards-app-key").c_str());
    if (m_services.store) m_services.store->Initialize(Setting("store-public-key"), 0);
    if (m_services.video) {
        m_services.video->Start(Setting("video-app-id"));
        m_services.video->RegisterZone(0, Setting("video-zone-id"));
    }
    if (m_services.offerWall) m_services.offerWall->AddObserver(this);
}

// The limit itself counts as small: a width of 640 gets a small unit, 641 a large one. A placement
// other than 1 falls back to unit 0. The reference is into the static table, so it stays valid
// after the manager is gone.
const ZelkExt::Mopub::AdUnit& MonetizationManager::GetAdUnit(int placement, int displayWidth)
{
    const bool small = displayWidth <= SMALL_DISPLAY_WIDTH;
    if (placement == 1) return s_units[small ? UNIT_1_SMALL : UNIT_1_LARGE];
    return s_units[small ? UNIT_0_SMALL : UNIT_0_LARGE];
}

void MonetizationManager::OnFocusChanged(bool focused)
{
    // The interstitial and content-unit services of this layer take no
    // resume notice; only the offer wall is asked for its points.
    if (!focused) return;
    if (m_services.offerWall && m_gameStarted) m_services.offerWall->RequestPoints();
}

Pellux::Math::Vector2<float> MonetizationManager::GetBannerSize() const
{
    // The large size is fixed, while the small one is doubled and then follows the game scale: a
    // scale of 0.5 on both axes gives 320 by 50, a scale of 1 gives 640 by 100.
    if (m_services.displayWidth > SMALL_DISPLAY_WIDTH) return Pellux::Math::Vector2<float>(768.0f, 90.0f);
    const Pellux::Math::Vector2<float>& scale = ApplicationSettings::s_gameScaleVec;
    return Pellux::Math::Vector2<float>(320.0f * 2.0f * scale.x, 50.0f * 2.0f * scale.y);
}

void MonetizationManager::SetBannerPlacement(int placement)
{
    // Asking again for the current placement causes no new load. Without a banner service the
    // recorded placement stays at 0.
    if (!m_services.banner || placement == m_bannerPlacement) return;
    m_services.banner->ChangeAdUnit(GetAdUnit(placement, m_services.displayWidth), 0);
    m_bannerPlacement = placement;
    m_services.banner->LoadBanner();
}

bool MonetizationManager::AdsEnabled() const
{
    // Starts as false, so ads count as enabled when there is no registry.
    bool disabled = false;
    if (Zelk::g_registry) Zelk::g_registry->GetBool(SettingsPath(RegistryConstants::KEY_ADS_DISABLED).c_str(), &disabled);
    return !disabled;
}

// The argument is the wanted state of the ads, the reverse of what the key stores:
// DisableAds(false) writes true and hides the banner. DisableAds(true) writes false but does not
// show the banner again; that is left to the caller.
void MonetizationManager::DisableAds(bool enabled)
{
    if (AdsEnabled() == enabled || !Zelk::g_registry) return;
    Zelk::g_registry->SetBool(SettingsPath(RegistryConstants::KEY_ADS_DISABLED).c_str(), !enabled);
    if (SaveManager* saves = SaveManager::Instance()) saves->SaveSettings();
    if (!enabled && m_services.banner) m_services.banner->SetBannerVisible(0);
}

// The service reports a running total, so the grant is its difference from the stored one: with 20
// stored and a total of 30, 10 gems are granted and 30 is stored. A second call with the total
// still at 30 grants nothing.
void MonetizationManager::GrantPocketChangeGems()
{
    if (!m_services.rewards || !Zelk::g_registry) return;
    m_services.rewards->Update();
    const int total = m_services.rewards->GetRewardTotal(POCKET_CHANGE_GEMS);
    // Leaves before the registry is touched, so a total of 0 does not overwrite the stored one.
    if (total == 0) return;
    const std::string path = std::string(ProgressConstants::BRANCH_POCKET_CHANGE) + "/" + POCKET_CHANGE_GEMS;
    int32_t stored = 0;
    Zelk::g_registry->GetInt(path.c_str(), &stored);
    if (total == stored) return;
    // The new total goes in first, so the grant's one save holds both.
    Zelk::g_registry->SetInt(path.c_str(), total);
    if (m_gemReceiver)
        m_gemReceiver->GrantGems(POCKET_CHANGE_GEMS, total - stored);
    else if (SaveManager* saves = SaveManager::Instance())
        saves->SaveProgress();
}

void MonetizationManager::OnOffersClosed()
{
    // Does not wait for m_gameStarted as OnFocusChanged does, so closing the wall asks for points
    // even before the refresh is enabled.
    if (m_services.offerWall) m_services.offerWall->RequestPoints();
}

void MonetizationManager::ShowPlacement(const char* placement)
{
    MonetizationManager* manager = Instance();
    // The content pointer needs its own test, because a manager built from given services may have
    // none.
    if (manager && manager->GetContentUnits()) manager->GetContentUnits()->ShowPlacement(placement);
}

} // namespace Io
} // namespace Skirmer
