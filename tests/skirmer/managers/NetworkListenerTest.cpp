// The network listener over the desktop social stand-in, the content-unit
// and video-ad services and a fresh registry: reward tables, shares and
// invites, energy within its maximum, and gift requests credited once, only
// when valid, addressed to this player and within range.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GameStorage.h"
#include "ServiceFakes.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/common/FacebookProvider.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/managers/EventNotifier.h"
#include "skirmer/managers/NetworkListener.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/monetization/AdColony.h"
#include "zelk_ext/monetization/Playhaven.h"

using Skirmer::NetworkListener;
using SkirmerTest::FileExists;

namespace {

// The running total of packs taken from gifts, not the size of the last one, so the tests compare
// sums.
const char* const RECEIVED_PACKS = "/gifts/received/energy_pack";

// Reads one collection item by its number, from the same key the reward table writes. The cases
// below show the numbering: 0 xp, 1 energy, 2 coins, 3 gems.
float Collectible(int index)
{
    return Zelk::g_registry->GetFloatValue(("/progress/inventory/collectible/" + std::to_string(index)).c_str());
}

class NetworkListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Energy is the one reward held to a maximum here: 4.5 and a gift of 2 would make 6.5, and
        // the energy case expects 5.
        Zelk::g_registry->SetFloat("/configuration/player-energy-max", 5.0f);
        new Skirmer::Io::GameEventDispatcher();
        new Skirmer::Io::SaveManager();
        new Skirmer::Io::ProgressManager();
        new Skirmer::EventNotifier();
        Skirmer::Io::AnalyticsManager::SetService(&m_analytics);
        NetworkListener::Services services;
        services.social = &m_social;
        services.content = ZelkExt::Playhaven::GetInstance();
        services.video = ZelkExt::AdColony::GetInstance();
        new NetworkListener(services);
        // Login comes after the listener is built, so whatever the login reports already finds it.
        // The list of retired requests is then emptied, so that a test counts only the requests it
        // sent itself.
        m_social.Login(false, 0);
        m_social.retired.clear();
    }
    // The listener goes first, since it was given pointers to the services released after it.
    // Analytics is handed a null service because the recorder is a member of this fixture and dies
    // with it.
    void TearDown() override
    {
        NetworkListener::DeleteInstance();
        ZelkExt::Playhaven::Release();
        ZelkExt::AdColony::Release();
        Skirmer::Io::AnalyticsManager::SetService(nullptr);
        Skirmer::EventNotifier::DeleteInstance();
        Skirmer::Io::ProgressManager::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
    }

    NetworkListener& Listener() { return *NetworkListener::Instance(); }
    // Counts the notices waiting in the banner. There may be no banner at all, which counts as
    // none waiting.
    size_t Notices() const
    {
        Skirmer::Ui::Notification* banner = Skirmer::EventNotifier::Instance()->GetBanner();
        return banner ? banner->QueueSize() : 0;
    }
    // Makes a request that passes every check as long as its data does: it has an id, is vouched
    // for and is addressed to the logged-in user. Tests then spoil one thing at a time. The data
    // is an ordered list of pairs, so one key may occur twice.
    FaceBook::Request Gift(const std::string& id, FaceBook::Parameters data)
    {
        FaceBook::Request request;
        request.id = id;
        request.fromId = "200";
        request.fromName = "Hilde";
        request.toId = m_social.GetUserId();
        request.valid = true;
        request.data = data;
        return request;
    }
    // Tests delete this file before a request and look for it afterwards, which tells a new save
    // from an old one.
    std::string GiftsFile() const { return m_storage.SavePath("gifts.xml"); }

    SkirmerTest::GameStorage m_storage;
    SkirmerTest::FakeFacebook m_social;
    SkirmerTest::RecordingAnalytics m_analytics;
};

