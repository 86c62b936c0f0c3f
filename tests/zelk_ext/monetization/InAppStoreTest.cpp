// The store over the platform's payment service: each scripted answer of the
// service gives exactly one notification of the right kind, answers that do
// not match the request grant nothing, every wait is bounded, and an answer
// that comes after its wait is delivered once, late, without spoiling the
// purchases after it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/PaymentService.h"
#include "platform/Platform.h"
#include "zelk/application/ApplicationName.h"
#include "zelk_ext/monetization/DoruvoriInAppStore.h"

using Platform::PaymentService::ScriptedAnswer;
using ZelkExt::InAppStore;

namespace {

const char* const PACK = "gems_pack_small";

// Every notification as "<kind> <product id>".
class Recorder : public InAppStore::TransactionsObserver {
public:
    // A late answer's notification reads "late <kind> <product id>".
    void OnPurchaseFailed(const InAppStore::TransactionInfo& info) override { Add("failed", info); }
    void OnPurchaseCancelled(const InAppStore::TransactionInfo& info) override { Add("cancelled", info); }
    void OnPurchaseCompleted(const InAppStore::TransactionInfo& info) override { Add("completed", info); }
    void OnAlreadyPurchased(const InAppStore::TransactionInfo& info) override { Add("already", info); }
    void OnStoreEvent(void*) override { calls.push_back("store-event"); }
    void OnAvailabilityChanged(bool available) override
    {
        calls.push_back(available ? "available" : "unavailable");
    }

    std::vector<std::string> calls;

private:
    // Checks the fields that are the same for all transactions in these tests, then logs the rest.
    // An on-time approval reads "completed gems_pack_small", and a late one "late completed
    // gems_pack_small".
    void Add(const char* kind, const InAppStore::TransactionInfo& info)
    {
        EXPECT_EQ(info.quantity, 1);
        EXPECT_EQ(info.reserved, 0);
        calls.push_back((info.late ? "late " : "") + std::string(kind) + ' ' + info.productId);
    }
};

// Counts the trace lines equal to the whole given text, not those that merely contain it. It
// depends on traceToMemory, which StartPlatform turns on.
int CountTraced(const std::string& line)
{
    int n = 0;
    for (const std::string& l : Platform::TraceLines()) n += l == line;
    return n;
}

// Gives each test a headless platform, a new store and a recorder registered with it. The
// application name and the purchase settings are shared by the whole process, so they are saved
// here and put back in TearDown.
class InAppStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartPlatform(Platform::STORE_UNAVAILABLE);
        m_savedName = Zelk::g_applicationName;
        // Differs from the name that the payment request must carry, so a request built from the
        // engine's name would be noticed.
        Zelk::g_applicationName = "Tarnwick";
        m_savedSettings = ZelkExt::DoruvoriInAppStore::GetSettings();
        ZelkExt::PurchaseSettings settings;
        // A purchase waits for events in slices of 10 ms, up to 30 ms in all. The delays in the
        // tests below are chosen around these two numbers.
        settings.eventWaitMs = 10;
        settings.answerWaitMs = 30;
        ZelkExt::DoruvoriInAppStore::SetSettings(settings);
        m_store = InAppStore::Create();
        m_store->AddObserver(&m_recorder);
    }
    void TearDown() override
    {
        // The recorder leaves before the store is released, and the platform goes last because the
        // store works on top of it. One test has shut the platform down by then, so Shutdown can
        // run twice in a row.
        m_store->RemoveObserver(&m_recorder);
        InAppStore::Release(m_store);
        ZelkExt::DoruvoriInAppStore::SetSettings(m_savedSettings);
        Zelk::g_applicationName = m_savedName;
        Platform::Shutdown();
    }

    // Replaces the store by one without open requests and moves the recorder over to it. The
    // recorded calls stay, so tests that compare the whole list clear them afterwards.
    void Renew()
    {
        m_store->RemoveObserver(&m_recorder);
        InAppStore::Release(m_store);
        m_store = InAppStore::Create();
        m_store->AddObserver(&m_recorder);
    }
    // Polls the store until it has notified count times in all (false when
    // that does not happen within a minute).
    bool PollUntil(size_t count)
    {
        // count includes the notifications already recorded since the last clear: after one
        // failure, PollUntil(2) waits for one more. The check before the sleep avoids a pause once
        // the count is reached.
        for (int i = 0; i < 60000 && m_recorder.calls.size() < count; ++i) {
            m_store->Poll();
            if (m_recorder.calls.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return m_recorder.calls.size() >= count;
    }
    // The cast is unchecked and relies on Create making a DoruvoriInAppStore on this platform.
    // Tests need it for GetOpenRequestCount.
    ZelkExt::DoruvoriInAppStore& Doruvori() { return static_cast<ZelkExt::DoruvoriInAppStore&>(*m_store); }

    // Also called in the middle of a test to switch to another kind of store. When Configure
    // fails, the ASSERT leaves this helper before Initialize, but the test itself goes on.
    static void StartPlatform(Platform::StoreChoice store)
    {
        Platform::Options options;
        options.backend = Platform::BACKEND_HEADLESS;
        options.traceToMemory = true;
        options.store = store;
        std::string error;
        ASSERT_TRUE(Platform::Configure(options, error)) << error;
        Platform::Initialize();
    }

    InAppStore* m_store = nullptr;
    Recorder m_recorder;
    Zelk::NarrowString m_savedName;
    ZelkExt::PurchaseSettings m_savedSettings;
};

// The text becomes the good's id for an approval and the error text for every other kind. offset
// shifts the request id in the answer: 0 answers the request itself, 1 names the one after it and
// -1 the one before.
ScriptedAnswer Answer(ScriptedAnswer::Kind kind, const std::string& text = std::string(), int64_t offset = 0)
{
    ScriptedAnswer answer;
    answer.kind = kind;
    if (kind == ScriptedAnswer::SUCCESS) answer.goodId = text;
    else answer.errorText = text;
    answer.requestIdOffset = offset;
    return answer;
}

} // namespace

