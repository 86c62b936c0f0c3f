/*
 * Turns a database record into the store list entry a player sees, and wires the entry's presses
 * back to the store manager. CreateStoreData first picks the entry class by category, then fills
 * in state, prices and the figures of that kind, and last attaches the four callbacks. A callback
 * keeps only the store, the category and the id, so a press acts on the item as it stands at that
 * moment and not on the entry's snapshot. Prices come through DrawPrices, which remembers the
 * first draw, so the amount shown is the amount a purchase works with.
 */
#include "skirmer/logic/StoreData.h"

#include "skirmer/common/Services.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/PotionDb.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/application/GameClock.h"

namespace Skirmer {
namespace Logic {

// Reaches the store manager's private parts for the entries' callbacks.
class StoreButtons {
public:
    static void Click()
    {
        if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) sound->Play("SFX_COMMON_CLICK", false, false);
    }
    static void Select(StoreManager* store, int category, const std::string& id)
    {
        store->Notify([&](StoreManager::StoreManagerObserver& o) { o.OnItemSelected(category, id); });
    }
    static void Info(StoreManager* store, int category, const std::string& id)
    {
        store->Notify([&](StoreManager::StoreManagerObserver& o) { o.OnItemInfo(category, id); });
    }
};

namespace {
const char PLAYER[] = "Player";

// Select (0), buy (1), use or equip (2) on one item.
class ButtonCallback : public ZelkExt::UIFunctor {
public:
    // USE has no case of its own in the call operator: any action other than SELECT and BUY lands
    // in its default branch.
    enum Action { SELECT = 0, BUY = 1, USE = 2 };
    ButtonCallback(StoreManager* store, int action, int category, const std::string& id)
        : m_store(store), m_action(action), m_category(category), m_id(id)
    {
    }
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        StoreButtons::Click();
        switch (m_action) {
        case SELECT:
            StoreButtons::Select(m_store, m_category, m_id);
            break;
        case BUY:
            m_store->PurchaseAndNotify(m_category, m_id);
            break;
        default:
            m_store->UseOrEquip(m_category, m_id);
            break;
        }
    }

private:
    // A plain pointer that keeps nothing alive: the callback must not be run once the store
    // manager is gone.
    StoreManager* m_store;
    int m_action;
    int m_category;
    std::string m_id;
};

class InfoButtonCallback : public ZelkExt::UIFunctor {
public:
    InfoButtonCallback(StoreManager* store, int category, const std::string& id)
        : m_store(store), m_category(category), m_id(id)
    {
    }
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        StoreButtons::Click();
        StoreButtons::Info(m_store, m_category, m_id);
    }

private:
    StoreManager* m_store;
    int m_category;
    std::string m_id;
};

// Drops the fraction and clamps to the unsigned range: 12.9 gives 12, and zero, negatives and NaN
// give 0. As a float the upper limit rounds to 4294967296, so whatever reaches the cast fits.
unsigned int Whole(float value)
{
    if (!(value > 0.0f)) return 0;
    if (value >= 4294967295.0f) return UINT32_MAX;
    return static_cast<unsigned int>(value);
}

// Strength of the equipment with this id, or 0 when nothing is worn or the database does not know
// the id. Any category but WEAPON is looked up as armour.
int StrengthOf(int category, const Zelk::NarrowString& id)
{
    if (id.empty()) return 0;
    const CharacterDatabase* characters = CharacterDatabase::Instance();
    if (category == StoreManager::WEAPON) {
        Weapon weapon;
        return characters->GetWeapon(PLAYER, id, weapon) ? Whole(weapon.GetStrengthValue().GetValue()) : 0;
    }
    Armor armor;
    return characters->GetArmor(PLAYER, id, armor) ? Whole(armor.GetStrengthValue().GetValue()) : 0;
}
} // namespace

StoreData::StoreData(const Zelk::NarrowString& id_, const Zelk::NarrowString& icon_, const Zelk::WideString& name_,
                     const Zelk::WideString& description_, int category_, int state_, unsigned int softPrice_,
                     unsigned int hardPrice_, bool locked_)
    : id(id_), icon(icon_), name(name_), description(description_), category(category_), state(state_),
      softPrice(softPrice_), hardPrice(hardPrice_), locked(locked_)
{
}

