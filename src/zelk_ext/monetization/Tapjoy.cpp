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
    delete s_instance;
    s_instance = nullptr;
}

void Tapjoy::NotifyPointsEarned(int points)
{
    for (TapjoyObserver* observer : m_observers) observer->OnPointsEarned(points);
}

void Tapjoy::NotifyOffersClosed()
{
    for (TapjoyObserver* observer : m_observers) observer->OnOffersClosed();
}

void Tapjoy::NotifyPointsSpent(int spent, int balance)
{
    for (TapjoyObserver* observer : m_observers) observer->OnPointsSpent(spent, balance);
}

void Tapjoy::NotifyPointsRequestFailed()
{
    for (TapjoyObserver* observer : m_observers) observer->OnPointsRequestFailed();
}

void Tapjoy::NotifyPointsAwarded(int points)
{
    for (TapjoyObserver* observer : m_observers) observer->OnPointsAwarded(points);
}

} // namespace ZelkExt
