// The store manager over a small catalogue, a fresh registry and a fake
// player: lists and their entries, purchases for coins and gems with their
// result codes, discounts, equip and use, and cash packs through the
// platform's in-app store with scripted payment answers (late ones and a
// silent store included).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../io/GameStorage.h"
#include "LogicFakes.h"
#include "platform/PaymentService.h"
#include "platform/Platform.h"
#include "platform/PlatformPaths.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/PotionDb.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/application/ApplicationName.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/monetization/DoruvoriInAppStore.h"

using namespace Skirmer::Logic;
using Platform::PaymentService::ScriptedAnswer;

namespace {

// Both currencies are written even when one is 0. An exact value keeps the price fixed, unlike the
// fuzzy_value used in one test below.
std::string Price(int coins, int gems)
{
    return "<soft_currency><exact_value val='" + std::to_string(coins) + "'/></soft_currency>"
           "<hard_currency><exact_value val='" + std::to_string(gems) + "'/></hard_currency>";
}

// Without an icon the weapon still loads but is left out of the store lists; W_Hidden relies on
// this.
std::string Weapon(const char* id, int coins, int gems, int level, int strength, bool icon = true)
{
    return std::string("<weapon id='") + id + "'>" + Price(coins, gems) + "<level><exact_value val='" +
           std::to_string(level) + "'/></level><strength><exact_value val='" + std::to_string(strength) +
           "'/></strength>" + (icon ? "<storeIconPath>w.png</storeIconPath>" : "") + "</weapon>";
}

// Registry paths of the two balances. Soft prices are charged to the first and hard prices to the
// second, and the tests set and read them here directly.
const char* const COINS = "/progress/inventory/collectible/2";
const char* const GEMS = "/progress/inventory/collectible/3";

// The level hook takes a plain function, so the level it reports has to live in a global, which
// SetUp puts back to 3 for each test.
float g_level = 3.0f;
float PlayerLevel() { return g_level; }

// Every observer call, as text.
struct Recorder : StoreManager::StoreManagerObserver {
    // All kinds of call share one list, so a test can check the order between them, such as
    // "bought" before "result". An entry reads kind, category, text: "result 0 W_Cheap=0".
    std::vector<std::string> calls;
    void OnItemPurchased(int c, const std::string& id) override { Add("bought", c, id); }
    void OnItemEquipped(int c, const std::string& previous, const std::string& id) override
    {
        // With nothing worn before, the part in front of the arrow is empty, as in "equipped 4
        // >Potion_Map".
        Add("equipped", c, previous + ">" + id);
    }
    void OnPurchaseResult(int c, const std::string& id, int result) override
    {
        Add("result", c, id + "=" + std::to_string(result));
    }
    void OnItemSelected(int c, const std::string& id) override { Add("selected", c, id); }
    void OnItemInfo(int c, const std::string& id) override { Add("info", c, id); }
    void Add(const char* what, int c, const std::string& text)
    {
        calls.push_back(std::string(what) + " " + std::to_string(c) + " " + text);
    }
};

// Keeps each game event as its type number and text, such as "41 W_Cheap". SetUp makes it after
// the dispatcher and TearDown drops it before the dispatcher goes, so its life lies inside the
// dispatcher's.
struct EventLog : Skirmer::Io::GameEventHandler {
    EventLog() : Skirmer::Io::GameEventHandler(true) {}
    bool OnEvent(const Skirmer::Io::GameEvent& event) override
    {
        events.push_back(std::to_string(event.type) + " " + event.text);
        return true;
    }
    std::vector<std::string> events;
};

// Gives each test a fresh set of singletons around one small catalogue. The player starts with 100
// coins, no gems, level 3 and one equipped weapon, and most expected numbers below follow from
// that.
class StoreManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_level = 3.0f;
        hooks.level = &PlayerLevel;
        // The managers made with a bare new are not kept here: they are reached through Instance()
        // and removed by DeleteInstance() in TearDown.
        new Skirmer::Io::SaveManager();
        new Skirmer::Io::GameEventDispatcher();
        // The game's adverts setting, with no advert services.
        new Skirmer::Io::MonetizationManager(Skirmer::Io::MonetizationManager::Services());
        events.reset(new EventLog());
        // The pack and potion files, and the sync tasks that name them, are in place before the
        // store manager is first asked for at the end of SetUp.
        storage.WriteData(Skirmer::DataConstants::STORE_CASH_DATA_XML,
                          "<store><cash id='Cash_Coins' billing_id='com.t.coins'>"
                          "<soft_currency><exact_value val='1000'/></soft_currency></cash>"
                          "<cash id='Cash_NoAds' billing_id='com.t.noads'><disable-ads/>"
                          "<hard_currency><exact_value val='50'/></hard_currency>"
                          "<discount><exact_value val='20'/></discount></cash></store>");
        storage.WriteData(Skirmer::DataConstants::STORE_POTION_DATA_XML,
                          "<potions><map-potion id='Potion_Map'>" + Price(15, 0) +
                              "<duration><exact_value val='1'/></duration></map-potion>"
                              "<vision-potion id='Potion_Vision'>" + Price(80, 5) +
                              "<duration><exact_value val='2'/></duration></vision-potion></potions>");
        ::ServerSync* sync = ::ServerSync::Instance();
        sync->AddTask(Skirmer::DataConstants::STORE_CASH_DATA_SYNC_TASK, "save/cash.dat", "/cash.dat",
                      Skirmer::DataConstants::STORE_CASH_DATA_XML);
        sync->AddTask(Skirmer::DataConstants::STORE_POTION_DATA_SYNC_TASK, "save/potion.dat", "/potion.dat",
                      Skirmer::DataConstants::STORE_POTION_DATA_XML);
        // Each weapon stands for one case against 100 coins, no gems and level 3: W_Cheap and W_75
        // can be bought, W_High fails on level 5 alone, W_Coins is 20 coins short, W_Gems lacks 5
        // gems, and W_Both lacks both.
        storage.WriteData("w.xml", "<weapons>" + Weapon("W_Held", 0, 0, 0, 15) + Weapon("W_Cheap", 80, 0, 0, 12) +
                                       Weapon("W_High", 80, 0, 5, 20) + Weapon("W_Both", 120, 5, 0, 1) +
                                       Weapon("W_Coins", 120, 0, 0, 1) + Weapon("W_Gems", 80, 5, 0, 1) +
                                       Weapon("W_Hidden", 1, 0, 0, 1, false) + Weapon("W_75", 75, 0, 0, 1) +
                                       "</weapons>");
        // The armour type decides the store category: the two helmets are listed under 1 and the
        // boots under 3.
        storage.WriteData("a.xml", "<armors><armor id='H_1' type='helmet'><storeIconPath>h</storeIconPath>"
                                   "<strength><exact_value val='4'/></strength></armor>"
                                   "<armor id='H_2' type='helmet'><storeIconPath>h</storeIconPath></armor>"
                                   "<armor id='B_1' type='boots'><storeIconPath>b</storeIconPath></armor></armors>");
        ASSERT_TRUE(CharacterDatabase::Instance()->LoadWeapons("Player", "w.xml"));
        ASSERT_TRUE(CharacterDatabase::Instance()->LoadArmors("Player", "a.xml"));
        // The held weapon, strength 15, is the one that other weapons' strength differences are
        // measured against.
        hooks.customer.owned[0] = {"W_Held"};
        hooks.customer.equipped[0] = "W_Held";
        SetMoney(100, 0);
        store = StoreManager::Instance();
        store->AddObserver(&recorder);
    }
    void TearDown() override
    {
        // The store manager goes first, while the databases, the dispatcher and the save manager
        // it works with still exist.
        StoreManager::DeleteInstance();
        ZelkExt::Playhaven::Release();
        PotionDb::DeleteInstance();
        CharacterDatabase::DeleteInstance();
        ::ServerSync::DeleteInstance();
        events.reset();
        Skirmer::Io::MonetizationManager::DeleteInstance();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
    }

    static bool AdsOn() { return Skirmer::Io::MonetizationManager::Instance()->AdsEnabled(); }
    static void SetMoney(float coins, float gems)
    {
        Zelk::g_registry->SetFloat(COINS, coins);
        Zelk::g_registry->SetFloat(GEMS, gems);
    }
    static float Coins() { return Zelk::g_registry->GetFloatValue(COINS); }
    static float Gems() { return Zelk::g_registry->GetFloatValue(GEMS); }
    // Finds a listed entry by id and casts it to the expected type; an entry of another type
    // throws std::bad_cast. A missing id records a failure and returns a blank entry, so the test
    // can run on. The reference belongs to the current list, so fetch it again after a refresh.
    template <class T>
    const T& Entry(const std::string& id)
    {
        for (const auto& entry : store->GetStoreList())
            if (entry->id == id) return dynamic_cast<const T&>(*entry);
        ADD_FAILURE() << id << " not listed";
        static T none("", "", Zelk::WideString(), Zelk::WideString(), 0, 0, 0, 0, false);
        return none;
    }
    // Keeps the list's own order, so comparing the result checks the sorting as well as the
    // content.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> ids;
        for (const auto& entry : store->GetStoreList()) ids.push_back(entry->id);
        return ids;
    }

    SkirmerTest::GameStorage storage;
    LogicTest::LogicHookScope hooks;
    LogicTest::LoggedEvents analytics;
    // Held by pointer because it can only be made once SetUp has created the dispatcher.
    std::unique_ptr<EventLog> events;
    Recorder recorder;
    // Not owned. A test that deletes the manager to imitate a new start must take the new instance
    // and add its observers again.
    StoreManager* store = nullptr;
};

