#pragma once
// The record of a line cast through a quadtree: the line, the objects it
// crosses and, when asked for, one contact set per hit.
#include <vector>

#include "pellux/scene/ContactSet.h"

namespace Pellux {
namespace Scene {

template <class Object, class Area, class Line>
struct RayTraceQuery {
    enum Kind {
        ALL_HITS = 0,   // every object crossed
        FIRST_HIT = 1,  // stop at the first stopping hit of a node
        NEAREST_HIT = 2 // keep the nearest object only (needs contacts)
    };
    typedef ContactSet<Vec2> Contacts;
    // Whether a hit ends a FIRST_HIT search in its node; null: every hit does.
    typedef bool (*StopsFn)(Object* object);
    // Fills the contacts of a line that reports hits without them (a thick
    // cast); called only when the line met the area but added no contact.
    typedef void (*ContactFn)(const Line& line, const Area& area, Contacts& out);

    void Reset()
    {
        m_hits.clear();
        m_contactSets.clear();
    }

    const Line* m_line = nullptr; // not owned
    std::vector<Object*> m_hits;
    std::vector<Contacts> m_contactSets; // same order as the hits
    int m_kind = ALL_HITS;
    bool m_contactsWanted = false;
    unsigned m_flags = 0;
    StopsFn m_stops = nullptr;
    ContactFn m_fillContacts = nullptr;
};

} // namespace Scene
} // namespace Pellux