TEST_F(InAppStoreTest, EachAnswerGivesExactlyOneNotificationOfItsKind)
{
    // An approval counts only when its request id matches and its good is either empty or the one
    // asked for. The two special error texts are matched exactly, so "UserCancelled" is an
    // ordinary failure. Silence and answers for another request must also end in one failure.
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        std::string expected;
    };
    const std::string pack = PACK;
    const Case cases[] = {
        {"approved", Answer(ScriptedAnswer::SUCCESS), "completed " + pack},
        {"approved, naming the good", Answer(ScriptedAnswer::SUCCESS, PACK), "completed " + pack},
        {"already purchased", Answer(ScriptedAnswer::FAILURE, "alreadyPurchased"), "already " + pack},
        {"cancelled", Answer(ScriptedAnswer::FAILURE, "userCancelled"), "cancelled " + pack},
        {"cancelled in other letter case", Answer(ScriptedAnswer::FAILURE, "UserCancelled"), "failed " + pack},
        {"error text", Answer(ScriptedAnswer::FAILURE, "payment declined"), "failed " + pack},
        {"empty error text", Answer(ScriptedAnswer::FAILURE, ""), "failed " + pack},
        {"refused request", Answer(ScriptedAnswer::REFUSE), "failed " + pack},
        {"event wait fails", Answer(ScriptedAnswer::WAIT_FAILURE), "failed " + pack},
        {"silence", Answer(ScriptedAnswer::SILENCE), "failed " + pack},
        {"approves another good", Answer(ScriptedAnswer::SUCCESS, "gems_pack_huge"), "failed " + pack},
        {"approves another request", Answer(ScriptedAnswer::SUCCESS, "", 1), "failed " + pack},
        {"already purchased, another request", Answer(ScriptedAnswer::FAILURE, "alreadyPurchased", -1),
         "failed " + pack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A store of its own: no request of an earlier case is left open.
        Renew();
        m_recorder.calls.clear();
        // The answer is scripted before the request that uses it. Purchase blocks until it has an
        // outcome or its wait runs out, so the notification is already recorded when it returns
        // and no polling is needed.
        Platform::PaymentService::ScriptAnswer(c.answer);
        m_store->Purchase(PACK, "extra", nullptr);
        EXPECT_EQ(m_recorder.calls, std::vector<std::string>{c.expected});
    }
}

TEST_F(InAppStoreTest, RequestCarriesTheGoodThePurchaseNameAndTheWindowGroup)
{
    // The store choice from SetUp has no store behind it, yet the request is still recorded by the
    // service and its fields can be checked.
    m_store->Purchase(PACK, "", nullptr);
    const std::vector<Platform::PaymentService::PurchaseRequest>& sent = Platform::PaymentService::SentRequests();
    // Stops the test here if the count is wrong, as the lines below index the first request.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].digitalGoodId, PACK);
    // The payment dialog's name, whatever the engine's application name.
    EXPECT_EQ(sent[0].applicationName, "Grim Skirmer");
    EXPECT_EQ(sent[0].groupId, "ZelkApplication");
    EXPECT_TRUE(sent[0].digitalGoodSku.empty());
    EXPECT_TRUE(sent[0].metadata.empty());
}

