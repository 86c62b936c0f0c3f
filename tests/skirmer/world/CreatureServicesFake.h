#pragma once
// A stand-in for the creatures' services that installs itself while it
// lives. Each answer a test sets replaces the interface's own; an answer
// left empty is the interface's own (the level's books, the creature
// script, the sound manager...).
#include <functional>
#include <string>
#include <vector>

#include "skirmer/common/Services.h"
#include "skirmer/world/objects/active_entities/CreatureLinks.h"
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
    std::function<Humanoid*(Player*)> playerFighter;
    std::function<Skirmer::Sfx::SoundHandle(const char*)> playSound;
    std::function<bool(const Skirmer::Sfx::SoundHandle&)> isPlaying;
    std::function<void(const Humanoid::Drop&, const Vec2&)> dropItem;
    std::function<void(int, const Pellux::Scene::AABB2&)> releaseFlies;
    std::function<void(const char*)> startEffect;
    std::function<double()> bossRandom;
    std::function<void(Skirmer::World::ActiveEntity*)> collectPickup;

    CreatureServicesFake() : m_scope(*this) {}

    // The humanoids' answers back to the interface's own.
    void UseOwnHumanoidAnswers()
    {
        statsAdded = statsRemoved = nullptr;
        entityAdded = nullptr;
        entityRemoved = nullptr;
        setEntityParams = nullptr;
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
    Humanoid* PlayerFighter(Player* p) override { return playerFighter ? playerFighter(p) : Base::PlayerFighter(p); }
    Skirmer::Sfx::SoundHandle PlaySound(const char* id) override
    {
        return playSound ? playSound(id) : Base::PlaySound(id);
    }
    bool IsPlaying(const Skirmer::Sfx::SoundHandle& handle) override
    {
        return isPlaying ? isPlaying(handle) : Base::IsPlaying(handle);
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
    double BossRandom() override { return bossRandom ? bossRandom() : Base::BossRandom(); }
    void CollectPickup(Skirmer::World::ActiveEntity* pickup) override
    {
        collectPickup ? collectPickup(pickup) : Base::CollectPickup(pickup);
    }

private:
    Skirmer::Services::Scope<Skirmer::World::CreatureServices> m_scope;
};

// A stand-in for what the creatures ask of the game above the world, that
// installs itself while it lives; an answer left empty is the interface's
// own.
class CreatureLinksFake : public Skirmer::World::CreatureLinks {
public:
    typedef Skirmer::World::CreatureLinks Base;

    std::function<int()> daylightMode;
    std::function<void(const char*, bool)> playBossMusic;

    CreatureLinksFake() : m_scope(*this) {}
    CreatureLinksFake(const CreatureLinksFake&) = delete;
    CreatureLinksFake& operator=(const CreatureLinksFake&) = delete;

    int DaylightMode() override { return daylightMode ? daylightMode() : Base::DaylightMode(); }
    void PlayBossMusic(const char* id, bool loop) override
    {
        playBossMusic ? playBossMusic(id, loop) : Base::PlayBossMusic(id, loop);
    }

private:
    Skirmer::Services::Scope<Skirmer::World::CreatureLinks> m_scope;
};

} // namespace WorldTest
