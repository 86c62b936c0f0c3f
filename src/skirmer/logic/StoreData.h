#pragma once
// A store list entry: what one item looks like to one player at one moment
// (texts, prices after the discount, owned, worn or running, locked by
// level), with the callbacks that turn presses on its cell into store
// actions. Entries are snapshots, never updated after they are made.
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace Skirmer {
namespace Logic {

class StoreData : public Zelk::RefCounter {
public:
    // The cell kind the store grid makes for the entry.
    enum Type { INVENTORY_ITEM = 0, CASH_PACK = 1, POTION = 2 };
    // 1 is the selected cell, which only the store screen sets.
    enum State { FOR_SALE = 0, SELECTED = 1, OWNED = 2, IN_USE = 3 };

    StoreData(const Zelk::NarrowString& id, const Zelk::NarrowString& icon, const Zelk::WideString& name,
              const Zelk::WideString& description, int category, int state, unsigned int softPrice,
              unsigned int hardPrice, bool locked);
    ~StoreData() override {}

    virtual Type GetType() const = 0;

    Zelk::NarrowString id;
    Zelk::NarrowString icon;
    Zelk::WideString name;
    Zelk::WideString description;
    int category;
    int state;
    // Coins and gems; for a cash pack what it grants.
    unsigned int softPrice;
    unsigned int hardPrice;
    bool locked;
    Zelk::SmartPtr<ZelkExt::UIFunctor> selectCallback;
    Zelk::SmartPtr<ZelkExt::UIFunctor> buyCallback;
    Zelk::SmartPtr<ZelkExt::UIFunctor> useCallback;
    Zelk::SmartPtr<ZelkExt::UIFunctor> infoCallback;
};

// Weapons and armour.
class StoreInventoryData : public StoreData {
public:
    using StoreData::StoreData;
    Type GetType() const override { return INVENTORY_ITEM; }

    unsigned int strength = 0;
    // Against what the player holds or wears in the same place.
    int strengthDifference = 0;
    // The level needed; 0 when the player's level suffices.
    unsigned int requiredLevel = 0;
};

class CashInventoryData : public StoreData {
public:
    using StoreData::StoreData;
    Type GetType() const override { return CASH_PACK; }

    unsigned int discount = 0;
    bool removesAds = false;
};

class PotionInventoryData : public StoreData {
public:
    using StoreData::StoreData;
    Type GetType() const override { return POTION; }

    unsigned int secondsLeft = 0;
    unsigned int duration = 0;
};

} // namespace Logic
} // namespace Skirmer