TEST_F(InAppStoreTest, WaitsAreBoundedAndARefusedRequestIsNotWaitedFor)
{
    // Reaches the same silence in two ways: a store that does not answer, and a scripted silence
    // that takes the place of the unavailable store's own answer.
    for (Platform::StoreChoice choice : {Platform::STORE_SILENT, Platform::STORE_UNAVAILABLE}) {
        SCOPED_TRACE(choice);
        StartPlatform(choice);
        Renew();
        m_recorder.calls.clear();
        if (choice == Platform::STORE_UNAVAILABLE)
            Platform::PaymentService::ScriptAnswer(Answer(ScriptedAnswer::SILENCE));
        const auto start = std::chrono::steady_clock::now();
        m_store->Purchase(PACK, "", nullptr);
        // Only the lower limit is checked, since a busy machine may stretch the wait. For the same
        // reason the number of timed-out slices is only required to be at least one.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30)) << "the whole bound waited";
        EXPECT_GE(CountTraced("payment-wait timeout"), 1);
        EXPECT_EQ(m_recorder.calls, std::vector<std::string>{"failed gems_pack_small"});
        EXPECT_EQ(Doruvori().GetOpenRequestCount(), 1u) << "its answer may still come";
    }

    // The trace keeps growing through the test, so the refused request is measured against the
    // count so far: it must add no timeout line.
    const int timeouts = CountTraced("payment-wait timeout");
    Platform::PaymentService::ScriptAnswer(Answer(ScriptedAnswer::REFUSE));
    m_store->Purchase(PACK, "", nullptr);
    EXPECT_EQ(CountTraced("payment-wait timeout"), timeouts);
    EXPECT_EQ(CountTraced("payment-wait fail"), 0);
    EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"failed gems_pack_small", "failed gems_pack_small"}));
    // The 1 is the silent request from the last pass of the loop, made on the same store; the
    // refused one has not raised it.
    EXPECT_EQ(Doruvori().GetOpenRequestCount(), 1u) << "a refused request is not left open";
}

TEST_F(InAppStoreTest, ALateApprovalIsDeliveredOnceAndLaterPurchasesAreNotSpoiled)
{
    // Ways a late answer reaches the game: polled, taken before the next
    // request, or arriving during the next request's own wait.
    enum Way { POLLED, BEFORE_NEXT, DURING_NEXT };
    // All three ways must give the same list: the failure when the wait ran out, the late
    // approval, then the second purchase's own result.
    for (Way way : {POLLED, BEFORE_NEXT, DURING_NEXT}) {
        SCOPED_TRACE(way);
        Renew();
        m_recorder.calls.clear();
        ScriptedAnswer late = Answer(ScriptedAnswer::SUCCESS);
        late.delayMs = 100; // the wait is 30 ms
        Platform::PaymentService::ScriptAnswer(late);
        // The answer is due after 100 ms and the wait ends after 30 ms, so the purchase first
        // reports a failure and its request stays open.
        m_store->Purchase(PACK, "", nullptr);
        ASSERT_EQ(m_recorder.calls, std::vector<std::string>{"failed gems_pack_small"});

        ScriptedAnswer next = Answer(ScriptedAnswer::SUCCESS);
        if (way == POLLED) {
            // The second of the two is the late approval, delivered by Poll before any new request
            // goes out.
            ASSERT_TRUE(PollUntil(2));
        } else if (way == BEFORE_NEXT) {
            // Due well before the next request, and nobody polls meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        } else {
            // The next request's answer comes after the late one; its wait
            // outlasts both.
            next.delayMs = 300;
            ZelkExt::PurchaseSettings settings = ZelkExt::DoruvoriInAppStore::GetSettings();
            // The late approval falls due about 70 ms into the second wait. It has to be passed on
            // as late without ending that wait, which goes on until the second request's answer
            // comes after 300 ms.
            settings.answerWaitMs = 60000;
            ZelkExt::DoruvoriInAppStore::SetSettings(settings);
        }
        Platform::PaymentService::ScriptAnswer(next);
        m_store->Purchase(PACK, "", nullptr);
        // Nothing should be left to deliver; a late approval handed out twice would show up here
        // as a fourth entry.
        m_store->Poll();
        EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"failed gems_pack_small", "late completed gems_pack_small",
                                                              "completed gems_pack_small"}));
        EXPECT_EQ(Doruvori().GetOpenRequestCount(), 0u);
        // The settings belong to the process and not to the store, so Renew does not reset them.
        // The short wait is put back here for the next pass.
        ZelkExt::PurchaseSettings settings = ZelkExt::DoruvoriInAppStore::GetSettings();
        settings.answerWaitMs = 30;
        ZelkExt::DoruvoriInAppStore::SetSettings(settings);
    }
}

