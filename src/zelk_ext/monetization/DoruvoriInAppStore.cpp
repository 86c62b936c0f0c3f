#include "zelk_ext/monetization/DoruvoriInAppStore.h"

#include <algorithm>
#include <chrono>

#include "platform/PaymentService.h"
#include "platform/Platform.h"
#include "zelk/application/ApplicationName.h"

namespace ZelkExt {

namespace {

namespace Payment = Platform::PaymentService;

// The application's window group, which the store's dialog belongs to.
const char* const WINDOW_GROUP = "ZelkApplication";
// The name the payment dialog shows for the purchasing application.
const char* const PURCHASE_APPLICATION_NAME = "Grim Skirmer";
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
    std::string transactionId;
    const Outcome outcome = Buy(productId, transactionId);
    Notify(outcome, productId, false, transactionId);
}

std::vector<InAppStore::TransactionInfo> DoruvoriInAppStore::UnfinishedTransactions()
{
    std::vector<TransactionInfo> list;
    for (const Payment::Transaction& transaction : Payment::UnfinishedTransactions()) {
        TransactionInfo info;
        info.productId = transaction.digitalGoodId;
        info.transactionId = transaction.id;
        info.late = true;
        list.push_back(info);
    }
    return list;
}

void DoruvoriInAppStore::FinishTransaction(const std::string& transactionId)
{
    if (!transactionId.empty()) Payment::FinishTransaction(transactionId);
}

void DoruvoriInAppStore::FinishTransactions(const std::vector<std::string>& transactionIds)
{
    Payment::FinishTransactions(transactionIds);
}

void DoruvoriInAppStore::Poll()
{
    // Answers are looked for only while one is owed: nothing else is ever
    // queued for the payment domain outside a purchase.
    Platform::Event event;
    while (!m_open.empty() && Payment::TakeEvent(event)) DeliverLate(event);
}

DoruvoriInAppStore::Outcome DoruvoriInAppStore::Buy(const std::string& productId, std::string& transactionId)
{
    if (!Payment::RequestEvents()) return FAILED;
    // Whatever is queued now answers earlier requests, never this one.
    Platform::Event stale;
    while (Payment::TakeEvent(stale)) DeliverLate(stale);

    Payment::PurchaseRequest request;
    request.digitalGoodId = productId;
    request.applicationName = PURCHASE_APPLICATION_NAME;
    request.groupId = WINDOW_GROUP;
    int64_t requestId = 0;
    // A refused request gets no answer: nothing to wait for.
    if (!Payment::Purchase(request, requestId)) return FAILED;

    const PurchaseSettings settings = s_settings;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.answerWaitMs);
    for (;;) {
        // The last wait may be of 0 ms: an answer that arrived by the
        // deadline is still taken, however late this thread got to it.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        Platform::Event event;
        const int wait = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(left, settings.eventWaitMs)));
        const Payment::WaitResult result = Payment::WaitEvent(event, wait);
        if (result == Payment::WAIT_FAILED) break;
        if (result == Payment::WAIT_TIMEOUT) {
            if (std::chrono::steady_clock::now() >= deadline) break;
            continue;
        }
        if (event.code != Payment::PAYMENT_PURCHASE_RESPONSE) continue;
        // An answer to another request says nothing about this one, and
        // granting this purchase on it could grant what nobody paid for.
        if (event.requestId != requestId) {
            DeliverLate(event);
            continue;
        }
        if (event.value == Payment::PAYMENT_SUCCESS) {
            transactionId = Payment::GetTransactionId(event);
            return Payment::GetDigitalGoodId(event) == productId ? COMPLETED : FAILED;
        }
        const std::string text = Payment::GetErrorText(event);
        if (text == ALREADY_PURCHASED_TEXT) return ALREADY_PURCHASED;
        if (text == USER_CANCELLED_TEXT) return CANCELLED;
        return FAILED;
    }
    // The request stays open: its answer may still come.
    m_open[requestId] = productId;
    Platform::Notice("purchase " + std::to_string(requestId) + " of " + productId +
                     " got no answer in time; a late approval will still be granted");
    return FAILED;
}

void DoruvoriInAppStore::DeliverLate(const Platform::Event& event)
{
    if (event.domain != Platform::DOMAIN_PAYMENT || event.code != Payment::PAYMENT_PURCHASE_RESPONSE) return;
    const auto open = m_open.find(event.requestId);
    if (open == m_open.end()) {
        Platform::Notice("payment answer for request " + std::to_string(event.requestId) +
                         ", which is not waiting for one, dropped");
        return;
    }
    const std::string productId = open->second;
    m_open.erase(open);
    if (event.value == Payment::PAYMENT_SUCCESS) {
        if (Payment::GetDigitalGoodId(event) == productId) {
            Notify(COMPLETED, productId, true, Payment::GetTransactionId(event));
            return;
        }
        Platform::Notice("late approval of request " + std::to_string(event.requestId) + " names " +
                         Payment::GetDigitalGoodId(event) + ", not " + productId + "; not granted");
        return;
    }
    // A late refusal or cancellation: nothing was charged, and the purchase
    // was already reported failed.
    if (Payment::GetErrorText(event) == ALREADY_PURCHASED_TEXT) Notify(ALREADY_PURCHASED, productId, true, "");
}

void DoruvoriInAppStore::Notify(Outcome outcome, const std::string& productId, bool late,
                                const std::string& transactionId)
{
    TransactionInfo info;
    info.productId = productId;
    info.late = late;
    info.transactionId = transactionId;
    switch (outcome) {
    case COMPLETED: NotifyPurchaseCompleted(info); break;
    case ALREADY_PURCHASED: NotifyAlreadyPurchased(info); break;
    case CANCELLED: NotifyPurchaseCancelled(info); break;
    case FAILED: NotifyPurchaseFailed(info); break;
    }
}

} // namespace ZelkExt