TEST_F(StoreManagerTest, ListsFollowCategoryAndSubCategoryAndRebuildOnlyWhenAsked)
{
    // Eight weapons are loaded and seven listed. The digit in W_75 sorts before the capital
    // letters of the other ids, which puts it in front.
    EXPECT_EQ(store->ShowStoreList(0, 0), 7);
    EXPECT_EQ(store->GetStoreList().front()->id, "W_75") << "ascending ids, W_Hidden has no icon";
    const auto first = store->GetStoreList().front();
    // -1 says that this category and subcategory are already on show: nothing was rebuilt, and the
    // entry is the same object as before.
    EXPECT_EQ(store->ShowStoreList(0, 0), -1);
    EXPECT_EQ(store->GetStoreList().front(), first);
    // A refresh builds new entries even though neither the category nor the data has changed.
    EXPECT_EQ(store->RefreshStoreList(), 7);
    EXPECT_NE(store->GetStoreList().front(), first);

    // 100 coins, no gems, level 3.
    store->SetSubCategory(1);
    // Subcategory 1 holds what the player can buy now. W_Held costs nothing but is missing,
    // because it is already owned.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"W_75", "W_Cheap"}));
    store->SetSubCategory(2);
    // Subcategory 2 holds what is out of reach for money or for level: W_High costs 80 of the 100
    // coins and is here only because it needs level 5.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"W_Both", "W_Coins", "W_Gems", "W_High"}));
    store->SetSubCategory(3);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"W_Held"}));
    // An unknown subcategory gives an empty list, reported as 0 and not as the -1 of an unchanged
    // one.
    EXPECT_EQ(store->SetSubCategory(9), 0);

    EXPECT_EQ(store->ShowStoreList(1, 0), 2);
    EXPECT_EQ(store->ShowStoreList(3, 0), 1);
    EXPECT_EQ(store->ShowStoreList(4, 0), 2);
    EXPECT_EQ(store->ShowStoreList(5, 0), 2);
    // Category 6 lies past the last one. It has to clear the list too, or the two packs shown just
    // before would stay on screen.
    EXPECT_EQ(store->ShowStoreList(6, 0), 0);
    EXPECT_TRUE(store->GetStoreList().empty());
}

