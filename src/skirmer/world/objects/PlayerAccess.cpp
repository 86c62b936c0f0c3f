/*
 * Supplies the default functions behind PlayerAccess's four pointers, through which callers reach
 * the player. Body box, damage and placement first test whether the player is a humanoid, while
 * ending an action goes to the player directly. Restore undoes any replacement.
 */
#include "skirmer/world/objects/PlayerAccess.h"

#include "skirmer/scene/CollisionObject.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

namespace {
Humanoid* AsHumanoid(Player* player)
{
    // The run-time cast gives null for a player that is not a humanoid, and each caller tests for
    // that.
    return dynamic_cast<Humanoid*>(static_cast<ActiveEntity*>(player));
}

bool BodyArea(Player* player, Pellux::Scene::OBB2& box)
{
    Humanoid* humanoid = player ? AsHumanoid(player) : nullptr;
    return humanoid && humanoid->GetBodyArea(box);
}

void ReceiveDamage(Player* player, float damage)
{
    if (Humanoid* humanoid = player ? AsHumanoid(player) : nullptr)
        humanoid->ReceiveDamage(PlayerAccess::Vec2(0, 0), damage, nullptr);
}

void SetPosition(Player* player, const PlayerAccess::Vec2& position)
{
    if (!player) return;
    if (Humanoid* humanoid = AsHumanoid(player)) {
        humanoid->SetPosition(position);
        return;
    }
    // For other players the entity and its collision shape, if it has one, are moved separately,
    // in step.
    player->m_position = position;
    if (Scene::CollisionObject* collision = player->GetCollisionObject()) collision->FollowOwner(position);
}

// An attack that is under way ends (or chains into the next blow pressed
// in time); any other action returns to idle.
void FinishAction(Player* player)
{
    if (player) player->FinishAction();
}
} // namespace

bool (*PlayerAccess::s_bodyArea)(Player*, Pellux::Scene::OBB2&) = BodyArea;
void (*PlayerAccess::s_receiveDamage)(Player*, float) = ReceiveDamage;
void (*PlayerAccess::s_setPosition)(Player*, const Vec2&) = SetPosition;
void (*PlayerAccess::s_finishAction)(Player*) = FinishAction;

void PlayerAccess::Restore()
{
    // Keep these four in line with the initial values above.
    s_bodyArea = BodyArea;
    s_receiveDamage = ReceiveDamage;
    s_setPosition = SetPosition;
    s_finishAction = FinishAction;
}

} // namespace World
} // namespace Skirmer