// The game has already heard of a failure when these answers come, so a late refusal, cancellation
// or approval of another good adds nothing. "Already purchased" is passed on, because the good
// belongs to the player.
TEST_F(InAppStoreTest, LateAnswersThatOweNothingGrantNothing)
{
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        std::vector<std::string> late; // after the failure
    };
    const Case cases[] = {
        {"refused", Answer(ScriptedAnswer::FAILURE, "declined"), {}},
        {"cancelled", Answer(ScriptedAnswer::FAILURE, "userCancelled"), {}},
        {"another good", Answer(ScriptedAnswer::SUCCESS, "gems_pack_huge"), {}},
        {"already purchased", Answer(ScriptedAnswer::FAILURE, "alreadyPurchased"), {"late already gems_pack_small"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        m_recorder.calls.clear();
        ScriptedAnswer answer = c.answer;
        // 60 ms is past the 30 ms wait, so each answer is late.
        answer.delayMs = 60;
        Platform::PaymentService::ScriptAnswer(answer);
        m_store->Purchase(PACK, "", nullptr);
        // Waits for the request to close and not for a notification, as three of the four cases
        // send none. The bound keeps a request that stays open from hanging the test.
        for (int i = 0; i < 60000 && Doruvori().GetOpenRequestCount() > 0; ++i) {
            m_store->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::vector<std::string> expected{"failed gems_pack_small"};
        expected.insert(expected.end(), c.late.begin(), c.late.end());
        EXPECT_EQ(m_recorder.calls, expected);
    }

    // An approval for a request that was answered already, or that this
    // store never sent, is dropped.
    Renew();
    m_recorder.calls.clear();
    Platform::PaymentService::ScriptAnswer(Answer(ScriptedAnswer::SUCCESS));
    m_store->Purchase(PACK, "", nullptr);
    // Offset -1 gives this approval the id of the first purchase, which was completed already.
    // Accepting it would grant the good a second time.
    ScriptedAnswer again = Answer(ScriptedAnswer::SUCCESS, "", -1);
    again.delayMs = 40; // after this purchase has stopped waiting
    Platform::PaymentService::ScriptAnswer(again);
    m_store->Purchase(PACK, "", nullptr);
    // The purchase has used at least 30 ms, and 60 more put the poll well after the answer's 40
    // ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    m_store->Poll();
    EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"completed gems_pack_small", "failed gems_pack_small"}));
    EXPECT_EQ(Doruvori().GetOpenRequestCount(), 1u) << "the second request's own answer is still owed";
}

// An empty slice must not end the purchase: at 10 and 20 ms nothing has come, and the approval at
// 25 ms still falls inside the 30 ms bound.
TEST_F(InAppStoreTest, AnAnswerAfterEmptyWaitsStillCompletes)
{
    ScriptedAnswer late = Answer(ScriptedAnswer::SUCCESS);
    late.delayMs = 25; // beyond the first two waits of 10 ms, within the third
    Platform::PaymentService::ScriptAnswer(late);
    m_store->Purchase(PACK, "", nullptr);
    EXPECT_EQ(m_recorder.calls, std::vector<std::string>{"completed gems_pack_small"});
}

