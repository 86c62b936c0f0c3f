#include "platform/PaymentService.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>

#include "platform/Platform.h"
#include "platform/PlatformState.h"

namespace Platform {
namespace PaymentService {

const char* const UNAVAILABLE_TEXT = "store not available on this platform";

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
}

} // namespace PaymentService
} // namespace Platform
