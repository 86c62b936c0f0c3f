// The world map's collision structures and queries.
#include <algorithm>

#include "pellux/scene/Sphere2.h"
#include "skirmer/world/WorldMap.h"

namespace Skirmer {
namespace World {

namespace {
bool IsBlocking(Scene::CollisionObject* object)
{
    return object->IsBlocking();
}

// A thick segment reports hits without contacts; the nearest-hit search
// needs one, so the first contact is where the swept band first reaches the
// area along the segment: for a circle its centre's distance less the
// radius, otherwise the nearest corner of the area's enclosing box.
void ThickFirstContact(const Pellux::Scene::AbstractLine2& line, const Pellux::Scene::BoundingArea2& area,
                       WorldMap::RayQuery::Contacts& out)
{
    // The cast is unchecked, so this function may serve only queries whose line is a thick
    // segment; RayCast sets it on the record after storing m_thickSegment there.
    const Pellux::Scene::ThickSegment2& seg = static_cast<const Pellux::Scene::ThickSegment2&>(line);
    const Pellux::Scene::Vec2& o = seg.m_origin;
    const Pellux::Scene::Vec2& d = seg.m_direction;
    float t;
    Pellux::Scene::CircleValue circle;
    Pellux::Scene::BoxValue box;
    if (area.GetKind() == Pellux::Scene::BoundingArea2::KIND_SPHERE && Pellux::Scene::EnclosingCircle(area, circle)) {
        // The projection is a distance only if the direction has unit length. From (0, 0) along
        // (1, 0), a circle at (50, 3) with radius 10 gives 50 - 10 = 40; the sideways offset of 3
        // plays no part.
        t = (circle.m_center.x - o.x) * d.x + (circle.m_center.y - o.y) * d.y - circle.m_radius;
    } else if (Pellux::Scene::EnclosingBox(area, box)) {
        const float xs[2] = {box.m_min.x, box.m_max.x}, ys[2] = {box.m_min.y, box.m_max.y};
        // One corner gives the starting value and the loops keep the smallest of the four
        // projections, so the direction's signs need no cases: from (0, 0), a box from (30, -5) to
        // (60, 5) gives 30 along (1, 0).
        t = (xs[0] - o.x) * d.x + (ys[0] - o.y) * d.y;
        for (float x : xs)
            for (float y : ys) t = std::min(t, (x - o.x) * d.x + (y - o.y) * d.y);
    } else {
        return;
    }
    // An area reaching behind the start gives a negative distance, which becomes 0, and a distance
    // past the end becomes the segment's length, so the contact point stays on the segment.
    t = std::max(0.0f, std::min(t, seg.m_length));
    out.Add(o + d * t, Pellux::Scene::Vec2(-d.x, -d.y), t);
}
} // namespace

// While the structure is missing, before Reset or after Clear, the object is silently left out
// although AddEntity or AddStatic has already listed its entity, so Reset has to come before a
// level is filled.
void WorldMap::AddToCollision(Scene::CollisionObject* object, bool dynamic)
{
    if (!object) return;
    if (dynamic) {
        if (m_dynamic) m_dynamic->Insert(object);
    } else if (m_static && !StaticTree::GrowToInclude(m_static, object)) {
        StaticTree::Insert(m_static, new StaticTree::Item{object, nullptr});
    }
}

// Acts on moving shapes only; with dynamic false nothing happens, and a static shape stays in the
// tree until the tree itself is deleted.
void WorldMap::RemoveFromCollision(Scene::CollisionObject* object, bool dynamic)
{
    if (object && dynamic && m_dynamic) m_dynamic->Remove(object);
}

// The shared records hold plain pointers to collision objects, so Update and RemoveEntity call
// this before an entity is deleted. A caller that removes entities while looping over a query
// result must loop over a copy, as the list is emptied under it.
void WorldMap::EmptyQueryResults()
{
    if (m_areaQuery) m_areaQuery->m_results.clear();
    if (m_rayQuery) m_rayQuery->Reset();
}

// Works in two steps: VisitNear offers the shapes near the enclosing box, then Intersects makes
// the exact test. The record keeps the area's pointer, which DebugRender later draws through, so
// the area must outlive its use there.
WorldMap::AreaQuery& WorldMap::QueryArea(const Pellux::Scene::BoundingArea2* area)
{
    if (!m_areaQuery) m_areaQuery = new AreaQuery();
    AreaQuery& query = *m_areaQuery;
    query.m_area = area;
    // Cleared before the early return below, so a null area or a world without a map gives an
    // empty result and not that of the query before.
    query.m_results.clear();
    Pellux::Scene::BoxValue box;
    if (!m_dynamic || !area || !Pellux::Scene::EnclosingBox(*area, box)) return query;
    m_dynamic->VisitNear(box, [&query, area](Scene::CollisionObject* object) {
        Pellux::Scene::BoundingArea2* own = object->GetBoundingArea();
        // Compares addresses, not shapes: an entity that asks with its own area does not find
        // itself, but with a copy of that area it would.
        if (!own || own == area) return;
        if (own->Intersects(*area)) query.m_results.push_back(object);
    });
    return query;
}

// Uses the same record as QueryArea, so each of the two wipes the other's result.
WorldMap::AreaQuery& WorldMap::QueryStatic(const Pellux::Scene::BoundingArea2* area)
{
    if (!m_areaQuery) m_areaQuery = new AreaQuery();
    m_areaQuery->m_area = area;
    m_areaQuery->m_results.clear();
    if (m_static && area) StaticTree::Walk(m_static, &StaticTree::CollisionCallback, *m_areaQuery);
    return *m_areaQuery;
}

// Only prepares the shared record; the caller walks the tree. The record points at the line
// without copying it, which is why the callers build theirs in the members m_ray, m_segment and
// m_thickSegment: a local one would be gone when DebugRender draws it.
WorldMap::RayQuery& WorldMap::Trace(const Pellux::Scene::AbstractLine2& line, int kind, bool contacts,
                                    unsigned flags)
{
    if (!m_rayQuery) m_rayQuery = new RayQuery();
    RayQuery& query = *m_rayQuery;
    query.Reset();
    query.m_line = &line;
    // A kind out of range is moved to the nearest valid one: -1 becomes 0 and 5 becomes 2.
    query.m_kind = std::max(0, std::min(kind, 2));
    query.m_contactsWanted = contacts;
    query.m_flags = flags;
    query.m_stops = &IsBlocking;
    // RayCast sets this on the shared record; without clearing it, a later ray or plain segment
    // could run the thick segment's filler on the wrong line type.
    query.m_fillContacts = nullptr;
    if (contacts) query.m_contactSets.reserve(10);
    return query;
}

WorldMap::RayQuery& WorldMap::RayCast(const Vec2& origin, const Vec2& direction, float length, float width, int kind)
{
    // The segment takes half the width, measured from its middle line: width 10 is passed as 5.
    m_thickSegment = Pellux::Scene::ThickSegment2(origin, direction, length, width * 0.5f);
    bool nearest = kind == RayQuery::NEAREST_HIT;
    RayQuery& query = Trace(m_thickSegment, kind, nearest, nearest ? 2u : 0u);
    // Has to stand between Trace, which clears the field, and the walk, which needs it.
    query.m_fillContacts = &ThickFirstContact;
    if (m_static) StaticTree::Walk(m_static, &StaticTree::RayTraceCallback, query);
    return query;
}

WorldMap::RayQuery& WorldMap::RayCastSegment(const Vec2& start, const Vec2& direction, float length, int kind,
                                             bool contacts)
{
    m_segment = Pellux::Scene::Segment2(start, direction, length);
    unsigned flags = 0;
    // The caller's wish for contacts counts only for kind 1; kinds 0 and 2 turn them on
    // regardless.
    if (kind == RayQuery::ALL_HITS) {
        contacts = true;
        flags = 9;
    } else if (kind == RayQuery::NEAREST_HIT) {
        contacts = true;
        flags = 11;
    }
    RayQuery& query = Trace(m_segment, kind, contacts, flags);
    if (m_static) StaticTree::Walk(m_static, &StaticTree::RayTraceCallback, query);
    return query;
}

WorldMap::RayQuery& WorldMap::RayCastRay(const Vec2& origin, const Vec2& direction, int kind, bool contacts)
{
    m_ray = Pellux::Scene::Ray2(origin, direction);
    bool nearest = kind == RayQuery::NEAREST_HIT;
    // Unlike RayCastSegment, a search for all hits leaves the contacts to the caller here; only
    // the nearest hit forces them.
    RayQuery& query = Trace(m_ray, kind, nearest || contacts, nearest ? 11u : 0u);
    if (m_static) StaticTree::Walk(m_static, &StaticTree::RayTraceCallback, query);
    return query;
}

void WorldMap::DebugRender(void* target)
{
    const unsigned dynamicColor = 0xFF00FF00u, queryColor = 0xFFFFFF00u;
    if (m_dynamic)
        for (Scene::CollisionObject* object : m_dynamic->GetObjects())
            if (object->GetBoundingArea()) object->GetBoundingArea()->DebugRender(target, dynamicColor);
    // The walk takes a plain function and one state argument by reference, so the target travels
    // as that state.
    struct Outline {
        static bool Node(StaticTree* node, void*& target)
        {
            node->m_box.DebugRender(target, 0xFF808080u);
            for (StaticTree::Item* item = node->m_items; item; item = item->m_next)
                if (item->m_object && item->m_object->GetBoundingArea())
                    item->m_object->GetBoundingArea()->DebugRender(target, 0xFF0000FFu);
            return false;
        }
    };
    if (m_static) StaticTree::Walk(m_static, &Outline::Node, target);
    // Draws whatever the shared record still holds, that is the last ray query unless a removal
    // has emptied it since.
    if (m_rayQuery && m_rayQuery->m_line) {
        m_rayQuery->m_line->DebugRender(target, queryColor);
        for (Scene::CollisionObject* hit : m_rayQuery->m_hits)
            if (hit->GetBoundingArea()) hit->GetBoundingArea()->DebugRender(target, 0xFFFF0000u);
        for (const RayQuery::Contacts& set : m_rayQuery->m_contactSets)
            for (const Pellux::Scene::Contact<Vec2>& c : set.m_contacts)
                Pellux::Scene::Sphere2(c.m_point, 2).DebugRender(target, 0xFFFF0000u);
    }
    if (m_areaQuery && m_areaQuery->m_area) {
        m_areaQuery->m_area->DebugRender(target, queryColor);
        for (Scene::CollisionObject* object : m_areaQuery->m_results)
            if (object->GetBoundingArea()) object->GetBoundingArea()->DebugRender(target, 0xFFFF0000u);
    }
}

} // namespace World
} // namespace Skirmer
