// The payment service stand-in on its own: choosing the store, what it needs
// before a request goes out, and answers that belong to their requests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/PaymentService.h"
#include "platform/Platform.h"
#include "platform/PlatformPaths.h"
#include "platform/SaveFolderLock.h"
#include "support/FullFolder.h"
#include "support/TestSupport.h"

namespace {

using namespace Platform;
namespace Payment = Platform::PaymentService;

void StartPlatform(StoreChoice store)
{
    Options options;
    options.backend = BACKEND_HEADLESS;
    options.store = store;
    options.traceToMemory = true;
    std::string error;
    ASSERT_TRUE(Configure(options, error)) << error;
    Initialize();
}

// Asks the store for a good (payment events requested already) and waits for
// its answer; false when none comes.
bool BuyAndWait(const char* good, Event& answer)
{
    Payment::PurchaseRequest request;
    request.digitalGoodId = good;
    int64_t id = 0;
    return Payment::Purchase(request, id) && Payment::WaitEvent(answer, 10000) == Payment::WAIT_EVENT;
}

} // namespace

TEST(PaymentService, StoreOptionChoosesTheSandboxOrTheSilentStoreAndRefusesOthers)
{
    std::string error;
    EXPECT_EQ(Options().store, STORE_UNAVAILABLE);
    for (const auto& choice : {std::make_pair("sandbox", STORE_SANDBOX), std::make_pair("silent", STORE_SILENT)}) {
        const char* argv[] = {"tarnwick", "--store", choice.first};
        Options options;
        ASSERT_TRUE(ParseOptions(3, argv, options, error)) << error;
        EXPECT_EQ(options.store, choice.second);
    }

    const std::vector<std::vector<const char*>> bad = {{"tarnwick", "--store"}, {"tarnwick", "--store", "live"}};
    for (const std::vector<const char*>& args : bad) {
        Options o;
        EXPECT_FALSE(ParseOptions(static_cast<int>(args.size()), args.data(), o, error)) << args.back();
    }
}

TEST(PaymentService, RequestsNeedTheEventServiceAndAGood)
{
    StartPlatform(STORE_SANDBOX);
    Payment::PurchaseRequest request;
    request.digitalGoodId = "gems";
    int64_t id = 0;
    Event event;
    EXPECT_FALSE(Payment::Purchase(request, id)); // payment events not requested
    EXPECT_EQ(Payment::WaitEvent(event, 0), Payment::WAIT_FAILED);

    ASSERT_TRUE(Payment::RequestEvents());
    EXPECT_EQ(Payment::WaitEvent(event, 0), Payment::WAIT_TIMEOUT);
    request.digitalGoodId.clear();
    EXPECT_FALSE(Payment::Purchase(request, id));

    Shutdown();
    EXPECT_FALSE(Payment::RequestEvents());
    EXPECT_EQ(Payment::WaitEvent(event, 0), Payment::WAIT_FAILED);
}

TEST(PaymentService, AnswersCarryTheirRequestsInTheOrderTheyArrive)
{
    StartPlatform(STORE_UNAVAILABLE);
    ASSERT_TRUE(Payment::RequestEvents());
    Payment::ScriptedAnswer slow;
    slow.kind = Payment::ScriptedAnswer::SUCCESS;
    // Long enough that the second request goes out before it is due, even
    // on a loaded machine.
    slow.delayMs = 500;
    Payment::ScriptAnswer(slow);

    Payment::PurchaseRequest request;
    request.digitalGoodId = "gems";
    int64_t first = 0, second = 0;
    ASSERT_TRUE(Payment::Purchase(request, first));
    request.digitalGoodId = "coins";
    ASSERT_TRUE(Payment::Purchase(request, second)); // the store's own answer
    EXPECT_NE(first, second);

    Event event;
    ASSERT_EQ(Payment::WaitEvent(event, 10000), Payment::WAIT_EVENT);
    EXPECT_EQ(event.domain, DOMAIN_PAYMENT);
    EXPECT_EQ(event.requestId, second);
    EXPECT_EQ(event.value, Payment::PAYMENT_FAILURE);
    EXPECT_EQ(Payment::GetErrorText(event), Payment::UNAVAILABLE_TEXT);
    EXPECT_EQ(Payment::GetDigitalGoodId(event), "");

    ASSERT_EQ(Payment::WaitEvent(event, 10000), Payment::WAIT_EVENT);
    EXPECT_EQ(event.requestId, first);
    EXPECT_EQ(event.value, Payment::PAYMENT_SUCCESS);
    EXPECT_EQ(Payment::GetDigitalGoodId(event), "gems");
    EXPECT_EQ(Payment::GetErrorText(event), "");
    Shutdown();
}

