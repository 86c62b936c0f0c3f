// The monetization manager over recording services and a fresh registry:
// banner units by display width and placement, the ads-disabled setting,
// rewards totals turned into gems, offer-wall points and focus changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GameStorage.h"
#include "ServiceFakes.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/managers/NetworkListener.h"
#include "zelk/base/Registry.h"

using Skirmer::Io::MonetizationManager;
using SkirmerTest::FileExists;

namespace {

const char* const ADS_DISABLED = "/settings/ads-disabled";
// The rewards total already turned into gems, kept as an int, whereas the gems themselves are a
// float.
const char* const STORED_GEMS = "/progress/monetization/pocketchange/Gems";
const char* const GEMS = "/progress/inventory/collectible/3";

// The storage is the first member, so the registry exists before SetUp writes to it. The fakes are
// members too and outlive the managers, which TearDown deletes.
class MonetizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        new Skirmer::Io::SaveManager();
        // The keys name a placement and a size. They must be in the registry before Make, because
        // the manager creates the unit of placement 0 as it is built.
        const char* units[][2] = {{"banner-unit-0-large", "unit-0L"},
                                  {"banner-unit-0-small", "unit-0S"},
                                  {"banner-unit-1-small", "unit-1S"},
                                  {"banner-unit-1-large", "unit-1L"}};
        for (auto& unit : units)
            Zelk::g_registry->SetString((std::string("/configuration/services/") + unit[0]).c_str(), unit[1]);
        Skirmer::Io::AnalyticsManager::SetService(&m_analytics);
    }
    void TearDown() override
    {
        // Some tests make no listener, and one deletes its manager itself, so DeleteInstance has
        // to accept an instance that is not there.
        Skirmer::NetworkListener::DeleteInstance();
        MonetizationManager::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
        // The recording service is a member of the fixture, so the static manager must let go of
        // it before the fixture is destroyed.
        Skirmer::Io::AnalyticsManager::SetService(nullptr);
    }

    // Builds the manager over the fixture's fakes and returns the instance it registers. Without
    // withOfferWall the manager gets no offer wall at all.
    MonetizationManager& Make(int displayWidth, bool withOfferWall = false)
    {
        MonetizationManager::Services services;
        services.banner = &m_banner;
        services.rewards = &m_rewards;
        services.offerWall = withOfferWall ? &m_offerWall : nullptr;
        services.displayWidth = displayWidth;
        new MonetizationManager(services);
        return *MonetizationManager::Instance();
    }

    std::string Saved(const char* name) const { return m_storage.SavePath(name); }

    SkirmerTest::GameStorage m_storage;
    SkirmerTest::FakeMopub m_banner;
    SkirmerTest::FakePocketChange m_rewards;
    SkirmerTest::FakeTapjoy m_offerWall;
    SkirmerTest::RecordingAnalytics m_analytics;
};

