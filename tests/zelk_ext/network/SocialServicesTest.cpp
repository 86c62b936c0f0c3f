// The social and leaderboard services with the desktop back-ends: each
// scenario's calls and what the observers hear, in one log.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "zelk_ext/network/FaceBook.h"
#include "zelk_ext/network/GameCenter.h"
#include "zelk_ext/network/Win32Facebook.h"

namespace {

typedef std::vector<std::string> Log;

// Observes both services and turns each notification into one line of text, so a scenario's calls
// and answers can be compared as a single ordered list. The tag goes in front of each line and
// tells recorders apart when several share a log.
class Recorder : public FaceBook::Observer, public GameCenter::Observer {
public:
    explicit Recorder(Log& log, const std::string& tag = "") : m_log(log), m_tag(tag) {}

    void Note(const std::string& text) { m_log.push_back(m_tag + text); }
    // A null id is a possible answer, and building a std::string from a null pointer is undefined,
    // so it is given a text of its own.
    static std::string Text(const char* id) { return id ? id : "(null)"; }

    void OnLoginChanged(bool loggedIn) override { Note("login " + std::to_string(loggedIn)); }
    void OnFeedPosted(const char* id) override { Note("feed " + Text(id)); }
    void OnImagePublished(const char* id) override { Note("image " + Text(id)); }
    void OnActionPublished(const char* id) override { Note("action " + Text(id)); }
    void OnRequestSent(const char* id) override { Note("request-sent " + Text(id)); }
    void OnRequestReceived(const FaceBook::Request& r) override
    {
        // Logs the number of data entries, not their contents; the made-up request carries none
        // and ends in "(0 data)".
        Note("request " + r.id + " from " + r.fromId + " " + r.fromName + ": " + r.message + " (" +
             std::to_string(r.data.size()) + " data)");
    }
    void OnRequestDeleted() override { Note("request-deleted"); }
    void OnScorePosted() override { Note("score-posted"); }
    // Writes the count and then id/score for each friend, the same form that Friends() builds.
    // Name and picture are folded into one flag, so a list with the usual values stays short,
    // while any deviation adds a suffix that makes the comparison fail.
    void OnFriendsReceived(const std::vector<FaceBook::Friend>& friends) override
    {
        std::string text = "friends " + std::to_string(friends.size());
        // Stays true for an empty list, which is therefore logged as plain "friends 0".
        bool sameNameNoPicture = true;
        for (const FaceBook::Friend& f : friends) {
            text += " " + f.id + "/" + std::to_string(f.score);
            sameNameNoPicture = sameNameNoPicture && f.name == Win32Facebook::FAKE_NAME && f.pictureUrl.empty();
        }
        Note(text + (sameNameNoPicture ? "" : " [other name or a picture address]"));
    }

