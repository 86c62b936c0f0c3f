/*
 * Keeps the bookkeeping of the ad service that does not depend on the back-end. RegisterZone maps
 * a zone id to its slot; the availability notices look the id up there and store a flag for the
 * slot, which IsVideoAvailable reads back. The Notify methods pass events on to the observers.
 * GetInstance creates the shared object when there is none, and Release deletes it.
 */
#include "zelk_ext/monetization/AdColony.h"

#include "zelk_ext/monetization/DummyAdColony.h"

namespace ZelkExt {

AdColony* AdColony::s_instance = nullptr;

AdColony* AdColony::GetInstance()
{
    if (!s_instance) s_instance = new DummyAdColony;
    return s_instance;
}

void AdColony::Release()
{
    // Pointers from earlier GetInstance calls are invalid after this. The next call builds a new
    // object that has none of the old zones, flags or observers.
    delete s_instance;
    s_instance = nullptr;
}

bool AdColony::RegisterZone(int zoneSlot, const std::string& zoneId)
{
    if (!ConfigureZone(zoneSlot, zoneId)) return false;
    m_zones.emplace(zoneId, zoneSlot);
    return true;
}

bool AdColony::IsVideoAvailable(int zoneSlot)
{
    auto found = m_videoAvailable.find(zoneSlot);
    // A slot that has had no notice yet counts as having no video, and asking does not add an
    // entry for it.
    return found != m_videoAvailable.end() && found->second;
}

int AdColony::GetVideosUntilReward(int zoneSlot)
{
    int perReward = GetVideosPerReward(zoneSlot);
    // With 5 videos per reward and 3 watched, 2 remain.
    return perReward - GetVideosWatched(zoneSlot);
}

int AdColony::GetZoneSlot(const std::string& zoneId) const
{
    auto found = m_zones.find(zoneId);
    return found == m_zones.end() ? -1 : found->second;
}

void AdColony::SetVideoAvailable(const std::string& zoneId, bool available)
{
    // For a known id emplace changes nothing and returns the existing entry; an unknown one is
    // added under slot 0. Either way the entry holds the slot to use.
    int slot = m_zones.emplace(zoneId, 0).first->second;
    m_videoAvailable[slot] = available;
}

void AdColony::NotifyVirtualCurrencyAwarded(int zoneSlot, const std::string& currencyName, int amount)
{
    m_observers.Notify([&](AdColonyObserver* observer) { observer->OnVirtualCurrencyAwarded(zoneSlot, currencyName, amount); });
}

void AdColony::NotifyVideoStarted(int zoneSlot)
{
    m_observers.Notify([&](AdColonyObserver* observer) { observer->OnVideoStarted(zoneSlot); });
}

void AdColony::NotifyVideoFinished(int zoneSlot)
{
    m_observers.Notify([&](AdColonyObserver* observer) { observer->OnVideoFinished(zoneSlot); });
}

void AdColony::NotifyVideoFailed(int zoneSlot)
{
    m_observers.Notify([&](AdColonyObserver* observer) { observer->OnVideoFailed(zoneSlot); });
}

void AdColony::NotifyVideoAvailable(const std::string& zoneId)
{
    // The flag is stored before the observers are told, so one that calls IsVideoAvailable from
    // its callback already gets the new state.
    SetVideoAvailable(zoneId, true);
    m_observers.Notify([&](AdColonyObserver* observer) { observer->OnVideoAvailable(zoneId); });
}

void AdColony::NotifyVideoUnavailable(const std::string& zoneId)
{
    SetVideoAvailable(zoneId, false);
    m_observers.Notify([&](AdColonyObserver* observer) { observer->OnVideoUnavailable(zoneId); });
}

} // namespace ZelkExt