// Every case starts from the same four values, makes one report and then checks all four items,
// the save file and the analytics events. A reward that lands on the wrong item, or on two, fails
// as well.
TEST_F(NetworkListenerTest, ServiceRewardsBecomeCollectionItems)
{
    // An index of -1 means that nothing may change, be it because the name is unknown or because
    // nothing was published; the expected value is then not looked at.
    struct Case {
        const char* name;
        std::function<void()> report;
        int index;      // collection item that changes, -1 for none
        float expected; // its value afterwards, from 10
        const char* event;
    };
    // The two services name their rewards differently. The content unit's names must match in
    // case, so "Coins" grants nothing. The video service turns "Gem" and "Gems" into gems and any
    // other tested currency into coins: 3 "gold" make 10 + 3 = 13. A share is worth 100 coins,
    // from 10 to 110.
    const Case cases[] = {
        {"content gems", [] { ZelkExt::Playhaven::GetInstance()->NotifyRewardUnlocked("gems", 4); }, 3, 14.0f, ""},
        {"content coins", [] { ZelkExt::Playhaven::GetInstance()->NotifyRewardUnlocked("coins", 7); }, 2, 17.0f, ""},
        {"content xp", [] { ZelkExt::Playhaven::GetInstance()->NotifyRewardUnlocked("xp", 250); }, 0, 260.0f, ""},
        {"content energy is capped", [] { ZelkExt::Playhaven::GetInstance()->NotifyRewardUnlocked("energy", 2); },
         1, 5.0f, ""},
        {"content name with a capital", [] { ZelkExt::Playhaven::GetInstance()->NotifyRewardUnlocked("Coins", 3); },
         -1, 0.0f, ""},
        {"video Gem", [] { ZelkExt::AdColony::GetInstance()->NotifyVirtualCurrencyAwarded(0, "Gem", 3); }, 3, 13.0f,
         ""},
        {"video Gems", [] { ZelkExt::AdColony::GetInstance()->NotifyVirtualCurrencyAwarded(0, "Gems", 2); }, 3,
         12.0f, ""},
        {"video other currency", [] { ZelkExt::AdColony::GetInstance()->NotifyVirtualCurrencyAwarded(0, "gold", 3); },
         2, 13.0f, ""},
        {"twitter share", [] { NetworkListener::Instance()->OnTwitterShareSuccess(); }, 2, 110.0f,
         "share_success type=twitter"},
        {"feed post", [this] { m_social.PostFeed("hi"); }, 2, 110.0f, "share_success type=facebook"},
        {"published action", [this] { m_social.NotifyActionPublished("9"); }, 2, 110.0f,
         "share_success type=facebook"},
        {"action not published", [this] { m_social.NotifyActionPublished(nullptr); }, -1, 0.0f, ""},
        {"sms invite", [] { NetworkListener::Instance()->OnSmsInviteSuccess(); }, 1, 5.0f, "invite_success type=sms"},
        {"email invite", [] { NetworkListener::Instance()->OnEmailInviteSuccess(); }, 1, 5.0f,
         "invite_success type=email"},
        {"sent request", [this] { m_social.NotifyRequestSent("1"); }, 1, 5.0f, "invite_success type=facebook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i)
            Zelk::g_registry->SetFloat(("/progress/inventory/collectible/" + std::to_string(i)).c_str(),
                                       i == 1 ? 4.5f : 10.0f);
        // Without this the file saved by an earlier case would still be there, and the check below
        // would pass with no new save.
        std::remove(m_storage.SavePath("progress.xml").c_str());
        m_analytics.events.clear();
        c.report();
        // Only the named item may differ from its starting value, 4.5 for energy and 10 for the
        // others.
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(Collectible(i), i == c.index ? c.expected : (i == 1 ? 4.5f : 10.0f)) << "item " << i;
        EXPECT_EQ(FileExists(m_storage.SavePath("progress.xml")), c.index >= 0) << "saved with each grant";
        // The whole list is compared, so a second event or an unexpected one fails too. An empty
        // text in the table stands for no event.
        EXPECT_EQ(m_analytics.events, std::string(c.event).empty() ? std::vector<std::string>()
                                                                   : std::vector<std::string>({c.event}));
    }
}

TEST_F(NetworkListenerTest, AGiftRequestIsCreditedRetiredAndSavedOnce)
{
    // Two pack entries with an unrelated one between them: the counts add up, 2 + 1 = 3, and each
    // pack entry brings its own notice, which makes two.
    const FaceBook::Request gift = Gift("r1", {{"energy_pack", "2"}, {"note", "x"}, {"energy_pack", "1"}});
    m_social.NotifyRequestReceived(gift);
    EXPECT_EQ(Zelk::g_registry->GetIntValue(RECEIVED_PACKS), 3);
    EXPECT_EQ(Notices(), 2u);
    EXPECT_EQ(m_social.retired, std::vector<std::string>({"r1"}));
    ASSERT_TRUE(FileExists(GiftsFile()));
    // The file is enciphered, so it is searched only after deciphering. The id is looked for with
    // its quotes, so a longer id such as r10 would not pass for it.
    const std::string saved =
        SkirmerTest::Decipher(TestSupport::ReadFileText(GiftsFile()), Skirmer::CipherKeys::SAVE_KEY);
    EXPECT_NE(saved.find("\"r1\""), std::string::npos) << "the credit is saved with the packs: " << saved;

    Skirmer::Ui::Notification* banner = Skirmer::EventNotifier::Instance()->GetBanner();
    // The cast gives null for any other kind of notice, hence the stop before its fields are read.
    auto* notice = dynamic_cast<Skirmer::Ui::Notification::FacebookNotificationData*>(banner->Current());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->kind, 1);
    EXPECT_EQ(notice->icon, "ui/game/hud/icon_gift.png@linear");
    EXPECT_EQ(notice->giftName, L"energy_pack");
    EXPECT_EQ(notice->senderName, L"Hilde");

    // The service reporting it again grants and retires nothing; the gifts
    // branch is saved as after every request.
    std::remove(GiftsFile().c_str());
    m_social.NotifyRequestReceived(gift);
    EXPECT_EQ(Zelk::g_registry->GetIntValue(RECEIVED_PACKS), 3);
    EXPECT_EQ(m_social.retired.size(), 1u);
    EXPECT_EQ(Notices(), 2u);
    EXPECT_TRUE(FileExists(GiftsFile()));

    // Nor in a later run: the credit was saved with the packs.
    NetworkListener::DeleteInstance();
    // The new listener is a different object, so what refuses the second credit cannot have been
    // kept in the one just deleted. It gets the social service alone, and TearDown deletes it like
    // the first.
    NetworkListener::Services services;
    services.social = &m_social;
    new NetworkListener(services);
    m_social.NotifyRequestReceived(gift);
    EXPECT_EQ(Zelk::g_registry->GetIntValue(RECEIVED_PACKS), 3);
    EXPECT_EQ(m_social.retired.size(), 1u);
}

