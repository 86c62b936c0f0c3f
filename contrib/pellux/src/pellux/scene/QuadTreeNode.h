#pragma once
// A quadtree of shapes that do not move. Nodes subdivide down to depth 10;
// an object goes to the deepest quadrant that holds its box and stays at the
// node where no quadrant does. The root's box grows to take in new objects,
// after which every item is inserted again. Queries walk the tree and prune
// every subtree whose box they miss.
#include <algorithm>
#include <vector>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/AbstractLine2.h"
#include "pellux/scene/CollisionQuery.h"
#include "pellux/scene/RayTraceQuery.h"

namespace Pellux {
namespace Scene {

template <class Object>
class QuadTreeNode {
public:
    typedef BoundingArea2* (*AreaFn)(Object* object);
    typedef CollisionQuery<Object, BoundingArea2> AreaQuery;
    typedef RayTraceQuery<Object, BoundingArea2, AbstractLine2> RayQuery;
    static const unsigned MAX_DEPTH = 9; // nodes at depth 10 keep what they get

    struct Item {
        Object* m_object;
        Item* m_next;
    };

    // A root with an empty box when parent is null.
    QuadTreeNode(QuadTreeNode* parent, unsigned depth, const AABB2& box, AreaFn areaOf)
        : m_parent(parent), m_box(box), m_depth(depth), m_areaOf(areaOf)
    {
    }
    explicit QuadTreeNode(AreaFn areaOf) : m_areaOf(areaOf) { m_box.MakeEmpty(); }
    ~QuadTreeNode()
    {
        for (int i = 3; i >= 0; --i) delete m_children[i];
        while (m_items) {
            Item* next = m_items->m_next;
            delete m_items;
            m_items = next;
        }
    }
    QuadTreeNode(const QuadTreeNode&) = delete;
    QuadTreeNode& operator=(const QuadTreeNode&) = delete;

    // The box of quadrant i: 0 (-x, -y), 1 (+x, -y), 2 (-x, +y), 3 (+x, +y).
    AABB2 QuadrantBox(int i) const
    {
        Vec2 c = (m_box.m_min + m_box.m_max) * 0.5f;
        Vec2 q = (m_box.m_max - m_box.m_min) * 0.25f;
        Vec2 centre(c.x + ((i & 1) ? q.x : -q.x), c.y + ((i & 2) ? q.y : -q.y));
        AABB2 box;
        box.m_min = centre - q;
        box.m_max = centre + q;
        return box;
    }

    static void Insert(QuadTreeNode* node, Item* item)
    {
        BoxValue b;
        BoundingArea2* area = node->m_areaOf(item->m_object);
        bool known = area && EnclosingBox(*area, b);
        while (known && node->m_depth <= MAX_DEPTH) {
            QuadTreeNode* into = nullptr;
            for (int i = 0; i < 4 && !into; ++i) {
                AABB2 q = node->QuadrantBox(i);
                if (q.m_min.x <= b.m_min.x && q.m_min.y <= b.m_min.y && b.m_max.x <= q.m_max.x &&
                    b.m_max.y <= q.m_max.y) {
                    if (!node->m_children[i])
                        node->m_children[i] = new QuadTreeNode(node, node->m_depth + 1, q, node->m_areaOf);
                    into = node->m_children[i];
                }
            }
            if (!into) break;
            node = into;
        }
        item->m_next = node->m_items;
        node->m_items = item;
    }

    // Grows the root to hold the object's area and inserts the object when it
    // did; false (and nothing inserted) when the area already fits or node is
    // not a root.
    static bool GrowToInclude(QuadTreeNode* root, Object* object)
    {
        if (root->m_depth != 0) return false;
        BoundingArea2* area = root->m_areaOf(object);
        BoxValue b;
        if (!area || !EnclosingBox(*area, b)) return false;
        if (!IsEmptyBox(root->m_box) && root->m_box.m_min.x <= b.m_min.x && root->m_box.m_min.y <= b.m_min.y &&
            b.m_max.x <= root->m_box.m_max.x && b.m_max.y <= root->m_box.m_max.y)
            return false;
        root->m_box.Merge(*area);
        root->RecomputeChildBoxes();
        std::vector<Item*> items;
        root->TakeItems(items);
        for (Item* item : items) Insert(root, item);
        Insert(root, new Item{object, nullptr});
        return true;
    }

