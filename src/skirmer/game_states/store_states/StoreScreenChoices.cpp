/*
 * Picks and orders the equipment shown by the level-up, special offer and boss screens, and works
 * out a few numbers for discounts and energy. Each chooser clears its output, reads the player's
 * records into local maps, filters them by level, picture and, for offers, ownership and strength,
 * then stores copies paired with a store type. The level-up and offer lists are shuffled before a
 * stable sort, so ties vary. Without a character database the lists stay empty.
 */
#include "skirmer/game_states/store_states/StoreScreenChoices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "skirmer/logic/Armor.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/logic/Weapon.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace StoreChoices {

namespace {

const char* const PLAYER = "Player";

Logic::CharacterDatabase* Database() { return Logic::CharacterDatabase::Instance(); }

// The level is read once into a local, so both bounds judge the same value even where the level is
// a draw.
bool Usable(const Logic::InventoryDbItem& item, float lowest, float highest)
{
    if (item.GetStoreIconPath().empty()) return false;
    const float level = item.GetRequiredLevel();
    return level >= lowest && level <= highest;
}

// The records live in maps local to the choosers and vanish when these return, so the list needs
// copies of its own.
Zelk::SmartPtr<Logic::DbItem> Copy(const Logic::Weapon& record)
{
    Logic::Weapon* copy = new Logic::Weapon();
    record.CopyTo(*copy);
    return Zelk::SmartPtr<Logic::DbItem>(copy);
}

Zelk::SmartPtr<Logic::DbItem> Copy(const Logic::Armor& record)
{
    Logic::Armor* copy = new Logic::Armor();
    record.CopyTo(*copy);
    return Zelk::SmartPtr<Logic::DbItem>(copy);
}

// Fisher-Yates on the screen's own generator (the run seed's draws when one
// is set), so equal keys come out in a random order after a stable sort.
void Shuffle(ItemList& items)
{
    static Zelk::RNG random;
    // Position i swaps with one of 0 to i: with three items, i = 1 draws from 0 and 1, and i = 2
    // from 0 to 2. Lists of none or one are left alone.
    for (size_t i = 1; i < items.size(); ++i) std::swap(items[i], items[random.GetInt() % (i + 1)]);
}

float Strength(const Logic::InventoryDbItem& item) { return item.GetStrengthValue().GetValue(); }

// Gives 0 when nothing is owned or there is no ownership test, so the strength filter in
// AddCandidate then lets through any item that is not negative.
template <class Record>
float BestOwned(const std::map<Zelk::NarrowString, Record>& records, int type, OwnsFn owns)
{
    float best = 0.0f;
    if (!owns) return best;
    for (const auto& entry : records)
        if (owns(type, entry.first)) best = std::max(best, Strength(entry.second));
    return best;
}

template <class Record>
void AddCandidate(const Record& record, int type, float level, float bestOwned, OwnsFn owns, ItemList& out)
{
    if (record.GetStoreIconPath().empty() || record.GetRequiredLevel() > level) return;
    if (owns && owns(type, record.GetId())) return;
    // Equal strength passes: with a best owned value of 12, an item of 12 stays and one of 11.5 is
    // dropped.
    if (Strength(record) < bestOwned) return;
    out.push_back(std::make_pair(Copy(record), type));
}

// The strongest usable record of the map, a later one winning among equals;
// the strength is drawn anew for the comparison and for the kept value.
template <class Record>
void AddStrongest(const std::map<Zelk::NarrowString, Record>& records, int type, float level, ItemList& out)
{
    const Record* chosen = nullptr;
    float bestValue = 0.0f;
    for (const auto& entry : records) {
        if (entry.second.GetRequiredLevel() > level || entry.second.GetStoreIconPath().empty()) continue;
        // Starting at 0 and comparing with >= lets a record of strength 0 be chosen when nothing
        // better is usable.
        if (Strength(entry.second) >= bestValue) {
            chosen = &entry.second;
            bestValue = Strength(entry.second);
        }
    }
    if (chosen) out.push_back(std::make_pair(Copy(*chosen), type));
}

} // namespace

void ChooseUpgradeItems(float snapshotLevel, float level, ItemList& out)
{
    out.clear();
    Logic::CharacterDatabase* db = Database();
    if (!db) return;
    // A snapshot level of 4 starts the range at 5; a snapshot of 0 would give 1 and is raised to
    // 2, so level 1 gear is never announced as unlocked.
    const float lowest = std::max(snapshotLevel + 1.0f, 2.0f);
    std::map<Zelk::NarrowString, Logic::Weapon> weapons;
    db->GetWeapons(PLAYER, weapons);
    for (const auto& entry : weapons)
        if (Usable(entry.second, lowest, level)) out.push_back(std::make_pair(Copy(entry.second), 0));
    std::map<Zelk::NarrowString, Logic::Armor> armors;
    db->GetArmors(PLAYER, armors);
    // Store type 0 is taken by weapons, so armour types are shifted up by one here and in the
    // other choosers.
    for (const auto& entry : armors)
        if (Usable(entry.second, lowest, level))
            out.push_back(std::make_pair(Copy(entry.second), entry.second.GetType() + 1));
    Shuffle(out);
    // The required level is a draw for fuzzy levels: draw each once.
    std::vector<std::pair<float, size_t>> keys;
    // The cast needs no check because each entry was copied from a Weapon or an Armor just above.
    for (size_t i = 0; i < out.size(); ++i)
        keys.push_back(std::make_pair(static_cast<const Logic::InventoryDbItem&>(*out[i].first).GetRequiredLevel(), i));
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::pair<float, size_t>& a, const std::pair<float, size_t>& b) { return a.first > b.first; });
    ItemList sorted;
    for (const auto& key : keys) sorted.push_back(out[key.second]);
    out.swap(sorted);
}

