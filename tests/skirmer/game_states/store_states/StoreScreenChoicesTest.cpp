// The choices of the selling screens: the equipment a level-up unlocked,
// the special offers' candidates and order, the best items for a boss, the
// missing amount, the usable discount and the energy refill's numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "GameStorage.h"
#include "skirmer/game_states/store_states/StoreScreenChoices.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/DbItem.h"

namespace {

using namespace Skirmer::StoreChoices;
using Skirmer::Logic::CharacterDatabase;

std::string Item(const char* tag, const char* id, const char* type, int level, int strength, int coins, int gems,
                 bool icon = true)
{
    // A null type leaves the type attribute out, and icon false leaves out the whole storeIconPath
    // element. The parentheses around both conditionals are needed because + binds tighter than
    // ?:.
    return std::string("<") + tag + " id='" + id + "'" + (type ? std::string(" type='") + type + "'" : "") + ">" +
           "<soft_currency><exact_value val='" + std::to_string(coins) + "'/></soft_currency>" +
           "<hard_currency><exact_value val='" + std::to_string(gems) + "'/></hard_currency>" +
           "<level><exact_value val='" + std::to_string(level) + "'/></level>" +
           "<strength><exact_value val='" + std::to_string(strength) + "'/></strength>" +
           (icon ? "<storeIconPath>i.png</storeIconPath>" : "") + "</" + tag + ">";
}

std::string Weapon(const char* id, int level, int strength, int coins = 10, int gems = 0, bool icon = true)
{
    return Item("weapon", id, nullptr, level, strength, coins, gems, icon);
}

std::string Armor(const char* id, const char* type, int level, int strength, int coins = 10, int gems = 0)
{
    return Item("armor", id, type, level, strength, coins, gems);
}

// Holds "type:id" keys such as "0:W_Owned", the same form Ids() produces. Type 0 is a weapon, 1 a
// helmet, 2 a brestplate and 3 boots. It is global because Owns is passed as a plain function
// pointer.
std::set<std::string> s_owned;
bool Owns(int type, const std::string& id) { return s_owned.count(std::to_string(type) + ":" + id) != 0; }

// Keeps the order of the list, so comparing the vectors also checks the sorting. The items are
// reached through pointers, so call it while the database still exists.
std::vector<std::string> Ids(const ItemList& items)
{
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(std::to_string(item.second) + ":" + item.first->GetId());
    return ids;
}

class StoreChoicesTest : public ::testing::Test {
protected:
    // ASSERT leaves only this function, so after a failed load the calling test still runs on.
    void Load(const std::string& weapons, const std::string& armors)
    {
        ASSERT_TRUE(m_storage.WriteData("w.xml", "<weapons>" + weapons + "</weapons>"));
        ASSERT_TRUE(m_storage.WriteData("a.xml", "<armors>" + armors + "</armors>"));
        ASSERT_TRUE(CharacterDatabase::Instance()->LoadWeapons("Player", "w.xml"));
        ASSERT_TRUE(CharacterDatabase::Instance()->LoadArmors("Player", "a.xml"));
    }
    ~StoreChoicesTest() override
    {
        // The database is a singleton that would otherwise carry this catalogue into the next
        // test, and s_owned would do the same with its keys.
        CharacterDatabase::DeleteInstance();
        s_owned.clear();
    }

    SkirmerTest::GameStorage m_storage;
};

TEST_F(StoreChoicesTest, LevelUpOffersWhatTheNewLevelsUnlockedMostDemandingFirst)
{
    // W_NoIcon has a fitting level of 3 but no store icon, and is therefore expected to be left
    // out. W_1 and W_4 lie just outside the range of levels 2 to 3.
    Load(Weapon("W_1", 1, 5) + Weapon("W_2", 2, 6) + Weapon("W_3", 3, 7) + Weapon("W_4", 4, 8) +
             Weapon("W_NoIcon", 3, 9, 10, 0, false),
         Armor("H_3", "helmet", 3, 2) + Armor("B_2", "boots", 2, 2));
    ItemList items;
    // The first level-up of a game, from 1 to 3: levels 2 and 3, never 1.
    ChooseUpgradeItems(1.0f, 3.0f, items);
    ASSERT_EQ(items.size(), 4u);
    const std::vector<std::string> ids = Ids(items);
    // The size assertion above makes begin() + 2 valid. Sets are compared because the order within
    // one required level is left open.
    std::set<std::string> top(ids.begin(), ids.begin() + 2);
    EXPECT_EQ(top, (std::set<std::string>{"0:W_3", "1:H_3"})) << "required level 3 first, in either order";
    std::set<std::string> rest(ids.begin() + 2, ids.end());
    EXPECT_EQ(rest, (std::set<std::string>{"0:W_2", "3:B_2"}));

    // A second level gained before the next load shows only its own items.
    ChooseUpgradeItems(3.0f, 4.0f, items);
    // The list still held four items, so this also checks that the call replaces the content
    // instead of appending.
    EXPECT_EQ(Ids(items), (std::vector<std::string>{"0:W_4"}));
    // A snapshot at level 0 still starts at level 2.
    ChooseUpgradeItems(0.0f, 1.0f, items);
    EXPECT_TRUE(items.empty());
}

TEST_F(StoreChoicesTest, OffersAreUnownedUsableItemsAtLeastAsStrongAsTheBestOwnedOne)
{
    // The best owned weapon has strength 10, so W_Weaker with 9 drops out and W_Equal with 10
    // stays. W_TooHigh needs level 6 against the player's 5. No boots are owned, so B_New
    // qualifies with a strength of only 1.
    Load(Weapon("W_Owned", 1, 10) + Weapon("W_Weaker", 1, 9) + Weapon("W_Equal", 1, 10, 50) +
             Weapon("W_Strong", 1, 12, 20, 3) + Weapon("W_TooHigh", 6, 30) + Weapon("W_NoIcon", 1, 30, 1, 0, false),
         Armor("H_Owned", "helmet", 1, 4) + Armor("H_Better", "helmet", 1, 5, 30) + Armor("B_New", "boots", 1, 1, 5));
    s_owned = {"0:W_Owned", "1:H_Owned"};
    ItemList items;
    CollectOfferCandidates(OFFER_STANDARD, 5.0f, &Owns, items);
    std::vector<std::string> ids = Ids(items);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()),
              (std::set<std::string>{"0:W_Equal", "0:W_Strong", "1:H_Better", "3:B_New"}));

    // The standard offer holds two items, the other kinds one. W_Strong costs just 20 coins but
    // leads through its 3 gems; W_Equal at 50 coins then beats H_Better at 30. Among the armour
    // H_Better at 30 beats B_New at 5.
    struct Case {
        int kind;
        std::vector<std::string> expected;
    } cases[] = {
        // Gem prices first, then coin prices, dearest first.
        {OFFER_STANDARD, {"0:W_Strong", "0:W_Equal"}},
        {OFFER_LIMITED, {"0:W_Strong"}},
        {OFFER_DEFEAT, {"1:H_Better"}}, // armour only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ChooseOfferItems(c.kind, 5.0f, &Owns, items);
        EXPECT_EQ(Ids(items), c.expected);
    }

    // Owning everything eligible leaves nothing to offer.
    s_owned = {"0:W_Owned", "0:W_Equal", "0:W_Strong", "0:W_Weaker", "1:H_Owned", "1:H_Better", "3:B_New"};
    // W_TooHigh and W_NoIcon are still unowned here, but neither is eligible. The list enters with
    // the last case's result, so it must also be cleared.
    ChooseOfferItems(OFFER_STANDARD, 5.0f, &Owns, items);
    EXPECT_TRUE(items.empty());
}

