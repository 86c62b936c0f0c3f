/*
 * Steers a citizen from waypoint to waypoint and halts it for conversations. Update counts the
 * route's waypoints, runs the base update, and on arrival, or without a target, asks
 * PickNextTarget for the next one and rebuilds the steering. StartTalk stops the walk through
 * speed and facing and leaves the target as it is, so EndTalk can resume the same leg.
 */
#include "skirmer/world/objects/active_entities/WalkingCitizen.h"

#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/static_entities/Waypoints.h"

namespace Skirmer {
namespace World {

namespace {

const char* const WAYPOINT_LIST = "Waypoint";

} // namespace

const float WalkingCitizen::WALK_SPEED = 60.0f;
const float WalkingCitizen::ARRIVAL_RANGE = 20.0f;

WalkingCitizen::WalkingCitizen(Kind kind, const Vec2& position, float radius, const char* const files[4],
                               const char* atlas)
    : Citizen(kind, position, radius, files, atlas)
{
    SetAutomaticFacing(true);
    // Built while the level loads, not at the first conversation.
    if (Scene::SkeletonAnimDirected* skeleton = GetSkeleton()) {
        skeleton->PrepareAnimation(AnimConstants::GAME_CITIZEN_ANIM_ID_WALK_0);
        skeleton->PrepareAnimation(AnimConstants::GAME_CITIZEN_ANIM_ID_TALK_0);
    }
    PlayAnimation(AnimConstants::GAME_CITIZEN_ANIM_ID_WALK_0, true);
    SetSpeed(WALK_SPEED);
}

const char* WalkingCitizen::GetDefaultAnimationId() const
{
    return AnimConstants::GAME_CITIZEN_ANIM_ID_WALK_0;
}

void WalkingCitizen::Update(float dt)
{
    Logic::LevelEntities::EntityList& points = Logic::LevelEntities::Instance()->GetEntities(WAYPOINT_LIST);
    // Repeated each frame while the count is zero, so waypoints may appear later; once some are
    // counted, the number is fixed.
    if (m_waypointCount == 0) {
        for (Entity* entity : points) {
            if (static_cast<Waypoint*>(entity)->GetPathId() == GetTypeName()) ++m_waypointCount;
        }
    }
    Citizen::Update(dt);
    // Squared distances save the root: at 15 units, 225 is below 400 and the waypoint counts as
    // reached.
    if (m_target && (m_target->m_position - m_position).SquaredLength() >= ARRIVAL_RANGE * ARRIVAL_RANGE) return;

    PickNextTarget();
    // Without a target the steering is left empty: she stands still until
    // a route exists.
    ClearSteering();
    if (!m_target) return;
    const float scale = ApplicationSettings::s_gameScale;
    AddSteering(new TargetPos(1.0f, m_target->m_position));
    AddSteering(new AvoidObstaclesCrossBridges(3.0f, 100.0f * scale));
    AddSteering(new AvoidFriends(2.0f, 30.0f * scale));
}

void WalkingCitizen::PickNextTarget()
{
    Waypoint* found = nullptr;
    for (Entity* entity : Logic::LevelEntities::Instance()->GetEntities(WAYPOINT_LIST)) {
        // The cast is unchecked, so this list must hold nothing but waypoints.
        Waypoint* point = static_cast<Waypoint*>(entity);
        if (point->GetIndex() == m_nextIndex && point->GetPathId() == GetTypeName()) {
            found = point;
            break;
        }
    }
    if (!found) {
        // The index is not advanced, so the next call looks for the same number again.
        m_target = nullptr;
        return;
    }
    if (!m_returning) {
        ++m_nextIndex;
        // With three waypoints the index goes 0, 1, 2; reaching 2 turns it round, so the targets
        // are 0, 1, 2, 1, 0.
        if (m_nextIndex >= m_waypointCount - 1) m_returning = true;
    } else {
        const int before = m_nextIndex--;
        // Taking waypoint 1 on the way back leaves index 0, from which the route runs forward
        // again.
        if (before <= 1) m_returning = false;
    }
    m_target = found;
}

void WalkingCitizen::StartTalk()
{
    const bool wasWaiting = !IsTalking();
    Citizen::StartTalk();
    // Goes on only if this call began the conversation; a repeated or refused start leaves speed
    // and facing alone.
    if (!wasWaiting || !IsTalking()) return;
    SetSpeed(0);
    SetAutomaticFacing(false);
    if (Player* player = WorldMap::CurrentPlayer()) {
        SetDirection(DirectionFromVector(player->m_position - m_position));
    }
}

void WalkingCitizen::EndTalk()
{
    Citizen::EndTalk();
    SetAutomaticFacing(true);
    SetSpeed(WALK_SPEED);
}

} // namespace World
} // namespace Skirmer