// Ownership is applied in two ways: owned pieces are left out, and they also set the strength that
// the remaining ones must reach.
void CollectOfferCandidates(int kind, float level, OwnsFn owns, ItemList& out)
{
    out.clear();
    Logic::CharacterDatabase* db = Database();
    if (!db) return;
    if (kind != OFFER_DEFEAT) {
        std::map<Zelk::NarrowString, Logic::Weapon> weapons;
        db->GetWeapons(PLAYER, weapons);
        const float best = BestOwned(weapons, 0, owns);
        for (const auto& entry : weapons) AddCandidate(entry.second, 0, level, best, owns, out);
    }
    std::map<Zelk::NarrowString, Logic::Armor> armors;
    db->GetArmors(PLAYER, armors);
    // Indexed by store type, so a piece competes only with owned pieces of its own type: a strong
    // helmet does not rule out weak boots.
    float best[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int type = 1; type <= 3; ++type) {
        std::map<Zelk::NarrowString, Logic::Armor> ofType;
        for (const auto& entry : armors)
            if (entry.second.GetType() + 1 == type) ofType.insert(entry);
        best[type] = BestOwned(ofType, type, owns);
    }
    for (const auto& entry : armors) {
        const int type = entry.second.GetType() + 1;
        // The range test comes before best is indexed and keeps that access inside the array.
        if (type >= 1 && type <= 3) AddCandidate(entry.second, type, level, best[type], owns, out);
    }
}

void SortOfferItems(ItemList& items)
{
    Shuffle(items);
    struct Key {
        float hard, soft;
        size_t index;
    };
    // Prices are read once per item, so the comparison sees steady values. Items priced (0 gems,
    // 900 coins), (5, 0) and (0, 300) come out as 5 gems, 900 coins, 300 coins: coins count only
    // between equal gem prices.
    std::vector<Key> keys;
    for (size_t i = 0; i < items.size(); ++i)
        keys.push_back({items[i].first->GetHardCurrency().GetValue(), items[i].first->GetSoftCurrency().GetValue(), i});
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.hard != b.hard) return a.hard > b.hard;
        return a.soft > b.soft;
    });
    ItemList sorted;
    for (const Key& key : keys) sorted.push_back(items[key.index]);
    items.swap(sorted);
}

// The cut comes after the sort, so the dearest candidates survive; a list already short enough is
// kept whole.
void ChooseOfferItems(int kind, float level, OwnsFn owns, ItemList& out)
{
    CollectOfferCandidates(kind, level, owns, out);
    SortOfferItems(out);
    const size_t keep = kind == OFFER_STANDARD ? 2 : 1;
    if (out.size() > keep) out.resize(keep);
}

// Mode 1 adds at most one piece per armour type, in type order, and a type with nothing usable
// leaves no gap. Any other mode gives an empty list.
void ChooseBossItems(int mode, float level, ItemList& out)
{
    out.clear();
    Logic::CharacterDatabase* db = Database();
    if (!db) return;
    if (mode == 0) {
        std::map<Zelk::NarrowString, Logic::Weapon> weapons;
        db->GetWeapons(PLAYER, weapons);
        AddStrongest(weapons, 0, level, out);
    } else if (mode == 1) {
        for (int type = Logic::AT_HELMET; type < Logic::ARMOR_TYPE_COUNT; ++type) {
            std::map<Zelk::NarrowString, Logic::Armor> armors;
            db->GetArmorsOfType(PLAYER, type, armors);
            AddStrongest(armors, type + 1, level, out);
        }
    }
}

float UsableDiscount(float configured)
{
    // The negated test also catches a value that is not a number, since every ordered comparison
    // with one is false.
    if (!(configured >= 0.0f) || configured > Logic::StoreManager::MAX_DISCOUNT) return 0.0f;
    return configured;
}

bool CanRefillEnergy(int price, float gems, float energy, float energyMax)
{
    // Having exactly the price is enough, and a price of 0 or less skips the gem test. Full energy
    // refuses the refill whatever the price.
    if (price > 0 && gems < static_cast<float>(price)) return false;
    return energy < energyMax;
}

bool EnergyCountdown(int64_t restoreTime, int64_t now, int interval, int& minutes, int& seconds)
{
    int64_t remaining = restoreTime - now;
    // Returns before writing, so the caller's minutes and seconds are unchanged when no point is
    // due. With an interval of 300, a restore time of 1000 and now at 835, 165 seconds remain and
    // give 2 and 45; at 1010 the -10 is raised to 0 before the division.
    if (remaining > interval) return false;
    if (remaining < 0) remaining = 0;
    minutes = static_cast<int>(remaining / 60);
    seconds = static_cast<int>(remaining % 60);
    return true;
}

} // namespace StoreChoices
} // namespace Skirmer
