#include "zelk_ext/monetization/DoruvoriInAppStore.h"

#include "platform/PaymentService.h"
#include "zelk/application/ApplicationName.h"

namespace ZelkExt {

namespace {

namespace Payment = Platform::PaymentService;

// The application's window group, which the store's dialog belongs to.
const char* const WINDOW_GROUP = "ZelkApplication";
const char* const ALREADY_PURCHASED_TEXT = "alreadyPurchased";
const char* const USER_CANCELLED_TEXT = "userCancelled";

PurchaseSettings s_settings;

} // namespace

bool DoruvoriInAppStore::Initialize(const std::string& key, int flag)
{
    (void)key;
    (void)flag;
    return true;
}

bool DoruvoriInAppStore::RestorePurchases(bool flag)
{
    (void)flag;
    return false;
}

void DoruvoriInAppStore::SetSettings(const PurchaseSettings& settings) { s_settings = settings; }

PurchaseSettings DoruvoriInAppStore::GetSettings() { return s_settings; }

void DoruvoriInAppStore::Purchase(const std::string& productId, const std::string& extra, void* context)
{
    (void)extra;
    (void)context;
    Notify(Buy(productId), productId);
}

DoruvoriInAppStore::Outcome DoruvoriInAppStore::Buy(const std::string& productId)
{
    if (!Payment::RequestEvents()) return FAILED;
    Payment::PurchaseRequest request;
    request.digitalGoodId = productId;
    request.applicationName = Zelk::g_applicationName;
    request.groupId = WINDOW_GROUP;
    int64_t requestId = 0;
    // A refused request gets no answer: nothing to wait for.
    if (!Payment::Purchase(request, requestId)) return FAILED;

    const PurchaseSettings settings = s_settings;
    uint32_t emptyWaits = 0;
    for (;;) {
        Platform::Event event;
        Payment::WaitResult result = Payment::WaitEvent(event, static_cast<int>(settings.eventWaitMs));
        if (result == Payment::WAIT_FAILED) return FAILED;
        if (result == Payment::WAIT_TIMEOUT) {
            if (++emptyWaits >= settings.maxEmptyWaits) return FAILED;
            continue;
        }
        if (event.code != Payment::PAYMENT_PURCHASE_RESPONSE) continue;
        // An answer to another request says nothing about this one, and
        // granting on it could grant what nobody paid for.
        if (event.requestId != requestId) return FAILED;
        if (event.value == Payment::PAYMENT_SUCCESS)
            return Payment::GetDigitalGoodId(event) == productId ? COMPLETED : FAILED;
        const std::string text = Payment::GetErrorText(event);
        if (text == ALREADY_PURCHASED_TEXT) return ALREADY_PURCHASED;
        if (text == USER_CANCELLED_TEXT) return CANCELLED;
        return FAILED;
    }
}

void DoruvoriInAppStore::Notify(Outcome outcome, const std::string& productId)
{
    TransactionInfo info;
    info.productId = productId;
    switch (outcome) {
    case COMPLETED: NotifyPurchaseCompleted(info); break;
    case ALREADY_PURCHASED: NotifyAlreadyPurchased(info); break;
    case CANCELLED: NotifyPurchaseCancelled(info); break;
    case FAILED: NotifyPurchaseFailed(info); break;
    }
}

} // namespace ZelkExt