TEST_F(StoreManagerTest, EntriesDescribeStateLockPricesAndStrength)
{
    store->ShowStoreList(0, 0);
    const auto& held = Entry<StoreInventoryData>("W_Held");
    EXPECT_EQ(held.state, StoreData::IN_USE);
    const auto& cheap = Entry<StoreInventoryData>("W_Cheap");
    EXPECT_EQ(cheap.GetType(), StoreData::INVENTORY_ITEM);
    EXPECT_EQ(cheap.state, StoreData::FOR_SALE);
    EXPECT_EQ(cheap.softPrice, 80u);
    EXPECT_EQ(cheap.strength, 12u);
    // 12 against the equipped weapon's 15 gives -3, so the field has to be signed.
    EXPECT_EQ(cheap.strengthDifference, -3);
    EXPECT_EQ(store->GetFirstAvailableItemId(), "W_75");

    const auto& high = Entry<StoreInventoryData>("W_High");
    EXPECT_TRUE(high.locked);
    EXPECT_EQ(high.requiredLevel, 5u);
    // The player is still level 3 here. Owning the weapon lifts the lock by itself, whatever level
    // it asks for.
    hooks.customer.owned[0].insert("W_High");
    // Entries are snapshots, so a change to the player shows only after a rebuild. ShowStoreList
    // with the same arguments would answer -1 and keep the old ones.
    store->RefreshStoreList();
    const auto& ownedHigh = Entry<StoreInventoryData>("W_High");
    EXPECT_EQ(ownedHigh.state, StoreData::OWNED);
    EXPECT_FALSE(ownedHigh.locked);

    // Packs show what they grant whatever the discount.
    store->SetDiscount(0.5f);
    store->ShowStoreList(5, 0);
    const auto& coins = Entry<CashInventoryData>("Cash_Coins");
    EXPECT_EQ(coins.GetType(), StoreData::CASH_PACK);
    // For a pack the price fields carry the amounts granted, not a cost, so the store's discount
    // of 0.5 leaves the 1000 alone.
    EXPECT_EQ(coins.softPrice, 1000u);
    const auto& noAds = Entry<CashInventoryData>("Cash_NoAds");
    EXPECT_EQ(noAds.hardPrice, 50u);
    // This is the percentage written in the pack's own data and has nothing to do with the value
    // given to SetDiscount.
    EXPECT_EQ(noAds.discount, 20u);
    EXPECT_TRUE(noAds.removesAds);

    store->ShowStoreList(4, 0);
    const auto& map = Entry<PotionInventoryData>("Potion_Map");
    EXPECT_EQ(map.GetType(), StoreData::POTION);
    EXPECT_EQ(map.softPrice, 8u) << "15 x 0.5 + 0.5";
    EXPECT_EQ(map.state, StoreData::FOR_SALE);
    // The remaining time stays 0 until the potion is started. The data gives durations in hours,
    // so 1 becomes 3600 seconds.
    EXPECT_EQ(map.secondsLeft, 0u);
    EXPECT_EQ(map.duration, 3600u);
    // Starts the potion directly in the database, with no purchase and no charge. After 600 of its
    // 3600 seconds, 3000 are left.
    PotionDb::Instance()->SetActive("Potion_Map", true, false);
    hooks.clock.Advance(600);
    store->RefreshStoreList();
    EXPECT_EQ(Entry<PotionInventoryData>("Potion_Map").state, StoreData::IN_USE);
    EXPECT_EQ(Entry<PotionInventoryData>("Potion_Map").secondsLeft, 3000u);

    // A category outside 0..5, or a record not of its category, makes no entry.
    Zelk::SmartPtr<DbItem> weapon = store->GetItem(0, "W_Cheap");
    ASSERT_TRUE(weapon);
    // The same weapon is offered under an unknown category, then as a potion, a helmet and a cash
    // pack. Each mismatch yields a null entry, which a caller has to allow for.
    EXPECT_EQ(store->CreateStoreData(6, weapon.Get(), &hooks.customer), nullptr);
    EXPECT_EQ(store->CreateStoreData(4, weapon.Get(), &hooks.customer), nullptr);
    EXPECT_EQ(store->CreateStoreData(1, weapon.Get(), &hooks.customer), nullptr);
    EXPECT_EQ(store->CreateStoreData(5, weapon.Get(), &hooks.customer), nullptr);
}

// Covers the codes for weapons and potions: 0 sold, 1 level too low, 2 short of coins and gems, 3
// short of coins, 4 short of gems, and -1 for an unknown, empty or already owned id or an unknown
// category.
TEST_F(StoreManagerTest, PurchaseResultCodes)
{
    struct Case {
        int category;
        const char* id;
        int result;
        float coinsAfter;
    };
    // 100 coins, 0 gems, level 3.
    const Case cases[] = {
        {0, "W_Both", 2, 100}, {0, "W_Coins", 3, 100},   {0, "W_Gems", 4, 100},
        {0, "W_High", 1, 100}, {0, "W_Unknown", -1, 100}, {0, "", -1, 100}, {0, "W_Held", -1, 100},
        {4, "Potion_Vision", 4, 100}, {4, "Potion_None", -1, 100}, {7, "W_Cheap", -1, 100},
        {0, "W_Cheap", 0, 20}, {4, "Potion_Map", 0, 5},
    };
    // The rows share one balance, so the refusals come first and must leave the 100 coins whole.
    // The two sales at the end then take 80 and 15, leaving 20 and 5. Reordering the rows changes
    // the expected numbers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        recorder.calls.clear();
        store->PurchaseAndNotify(c.category, c.id);
        // A sale also records "bought" ahead of its result, so the code is looked for in the last
        // call.
        EXPECT_EQ(recorder.calls.back(),
                  "result " + std::to_string(c.category) + " " + c.id + "=" + std::to_string(c.result));
        EXPECT_FLOAT_EQ(Coins(), c.coinsAfter);
        EXPECT_FLOAT_EQ(Gems(), 0.0f);
    }
    EXPECT_TRUE(hooks.customer.Owns(0, "W_Cheap"));
    EXPECT_EQ(hooks.customer.equipped[0], "W_Held") << "buying does not equip";
    // Ten refusals and two sales add up to a single player save.
    EXPECT_EQ(hooks.customer.playerSaves, 1);
    EXPECT_FALSE(PotionDb::Instance()->IsActive("Potion_Map")) << "a bought potion waits until the player drinks it";
    EXPECT_TRUE(store->UseOrEquip(4, "Potion_Map"));
    EXPECT_TRUE(PotionDb::Instance()->IsActive("Potion_Map"));
    // Just the two sales sent an event, in the order they were made; drinking the potion added
    // none.
    EXPECT_EQ(events->events, (std::vector<std::string>{"41 W_Cheap", "41 Potion_Map"}));

    // Without a player nothing is sold.
    hooks.s_customer = nullptr;
    // Only 5 coins are left, so with a player this would be code 3. The -1 shows that the missing
    // player is noticed before the price is compared.
    EXPECT_EQ(store->Purchase(0, "W_75"), -1);
    EXPECT_EQ(store->BuildStoreList(0, 0, true), 0);
    EXPECT_FALSE(store->GetItem(0, "W_75"));
}

