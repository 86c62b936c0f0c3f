// The ad, offer-wall and video-ad services with this platform's local
// back-ends: each scenario's calls, what the observers hear and what the
// services answer, in one log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zelk_ext/monetization/AdColony.h"
#include "zelk_ext/monetization/Chartboost.h"
#include "zelk_ext/monetization/DummyAdColony.h"
#include "zelk_ext/monetization/Mopub.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/monetization/PocketChange.h"
#include "zelk_ext/monetization/Tapjoy.h"

using namespace ZelkExt;

namespace {

typedef std::vector<std::string> Log;

// One object listens to all three services, so a single log shows the order of notifications
// across them.
class Recorder : public Tapjoy::TapjoyObserver,
                 public Playhaven::PlayhavenObserver,
                 public AdColony::AdColonyObserver {
public:
    // The tag goes in front of every line, which lets several recorders write to one log and still
    // be told apart.
    explicit Recorder(Log& log, const std::string& tag = "") : m_log(log), m_tag(tag) {}

    // Takes int, bool and enum-like answers through conversion to long, so a true answer is logged
    // as 1 and a false one as 0.
    void Note(const std::string& what, long value) { Note(what, std::to_string(value)); }
    void Note(const std::string& what, const std::string& value) { m_log.push_back(m_tag + what + " " + value); }

    void OnPointsEarned(int points) override { Note("points", points); }
    void OnOffersClosed() override { Note("closed", 0); }
    // Packs both numbers into one value so that swapped arguments show: 7 spent with 93 left gives
    // 7093, while the reverse would give 93007. It stays readable for balances below 1000.
    void OnPointsSpent(int spent, int balance) override { Note("spent", spent * 1000 + balance); }
    void OnPointsRequestFailed() override { Note("request-failed", 0); }
    void OnPointsAwarded(int points) override { Note("awarded", points); }

    void OnPurchaseUnlocked(const std::string& productId) override { Note("unlocked", productId); }
    void OnRewardUnlocked(const std::string& reward, int quantity) override
    {
        Note("reward", reward + " " + std::to_string(quantity));
    }

    void OnVirtualCurrencyAwarded(int slot, const std::string& name, int amount) override
    {
        Note("currency", std::to_string(slot) + " " + name + " " + std::to_string(amount));
    }
    void OnVideoStarted(int slot) override { Note("started", slot); }
    void OnVideoFinished(int slot) override { Note("finished", slot); }
    void OnVideoFailed(int slot) override { Note("failed", slot); }
    void OnVideoAvailable(const std::string& zoneId) override { Note("available", zoneId); }
    void OnVideoUnavailable(const std::string& zoneId) override { Note("unavailable", zoneId); }

private:
    // Held by reference, so the log has to outlive the recorder; the tests declare the log first.
    Log& m_log;
    std::string m_tag;
};

// One row of the table. The whole log is compared with expected, so a missing, extra or reordered
// notification fails the scenario as much as a wrong value does.
struct Scenario {
    const char* name;
    std::function<void(Recorder&)> steps;
    Log expected;
};

class AdServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The offer wall's unreported points outlive its instance; report
        // them to nobody so every scenario starts from zero.
        Tapjoy::GetInstance()->RequestPoints();
        ReleaseAll();
    }
    void TearDown() override { ReleaseAll(); }

    // Drops the services' shared instances, and with them the observer lists and zone records a
    // scenario left behind. The offer wall's pending points are the exception, which is why SetUp
    // requests them before calling this.
    static void ReleaseAll()
    {
        Tapjoy::Release();
        Playhaven::Release();
        Chartboost::Release();
        Mopub::Release();
        PocketChange::Release();
        AdColony::Release();
    }
};

