#pragma once
// The store of this platform: each purchase goes through the platform's
// payment service and blocks the calling thread until the service answers,
// the event wait fails, or the wait reaches its bound. An answer that comes
// after that is not lost: the next purchase, and Poll meanwhile, deliver it
// as a late one, once.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zelk_ext/monetization/InAppStore.h"

namespace Platform {
struct Event;
}

namespace ZelkExt {

struct PurchaseSettings {
    // One wait for the payment service's answer.
    uint32_t eventWaitMs = 5000;
    // The longest a purchase waits for its answer before it fails. The
    // calling thread is blocked meanwhile, so this bounds the freeze.
    uint32_t answerWaitMs = 20000;
};

class DoruvoriInAppStore : public InAppStore {
public:
    // Does nothing: this platform's service verifies purchases itself.
    bool Initialize(const std::string& key, int flag) override;
    // Only productId is used. First delivers the answers that came late for
    // earlier purchases, so that none is taken for this one. Notifies
    // exactly once: completed when the answer grants exactly the requested
    // good on this request; already purchased or cancelled on those
    // answers; failed on any other outcome (a refused request, another
    // error, a good other than the one requested, a failed event wait, no
    // answer within the bound). Answers to other requests that arrive
    // during the wait are delivered as late ones and the wait goes on.
    void Purchase(const std::string& productId, const std::string& extra, void* context) override;
    // Nothing to restore on this platform: false.
    bool RestorePurchases(bool flag) override;
    // Late answers: an approval of exactly the good a request asked for is
    // notified completed (late), "already purchased" likewise; any other
    // late answer, or one for a request this store never left open, is
    // dropped with a notice.
    void Poll() override;
    // The payment service's approvals not finished yet, and finishing one.
    std::vector<TransactionInfo> UnfinishedTransactions() override;
    void FinishTransaction(const std::string& transactionId) override;
    void FinishTransactions(const std::vector<std::string>& transactionIds) override;

    // Requests that stopped waiting and whose answer has not come yet.
    size_t GetOpenRequestCount() const { return m_open.size(); }

    // Read at the start of each purchase; main thread only.
    static void SetSettings(const PurchaseSettings& settings);
    static PurchaseSettings GetSettings();

private:
    enum Outcome { FAILED, CANCELLED, COMPLETED, ALREADY_PURCHASED };

    // Sends the request and waits for its answer.
    // transactionId: the store's id of an approval.
    Outcome Buy(const std::string& productId, std::string& transactionId);
    void Notify(Outcome outcome, const std::string& productId, bool late, const std::string& transactionId);
    void DeliverLate(const Platform::Event& event);

    // Request id -> the good it asked for, for requests that stopped
    // waiting without an answer: an answer may still come, and when the
    // store charged for it the good is owed.
    std::map<int64_t, std::string> m_open;
};

} // namespace ZelkExt
