#include "skirmer/io/ProgressManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "skirmer/common/ConfigurationKeys.h"
#include "skirmer/common/ProgressConstants.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/io/ProgressHolder.h"
#include "skirmer/io/ProgressObserver.h"
#include "skirmer/io/SaveManager.h"
#include "zelk/application/GameClock.h"
#include "zelk/base/Registry.h"
#include "zelk/base/RegistryKey.h"
#include "zelk/base/TextDict.h"
#include "zelk_ext/network/LocalNotification.h"

namespace Skirmer {
namespace Io {

namespace {

ProgressManager::Clock s_clock = &Zelk::GameClock::Now;

std::string KeyPath(const char* branch, const std::string& key)
{
    return std::string(branch) + ProgressConstants::BRANCH_DELIMITER + key;
}

std::string CollectiblePath(int index)
{
    return KeyPath(ProgressConstants::BRANCH_INVENTORY_COLLECTIBLE, std::to_string(index));
}

std::string EnergyPath() { return CollectiblePath(1); }

std::string RestoreTimePath()
{
    return KeyPath(ProgressConstants::BRANCH_INVENTORY, ProgressConstants::KEY_ENERGY_RESTORE_TIME);
}

std::string EnergyMaxPath()
{
    return KeyPath(RegistryConstants::BRANCH_CONFIGURATION, RegistryConstants::KEY_PLAYER_ENERGY_MAX);
}

std::string RestoreIntervalPath()
{
    return KeyPath(RegistryConstants::BRANCH_CONFIGURATION, RegistryConstants::KEY_PLAYER_ENERGY_RESTORE_INTERVAL);
}

std::string BossPath(const char* key) { return KeyPath(ProgressConstants::BRANCH_MAP_BOSSFIGHT, key); }

std::string Utf8Text(const char* id)
{
    if (!Zelk::g_textDict) return std::string();
    return Zelk::NarrowString(Zelk::g_textDict->Get(id));
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
}

} // namespace

ProgressManager::ProgressManager()
{
    s_pInstance = this;
    float level = 0.0f;
    if (Zelk::g_registry && Zelk::g_registry->GetFloat(CollectiblePath(CI_LEVEL).c_str(), &level))
        m_heldLevel.store(Bounded(CI_LEVEL, level, level));
    RegisterCallbacks(true);
}

ProgressManager::~ProgressManager()
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_observerLock);
        m_observers = ZelkExt::ObserverList<ProgressObserver>();
    }
    // The registry may outlive this manager (tests, a restarted shell): leave
    // no callback that points at it.
    RegisterCallbacks(false);
}

void ProgressManager::SetClock(Clock clock) { s_clock = clock ? clock : &Zelk::GameClock::Now; }

void ProgressManager::RegisterCallbacks(bool add)
{
    Zelk::Registry* registry = Zelk::g_registry.Get();
    if (!registry) return;
    struct Entry {
        std::string path;
        Zelk::RegistryCallback function;
        void* user;
        const char* name;
    };
    std::vector<Entry> entries;
    for (intptr_t index = 0; index < COLLECTIBLE_KEYS; ++index)
        entries.push_back({CollectiblePath(static_cast<int>(index)), &OnCollectibleKeyChanged,
                           reinterpret_cast<void*>(index), "ProgressManager::OnCollectibleKeyChanged"});
    entries.push_back({EnergyPath(), &OnEnergyChanged, this, "ProgressManager::OnEnergyChanged"});
    entries.push_back({RestoreTimePath(), &OnRestoreTimeChanged, this, "ProgressManager::OnRestoreTimeChanged"});
    entries.push_back({EnergyMaxPath(), &OnEnergyMaxChanged, this, "ProgressManager::OnEnergyMaxChanged"});
    entries.push_back(
        {RestoreIntervalPath(), &OnRestoreIntervalChanged, this, "ProgressManager::OnRestoreIntervalChanged"});
    for (const Entry& entry : entries) {
        if (add)
            registry->AddCallback(entry.path.c_str(), entry.function, entry.user, entry.name, __FILE__, __LINE__);
        else
            registry->RemoveCallback(entry.path.c_str(), entry.function, entry.user);
    }
}

void ProgressManager::LoadPlayer(ProgressHolder* player, bool reload)
{
    if (!player) return;
    if (reload) SaveManager::Instance()->LoadProgress();
    player->LoadInventory();
    player->LoadPerks();
}

void ProgressManager::SavePlayer(ProgressHolder* player, bool save)
{
    if (!player) return;
    m_notificationsSuppressed = true;
    player->SaveInventory();
    player->SavePerks();
    if (save) SaveManager::Instance()->SaveProgress();
    m_notificationsSuppressed = false;
}

void ProgressManager::LoadEquipment(ProgressHolder* player, bool reload)
{
    if (!player) return;
    if (reload) SaveManager::Instance()->LoadProgress();
    const char* id = nullptr;
    if (Zelk::g_registry->GetString(KeyPath(ProgressConstants::BRANCH_EQUIPMENT, "weapon").c_str(), &id) && id)
        player->EquipSavedWeapon(id);
    for (int type = 0; type < 3; ++type) {
        const std::string path = KeyPath(ProgressConstants::BRANCH_EQUIPMENT_ARMOR, std::to_string(type));
        if (!Zelk::g_registry->GetString(path.c_str(), &id) || !id) continue;
        player->EquipSavedArmor(type, id);
    }
}

