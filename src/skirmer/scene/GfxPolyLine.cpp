/*
 * Keeps a chain of points with two parallel lists beside it: entry i of the segments and lengths
 * belongs to the stretch from point i to point i + 1. Edits touch just the entries next to the
 * changed point, and n points go with n - 1 segments.
 */
#include "skirmer/scene/GfxPolyLine.h"

#include <algorithm>
#include <cmath>

#include "skirmer/scene/Renderer.h"

namespace Skirmer {
namespace Scene {

namespace {

const float EPSILON = 1.1920929e-7f;

float Length(const RenderObject::Vec2& v)
{
    const float squared = v.x * v.x + v.y * v.y;
    return squared > 0.0f ? std::sqrt(squared) : 0.0f;
}

} // namespace

GfxPolyLine::GfxPolyLine(const Zelk::Color& color, uint32_t layer, bool depthSorted)
    : GfxPrimitive(color, layer, depthSorted)
{
    m_box.m_min = Vec2(0, 0);
    m_box.m_max = Vec2(0, 0);
    // This first point lets SetPosition write index 0 unchecked, and RemoveFirstPoint never takes
    // the last one. The box must be set before, as Grow extends it.
    AddPoint(Vec2(0, 0));
}

void GfxPolyLine::Grow(const Vec2& p)
{
    m_box.m_min = Vec2(std::min(m_box.m_min.x, p.x), std::min(m_box.m_min.y, p.y));
    m_box.m_max = Vec2(std::max(m_box.m_max.x, p.x), std::max(m_box.m_max.y, p.y));
}

// Both end points must already hold their new values.
void GfxPolyLine::Recompute(size_t segment)
{
    m_segments[segment] = m_points[segment + 1] - m_points[segment];
    m_lengths[segment] = Length(m_segments[segment]);
}

void GfxPolyLine::AddPoint(const Vec2& point)
{
    m_points.push_back(point);
    if (m_points.size() >= 2) {
        // The slots are appended first because Recompute writes by index.
        m_segments.push_back(Vec2(0, 0));
        m_lengths.push_back(0.0f);
        Recompute(m_segments.size() - 1);
    }
    Grow(point);
}

void GfxPolyLine::SetPoint(int i, const Vec2& point)
{
    if (i < 0 || static_cast<size_t>(i) >= m_points.size()) return;
    const size_t at = static_cast<size_t>(i);
    m_points[at] = point;
    // A point ends one segment and starts the next, except at the chain's ends: with 4 points,
    // changing point 3 recomputes segment 2 alone.
    if (at >= 1) Recompute(at - 1);
    if (at < m_segments.size()) Recompute(at);
    Grow(point);
}

void GfxPolyLine::SetPosition(const Vec2& position)
{
    m_points[0] = position;
    if (!m_segments.empty()) Recompute(0);
    Grow(position);
}

// For points (0, 0) and (10, 0), length 4 moves the end to (4, 0) when forward, or the start to
// (6, 0) when backward. Points further along stay put.
void GfxPolyLine::ConstrainSegment(int i, float length, bool forward)
{
    if (i < 0 || static_cast<size_t>(i) >= m_segments.size()) return;
    const size_t at = static_cast<size_t>(i);
    const float current = Length(m_segments[at]);
    // Dividing by a length near zero would give a meaningless direction, so it becomes zero.
    const Vec2 direction = current > EPSILON ? m_segments[at] * (1.0f / current) : Vec2(0, 0);
    m_segments[at] = direction * length;
    m_lengths[at] = length;
    if (forward) {
        m_points[at + 1] = m_points[at] + m_segments[at];
        if (at + 1 < m_segments.size()) m_segments[at + 1] = m_points[at + 2] - m_points[at + 1];
    } else {
        m_points[at] = m_points[at + 1] - m_segments[at];
        if (at > 0) m_segments[at - 1] = m_points[at] - m_points[at - 1];
    }
    Grow(m_points[at + 1]);
}

void GfxPolyLine::RemoveFirstPoint()
{
    if (m_points.size() < 2) return;
    m_points.erase(m_points.begin());
    // Erasing the front of all three lists keeps them parallel; every index moves down by one.
    m_segments.erase(m_segments.begin());
    m_lengths.erase(m_lengths.begin());
}

void GfxPolyLine::Draw(Zelk::Surface& target)
{
    for (size_t i = 0; i + 1 < m_points.size(); ++i) Renderer::DrawLine(target, m_points[i], m_points[i + 1], m_color);
}

} // namespace Scene
} // namespace Skirmer
