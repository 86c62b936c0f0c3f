/*
 * Tracks the current store and relays purchase outcomes to its observers. A back-end reports
 * through the Notify methods, which hand the same info object to each observer in turn on the
 * calling thread. Observers belong to one store object, so a newly created store starts with none.
 */
#include "zelk_ext/monetization/InAppStore.h"

#include <algorithm>

#include "zelk_ext/monetization/DoruvoriInAppStore.h"

namespace ZelkExt {

InAppStore* InAppStore::s_instance = nullptr;

InAppStore* InAppStore::Create()
{
    // Only the pointer is replaced: the caller must still hold the former store to release it.
    s_instance = new DoruvoriInAppStore();
    return s_instance;
}

void InAppStore::Release(InAppStore* store)
{
    if (!store) return;
    // Releasing an older store must not take the current one away.
    if (s_instance == store) s_instance = nullptr;
    // With A created and then B, releasing A leaves B current. Releasing B clears the pointer
    // first, so GetInstance gives null while the destructor runs.
    delete store;
}

void InAppStore::AddObserver(TransactionsObserver* observer)
{
    m_observers.Add(observer);
}

void InAppStore::RemoveObserver(TransactionsObserver* observer)
{
    m_observers.Remove(observer);
}

void InAppStore::NotifyPurchaseFailed(const TransactionInfo& info)
{
    m_observers.Notify([&](TransactionsObserver* observer) { observer->OnPurchaseFailed(info); });
}

void InAppStore::NotifyPurchaseCancelled(const TransactionInfo& info)
{
    m_observers.Notify([&](TransactionsObserver* observer) { observer->OnPurchaseCancelled(info); });
}

void InAppStore::NotifyPurchaseCompleted(const TransactionInfo& info)
{
    m_observers.Notify([&](TransactionsObserver* observer) { observer->OnPurchaseCompleted(info); });
}

void InAppStore::NotifyAlreadyPurchased(const TransactionInfo& info)
{
    m_observers.Notify([&](TransactionsObserver* observer) { observer->OnAlreadyPurchased(info); });
}

void InAppStore::NotifyStoreEvent(void* event)
{
    m_observers.Notify([&](TransactionsObserver* observer) { observer->OnStoreEvent(event); });
}

void InAppStore::NotifyAvailabilityChanged(bool available)
{
    m_observers.Notify([&](TransactionsObserver* observer) { observer->OnAvailabilityChanged(available); });
}

} // namespace ZelkExt
