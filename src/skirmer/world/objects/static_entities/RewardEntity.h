#pragma once
// Something in the level that one blow breaks open to release coins: clay
// pots and treasure chests. The coins are prepared (hidden, counted in the
// level statistics) when the entity is built and scattered when it breaks;
// breaking also tells the level's books and the missions.
#include <string>
#include <vector>

#include "skirmer/world/factories/DropItem.h"
#include "skirmer/world/objects/active_entities/ActiveEntity.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {
class Surface;
}

namespace Pellux {
namespace Scene {
class BoundingArea2;
class OBB2;
}
} // namespace Pellux

namespace Skirmer {
namespace Scene {
class SkeletonAnim;
}

namespace World {

class RewardEntity : public ActiveEntity {
public:
    // The atlas of the pots', the chest's and the crow's pictures.
    static const char* const PROPS_ATLAS;

    // atlas may be null (the images are then looked up in atlases already
    // loaded).
    RewardEntity(const char* statsId, const Vec2& position, float radius, const char* animationFile,
                 const char* soundId, int countMin, int countMax, int valueMin, int valueMax,
                 const char* atlas = nullptr);
    ~RewardEntity() override;

    Scene::RenderObject* GetRenderObject() override;
    Scene::CollisionObject* GetCollisionObject() override { return m_collision; }
    void Update(float dt) override;
    virtual void Draw(Zelk::Surface& target);
    // False once broken; otherwise the collision circle in the world.
    virtual bool GetHitArea(Pellux::Scene::BoundingArea2& out);
    // One blow is enough.
    void Hit() { Break(); }
    // The hero's blow: breaks the target when it is an unbroken reward
    // entity whose collision shape the blow's area reaches.
    static void Strike(ActiveEntity* target, const Pellux::Scene::OBB2& blow);

    void SetPosition(const Vec2& position);
    bool IsBroken() const { return m_broken; }
    bool IsAnimated() const { return m_animated; }
    const std::vector<Zelk::SmartPtr<World::DropItem>>& GetDrops() const { return m_drops; }
    const std::string& GetSoundId() const { return m_soundId; }
    // The range the number of coins was drawn from.
    int GetLootCountMin() const { return m_countMin; }
    int GetLootCountMax() const { return m_countMax; }
    Scene::SkeletonAnim* GetBody() const { return m_body; }

    // Restarts the random sequence of loot counts, values and idle phases
    // (tests).
    static void SeedRandom(unsigned seed);
    static double Random();

protected:
    virtual void Break();

private:
    void PrepareDrops();

    Scene::SkeletonAnim* m_body = nullptr;
    Scene::CollisionObject* m_collision = nullptr;
    bool m_animated = false;
    bool m_broken = false;
    std::vector<Zelk::SmartPtr<World::DropItem>> m_drops;
    int m_countMin, m_countMax, m_valueMin, m_valueMax;
    std::string m_soundId;
    std::string m_statsId;
};

} // namespace World
} // namespace Skirmer