TEST_F(StoreManagerTest, DiscountedPriceIsChargedExactlyAsShownAndPacksAreNotDiscounted)
{
    store->SetDiscount(0.25f);
    store->ShowStoreList(0, 0);
    // The fraction is dropped after the half is added, so 56.75 shows as 56.
    EXPECT_EQ(Entry<StoreInventoryData>("W_75").softPrice, 56u) << "75 x 0.75 + 0.5 = 56.75";
    EXPECT_EQ(store->Purchase(0, "W_75"), 0);
    // The charge is the shown 56, giving 100 - 56 = 44. Charging the raw 56.25 would leave 43.75.
    EXPECT_FLOAT_EQ(Coins(), 44.0f) << "whole coins, as shown";

    // Out-of-range discounts are held to [0, 0.95].
    store->SetDiscount(2.0f);
    EXPECT_FLOAT_EQ(store->GetDiscount(), 0.95f);
    // Besides testing the lower limit, this leaves the discount at 0, so W_Cheap costs its full 80
    // below.
    store->SetDiscount(-1.0f);
    EXPECT_FLOAT_EQ(store->GetDiscount(), 0.0f);

    // A fractional or negative balance from an older save never makes a
    // purchase go below zero.
    SetMoney(80.9f, 0.0f);
    // The balance counts as 80 whole coins: it covers the price, and the odd 0.9 does not survive
    // the purchase.
    EXPECT_EQ(store->Purchase(0, "W_Cheap"), 0);
    EXPECT_FLOAT_EQ(Coins(), 0.0f);
}

TEST_F(StoreManagerTest, FuzzyPriceIsDrawnOnceForShowCheckAndCharge)
{
    // The whole range of 10 to 90 lies below the 100 coins held, so the purchase succeeds
    // whichever price is drawn.
    storage.WriteData("f.xml", "<weapons><weapon id='W_Fuzzy'><storeIconPath>f</storeIconPath><soft_currency>"
                               "<fuzzy_value min='10' max='90'/></soft_currency></weapon></weapons>");
    ASSERT_TRUE(CharacterDatabase::Instance()->LoadWeapons("Player", "f.xml"));
    store->ShowStoreList(0, 0);
    // Copied by value, because the refreshes below replace the entry it came from.
    const unsigned int shown = Entry<StoreInventoryData>("W_Fuzzy").softPrice;
    // If a rebuild drew the price again, five in a row would be likely to show a different one.
    for (int i = 0; i < 5; ++i) store->RefreshStoreList();
    EXPECT_EQ(Entry<StoreInventoryData>("W_Fuzzy").softPrice, shown);
    EXPECT_EQ(store->Purchase(0, "W_Fuzzy"), 0);
    EXPECT_FLOAT_EQ(Coins(), 100.0f - shown);
}

// A potion passes through three states here: bought and waiting, running, and run out. Only the
// last may be bought again, and the refusals in the first two must come before any money is taken.
TEST_F(StoreManagerTest, RunningPotionIsRefusedBeforeAnyChargeAndARunOutOneIsBoughtAgain)
{
    ASSERT_EQ(store->Purchase(4, "Potion_Map"), 0);
    EXPECT_FLOAT_EQ(Coins(), 85.0f);
    EXPECT_EQ(store->Purchase(4, "Potion_Map"), -1) << "one bought and not drunk yet";
    EXPECT_FLOAT_EQ(Coins(), 85.0f);
    // Drinking moves the potion from waiting to running. The next purchase is still refused, now
    // for a different reason.
    EXPECT_TRUE(store->UsePotion(4, "Potion_Map"));
    EXPECT_EQ(store->Purchase(4, "Potion_Map"), -1) << "running";
    EXPECT_FLOAT_EQ(Coins(), 85.0f);

    // Run out, still flagged (no frame ran): bought again, it starts afresh.
    hooks.clock.Advance(3600);
    // The second charge of 15 brings 85 down to 70.
    EXPECT_EQ(store->Purchase(4, "Potion_Map"), 0);
    EXPECT_FLOAT_EQ(Coins(), 70.0f);
    EXPECT_TRUE(store->UsePotion(4, "Potion_Map"));
    EXPECT_TRUE(PotionDb::Instance()->IsActive("Potion_Map"));
}

TEST_F(StoreManagerTest, EquipKeepsTheArmourTakenOffAndUseNeedsARunningPotion)
{
    hooks.customer.owned[1] = {"H_1"};
    hooks.customer.equipped[1] = "H_2"; // worn, but not in the owned set
    // Taking off H_2 has to add it to the owned set; otherwise the player would lose a helmet that
    // was worn but not recorded as owned.
    EXPECT_TRUE(store->UseOrEquip(1, "H_1"));
    EXPECT_EQ(hooks.customer.equipped[1], "H_1");
    EXPECT_TRUE(hooks.customer.Owns(1, "H_2"));
    // Equipping what is already worn is no error: it succeeds, tells the observers "H_1>H_1" and
    // saves again, which makes the two saves counted below.
    EXPECT_TRUE(store->Equip(1, "H_1"));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"equipped 1 H_2>H_1", "equipped 1 H_1>H_1"}));
    EXPECT_EQ(hooks.customer.equipmentSaves, 2);

    recorder.calls.clear();
    EXPECT_FALSE(store->Equip(0, "W_Cheap")) << "not owned";
    // Equip refuses the potion category outright; potions go through UseOrEquip or UsePotion.
    EXPECT_FALSE(store->Equip(4, "Potion_Map"));
    EXPECT_FALSE(store->UseOrEquip(4, "Potion_Map")) << "not running";
    PotionDb::Instance()->SetActive("Potion_Map", true, false);
    EXPECT_TRUE(store->UseOrEquip(4, "Potion_Map"));
    // Just the successful use is reported; the three refusals before it told the observers
    // nothing.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"equipped 4 >Potion_Map"}));
    EXPECT_EQ(hooks.customer.equipped[0], "W_Held");
}

TEST_F(StoreManagerTest, ButtonCallbacksReachTheObserversAndTheStore)
{
    store->ShowStoreList(0, 0);
    const auto& cheap = Entry<StoreInventoryData>("W_Cheap");
    // Copies of the smart pointers keep the callbacks alive whatever becomes of the entry while
    // they run.
    Zelk::SmartPtr<ZelkExt::UIFunctor> select = cheap.selectCallback, buy = cheap.buyCallback,
                                       use = cheap.useCallback, info = cheap.infoCallback;
    (*select)(nullptr, 0, -1, nullptr);
    (*info)(nullptr, 0, -1, nullptr);
    (*buy)(nullptr, 0, -1, nullptr);
    (*use)(nullptr, 0, -1, nullptr);
    // The order of the clicks matters: use can equip W_Cheap only because buy has just made it
    // owned. A button purchase reports both "bought" and its result code.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"selected 0 W_Cheap", "info 0 W_Cheap", "bought 0 W_Cheap",
                                                        "result 0 W_Cheap=0", "equipped 0 W_Held>W_Cheap"}));
}

