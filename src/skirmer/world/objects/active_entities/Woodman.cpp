/*
 * Builds the woodman from the common melee monster by exchanging some of its states. Noticing the
 * player leads from idle through stand to angry, and giving up a chase leads from seek through
 * hide back to idle. Hide and stand share one pose state that differs in animation, successor and
 * combat flag.
 */
#include "skirmer/world/objects/active_entities/Woodman.h"

#include "skirmer/scene/SkeletonAnim.h"

namespace Skirmer {
namespace World {

namespace {

const char* const FILES[4] = {"game/characters/woodman/woodman_up.anm", "game/characters/woodman/woodman_down.anm",
                              "game/characters/woodman/woodman_left.anm", "game/characters/woodman/woodman_right.anm"};
const char* const ANIMS[] = {"idle", "stand", "hide", "move", "attack", "hit", "die", "angry"};
// The constructor passes a count of 1 with each sound list; a longer list needs its count raised
// too.
const char* const ATTACK[] = {"SFX_WOODMAN_ATTACK"};
const char* const HIT[] = {"SFX_WOODMAN_HIT"};
const char* const DIE[] = {"SFX_WOODMAN_DEATH"};
const char* const RAGE[] = {"SFX_WOODMAN_RAGE"};

} // namespace

Woodman::Woodman(const Vec2& position, int tier)
    : SimpleMonster(position, FILES, "game/characters/woodman/woodman_atlas.xml@linear", tier, "Woodman",
                    {ATTACK, 1, HIT, 1, DIE, 1, RAGE, 1}, 140.0f)
{
    Prepare(ANIMS, static_cast<int>(sizeof(ANIMS) / sizeof(ANIMS[0])));
    CommonEnemyMachine& machine = GetMachine();
    // The common states under these three ids are removed first, to make room for the woodman's
    // own.
    machine.Unregister(STATE_IDLE);
    machine.Unregister(STATE_SEEK);
    machine.Unregister(STATE_POST_ATTACK);
    machine.Register(STATE_IDLE, new WoodmanIdle());
    machine.Register(STATE_SEEK, new WoodmanSeek());
    machine.Register(STATE_POST_ATTACK, new WoodmanPostAttack());
    machine.Register(STATE_HIDE, new WoodmanHide());
    machine.Register(STATE_STAND, new WoodmanStand());
    // Requested last, when the states it can lead to are registered.
    machine.RequestChange(STATE_IDLE);
}

void WoodmanSeek::GiveUp(CommonEnemy*, Machine& machine)
{
    machine.RequestChange(CommonEnemy::STATE_HIDE);
}

void WoodmanPostAttack::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    Stop(owner);
}

void WoodmanPose::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    Stop(owner);
    owner->PlayAnimation(m_animation, false);
}

void WoodmanPose::Update(CommonEnemy* owner, Machine& machine, int)
{
    Scene::SkeletonAnim* anim = owner->GetCurrentAnimation();
    // A missing animation counts as finished; otherwise the monster would be stuck in the pose.
    if (!anim || anim->IsFinished()) machine.RequestChange(m_next);
}

} // namespace World
} // namespace Skirmer
