/*
 * Steers a character by letting a list of weighted functors add pushes to one sum, then turning
 * the heading towards the direction of that sum. Steering runs before the humanoid update, so that
 * update already sees the new heading. The avoidance functors share one geometric routine that
 * leaves its danger and inside marks in members, and the obstacle variant turns those into the
 * owner's turn rate. The turn is made after the whole list has run, so it uses the rate set in the
 * same frame.
 */
#include "skirmer/world/objects/active_entities/BoidsHumanoid.h"

#include <cfloat>
#include <cmath>

#include "pellux/NumberTraits.h"
#include "pellux/scene/AABB2.h"
#include "pellux/scene/OBB2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/static_entities/Waypoints.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace World {

typedef Entity::Vec2 Vec2;

namespace {
const float PI = Pellux::NumberTraits<float>::PI;
const float TWO_PI = 2 * PI;

Zelk::RNG& Generator()
{
    static Zelk::SmartPtr<Zelk::RNG> rng(new Zelk::RNG());
    return *rng;
}

// Pushes can cancel out, so a length at or below FLT_EPSILON gives zero instead of a division that
// would blow up rounding noise.
Vec2 UnitOrZero(const Vec2& v)
{
    const float length = v.Length();
    return length > FLT_EPSILON ? v / length : Vec2(0, 0);
}

// The player's offset from the owner; false without a player.
bool ToPlayer(BoidsHumanoid* owner, Vec2& d)
{
    Player* player = WorldMap::CurrentPlayer();
    if (!player) return false;
    d = player->m_position - owner->m_position;
    return true;
}

// A positive angle turns the x axis towards the y axis: (1, 0) by PI / 2 gives (0, 1). TurnToward
// picks its signs by this.
Vec2 Rotate(const Vec2& v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}
} // namespace

// The lead is the player's velocity times distance over relative speed. With the player at offset
// (100, 0) moving at (0, 30) and the owner at (40, 0), the relative speed is 50 and the time 2, so
// the aim is (100, 60).
void InterceptPlayer::Apply(BoidsHumanoid* owner, Vec2& sum)
{
    Vec2 d;
    if (!ToPlayer(owner, d)) return;
    const Vec2 w = WorldMap::Instance()->GetPlayer()->GetVelocity();
    const Vec2 u = owner->GetVelocity();
    const float distance = d.Length();
    Vec2 lead = w;
    if (distance > 0) {
        const float closing = (w - u).Length();
        // Equal velocities would divide by zero; the aim is then the player's present position.
        lead = closing > 0 ? w * (distance / closing) : Vec2(0, 0);
    }
    sum += UnitOrZero(d + lead) * m_weight;
}

// A player on the owner's own spot gives no direction: nothing is added.
void TargetPlayer::Apply(BoidsHumanoid* owner, Vec2& sum)
{
    Vec2 d;
    if (!ToPlayer(owner, d)) return;
    const float distance = d.Length();
    if (!(distance > 0)) return;
    const Vec2 n = d / distance;
    // Both sides get the full weight, so there is no dead zone: the push reverses as the distance
    // crosses m_distance.
    sum += distance >= m_distance ? n * m_weight : n * -m_weight;
}

void FleeFromPlayer::Apply(BoidsHumanoid* owner, Vec2& sum)
{
    Vec2 d;
    if (!ToPlayer(owner, d)) return;
    const float distance = d.Length();
    if (!(distance > 0)) return;
    // Dividing by the distance makes the push as long as the weight however far the player is:
    // offset (30, 40) with weight 2 subtracts (1.2, 1.6).
    sum -= d * (m_weight / distance);
}