TEST_F(StoreManagerTest, ObserverThatLeavesDuringANotificationIsNotCalledAfterIt)
{
    // Two observers told in the order they joined, not by address: the one
    // that joined first (at the higher address) takes the other away.
    struct Leaving : Recorder {
        StoreManager* store = nullptr;
        StoreManagerObserver* other = nullptr;
        // Records its own call first, then removes the other observer while the manager is still
        // going through them. The manager must therefore cope with an observer leaving in the
        // middle of a notification.
        void OnPurchaseResult(int c, const std::string& id, int result) override
        {
            Recorder::OnPurchaseResult(c, id, result);
            if (other) store->RemoveObserver(other);
        }
    };
    // Array elements lie at rising addresses, so adding pair[1] before pair[0] makes joining order
    // and address order disagree.
    Leaving pair[2];
    pair[1].store = store;
    pair[1].other = &pair[0];
    // The fixture's recorder leaves, so that only the pair is told.
    store->RemoveObserver(&recorder);
    store->AddObserver(&pair[1]);
    store->AddObserver(&pair[0]);
    // A refused purchase produces one result call and no "bought", which makes the expected list a
    // single entry.
    store->PurchaseAndNotify(0, "W_Both");
    EXPECT_EQ(pair[1].calls, std::vector<std::string>{"result 0 W_Both=2"});
    EXPECT_TRUE(pair[0].calls.empty());
    // The pair is local to this test and the manager outlives it, so the remaining observer has to
    // be taken out before it goes out of scope.
    store->RemoveObserver(&pair[1]);
}

// A store that only notes what the store logic asks of it.
class NotingStore : public ZelkExt::InAppStore {
public:
    // Sets the static instance, which is how the store manager finds an in-app store when it
    // starts. The destructor clears it again so that no pointer to this local object remains.
    NotingStore() { s_instance = this; }
    ~NotingStore() override { s_instance = nullptr; }
    bool Initialize(const std::string&, int) override { return true; }
    void Purchase(const std::string&, const std::string&, void*) override {}
    bool RestorePurchases(bool flag) override
    {
        restores.push_back(flag);
        return false;
    }
    std::vector<bool> restores;
};

TEST_F(StoreManagerTest, StartingAsksTheInAppStoreOnceForEarlierPurchasesWithoutAFlag)
{
    // The store logic starts again, now with an in-app store in place.
    StoreManager::DeleteInstance();
    NotingStore inApp;
    StoreManager::Instance();
    // One element means one request, and its value is the flag that was passed, false.
    EXPECT_EQ(inApp.restores, std::vector<bool>{false});
    // The manager must go before the local store does. TearDown then calls DeleteInstance again,
    // so a second call with nothing to delete has to be harmless.
    StoreManager::DeleteInstance();
}

// Cash packs through the platform's store with scripted payment answers.
class CashPackTest : public StoreManagerTest {
protected:
    // The order is needed: the platform is configured before it is initialised, the in-app store
    // is made after that, and the base SetUp runs last so that the store manager finds the in-app
    // store when it starts.
    void SetUp() override
    {
        Platform::Options options;
        options.backend = Platform::BACKEND_HEADLESS;
        // Trace lines kept in memory let the tests count the payment requests and finished
        // transactions.
        options.traceToMemory = true;
        options.store = Platform::STORE_UNAVAILABLE;
        std::string error;
        ASSERT_TRUE(Platform::Configure(options, error)) << error;
        Platform::Initialize();
        // The application name and the purchase settings are global, so the old values are kept
        // and TearDown puts them back for later tests.
        m_savedName = Zelk::g_applicationName;
        Zelk::g_applicationName = "Tarnwick";
        ZelkExt::PurchaseSettings settings;
        settings.eventWaitMs = 10;
        // Short waits keep the tests quick: a purchase with no answer gives up after 30 ms instead
        // of the store's usual bound.
        settings.answerWaitMs = 30;
        m_savedSettings = ZelkExt::DoruvoriInAppStore::GetSettings();
        ZelkExt::DoruvoriInAppStore::SetSettings(settings);
        m_inApp = ZelkExt::InAppStore::Create();
        // Ahead of the store manager, so its answers arrive first.
        m_inApp->AddObserver(&m_injector);
        StoreManagerTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the store manager goes first, while the in-app store it listens to
        // still exists, and the platform is shut down last.
        StoreManagerTest::TearDown();
        ZelkExt::InAppStore::Release(m_inApp);
        ZelkExt::DoruvoriInAppStore::SetSettings(m_savedSettings);
        Zelk::g_applicationName = m_savedName;
        Platform::Shutdown();
    }
    // Scripts the payment service's answer to a coming request, so it has to be called before the
    // purchase. The text matters for failures: "userCancelled" and "alreadyPurchased" are told
    // apart from other errors.
    static void Answer(ScriptedAnswer::Kind kind, const char* text = "")
    {
        ScriptedAnswer answer;
        answer.kind = kind;
        answer.errorText = text;
        Platform::PaymentService::ScriptAnswer(answer);
    }
    // Calls one of the manager's answer handlers directly, without the payment service, to imitate
    // an answer that is unexpected or repeated.
    void Deliver(void (StoreManager::*notification)(const ZelkExt::InAppStore::TransactionInfo&),
                 const char* product)
    {
        ZelkExt::InAppStore::TransactionInfo info;
        info.productId = product;
        // g++ 12 at -Og takes the temporary it makes for a call through a
        // member-function pointer for an uninitialised value; it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
        (store->*notification)(info);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    }

    // Delivers a completion for another product to the store manager while
    // the real answer is on its way.
    struct Injector : ZelkExt::InAppStore::TransactionsObserver {
        // While this is null the injector does nothing. It is registered for each cash pack test
        // but acts only where a test fills in the manager and a product.
        StoreManager* store = nullptr;
        const char* product = "";
        // Lets a test prove that the foreign completion really was delivered, so that the missing
        // grant means something.
        int injected = 0;
        void OnPurchaseCompleted(const ZelkExt::InAppStore::TransactionInfo&) override
        {
            if (!store) return;
            ZelkExt::InAppStore::TransactionInfo other;
            other.productId = product;
            store->OnPurchaseCompleted(other);
            ++injected;
        }
        void OnPurchaseFailed(const ZelkExt::InAppStore::TransactionInfo&) override {}
        void OnPurchaseCancelled(const ZelkExt::InAppStore::TransactionInfo&) override {}
        void OnAlreadyPurchased(const ZelkExt::InAppStore::TransactionInfo&) override {}
        void OnStoreEvent(void*) override {}
        void OnAvailabilityChanged(bool) override {}
    };

