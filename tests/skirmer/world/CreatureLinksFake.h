#pragma once
// A stand-in for what the creatures ask of the game above the world, that
// installs itself while it lives; an answer left empty is the interface's
// own.
#include <functional>

#include "skirmer/common/Services.h"
#include "skirmer/world/objects/active_entities/CreatureLinks.h"

namespace WorldTest {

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
