#include "platform/PaymentService.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unordered_set>
#include <unistd.h>

#include "platform/Platform.h"
#include "platform/PlatformPaths.h"
#include "platform/PlatformState.h"
#include "platform/SaveFolderLock.h"

namespace Platform {
namespace PaymentService {

const char* const UNAVAILABLE_TEXT = "store not available on this platform";
const char* const UNRECORDED_TEXT = "the purchase could not be recorded; nothing was charged";

namespace {

struct PendingAnswer {
    int64_t dueMs = 0;
    Event event;
};

bool s_eventsRequested = false;
int64_t s_nextRequestId = 1;
bool s_failNextWait = false;
std::deque<ScriptedAnswer> s_script;
std::vector<PendingAnswer> s_pending; // in the order they were made
std::vector<PurchaseRequest> s_sent;
// The unfinished approvals when there is no save folder to keep them in.
std::vector<Transaction> s_unfinished;

const char TRANSACTIONS_NAME[] = "store_transactions.txt";
// The name a new list is written under before it takes the list's place.
const char FRESH_NAME[] = "store_transactions.txt.new";
const char ASIDE_NAME[] = "store_transactions.txt.bad";

// The list is a few lines; a file this large is not one the store wrote.
const off_t MAX_TRANSACTIONS_FILE = 1024 * 1024;

// Puts what cannot be the store's list aside, so that the list can be
// written again and nothing in its place is lost.
bool SetListAside(const SaveFolderHandle& folder, const std::string& file, const std::string& why)
{
    const std::string aside = file + ".bad";
    if (renameat(folder.fd, TRANSACTIONS_NAME, folder.fd, ASIDE_NAME) != 0) {
        Notice("the store's transactions in " + file + " " + why + ", and cannot be moved aside: " +
               std::strerror(errno));
        return false;
    }
    Notice("the store's transactions in " + file + " " + why + "; kept as " + aside);
    return true;
}

// The unfinished approvals on the disk. False when the list cannot be read:
// rewriting it then would drop the approvals it holds. A regular file only,
// read with a bound: a FIFO or a device in its place is set aside, never
// waited on or read without end.
bool ReadTransactions(std::vector<Transaction>& list)
{
    list.clear();
    const std::string file = TransactionsFile();
    if (file.empty()) {
        list = s_unfinished;
        return true;
    }
    const SaveFolderHandle folder(GetPaths().saves, false);
    int fd = folder.fd < 0 ? -1 : openat(folder.fd, TRANSACTIONS_NAME, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        Notice("cannot read the store's transactions in " + file + ": " + SaveFolderErrorText(errno));
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        Notice("cannot read the store's transactions in " + file + ": " + std::strerror(error));
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > MAX_TRANSACTIONS_FILE) {
        close(fd);
        return SetListAside(folder, file, S_ISREG(info.st_mode) ? "are too large to be a list" : "are not a file");
    }
    std::string text;
    char buffer[4096];
    bool ok = true;
    while (text.size() <= static_cast<size_t>(MAX_TRANSACTIONS_FILE)) {
        ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    const int error = errno;
    close(fd);
    if (!ok) {
        Notice("cannot read the store's transactions in " + file + ": " + std::strerror(error));
        return false;
    }
    if (text.size() > static_cast<size_t>(MAX_TRANSACTIONS_FILE))
        return SetListAside(folder, file, "grew too large to be a list");
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Transaction transaction;
        if (fields >> transaction.id >> transaction.digitalGoodId) list.push_back(transaction);
    }
    return true;
}

// Replaces the list on the disk in one step: a complete new file renamed
// over the old one, both synced, so a kill leaves the old list or the new.
bool WriteTransactions(const std::vector<Transaction>& list)
{
    const std::string file = TransactionsFile();
    if (file.empty()) {
        s_unfinished = list;
        return true;
    }
    std::string text;
    for (const Transaction& transaction : list) text += transaction.id + ' ' + transaction.digitalGoodId + '\n';
    // The save folder may have been removed under the game: it is made (and
    // locked) again before anything goes into it.
    const SaveFolderHandle folder(GetPaths().saves, true);
    if (folder.fd < 0) {
        Notice("cannot keep the store's transactions in " + file + ": " + SaveFolderErrorText(errno));
        return false;
    }
    int fd = openat(folder.fd, FRESH_NAME, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    if (ok) ok = fsync(fd) == 0;
    int error = errno;
    if (fd >= 0 && close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && renameat(folder.fd, FRESH_NAME, folder.fd, TRANSACTIONS_NAME) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        Notice("cannot keep the store's transactions in " + file + ": " + SaveFolderErrorText(error));
        unlinkat(folder.fd, FRESH_NAME, 0);
        return false;
    }
    folder.Sync();
    return true;
}

// A new transaction id, unique across runs.
std::string NewTransactionId(int64_t requestId)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + '-' +
           std::to_string(static_cast<long>(getpid())) + '-' + std::to_string(requestId);
}

// The store keeps an approval before it tells the game. One it cannot keep
// (the save folder full or read-only) is not given: the answer becomes a
// failure and nobody is charged, since the game could lose the goods.
void RecordApproval(Event& event)
{
    if (event.value != PAYMENT_SUCCESS || event.domain != DOMAIN_PAYMENT) return;
    Transaction transaction;
    transaction.id = NewTransactionId(event.requestId);
    transaction.digitalGoodId = event.text;
    std::vector<Transaction> list;
    if (!ReadTransactions(list) || (list.push_back(transaction), !WriteTransactions(list))) {
        Trace("payment-declined " + event.text + " unrecorded");
        event.value = PAYMENT_FAILURE;
        event.text = UNRECORDED_TEXT;
        return;
    }
    event.transactionId = transaction.id;
    Trace("payment-approved " + transaction.id + ' ' + transaction.digitalGoodId);
}

// What the chosen store says when nothing was scripted.
ScriptedAnswer StoreAnswer()
{
    ScriptedAnswer answer;
    if (GetOptions().store == STORE_SANDBOX) {
        answer.kind = ScriptedAnswer::SUCCESS;
    } else if (GetOptions().store == STORE_SILENT) {
        answer.kind = ScriptedAnswer::SILENCE;
    } else {
        answer.kind = ScriptedAnswer::FAILURE;
        answer.errorText = UNAVAILABLE_TEXT;
    }
    return answer;
}

// Moves the answers that are due into the event queue, earliest first.
void PostDue(int64_t nowMs)
{
    for (;;) {
        auto due = s_pending.end();
        for (auto it = s_pending.begin(); it != s_pending.end(); ++it)
            if (it->dueMs <= nowMs && (due == s_pending.end() || it->dueMs < due->dueMs)) due = it;
        if (due == s_pending.end()) return;
        RecordApproval(due->event);
        PostEvent(due->event);
        s_pending.erase(due);
    }
}

} // namespace

bool RequestEvents()
{
    if (!GetState().initialized) {
        Trace("payment-events fail");
        return false;
    }
    s_eventsRequested = true;
    return true;
}

bool Purchase(const PurchaseRequest& request, int64_t& requestId)
{
    if (!GetState().initialized || !s_eventsRequested || request.digitalGoodId.empty()) {
        Trace("payment-request refused");
        return false;
    }
    ScriptedAnswer answer = StoreAnswer();
    if (!s_script.empty()) {
        answer = s_script.front();
        s_script.pop_front();
    }
    s_sent.push_back(request);
    if (answer.kind == ScriptedAnswer::REFUSE) {
        Trace("payment-request refused");
        return false;
    }
    requestId = s_nextRequestId++;
    Trace("payment-request " + std::to_string(requestId) + ' ' + request.digitalGoodId + " from " +
          request.applicationName);

    if (answer.kind == ScriptedAnswer::WAIT_FAILURE) s_failNextWait = true;
    if (answer.kind != ScriptedAnswer::SUCCESS && answer.kind != ScriptedAnswer::FAILURE) return true;

    PendingAnswer pending;
    pending.dueMs = NowMs() + std::max(0, answer.delayMs);
    Event& event = pending.event;
    event.domain = DOMAIN_PAYMENT;
    event.code = PAYMENT_PURCHASE_RESPONSE;
    event.requestId = requestId + answer.requestIdOffset;
    if (answer.kind == ScriptedAnswer::SUCCESS) {
        event.value = PAYMENT_SUCCESS;
        event.text = answer.goodId.empty() ? request.digitalGoodId : answer.goodId;
    } else {
        event.value = PAYMENT_FAILURE;
        event.text = answer.errorText;
    }
    s_pending.push_back(pending);
    return true;
}

WaitResult WaitEvent(Event& event, int timeoutMs)
{
    State& state = GetState();
    const int64_t deadline = NowMs() + std::max(0, timeoutMs);
    for (;;) {
        if (!state.initialized || !s_eventsRequested || s_failNextWait) {
            s_failNextWait = false;
            Trace("payment-wait fail");
            return WAIT_FAILED;
        }
        int64_t now = NowMs();
        PostDue(now);
        auto found = std::find_if(state.queue.begin(), state.queue.end(),
                                  [](const Event& e) { return e.domain == DOMAIN_PAYMENT; });
        if (found != state.queue.end()) {
            event = *found;
            state.queue.erase(found);
            if (Tracing()) Trace("payment-event " + DescribeEvent(event));
            return WAIT_EVENT;
        }
        if (now >= deadline) {
            Trace("payment-wait timeout");
            return WAIT_TIMEOUT;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool TakeEvent(Event& event)
{
    State& state = GetState();
    if (!state.initialized || !s_eventsRequested) return false;
    PostDue(NowMs());
    auto found = std::find_if(state.queue.begin(), state.queue.end(),
                              [](const Event& e) { return e.domain == DOMAIN_PAYMENT; });
    if (found == state.queue.end()) return false;
    event = *found;
    state.queue.erase(found);
    if (Tracing()) Trace("payment-event " + DescribeEvent(event));
    return true;
}

std::string GetDigitalGoodId(const Event& event)
{
    bool success = event.domain == DOMAIN_PAYMENT && event.value == PAYMENT_SUCCESS;
    return success ? event.text : std::string();
}

std::string GetErrorText(const Event& event)
{
    bool failure = event.domain == DOMAIN_PAYMENT && event.value != PAYMENT_SUCCESS;
    return failure ? event.text : std::string();
}

std::string GetTransactionId(const Event& event)
{
    bool success = event.domain == DOMAIN_PAYMENT && event.value == PAYMENT_SUCCESS;
    return success ? event.transactionId : std::string();
}

std::string TransactionsFile()
{
    const std::string folder = GetPaths().saves;
    return folder.empty() ? std::string() : folder + '/' + TRANSACTIONS_NAME;
}

std::vector<Transaction> UnfinishedTransactions()
{
    // A list whose rewrite was cut short never took the old one's place.
    if (!TransactionsFile().empty()) {
        const SaveFolderHandle folder(GetPaths().saves, false);
        if (folder.fd >= 0) unlinkat(folder.fd, FRESH_NAME, 0);
    }
    std::vector<Transaction> list;
    ReadTransactions(list);
    return list;
}

bool FinishTransaction(const std::string& id) { return !FinishTransactions({id}).empty(); }

std::vector<std::string> FinishTransactions(const std::vector<std::string>& ids)
{
    std::vector<std::string> finished;
    std::vector<Transaction> list;
    if (ids.empty() || !ReadTransactions(list)) return finished;
    const std::unordered_set<std::string> wanted(ids.begin(), ids.end());
    std::vector<Transaction> kept;
    kept.reserve(list.size());
    for (Transaction& transaction : list) {
        if (wanted.count(transaction.id)) finished.push_back(transaction.id);
        else kept.push_back(std::move(transaction));
    }
    if (finished.empty()) return finished;
    // One rewrite for them all: a kill before it leaves every one of them
    // unfinished, after it none.
    if (!WriteTransactions(kept)) return std::vector<std::string>();
    for (const std::string& id : finished) Trace("payment-finished " + id);
    return finished;
}

void ScriptAnswer(const ScriptedAnswer& answer) { s_script.push_back(answer); }

const std::vector<PurchaseRequest>& SentRequests() { return s_sent; }

void Reset()
{
    s_eventsRequested = false;
    s_nextRequestId = 1;
    s_failNextWait = false;
    s_script.clear();
    s_pending.clear();
    s_sent.clear();
    s_unfinished.clear();
}

} // namespace PaymentService
} // namespace Platform