    ZelkExt::InAppStore* m_inApp = nullptr;
    Injector m_injector;
    Zelk::NarrowString m_savedName;
    ZelkExt::PurchaseSettings m_savedSettings;
};

// A pack purchase delivers its answer to the observers inside the call and only then reports 5,
// the code for a request that was issued. The outcome comes first: 0 granted, 6 cancelled by the
// player, -1 failed.
TEST_F(CashPackTest, AnswersReachTheObserversBeforeTheIssuedCode)
{
    struct Case {
        ScriptedAnswer::Kind kind;
        const char* text;
        std::string outcome;
        float coins;
    };
    const Case cases[] = {
        {ScriptedAnswer::SUCCESS, "", "result 5 Cash_Coins=0", 1100.0f},
        {ScriptedAnswer::FAILURE, "userCancelled", "result 5 Cash_Coins=6", 100.0f},
        {ScriptedAnswer::FAILURE, "declined", "result 5 Cash_Coins=-1", 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        SetMoney(100, 0);
        recorder.calls.clear();
        Answer(c.kind, c.text);
        // With a discount wrongly applied to the pack, 500 coins would arrive instead of 1000 and
        // the balance would be 600, not 1100.
        store->SetDiscount(0.5f);
        store->PurchaseAndNotify(5, "Cash_Coins");
        // A granted pack also records "bought" between its outcome and the 5, so the number of
        // calls differs from row to row and just the ends are compared.
        ASSERT_GE(recorder.calls.size(), 2u);
        EXPECT_EQ(recorder.calls.front(), c.outcome);
        EXPECT_EQ(recorder.calls.back(), "result 5 Cash_Coins=5");
        EXPECT_FLOAT_EQ(Coins(), c.coins) << "a pack is never discounted";
        EXPECT_FALSE(store->IsPurchasePending());
    }
    // The analytics log is not cleared between rows, so it holds one name for each row, in order.
    EXPECT_EQ(analytics.names, (std::vector<std::string>{"iap_purchase_completed", "iap_purchase_canceled",
                                                         "iap_purchase_failed"}));
}

TEST_F(CashPackTest, OnlyTheOutstandingRequestIsGrantedAndOnlyOnce)
{
    // Nothing outstanding: neither a completion nor a cancellation counts.
    Deliver(&StoreManager::OnPurchaseCompleted, "com.t.coins");
    Deliver(&StoreManager::OnPurchaseCancelled, "com.t.coins");
    EXPECT_FLOAT_EQ(Coins(), 100.0f);
    EXPECT_TRUE(recorder.calls.empty());

    // While the request is outstanding an answer for another product comes
    // first: not honoured. The right one is, and only once.
    m_injector.store = store;
    m_injector.product = "com.t.noads";
    Answer(ScriptedAnswer::SUCCESS);
    store->PurchaseAndNotify(5, "Cash_Coins");
    // The foreign completion reached the manager before the real one. It must not use up the
    // outstanding request either, or the coins below would be missing.
    EXPECT_EQ(m_injector.injected, 1);
    EXPECT_FLOAT_EQ(Gems(), 0.0f);
    // Honouring the foreign answer would have switched the adverts off and added 50 gems.
    EXPECT_TRUE(AdsOn());
    EXPECT_FLOAT_EQ(Coins(), 1100.0f);
    // The first completion closed the request, so the same answer again finds nothing to grant.
    Deliver(&StoreManager::OnPurchaseCompleted, "com.t.coins");
    EXPECT_FLOAT_EQ(Coins(), 1100.0f);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"result 5 Cash_Coins=0", "bought 5 Cash_Coins", "result 5 Cash_Coins=5"}));

    // Unknown packs never reach the store.
    EXPECT_EQ(store->Purchase(5, "Cash_None"), -1);
}

TEST_F(CashPackTest, AlreadyPurchasedRestoresOnlyTheAdvertsAndSendsItsEvent)
{
    // Starting from 7 gems makes a repeated grant visible: it would show 57.
    SetMoney(0, 7);
    Answer(ScriptedAnswer::FAILURE, "alreadyPurchased");
    store->PurchaseAndNotify(5, "Cash_NoAds");
    EXPECT_FALSE(AdsOn());
    EXPECT_FLOAT_EQ(Gems(), 7.0f) << "the gems of the pack are not granted again";
    // Restoring reports success with 0 but no "bought", because nothing new was sold.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"result 5 Cash_NoAds=0", "result 5 Cash_NoAds=5"}));
    EXPECT_EQ(events->events, (std::vector<std::string>{"46 Cash_NoAds"}));
    EXPECT_FALSE(store->IsPurchasePending());

    // A repeated answer after that is ignored.
    Deliver(&StoreManager::OnAlreadyPurchased, "com.t.noads");
    // The count is still 1, so the repeated answer sent no second event.
    EXPECT_EQ(events->events.size(), 1u);
}