void ProgressManager::SaveEquipment(ProgressHolder* player, bool save)
{
    if (!player) return;
    m_notificationsSuppressed = true;
    Zelk::g_registry->SetString(KeyPath(ProgressConstants::BRANCH_EQUIPMENT, "weapon").c_str(),
                                player->EquippedWeaponId().c_str());
    for (int type = 0; type < 3; ++type) {
        const std::string path = KeyPath(ProgressConstants::BRANCH_EQUIPMENT_ARMOR, std::to_string(type));
        Zelk::g_registry->SetString(path.c_str(), player->EquippedArmorId(type).c_str());
    }
    if (save) SaveManager::Instance()->SaveProgress();
    m_notificationsSuppressed = false;
}

void ProgressManager::GetBossFight(int* bossIndex, int* bossLevel, bool reload)
{
    if (reload) SaveManager::Instance()->LoadProgress();
    int32_t value = 0;
    if (bossIndex && Zelk::g_registry->GetInt(BossPath(ProgressConstants::KEY_BOSS_IDX).c_str(), &value))
        *bossIndex = value;
    if (bossLevel && Zelk::g_registry->GetInt(BossPath(ProgressConstants::KEY_BOSS_LVL).c_str(), &value))
        *bossLevel = value;
}

void ProgressManager::SetBossFight(int bossIndex, int bossLevel, bool save)
{
    Zelk::g_registry->SetInt(BossPath(ProgressConstants::KEY_BOSS_IDX).c_str(), bossIndex);
    Zelk::g_registry->SetInt(BossPath(ProgressConstants::KEY_BOSS_LVL).c_str(), bossLevel);
    if (save) SaveManager::Instance()->SaveProgress();
}

void ProgressManager::Update(float seconds)
{
    (void)seconds;
    const int32_t now = s_clock();
    if (now <= m_energyRestoreTime) return;
    float energy = 0.0f;
    // The key exists once progress is loaded; without it there is nothing to
    // restore, and the pending time stays for when it appears.
    if (!Zelk::g_registry->GetFloat(EnergyPath().c_str(), &energy)) return;
    const int64_t elapsed = static_cast<int64_t>(now) - m_energyRestoreTime;
    const int64_t points = elapsed / m_energyRestoreInterval;
    m_energyRestoreTime = NO_RESTORE;
    const float restored = std::min(energy + static_cast<float>(points) + 1.0f, m_energyMax);
    if (restored != energy) Zelk::g_registry->SetFloat(EnergyPath().c_str(), restored);
}

void ProgressManager::UpdateEnergyRestore(float energy)
{
    ZelkExt::LocalNotification::CancelAll();
    int32_t restoreTime = NO_RESTORE;
    if (energy < m_energyMax) {
        const int64_t due = static_cast<int64_t>(s_clock()) + m_energyRestoreInterval;
        restoreTime = ClampToInt32(std::min<int64_t>(due, m_energyRestoreTime));
        ScheduleFullNotification(FullEnergyTime(restoreTime, energy, m_energyMax, m_energyRestoreInterval));
    }
    Zelk::g_registry->SetInt(RestoreTimePath().c_str(), restoreTime);
}

int32_t ProgressManager::FullEnergyTime(int32_t restoreTime, float energy, float energyMax, int32_t interval)
{
    if (!(energy + 1.0f < energyMax)) return restoreTime;
    // The float product is small; adding it to an epoch time in float would
    // lose up to a minute, so the sum is made in whole seconds.
    const int64_t rest = static_cast<int64_t>((energyMax - 1.0f - energy) * static_cast<float>(interval));
    return ClampToInt32(static_cast<int64_t>(restoreTime) + rest);
}

void ProgressManager::ScheduleFullNotification(int32_t fullTime)
{
    ZelkExt::LocalNotification::Schedule(Utf8Text("IDS_ENERGY_LOCAL_NOTIFICATION_MESSAGE"),
                                         Utf8Text("IDS_ENERGY_LOCAL_NOTIFICATION_BUTTON"), 0, fullTime);
}

void ProgressManager::NotifyObservers(int index, float value)
{
    if (m_notificationsSuppressed) return;
    std::lock_guard<std::recursive_mutex> hold(m_observerLock);
    // A copy: an observer may join or leave from inside its notification;
    // one that left meanwhile is skipped.
    m_observers.Notify([&](ProgressObserver* observer) { observer->OnCollectibleChanged(index, value); });
}

