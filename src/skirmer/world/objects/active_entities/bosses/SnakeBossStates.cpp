/*
 * The head alternates between two states: seeking picks a neighbouring waypoint and writes it into
 * the machine's move-to state, which walks there and then requests the state stored with the
 * target. The intro enters this loop through the same hand-over, so the target has to be set
 * before the move starts. Following segments stay out of the loop and take their place and their
 * turns from their leader. The two ending states empty the machine, each behind a flag that keeps
 * the request from being repeated.
 */
#include "skirmer/world/objects/active_entities/bosses/SnakeBossStates.h"

#include <cmath>

#include "pellux/NumberTraits.h"
#include "pellux/scene/OBB2.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/static_entities/Waypoints.h"

namespace Skirmer {
namespace World {

namespace {

typedef Entity::Vec2 Vec2;

// A segment without a current animation counts as finished, so a state that waits for the end of
// one is not held up forever.
bool AnimationFinished(SnakeBossPart* owner)
{
    Scene::SkeletonAnim* anim = owner->GetCurrentAnimation();
    return !anim || anim->IsFinished();
}

// The cast is unchecked: it relies on STATE_MOVE_TO being registered with a SnakeBossMoveTo. A
// missing state comes through as null, which is why callers test the result.
SnakeBossMoveTo* MoveToOf(SnakeBossMachine& machine)
{
    return static_cast<SnakeBossMoveTo*>(machine.GetState(SnakeBossPart::STATE_MOVE_TO));
}

} // namespace

Vec2 SnakeBossState::FindStartWaypoint(SnakeBossPart* segment)
{
    for (const SnakeBossSeek::GridPoint& point : SnakeBossSeek::LevelGrid()) {
        if (point.gridX == 1 && point.gridY == 1) {
            segment->SetGridCell(1, 1);
            return point.position;
        }
    }
    return Vec2(0, 0);
}

// Intro ----------------------------------------------------------------------

void SnakeBossIntro::OnEnter(SnakeBossPart* owner, Machine&, const int&)
{
    // The update replays the animation while this is 2 or more, so 5 gives four replays (5 to 4,
    // 3, 2, 1) before the camera is looked at.
    m_counter = 5;
    owner->OpenIntro("move");
}

void SnakeBossIntro::Update(SnakeBossPart* owner, Machine& machine, int)
{
    if (!AnimationFinished(owner)) return;
    if (m_counter >= 2) {
        --m_counter;
        owner->PlayAnimation("move", false);
        return;
    }
    // The animation stays finished from here on, so this test is repeated at each update until the
    // camera has arrived.
    if (!Boss::CameraTraceArrived()) return;
    // Finding the waypoint also sets the segment's cell, which the first seek needs as its
    // starting point.
    if (SnakeBossMoveTo* moveTo = MoveToOf(machine)) moveTo->SetTarget(FindStartWaypoint(owner), SnakeBossPart::STATE_SEEK);
    machine.RequestChange(SnakeBossPart::STATE_MOVE_TO);
}

void SnakeBossIntro::OnExit(SnakeBossPart* owner, Machine&, const int&)
{
    Boss::EndIntro();
    owner->SetAnimateWhenCulled(false);
}

// Seek and move --------------------------------------------------------------

std::vector<SnakeBossSeek::GridPoint> SnakeBossSeek::LevelGrid()
{
    std::vector<GridPoint> points;
    Logic::LevelEntities* level = Logic::LevelEntities::Instance();
    if (!level) return points;
    for (Entity* entity : level->GetEntities(EntityConstants::SNAKE_WAYPOINT_ID)) {
        // Entities under the waypoint id that are of another type are skipped. The order of the
        // rest matters, because Choose settles equal distances and its fallback by position in the
        // list.
        const SnakeGridWaypoint* waypoint = dynamic_cast<const SnakeGridWaypoint*>(entity);
        if (waypoint) points.push_back(GridPoint{waypoint->m_position, waypoint->GetGridX(), waypoint->GetGridY()});
    }
    return points;
}

int SnakeBossSeek::Choose(const std::vector<GridPoint>& points, int cellX, int cellY, int facing, const Vec2& player,
                          const Draw& draw)
{
    // The largest float doubles as the mark for "no high draw yet"; the low-draw branch below
    // tests for it.
    const float none = Pellux::NumberTraits<float>::MAX_REAL;
    float best = none;
    int choice = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        const GridPoint& p = points[i];
        // Its row or its column, never the cell itself.
        if ((p.gridX == cellX) == (p.gridY == cellY)) continue;
        // Never back the way it faces from.
        if (facing == Humanoid::FACING_RIGHT && p.gridX < cellX) continue;
        if (facing == Humanoid::FACING_LEFT && p.gridX > cellX) continue;
        if (facing == Humanoid::FACING_UP && p.gridY < cellY) continue;
        if (facing == Humanoid::FACING_DOWN && p.gridY > cellY) continue;
        // Each candidate takes one draw. Low draws set only a fallback, and the first high draw
        // overrides it for good. With draws 0.3, 0.8, 0.4, 0.6 and squared distances 50, 90, 10,
        // 40, the first point is the fallback, the second replaces it, the third is ignored
        // although it is nearest, and the fourth wins with 40. At equal distances the earlier
        // point stays.
        if (draw() > 0.5) {
            const Vec2 d = p.position - player;
            const float d2 = d.x * d.x + d.y * d.y;
            if (d2 < best) {
                best = d2;
                choice = static_cast<int>(i);
            }
        } else if (best == none) {
            choice = static_cast<int>(i);
        }
    }
    return choice;
}

void SnakeBossSeek::OnEnter(SnakeBossPart* owner, Machine& machine, const int&)
{
    // The whole choice is made on entry, so Update has only the change of state left to request.
    const std::vector<GridPoint> points = LevelGrid();
    Player* player = Boss::GetPlayer();
    // Without a player no candidate is near: the draws all count as low.
    const Draw draw = player ? Draw([owner] { return owner->Random(); }) : Draw([] { return 0.0; });
    const int index = Choose(points, owner->GetGridX(), owner->GetGridY(), owner->GetDirection(),
                             player ? player->m_position : Vec2(0, 0), draw);
    SnakeBossMoveTo* moveTo = MoveToOf(machine);
    if (index < 0 || !moveTo) {
        // No usable neighbour: keep the current target (or stand still on
        // it) and look again after the next move.
        if (moveTo) moveTo->SetTarget(moveTo->GetTarget(), SnakeBossPart::STATE_SEEK);
        return;
    }
    const GridPoint& chosen = points[static_cast<size_t>(index)];
    // The cell changes when the waypoint is chosen, not when it is reached, so during the walk it
    // names the destination.
    owner->SetGridCell(chosen.gridX, chosen.gridY);
    // The direction comes from the real position, not from the cells. The next Choose uses it to
    // rule out turning back, and a following segment compares its own facing with it.
    owner->SetDirection(Humanoid::DirectionFromVector(chosen.position - owner->m_position));
    moveTo->SetTarget(chosen.position, SnakeBossPart::STATE_SEEK);
}

void SnakeBossSeek::Update(SnakeBossPart*, Machine& machine, int)
{
    machine.RequestChange(SnakeBossPart::STATE_MOVE_TO);
}

void SnakeBossMoveTo::OnEnter(SnakeBossPart* owner, Machine&, const int&)
{
    owner->PlayAnimation("move", true);
}

void SnakeBossMoveTo::Update(SnakeBossPart* owner, Machine& machine, int ms)
{
    const Vec2 d = m_target - owner->m_position;
    const float tolerance = Pellux::NumberTraits<float>::ZERO_TOLERANCE;
    const float speed = owner->GetStat(Humanoid::CA_WALK_SPEED);
    const float travel = speed * 0.001f * static_cast<float>(ms);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // The second test stops the segment from overshooting: at speed 200 and 16 ms it travels 3.2
    // units, so a target 3 units away counts as reached. A zero length also ends here and never
    // gets to the division below.
    const bool arrived = (std::fabs(d.x) < tolerance && std::fabs(d.y) < tolerance) || length <= travel;
    if (!arrived) {
        owner->SetVelocity(d * (speed / length));
        return;
    }
    // Landing exactly on the waypoint keeps small step errors from adding up over a long walk.
    owner->SetPosition(m_target);
    owner->SetVelocity(Vec2(0, 0));
    machine.RequestChange(m_next);
}

void SnakeBossMoveTo::OnExit(SnakeBossPart* owner, Machine&, const int&)
{
    owner->SetVelocity(Vec2(0, 0));
}

// Follow ---------------------------------------------------------------------

void SnakeBossFollow::OnEnter(SnakeBossPart* owner, Machine&, const int&)
{
    owner->PlayAnimation("move", true);
}

// While both face the same way, the segment is pinned behind its leader at the follow spacing.
// Once the leader turns, the segment walks on along its old heading until it passes the leader on
// that axis, then takes over the leader's facing, and the next update pins it again.
void SnakeBossFollow::Update(SnakeBossPart* owner, Machine&, int)
{
    if (!m_leader) return;
    const int facing = owner->GetDirection();
    const Vec2& along = Humanoid::s_dirFacingVecs[facing];
    const int leaderFacing = m_leader->GetDirection();
    if (facing == leaderFacing) {
        owner->SetPosition(m_leader->m_position - along * owner->GetFollowSpacing());
        owner->SetVelocity(Vec2(0, 0));
        return;
    }
    owner->SetVelocity(along * owner->GetStat(Humanoid::CA_WALK_SPEED));
    const Vec2& at = owner->m_position;
    const Vec2& lead = m_leader->m_position;
    bool passed = false;
    switch (facing) {
    case Humanoid::FACING_UP: passed = at.y < lead.y; break;
    case Humanoid::FACING_DOWN: passed = at.y > lead.y; break;
    // A segment facing left at x 99 has passed a leader at x 100 and turns now; at exactly 100 it
    // walks on.
    case Humanoid::FACING_LEFT: passed = at.x < lead.x; break;
    default: passed = at.x > lead.x; break;
    }
    if (passed) owner->SetDirection(leaderFacing);
}

// Explode and die ------------------------------------------------------------

void SnakeBossExplode::OnEnter(SnakeBossPart* owner, Machine&, const int&)
{
    owner->PlayAnimation("explode", false);
    owner->SetVelocity(Vec2(0, 0));
    m_ending = false;
}

void SnakeBossExplode::Update(SnakeBossPart* owner, Machine& machine, int)
{
    if (!m_ending && AnimationFinished(owner)) {
        // Set before the request, so an update that still arrives before the machine is emptied
        // does not ask again.
        m_ending = true;
        machine.Request(SnakeBossMachine::REQUEST_POP_ALL, SnakeBossPart::STATE_NONE);
    }
}

void SnakeBossDie::OnEnter(SnakeBossPart* owner, Machine&, const int&)
{
    owner->PlayAnimation("die", false);
    owner->SetVelocity(Vec2(0, 0));
    m_lootTimer = 0;
    m_ending = false;
}

void SnakeBossDie::Update(SnakeBossPart* owner, Machine& machine, int ms)
{
    // The loot falls in the order it was prepared.
    owner->ReleaseLoot(m_lootTimer, ms, Vec2(0, 0), Boss::LOOT_FIRST_FIRST);
    // Both the loot and the animation must be done, whichever takes longer; a segment without
    // drops waits for its animation alone.
    if (!m_ending && owner->GetDrops().empty() && AnimationFinished(owner)) {
        m_ending = true;
        machine.Request(SnakeBossMachine::REQUEST_POP_ALL, SnakeBossPart::STATE_NONE);
    }
}

void SnakeBossDie::OnExit(SnakeBossPart* owner, Machine&, const int&)
{
    Pellux::Scene::OBB2 body;
    // The flies need the body's box to gather over, so none are released when the segment cannot
    // supply one.
    if (owner->GetBodyBox(body)) owner->ReleaseFlies(body);
}

} // namespace World
} // namespace Skirmer