TEST_F(AdServices, CallsGiveTheseNotificationsAndAnswers)
{
    const Scenario scenarios[] = {
        {"the offer wall pays 100 per showing, reported once",
         [](Recorder&) {
             // Two showings make 2 * 100 points. The first request reports 200 and clears them, so
             // the second reports 0. SpendPoints adds no line to the log with this back-end.
             Tapjoy* wall = Tapjoy::GetInstance();
             EXPECT_TRUE(wall->ShowOffers());
             EXPECT_TRUE(wall->ShowOffers());
             EXPECT_TRUE(wall->RequestPoints());
             EXPECT_TRUE(wall->RequestPoints());
             wall->SpendPoints(200);
         },
         {"points 200", "points 0"}},
        {"starting the offer wall reports the pending points at once",
         [](Recorder&) { EXPECT_TRUE(Tapjoy::GetInstance()->Start()); },
         {"points 0"}},
        {"unreported points survive a release of the offer wall",
         [](Recorder& r) {
             // These 100 points are still unreported when the instance goes. The observer list
             // goes with it, so the recorder joins the new instance before asking for them.
             Tapjoy::GetInstance()->ShowOffers();
             Tapjoy::Release();
             Tapjoy::GetInstance()->AddObserver(&r);
             Tapjoy::GetInstance()->RequestPoints();
         },
         {"points 100"}},
        {"an observer added twice is told once; a removed one hears nothing",
         [](Recorder& r) {
             Tapjoy* wall = Tapjoy::GetInstance();
             // The loop below has already added this recorder, so this is the second registration;
             // the request after it must still log a single line.
             wall->AddObserver(&r);
             wall->ShowOffers();
             wall->RequestPoints();
             wall->RemoveObserver(&r);
             // Removing an observer that is no longer there has to be harmless. The points of the
             // next showing are then reported with nobody listening, and the log stays at one
             // line.
             wall->RemoveObserver(&r);
             wall->ShowOffers();
             wall->RequestPoints();
         },
         {"points 100"}},
        {"the offer wall's notifiers reach every observer operation",
         [](Recorder&) {
             Tapjoy* wall = Tapjoy::GetInstance();
             // Calls the notifiers directly, since this checks the path from notifier to observer
             // and not what the back-end would trigger by itself.
             wall->NotifyOffersClosed();
             wall->NotifyPointsSpent(7, 93);
             wall->NotifyPointsRequestFailed();
             wall->NotifyPointsAwarded(15);
             EXPECT_FALSE(wall->ShowFeaturedApp());
             EXPECT_FALSE(wall->ShowVideoAd());
         },
         {"closed 0", "spent 7093", "request-failed 0", "awarded 15"}},
        {"content units unlock purchases and rewards; the local back-end shows nothing",
         [](Recorder& r) {
             // Starting, showing, cancelling and reporting a resolution leave no line in the log;
             // the only notifications are those fired by the two notifiers at the end.
             Playhaven* units = Playhaven::GetInstance();
             units->Start("", "");
             units->ShowContent("launch");
             r.Note("content-state", units->GetContentState());
             units->CancelContent();
             units->ReportPurchaseResolution(Playhaven::RESOLUTION_COMPLETED);
             units->NotifyPurchaseUnlocked("gems_pack_1");
             units->NotifyRewardUnlocked("coins", 250);
         },
         {"content-state 0", "unlocked gems_pack_1", "reward coins 250"}},
        {"the launch sequence finds no interstitial, banner or reward waiting",
         [](Recorder& r) {
             // None of these three services has an observer in the recorder, so their answers are
             // noted by hand. The banner calls return nothing that is checked; they only have to
             // run through in this order.
             Chartboost* interstitials = Chartboost::GetInstance();
             interstitials->Start("", "");
             r.Note("interstitial-shown", interstitials->ShowInterstitial());
             r.Note("interstitial-state", interstitials->GetInterstitialState());
             interstitials->CancelInterstitial();
             Mopub* banner = Mopub::GetInstance();
             Mopub::AdUnit unit = {"", 320, 50};
             banner->CreateBanner(unit, 0);
             banner->ChangeAdUnit(unit, 0);
             banner->LoadBanner();
             banner->SetBannerVisible(1);
             PocketChange* rewards = PocketChange::GetInstance();
             rewards->Start("");
             r.Note("rewards-updated", rewards->Update());
             r.Note("gems", rewards->GetRewardTotal("Gems"));
         },
         {"interstitial-shown 0", "interstitial-state 0", "rewards-updated 0", "gems 0"}},
        {"video ads: fixed per-zone answers, nothing available until a notice",
         [](Recorder& r) {
             // The answers echo the slot number: slot 7 pays 7, and slot 5 needs 5 videos per
             // reward. With 0 watched, 5 - 0 = 5 remain until the reward.
             AdColony* video = AdColony::GetInstance();
             video->Start("");
             r.Note("currency-name", video->GetCurrencyName(0));
             r.Note("amount", video->GetRewardAmount(7));
             r.Note("per-reward", video->GetVideosPerReward(5));
             r.Note("watched", video->GetVideosWatched(5));
             r.Note("until-reward", video->GetVideosUntilReward(5));
             r.Note("reward-available", video->IsRewardAvailable(0, 0));
             r.Note("video-available", video->IsVideoAvailable(3));
         },
         {"currency-name DummyCurrency:0", "amount 7", "per-reward 5", "watched 0", "until-reward 5",
          "reward-available 0", "video-available 0"}},
        {"a notice for an unregistered zone records it under slot 0",
         [](Recorder& r) {
             // No zone was registered before the notice. The observer still hears the zone id, and
             // afterwards the lookup gives slot 0 and that slot counts as available.
             AdColony* video = AdColony::GetInstance();
             video->NotifyVideoAvailable("vz-unknown");
             r.Note("slot", video->GetZoneSlot("vz-unknown"));
             r.Note("slot0", video->IsVideoAvailable(0));
         },
         {"available vz-unknown", "slot 0", "slot0 1"}},
        {"a zone keeps its first slot; notices switch that slot on and off",
         [](Recorder& r) {
             AdColony* video = AdColony::GetInstance();
             r.Note("registered", video->RegisterZone(2, "vz-main"));
             // Registering the same zone again answers true but does not move it: the slot stays
             // 2, so the notice below turns on slot 2 and leaves slot 5 off.
             r.Note("registered", video->RegisterZone(5, "vz-main"));
             r.Note("slot", video->GetZoneSlot("vz-main"));
             video->NotifyVideoAvailable("vz-main");
             r.Note("slot2", video->IsVideoAvailable(2));
             r.Note("slot5", video->IsVideoAvailable(5));
             video->NotifyVideoUnavailable("vz-main");
             r.Note("slot2", video->IsVideoAvailable(2));
         },
         {"registered 1", "registered 1", "slot 2", "available vz-main", "slot2 1", "slot5 0",
          "unavailable vz-main", "slot2 0"}},
        {"video notifiers reach every observer operation",
         [](Recorder&) {
             // Slot 1 takes the full course of start, finish and award, while slot 4 fails, so a
             // notifier that mixed up its slot or its operation would show in the log.
             AdColony* video = AdColony::GetInstance();
             video->NotifyVideoStarted(1);
             video->NotifyVideoFinished(1);
             video->NotifyVirtualCurrencyAwarded(1, "Gems", 20);
             video->NotifyVideoFailed(4);
         },
         {"started 1", "finished 1", "currency 1 Gems 20", "failed 4"}},
    };

    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        Log log;
        Recorder recorder(log);
        // Registers before the steps run, as the steps themselves may notify at once. A scenario
        // that releases a service has to add the recorder again.
        Tapjoy::GetInstance()->AddObserver(&recorder);
        Playhaven::GetInstance()->AddObserver(&recorder);
        AdColony::GetInstance()->AddObserver(&recorder);
        scenario.steps(recorder);
        // Compared before the clean-up, because the points request in SetUp can still reach this
        // recorder and would add a line to the log.
        EXPECT_EQ(log, scenario.expected);
        // Runs once per scenario, while the recorder is alive, so that no service keeps a pointer
        // to it when it goes out of scope at the end of the pass.
        SetUp();
    }
}