TEST_F(CashPackTest, ALateApprovalIsGrantedOnceAndLaterPurchasesWork)
{
    // The store charges for the first pack after the purchase has stopped
    // waiting: the player saw the failure, then the coins arrive, once.
    ScriptedAnswer late;
    late.kind = ScriptedAnswer::SUCCESS;
    late.delayMs = 100; // the wait is 30 ms
    Platform::PaymentService::ScriptAnswer(late);
    store->PurchaseAndNotify(5, "Cash_Coins");
    // The wait ends at 30 ms, so the purchase reports failure and closes its request although the
    // charge is still to come. The later approval must be matched by its transaction's product,
    // with no request pending.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"result 5 Cash_Coins=-1", "result 5 Cash_Coins=5"}));
    EXPECT_FLOAT_EQ(Coins(), 100.0f);
    EXPECT_FALSE(store->IsPurchasePending());
    // Polls until the coins arrive and stops at once when they do. The limit of 60000 rounds only
    // keeps the test from hanging if they never come.
    for (int i = 0; i < 60000 && Coins() < 1100.0f; ++i) {
        m_inApp->Poll(); // what the game does every frame
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(Coins(), 1100.0f) << "granted after the charge";
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"result 5 Cash_Coins=-1", "result 5 Cash_Coins=5",
                                                        "result 5 Cash_Coins=0", "bought 5 Cash_Coins"}));
    // Polling once more must find nothing left to grant.
    m_inApp->Poll();
    EXPECT_FLOAT_EQ(Coins(), 1100.0f) << "and only once";

    // The next purchases are answered in time and take their own answers;
    // the adverts pack was late too and arrives during the coins' wait.
    recorder.calls.clear();
    // 60 ms is again longer than the 30 ms wait, so this purchase also fails first and is granted
    // later.
    late.delayMs = 60;
    Platform::PaymentService::ScriptAnswer(late);
    store->PurchaseAndNotify(5, "Cash_NoAds");
    ScriptedAnswer slow;
    slow.kind = ScriptedAnswer::SUCCESS;
    // The coins take 200 ms and the wait is raised to a minute, so this purchase is answered in
    // time, and the adverts pack's approval arrives before it within the same wait.
    slow.delayMs = 200;
    Platform::PaymentService::ScriptAnswer(slow);
    ZelkExt::PurchaseSettings settings = ZelkExt::DoruvoriInAppStore::GetSettings();
    settings.answerWaitMs = 60000;
    ZelkExt::DoruvoriInAppStore::SetSettings(settings);
    store->PurchaseAndNotify(5, "Cash_Coins");
    // Two coin packs on top of the first 100 give 2100, and the adverts pack brings its 50 gems.
    // Neither answer may be taken for the other.
    EXPECT_FLOAT_EQ(Coins(), 2100.0f);
    EXPECT_FLOAT_EQ(Gems(), 50.0f);
    EXPECT_FALSE(AdsOn());
    EXPECT_FALSE(store->IsPurchasePending());
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"result 5 Cash_NoAds=-1", "result 5 Cash_NoAds=5", "result 5 Cash_NoAds=0",
                                        "bought 5 Cash_NoAds", "result 5 Cash_Coins=0", "bought 5 Cash_Coins",
                                        "result 5 Cash_Coins=5"}));
    // Unlike the observer calls, the analytics were not cleared midway, so the first two names
    // belong to the purchase at the top of the test.
    EXPECT_EQ(analytics.names, (std::vector<std::string>{"iap_purchase_failed", "iap_purchase_completed",
                                                         "iap_purchase_failed", "iap_purchase_completed",
                                                         "ads_removed", "iap_purchase_completed"}));
}

TEST_F(CashPackTest, ASilentStoreFailsAfterTheConfiguredWait)
{
    // The configured seconds, 1 to 120, replace the store's own bound; a
    // value outside them or stored as a float leaves the store's own (the
    // float 2.0 is not read as the int 1073741824).
    const uint32_t own = ZelkExt::DoruvoriInAppStore::GetSettings().answerWaitMs;
    const struct {
        int seconds;
        bool asFloat;
        // 0 and 1000 lie on either side of the range, 2 would be valid but is stored as a float,
        // and 120 is the upper limit: 120 x 1000 = 120000 ms.
        uint32_t waitMs;
    } cases[] = {{0, false, own}, {1000, false, own}, {2, true, own}, {120, false, 120000u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        if (c.asFloat)
            Zelk::g_registry->SetFloat("/configuration/purchase-wait", static_cast<float>(c.seconds));
        else
            Zelk::g_registry->SetInt("/configuration/purchase-wait", c.seconds);
        // A refusal comes back at once, so checking the 120 second bound does not make the test
        // wait for it.
        Answer(ScriptedAnswer::FAILURE, "declined");
        store->Purchase(5, "Cash_Coins");
        EXPECT_EQ(ZelkExt::DoruvoriInAppStore::GetSettings().answerWaitMs, c.waitMs);
    }

    // 1 is the lower limit, and a wait of a whole second cannot be confused with the fixture's 30
    // ms.
    Zelk::g_registry->SetInt("/configuration/purchase-wait", 1);
    recorder.calls.clear();
    Answer(ScriptedAnswer::SILENCE);
    const auto start = std::chrono::steady_clock::now();
    store->PurchaseAndNotify(5, "Cash_Coins");
    // Less than a second would mean that the store's own bound was used in place of the configured
    // one.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"result 5 Cash_Coins=-1", "result 5 Cash_Coins=5"}))
        << "the failure the purchase screens show";
    EXPECT_FALSE(store->IsPurchasePending());
    EXPECT_FLOAT_EQ(Coins(), 100.0f);
}

TEST_F(CashPackTest, UnavailableStoreAndOfferWallStartNoPurchase)
{
    store->OnAvailabilityChanged(false);
    store->OnAvailabilityChanged(false);
    // Two reports of the same state give one notification, because just the change is told. It
    // concerns no particular pack, so the id before the equals sign is empty.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"result 5 =-2"}));
    EXPECT_EQ(store->Purchase(5, "Cash_Coins"), -2);
    // Made available again, so that the next check cannot pass merely because purchases are
    // refused.
    store->OnAvailabilityChanged(true);

    // Comparing the number of trace lines before and after shows whether anything was sent to the
    // payment service.
    size_t traced = Platform::TraceLines().size();
    store->OnPurchaseUnlocked("com.t.coins");
    EXPECT_FALSE(store->IsPurchasePending());
    EXPECT_EQ(Platform::TraceLines().size(), traced) << "no payment request went out";
    EXPECT_FLOAT_EQ(Coins(), 100.0f);
}

} // namespace

namespace {

namespace Payment = Platform::PaymentService;

// An approval the store made and kept, whose answer the game never took
// (it was killed first).
std::string ApprovalNeverTaken(const char* product)
{
    // Talks to the payment service directly, past the store manager, and takes the event without
    // acting on it. The transaction therefore stays unfinished, and its id is returned. An empty
    // string means that the request or the wait failed, which callers must check.
    Payment::PurchaseRequest request;
    request.digitalGoodId = product;
    int64_t id = 0;
    Payment::ScriptedAnswer answer;
    Payment::ScriptAnswer(answer);
    if (!Payment::Purchase(request, id)) return std::string();
    Platform::Event event;
    if (Payment::WaitEvent(event, 10000) != Payment::WAIT_EVENT) return std::string();
    return Payment::GetTransactionId(event);
}

// Ids of the transactions still open, in the order the payment service lists them; the test below
// depends on that order.
std::vector<std::string> Unfinished()
{
    std::vector<std::string> ids;
    for (const Payment::Transaction& transaction : Payment::UnfinishedTransactions()) ids.push_back(transaction.id);
    return ids;
}

} // namespace

