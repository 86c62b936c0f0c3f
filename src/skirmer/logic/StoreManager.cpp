#include "skirmer/logic/StoreManager.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "skirmer/common/DataConstants.h"
#include "skirmer/common/ProgressConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/PotionDb.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/Registry.h"

namespace Skirmer {
namespace Logic {

namespace {
const char PLAYER[] = "Player";
const int COINS = 2;
const int GEMS = 3;

// Reads a synchronised data set into target under the task's lock.
void LoadTask(Io::SerializableXml& target, const char* task)
{
    ::ServerSync* sync = ::ServerSync::Instance();
    Zelk::SmartPtr<Zelk::File> stream = sync->Open(task);
    if (stream) target.Load(stream.Get());
    sync->Close(task, stream);
}

bool IsArmorCategory(int category) { return category >= StoreManager::HELMET && category <= StoreManager::BOOTS; }

// The names of the keys of a registry node; none when it is missing.
std::vector<std::string> KeyNames(const char* node)
{
    std::vector<std::string> names;
    if (!Zelk::g_registry) return names;
    std::unique_lock<std::mutex> lock = Zelk::g_registry->LockTree();
    if (const Zelk::Registry::Node* found = Zelk::g_registry->ResolveNode(node, false))
        for (const auto& key : found->keys) names.push_back(key.first);
    return names;
}

void RemoveKey(const char* node, const std::string& name)
{
    if (!Zelk::g_registry) return;
    std::unique_lock<std::mutex> lock = Zelk::g_registry->LockTree();
    if (Zelk::Registry::Node* found = Zelk::g_registry->ResolveNode(node, false, false)) found->keys.erase(name);
}
} // namespace

const char* const StoreManager::GRANTED_TRANSACTIONS = "/progress/store/transactions";
const char* const StoreManager::WAITING_POTIONS = "/progress/store/potions-to-drink";

StoreManager::StoreManager()
{
    s_pInstance = this;
    LoadTask(m_cashDb, DataConstants::STORE_CASH_DATA_SYNC_TASK);
    LoadTask(*PotionDb::Instance(), DataConstants::STORE_POTION_DATA_SYNC_TASK);
    if (ZelkExt::InAppStore::GetInstance()) {
        // Registers with the store and asks it once for earlier purchases.
        RestorePurchases();
    }
    ZelkExt::Playhaven::GetInstance()->AddObserver(this);
    SettleInterrupted();
}

void StoreManager::SettleInterrupted()
{
    if (ZelkExt::InAppStore* store = ZelkExt::InAppStore::GetInstance()) {
        store->AddObserver(this);
        m_registeredStore = store;
        const std::vector<ZelkExt::InAppStore::TransactionInfo> unfinished = store->UnfinishedTransactions();
        std::set<std::string> open;
        // Settled in one pass however long the list: every pack granted with
        // its note, one save holding them all, then one word to the store.
        // A game ended before the save grants them again at its next start;
        // after it, the notes tell them granted.
        std::vector<std::string> saved;   // goods in the save already
        std::vector<std::string> granted; // goods given now
        for (const ZelkExt::InAppStore::TransactionInfo& info : unfinished) {
            open.insert(info.transactionId);
            const char* note = nullptr;
            if (Zelk::g_registry && Zelk::g_registry->GetString(GrantedPath(info.transactionId).c_str(), &note)) {
                // The store only had not heard so.
                saved.push_back(info.transactionId);
                continue;
            }
            CashIap pack;
            if (!m_cashDb.GetCashByBillingId(info.productId, pack)) continue; // kept for a build that knows it
            Io::AnalyticsManager::LogEvent("iap_purchase_completed", "item_id", info.productId.c_str());
            AddPack(pack, info.transactionId);
            granted.push_back(info.transactionId);
        }
        if (!granted.empty()) {
            Io::SaveManager* saves = Io::SaveManager::Instance();
            if (saves && saves->CommitProgress()) saved.insert(saved.end(), granted.begin(), granted.end());
        }
        if (!saved.empty()) store->FinishTransactions(saved);
        // Records of transactions the store no longer holds have done their
        // work; they leave with the next save. Those it held at this start
        // stay until a start where it holds them no more.
        for (const std::string& id : KeyNames(GRANTED_TRANSACTIONS))
            if (!open.count(id)) RemoveKey(GRANTED_TRANSACTIONS, id);
    }
    // A potion paid for and not drunk when the game ended is drunk now: the
    // player had been asked only to start it.
    for (const std::string& id : KeyNames(WAITING_POTIONS)) {
        m_potionsToDrink.insert(id);
        UsePotion(POTION, id);
    }
}

std::string StoreManager::GrantedPath(const std::string& transactionId)
{
    return std::string(GRANTED_TRANSACTIONS) + '/' + transactionId;
}

void StoreManager::AddPack(const CashIap& pack, const std::string& transactionId)
{
    // The amounts the entry showed; a pack is never discounted.
    const PriceDraw amounts = DrawPrices(CASH, pack);
    ForgetPrices(CASH, pack.GetId());
    // The goods and the note that this transaction brought them go into the
    // same save; only once that save is on the disk is the store told the
    // purchase is done. A game ended before gets it again at its next start,
    // once: the note tells a transaction already granted.
    if (!transactionId.empty() && Zelk::g_registry)
        Zelk::g_registry->SetString(GrantedPath(transactionId).c_str(), pack.GetBillingId().c_str());
    AddCurrency(amounts.soft > 0.0f ? static_cast<int64_t>(amounts.soft) : 0,
                amounts.hard > 0.0f ? static_cast<int64_t>(amounts.hard) : 0, false);
    DisableAdsFor(pack);
}

void StoreManager::GrantPack(const CashIap& pack, const std::string& transactionId)
{
    AddPack(pack, transactionId);
    // Saved even when the pack brought no money (adverts off only), so that
    // the note is kept and the transaction can be finished.
    Io::SaveManager* saves = Io::SaveManager::Instance();
    const bool saved = saves && saves->CommitProgress();
    if (saved && !transactionId.empty())
        if (ZelkExt::InAppStore* store = ZelkExt::InAppStore::GetInstance()) store->FinishTransaction(transactionId);
}

StoreManager::~StoreManager()
{
    ZelkExt::InAppStore* store = ZelkExt::InAppStore::GetInstance();
    if (store && store == m_registeredStore) store->RemoveObserver(this);
    ZelkExt::Playhaven::GetInstance()->RemoveObserver(this);
}

std::string StoreManager::CollectiblePath(int index)
{
    return std::string(ProgressConstants::BRANCH_INVENTORY_COLLECTIBLE) + ProgressConstants::BRANCH_DELIMITER +
           std::to_string(index);
}

int64_t StoreManager::Balance(int index)
{
    float value = 0.0f;
    if (!Zelk::g_registry || !Zelk::g_registry->GetFloat(CollectiblePath(index).c_str(), &value)) return 0;
    if (!(value > 0.0f)) return 0;
    if (value >= 9.0e18f) return INT64_MAX / 2;
    return static_cast<int64_t>(value);
}

unsigned int StoreManager::GetDiscountedPrice(float value) const
{
    const double price = static_cast<double>(value) * (1.0 - m_discount) + 0.5;
    if (!(price > 0.0)) return 0;
    if (price >= 4294967295.0) return UINT32_MAX;
    return static_cast<unsigned int>(price);
}

void StoreManager::SetDiscount(float discount)
{
    if (!(discount > 0.0f)) discount = 0.0f; // also NaN
    m_discount = discount > MAX_DISCOUNT ? MAX_DISCOUNT : discount;
}

StoreManager::PriceDraw StoreManager::DrawPrices(int category, const DbItem& item)
{
    const auto key = std::make_pair(category, std::string(item.GetId()));
    auto found = m_prices.find(key);
    if (found != m_prices.end()) return found->second;
    const PriceDraw draw{item.GetSoftCurrency().GetValue(), item.GetHardCurrency().GetValue()};
    m_prices.emplace(key, draw);
    return draw;
}

int StoreManager::BuildStoreList(int category, int subCategory, bool force)
{
    if (category == m_category && subCategory == m_subCategory && !force) return -1;
    m_category = category;
    m_subCategory = subCategory;
    m_storeList.clear();
    StoreCustomer* player = Services::LogicLinks().Customer();
    if (!player) return 0;

    auto append = [&](const DbItem& item) {
        Zelk::SmartPtr<StoreData> entry(CreateStoreData(category, &item, player));
        if (entry) m_storeList.push_back(entry);
    };
    auto appendEquipment = [&](const auto& items) {
        for (const auto& item : items) {
            if (item.second.GetStoreIconPath().empty() || !MatchesSubCategory(player, item.second)) continue;
            append(item.second);
        }
    };
    const CharacterDatabase* characters = CharacterDatabase::Instance();
    if (category == WEAPON) {
        std::map<Zelk::NarrowString, Weapon> weapons;
        characters->GetWeapons(PLAYER, weapons);
        appendEquipment(weapons);
    } else if (IsArmorCategory(category)) {
        std::map<Zelk::NarrowString, Armor> armors;
        characters->GetArmorsOfType(PLAYER, category - 1, armors);
        appendEquipment(armors);
    } else if (category == POTION) {
        for (const auto& potion : PotionDb::Instance()->GetPotions()) append(*potion.second);
    } else if (category == CASH) {
        for (const auto& pack : m_cashDb.GetPacks()) append(pack.second);
    } else {
        return 0;
    }
    return static_cast<int>(m_storeList.size());
}

bool StoreManager::MatchesSubCategory(StoreCustomer* player, const InventoryDbItem& item)
{
    const bool owned = player->Owns(m_category, item.GetId());
    if (m_subCategory == ALL) return true;
    if (m_subCategory == OWNED) return owned;
    if (m_subCategory != BUYABLE && m_subCategory != NOT_BUYABLE) return false;
    if (owned) return false;
    const PriceDraw price = DrawPrices(m_category, item);
    const bool buyable = static_cast<double>(Balance(COINS)) >= price.soft &&
                         static_cast<double>(Balance(GEMS)) >= price.hard &&
                         item.GetRequiredLevel() <= Services::LogicLinks().PlayerLevel();
    return m_subCategory == BUYABLE ? buyable : !buyable;
}

std::string StoreManager::GetFirstAvailableItemId() const
{
    for (const auto& entry : m_storeList)
        if (entry->state == StoreData::FOR_SALE && !entry->locked) return entry->id;
    return std::string();
}

Zelk::SmartPtr<DbItem> StoreManager::GetItem(int category, const std::string& id) const
{
    if (!Services::LogicLinks().Customer()) return Zelk::SmartPtr<DbItem>();
    const CharacterDatabase* characters = CharacterDatabase::Instance();
    if (category == WEAPON) {
        Zelk::SmartPtr<Weapon> weapon(new Weapon());
        characters->GetWeapon(PLAYER, id, *weapon);
        return Zelk::SmartPtr<DbItem>(weapon.Get());
    }
    if (IsArmorCategory(category)) {
        Zelk::SmartPtr<Armor> armor(new Armor());
        characters->GetArmor(PLAYER, id, *armor);
        return Zelk::SmartPtr<DbItem>(armor.Get());
    }
    if (category == CASH) {
        Zelk::SmartPtr<CashIap> pack(new CashIap());
        m_cashDb.GetCash(id, *pack);
        return Zelk::SmartPtr<DbItem>(pack.Get());
    }
    if (category == POTION) return Zelk::SmartPtr<DbItem>(PotionDb::Instance()->GetPotion(id).Get());
    return Zelk::SmartPtr<DbItem>();
}

int StoreManager::Purchase(int category, const std::string& id)
{
    if (category == CASH) return PurchaseCashPack(category, id);
    if (category == POTION) return PurchasePotion(category, id);
    return PurchaseInventoryItem(category, id);
}

void StoreManager::PurchaseAndNotify(int category, const std::string& id)
{
    const int result = Purchase(category, id);
    Notify([&](StoreManagerObserver& o) { o.OnPurchaseResult(category, id, result); });
}

int StoreManager::CheckMoney(unsigned int coinPrice, unsigned int gemPrice) const
{
    const bool hardOk = gemPrice <= Balance(GEMS);
    if (coinPrice > Balance(COINS)) return hardOk ? COINS_SHORT : NO_MONEY;
    return hardOk ? DONE : GEMS_SHORT;
}

int StoreManager::PurchasePotion(int category, const std::string& id)
{
    Zelk::SmartPtr<PotionDbItem> potion = PotionDb::Instance()->GetPotion(id);
    // A potion that still runs is not sold again: buying would charge for
    // time it already has.
    if (!Services::LogicLinks().Customer() || !potion || potion->IsActive() || m_potionsToDrink.count(id)) return FAILURE;
    const PriceDraw price = DrawPrices(category, *potion);
    const unsigned int coinPrice = GetDiscountedPrice(price.soft);
    const unsigned int gemPrice = GetDiscountedPrice(price.hard);
    const int money = CheckMoney(coinPrice, gemPrice);
    if (money != DONE) return money;

    // Paid for now, drunk when the player says so (UsePotion): the store
    // asks before the potion runs. It is saved as the player's, waiting to
    // be drunk, in the same write as its price: a game ended meanwhile
    // starts it at the next start.
    m_potionsToDrink.insert(id);
    if (Zelk::g_registry) Zelk::g_registry->SetBool((std::string(WAITING_POTIONS) + '/' + id).c_str(), true);
    ForgetPrices(category, id);
    AddCurrency(-static_cast<int64_t>(coinPrice), -static_cast<int64_t>(gemPrice));
    BuildStoreList(m_category, m_subCategory, true);
    Notify([&](StoreManagerObserver& o) { o.OnItemPurchased(category, id); });
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::ITEM_BOUGHT, static_cast<float>(category), id);
    return DONE;
}

int StoreManager::PurchaseInventoryItem(int category, const std::string& id)
{
    StoreCustomer* player = Services::LogicLinks().Customer();
    if (!player || category < WEAPON || category > BOOTS || id.empty()) return FAILURE;
    // An id the store does not sell, or one already owned, would be charged
    // for nothing.
    Zelk::SmartPtr<DbItem> record = GetItem(category, id);
    if (record->GetId() != id || player->Owns(category, id)) return FAILURE;
    const InventoryDbItem& item = static_cast<const InventoryDbItem&>(*record);
    const PriceDraw price = DrawPrices(category, item);
    const unsigned int coinPrice = GetDiscountedPrice(price.soft);
    const unsigned int gemPrice = GetDiscountedPrice(price.hard);
    const int money = CheckMoney(coinPrice, gemPrice);
    if (money != DONE) return money;
    if (item.GetRequiredLevel() > Services::LogicLinks().PlayerLevel()) return LEVEL_TOO_LOW;

    ForgetPrices(category, id);
    // The item and its price reach the save in one write (SavePlayer's).
    player->AddOwnedItem(category, id);
    AddCurrency(-static_cast<int64_t>(coinPrice), -static_cast<int64_t>(gemPrice), false);
    player->SavePlayer();
    BuildStoreList(m_category, m_subCategory, true);
    Notify([&](StoreManagerObserver& o) { o.OnItemPurchased(category, id); });
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::ITEM_BOUGHT, static_cast<float>(category), id);
    return DONE;
}