// An approval is kept in the save folder before the game hears of it and
// stays there, across a new start of the service, until it is finished; a
// list whose rewrite was cut short is left behind for the old one.
TEST(PaymentService, ApprovalsAreKeptOnDiskUntilFinished)
{
    TestSupport::ScopedTempDir dir;
    Paths paths;
    paths.saves = dir.Path();
    SetPaths(paths);
    StartPlatform(STORE_SANDBOX);
    ASSERT_TRUE(Payment::RequestEvents());
    Payment::PurchaseRequest request;
    request.digitalGoodId = "coins";
    int64_t first = 0, second = 0;
    ASSERT_TRUE(Payment::Purchase(request, first));
    request.digitalGoodId = "gems";
    ASSERT_TRUE(Payment::Purchase(request, second));
    Event one, two;
    ASSERT_EQ(Payment::WaitEvent(one, 10000), Payment::WAIT_EVENT);
    ASSERT_EQ(Payment::WaitEvent(two, 10000), Payment::WAIT_EVENT);
    const std::string coinsId = Payment::GetTransactionId(one);
    EXPECT_FALSE(coinsId.empty());
    EXPECT_NE(coinsId, Payment::GetTransactionId(two));
    Shutdown();

    // A new start (the game killed meanwhile) finds both, oldest first.
    TestSupport::WriteFileText(Payment::TransactionsFile() + ".new", "cut short");
    StartPlatform(STORE_SANDBOX);
    std::vector<Payment::Transaction> open = Payment::UnfinishedTransactions();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].id, coinsId);
    EXPECT_EQ(open[0].digitalGoodId, "coins");
    EXPECT_EQ(open[1].digitalGoodId, "gems");
    EXPECT_NE(access((Payment::TransactionsFile() + ".new").c_str(), F_OK), 0);

    EXPECT_TRUE(Payment::FinishTransaction(coinsId));
    EXPECT_FALSE(Payment::FinishTransaction(coinsId)) << "finished once";
    open = Payment::UnfinishedTransactions();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].digitalGoodId, "gems");
    // A failure is no transaction.
    Event failed;
    failed.domain = DOMAIN_PAYMENT;
    failed.value = Payment::PAYMENT_FAILURE;
    failed.transactionId = "x";
    EXPECT_EQ(Payment::GetTransactionId(failed), "");
    Shutdown();
    SetPaths(Paths());
}

