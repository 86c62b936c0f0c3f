#pragma once
// The six states of a snake boss segment. The head runs the fight: an intro
// with the camera, then an endless walk from grid waypoint to grid
// waypoint, each next one chosen in the row or column of the current cell,
// partly at random and partly by nearness to the player. Every other segment
// follows the one in front of it along the same grid lines. A segment cut
// off from the chain explodes; at death every segment plays its death, the
// head drops the loot, and flies gather over each carcass.
#include <functional>
#include <vector>

#include "pellux/patterns/State.h"
#include "skirmer/world/objects/active_entities/bosses/SnakeBoss.h"

namespace Skirmer {
namespace World {

class SnakeBossState : public Pellux::Patterns::State<SnakeBossPart, int> {
public:
    void OnExit(SnakeBossPart*, Machine&, const int&) override {}

    // The position of the first grid waypoint at cell (1, 1), which becomes
    // the segment's cell; the zero vector, cell unchanged, without one.
    static Entity::Vec2 FindStartWaypoint(SnakeBossPart* segment);
};

class SnakeBossIntro : public SnakeBossState {
public:
    void OnEnter(SnakeBossPart* owner, Machine& machine, const int& previous) override;
    void Update(SnakeBossPart* owner, Machine& machine, int ms) override;
    void OnExit(SnakeBossPart* owner, Machine& machine, const int& next) override;

private:
    unsigned m_counter = 0;
};

class SnakeBossFollow : public SnakeBossState {
public:
    void OnEnter(SnakeBossPart* owner, Machine& machine, const int& previous) override;
    void Update(SnakeBossPart* owner, Machine& machine, int ms) override;
    void SetLeader(SnakeBossPart* leader) { m_leader = leader; }
    SnakeBossPart* GetLeader() const { return m_leader; }

private:
    SnakeBossPart* m_leader = nullptr;
};

class SnakeBossMoveTo : public SnakeBossState {
public:
    void OnEnter(SnakeBossPart* owner, Machine& machine, const int& previous) override;
    void Update(SnakeBossPart* owner, Machine& machine, int ms) override;
    void OnExit(SnakeBossPart* owner, Machine& machine, const int& next) override;
    void SetTarget(const Entity::Vec2& target, int next)
    {
        m_target = target;
        m_next = next;
    }
    const Entity::Vec2& GetTarget() const { return m_target; }

private:
    Entity::Vec2 m_target = Entity::Vec2(0, 0);
    int m_next = SnakeBossPart::STATE_SEEK;
};

class SnakeBossSeek : public SnakeBossState {
public:
    struct GridPoint {
        Entity::Vec2 position;
        int gridX;
        int gridY;
    };
    typedef std::function<double()> Draw;

    void OnEnter(SnakeBossPart* owner, Machine& machine, const int& previous) override;
    void Update(SnakeBossPart* owner, Machine& machine, int ms) override;

    // The next waypoint from the cell for the facing: among the points in
    // its row or column (not behind the facing), the nearest to the player
    // of those whose draw came out above one half, or else the last one.
    // -1 when no point qualifies.
    static int Choose(const std::vector<GridPoint>& points, int cellX, int cellY, int facing,
                      const Entity::Vec2& player, const Draw& draw);
    // The level's grid waypoints in registration order.
    static std::vector<GridPoint> LevelGrid();
};

class SnakeBossDie : public SnakeBossState {
public:
    void OnEnter(SnakeBossPart* owner, Machine& machine, const int& previous) override;
    void Update(SnakeBossPart* owner, Machine& machine, int ms) override;
    void OnExit(SnakeBossPart* owner, Machine& machine, const int& next) override;

private:
    float m_lootTimer = 0;
    bool m_ending = false;
};

class SnakeBossExplode : public SnakeBossState {
public:
    void OnEnter(SnakeBossPart* owner, Machine& machine, const int& previous) override;
    void Update(SnakeBossPart* owner, Machine& machine, int ms) override;

private:
    bool m_ending = false;
};

} // namespace World
} // namespace Skirmer
