// The bestiary, cash-pack and rank databases.
#include <gtest/gtest.h>

#include "LogicTestSupport.h"
#include "skirmer/logic/BestiaryDb.h"
#include "skirmer/logic/CashDb.h"
#include "skirmer/logic/RankDb.h"

using namespace Skirmer::Logic;
using LogicTest::LoadText;

// A tier has no number of its own in the XML: its position among the siblings is the index GetTier
// takes. The second and third tiers leave out the icons, which the load accepts.
TEST(BestiaryDb, TiersAreNumberedInDocumentOrder)
{
    BestiaryDb db;
    EXPECT_TRUE(LoadText(db, "<bear><tier><name>T0</name><icon>i0</icon><iconGray>g0</iconGray></tier>"
                             "<tier><name>T1</name></tier><tier><name>T2</name></tier></bear>"));
    MonsterTierData tier;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(db.GetTier(i, tier));
        EXPECT_EQ(tier.GetName(), "T" + std::to_string(i));
    }
    // Tier 0 is read again so that the refused lookups below start from a known value.
    ASSERT_TRUE(db.GetTier(0, tier));
    EXPECT_EQ(tier.GetIcon(), "i0");
    EXPECT_EQ(tier.GetIconGray(), "g0");
    // 3 is one past the last index. A refused lookup returns false and leaves the caller's tier as
    // it was, so the name is still T0.
    for (int bad : {3, -1}) {
        EXPECT_FALSE(db.GetTier(bad, tier));
        EXPECT_EQ(tier.GetName(), "T0");
    }
    BestiaryDb empty;
    // A root without a single tier counts as a failed load.
    EXPECT_FALSE(LoadText(empty, "<bear/>"));
}

TEST(CashDb, FirstPackFiledUnderABillingIdKeepsIt)
{
    CashDb db;
    EXPECT_TRUE(LoadText(db, "<store>"
                             "<cash id='Cash_001' billing_id='com.t.coins'><soft_currency><exact_value val='100'/>"
                             "</soft_currency></cash>"
                             "<cash id='Cash_002' billing_id='com.t.coins'><disable-ads/></cash>"
                             "<cash id='Cash_003'/><cash id='Cash_004'/>"
                             "</store>"));
    CashIap pack;
    ASSERT_TRUE(db.GetCash("Cash_002", pack));
    EXPECT_TRUE(pack.GetDisableAds());
    // The same pack object is filled again, so the disabled adverts read from Cash_002 must not
    // linger in it.
    ASSERT_TRUE(db.GetCashByBillingId("com.t.coins", pack));
    EXPECT_EQ(pack.GetId(), "Cash_001");
    EXPECT_FALSE(pack.GetDisableAds());
    EXPECT_EQ(pack.GetSoftCurrency().GetValue(), 100.0f);
    // Packs without a billing id: the first one answers the empty id.
    ASSERT_TRUE(db.GetCashByBillingId("", pack));
    EXPECT_EQ(pack.GetId(), "Cash_003");
    EXPECT_FALSE(db.GetCashByBillingId("com.t.gems", pack));
    EXPECT_FALSE(db.GetCash("Cash_009", pack));
    EXPECT_EQ(pack.GetId(), "Cash_003");
}

TEST(CashDb, RefusedPackIsNeitherHeldNorIndexed)
{
    CashDb db;
    // One bad pack makes the whole load report failure, yet the good pack before it stays in the
    // database.
    EXPECT_FALSE(LoadText(db, "<store><cash id='Cash_001' billing_id='com.t.a'/>"
                              "<cash id='Bad' billing_id='com.t.b'><hard_currency><exact_value val='-5'/>"
                              "</hard_currency></cash></store>"));
    CashIap pack;
    EXPECT_FALSE(db.GetCashByBillingId("com.t.b", pack));
    EXPECT_EQ(db.GetPacks().size(), 1u);
}

TEST(RankDb, RootMustBeRanksAndIndexesFollowThePosition)
{
    RankDb wrong;
    // The inner rank is well formed; the root's name alone causes the refusal.
    EXPECT_FALSE(LoadText(wrong, "<rank><rank><name>R</name></rank></rank>"));
    EXPECT_EQ(wrong.GetRankCount(), 0u);

    RankDb db;
    EXPECT_TRUE(LoadText(db, "<ranks><rank><name>R0</name><reward-gem>5</reward-gem><icon>r0.png</icon></rank>"
                             "<rank/><rank><reward-gem>lots</reward-gem></rank>"
                             "<rank><reward-gem>-3</reward-gem></rank><rank><reward-gem>0x10</reward-gem></rank>"
                             "</ranks>"));
    ASSERT_EQ(db.GetRankCount(), 5u);
    // A missing reward, text that is no number and a negative one each give 0, while 0x10 is read
    // as hexadecimal, 16. None of them drops the rank, so the later positions do not shift.
    const int rewards[] = {5, 0, 0, 0, 16};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(db.GetRank(i).GetIndex(), static_cast<int>(i));
        EXPECT_EQ(db.GetRank(i).GetRewardGem(), rewards[i]) << i;
    }
    EXPECT_EQ(db.GetRank(0).GetName(), "R0");
    EXPECT_EQ(db.GetRank(0).GetIcon(), "r0.png");

    // A rank refuses an element of another name.
    Rank rank(0);
    EXPECT_FALSE(LoadText(rank, "<tier><name>X</name></tier>"));
    EXPECT_EQ(rank.GetName(), "");
}