TEST_F(StoreChoicesTest, BossItemsAreTheStrongestUsableOfEachKindTheLaterWinningTies)
{
    // W_A and W_B tie at strength 8 and the later W_B wins. W_C is stronger but needs level 9, and
    // W_D is the strongest but has no icon.
    Load(Weapon("W_A", 1, 8) + Weapon("W_B", 2, 8) + Weapon("W_C", 9, 50) + Weapon("W_D", 1, 60, 1, 0, false),
         Armor("H_1", "helmet", 1, 2) + Armor("H_2", "helmet", 2, 3) + Armor("P_1", "brestplate", 1, 4) +
             Armor("B_High", "boots", 8, 9));
    ItemList items;
    ChooseBossItems(0, 3.0f, items);
    EXPECT_EQ(Ids(items), (std::vector<std::string>{"0:W_B"}));
    // Kind 0 asks for the weapon, kind 1 for one item per armour type, in type order. The unknown
    // kind 7 must empty the list.
    ChooseBossItems(1, 3.0f, items);
    EXPECT_EQ(Ids(items), (std::vector<std::string>{"1:H_2", "2:P_1"})) << "no boots within reach";
    ChooseBossItems(7, 3.0f, items);
    EXPECT_TRUE(items.empty());
}

TEST(StoreChoices, DiscountRefillAndCountdown)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Discount {
        float configured, used;
    } discounts[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {0.95f, 0.95f}, {0.96f, 0.0f}, {-0.1f, 0.0f}, {nan, 0.0f}};
    // The limit of 0.95 is itself allowed. Anything above it, below zero or not a number turns
    // into no discount at all; 0.96 is not cut down to 0.95.
    for (const Discount& d : discounts) EXPECT_FLOAT_EQ(UsableDiscount(d.configured), d.used) << d.configured;

    struct Refill {
        int price;
        float gems, energy, max;
        bool allowed;
    } refills[] = {
        {4, 4.0f, 1.0f, 5.0f, true},  // gems exactly the price
        {4, 3.0f, 1.0f, 5.0f, false}, // one short
        {0, 0.0f, 1.0f, 5.0f, true},  // free
        {4, 9.0f, 5.0f, 5.0f, false}, // already full
    };
    // A refill needs gems of at least the price and energy below the maximum. In the last case 9
    // gems would cover the price of 4, so only the full energy refuses it.
    for (const Refill& r : refills) EXPECT_EQ(CanRefillEnergy(r.price, r.gems, r.energy, r.max), r.allowed);

    // Starting at -1 shows that the call really writes both values.
    int minutes = -1, seconds = -1;
    // 1125 - 1000 leaves 125 seconds, which is 2 minutes and 5 seconds.
    EXPECT_TRUE(EnergyCountdown(1125, 1000, 600, minutes, seconds));
    EXPECT_EQ(minutes, 2);
    EXPECT_EQ(seconds, 5);
    EXPECT_TRUE(EnergyCountdown(999, 1000, 600, minutes, seconds)) << "a passed time shows 0";
    EXPECT_EQ(minutes * 60 + seconds, 0);
    // The largest 32-bit int stands for no due time, so the result is false instead of a huge
    // countdown.
    EXPECT_FALSE(EnergyCountdown(2147483647, 1000, 600, minutes, seconds)) << "no point due";
}

} // namespace
