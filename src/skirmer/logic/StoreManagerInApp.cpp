// Cash packs through the platform's in-app store. A completion is honoured
// only for the product of the outstanding request, or once for a late one
// (the store charged for a purchase that had already been reported failed);
// a restore (or an "already purchased" answer) brings back only what lasts
// (adverts off), so a pack of coins or gems is never granted twice.
#include "skirmer/logic/StoreManager.h"

#include "skirmer/common/ConfigurationKeys.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/MonetizationManager.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/monetization/DoruvoriInAppStore.h"

namespace Skirmer {
namespace Logic {

namespace {

const char ITEM_ID[] = "item_id";

// The configured bound on a purchase's wait, when there is one that reads
// as an int of 1 to 120 seconds; otherwise the store's own stays.
void ApplyPurchaseWait()
{
    int32_t seconds = 0;
    if (!ConfigurationKeys::ReadInt(Zelk::g_registry.Get(), StoreManager::PURCHASE_WAIT_KEY, seconds)) return;
    ZelkExt::PurchaseSettings settings = ZelkExt::DoruvoriInAppStore::GetSettings();
    settings.answerWaitMs = static_cast<uint32_t>(seconds) * 1000u;
    ZelkExt::DoruvoriInAppStore::SetSettings(settings);
}

} // namespace

const char* const StoreManager::PURCHASE_WAIT_KEY = "purchase-wait";

int StoreManager::PurchaseCashPack(int category, const std::string& id)
{
    if (!m_inAppAvailable) return IAP_UNAVAILABLE;
    CashIap pack;
    if (!m_cashDb.GetCash(id, pack)) return FAILURE;
    ZelkExt::InAppStore* store = ZelkExt::InAppStore::GetInstance();
    if (!store) return IAP_UNAVAILABLE;
    // The store may have been made after this manager.
    store->AddObserver(this);
    m_registeredStore = store;
    DrawPrices(category, pack);
    m_purchasePending = true;
    m_pendingProduct = pack.GetBillingId();
    ApplyPurchaseWait();
    store->Purchase(pack.GetBillingId(), "1", nullptr);
    return IAP_ISSUED;
}

bool StoreManager::RestorePurchases()
{
    ZelkExt::InAppStore* store = ZelkExt::InAppStore::GetInstance();
    if (!store) return false;
    store->AddObserver(this);
    m_registeredStore = store;
    m_restoring = true;
    const bool result = store->RestorePurchases(false);
    m_restoring = false;
    return result;
}

bool StoreManager::AnswerMatches(const ZelkExt::InAppStore::TransactionInfo& info, CashIap& pack) const
{
    if (!m_cashDb.GetCashByBillingId(info.productId, pack)) return false;
    // The store delivers a late answer once, for a request it had left open.
    return m_restoring || info.late || (m_purchasePending && info.productId == m_pendingProduct);
}

void StoreManager::DisableAdsFor(const CashIap& pack)
{
    // Without the game's monetization manager adverts count as on.
    Io::MonetizationManager* monetization = Io::MonetizationManager::Instance();
    if (!pack.GetDisableAds() || (monetization && !monetization->AdsEnabled())) return;
    Io::AnalyticsManager::LogEvent("ads_removed");
    if (monetization) monetization->DisableAds(false);
}

void StoreManager::ReportPurchaseResolution(int resolution)
{
    ZelkExt::Playhaven::GetInstance()->ReportPurchaseResolution(resolution);
}

void StoreManager::OnPurchaseCompleted(const ZelkExt::InAppStore::TransactionInfo& info)
{
    CashIap pack;
    if (!AnswerMatches(info, pack)) return;
    if (m_restoring) {
        OnAlreadyPurchased(info);
        return;
    }
    const std::string id = pack.GetId();
    // A late answer belongs to an earlier request: the one outstanding, if
    // any, still waits for its own.
    if (!info.late) {
        m_purchasePending = false;
        m_pendingProduct.clear();
    }
    Io::AnalyticsManager::LogEvent("iap_purchase_completed", ITEM_ID, info.productId.c_str());
    GrantPack(pack, info.transactionId);
    Notify([&](StoreManagerObserver& o) { o.OnPurchaseResult(CASH, id, DONE); });
    Notify([&](StoreManagerObserver& o) { o.OnItemPurchased(CASH, id); });
    ReportPurchaseResolution(ZelkExt::Playhaven::RESOLUTION_COMPLETED);
}

void StoreManager::OnAlreadyPurchased(const ZelkExt::InAppStore::TransactionInfo& info)
{
    CashIap pack;
    if (!AnswerMatches(info, pack)) return;
    const std::string id = pack.GetId();
    if (!m_restoring && !info.late) {
        m_purchasePending = false;
        m_pendingProduct.clear();
    }
    DisableAdsFor(pack);
    Notify([&](StoreManagerObserver& o) { o.OnPurchaseResult(CASH, id, DONE); });
    ReportPurchaseResolution(ZelkExt::Playhaven::RESOLUTION_COMPLETED);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::PURCHASE_RESTORED, 0.0f, id);
}

void StoreManager::OnPurchaseCancelled(const ZelkExt::InAppStore::TransactionInfo& info)
{
    CashIap pack;
    if (m_restoring || info.late || !AnswerMatches(info, pack)) return;
    m_purchasePending = false;
    m_pendingProduct.clear();
    Io::AnalyticsManager::LogEvent("iap_purchase_canceled", ITEM_ID, info.productId.c_str());
    const std::string id = pack.GetId();
    Notify([&](StoreManagerObserver& o) { o.OnPurchaseResult(CASH, id, IAP_CANCELLED); });
    ReportPurchaseResolution(ZelkExt::Playhaven::RESOLUTION_CANCELLED);
}

void StoreManager::OnPurchaseFailed(const ZelkExt::InAppStore::TransactionInfo& info)
{
    CashIap pack;
    if (m_restoring || info.late || !AnswerMatches(info, pack)) return;
    m_purchasePending = false;
    m_pendingProduct.clear();
    Io::AnalyticsManager::LogEvent("iap_purchase_failed", ITEM_ID, info.productId.c_str());
    const std::string id = pack.GetId();
    Notify([&](StoreManagerObserver& o) { o.OnPurchaseResult(CASH, id, FAILURE); });
    ReportPurchaseResolution(ZelkExt::Playhaven::RESOLUTION_FAILED);
}

void StoreManager::OnAvailabilityChanged(bool available)
{
    if (available == m_inAppAvailable) return;
    m_inAppAvailable = available;
    if (!available) Notify([](StoreManagerObserver& o) { o.OnPurchaseResult(CASH, std::string(), IAP_UNAVAILABLE); });
}

void StoreManager::OnPurchaseUnlocked(const std::string&)
{
    // An offer wall may not spend the player's money: a paid purchase
    // starts only from the player's own press in the store.
    ReportPurchaseResolution(ZelkExt::Playhaven::RESOLUTION_CANCELLED);
}

} // namespace Logic
} // namespace Skirmer
