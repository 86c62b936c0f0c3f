#pragma once
// The in-app store service: purchases of digital goods by their store ids,
// reported to observers. The store knows nothing of packs, prices or
// currencies; whoever observes it grants what a completed purchase bought.
// One current instance; everything runs on the caller's (main) thread.
#include "zelk_ext/utils/ObserverList.h"
#include <list>
#include <string>
#include <vector>

namespace ZelkExt {

class InAppStore {
public:
    struct TransactionInfo {
        std::string productId; // the good the notification is about
        int quantity = 1;
        int reserved = 0;
        // The answer came after its purchase had stopped waiting and been
        // reported failed. The store charged for it, so a late completion is
        // granted although no purchase is outstanding; it comes once.
        bool late = false;
        // The store's id of an approved transaction: the store keeps it as
        // unfinished until FinishTransaction ("" when the store keeps none).
        std::string transactionId;
    };

    // Observers register themselves and remove themselves before they go;
    // they must not change the observer list from inside a notification.
    class TransactionsObserver {
    public:
        virtual void OnPurchaseFailed(const TransactionInfo& info) = 0;
        virtual void OnPurchaseCancelled(const TransactionInfo& info) = 0;
        virtual void OnPurchaseCompleted(const TransactionInfo& info) = 0;
        virtual void OnAlreadyPurchased(const TransactionInfo& info) = 0;
        // Not sent by this platform's store.
        virtual void OnStoreEvent(void* event) = 0;
        virtual void OnAvailabilityChanged(bool available) = 0;

    protected:
        ~TransactionsObserver() {}
    };

    virtual ~InAppStore() {}

    // key: the purchase-verification public key.
    virtual bool Initialize(const std::string& key, int flag) = 0;
    // Buys productId; exactly one notification reports the outcome.
    virtual void Purchase(const std::string& productId, const std::string& extra, void* context) = 0;
    // Re-delivers earlier purchases where the platform keeps them.
    virtual bool RestorePurchases(bool flag) = 0;
    // Delivers answers that arrived after their purchase stopped waiting
    // (notified with TransactionInfo::late); never waits. The game calls it
    // once a frame.
    virtual void Poll() {}
    // Approvals the store still holds as not finished: their goods may not
    // have reached the player's save (the game ended first). Each comes
    // with its product and transaction id, marked late.
    virtual std::vector<TransactionInfo> UnfinishedTransactions() { return std::vector<TransactionInfo>(); }
    // Called once the goods of the transaction are safely saved; the store
    // then forgets it.
    virtual void FinishTransaction(const std::string& transactionId) { (void)transactionId; }
    // The same for many transactions at once, which a store may settle in
    // one step.
    virtual void FinishTransactions(const std::vector<std::string>& transactionIds)
    {
        for (const std::string& id : transactionIds) FinishTransaction(id);
    }

    // Makes a new store of this platform the current one (an existing current
    // store is not deleted: its owner releases it).
    static InAppStore* Create();
    // Deletes store; it stops being the current one. Null does nothing.
    static void Release(InAppStore* store);
    // The current store, or null.
    static InAppStore* GetInstance() { return s_instance; }

    // Appends observer unless it is already registered.
    void AddObserver(TransactionsObserver* observer);
    // Removes observer when it is registered.
    void RemoveObserver(TransactionsObserver* observer);

    // Each calls one operation on every observer, in registration order.
    void NotifyPurchaseFailed(const TransactionInfo& info);
    void NotifyPurchaseCancelled(const TransactionInfo& info);
    void NotifyPurchaseCompleted(const TransactionInfo& info);
    void NotifyAlreadyPurchased(const TransactionInfo& info);
    void NotifyStoreEvent(void* event);
    void NotifyAvailabilityChanged(bool available);

protected:
    InAppStore() {}
    InAppStore(const InAppStore&) = delete;
    InAppStore& operator=(const InAppStore&) = delete;

    // The current store; a back-end made outside Create may take the place.
    static InAppStore* s_instance;

private:
    ObserverList<TransactionsObserver> m_observers;
};

} // namespace ZelkExt
