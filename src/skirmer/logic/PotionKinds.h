#pragma once
// The six potion kinds. Kinds whose effect lives in objects a new level
// replaces (the player, the monsters, the play screen) or that react to a hit
// listen to game events, but only while they run.
#include "skirmer/io/EventHandlers.h"
#include "skirmer/logic/TemporalPotion.h"

namespace Skirmer {
namespace Logic {

// Once while it runs, a hit that leaves the player at a quarter of its life
// or less gives back half of it; the potion then stops at the next frame.
class HealthPotion : public TemporalPotion, public Io::GameEventHandler {
public:
    HealthPotion() : Io::GameEventHandler(false) {}
    // Leaves the dispatcher while the whole object still exists.
    ~HealthPotion() override { UnregisterGame(); }
    bool OnEvent(const Io::GameEvent& event) override;

protected:
    void OnUpdate(PotionScreen* screen, float dt) override;
    void OnActiveChanged(bool on) override;

private:
    bool m_triggered = false;
    bool m_showButton = false;
    PotionScreen* m_hud = nullptr;
};

// The play screen points at the nearest reward entity.
class MapPotion : public TemporalPotion, public Io::GameEventHandler {
public:
    MapPotion() : Io::GameEventHandler(false) {}
    // Leaves the dispatcher while the whole object still exists.
    ~MapPotion() override { UnregisterGame(); }
    bool OnEvent(const Io::GameEvent& event) override;

protected:
    void OnUpdate(PotionScreen* screen, float dt) override;
    void OnActiveChanged(bool on) override;

private:
    bool m_pending = false;
    PotionScreen* m_screen = nullptr;
};

// Every common monster shows a life bar.
class VisionPotion : public TemporalPotion, public Io::GameEventHandler {
public:
    VisionPotion() : Io::GameEventHandler(false) {}
    // Leaves the dispatcher while the whole object still exists.
    ~VisionPotion() override { UnregisterGame(); }
    bool OnEvent(const Io::GameEvent& event) override;

protected:
    void OnUpdate(PotionScreen*, float) override {}
    void OnActiveChanged(bool on) override;
};

// The player moves faster by the gain.
class SpeedPotion : public GainPotion, public Io::GameEventHandler {
public:
    SpeedPotion() : Io::GameEventHandler(false) {}
    // Leaves the dispatcher while the whole object still exists.
    ~SpeedPotion() override { UnregisterGame(); }
    bool OnEvent(const Io::GameEvent& event) override;

protected:
    void OnUpdate(PotionScreen*, float) override {}
    void OnActiveChanged(bool on) override;
};

// Experience pickups carry an extra of the gain.
class XpPotion : public GainPotion {
protected:
    void OnUpdate(PotionScreen*, float) override {}
    void OnActiveChanged(bool on) override;
};

// Coin pickups carry an extra of the gain.
class CashPotion : public GainPotion {
protected:
    void OnUpdate(PotionScreen*, float) override {}
    void OnActiveChanged(bool on) override;
};

} // namespace Logic
} // namespace Skirmer
