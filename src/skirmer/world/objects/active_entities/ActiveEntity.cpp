#include "skirmer/world/objects/active_entities/ActiveEntity.h"

#include <cfloat>
#include <cmath>

#include "pellux/scene/OBB2.h"
#include "pellux/scene/Ray2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/world/WorldMap.h"

namespace Skirmer {
namespace World {

typedef Entity::Vec2 Vec2;

bool ActiveEntity::TypeNode::IsKindOf(const char* kind) const
{
    if (!kind) return false;
    if (m_kind == kind) return true;
    for (const TypeNode* child : m_children)
        if (child && child->IsKindOf(kind)) return true;
    return false;
}

void ActiveEntity::Behavior::ApplyWeightedSum(ActiveEntity* owner, float, const Vec2& sum)
{
    if (owner) owner->SetVelocity(sum);
}

namespace {

// Scratch shared by the movement routines (main thread only).
struct Probe {
    Pellux::Scene::Sphere2 circle;
    Pellux::Scene::ContactSet2 contacts{Pellux::Scene::ContactSet2::COMPUTE_NORMALS |
                                        Pellux::Scene::ContactSet2::KEEP_ONE};
    Pellux::Scene::Ray2 ray;
};

Probe& StaticProbe()
{
    static Probe probe;
    return probe;
}

Probe& DynamicProbe()
{
    static Probe probe;
    return probe;
}

Vec2 UnitOrZero(const Vec2& v)
{
    float length = v.Length();
    return length > FLT_EPSILON ? v / length : Vec2(0, 0);
}

Vec2 AreaCenter(const Pellux::Scene::BoundingArea2& area)
{
    Pellux::Scene::BoxValue box;
    Pellux::Scene::CircleValue circle;
    switch (area.GetKind()) {
    case Pellux::Scene::BoundingArea2::KIND_AABB:
        if (Pellux::Scene::EnclosingBox(area, box)) return (box.m_min + box.m_max) * 0.5f;
        break;
    case Pellux::Scene::BoundingArea2::KIND_OBB:
        return static_cast<const Pellux::Scene::OBB2&>(area).m_center;
    case Pellux::Scene::BoundingArea2::KIND_SPHERE:
        if (Pellux::Scene::EnclosingCircle(area, circle)) return circle.m_center;
        break;
    }
    return Vec2(0, 0);
}

// Casts the probe ray from origin towards the area and, when the mover
// stands outside it, takes away what is left of the inward part of the
// velocity (wanted plus correction so far) along the surface normal where
// the ray enters. Clipping what is left, instead of adding a push for each
// shape, keeps a mover that touches several shapes facing the same way (two
// people side by side, a row of posts) from being pushed twice and thrown
// backwards. Whether the mover stands inside is asked of the area itself:
// a ray cast from inside reports its exit, whose normal may face either way.
bool Correct(Probe& probe, const Vec2& origin, const Pellux::Scene::BoundingArea2& area, const Vec2& wanted,
             Vec2& correction, bool& outside)
{
    probe.ray.m_origin = origin;
    probe.ray.m_direction = UnitOrZero(AreaCenter(area) - origin);
    probe.contacts.Clear();
    if (!probe.ray.Intersect(area, &probe.contacts) || probe.contacts.m_contacts.empty()) return false;
    const Vec2 m = probe.contacts.m_contacts.front().m_normal;
    probe.contacts.Clear();
    if (area.Contains(origin)) return true;
    outside = true;
    const float inward = m.Dot(wanted + correction);
    if (inward < 0) correction -= m * inward;
    return true;
}

// What a pass makes of its hits. A correction of less than one unit per
// second means the mover is not heading into what it touches but along it
// (past a round body, a wall it already slid against): it keeps the
// velocity it has. Only a mover that touches nothing from outside (it
// stands inside an area) stops, and so does one whose corrected velocity
// would turn against the wanted one (wedged between shapes): movement
// never pushes a mover backwards.
enum PassResult { PASS_AGAIN, PASS_KEEP, PASS_STOP };

PassResult AfterHits(const Vec2& wanted, const Vec2& working, const Vec2& correction, bool outside)
{
    if (correction.SquaredLength() >= 1.0f) return (working + correction).Dot(wanted) > 0 ? PASS_AGAIN : PASS_STOP;
    return outside ? PASS_KEEP : PASS_STOP;
}

// Which structure a routine sweeps, with its own scratch.
struct Sweep {
    Probe& probe;
    bool movers; // the other movers (dynamic structure) instead of the static one
};

// The passes shared by both routines: each pass tries the velocity the
// passes before it corrected, so a mover turned aside walks on round what
// it met instead of meeting it again head-on in every pass.
Vec2 Collide(float dt, const Vec2& velocity, Scene::CollisionObject* mover, int passLimit, const Sweep& sweep)
{
    const Vec2 zero(0, 0);
    if (!mover || (velocity.x == 0 && velocity.y == 0)) return velocity;
    WorldMap* world = WorldMap::Instance();
    Pellux::Scene::BoundingArea2* own = mover->GetBoundingArea();
    if (!world || !own) return velocity;

    Probe& probe = sweep.probe;
    probe.circle.SetFrom(*own);
    Vec2 origin = probe.circle.m_center;
    Vec2 w = velocity;
    int passes = 0;
    for (;;) {
        if (w.SquaredLength() < 1.0f) return zero;
        const float speed = w.Length();
        const Vec2 n = speed > FLT_EPSILON ? w / speed : zero;
        const float step = speed * dt;
        if (step < 0.1f) return zero;
        const Vec2 stepVector = n * step;
        probe.circle.m_center = origin + stepVector;

        std::vector<Scene::CollisionObject*>& found =
            sweep.movers ? world->QueryArea(&probe.circle).m_results : world->QueryStatic(&probe.circle).m_results;
        // Among the movers the mover's own shape is no obstacle; a fast
        // mover's probe may lie clear of it, so it is not counted on to be
        // among the results.
        size_t others = 0;
        for (Scene::CollisionObject* object : found)
            if (object->GetBoundingArea() != own) ++others;
        const bool none = others == 0;
        if (!none) {
            Vec2 correction(0, 0);
            bool hit = false, outside = false;
            // By index: a contact callback may start another query.
            for (size_t i = 0; i < found.size(); ++i) {
                Scene::CollisionObject* object = found[i];
                Pellux::Scene::BoundingArea2* area = object->GetBoundingArea();
                if (area == own) continue;
                if (sweep.movers) mover->Touch(object);
                if (!object->Touch(mover) || !area) continue;
                if (sweep.movers) {
                    Vec2 d = AreaCenter(*area) - origin;
                    if (d.SquaredLength() < 0.1f) {
                        // Centres almost coincide: look from a little behind.
                        origin -= stepVector * 0.1f;
                        d += stepVector * 0.1f;
                    }
                    // What lies behind the mover does not hold it.
                    if (d.Dot(w) < 0) continue;
                }
                if (Correct(probe, origin, *area, w, correction, outside)) hit = true;
            }
            // Nothing solid in the way: the velocity as corrected so far
            // (the wanted one on the first pass).
            if (!hit) return w;
            const PassResult result = AfterHits(velocity, w, correction, outside);
            if (result == PASS_KEEP) return w;
            if (result == PASS_STOP) return zero;
            w += correction;
        }
        if (++passes == passLimit) return zero;
        if (none) return w;
    }
}

} // namespace

Vec2 ActiveEntity::MoveAndCollide(float dt, const Vec2& velocity, Scene::CollisionObject* mover, int passLimit)
{
    return Collide(dt, velocity, mover, passLimit, Sweep{StaticProbe(), false});
}

Vec2 ActiveEntity::MoveAndCollideDynamic(float dt, const Vec2& velocity, Scene::CollisionObject* mover,
                                         int passLimit)
{
    return Collide(dt, velocity, mover, passLimit, Sweep{DynamicProbe(), true});
}

} // namespace World
} // namespace Skirmer