// The goods of an approval are saved with a note of its transaction before
// the store hears it is done; an approval still open at a start is granted
// then, once, and one whose goods the save already holds is only finished.
TEST_F(CashPackTest, ApprovalsLeftOpenAreGrantedOnceAtTheNextStart)
{
    Answer(ScriptedAnswer::SUCCESS);
    store->PurchaseAndNotify(5, "Cash_Coins");
    EXPECT_FLOAT_EQ(Coins(), 1100.0f);
    // The purchase path finishes its own transaction, so the approvals made below are the only
    // open ones.
    EXPECT_TRUE(Unfinished().empty()) << "finished once saved";

    const std::string open = ApprovalNeverTaken("com.t.coins");
    ASSERT_FALSE(open.empty());
    // Granted before, but the store was not told: only finished.
    const std::string granted = ApprovalNeverTaken("com.t.coins");
    ASSERT_FALSE(granted.empty());
    // The note's key ends in the transaction id and its value is the product. Writing it by hand
    // imitates a save made just before the game ended.
    Zelk::g_registry->SetString((std::string(StoreManager::GRANTED_TRANSACTIONS) + "/" + granted).c_str(),
                                "com.t.coins");
    // A note of a transaction the store no longer holds goes.
    Zelk::g_registry->SetString((std::string(StoreManager::GRANTED_TRANSACTIONS) + "/old").c_str(), "com.t.coins");
    ASSERT_EQ(Unfinished(), (std::vector<std::string>{open, granted}));

    // The first start grants only the approval without a note: 1100 + 1000 = 2100, where granting
    // both would give 3100. The second start must change nothing.
    for (int start = 0; start < 2; ++start) {
        StoreManager::DeleteInstance();
        store = StoreManager::Instance();
        EXPECT_FLOAT_EQ(Coins(), 2100.0f) << "start " << start;
        EXPECT_TRUE(Unfinished().empty()) << "start " << start;
    }
    const char* note = nullptr;
    // False means the key itself is gone. Without this cleaning, notes would pile up in the save.
    EXPECT_FALSE(Zelk::g_registry->GetString((std::string(StoreManager::GRANTED_TRANSACTIONS) + "/old").c_str(), &note));
    // The recorder was registered with a manager that has since been deleted, so the new one needs
    // it again.
    store->AddObserver(&recorder);
}

// A list of open approvals at the store's bound (1 MiB), in the store's
// file, is settled at one start in one pass: every approval of a known pack
// granted once, in one save, and the list written once, keeping what this
// build does not know. A start on the kept list grants nothing more.
TEST_F(CashPackTest, AListOfOpenApprovalsAtItsBoundIsSettledInOnePass)
{
    // The saves path is global. It is pointed at a folder of this test's own, and the old paths
    // are put back at the end.
    const Platform::Paths before = Platform::GetPaths();
    Platform::Paths paths = before;
    paths.saves = "store";
    Platform::SetPaths(paths);
    ASSERT_TRUE(TestSupport::MakeDirs("store"));
    std::string list, unknown;
    int known = 0;
    // The loop has no condition of its own: it stops at the first line that would push the list
    // past 1 MiB. That gives 28640 lines, numbered 0 to 28639.
    for (int i = 0;; ++i) {
        // One line in eight, starting with the first, names a product the catalogue lacks. That
        // makes 3580 unknown lines and 25060 known ones.
        const bool isKnown = i % 8 != 0;
        const std::string line = "1700000000000-4242-" + std::to_string(i) + (isKnown ? " com.t.coins\n" : " com.t.later\n");
        if (list.size() + line.size() > 1024 * 1024) break;
        list += line;
        // Known lines are only counted, while unknown ones are collected as text, because the file
        // must later hold exactly these lines in this order.
        if (isKnown) ++known;
        else unknown += line;
    }
    ASSERT_TRUE(TestSupport::WriteFileText(Payment::TransactionsFile(), list));
    const float coins = Coins();

    for (int start = 0; start < 2; ++start) {
        const size_t traced = Platform::TraceLines().size();
        StoreManager::DeleteInstance();
        store = StoreManager::Instance();
        // 25060 packs of 1000 coins come to over 25 million, where neighbouring floats are 2
        // apart. The total is an even number, so the balance can still hold it exactly.
        EXPECT_FLOAT_EQ(Coins(), coins + 1000.0f * static_cast<float>(known)) << "start " << start;
        // Once the known approvals are finished, the unknown lines remain byte for byte, and the
        // second start must not disturb them.
        EXPECT_EQ(TestSupport::ReadFileText(Payment::TransactionsFile()), unknown) << "start " << start;
        int finished = 0;
        // Looks only at the trace lines added by this start. The 17 characters compared are the
        // length of the prefix with its trailing space.
        for (size_t i = traced; i < Platform::TraceLines().size(); ++i)
            finished += Platform::TraceLines()[i].compare(0, 17, "payment-finished ") == 0;
        // Each known transaction is finished at the first start and none at the second, so nothing
        // is reported to the store twice.
        EXPECT_EQ(finished, start == 0 ? known : 0) << "start " << start;
    }
    store->AddObserver(&recorder);
    Platform::SetPaths(before);
}

// A potion is saved as the player's in the write that charges for it; when
// the game ends before it is drunk, the next start starts it.
TEST_F(StoreManagerTest, APotionPaidForAndNotDrunkStartsAtTheNextStart)
{
    SetMoney(100, 0);
    ASSERT_EQ(store->Purchase(StoreManager::POTION, "Potion_Map"), StoreManager::DONE);
    const std::string waiting = std::string(StoreManager::WAITING_POTIONS) + "/Potion_Map";
    // The purchase itself leaves this flag in the registry. It is the record that tells a later
    // start that a paid potion is still waiting.
    EXPECT_TRUE(Zelk::g_registry->GetBoolValue(waiting.c_str()));
    EXPECT_FALSE(PotionDb::Instance()->IsActive("Potion_Map"));

    // Deleting and recreating the manager stands for ending and starting the game; the registry
    // stays in place, as a loaded save would.
    StoreManager::DeleteInstance();
    store = StoreManager::Instance();
    EXPECT_TRUE(PotionDb::Instance()->IsActive("Potion_Map"));
    bool value = false;
    // GetBool returning false means the key was removed, not that it holds false. Were it left
    // behind, the next start would begin the potion again.
    EXPECT_FALSE(Zelk::g_registry->GetBool(waiting.c_str(), &value)) << "no longer waiting";
    // 100 - 15 = 85: starting the waiting potion costs nothing more.
    EXPECT_FLOAT_EQ(Coins(), 85.0f) << "charged once";
    store->AddObserver(&recorder);
}