    // Walks node and its subtree, children 3 to 0; a callback answering true
    // prunes that node's children. True when any callback answered true.
    template <class Query>
    static bool Walk(QuadTreeNode* node, bool (*callback)(QuadTreeNode*, Query&), Query& query)
    {
        if (!node) return true;
        if (callback(node, query)) return true;
        bool any = false;
        for (int i = 3; i >= 0; --i)
            if (node->m_children[i] && Walk(node->m_children[i], callback, query)) any = true;
        return any;
    }

    static bool CollisionCallback(QuadTreeNode* node, AreaQuery& query)
    {
        if (!node->m_box.Intersects(*query.m_area)) return true;
        for (Item* item = node->m_items; item; item = item->m_next) {
            if (!item->m_object) continue;
            BoundingArea2* area = node->m_areaOf(item->m_object);
            if (area && query.m_area->Intersects(*area)) query.m_results.push_back(item->m_object);
        }
        return false;
    }

    static bool RayTraceCallback(QuadTreeNode* node, RayQuery& query)
    {
        if (!query.m_line->Intersect(node->m_box, nullptr)) return true;
        for (Item* item = node->m_items; item; item = item->m_next) {
            if (!item->m_object) continue;
            BoundingArea2* area = node->m_areaOf(item->m_object);
            if (!area) continue;
            bool stops = !query.m_stops || query.m_stops(item->m_object);
            if (!query.m_contactsWanted) {
                if (query.m_line->Intersect(*area, nullptr)) {
                    query.m_hits.push_back(item->m_object);
                    if (query.m_kind == RayQuery::FIRST_HIT && stops) return true;
                }
                continue;
            }
            typename RayQuery::Contacts set(query.m_flags);
            set.m_contacts.reserve((query.m_flags & 12) ? 1 : 2);
            if (!query.m_line->Intersect(*area, &set)) continue;
            if (set.m_contacts.empty() && query.m_fillContacts) query.m_fillContacts(*query.m_line, *area, set);
            if (query.m_contactSets.empty()) {
                query.m_hits.push_back(item->m_object);
                query.m_contactSets.push_back(set);
            } else if (query.m_kind == RayQuery::NEAREST_HIT) {
                KeepNearer(query, item->m_object, set);
            } else if (query.m_kind == RayQuery::ALL_HITS) {
                query.m_contactSets.push_back(set);
                query.m_hits.push_back(item->m_object);
            } else {
                query.m_hits.push_back(item->m_object);
                query.m_contactSets.push_back(set);
            }
            if (query.m_kind == RayQuery::FIRST_HIT && stops) return true;
        }
        return false;
    }

    QuadTreeNode* m_parent = nullptr;
    QuadTreeNode* m_children[4] = {nullptr, nullptr, nullptr, nullptr};
    Item* m_items = nullptr;
    AABB2 m_box;
    unsigned m_depth = 0;
    AreaFn m_areaOf;

private:
    // The nearest-hit rule: the new set replaces the recorded one when its
    // nearer contact lies closer than the recorded set's first contact.
    static void KeepNearer(RayQuery& query, Object* object, const typename RayQuery::Contacts& set)
    {
        if (set.m_contacts.empty()) return;
        const typename RayQuery::Contacts& kept = query.m_contactSets.front();
        bool reversed = set.m_contacts.size() == 2 && set.m_contacts[0].m_t >= set.m_contacts[1].m_t;
        float t = reversed ? set.m_contacts[1].m_t : set.m_contacts[0].m_t;
        if (!kept.m_contacts.empty() && !(kept.m_contacts.front().m_t > t)) return;
        query.m_contactSets.front() = set;
        query.m_hits.assign(1, object);
        if (reversed) {
            std::vector<Contact<Vec2>>& c = query.m_contactSets.front().m_contacts;
            std::sort(c.begin(), c.end(), [](const Contact<Vec2>& a, const Contact<Vec2>& b) { return a.m_t < b.m_t; });
        }
    }

    void RecomputeChildBoxes()
    {
        for (int i = 0; i < 4; ++i) {
            if (!m_children[i]) continue;
            m_children[i]->m_box = QuadrantBox(i);
            m_children[i]->RecomputeChildBoxes();
        }
    }

    // Unlinks every item of the subtree in walk order: a node's items from
    // the head, then its children 3 to 0.
    void TakeItems(std::vector<Item*>& out)
    {
        while (m_items) {
            Item* item = m_items;
            m_items = item->m_next;
            item->m_next = nullptr;
            out.push_back(item);
        }
        for (int i = 3; i >= 0; --i)
            if (m_children[i]) m_children[i]->TakeItems(out);
    }
};

} // namespace Scene
} // namespace Pellux
