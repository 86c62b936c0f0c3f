#pragma once
// The choices the selling screens make before they build anything: the
// equipment a level-up unlocked, the items a special offer puts forward,
// the best usable items for a boss, the missing strength or defence, the
// offer discount and the energy refill's numbers. Item records come from
// the character database's "Player"; the lists hold private copies.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zelk/base/RefCounter.h"

namespace Skirmer {
namespace Logic {
class DbItem;
}

namespace StoreChoices {

// Item copies with their store type (0 weapon, 1 helmet, 2 breastplate,
// 3 boots), in display order.
typedef std::vector<std::pair<Zelk::SmartPtr<Logic::DbItem>, int>> ItemList;

// Whether the player owns the item of that store type; null owns nothing.
typedef bool (*OwnsFn)(int type, const std::string& id);

// Equipment whose required level lies in [max(snapshotLevel + 1, 2), level]
// and that has a store picture, most demanding first (ties in random order).
// The caller keeps as many as it shows.
void ChooseUpgradeItems(float snapshotLevel, float level, ItemList& out);

// Offer kinds: 0 standard (two items), 1 limited (one), 2 defeat (one, armour
// only). Candidates are usable at level, have a store picture, are not owned
// and are at least as strong as the strongest owned piece of their kind;
// the dearest in gems first, then in coins.
enum OfferKind { OFFER_STANDARD = 0, OFFER_LIMITED = 1, OFFER_DEFEAT = 2 };
void ChooseOfferItems(int kind, float level, OwnsFn owns, ItemList& out);
// The candidates of the kind without shuffle, sort or limit.
void CollectOfferCandidates(int kind, float level, OwnsFn owns, ItemList& out);
// Sorts by hard price then soft price, dearest first, after a shuffle.
void SortOfferItems(ItemList& items);

// Mode 0: the strongest usable weapon; mode 1: the strongest usable helmet,
// breastplate and boots. Among equally strong items the later id wins.
void ChooseBossItems(int mode, float level, ItemList& out);

// The configured offer discount, used only within [0, 0.95]; anything else
// (a negative or absurd value, not a number) means no discount.
float UsableDiscount(float configured);

// The energy refill: allowed when the price is covered by the gems (or is
// 0) and energy is below the maximum.
bool CanRefillEnergy(int price, float gems, float energy, float energyMax);

// The wait caption's numbers for a restore time; false when no point is
// due (the remaining time is above the interval). A passed time shows 0.
bool EnergyCountdown(int64_t restoreTime, int64_t now, int interval, int& minutes, int& seconds);

} // namespace StoreChoices
} // namespace Skirmer
