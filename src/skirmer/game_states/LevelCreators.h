#pragma once
// The creators a level load registers for the time its file is read: the
// scenery creators, and the least forms of the entity creators that the
// creatures and the player bring later: the player's spawn point, the level
// exits ("Sensor" with the next-level handler) and the kinds that build
// nothing yet.
#include <string>

#include "skirmer/world/factories/EntityFactory.h"
#include "skirmer/world/objects/UpdateObject.h"

namespace Pellux {
namespace Scene {
class BoundingArea2;
}
} // namespace Pellux

namespace Skirmer {

// A level exit: when the player walks into its area it asks for the level
// it names, keeping the current world aside; an exit without a level leaves
// a kept-aside world for the village (a return) and the village for the
// next adventure. It fires once each time the player enters.
class LevelExit : public World::UpdateObject {
public:
    // Takes ownership of the area, already placed in the world.
    LevelExit(Pellux::Scene::BoundingArea2* area, const std::string& level);
    ~LevelExit() override;
    LevelExit(const LevelExit&) = delete;
    LevelExit& operator=(const LevelExit&) = delete;

    void Update(float dt) override;
    const std::string& GetLevel() const { return m_level; }

private:
    Pellux::Scene::BoundingArea2* m_area;
    std::string m_level;
    bool m_inside = false;
};

struct LevelCreators {
    // Fills the object and entity factories for one load.
    static void Register(bool tutorial, bool firstLoad);
    // Empties them again, freeing the creators.
    static void Unregister();
};

} // namespace Skirmer
