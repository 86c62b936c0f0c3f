#pragma once
// The contacts a line cast finds: points with surface normals and line
// parameters. A query over many shapes appends to one set; its flags can ask
// for normals and for keeping one contact only.
#include <vector>

namespace Pellux {
namespace Scene {

template <class Vec>
struct Contact {
    Vec m_point;
    Vec m_normal; // (0, 0) unless normals are computed
    float m_t;    // line parameter of the point
};

template <class Vec>
class ContactSet {
public:
    enum Flags : unsigned {
        COMPUTE_NORMALS = 0x1,
        KEEP_ONE = 0x4,      // keep the first contact added
        KEEP_FARTHEST = 0x8, // keep one contact, the one with the largest t
    };

    ContactSet() = default;
    explicit ContactSet(unsigned flags) : m_flags(flags) {}

    bool KeepsOne() const { return (m_flags & (KEEP_ONE | KEEP_FARTHEST)) != 0; }

    // Adds one contact by the keep rules: a set that keeps one contact and
    // holds one already replaces it (KEEP_FARTHEST, when the new t is larger)
    // or drops the new one.
    void Add(const Vec& point, const Vec& normal, float t)
    {
        Contact<Vec> c{point, (m_flags & COMPUTE_NORMALS) ? normal : Vec(), t};
        if (KeepsOne() && !m_contacts.empty()) {
            if ((m_flags & KEEP_FARTHEST) && m_contacts.front().m_t < t) m_contacts.front() = c;
            return;
        }
        m_contacts.push_back(c);
    }

    void Clear() { m_contacts.clear(); }

    unsigned m_flags = 0;
    std::vector<Contact<Vec>> m_contacts; // in the order added
};

} // namespace Scene
} // namespace Pellux