    void OnAchievementsLoaded(const std::map<std::string, float>& progress) override
    {
        Note("achievements " + std::to_string(progress.size()));
    }
    void OnAuthenticationChanged(bool authenticated) override { Note("authenticated " + std::to_string(authenticated)); }
    void OnScoreSubmitted(int result) override { Note("score-submitted " + std::to_string(result)); }
    void OnAchievementReported(int result) override { Note("achievement-reported " + std::to_string(result)); }

private:
    Log& m_log;
    std::string m_tag;
};

// The friends list summary for ids first..last with scores counting down from 100.
std::string Friends(int first, int last)
{
    // Id 123 has score 100 and each following id one less: Friends(123, 125) gives "friends 3
    // 123/100 124/99 125/98", and id 137, the last of the default 15, has 86.
    std::string text = "friends " + std::to_string(last - first + 1);
    for (int id = first; id <= last; ++id) text += " " + std::to_string(id) + "/" + std::to_string(100 - (id - 123));
    return text;
}

// The steps get both services and the recorder registered with them; expected is the full log, so
// an extra notification fails the test as much as a missing one.
struct Scenario {
    const char* name;
    std::function<void(FaceBook*, GameCenter*, Recorder&)> steps;
    Log expected;
};

TEST(SocialServices, CallsGiveTheseNotifications)
{
    const Scenario scenarios[] = {
        {"log-in is told once; the user is known only afterwards",
         [](FaceBook* fb, GameCenter*, Recorder& r) {
             r.Note("user [" + fb->GetUserId() + "][" + fb->GetUserName() + "]");
             EXPECT_TRUE(fb->Login(true, 0));
             // A second log-in succeeds as well but must not notify again: "login 1" is expected
             // once.
             EXPECT_TRUE(fb->Login(false, 0));
             EXPECT_TRUE(fb->IsLoggedIn());
             r.Note("user [" + fb->GetUserId() + "][" + fb->GetUserName() + "]");
         },
         {"user [][]", "login 1", std::string("user [123][") + Win32Facebook::FAKE_NAME + "]"}},
        {"posts, actions, requests and scores answer with fixed ids",
         [](FaceBook* fb, GameCenter*, Recorder&) {
             FaceBook::Parameters parameters = {{"level", "village"}};
             EXPECT_TRUE(fb->PostFeed("hello"));
             EXPECT_TRUE(fb->PostFeedWithLink("hello", "link"));
             std::string path = std::string("me/") + FaceBook::ACTION_NAMESPACE + ":reach";
             EXPECT_TRUE(fb->PublishAction(path.c_str(), "level", parameters));
             FaceBook::Request gift;
             gift.data.push_back({"potion", "1"});
             EXPECT_TRUE(fb->SendRequest(gift));
             EXPECT_TRUE(fb->DeleteRequest("12345"));
             EXPECT_TRUE(fb->PostScore(4200));
         },
         {"feed 12345", "feed 23456", "action 98765", "request-sent 34567", "request-deleted", "score-posted"}},
        {"fetching requests delivers the one made-up request",
         [](FaceBook* fb, GameCenter*, Recorder&) { EXPECT_TRUE(fb->FetchRequests()); },
         {std::string("request 12345 from ") + Win32Facebook::FAKE_ACCOUNT + " " + Win32Facebook::FAKE_NAME +
          ": Dummy request from dummy user (0 data)"}},
        {"a request with a callback calls it once and tells no observer",
         [](FaceBook* fb, GameCenter*, Recorder& r) {
             // The lambda captures nothing; the recorder reaches it through the context pointer.
             // The recorder is also a registered observer, so the single expected line shows that
             // OnRequestSent was not called as well.
             FaceBook::RequestCallback callback = {
                 [](const char* id, void* context) {
                     static_cast<Recorder*>(context)->Note("callback " + Recorder::Text(id));
                 },
                 &r};
             EXPECT_TRUE(fb->SendRequestWithCallback(FaceBook::Request(), callback));
         },
         {"callback 34567"}},
        {"friends: 15 by default, as many as asked, none for a negative count, capped",
         [](FaceBook* fb, GameCenter*, Recorder& r) {
             fb->FetchFriends(0);
             fb->FetchFriends(3);
             fb->FetchFriends(-1);
             Log counted;
             // The capped list may be long, so it goes to a second recorder with its own log, and
             // the scenario's recorder is taken off first to keep the list out of the compared
             // log.
             Recorder counter(counted);
             fb->RemoveObserver(&r);
             fb->AddObserver(&counter);
             fb->FetchFriends(INT_MAX);
             // The counter is a local of this lambda and must be unregistered before it goes out
             // of scope, since the service lives on.
             fb->RemoveObserver(&counter);
             // Keeps the count and drops the friends after it. "friends " takes positions 0 to 7,
             // so the search from 8 finds the space behind the number: a list starting "friends 20
             // 123/100" would be cut to "friends 20".
             r.Note(counted.at(0).substr(0, counted.at(0).find(' ', 8)));
         },
         {Friends(123, 137), Friends(123, 125), "friends 0",
          "friends " + std::to_string(Win32Facebook::MAX_FRIENDS)}},
        {"the leaderboard signs nobody in and accepts nothing",
         [](FaceBook*, GameCenter* gc, Recorder& r) {
             // The call returns true, yet no notification is expected and the flag logged next is
             // still 0.
             EXPECT_TRUE(gc->Authenticate(nullptr, nullptr));
             r.Note("authenticated-flag " + std::to_string(gc->IsAuthenticated()));
             std::string name;
             EXPECT_TRUE(gc->GetPlayerName(name));
             r.Note("player " + name);
             // These four calls must return false and stay silent, as nothing follows the player's
             // name in the expected log.
             EXPECT_FALSE(gc->SubmitScore("board", 10));
             EXPECT_FALSE(gc->ReportAchievement("first-blood", 100.0f));
             EXPECT_FALSE(gc->ShowLeaderboard("board", 0));
             EXPECT_FALSE(gc->ShowAchievements());
         },
         {"authenticated-flag 0", "player DummyGameCenterUser"}},
        {"the leaderboard's notifiers store the sign-in and reach every observer operation",
         [](FaceBook*, GameCenter* gc, Recorder& r) {
             // Calls the notifiers directly, because this back-end does not sign anybody in by
             // itself. This one also has to store its value, which the next line reads back as 1.
             gc->NotifyAuthenticationChanged(true);
             r.Note("authenticated-flag " + std::to_string(gc->IsAuthenticated()));
             gc->NotifyAchievementsLoaded({{"first-blood", 100.0f}, {"hoarder", 40.0f}});
             // The result numbers are passed on unchanged; 1 here and 0 below make a swapped or
             // fixed value show up.
             gc->NotifyScoreSubmitted(1);
             gc->NotifyAchievementReported(0);
         },
         {"authenticated 1", "authenticated-flag 1", "achievements 2", "score-submitted 1",
          "achievement-reported 0"}},
    };

    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        Log log;
        Recorder recorder(log);
        // Both services are made anew for each scenario, so a log-in or a stored sign-in cannot
        // leak into the next one.
        FaceBook* fb = FaceBook::Create("", "");
        GameCenter* gc = GameCenter::Create(0);
        ASSERT_EQ(FaceBook::GetInstance(), fb);
        ASSERT_EQ(GameCenter::GetInstance(), gc);
        fb->AddObserver(&recorder);
        gc->AddObserver(&recorder);
        scenario.steps(fb, gc, recorder);
        // Compared before the services are released, so whatever they might report on release is
        // not part of the expectation.
        EXPECT_EQ(log, scenario.expected);
        FaceBook::Release(fb);
        GameCenter::Release(gc);
        // The instance must be gone before the next round creates its own.
        EXPECT_EQ(FaceBook::GetInstance(), nullptr);
    }
}