bool StoreManager::AddCurrency(int64_t coins, int64_t gems, bool save)
{
    if (!Zelk::g_registry) return false;
    bool changed = false;
    for (const auto& change : {std::make_pair(COINS, coins), std::make_pair(GEMS, gems)}) {
        if (change.second == 0) continue;
        int64_t balance = Balance(change.first) + change.second;
        if (balance < 0) balance = 0;
        Zelk::g_registry->SetFloat(CollectiblePath(change.first).c_str(), static_cast<float>(balance));
        changed = true;
    }
    if (!changed || !save) return false;
    Io::SaveManager* saves = Io::SaveManager::Instance();
    return saves && saves->CommitProgress();
}

bool StoreManager::UseOrEquip(int category, const std::string& id)
{
    return category == POTION ? UsePotion(category, id) : Equip(category, id);
}

bool StoreManager::Equip(int category, const std::string& id)
{
    StoreCustomer* player = Services::LogicLinks().Customer();
    if (category < WEAPON || category > BOOTS || !player || !player->Owns(category, id)) return false;
    const std::string previous = player->GetEquippedId(category);
    // An owned id that the data no longer knows is put on as a blank record,
    // the same as when the saved equipment is restored.
    const CharacterDatabase* characters = CharacterDatabase::Instance();
    if (category == WEAPON) {
        Weapon weapon;
        characters->GetWeapon(PLAYER, id, weapon);
        player->EquipWeapon(weapon);
    } else {
        Armor armor;
        characters->GetArmor(PLAYER, id, armor);
        // The armour taken off stays the player's.
        if (!previous.empty() && !player->Owns(category, previous)) player->AddOwnedItem(category, previous);
        player->EquipArmor(category - 1, armor);
    }
    Notify([&](StoreManagerObserver& o) { o.OnItemEquipped(category, previous, id); });
    player->SaveEquipment();
    return true;
}

bool StoreManager::UsePotion(int category, const std::string& id)
{
    if (m_potionsToDrink.erase(id)) {
        // No longer waiting: the save that starts it says so too.
        RemoveKey(WAITING_POTIONS, id);
        PotionDb::Instance()->SetActive(id, true, true);
        BuildStoreList(m_category, m_subCategory, true);
    }
    if (!PotionDb::Instance()->IsActive(id)) return false;
    Notify([&](StoreManagerObserver& o) { o.OnItemEquipped(category, std::string(), id); });
    return true;
}

} // namespace Logic
} // namespace Skirmer