// Each case spoils one thing in a good request. The good one at the end shows that the refusals
// come from the spoiling and not from the setup.
TEST_F(NetworkListenerTest, ForeignInvalidOrOutOfRangeRequestsGrantNothing)
{
    struct Case {
        const char* name;
        std::function<void(FaceBook::Request&)> spoil;
    };
    // The count cases change only the last entry and leave the first at a valid 1, so nothing
    // granted means that the whole request was refused, not just its bad part. The huge count is
    // 2^32 + 2, which would pass as 2 if it were cut to 32 bits.
    const Case cases[] = {
        {"addressed to someone else", [](FaceBook::Request& r) { r.toId = "999"; }},
        {"not addressed", [](FaceBook::Request& r) { r.toId.clear(); }},
        {"not vouched for", [](FaceBook::Request& r) { r.valid = false; }},
        {"no id", [](FaceBook::Request& r) { r.id.clear(); }},
        {"id naming another key", [](FaceBook::Request& r) { r.id = "../credited/x"; }},
        {"id too long", [](FaceBook::Request& r) { r.id = std::string(65, '7'); }},
        {"zero packs", [](FaceBook::Request& r) { r.data.back().second = "0"; }},
        {"negative packs", [](FaceBook::Request& r) { r.data.back().second = "-1"; }},
        {"too many packs", [](FaceBook::Request& r) { r.data.back().second = "6"; }},
        {"huge count", [](FaceBook::Request& r) { r.data.back().second = "4294967298"; }},
        {"not a number", [](FaceBook::Request& r) { r.data.back().second = "2x"; }},
        {"empty count", [](FaceBook::Request& r) { r.data.back().second = ""; }},
        {"no energy pack", [](FaceBook::Request& r) { r.data = {{"coins", "5"}}; }},
        {"no parameters", [](FaceBook::Request& r) { r.data.clear(); }},
    };
    // A gifts branch to save, none of its packs received yet.
    Zelk::g_registry->SetInt(RECEIVED_PACKS, 0);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each request is made with a fresh id, so none can be refused merely because it was seen
        // before.
        FaceBook::Request request = Gift("bad" + std::to_string(n++), {{"energy_pack", "1"}, {"energy_pack", "5"}});
        c.spoil(request);
        std::remove(GiftsFile().c_str());
        m_social.NotifyRequestReceived(request);
        // A key that does not resolve passes as well as one holding zero; its value is read only
        // when it exists.
        EXPECT_FALSE(Zelk::g_registry->ResolveNode(RECEIVED_PACKS, true, false) &&
                     Zelk::g_registry->GetIntValue(RECEIVED_PACKS) != 0);
        EXPECT_TRUE(m_social.retired.empty());
        EXPECT_EQ(Notices(), 0u);
        EXPECT_TRUE(FileExists(GiftsFile())) << "the gifts branch is saved all the same";
    }
    // The unspoilt request is worth the largest allowed count.
    m_social.NotifyRequestReceived(Gift("good", {{"energy_pack", "1"}, {"energy_pack", "5"}}));
    // 1 + 5 = 6, more than the 5 one entry may hold: the limit applies to each entry and not to
    // their sum.
    EXPECT_EQ(Zelk::g_registry->GetIntValue(RECEIVED_PACKS), 6);
}