TEST_F(MonetizationManagerTest, BannerUnitFollowsTheDisplayWidthAndThePlacement)
{
    struct Case {
        int width;
        const char* created;
        const char* placementOne;
        float bannerWidth, bannerHeight;
    };
    // The widths 641 and 640 sit on either side of the limit: above 640 the large 768x90 unit is
    // used at its own size, while from 640 down the 320x50 unit is reported at twice its size,
    // 640x100.
    const Case cases[] = {
        {1024, "create unit-0L 768x90", "change unit-1L 768x90", 768.0f, 90.0f},
        {641, "create unit-0L 768x90", "change unit-1L 768x90", 768.0f, 90.0f},
        {640, "create unit-0S 320x50", "change unit-1S 320x50", 640.0f, 100.0f},
        {600, "create unit-0S 320x50", "change unit-1S 320x50", 640.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // All the cases share one fake, so its record is cleared before each new manager, and that
        // manager is deleted at the end of the round.
        m_banner.Reset();
        MonetizationManager& manager = Make(c.width);
        EXPECT_EQ(m_banner.units, std::vector<std::string>({c.created}));
        EXPECT_EQ(manager.GetBannerPlacement(), 0);
        EXPECT_FLOAT_EQ(manager.GetBannerSize().x, c.bannerWidth);
        EXPECT_FLOAT_EQ(manager.GetBannerSize().y, c.bannerHeight);

        manager.SetBannerPlacement(0); // the current placement: nothing
        manager.SetBannerPlacement(1);
        manager.SetBannerPlacement(1);
        // Three placement calls add one change: only the first move to placement 1 reaches the
        // service.
        EXPECT_EQ(m_banner.units, std::vector<std::string>({c.created, c.placementOne}));
        EXPECT_EQ(m_banner.loads, 1);
        EXPECT_EQ(manager.GetBannerPlacement(), 1);
        MonetizationManager::DeleteInstance();
    }
}

TEST_F(MonetizationManagerTest, WithoutABannerServiceNothingIsShown)
{
    MonetizationManager::Services none;
    // A wide display, so only the missing banner service can explain why no ads are shown.
    none.displayWidth = 1024;
    new MonetizationManager(none);
    MonetizationManager& manager = *MonetizationManager::Instance();
    // AdsEnabled follows the setting alone, while CanShowAds also needs a banner service. Without
    // one the placement stays at 0 even when another is asked for.
    EXPECT_TRUE(manager.AdsEnabled());
    EXPECT_FALSE(manager.CanShowAds());
    manager.SetBannerPlacement(1);
    EXPECT_EQ(manager.GetBannerPlacement(), 0);
}

TEST_F(MonetizationManagerTest, DisablingAdsWritesAndSavesOnlyOnAChange)
{
    MonetizationManager& manager = Make(1024);
    EXPECT_TRUE(manager.CanShowAds()) << "an absent key means ads are on";

    // The argument says whether ads are to be on: false sets the ads-disabled key and hides the
    // banner, true clears the key.
    manager.DisableAds(false);
    EXPECT_TRUE(Zelk::g_registry->GetBoolValue(ADS_DISABLED));
    EXPECT_FALSE(manager.CanShowAds());
    EXPECT_TRUE(FileExists(Saved("settings.xml")));
    EXPECT_EQ(m_banner.visibility, std::vector<int>({0}));

    // With the file gone, its return would show a save, so the repeated call can be seen to write
    // nothing.
    std::remove(Saved("settings.xml").c_str());
    manager.DisableAds(false);
    EXPECT_FALSE(FileExists(Saved("settings.xml"))) << "no change, no save";
    EXPECT_EQ(m_banner.visibility.size(), 1u);

    manager.DisableAds(true);
    EXPECT_FALSE(Zelk::g_registry->GetBoolValue(ADS_DISABLED));
    EXPECT_TRUE(FileExists(Saved("settings.xml")));
    EXPECT_EQ(m_banner.visibility, std::vector<int>({0})) << "switching ads back on does not show the banner";
}

TEST_F(MonetizationManagerTest, RewardsTotalIsGrantedOnceAsGems)
{
    MonetizationManager& manager = Make(1024);
    new Skirmer::NetworkListener(Skirmer::NetworkListener::Services());
    // The service reports a running total, not an amount to add. With 10 already granted and a
    // total of 25, the gain is 25 - 10 = 15, which takes the gems from 2 to 17, and 25 becomes the
    // stored total.
    Zelk::g_registry->SetInt(STORED_GEMS, 10);
    Zelk::g_registry->SetFloat(GEMS, 2.0f);

    m_rewards.total = 25;
    manager.GrantPocketChangeGems();
    EXPECT_FLOAT_EQ(Zelk::g_registry->GetFloatValue(GEMS), 17.0f);
    EXPECT_EQ(Zelk::g_registry->GetIntValue(STORED_GEMS), 25);
    EXPECT_EQ(m_analytics.events, std::vector<std::string>({"pocketchange_purchase sku=Gems"}));
    ASSERT_TRUE(FileExists(Saved("progress.xml")));
    // One save holds both the gems and the total they came from.
    const std::string saved = SkirmerTest::Decipher(TestSupport::ReadFileText(Saved("progress.xml")),
                                                    Skirmer::CipherKeys::SAVE_KEY);
    EXPECT_NE(saved.find("pocketchange"), std::string::npos) << saved;
    // The angle brackets match the new total as the whole text of an element, not as digits inside
    // another number.
    EXPECT_NE(saved.find(">25<"), std::string::npos) << saved;

    // The same total again, and a total of 0, grant and save nothing.
    std::remove(Saved("progress.xml").c_str());
    manager.GrantPocketChangeGems();
    // A total below the stored one must neither take gems away nor lower what is stored. If 0 were
    // stored, the next total of 25 would be granted a second time.
    m_rewards.total = 0;
    manager.GrantPocketChangeGems();
    EXPECT_FLOAT_EQ(Zelk::g_registry->GetFloatValue(GEMS), 17.0f);
    EXPECT_EQ(Zelk::g_registry->GetIntValue(STORED_GEMS), 25);
    EXPECT_FALSE(FileExists(Saved("progress.xml")));
    EXPECT_EQ(m_analytics.events.size(), 1u);
}

TEST_F(MonetizationManagerTest, OfferWallPointsWaitForAScreenAndAreCreditedOnce)
{
    MonetizationManager& manager = Make(1024, true);
    Skirmer::NetworkListener::Services services;
    // The listener and the manager are given the same fake, so its counts cover the calls of both.
    services.offerWall = &m_offerWall;
    new Skirmer::NetworkListener(services);

    m_offerWall.NotifyPointsEarned(10);
    m_offerWall.NotifyPointsEarned(5);
    // The pending figure is kept apart from the credit: the gems already stand at 15 and each
    // amount was spent with the service on its own, yet the sum 10 + 5 is still held.
    EXPECT_EQ(manager.m_pendingOfferWallPoints, 15);
    EXPECT_FLOAT_EQ(Zelk::g_registry->GetFloatValue(GEMS), 15.0f);
    EXPECT_EQ(m_offerWall.spent, std::vector<int>({10, 5}));

    // Closing the wall asks for points; so does regained focus once the game runs.
    m_offerWall.NotifyOffersClosed();
    // The request count is followed step by step from here: closing the wall makes it 1, focus
    // gained before the refresh is enabled and focus lost after it add nothing, and the last focus
    // gain makes it 2.
    EXPECT_EQ(m_offerWall.requests, 1);
    manager.OnFocusChanged(true);
    EXPECT_EQ(m_offerWall.requests, 1) << "the game has not started";
    manager.EnableOfferWallRefresh();
    manager.OnFocusChanged(false);
    EXPECT_EQ(m_offerWall.requests, 1) << "focus lost: no service is called";
    manager.OnFocusChanged(true);
    EXPECT_EQ(m_offerWall.requests, 2);
}

} // namespace