float ProgressManager::Bounded(int index, float value, float heldLevel) const
{
    if (index < 0 || index > CI_LEVEL) return value;
    if (!(value >= 0.0f)) return 0.0f;
    // The energy key's own callback keeps the bar at its maximum too, but
    // only after the observers have heard the value: they hear the bar as
    // it is kept, so the hero's copy never holds energy the registry does
    // not.
    if (index == CI_ENERGY) return std::min(value, m_energyMax);
    if (index != CI_LEVEL) return std::min(value, MAX_FIGURE);
    // No play under any script reaches past the highest cap a script may
    // name, and the script's own answers are bounded for levels up to it.
    value = std::min(value, static_cast<float>(MAX_PLAYER_LEVEL));
    // A gain stops at the cap, or where the level already is when that is
    // above it; a level held is never brought down to a cap.
    const int cap = m_levelCap.load();
    const float reach = std::max(heldLevel, static_cast<float>(cap));
    return cap > 0 && value > reach ? reach : value;
}

void ProgressManager::SetLevelCap(int cap) { m_levelCap.store(cap > 0 ? cap : 0); }

void ProgressManager::OnCollectibleKeyChanged(void* user, const Zelk::NarrowString&, Zelk::RegistryKey* key)
{
    ProgressManager* manager = Instance();
    if (!manager || !key) return;
    const int index = static_cast<int>(reinterpret_cast<intptr_t>(user));
    // A figure stored as an int (a save edited by hand) is read as the
    // number it holds, not as a float's bits, and stored back as a float.
    const float written = key->GetType() == Zelk::RegistryKey::TYPE_INT
                              ? static_cast<float>(key->GetData().AsInt())
                              : key->GetData().AsFloat();
    const float value = manager->Bounded(index, written, manager->m_heldLevel.load());
    if (index == CI_LEVEL) manager->m_heldLevel.store(value);
    // Straight into the key object, as the energy clamp: no second round of
    // callbacks, and every later callback of this write reads the bound.
    if (value != written || key->GetType() != Zelk::RegistryKey::TYPE_FLOAT) key->SetFloat(value);
    manager->NotifyObservers(index, value);
}

void ProgressManager::OnEnergyChanged(void* user, const Zelk::NarrowString&, Zelk::RegistryKey* key)
{
    ProgressManager* manager = static_cast<ProgressManager*>(user);
    if (!key) return;
    float energy = key->GetData().AsFloat();
    if (energy > manager->m_energyMax) {
        // Straight into the key object: no second round of callbacks.
        energy = manager->m_energyMax;
        key->SetFloat(energy);
    }
    manager->UpdateEnergyRestore(energy);
}

void ProgressManager::OnRestoreTimeChanged(void* user, const Zelk::NarrowString&, Zelk::RegistryKey* key)
{
    ProgressManager* manager = static_cast<ProgressManager*>(user);
    if (!key) return;
    // A time of another type than the int the key holds is no time.
    const int32_t written =
        key->GetType() == Zelk::RegistryKey::TYPE_INT ? key->GetData().AsInt() : NO_RESTORE;
    // The next point is due within one interval from now whenever the bar
    // is not full, whatever wrote the time (a save edited by hand, a clock
    // set back).
    int32_t restoreTime = written;
    const int64_t latest = static_cast<int64_t>(s_clock()) + manager->m_energyRestoreInterval;
    float energy = 0.0f;
    const bool notFull = Zelk::g_registry && Zelk::g_registry->GetFloat(EnergyPath().c_str(), &energy) &&
                         energy < manager->m_energyMax;
    if (restoreTime > latest && (restoreTime != NO_RESTORE || notFull)) restoreTime = ClampToInt32(latest);
    if (restoreTime != written || key->GetType() != Zelk::RegistryKey::TYPE_INT) key->SetInt(restoreTime);
    manager->m_energyRestoreTime = restoreTime;
}

void ProgressManager::OnEnergyMaxChanged(void* user, const Zelk::NarrowString&, Zelk::RegistryKey* key)
{
    ProgressManager* manager = static_cast<ProgressManager*>(user);
    // Read as the float it is; a key of another type or outside the range
    // leaves the maximum as it was.
    float maximum = 0.0f;
    if (!ConfigurationKeys::ReadFloat(key, RegistryConstants::KEY_PLAYER_ENERGY_MAX, maximum)) return;
    manager->m_energyMax = maximum;
    float energy = 0.0f;
    if (Zelk::g_registry->GetFloat(EnergyPath().c_str(), &energy) && energy > manager->m_energyMax)
        Zelk::g_registry->SetFloat(EnergyPath().c_str(), manager->m_energyMax);
}

void ProgressManager::OnRestoreIntervalChanged(void* user, const Zelk::NarrowString&, Zelk::RegistryKey* key)
{
    ProgressManager* manager = static_cast<ProgressManager*>(user);
    // Read as the int it is; a key of another type or outside the range
    // (zero would divide by zero in the catch-up) keeps the previous one.
    int32_t interval = 0;
    if (!ConfigurationKeys::ReadInt(key, RegistryConstants::KEY_PLAYER_ENERGY_RESTORE_INTERVAL, interval)) return;
    manager->m_energyRestoreInterval = interval;
    float energy = 0.0f;
    if (Zelk::g_registry->GetFloat(EnergyPath().c_str(), &energy)) manager->UpdateEnergyRestore(energy);
}

} // namespace Io
} // namespace Skirmer