void AimAtPlayer::Apply(BoidsHumanoid* owner, Vec2& sum)
{
    Vec2 d;
    if (!ToPlayer(owner, d)) return;
    // The reference lets the next line edit the longer axis in place. Offset (100, 30) with
    // m_offset 40 becomes (60, 30); a player nearer than m_offset flips the sign, so (20, 5)
    // becomes (-20, 5) and the owner backs off.
    float& axis = std::fabs(d.x) > std::fabs(d.y) ? d.x : d.y;
    axis = axis > 0 ? axis - m_offset : axis + m_offset;
    sum += UnitOrZero(d) * m_weight;
}

void KeepDirection::Apply(BoidsHumanoid* owner, Vec2& sum)
{
    sum += owner->GetHeading() * m_weight;
}

// Standing on the target gives no push: a zero distance has no direction.
void TargetPos::Apply(BoidsHumanoid* owner, Vec2& sum)
{
    const Vec2 d = m_target - owner->m_position;
    const float distance = d.Length();
    if (distance > 0) sum += d * (m_weight / distance);
}

Avoid::Avoid(float weight, float radius, bool strong)
    : BoidsFunctor(weight), m_range(radius * ApplicationSettings::s_gameScale), m_probe(Vec2(0, 0), radius), m_strong(strong)
{
}

void Avoid::Apply(BoidsHumanoid* owner, Vec2& sum)
{
    sum += Compute(owner);
}

