#pragma once
// Keeps the player's progress in the registry's "/progress" branch: the
// bounds of what the player keeps, the energy rules (maximum, restore
// interval, next restore time, the catch-up after the game was closed and
// the "bar full" notification), the observers
// of the collection items, and the world map's boss-fight choice. The
// registry is the only store; the manager reacts to its change callbacks.
//
// Every write of a collection value passes the manager's callback, whoever
// writes it (a pickup, an award, a purchase, a level-up, a save being
// loaded), and there the value is bounded as play could make it: coins,
// gems and experience never below zero, energy between zero and its
// maximum, and the next energy point due within one interval from now
// while the bar is not full. A level never rises past the level cap, but a
// level the player holds stays whatever the cap: the cap comes from the
// creature script, which a download can lower, and play never takes a level
// away.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "pellux/patterns/Singleton.h"
#include "skirmer/common/Collectibles.h"
#include "zelk/base/NarrowString.h"
#include "zelk_ext/utils/ObserverList.h"

namespace Zelk {
class RegistryKey;
}

namespace Skirmer {
namespace Io {

class ProgressHolder;
class ProgressObserver;

class ProgressManager : public Pellux::Patterns::Singleton<ProgressManager> {
public:
    // The restore time that means no energy point is due.
    static const int32_t NO_RESTORE = 2147483647;
    static const int COLLECTIBLE_KEYS = COLLECTIBLE_COUNT;
    // Largest coins, gems or experience a counter holds: the hero's whole
    // number copy of each stays an int.
    static constexpr float MAX_FIGURE = 1e9f;

    typedef int32_t (*Clock)();

    ProgressManager();
    ~ProgressManager() override;

    // The player's collection values, owned items and perks: with reload the
    // progress file is loaded first. Nothing for a null player.
    void LoadPlayer(ProgressHolder* player, bool reload);
    // Writes them with the observers silent; with save the progress file is
    // written.
    void SavePlayer(ProgressHolder* player, bool save);
    // Equips the saved weapon and armour pieces (the player looks them up in
    // the character database as "Player"; an id the database lacks equips an
    // empty record).
    void LoadEquipment(ProgressHolder* player, bool reload);
    // Writes the ids of the equipped weapon and armour pieces, observers
    // silent; with save the progress file is written.
    void SaveEquipment(ProgressHolder* player, bool save);

    // Reads the boss-fight choice; an output whose key is missing keeps the
    // caller's value. With reload the progress file is loaded first.
    void GetBossFight(int* bossIndex, int* bossLevel, bool reload);
    // Writes the choice (index first); with save the progress file is written.
    void SetBossFight(int bossIndex, int bossLevel, bool save);

    // Registry writes made between these calls do not reach the observers
    // (the player's and the equipment's own saves).
    void SuppressNotifications(bool suppress) { m_notificationsSuppressed = suppress; }

    // Observers join and leave on the level loader's thread too (the player
    // of a world being built or cleared), so the list is guarded; an observer
    // that leaves waits until a notification in progress has ended. They are
    // told in the order they joined, the same in every run.
    bool AddObserver(ProgressObserver* observer)
    {
        std::lock_guard<std::recursive_mutex> hold(m_observerLock);
        return m_observers.Add(observer);
    }
    size_t RemoveObserver(ProgressObserver* observer)
    {
        std::lock_guard<std::recursive_mutex> hold(m_observerLock);
        return m_observers.Remove(observer) ? 1 : 0;
    }

    // Per frame: adds the energy points that fell due since the restore time.
    void Update(float seconds);

    float GetEnergyMax() const { return m_energyMax; }
    int32_t GetEnergyRestoreInterval() const { return m_energyRestoreInterval; }
    int32_t GetEnergyRestoreTime() const { return m_energyRestoreTime; }

    // When a bar of energy e will be full, given the next restore time: the
    // restore time itself for the last missing point, one interval more for
    // each further point. Whole seconds, summed without loss at epoch values.
    static int32_t FullEnergyTime(int32_t restoreTime, float energy, float energyMax, int32_t interval);

    // The highest level a gain may reach, told by the creature script each
    // time one is loaded (0: not known yet, no bound). A level held above it
    // is kept: from then on it only holds the level where it is.
    void SetLevelCap(int cap);

    // Seconds since the epoch; Zelk::GetTime unless a test supplies a clock.
    static void SetClock(Clock clock);

private:
    static void OnCollectibleKeyChanged(void* user, const Zelk::NarrowString& path, Zelk::RegistryKey* key);
    static void OnEnergyChanged(void* user, const Zelk::NarrowString& path, Zelk::RegistryKey* key);
    static void OnRestoreTimeChanged(void* user, const Zelk::NarrowString& path, Zelk::RegistryKey* key);
    static void OnEnergyMaxChanged(void* user, const Zelk::NarrowString& path, Zelk::RegistryKey* key);
    static void OnRestoreIntervalChanged(void* user, const Zelk::NarrowString& path, Zelk::RegistryKey* key);

    // What play could make of value written to collection value index,
    // given the level held before the write.
    float Bounded(int index, float value, float heldLevel) const;
    void NotifyObservers(int index, float value);
    // Recomputes the next restore time for energy e and schedules the
    // notification for the moment the bar will be full.
    void UpdateEnergyRestore(float energy);
    void ScheduleFullNotification(int32_t fullTime);
    void RegisterCallbacks(bool add);

    ZelkExt::ObserverList<ProgressObserver> m_observers;
    std::recursive_mutex m_observerLock;
    bool m_notificationsSuppressed = false;
    float m_energyMax = 5.0f;
    int32_t m_energyRestoreInterval = 600;
    int32_t m_energyRestoreTime = NO_RESTORE;
    std::atomic<int> m_levelCap{0};
    // The level the key held after the last write this manager saw: what a
    // write of the level rises from.
    std::atomic<float> m_heldLevel{0.0f};
};

} // namespace Io
} // namespace Skirmer