// Returns a new entry for the caller to hold, or null when the category is out of range, the
// record is not of the category's class, or equipment is asked for without a player.
// BuildStoreList skips the nulls. Cash packs and potions do not need the player.
StoreData* StoreManager::CreateStoreData(int category, const DbItem* item, StoreCustomer* player)
{
    if (!item || category < WEAPON || category > CASH) return nullptr;
    StoreData* entry = nullptr;
    if (category == CASH) {
        const CashIap* found = dynamic_cast<const CashIap*>(item);
        if (!found) return nullptr;
        const CashIap& pack = *found;
        // These are the amounts the pack grants, so unlike the other categories they do not go
        // through GetDiscountedPrice.
        const PriceDraw amounts = DrawPrices(category, pack);
        CashInventoryData* cash =
            new CashInventoryData(pack.GetId(), pack.GetStoreIconPath(), pack.GetLocalizedName(),
                                  pack.GetLocalizedDescription(), category, StoreData::FOR_SALE, Whole(amounts.soft),
                                  Whole(amounts.hard), false);
        cash->discount = Whole(pack.GetDiscount().GetValue());
        // Without the game's monetization manager adverts count as on.
        const Io::MonetizationManager* monetization = Io::MonetizationManager::Instance();
        // Once adverts are off, the pack no longer announces that it removes them.
        cash->removesAds = pack.GetDisableAds() && (!monetization || monetization->AdsEnabled());
        entry = cash;
    } else if (category == POTION) {
        const TemporalPotion* found = dynamic_cast<const TemporalPotion*>(item);
        if (!found) return nullptr;
        const TemporalPotion& potion = *found;
        const PriceDraw price = DrawPrices(category, potion);
        const bool running = potion.IsActive();
        PotionInventoryData* data = new PotionInventoryData(
            potion.GetId(), potion.GetStoreIconPath(), potion.GetLocalizedName(), potion.GetLocalizedDescription(),
            category, running ? StoreData::IN_USE : StoreData::FOR_SALE, GetDiscountedPrice(price.soft),
            GetDiscountedPrice(price.hard), false);
        if (running) {
            // End time minus now: a potion of 3600 seconds started at 1000 has 3000 left at 1600.
            // One past its end but still marked active shows 0, since a negative count would wrap
            // to a huge unsigned number.
            const int64_t left = potion.GetDurationSeconds() + potion.GetTimestamp() - Zelk::GameClock::Now();
            data->secondsLeft = left > 0 ? static_cast<unsigned int>(left > UINT32_MAX ? UINT32_MAX : left) : 0;
        }
        const int64_t duration = potion.GetDurationSeconds();
        data->duration = static_cast<unsigned int>(duration > UINT32_MAX ? UINT32_MAX : duration);
        entry = data;
    } else {
        // The record must be of the category: a weapon, or an armour.
        const InventoryDbItem* found = nullptr;
        // The equipment slot to compare with, which may differ from the list's category. Armour
        // types 0 to 2 map to places 1 to 3; any other type keeps the category.
        int place = category;
        if (category == WEAPON) {
            found = dynamic_cast<const Weapon*>(item);
        } else if (const Armor* armor = dynamic_cast<const Armor*>(item)) {
            // Armour is compared with what is worn in its own slot.
            found = armor;
            if (armor->GetType() >= 0 && armor->GetType() <= 2) place = armor->GetType() + 1;
        }
        if (!player || !found) return nullptr;
        const InventoryDbItem& equipment = *found;
        const Zelk::NarrowString worn = player->GetEquippedId(place);
        int state = StoreData::FOR_SALE;
        // Being worn is tested first, so an equipped item shows as in use whether or not it is
        // also listed as owned.
        if (worn == equipment.GetId())
            state = StoreData::IN_USE;
        else if (player->Owns(category, equipment.GetId()))
            state = StoreData::OWNED;
        // A level equal to the required one is enough, the same rule Purchase applies.
        const bool levelOk = equipment.GetRequiredLevel() <= Services::LogicLinks().PlayerLevel();
        const PriceDraw price = DrawPrices(category, equipment);
        StoreInventoryData* data = new StoreInventoryData(
            equipment.GetId(), equipment.GetStoreIconPath(), equipment.GetLocalizedName(),
            equipment.GetLocalizedDescription(), category, state, GetDiscountedPrice(price.soft),
            GetDiscountedPrice(price.hard), state == StoreData::FOR_SALE && !levelOk);
        data->strength = Whole(equipment.GetStrengthValue().GetValue());
        // Subtracted as signed numbers so that a weaker item gives a negative result: 30 against a
        // worn 22 is 8, 15 against it is -7. With nothing worn the whole strength counts as gain.
        data->strengthDifference = static_cast<int>(Whole(equipment.GetStrengthValue().GetValue())) -
                                   StrengthOf(place, worn);
        data->requiredLevel = levelOk ? 0 : Whole(equipment.GetRequiredLevel());
        entry = data;
    }
    const std::string id = item->GetId();
    // All four callbacks are attached whatever the entry's state; the store manager's own checks
    // decide whether a press has any effect. They carry the list's category, not the slot used for
    // the comparison.
    entry->selectCallback = new ButtonCallback(this, ButtonCallback::SELECT, category, id);
    entry->buyCallback = new ButtonCallback(this, ButtonCallback::BUY, category, id);
    entry->useCallback = new ButtonCallback(this, ButtonCallback::USE, category, id);
    entry->infoCallback = new InfoButtonCallback(this, category, id);
    return entry;
}

} // namespace Logic
} // namespace Skirmer
