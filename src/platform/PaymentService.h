#pragma once
// The payment service stand-in. A purchase request goes out and, when the
// service accepts it, its answer arrives later as one event of the payment
// domain carrying the request's id. What the service answers depends on the
// store chosen at start-up (Options::store): the default store answers every
// request with a failure, the sandbox approves every request the way a real
// store's test mode does, the silent store never answers. Tests script exact answers ahead of time; each
// request takes the oldest scripted answer before the store's own.
//
// Like a real store, the service keeps every approved transaction until the
// game says it is finished: an approval is written to a small file of the
// store's own in the save folder ("store_transactions.txt") before the game
// hears of it, and stays there until FinishTransaction, so a game that ends
// before its goods were saved finds it again at the next start. An approval
// that cannot be written is answered as a failure instead: nothing is
// charged that nobody recorded. Without a save folder (tests) the list
// lives in memory only.
//
// Everything runs on the main thread, like the rest of the event service.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlatformEvent.h"

namespace Platform {
namespace PaymentService {

// Event::code of a payment event.
enum EventCode {
    PAYMENT_PURCHASE_RESPONSE = 0,
};

// Event::value of a payment event.
enum ResponseCode {
    PAYMENT_SUCCESS = 0,
    PAYMENT_FAILURE = 1,
};

// The error text of the default store's answers.
extern const char* const UNAVAILABLE_TEXT;
// The error text of an approval the store could not record (a full or
// read-only save folder): it is answered as a failure, nothing charged.
extern const char* const UNRECORDED_TEXT;

struct PurchaseRequest {
    std::string digitalGoodId;
    std::string digitalGoodSku;
    std::string digitalGoodName;
    std::string metadata;
    std::string applicationName;
    std::string applicationIcon;
    std::string groupId; // the window group the store's dialog belongs to
};

struct ScriptedAnswer {
    enum Kind {
        SUCCESS,      // the good (goodId, or the requested one when empty) is bought
        FAILURE,      // an answer with errorText
        REFUSE,       // the request itself fails; no answer comes
        WAIT_FAILURE, // the request goes out, then the next event wait fails
        SILENCE,      // the request goes out and is never answered
    };
    Kind kind = SUCCESS;
    std::string goodId;
    std::string errorText;
    // Added to the request's id in the answer: a non-zero value makes an
    // answer that belongs to another request.
    int64_t requestIdOffset = 0;
    // How long after the request the answer arrives.
    int delayMs = 0;
};

// Asks for payment events; false while the event service is not running.
bool RequestEvents();

// Sends a purchase request. True with the request's id when it went out (an
// answer will follow unless the script says otherwise); false when the
// service refuses it at once, without payment events, or without a good id.
bool Purchase(const PurchaseRequest& request, int64_t& requestId);

enum WaitResult {
    WAIT_EVENT,   // event holds the next payment event
    WAIT_TIMEOUT, // none arrived within the time-out
    WAIT_FAILED,  // the event service failed (or is not running)
};

// Waits up to timeoutMs for the next payment event. Only payment events are
// taken: events of other domains stay queued, in order, for GetEvent.
WaitResult WaitEvent(Event& event, int timeoutMs);

// The next payment event that has arrived, without waiting: false when
// there is none (or the event service is not running). For answers that
// come after their purchase stopped waiting.
bool TakeEvent(Event& event);

// An approved transaction the game has not finished yet.
struct Transaction {
    std::string id;
    std::string digitalGoodId;
};

// The approvals not finished yet, oldest first.
std::vector<Transaction> UnfinishedTransactions();
// Tells the store the transaction's goods are safely the player's; it is
// dropped from the unfinished ones. False when it was not unfinished.
bool FinishTransaction(const std::string& id);
// The same for many at once, in one rewrite of the list: the ids that were
// unfinished and are finished now (none when the list cannot be written).
std::vector<std::string> FinishTransactions(const std::vector<std::string>& ids);
// The store's own file of unfinished approvals, "" without a save folder.
std::string TransactionsFile();

// The good of a successful answer, the text of a failed one ("" otherwise).
std::string GetDigitalGoodId(const Event& event);
std::string GetErrorText(const Event& event);
// The transaction id of a successful answer ("" otherwise).
std::string GetTransactionId(const Event& event);

// Test hooks: answers for the coming requests, and every request sent since
// the platform was last configured.
void ScriptAnswer(const ScriptedAnswer& answer);
const std::vector<PurchaseRequest>& SentRequests();

// Drops requests, scripted and pending answers (the platform's Configure
// calls it).
void Reset();

} // namespace PaymentService
} // namespace Platform