// Sums one push per accepted shape and records the greatest danger met. Circles are handled by
// radius; boxes by locating the owner inside, beside a side or off a corner.
Vec2 Avoid::Compute(BoidsHumanoid* owner)
{
    Vec2 v(0, 0);
    // The probe has to be moved before Query, which searches around it.
    m_probe.m_center = owner->m_position;
    m_danger = 0;
    m_inside = false;
    const Objects* objects = Query();
    if (!objects) return v;
    const Vec2 p = owner->m_position;
    const float strength = m_strong ? 1000.0f : 1.0f;
    for (size_t i = 0; i < objects->size(); ++i) {
        Scene::CollisionObject* object = (*objects)[i];
        if (!Accepts(owner, object)) continue;
        const Pellux::Scene::BoundingArea2* area = object->GetBoundingArea();
        if (!area) continue;

        if (area->GetKind() == Pellux::Scene::BoundingArea2::KIND_SPHERE) {
            const Pellux::Scene::Sphere2& circle = static_cast<const Pellux::Scene::Sphere2&>(*area);
            const Vec2 e = p - circle.m_center;
            const float q = circle.m_radius;
            const float l = e.Length();
            if (e.SquaredLength() < q * q) {
                m_inside = true;
                m_danger = 1;
                // At the very centre there is no way out to prefer.
                if (l > FLT_EPSILON) v += e / l * (strength * m_weight);
            } else {
                const float reach = m_range + q;
                if (e.SquaredLength() < reach * reach && l > 0) {
                    // Falls linearly from 1 at the rim to 0 at the edge of reach: range 50, radius
                    // 10 and distance 35 give (60 - 35) / 50 = 0.5.
                    const float k = (reach - l) / m_range;
                    v += e / l * (m_weight * k);
                    m_danger = std::fmax(m_danger, k);
                }
            }
            continue;
        }

        // Both box kinds become a corner o with edges a and b. Any other kind keeps zero edges and
        // is dropped by the length check below.
        Vec2 o(0, 0), a(0, 0), b(0, 0);
        if (area->GetKind() == Pellux::Scene::BoundingArea2::KIND_AABB) {
            const Pellux::Scene::AABB2& box = static_cast<const Pellux::Scene::AABB2&>(*area);
            o = box.m_min;
            a = Vec2(box.m_max.x - box.m_min.x, 0);
            b = Vec2(0, box.m_max.y - box.m_min.y);
        } else if (area->GetKind() == Pellux::Scene::BoundingArea2::KIND_OBB) {
            const Pellux::Scene::OBB2& box = static_cast<const Pellux::Scene::OBB2&>(*area);
            a = box.m_axis[0] * (2 * box.m_extents.x);
            b = box.m_axis[1] * (2 * box.m_extents.y);
            o = box.m_center - (a + b) * 0.5f;
        }
        const float la = a.Length(), lb = b.Length();
        // A degenerate box has no sides to keep away from.
        if (!(la > FLT_EPSILON) || !(lb > FLT_EPSILON)) continue;
        const Vec2 q = p - o;
        // Positions along the edges as fractions: 10 units along an edge of 40 gives 0.25, and
        // values outside 0 to 1 lie past an end.
        const float s = q.Dot(a) / (la * la);
        const float t = q.Dot(b) / (lb * lb);
        const bool withinA = s >= 0 && s <= 1;
        const bool withinB = t >= 0 && t <= 1;
        if (withinA && withinB) {
            // The way out is through the nearest side. With la 40 and s 0.25, da is 10; if db is
            // larger, the push goes along -a because s is below 0.5.
            const float da = std::fmin(s * la, la - s * la);
            const float db = std::fmin(t * lb, lb - t * lb);
            Vec2 n = da <= db ? (s >= 0.5f ? a / la : a / -la) : (t >= 0.5f ? b / lb : b / -lb);
            m_inside = true;
            m_danger = 1;
            v += n * (strength * m_weight);
        } else if (withinA || withinB) {
            // Beside the box: the side normal m and the distances to the near
            // and the far side along it.
            const Vec2 m = withinA ? Vec2(a.y, -a.x) / la : Vec2(-b.y, b.x) / lb;
            const float e = m.Dot(q);
            const float across = withinA ? lb : la;
            if (e > 0 && e < m_range) {
                // Grows as the side gets closer, without a cap: with range 50 it is 0.1 at 50, 1
                // at 5 and 5 at 1, so the danger can exceed 1.
                const float f = (m_range / e) * 0.1f;
                v += m * (m_weight * f);
                m_danger = std::fmax(m_danger, f);
            } else {
                const float e2 = -e - across;
                if (e2 > 0 && e2 < m_range) {
                    const float f = (m_range / e2) * 0.1f;
                    v -= m * (m_weight * f);
                    m_danger = std::fmax(m_danger, f);
                }
            }
        } else {
            // Both fractions are outside 0 to 1 here, so their signs alone tell which corner is
            // nearest.
            Vec2 corner = o;
            if (s < 0 && t <= 0) {
                corner = o;
            } else if (s < 0) {
                corner = o + b;
            } else if (t < 0) {
                corner = o + a;
            } else {
                corner = o + a + b;
            }
            const Vec2 e = p - corner;
            const float l = e.Length();
            if (l < m_range) {
                const float f = l > FLT_EPSILON ? (m_range / l) * 0.1f : 0.0f;
                v += (l > FLT_EPSILON ? e / l : Vec2(0, 0)) * (m_weight * f);
                m_danger = std::fmax(m_danger, f);
            }
        }
    }
    return v;
}

// The pointer refers to the query's own result list, so callers must not free it.
const Avoid::Objects* AvoidFriends::Query()
{
    WorldMap* world = WorldMap::Instance();
    return world ? &world->QueryArea(&m_probe).m_results : nullptr;
}

// The owner's own shape lies within the probe and must be left out, or the owner would be pushed
// away from itself.
bool AvoidFriends::Accepts(BoidsHumanoid* owner, Scene::CollisionObject* object)
{
    return object->IsBlocking() && object != owner->GetCollisionObject();
}

const Avoid::Objects* AvoidObstacles::Query()
{
    WorldMap* world = WorldMap::Instance();
    return world ? &world->QueryStatic(&m_probe).m_results : nullptr;
}

bool AvoidObstacles::Accepts(BoidsHumanoid* owner, Scene::CollisionObject* object)
{
    return object->IsBlocking() || !owner->IgnoresNonSolidObstacles();
}