TEST_F(NetworkListenerTest, LoggingInFetchesPendingRequests)
{
    // The login in SetUp may have fetched already, so the count starts again from zero.
    m_social.fetches = 0;
    m_social.NotifyLoginChanged(false);
    EXPECT_EQ(m_social.fetches, 0);
    m_social.NotifyLoginChanged(true);
    EXPECT_EQ(m_social.fetches, 1);
    EXPECT_TRUE(m_social.retired.empty()) << "the stand-in's request carries no gift";
}

} // namespace

namespace {

TEST(FacebookProviderTest, HoldsOneServiceThatTheListenerObserves)
{
    SkirmerTest::GameStorage storage;
    new Skirmer::Io::SaveManager();
    EXPECT_EQ(Skirmer::FacebookProvider::Get(), nullptr);
    Skirmer::FacebookProvider::Init();
    FaceBook* service = Skirmer::FacebookProvider::Get();
    ASSERT_NE(service, nullptr);
    // A second Init must keep the first service, or pointers taken before it would go stale.
    Skirmer::FacebookProvider::Init();
    EXPECT_EQ(Skirmer::FacebookProvider::Get(), service) << "one service";
    EXPECT_STREQ(Skirmer::FacebookProvider::GetAppId(), "") << "a setting, empty by default";

    // Built without services, so the coins for the post below can only come if the listener found
    // the provider's service by itself.
    new NetworkListener();
    service->PostFeed("look");
    EXPECT_FLOAT_EQ(Collectible(NetworkListener::COINS), 100.0f);
    // Deleted before the provider lets go of the service that the listener observes.
    NetworkListener::DeleteInstance();

    // The second call finds nothing left to release and must do no harm.
    Skirmer::FacebookProvider::Release();
    Skirmer::FacebookProvider::Release();
    EXPECT_EQ(Skirmer::FacebookProvider::Get(), nullptr);
    Skirmer::Io::SaveManager::DeleteInstance();
}

} // namespace