// Many transactions are finished in one rewrite of the list: those it
// holds, in its order, whatever else was asked; when the rewrite fails none
// is. A save folder removed meanwhile is made again for the list.
TEST(PaymentService, ManyTransactionsAreFinishedInOneRewrite)
{
    TestSupport::ScopedTempDir dir;
    Paths paths;
    paths.saves = dir.Path() + "/saves";
    SetPaths(paths);
    StartPlatform(STORE_SANDBOX);
    ASSERT_TRUE(TestSupport::MakeDirs(paths.saves));
    ASSERT_TRUE(TestSupport::WriteFileText(Payment::TransactionsFile(), "a coins\nb gems\nc coins\n"));
    ASSERT_TRUE(TestSupport::MakeDirs(Payment::TransactionsFile() + ".new/in-the-way"));
    EXPECT_TRUE(Payment::FinishTransactions({"b", "a"}).empty());
    EXPECT_EQ(TestSupport::ReadFileText(Payment::TransactionsFile()), "a coins\nb gems\nc coins\n");
    ASSERT_EQ(rmdir((Payment::TransactionsFile() + ".new/in-the-way").c_str()), 0);
    ASSERT_EQ(rmdir((Payment::TransactionsFile() + ".new").c_str()), 0);

    EXPECT_EQ(Payment::FinishTransactions({"b", "x", "a", "a"}), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(TestSupport::ReadFileText(Payment::TransactionsFile()), "c coins\n");
    EXPECT_TRUE(Payment::FinishTransactions({"a"}).empty()) << "finished once";

    ASSERT_EQ(unlink(Payment::TransactionsFile().c_str()), 0);
    ASSERT_EQ(rmdir(paths.saves.c_str()), 0);
    ASSERT_TRUE(Payment::RequestEvents());
    Event answer;
    ASSERT_TRUE(BuyAndWait("gems", answer));
    EXPECT_EQ(answer.value, Payment::PAYMENT_SUCCESS);
    EXPECT_EQ(Payment::UnfinishedTransactions().size(), 1u);
    Shutdown();
    SetPaths(Paths());
}

// An approval the store cannot write down (here a folder takes the name its
// new list is written under, as a full or read-only folder would refuse
// it) is answered as a failure: nothing is charged that nobody recorded.
TEST(PaymentService, AnApprovalThatCannotBeRecordedIsAFailure)
{
    TestSupport::ScopedTempDir dir;
    Paths paths;
    paths.saves = dir.Path();
    SetPaths(paths);
    StartPlatform(STORE_SANDBOX);
    ASSERT_TRUE(Payment::RequestEvents());
    ASSERT_TRUE(TestSupport::MakeDirs(Payment::TransactionsFile() + ".new/in-the-way"));
    Event answer;
    ASSERT_TRUE(BuyAndWait("coins", answer));
    EXPECT_EQ(answer.value, Payment::PAYMENT_FAILURE);
    EXPECT_EQ(Payment::GetErrorText(answer), Payment::UNRECORDED_TEXT);
    EXPECT_EQ(Payment::GetTransactionId(answer), "");
    EXPECT_TRUE(Payment::UnfinishedTransactions().empty());
    Shutdown();
    SetPaths(Paths());
}

// The notices of the run so far, one text.
std::string Notices()
{
    std::string notices;
    for (const std::string& line : TraceLines())
        if (line.compare(0, 7, "notice ") == 0) notices += line + "\n";
    return notices;
}

// The list goes only into the folder this game locked, and what keeps it
// from the disk is named: a file where the folder's parent should be, a
// read-only disk where it cannot be made (a small file system, where one
// can be mounted), or a link to another game's folder in place of the one
// this game holds; that folder is left as it was.
TEST(PaymentService, TheListGoesOnlyIntoTheLockedFolderAndAFailureSaysWhy)
{
    enum Setting { PARENT_IS_A_FILE, READ_ONLY_DISK, LINK_TO_ANOTHER };
    struct Case {
        const char* what;
        Setting setting;
        const char* says;
    } cases[] = {
        {"a file in the folder's path", PARENT_IS_A_FILE,
         "something that is not a folder stands in the save folder's path"},
        {"a read-only disk", READ_ONLY_DISK, "the save folder is read-only"},
        {"a link to another game's folder", LINK_TO_ANOTHER,
         "another folder, holding files, has taken the save folder's place"},
    };
    for (const Case& c : cases) {
        TestSupport::ScopedTempDir dir;
        ASSERT_TRUE(TestSupport::WriteFileText(dir.Path() + "/file", "a file"));
        ASSERT_TRUE(TestSupport::MakeDirs(dir.Path() + "/small"));
        TestSupport::SmallFileSystem small(dir.Path() + "/small", "64k");
        if (c.setting == READ_ONLY_DISK && !small.MakeReadOnly()) {
            std::printf("skipped: %s: a small file system cannot be mounted here: %s\n", c.what,
                        small.Error().c_str());
            continue;
        }
        const std::string other = dir.Path() + "/other";
        ASSERT_TRUE(TestSupport::MakeDirs(other));
        ASSERT_TRUE(TestSupport::WriteFileText(other + "/save_progress.xml", "theirs"));
        Paths paths;
        paths.saves = dir.Path() + (c.setting == PARENT_IS_A_FILE ? "/file/saves"
                                    : c.setting == READ_ONLY_DISK ? "/small/saves"
                                                                  : "/saves");
        // The folder the game holds is named by its place.
        if (c.setting == LINK_TO_ANOTHER) {
            ASSERT_TRUE(TestSupport::MakeDirs(paths.saves));
            paths.saves = PlaceOf(paths.saves);
        }
        SetPaths(paths);
        StartPlatform(STORE_SANDBOX);
        ASSERT_TRUE(Payment::RequestEvents());
        Event answer;
        if (c.setting == LINK_TO_ANOTHER) {
            std::string error;
            ASSERT_EQ(LockSaveFolder(paths.saves, error), LOCK_TAKEN) << error;
            ASSERT_TRUE(BuyAndWait("coins", answer));
            ASSERT_EQ(answer.value, Payment::PAYMENT_SUCCESS) << c.what;
            ASSERT_EQ(rename(paths.saves.c_str(), (paths.saves + ".moved").c_str()), 0);
            ASSERT_EQ(symlink(other.c_str(), paths.saves.c_str()), 0);
        }
        ASSERT_TRUE(BuyAndWait("gems", answer)) << c.what;
        EXPECT_EQ(answer.value, Payment::PAYMENT_FAILURE) << c.what;
        EXPECT_EQ(Payment::GetErrorText(answer), Payment::UNRECORDED_TEXT) << c.what;
        const std::string notices = Notices();
        EXPECT_NE(notices.find(c.says), std::string::npos) << c.what << ": " << notices;
        EXPECT_EQ(notices.find("not this game's"), std::string::npos) << c.what << ": " << notices;
        EXPECT_EQ(TestSupport::ListDir(other), std::vector<std::string>{"save_progress.xml"}) << c.what;
        EXPECT_EQ(TestSupport::ReadFileText(other + "/save_progress.xml"), "theirs") << c.what;
        Shutdown();
        SetPaths(Paths());
    }
}

// The list is read only as a regular file of a bounded size: a FIFO in its
// place used to hang the start, a link to /dev/zero to eat memory without
// end. What stands in its place is kept aside, and approvals are kept again.
TEST(PaymentService, ATransactionListThatIsNoFileIsSetAsideNotWaitedOn)
{
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> make;
    } cases[] = {
        {"a FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }},
        {"a link to /dev/zero", [](const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }},
        {"a file too large", [](const std::string& path) {
             return TestSupport::WriteFileText(path, std::string(2 * 1024 * 1024, 'x'));
         }},
    };
    for (const Case& c : cases) {
        TestSupport::ScopedTempDir dir;
        Paths paths;
        paths.saves = dir.Path();
        SetPaths(paths);
        StartPlatform(STORE_SANDBOX);
        ASSERT_TRUE(c.make(Payment::TransactionsFile())) << c.what;
        EXPECT_TRUE(Payment::UnfinishedTransactions().empty()) << c.what;
        struct stat aside;
        EXPECT_EQ(lstat((Payment::TransactionsFile() + ".bad").c_str(), &aside), 0) << c.what << " kept aside";

        ASSERT_TRUE(Payment::RequestEvents());
        Event answer;
        ASSERT_TRUE(BuyAndWait("gems", answer)) << c.what;
        EXPECT_EQ(answer.value, Payment::PAYMENT_SUCCESS) << c.what;
        ASSERT_EQ(Payment::UnfinishedTransactions().size(), 1u) << c.what;
        Shutdown();
        SetPaths(Paths());
    }
}
