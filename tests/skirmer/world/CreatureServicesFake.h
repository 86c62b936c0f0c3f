#pragma once
// A stand-in for the creatures' services that installs itself while it
// lives. Each answer a test sets replaces the interface's own; an answer
// left empty is the interface's own.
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

    std::function<Humanoid*(Player*)> playerFighter;

    CreatureServicesFake() : m_scope(*this) {}

    CreatureServicesFake(const CreatureServicesFake&) = delete;
    CreatureServicesFake& operator=(const CreatureServicesFake&) = delete;

    Humanoid* PlayerFighter(Player* p) override { return playerFighter ? playerFighter(p) : Base::PlayerFighter(p); }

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
