#pragma once
// A melee monster that lies in wait: it idles where it was placed, stands up
// and roars when the player comes near, gives chase, and when it loses the
// chase it hides where it is and waits again.
#include "skirmer/world/objects/active_entities/CommonEnemyState.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"

namespace Skirmer {
namespace World {

class Woodman : public SimpleMonster {
public:
    Woodman(const Vec2& position, int tier);
};

class WoodmanIdle : public CommonEnemyIdle {
protected:
    int NoticedState() const override { return CommonEnemy::STATE_STAND; }
};

class WoodmanSeek : public Seek {
public:
    void GiveUp(CommonEnemy* owner, Machine& machine) override;
};

// Keeps the last frame of its attack while it waits.
class WoodmanPostAttack : public CommonEnemyPostAttack {
public:
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
};

// Plays one animation, then changes to the next state: the base of the
// woodman's hide and stand states.
class WoodmanPose : public CommonEnemyState {
public:
    WoodmanPose(const char* animation, int next, bool combat) : m_animation(animation), m_next(next), m_combat(combat)
    {
    }
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
    void Update(CommonEnemy* owner, Machine& machine, int ms) override;
    bool IsCombatState() const override { return m_combat; }

private:
    const char* m_animation;
    int m_next;
    bool m_combat;
};

// Lies down where it gave up the chase, then idles again.
class WoodmanHide : public WoodmanPose {
public:
    WoodmanHide() : WoodmanPose("hide", CommonEnemy::STATE_IDLE, false) {}
};

// Stands up on noticing the player, then roars.
class WoodmanStand : public WoodmanPose {
public:
    WoodmanStand() : WoodmanPose("stand", CommonEnemy::STATE_ANGRY, true) {}
};

} // namespace World
} // namespace Skirmer
