#pragma once
// The store of this platform: each purchase goes through the platform's
// payment service and blocks the calling thread until the service answers,
// the event wait fails, or the wait reaches its bound.
#include <cstdint>

#include "zelk_ext/monetization/InAppStore.h"

namespace ZelkExt {

struct PurchaseSettings {
    // One wait for the payment service's answer.
    uint32_t eventWaitMs = 5000;
    // After this many waits without an answer the purchase fails. The
    // calling thread is blocked meanwhile, so this bounds the freeze.
    uint32_t maxEmptyWaits = 60;
};

class DoruvoriInAppStore : public InAppStore {
public:
    // Does nothing: this platform's service verifies purchases itself.
    bool Initialize(const std::string& key, int flag) override;
    // Only productId is used. Notifies exactly once: completed when the
    // answer grants exactly the requested good on this request; already
    // purchased or cancelled on those answers; failed on any other outcome
    // (a refused request, another error, an answer that does not match the
    // request, a failed event wait, no answer within the bound).
    void Purchase(const std::string& productId, const std::string& extra, void* context) override;
    // Nothing to restore on this platform: false.
    bool RestorePurchases(bool flag) override;

    // Read at the start of each purchase; main thread only.
    static void SetSettings(const PurchaseSettings& settings);
    static PurchaseSettings GetSettings();

private:
    enum Outcome { FAILED, CANCELLED, COMPLETED, ALREADY_PURCHASED };

    // Sends the request and waits for its answer.
    static Outcome Buy(const std::string& productId);
    void Notify(Outcome outcome, const std::string& productId);
};

} // namespace ZelkExt
