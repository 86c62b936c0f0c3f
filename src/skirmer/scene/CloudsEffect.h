#pragma once
// Cloud cover: cloud images drift slowly across the level, each with its
// shadow on the ground below. The shadow stands where the cloud is placed;
// the cloud is drawn higher up the screen by the camera's projection of its
// height, so the two part as under the isometric view. A cloud whose image
// and shadow have both left the area drifts back in from the side it left.
#include <vector>

#include "pellux/scene/AABB2.h"
#include "skirmer/scene/Effect.h"

namespace Skirmer {
namespace Scene {

class Sprite;

class CloudsEffect : public Effect {
public:
    static const int SLOT_COUNT = 4;

    struct Cloud {
        Vec2 velocity; // world units per second, shared by cloud and shadow
        Vec2 cloudPosition;
        Vec2 shadowPosition;
        float height = 0.0f; // above the shadow, world units
        int slot = 0;        // which pair of sprites
        Pellux::Scene::AABB2 cloudBox;
        Pellux::Scene::AABB2 shadowBox;
    };

    // gameScale multiplies the speeds and heights (the game's scale vector).
    // Draws come from random when given, else from a generator seeded from
    // the clock.
    CloudsEffect(const Pellux::Scene::AABB2& area, int count, const Vec2& gameScale = Vec2(1.0f, 1.0f),
                 Zelk::SmartPtr<Zelk::RNG> random = Zelk::SmartPtr<Zelk::RNG>());
    ~CloudsEffect() override;

    // Keeps the first count records (or adds zeroed ones) and places every
    // cloud afresh anywhere in the area.
    void SetCloudCount(const Pellux::Scene::AABB2& area, int count);
    void SetCloudCount(int count) { SetCloudCount(m_area, count); }

    void Update(const float& dt) override;
    // Every visible shadow, then every visible cloud.
    void Draw(Zelk::Surface& target) override;

    const std::vector<Cloud>& GetClouds() const { return m_clouds; }
    int GetCloudCount() const { return m_cloudCount; }
    Sprite* GetCloudSprite(int slot) const { return m_cloudSprites[slot]; }
    Sprite* GetShadowSprite(int slot) const { return m_shadowSprites[slot]; }

private:
    void Seed(Cloud& cloud, bool firstPlacement);
    float Between(float lo, float hi);
    // lo..hi, negated on an even draw below one half.
    float SignedBetween(float lo, float hi);

    std::vector<Cloud> m_clouds;
    Sprite* m_cloudSprites[SLOT_COUNT] = {};
    Sprite* m_shadowSprites[SLOT_COUNT] = {};
    int m_slotCount = SLOT_COUNT;
    Pellux::Scene::AABB2 m_area;
    int m_cloudCount = 0;
    float m_heightMin, m_heightMax;
    float m_speedXMin, m_speedXMax;
    float m_speedYMin, m_speedYMax;
};

} // namespace Scene
} // namespace Skirmer