TEST_F(InAppStoreTest, EventsOfOtherServicesReachTheMainLoopAfterThePurchase)
{
    // Navigator events have to be requested first, or there would be nothing in the queue for the
    // purchase to meet.
    ASSERT_TRUE(Platform::RequestNavigatorEvents());
    Platform::Event back;
    back.domain = Platform::DOMAIN_NAVIGATOR;
    back.code = Platform::NAVIGATOR_BACK;
    Platform::Event exit = back;
    exit.code = Platform::NAVIGATOR_EXIT;
    Platform::PostEvent(back);
    ScriptedAnswer late = Answer(ScriptedAnswer::SUCCESS);
    // Both navigator events are queued before the request goes out, so the wait meets them first
    // and has to get past them to the approval.
    late.delayMs = 5;
    Platform::PaymentService::ScriptAnswer(late);
    Platform::PostEvent(exit);

    m_store->Purchase(PACK, "", nullptr);
    EXPECT_EQ(m_recorder.calls, std::vector<std::string>{"completed gems_pack_small"});
    // Drains the queue as the main loop would. Both events must come out, once each and in the
    // order they were posted, although the purchase read the queue in between.
    std::vector<int> codes;
    Platform::Event event;
    while (Platform::GetEvent(event)) codes.push_back(event.code);
    EXPECT_EQ(codes, (std::vector<int>{Platform::NAVIGATOR_BACK, Platform::NAVIGATOR_EXIT}));
}

TEST_F(InAppStoreTest, StoresAnswerByTheirChoiceAndFailWithoutTheEventService)
{
    // The default store: no store on this platform.
    m_store->Purchase(PACK, "", nullptr);
    EXPECT_EQ(m_recorder.calls, std::vector<std::string>{"failed gems_pack_small"});

    // The sandbox approves every request, the same good again included.
    StartPlatform(Platform::STORE_SANDBOX);
    m_recorder.calls.clear();
    m_store->Purchase(PACK, "", nullptr);
    m_store->Purchase(PACK, "", nullptr);
    EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"completed gems_pack_small", "completed gems_pack_small"}));

    // No event service: the request cannot go out.
    Platform::Shutdown();
    m_recorder.calls.clear();
    m_store->Purchase(PACK, "", nullptr);
    EXPECT_EQ(m_recorder.calls, std::vector<std::string>{"failed gems_pack_small"});
}

TEST_F(InAppStoreTest, ObserversAreNotifiedOnceEachInRegistrationOrder)
{
    Recorder second;
    m_store->AddObserver(&second);
    // The recorder joined in SetUp; a second entry would double its lines in the comparison below.
    m_store->AddObserver(&m_recorder); // already there: no second entry

    // One shared log shows the order.
    struct Ordered : Recorder {
        std::vector<std::string>* log = nullptr;
        const char* name = "";
        void OnAvailabilityChanged(bool) override { log->push_back(name); }
    };
    std::vector<std::string> log;
    Ordered a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    // b joins before a, so the expected order "b", "a" follows registration and not the names.
    m_store->AddObserver(&b);
    m_store->AddObserver(&a);

    // Only the product id is set; quantity, reserved and late keep their defaults, which have to
    // pass the checks in Recorder::Add.
    InAppStore::TransactionInfo info;
    info.productId = "x";
    m_store->NotifyPurchaseCompleted(info);
    m_store->NotifyAvailabilityChanged(false);
    EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"completed x", "unavailable"}));
    EXPECT_EQ(second.calls, m_recorder.calls);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));

    m_store->RemoveObserver(&second);
    m_store->RemoveObserver(&second); // absent: nothing happens
    m_store->NotifyStoreEvent(nullptr);
    EXPECT_EQ(m_recorder.calls.back(), "store-event");
    // Still the two earlier notifications: the store event came after this observer had left.
    EXPECT_EQ(second.calls.size(), 2u);
    // These observers are locals while the store lives until TearDown, so they leave before they
    // go out of scope.
    m_store->RemoveObserver(&a);
    m_store->RemoveObserver(&b);
}

TEST_F(InAppStoreTest, CreateMakesANewCurrentStoreAndReleaseOnlyClearsItsOwn)
{
    EXPECT_EQ(InAppStore::GetInstance(), m_store);
    // Create does not release the store before it, so two exist from here on and GetInstance gives
    // the newer one.
    InAppStore* newer = InAppStore::Create();
    EXPECT_NE(newer, m_store);
    EXPECT_EQ(InAppStore::GetInstance(), newer);
    EXPECT_TRUE(newer->Initialize("key", 0));
    EXPECT_FALSE(newer->RestorePurchases(false));

    // Releasing null has no effect on the current store.
    InAppStore::Release(nullptr);
    EXPECT_EQ(InAppStore::GetInstance(), newer);
    // Releasing the older store leaves the newer one current.
    m_store->RemoveObserver(&m_recorder);
    InAppStore::Release(m_store);
    EXPECT_EQ(InAppStore::GetInstance(), newer);
    // Hands the newer store to the fixture and registers the recorder with it, so that TearDown
    // finds the state it expects and releases this store too.
    m_store = newer;
    m_store->AddObserver(&m_recorder);
}