TEST_F(AdServices, ObserversAreToldOnceEachInJoinOrder)
{
    Log log;
    // Both write to one log, so their relative order is visible. Array elements have rising
    // addresses, which makes element 1 the high one; a list sorted by pointer would tell "low"
    // first.
    Recorder recorders[2] = {Recorder(log, "low "), Recorder(log, "high ")};
    AdColony* video = AdColony::GetInstance();
    // The high address joins first and is told first, whatever the addresses.
    video->AddObserver(&recorders[1]);
    video->AddObserver(&recorders[0]);
    // A repeated join neither adds a second entry nor moves the first one.
    video->AddObserver(&recorders[1]);
    video->NotifyVideoStarted(0);
    video->RemoveObserver(&recorders[0]);
    // With the low recorder gone, the new slot number 9 must appear once, from the high one.
    video->NotifyVideoStarted(9);
    EXPECT_EQ(log, Log({"high started 0", "low started 0", "high started 9"}));
}

// A back-end that refuses every zone.
class RefusingAdColony : public DummyAdColony {
public:
    // Stands for a back-end failure during registration, the one step that RegisterZone leaves to
    // the derived class here.
    bool ConfigureZone(int, const std::string&) override { return false; }
};

TEST_F(AdServices, ARefusedZoneIsNotRecorded)
{
    RefusingAdColony video;
    EXPECT_FALSE(video.RegisterZone(3, "vz-refused"));
    // -1 means the zone is unknown. Slot 3 must not be kept after the refusal, or later notices
    // for the zone would switch it on.
    EXPECT_EQ(video.GetZoneSlot("vz-refused"), -1);
}

} // namespace
