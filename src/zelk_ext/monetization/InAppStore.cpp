#include "zelk_ext/monetization/InAppStore.h"

#include <algorithm>

#include "zelk_ext/monetization/DoruvoriInAppStore.h"

namespace ZelkExt {

InAppStore* InAppStore::s_instance = nullptr;

InAppStore* InAppStore::Create()
{
    s_instance = new DoruvoriInAppStore();
    return s_instance;
}

void InAppStore::Release(InAppStore* store)
{
    if (!store) return;
    // Releasing an older store must not take the current one away.
    if (s_instance == store) s_instance = nullptr;
    delete store;
}

void InAppStore::AddObserver(TransactionsObserver* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void InAppStore::RemoveObserver(TransactionsObserver* observer)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end()) m_observers.erase(it);
}

void InAppStore::NotifyPurchaseFailed(const TransactionInfo& info)
{
    for (TransactionsObserver* observer : m_observers) observer->OnPurchaseFailed(info);
}

void InAppStore::NotifyPurchaseCancelled(const TransactionInfo& info)
{
    for (TransactionsObserver* observer : m_observers) observer->OnPurchaseCancelled(info);
}

void InAppStore::NotifyPurchaseCompleted(const TransactionInfo& info)
{
    for (TransactionsObserver* observer : m_observers) observer->OnPurchaseCompleted(info);
}

void InAppStore::NotifyAlreadyPurchased(const TransactionInfo& info)
{
    for (TransactionsObserver* observer : m_observers) observer->OnAlreadyPurchased(info);
}

void InAppStore::NotifyStoreEvent(void* event)
{
    for (TransactionsObserver* observer : m_observers) observer->OnStoreEvent(event);
}

void InAppStore::NotifyAvailabilityChanged(bool available)
{
    for (TransactionsObserver* observer : m_observers) observer->OnAvailabilityChanged(available);
}

} // namespace ZelkExt
