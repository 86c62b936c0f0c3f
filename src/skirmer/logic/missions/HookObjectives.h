#pragma once
// Counting objectives tied to something outside the game events: a
// collectible that monsters drop while the objective wants it, gifts sent
// (registry changes under "/gifts/sent/") and the energy running out (the
// progress manager's notifications).
#include "skirmer/io/ProgressObserver.h"
#include "skirmer/logic/Collectible.h"
#include "skirmer/logic/missions/QuestObjective.h"
#include "zelk/base/RegistryKey.h"

namespace Skirmer {
namespace Logic {
namespace Missions {
namespace Objectives {

// Collectibles collected (event 24). Its collectible is registered with the
// collectible manager while the objective is enabled and unfinished.
class GetCollectible : public QuestObjective {
public:
    GetCollectible() : QuestObjective("GetCollectible") {}
    ~GetCollectible() override;
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    void SetEnabled(bool enabled) override;
    bool OnEvent(const Io::GameEvent& event) override;

    const Zelk::SmartPtr<Collectible>& GetCollectibleItem() const { return m_collectible; }

private:
    Zelk::SmartPtr<Collectible> m_collectible;
};

// Gifts sent: one registry change under "/gifts/sent/" per registration of
// its callback, which then removes itself until the next enabling.
class SendGift : public QuestObjective {
public:
    static const char* const PREFIX;

    SendGift();
    ~SendGift() override;
    void SetEnabled(bool enabled) override;
    bool OnEvent(const Io::GameEvent&) override { return false; }

    static void OnGiftSent(void* user, const Zelk::NarrowString& path, Zelk::RegistryKey* key);
};

// The energy reported at zero (its whole part) by the progress manager.
class DepleteEnergy : public QuestObjective, public Io::ProgressObserver {
public:
    DepleteEnergy();
    ~DepleteEnergy() override;
    void SetEnabled(bool enabled) override;
    void OnCollectibleChanged(int index, float value) override;
    bool OnEvent(const Io::GameEvent&) override { return false; }
};

} // namespace Objectives
} // namespace Missions
} // namespace Logic
} // namespace Skirmer
