/*
 * Creates the platform's back-end on demand and relays its point and offer-wall events to the
 * observers registered on that instance.
 */
#include "zelk_ext/monetization/Tapjoy.h"

#include "zelk_ext/monetization/Win32Tapjoy.h"

namespace ZelkExt {

Tapjoy* Tapjoy::s_instance = nullptr;

Tapjoy* Tapjoy::GetInstance()
{
    if (!s_instance) s_instance = new Win32Tapjoy;
    return s_instance;
}

void Tapjoy::Release()
{
    // The observer list is destroyed too, so registrations do not carry over to the instance a
    // later GetInstance creates.
    delete s_instance;
    // Without this reset, GetInstance would keep returning the deleted object.
    s_instance = nullptr;
}

void Tapjoy::NotifyPointsEarned(int points)
{
    m_observers.Notify([&](TapjoyObserver* observer) { observer->OnPointsEarned(points); });
}

void Tapjoy::NotifyOffersClosed()
{
    m_observers.Notify([&](TapjoyObserver* observer) { observer->OnOffersClosed(); });
}

void Tapjoy::NotifyPointsSpent(int spent, int balance)
{
    m_observers.Notify([&](TapjoyObserver* observer) { observer->OnPointsSpent(spent, balance); });
}

void Tapjoy::NotifyPointsRequestFailed()
{
    m_observers.Notify([&](TapjoyObserver* observer) { observer->OnPointsRequestFailed(); });
}

void Tapjoy::NotifyPointsAwarded(int points)
{
    m_observers.Notify([&](TapjoyObserver* observer) { observer->OnPointsAwarded(points); });
}

} // namespace ZelkExt
