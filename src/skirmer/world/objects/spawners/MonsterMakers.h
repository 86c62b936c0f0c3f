#pragma once
// The table through which spawners and creators build monsters and bosses
// by kind name: each creature class registers a maker for its kind when it
// exists, and a kind without one builds nothing.
#include <string>

#include "pellux/math/Vector2.h"

namespace Skirmer {
namespace World {

class ActiveEntity;

class MonsterMakers {
public:
    typedef Pellux::Math::Vector2<float> Vec2;
    // Builds one creature at the position; tier is -1 for kinds built
    // without one (bosses). Null when it cannot.
    typedef ActiveEntity* (*MakeFn)(const Vec2& position, int tier);

    // A null maker removes the kind.
    static void Register(const std::string& kind, MakeFn make);
    static void Clear();
    // Null for a kind without a maker.
    static MakeFn Find(const std::string& kind);
};

} // namespace World
} // namespace Skirmer
