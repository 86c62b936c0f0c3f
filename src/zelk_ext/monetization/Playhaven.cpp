/*
 * Manages the shared instance, relays unlocked purchases and rewards to its observers, and traces
 * the placements asked for.
 */
#include "zelk_ext/monetization/Playhaven.h"

#include "platform/Platform.h"

namespace ZelkExt {

Playhaven* Playhaven::s_instance = nullptr;

Playhaven* Playhaven::GetInstance()
{
    if (!s_instance) s_instance = new Win32Playhaven;
    return s_instance;
}

void Playhaven::Release()
{
    // The observer list goes with the instance, so observers must register again with the next
    // one.
    delete s_instance;
    s_instance = nullptr;
}

void Playhaven::NotifyPurchaseUnlocked(const std::string& productId)
{
    m_observers.Notify([&](PlayhavenObserver* observer) { observer->OnPurchaseUnlocked(productId); });
}

void Playhaven::NotifyRewardUnlocked(const std::string& reward, int quantity)
{
    m_observers.Notify([&](PlayhavenObserver* observer) { observer->OnRewardUnlocked(reward, quantity); });
}

// The null test comes first because a null pointer must not be appended to a string. "map" is
// traced as "adverts placement map".
void Win32Playhaven::ShowPlacement(const char* placement)
{
    // Nothing is shown here; a scripted run sees which placement the flow
    // asked for.
    if (placement && Platform::Tracing()) Platform::Trace(std::string("adverts placement ") + placement);
}

} // namespace ZelkExt
