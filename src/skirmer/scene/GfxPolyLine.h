#pragma once
// Vector-drawn render objects. GfxPolyLine draws a chain of points as
// one-pixel lines in one colour and keeps the vector and length of every
// segment, with what a body following its head needs: move the last point,
// shorten the first segment along its direction, drop the first point,
// append a point (the snake critter's trail).
#include <vector>

#include "skirmer/scene/RenderObject.h"
#include "zelk/graphics/Color.h"

namespace Skirmer {
namespace Scene {

class GfxPrimitive : public RenderObject {
public:
    GfxPrimitive(const Zelk::Color& color, uint32_t layer, bool depthSorted)
        : RenderObject(Vec2(0, 0), layer, 0, depthSorted), m_color(color)
    {
    }

    virtual void SetPosition(const Vec2& position) = 0;

    Zelk::Color m_color;
};

class GfxPolyLine : public GfxPrimitive {
public:
    // One point at (0, 0); batch key 0.
    GfxPolyLine(const Zelk::Color& color, uint32_t layer, bool depthSorted);

    // The box holds every point ever set or added; it never shrinks.
    Pellux::Scene::AABB2* GetBoundingArea() override { return &m_box; }
    void Draw(Zelk::Surface& target) override;
    float GetDepth() override { return 0.0f; }
    // Moves the first point; the render object's own position stays.
    void SetPosition(const Vec2& position) override;

    void AddPoint(const Vec2& point);
    void SetPoint(int i, const Vec2& point);
    // Gives segment i the length along its direction, moving its end point
    // (forward) or its start point (backward). A zero-length segment has no
    // direction: the moved point lands on its neighbour.
    void ConstrainSegment(int i, float length, bool forward);
    float GetSegmentLength(int i) const { return m_lengths[static_cast<size_t>(i)]; }
    // Drops the first point when there are at least two.
    void RemoveFirstPoint();

    const std::vector<Vec2>& GetPoints() const { return m_points; }
    const std::vector<Vec2>& GetSegments() const { return m_segments; }

private:
    void Grow(const Vec2& point);
    void Recompute(size_t segment);

    Pellux::Scene::AABB2 m_box;
    std::vector<Vec2> m_points;
    std::vector<Vec2> m_segments;
    std::vector<float> m_lengths;
};

} // namespace Scene
} // namespace Skirmer
