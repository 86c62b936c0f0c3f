#pragma once
// A breakable pot: one blow releases its coins and lets the player walk over
// the shards; it then shows its wreck, and once broken and out of view for
// more than 2 s it is removed. An unbroken pot out of view just pauses.
#include "skirmer/world/objects/static_entities/RewardEntity.h"

namespace Skirmer {
namespace World {

class DestructibleEntity : public RewardEntity {
public:
    static const float OFF_SCREEN_LIMIT;

    DestructibleEntity(const Vec2& position, float radius, const char* animationFile, const char* soundId,
                       int countMin, int countMax, int valueMin, int valueMax, const char* atlas = PROPS_ATLAS);

    void Update(float dt) override;
    bool IsWrecked() const { return m_wrecked; }

protected:
    void Break() override;
    virtual void Wreck();

private:
    float m_offScreenTime = 0;
    bool m_wrecked = false;
};

} // namespace World
} // namespace Skirmer
