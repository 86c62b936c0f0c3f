#pragma once
// The record of an area query: the area asked about and the objects found.
// One record is reused by every query of its owner, so a caller reads its
// result before making the next query.
#include <vector>

namespace Pellux {
namespace Scene {

template <class Object, class Area>
struct CollisionQuery {
    const Area* m_area = nullptr; // not owned
    std::vector<Object*> m_results;
};

} // namespace Scene
} // namespace Pellux
