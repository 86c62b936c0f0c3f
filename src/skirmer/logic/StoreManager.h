#pragma once
// The store's logic: the list of entries the store screen shows for one
// category, purchases for coins and gems, cash packs through the platform's
// in-app store, equipping owned equipment and using running potions, and an
// observer call for every outcome. Money lives in the registry under
// "/progress/inventory/collectible" (2 coins, 3 gems) and is always whole.
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "pellux/patterns/Singleton.h"
#include "skirmer/logic/CashDb.h"
#include "skirmer/logic/StoreData.h"
#include "zelk_ext/monetization/InAppStore.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/utils/ObserverList.h"

namespace Skirmer {
namespace Logic {

class InventoryDbItem;
class StoreCustomer;

class StoreManager : public Pellux::Patterns::Singleton<StoreManager, Pellux::Patterns::LazyCreation>,
                     public ZelkExt::InAppStore::TransactionsObserver,
                     public ZelkExt::Playhaven::PlayhavenObserver {
public:
    enum Category { WEAPON = 0, HELMET = 1, BREASTPLATE = 2, BOOTS = 3, POTION = 4, CASH = 5 };
    enum SubCategory { ALL = 0, BUYABLE = 1, NOT_BUYABLE = 2, OWNED = 3 };
    enum PurchaseResult {
        DONE = 0,
        LEVEL_TOO_LOW = 1,
        NO_MONEY = 2,
        COINS_SHORT = 3,
        GEMS_SHORT = 4,
        IAP_ISSUED = 5,
        IAP_CANCELLED = 6,
        FAILURE = -1,
        IAP_UNAVAILABLE = -2,
    };
    // The offer discount is never above this.
    static constexpr float MAX_DISCOUNT = 0.95f;
    // Configuration key (below "/configuration"): the seconds, 1 to 120, a
    // cash-pack purchase waits for the store's answer before it fails (the
    // game draws no frame meanwhile). Absent, of another type or outside
    // them: the store's own.
    static const char* const PURCHASE_WAIT_KEY;

    class StoreManagerObserver {
    public:
        virtual void OnItemPurchased(int category, const std::string& id) = 0;
        // A running potion used: previousId empty.
        virtual void OnItemEquipped(int category, const std::string& previousId, const std::string& newId) = 0;
        virtual void OnPurchaseResult(int category, const std::string& id, int result) = 0;
        virtual void OnItemSelected(int category, const std::string& id) = 0;
        virtual void OnItemInfo(int category, const std::string& id) = 0;

    protected:
        ~StoreManagerObserver() {}
    };

    typedef std::list<Zelk::SmartPtr<StoreData>> StoreList;

    // Loads the cash packs and the potion catalogue from their synchronised
    // data sets.
    StoreManager();
    ~StoreManager() override;

    // -1 when category and sub-category are the current ones and force is
    // false; 0 for an unknown category or without a player; else the count.
    int BuildStoreList(int category, int subCategory, bool force);
    int ShowStoreList(int category, int subCategory) { return BuildStoreList(category, subCategory, false); }
    int SetCategory(int category) { return BuildStoreList(category, m_subCategory, false); }
    int SetSubCategory(int subCategory) { return BuildStoreList(m_category, subCategory, false); }
    int RefreshStoreList() { return BuildStoreList(m_category, m_subCategory, true); }
    const StoreList& GetStoreList() const { return m_storeList; }
    // The category of the current list; -1 before the first list.
    int GetCategory() const { return m_category; }
    // The first entry for sale and not locked; "" when none.
    std::string GetFirstAvailableItemId() const;
    // A new entry (reference count 0), or null for a category outside 0..5.
    StoreData* CreateStoreData(int category, const DbItem* item, StoreCustomer* player);
    // A copy of the record (the catalogue's own for potions); null without a
    // player, for an unknown category or an unknown potion.
    Zelk::SmartPtr<DbItem> GetItem(int category, const std::string& id) const;

    int Purchase(int category, const std::string& id);
    // Purchase, then OnPurchaseResult on every observer.
    void PurchaseAndNotify(int category, const std::string& id);
    bool UseOrEquip(int category, const std::string& id);
    bool Equip(int category, const std::string& id);
    bool UsePotion(int category, const std::string& id);
    // Clamped to [0, MAX_DISCOUNT]; applies to prices, never to packs.
    void SetDiscount(float discount);
    float GetDiscount() const { return m_discount; }
    // Asks the in-app store to deliver earlier purchases; only their lasting
    // effects (adverts off) are restored.
    bool RestorePurchases();

    // What a game ended mid-purchase left open, settled when the manager is
    // made at start: the in-app store's approvals not finished yet are
    // granted (once: one whose goods the save already holds is only
    // finished), and potions paid for and not drunk are started.
    void SettleInterrupted();
    // Registry nodes: the transactions whose goods are in the progress
    // (key: transaction id), and the potions paid for and not drunk yet
    // (key: potion id).
    static const char* const GRANTED_TRANSACTIONS;
    static const char* const WAITING_POTIONS;

    // Observers are told in the order they joined; joining twice counts once.
    void AddObserver(StoreManagerObserver* observer) { m_observers.Add(observer); }
    void RemoveObserver(StoreManagerObserver* observer) { m_observers.Remove(observer); }

    // Whole part of (value x (1 - discount) + 0.5), within 0..UINT32_MAX.
    unsigned int GetDiscountedPrice(float value) const;
    const CashDb& GetCashDb() const { return m_cashDb; }
    bool IsPurchasePending() const { return m_purchasePending; }

    // The in-app store's notifications (the product id is a billing id).
    void OnPurchaseFailed(const ZelkExt::InAppStore::TransactionInfo& info) override;
    void OnPurchaseCancelled(const ZelkExt::InAppStore::TransactionInfo& info) override;
    void OnPurchaseCompleted(const ZelkExt::InAppStore::TransactionInfo& info) override;
    void OnAlreadyPurchased(const ZelkExt::InAppStore::TransactionInfo& info) override;
    void OnStoreEvent(void*) override {}
    void OnAvailabilityChanged(bool available) override;
    // The offer wall's unlocks.
    void OnPurchaseUnlocked(const std::string& productId) override;
    void OnRewardUnlocked(const std::string&, int) override {}

    // Registry path of a collection item ("/progress/inventory/collectible/2").
    static std::string CollectiblePath(int index);
    // Whole coins (2) or gems (3) held; 0 when absent.
    static int64_t Balance(int index);

private:
    friend class StoreButtons;

    // One draw of an item's two prices (undiscounted), kept so that the
    // entry shows, the check uses and the charge takes the same amounts.
    struct PriceDraw {
        float soft;
        float hard;
    };
    PriceDraw DrawPrices(int category, const DbItem& item);
    void ForgetPrices(int category, const std::string& id) { m_prices.erase(std::make_pair(category, id)); }
    // The purchase's result code when the prices are not covered, else DONE.
    int CheckMoney(unsigned int coinPrice, unsigned int gemPrice) const;
    bool MatchesSubCategory(StoreCustomer* player, const InventoryDbItem& item);

    int PurchasePotion(int category, const std::string& id);
    int PurchaseInventoryItem(int category, const std::string& id);
    int PurchaseCashPack(int category, const std::string& id);
    // Adds whole amounts (negative to charge); no balance falls below 0.
    // Saves the progress unless save is false; true when it was saved.
    bool AddCurrency(int64_t coins, int64_t gems, bool save = true);
    // Grants a pack the store approved, and finishes the transaction once
    // the save holds it.
    void GrantPack(const CashIap& pack, const std::string& transactionId);
    // Its goods and the note of its transaction, not yet saved.
    void AddPack(const CashIap& pack, const std::string& transactionId);
    static std::string GrantedPath(const std::string& transactionId);
    // A known pack for the product of the outstanding request (or of a
    // restore, or of a late answer); null otherwise.
    bool AnswerMatches(const ZelkExt::InAppStore::TransactionInfo& info, CashIap& pack) const;
    void DisableAdsFor(const CashIap& pack);
    void ReportPurchaseResolution(int resolution);

    template <class Call>
    void Notify(Call call)
    {
        // An observer that leaves during the walk is not called after it.
        m_observers.Notify([&](StoreManagerObserver* observer) { call(*observer); });
    }

    int m_category = -1;
    int m_subCategory = 0;
    StoreList m_storeList;
    CashDb m_cashDb;
    bool m_inAppAvailable = true;
    bool m_purchasePending = false;
    // The billing id of the outstanding request.
    std::string m_pendingProduct;
    bool m_restoring = false;
    float m_discount = 0.0f;
    ZelkExt::ObserverList<StoreManagerObserver> m_observers;
    std::map<std::pair<int, std::string>, PriceDraw> m_prices;
    // Potions paid for and not drunk yet: the player is asked first, and
    // UsePotion starts them.
    std::set<std::string> m_potionsToDrink;
    ZelkExt::InAppStore* m_registeredStore = nullptr;
};

} // namespace Logic
} // namespace Skirmer