TEST(SocialServices, ObserversAreToldOnceEachInRegistrationOrder)
{
    Log log;
    // Registered in the opposite order to their addresses.
    Recorder recorders[2] = {Recorder(log, "second "), Recorder(log, "first ")};
    FaceBook* fb = FaceBook::Create("", "");
    // The order is "first", "second", then "first" again. The repeated registration must neither
    // add a second call nor move the observer, and a container sorted by address would call
    // "second" before "first".
    fb->AddObserver(&recorders[1]);
    fb->AddObserver(&recorders[0]);
    fb->AddObserver(&recorders[1]);
    fb->PostScore(1);
    // One removal is enough although the observer was added twice; the next removal finds nothing
    // and must do no harm. The second PostScore thus reaches "second" alone, the third entry of
    // the expected log.
    fb->RemoveObserver(&recorders[1]);
    fb->RemoveObserver(&recorders[1]);
    fb->PostScore(2);
    EXPECT_EQ(log, Log({"first score-posted", "second score-posted", "second score-posted"}));
    FaceBook::Release(fb);
}

TEST(SocialServices, LeaderboardKindsOtherThanZeroAndOneReturnTheCurrentInstance)
{
    // With no instance yet, "the current instance" is null.
    EXPECT_EQ(GameCenter::Create(2), nullptr);
    GameCenter* made = GameCenter::Create(1);
    ASSERT_NE(made, nullptr);
    // An unknown kind must neither replace nor release the existing instance, so the same pointer
    // comes back.
    EXPECT_EQ(GameCenter::Create(2), made);
    EXPECT_EQ(GameCenter::Create(-1), made);
    GameCenter::Release(made);
    EXPECT_EQ(GameCenter::Create(2), nullptr);
    // Releasing null must be accepted.
    GameCenter::Release(nullptr);
}

} // namespace
