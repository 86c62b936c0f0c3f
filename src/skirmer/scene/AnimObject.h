#pragma once
// The base of every render object that moves or animates after it was
// placed: a local box (its extent relative to the position) and the world
// box that follows it, a height above the ground with its screen offset, and
// an Update hook its owner calls once per frame.
//
// The stored position is the drawn one: its y includes the screen offset of
// the height, so the ground point is (x, y - screen offset). Depth-sorted
// objects sort by that ground y.
#include "pellux/math/Vector3.h"
#include "skirmer/scene/RenderObject.h"

namespace Skirmer {
namespace Scene {

class AnimObject : public RenderObject {
public:
    typedef Pellux::Math::Vector3<float> Vec3;

    // Batch key 0; both boxes the point at the position; height 0.
    AnimObject(const Vec2& position, uint32_t layer, bool depthSorted);
    ~AnimObject() override;

    Pellux::Scene::AABB2* GetBoundingArea() override { return &m_worldBox; }
    Pellux::Scene::AABB2* GetLocalBoundingArea() override { return &m_localBox; }
    void Draw(Zelk::Surface& target) override = 0;
    // The ground y when depth-sorted, else 0.
    float GetDepth() override;
    virtual void Update(float dt) = 0;
    // Back on the ground: height and screen offset 0.
    virtual void SetPosition(const Vec2& position);

    // (x, y, height): drawn height offset applied through the global camera.
    void SetPosition3(const Vec3& position);
    // Lifts or lowers the object, keeping its ground point.
    void SetHeight(float height);
    // The ground point and the height.
    Vec3 GetPosition3() const;
    float GetHeight() const { return m_height; }
    float GetScreenOffset() const { return m_screenOffset; }

    // World box := local box moved to the position.
    void UpdateBounds();

protected:
    Pellux::Scene::AABB2 m_worldBox;
    Pellux::Scene::AABB2 m_localBox;
    float m_height = 0.0f;
    float m_screenOffset = 0.0f;
};

} // namespace Scene
} // namespace Skirmer