Vec2 AvoidObstacles::Compute(BoidsHumanoid* owner)
{
    const Vec2 v = Avoid::Compute(owner);
    // Written on each call, so a danger of 0 brings the rate back to 0. Danger 0.5 adds 0.4 PI per
    // second; inside a shape the rate is so high that any frame longer than about a millisecond
    // turns the heading at once.
    owner->SetTurnRate(m_inside ? 1000 * PI : m_danger * PI * 0.8f);
    return v;
}

void AvoidObstaclesCrossBridges::Apply(BoidsHumanoid* owner, Vec2& sum)
{
    // Compute sets the turn rate from the full danger, before one axis of the push is dropped.
    Vec2 v = Compute(owner);
    int direction = 0;
    if (BridgeWaypoint::BridgeAt(owner->m_position, direction)) {
        if (direction == 2 || direction == 3) {
            v.y = 0;
        } else {
            v.x = 0;
        }
    }
    sum += v;
}

BoidsHumanoid::~BoidsHumanoid()
{
    ClearSteering();
}

void BoidsHumanoid::SeedRandom(unsigned seed)
{
    Generator().Seed(seed);
}

void BoidsHumanoid::Update(float dt)
{
    Steer(dt);
    Humanoid::Update(dt);
}

// The functors are deleted here, so pointers kept to them from AddSteering go stale.
void BoidsHumanoid::Die()
{
    Humanoid::Die();
    ClearSteering();
}

void BoidsHumanoid::AddSteering(BoidsFunctor* functor)
{
    // Each functor must come from new and be in one list only, since ClearSteering deletes it.
    // Skipping null lets Steer call every entry unchecked.
    if (functor) m_steering.push_back(functor);
}

void BoidsHumanoid::ClearSteering()
{
    for (BoidsFunctor* functor : m_steering) delete functor;
    m_steering.clear();
}

void BoidsHumanoid::Steer(float dt)
{
    // Without functors the heading is left alone rather than turned towards a zero sum.
    if (m_steering.empty()) return;
    Vec2 sum(0, 0);
    for (size_t i = 0; i < m_steering.size(); ++i) m_steering[i]->Apply(this, sum);
    TurnToward(dt, UnitOrZero(sum));
}

// Expects unit vectors, as the dot and cross products are read as cosine and sine. A zero heading
// or goal has no angle between them, so the goal is passed on directly.
void BoidsHumanoid::TurnToward(float dt, const Vec2& g)
{
    const Vec2 h = m_heading;
    if ((h.x == 0 && h.y == 0) || (g.x == 0 && g.y == 0)) {
        SetMoveDirection(g);
        return;
    }
    // The largest turn for this frame: at rate 0 and 1/60 s about 0.105 radians, or 6 degrees.
    // From half a turn up, any goal is within reach.
    const float a = dt * (TWO_PI + m_turnRate);
    if (a >= PI) {
        SetMoveDirection(g);
        return;
    }
    const float c = g.x * h.x + g.y * h.y;
    // Within about 2.6 degrees of opposite, the cross product is too close to zero for its sign to
    // choose a side.
    if (c < -0.999f) {
        // Almost opposite: either side will do.
        SetMoveDirection(Rotate(h, Generator().GetDouble() <= 0.5 ? -a : a));
        return;
    }
    // Under about 2.6 degrees off, the heading is kept as it is.
    if (c >= 0.999f) return;
    // Positive when the goal lies on the side a positive Rotate turns to.
    const float s = g.y * h.x - g.x * h.y;
    const Vec2 turned = Rotate(h, s > 0 ? a : -a);
    // A changed sign means the turn went past the goal: 5 degrees off with a step of 6 snaps to
    // the goal, which prevents swinging to and fro.
    const float after = g.y * turned.x - g.x * turned.y;
    const bool passed = (s > 0 && after < 0) || (s <= 0 && after > 0);
    SetMoveDirection(passed ? g : turned);
}

} // namespace World
} // namespace Skirmer
