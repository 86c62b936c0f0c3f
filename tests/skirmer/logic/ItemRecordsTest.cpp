// Item records: exact and ranged values, reading and updating records,
// copies and the required level.
#include <gtest/gtest.h>

#include "LogicFakes.h"
#include "LogicTestSupport.h"
#include "skirmer/logic/CashDb.h"
#include "skirmer/logic/InventoryDbItem.h"
#include "skirmer/logic/Perk.h"
#include "zelk/base/TextDict.h"

using namespace Skirmer::Logic;
using LogicTest::LoadText;

// Each row loads into a value that starts at 1, so the row without a known element shows that the
// old value stays. Reversed bounds 20 and 10 still give 10 to 20, a range read after an exact
// value replaces it, and a lone min of 7 serves as both ends.
TEST(LogicValue, ReadsExactAndRangedValues)
{
    struct Case {
        const char* xml;
        bool result;
        float low, high; // every draw lies in [low, high]
    } cases[] = {
        {"<v><exact_value val='12'/></v>", true, 12, 12},
        {"<v><fuzzy_value min='10' max='20'/></v>", true, 10, 20},
        {"<v><fuzzy_value min='20' max='10'/></v>", true, 10, 20},
        {"<v><exact_value val='3'/><fuzzy_value min='40' max='50'/></v>", true, 40, 50},
        {"<v><fuzzy_value min='7'/></v>", true, 7, 7},
        {"<v><other/></v>", false, 1, 1}, // keeps the value it had
    };
    for (const Case& c : cases) {
        LogicValue value(1.0f);
        EXPECT_EQ(LoadText(value, c.xml), c.result) << c.xml;
        // A ranged value is drawn at random, so one read proves little. For exact rows low equals
        // high, and the two checks together pin the value.
        for (int i = 0; i < 50; ++i) {
            float v = value.GetValue();
            EXPECT_GE(v, c.low) << c.xml;
            EXPECT_LE(v, c.high) << c.xml;
        }
    }
}

TEST(LogicValue, RangedValueDrawsAnewOnEveryRead)
{
    LogicValue value(10.0f, 20.0f);
    float first = value.GetValue();
    bool changed = false;
    // Two draws may happen to be equal, so up to 20 more are tried and the loop stops at the first
    // that differs.
    for (int i = 0; i < 20 && !changed; ++i) changed = value.GetValue() != first;
    EXPECT_TRUE(changed);
}

TEST(DbItem, ReadingAgainUpdatesOnlyWhatTheElementGives)
{
    InventoryDbItem item;
    // The first read fills the record; the later reads go into the same object, so whatever they
    // leave out must still hold these values.
    EXPECT_TRUE(LoadText(item, "<weapon id='Sword'><name>IDS_SWORD</name><storeIconPath>ui/sword.png</storeIconPath>"
                               "<soft_currency><exact_value val='40'/></soft_currency>"
                               "<level><exact_value val='2'/></level><gfxModifier>gold</gfxModifier></weapon>"));
    EXPECT_EQ(item.GetId(), "Sword");
    EXPECT_EQ(item.GetSoftCurrency().GetValue(), 40.0f);
    EXPECT_EQ(item.GetHardCurrency().GetMax(), 0.0f); // no element: 0..0 on a new record

    // An empty id and absent prices leave what is there.
    EXPECT_TRUE(LoadText(item, "<weapon id=''><description>IDS_SWORD_TEXT</description></weapon>"));
    EXPECT_EQ(item.GetId(), "Sword");
    EXPECT_EQ(item.GetName(), "IDS_SWORD");
    EXPECT_EQ(item.GetDescription(), "IDS_SWORD_TEXT");
    EXPECT_EQ(item.GetSoftCurrency().GetValue(), 40.0f);
    EXPECT_EQ(item.GetGfxModifier(), "gold");

    // A price element without a value fails the read but keeps the price.
    EXPECT_FALSE(LoadText(item, "<weapon><soft_currency>40</soft_currency></weapon>"));
    EXPECT_EQ(item.GetSoftCurrency().GetValue(), 40.0f);
}

TEST(DbItem, CopiesCarryDataButNeverTheReferenceCount)
{
    // The smart pointer holds the only reference, so the count is 1. If a copy also overwrote the
    // count, the pointer's later release would work from a wrong number.
    Zelk::SmartPtr<CashIap> held(new CashIap);
    CashIap source;
    ASSERT_TRUE(LoadText(source, "<cash id='Cash_001' billing_id='com.t.coins'><discount><exact_value val='20'/>"
                                 "</discount><disable-ads/></cash>"));
    // The payment-level copy leaves the pack's own fields alone.
    source.CopyTo(static_cast<IapDbItem&>(*held));
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_EQ(held->GetBillingId(), "com.t.coins");
    EXPECT_FALSE(held->GetDisableAds());
    EXPECT_EQ(held->GetDiscount().GetMax(), 0.0f);
    source.CopyTo(*held);
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_TRUE(held->GetDisableAds());
    EXPECT_EQ(held->GetDiscount().GetValue(), 20.0f);
}

TEST(DbItem, LocalizedNameFallsBackToTheTextId)
{
    // The dictionary is a global shared with other code, so the old one is kept alive here and put
    // back at the end. An empty dictionary makes sure the text id is not found.
    Zelk::SmartPtr<Zelk::TextDict> previous = Zelk::g_textDict;
    Zelk::g_textDict = new Zelk::TextDict;
    InventoryDbItem item;
    ASSERT_TRUE(LoadText(item, "<weapon id='W'><name>IDS_NOT_IN_TABLE</name></weapon>"));
    EXPECT_EQ(item.GetLocalizedName(), Zelk::WideString(U"IDS_NOT_IN_TABLE"));
    Zelk::g_textDict = previous;
}

namespace {
// The perk hook is a plain function and cannot carry state of its own, so the test passes each
// row's values to it through these globals.
float g_consumerValue = 0.0f;
bool g_ownsConsumer = false;

// Answers only for the first consumer perk, and only while it is owned. Otherwise it returns false
// and leaves the value untouched.
bool ConsumerPerk(int kind, unsigned int index, float& value)
{
    if (!g_ownsConsumer || kind != Perk::CONSUMER || index != 0) return false;
    value = g_consumerValue;
    return true;
}
} // namespace

TEST(InventoryDbItem, ConsumerPerkLowersTheRequiredLevelNotBelowZero)
{
    InventoryDbItem item;
    ASSERT_TRUE(LoadText(item, "<armor id='A'><level><exact_value val='5'/></level></armor>"));
    LogicTest::LogicHookScope hooks;
    hooks.perkValue = &ConsumerPerk;
    struct Case {
        bool owns;
        float value;
        // The item asks for level 5: 5 - 2 gives 3, and 5 - 7 would be -2 but stops at 0. Without
        // the perk the 2 is ignored and the level stays 5.
        float level;
    } cases[] = {{true, 2, 3}, {true, 7, 0}, {false, 2, 5}};
    for (const Case& c : cases) {
        // Both globals must be set before the level is read. The same item serves all rows, so the
        // last row also shows that earlier reductions did not alter the stored level.
        g_ownsConsumer = c.owns;
        g_consumerValue = c.value;
        EXPECT_EQ(item.GetRequiredLevel(), c.level) << c.owns << " " << c.value;
    }
}
