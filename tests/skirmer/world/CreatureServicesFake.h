#pragma once
// A stand-in for the creatures' services that installs itself while it
// lives. Each answer a test sets replaces the interface's own; an answer
// left empty is the interface's own (the level's books, the creature
// script, the sound manager...).
#include <functional>
#include <string>
#include <vector>

#include "skirmer/common/Services.h"
#include "skirmer/world/objects/active_entities/CreatureServices.h"

namespace WorldTest {

class CreatureServicesFake : public Skirmer::World::CreatureServices {
public:
    typedef Skirmer::World::CreatureServices Base;
    typedef Skirmer::World::Humanoid Humanoid;
    typedef Skirmer::World::Player Player;

    std::function<void(const std::string&)> statsAdded, statsRemoved;
    std::function<void(const std::string&, Humanoid*)> entityAdded;
    std::function<void(Humanoid*)> entityRemoved;
    std::function<void(Humanoid*, const std::string&)> setEntityParams;
    std::function<int()> daylightMode;
    std::function<void(Humanoid*, std::vector<Humanoid::Drop>&)> rollCollectibleDrop;
    std::function<Humanoid*(Player*)> playerFighter;
    std::function<Skirmer::Sfx::SoundHandle(const char*)> playSound;
    std::function<bool(const Skirmer::Sfx::SoundHandle&)> isPlaying;
    std::function<void(int, const std::string&)> enemyKilled;
    std::function<void(const Humanoid::Drop&, const Vec2&)> dropItem;
    std::function<void(int, const Pellux::Scene::AABB2&)> releaseFlies;
    std::function<void(const char*)> startEffect;
    std::function<void(const char*, bool)> playBossMusic;
    std::function<double()> bossRandom;
    std::function<void(int, float)> sendGameEvent;
    std::function<bool()> playScreenOnTop, villageMode;
    std::function<void(float)> setXpDropBonus;
    std::function<void(Skirmer::World::ActiveEntity*, const Pellux::Scene::OBB2&, const Vec2&)> strikeReward;
    std::function<void(Skirmer::World::ActiveEntity*)> collectPickup;
    std::function<bool(Player*, Pellux::Scene::OBB2&)> playerBodyArea;
    std::function<void(Player*, float)> playerReceiveDamage;
    std::function<void(Player*, const Vec2&)> setPlayerPosition;
    std::function<void(Player*)> finishPlayerAction;

    CreatureServicesFake() : m_scope(*this) {}

    // The humanoids' answers back to the interface's own.
    void UseOwnHumanoidAnswers()
    {
        statsAdded = statsRemoved = nullptr;
        entityAdded = nullptr;
        entityRemoved = nullptr;
        setEntityParams = nullptr;
        daylightMode = nullptr;
        rollCollectibleDrop = nullptr;
    }
    CreatureServicesFake(const CreatureServicesFake&) = delete;
    CreatureServicesFake& operator=(const CreatureServicesFake&) = delete;

    void StatsAdded(const std::string& id) override { statsAdded ? statsAdded(id) : Base::StatsAdded(id); }
    void StatsRemoved(const std::string& id) override { statsRemoved ? statsRemoved(id) : Base::StatsRemoved(id); }
    void EntityAdded(const std::string& type, Humanoid* h) override
    {
        entityAdded ? entityAdded(type, h) : Base::EntityAdded(type, h);
    }
    void EntityRemoved(Humanoid* h) override { entityRemoved ? entityRemoved(h) : Base::EntityRemoved(h); }
    void SetEntityParams(Humanoid* h, const std::string& type) override
    {
        setEntityParams ? setEntityParams(h, type) : Base::SetEntityParams(h, type);
    }
    int DaylightMode() override { return daylightMode ? daylightMode() : Base::DaylightMode(); }
    void RollCollectibleDrop(Humanoid* h, std::vector<Humanoid::Drop>& drops) override
    {
        rollCollectibleDrop ? rollCollectibleDrop(h, drops) : Base::RollCollectibleDrop(h, drops);
    }
    Humanoid* PlayerFighter(Player* p) override { return playerFighter ? playerFighter(p) : Base::PlayerFighter(p); }
    Skirmer::Sfx::SoundHandle PlaySound(const char* id) override
    {
        return playSound ? playSound(id) : Base::PlaySound(id);
    }
    bool IsPlaying(const Skirmer::Sfx::SoundHandle& handle) override
    {
        return isPlaying ? isPlaying(handle) : Base::IsPlaying(handle);
    }
    void EnemyKilled(int tier, const std::string& type) override
    {
        enemyKilled ? enemyKilled(tier, type) : Base::EnemyKilled(tier, type);
    }
    void DropItem(const Humanoid::Drop& drop, const Vec2& at) override
    {
        dropItem ? dropItem(drop, at) : Base::DropItem(drop, at);
    }
    void ReleaseFlies(int count, const Pellux::Scene::AABB2& box) override
    {
        releaseFlies ? releaseFlies(count, box) : Base::ReleaseFlies(count, box);
    }
    void StartEffect(const char* name) override { startEffect ? startEffect(name) : Base::StartEffect(name); }
    void PlayBossMusic(const char* id, bool loop) override
    {
        playBossMusic ? playBossMusic(id, loop) : Base::PlayBossMusic(id, loop);
    }
    double BossRandom() override { return bossRandom ? bossRandom() : Base::BossRandom(); }
    void SendGameEvent(int type, float value) override
    {
        sendGameEvent ? sendGameEvent(type, value) : Base::SendGameEvent(type, value);
    }
    bool PlayScreenOnTop() override { return playScreenOnTop ? playScreenOnTop() : Base::PlayScreenOnTop(); }
    bool VillageMode() override { return villageMode ? villageMode() : Base::VillageMode(); }
    void SetXpDropBonus(float bonus) override
    {
        setXpDropBonus ? setXpDropBonus(bonus) : Base::SetXpDropBonus(bonus);
    }
    void StrikeReward(Skirmer::World::ActiveEntity* reward, const Pellux::Scene::OBB2& area, const Vec2& dir) override
    {
        strikeReward ? strikeReward(reward, area, dir) : Base::StrikeReward(reward, area, dir);
    }
    void CollectPickup(Skirmer::World::ActiveEntity* pickup) override
    {
        collectPickup ? collectPickup(pickup) : Base::CollectPickup(pickup);
    }
    bool PlayerBodyArea(Player* p, Pellux::Scene::OBB2& box) override
    {
        return playerBodyArea ? playerBodyArea(p, box) : Base::PlayerBodyArea(p, box);
    }
    void PlayerReceiveDamage(Player* p, float damage) override
    {
        playerReceiveDamage ? playerReceiveDamage(p, damage) : Base::PlayerReceiveDamage(p, damage);
    }
    void SetPlayerPosition(Player* p, const Vec2& at) override
    {
        setPlayerPosition ? setPlayerPosition(p, at) : Base::SetPlayerPosition(p, at);
    }
    void FinishPlayerAction(Player* p) override
    {
        finishPlayerAction ? finishPlayerAction(p) : Base::FinishPlayerAction(p);
    }

private:
    Skirmer::Services::Scope<Skirmer::World::CreatureServices> m_scope;
};

} // namespace WorldTest
