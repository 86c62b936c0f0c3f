/*
 * Receives callbacks from several outside services and turns them into registry writes. Rewards go
 * through AddCollectible, which raises one item's amount and saves the progress. Gift requests
 * take a separate path: CreditRequest checks and records them, then OnRequestReceived saves the
 * gifts branch and has a credited request deleted. The constructor registers with each service
 * present and the destructor withdraws from the same ones, so those services must outlive the
 * listener.
 */
#include "skirmer/managers/NetworkListener.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "skirmer/common/FacebookProvider.h"
#include "skirmer/common/GiftsConstants.h"
#include "skirmer/common/ProgressConstants.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/common/RegistryPath.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/managers/EventNotifier.h"
#include "skirmer/ui/NotificationBanner.h"
#include "zelk/base/Registry.h"

namespace Skirmer {

const char* const NetworkListener::GIFT_ICON = "ui/game/hud/icon_gift.png@linear";
const char* const NetworkListener::CREDITED_BRANCH = "/gifts/credited";

namespace {

// A pack count written in decimal, 1 to the maximum; -1 for anything else.
int ParsePackCount(const std::string& text)
{
    // At most three digits reach atoi, which keeps the result well within an int. "005" gives 5,
    // while "0", "6", "+3" and an empty text give -1.
    if (text.empty() || text.size() > 3) return -1;
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    int count = std::atoi(text.c_str());
    return count >= 1 && count <= NetworkListener::MAX_PACKS_PER_GIFT ? count : -1;
}

// UTF-8 names are shown as they are; each byte becomes one character.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

void SaveProgress()
{
    // Without a save manager the grant stays in the registry alone.
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveProgress();
}

} // namespace

// The lambda runs before the delegated constructor and collects the services that exist at that
// moment. Without a monetization manager only the social one can be set.
NetworkListener::NetworkListener() : NetworkListener([] {
    Services services;
    services.social = FacebookProvider::Get();
    if (Io::MonetizationManager* monetization = Io::MonetizationManager::Instance()) {
        services.offerWall = monetization->GetOfferWall();
        services.content = monetization->GetContentUnits();
        services.video = monetization->GetVideoAds();
    }
    return services;
}())
{
}

NetworkListener::NetworkListener(const Services& services) : m_services(services)
{
    // The instance pointer is set before any service can call back.
    s_pInstance = this;
    if (m_services.social) m_services.social->AddObserver(this);
    if (m_services.offerWall) m_services.offerWall->AddObserver(this);
    if (m_services.content) m_services.content->AddObserver(this);
    if (m_services.video) m_services.video->AddObserver(this);
    if (Io::MonetizationManager* monetization = Io::MonetizationManager::Instance())
        monetization->SetGemReceiver(this);
}

NetworkListener::~NetworkListener()
{
    if (m_services.social) m_services.social->RemoveObserver(this);
    if (m_services.offerWall) m_services.offerWall->RemoveObserver(this);
    if (m_services.content) m_services.content->RemoveObserver(this);
    if (m_services.video) m_services.video->RemoveObserver(this);
    Io::MonetizationManager* monetization = Io::MonetizationManager::Instance();
    // Another receiver may have taken this place in the meantime, and clearing it unconditionally
    // would cut that one off.
    if (monetization && monetization->GetGemReceiver() == this) monetization->SetGemReceiver(nullptr);
}

void NetworkListener::AddCollectible(int index, int amount)
{
    const std::string path =
        RegistryPath::Join(ProgressConstants::BRANCH_INVENTORY_COLLECTIBLE, std::to_string(index));
    // Without a usable path or a registry the grant is dropped and nothing is saved.
    if (path.empty() || !Zelk::g_registry) return;
    // Starting from zero lets an item that has no key yet count up from nothing.
    float value = 0.0f;
    Zelk::g_registry->GetFloat(path.c_str(), &value);
    value += static_cast<float>(amount);
    if (index == ENERGY) {
        // Only energy has a ceiling: with 9 held, a maximum of 10 and an amount of 3, the sum 12
        // is cut to 10. Without a progress manager the sum is stored uncut.
        if (Io::ProgressManager* progress = Io::ProgressManager::Instance())
            if (value > progress->GetEnergyMax()) value = progress->GetEnergyMax();
    }
    // Through the registry, so the progress manager and its observers hear of it.
    Zelk::g_registry->SetFloat(path.c_str(), value);
    SaveProgress();
}

void NetworkListener::GrantGems(const std::string& sku, int amount)
{
    // The amount alone decides the grant; the sku serves only the log entry.
    AddCollectible(GEMS, amount);
    Io::AnalyticsManager::LogEvent("pocketchange_purchase", "sku", sku.c_str());
}

void NetworkListener::OnTwitterShareSuccess()
{
    AddCollectible(COINS, SHARE_COINS);
    Io::AnalyticsManager::LogEvent("share_success", "type", "twitter");
}

void NetworkListener::OnSmsInviteSuccess()
{
    AddCollectible(ENERGY, INVITE_ENERGY);
    Io::AnalyticsManager::LogEvent("invite_success", "type", "sms");
}

void NetworkListener::OnEmailInviteSuccess()
{
    AddCollectible(ENERGY, INVITE_ENERGY);
    Io::AnalyticsManager::LogEvent("invite_success", "type", "email");
}

void NetworkListener::OnLoginChanged(bool loggedIn)
{
    // Waiting requests are asked for at login; a logout needs nothing.
    if (loggedIn && m_services.social) m_services.social->FetchRequests();
}

void NetworkListener::OnFeedPosted(const char* postId)
{
    (void)postId;
    AddCollectible(COINS, SHARE_COINS);
    Io::AnalyticsManager::LogEvent("share_success", "type", "facebook");
}

void NetworkListener::OnActionPublished(const char* actionId)
{
    // A null id earns neither coins nor a log entry.
    if (!actionId) return;
    AddCollectible(COINS, SHARE_COINS);
    Io::AnalyticsManager::LogEvent("share_success", "type", "facebook");
}

void NetworkListener::OnRequestSent(const char* requestId)
{
    (void)requestId;
    AddCollectible(ENERGY, INVITE_ENERGY);
    Io::AnalyticsManager::LogEvent("invite_success", "type", "facebook");
}

void NetworkListener::OnRequestReceived(const FaceBook::Request& request)
{
    // The order matters. Crediting puts the packs and the request's mark in the registry, the save
    // writes both, and the deletion comes last. Were the request deleted first and the game
    // stopped before the save, the gift would be lost; this way a second delivery merely meets the
    // mark.
    const bool credited = CreditRequest(request);
    // The gifts branch is saved whatever the request brought.
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveGifts();
    // The social service is not null here, since CreditRequest returns false without one.
    if (credited) m_services.social->DeleteRequest(request.id);
}

bool NetworkListener::CreditRequest(const FaceBook::Request& request)
{
    if (!m_services.social || !Zelk::g_registry) return false;
    // Only a request the network vouches for, addressed to this player and
    // not credited before, is worth anything.
    const std::string me = m_services.social->GetUserId();
    // An empty user id is refused explicitly, because a request with an empty recipient would
    // otherwise compare equal to it.
    if (!request.valid || me.empty() || request.toId != me || request.id.size() > MAX_REQUEST_ID) return false;
    // Credited ids are kept in the gifts branch and saved with the packs, so
    // a request the service delivers again, in this run or a later one, is
    // worth nothing. An id that is not one path component is refused.
    const std::string credited = RegistryPath::Join(CREDITED_BRANCH, request.id);
    if (credited.empty()) return false;
    bool done = false;
    if (Zelk::g_registry->GetBool(credited.c_str(), &done) && done) return false;

    // The counts are gathered before anything is written, so a bad one late in the list leaves no
    // partial credit: "2" followed by "9" grants nothing.
    std::vector<int> packs;
    for (const auto& parameter : request.data) {
        if (parameter.first != GiftsConstants::ENERGY_PACK) continue;
        int count = ParsePackCount(parameter.second);
        if (count < 0) return false; // a spoiled request grants nothing at all
        packs.push_back(count);
    }
    // A request without an energy pack is not marked as credited, and so is not deleted either.
    if (packs.empty()) return false;

    const std::string received = std::string(RegistryConstants::BRANCH_GIFTS) + RegistryConstants::BRANCH_DELIMITER +
                                 RegistryConstants::BRANCH_GIFTS_RECEIVED;
    const std::string path = RegistryPath::Join(received.c_str(), GiftsConstants::ENERGY_PACK);
    // Each parameter adds to the stored figure and raises one notice, whatever its count. With 3
    // stored, counts of 2 and 5 give 5 and then 10, with two notices.
    for (int count : packs) {
        int32_t stored = 0;
        Zelk::g_registry->GetInt(path.c_str(), &stored);
        // A negative stored figure counts as zero, so it cannot eat into the gift.
        if (stored < 0) stored = 0;
        Zelk::g_registry->SetInt(path.c_str(), stored + count);
        if (EventNotifier* notifier = EventNotifier::Instance())
            notifier->Notify(Zelk::SmartPtr<Ui::Notification::NotificationData>(
                new Ui::Notification::FacebookNotificationData(GIFT_ICON, Widen(GiftsConstants::ENERGY_PACK),
                                                               Widen(request.fromName))));
    }
    // One mark covers all the request's packs, and it is set only after they are in the registry;
    // the next delivery of this id stops at the check above.
    Zelk::g_registry->SetBool(credited.c_str(), true);
    return true;
}

void NetworkListener::OnPointsEarned(int points)
{
    // Points become gems one for one. The same number is then spent on the wall, so that points
    // already paid out do not remain in its balance.
    AddCollectible(GEMS, points);
    if (m_services.offerWall) m_services.offerWall->SpendPoints(points);
}

void NetworkListener::OnRewardUnlocked(const std::string& reward, int quantity)
{
    struct Reward {
        const char* name;
        int collectible;
    };
    // Names must match exactly, case included. An unlisted reward such as "Gems" leaves the loop
    // without a grant.
    static const Reward REWARDS[] = {{"gems", GEMS}, {"coins", COINS}, {"energy", ENERGY}, {"xp", EXPERIENCE}};
    for (const Reward& r : REWARDS)
        if (reward == r.name) {
            AddCollectible(r.collectible, quantity);
            return;
        }
}

void NetworkListener::OnVirtualCurrencyAwarded(int zoneSlot, const std::string& currencyName, int amount)
{
    (void)zoneSlot;
    // Only these two exact spellings pay gems; any other currency name, an empty one included,
    // pays coins.
    AddCollectible(currencyName == "Gems" || currencyName == "Gem" ? GEMS : COINS, amount);
}

} // namespace Skirmer
