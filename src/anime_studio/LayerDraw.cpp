// Drawing a layer tree through the bridge, and the box queries.
#include <algorithm>

#include "anime_studio/AnimeBridge.h"
#include "anime_studio/Animation.h"
#include "anime_studio/Layer.h"
#include "zelk/graphics/surface/Surface.h"

namespace AnimeStudio {

namespace {

Box BoxOf(const Base::Vec2 corners[4])
{
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, corners[i].x);
        right = std::max(right, corners[i].x);
        top = std::min(top, corners[i].y);
        bottom = std::max(bottom, corners[i].y);
    }
    Box box;
    box.left = left;
    box.top = top;
    box.width = right - left;
    box.height = bottom - top;
    return box;
}

// Truncation toward zero; values no integer holds (and NaN) give 0.
int32_t ToInt(float v)
{
    return v > -2147483648.0f && v < 2147483648.0f ? static_cast<int32_t>(v) : 0;
}

// The smallest box holding both.
void Union(Box& box, const Box& layer)
{
    const float left = std::min(box.left, layer.left);
    const float top = std::min(box.top, layer.top);
    const float right = std::max(box.left + box.width, layer.left + layer.width);
    const float bottom = std::max(box.top + box.height, layer.top + layer.height);
    box.left = left;
    box.top = top;
    box.width = right - left;
    box.height = bottom - top;
}

} // namespace

void Layer::Corners(Vec2 corners[4], bool integerHalves) const
{
    const Zelk::Surface& image = *GetData()->m_image;
    const float w = static_cast<float>(image.GetWidth());
    const float h = static_cast<float>(image.GetHeight());
    const float halfW = integerHalves ? static_cast<float>(image.GetWidth() / 2) : w * 0.5f;
    const float halfH = integerHalves ? static_cast<float>(image.GetHeight() / 2) : h * 0.5f;
    const Vec2 origin(m_position.x + m_pivot.x - halfW, m_pivot.y - m_position.y - halfH);
    const Vec2 points[4] = {Vec2(0, 0), Vec2(w, 0), Vec2(w, h), Vec2(0, h)};
    const float* a = m_drawMatrix;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = points[i] - m_pivot;
        corners[i] = Vec2(origin.x + a[0] * p.x + a[1] * p.y, origin.y + a[2] * p.x + a[3] * p.y);
    }
}

void Layer::Unite(Box& box, const Box& layer, bool accumulate)
{
    if (!accumulate || box.width <= 0.0f || box.height <= 0.0f) {
        box = layer;
        return;
    }
    Union(box, layer);
}

bool Layer::Matches(const Zelk::NarrowString& name, bool exact) const
{
    const LayerData& data = *GetData();
    if (data.m_image.IsNull()) return false;
    if (name.empty()) return data.m_imageName.empty();
    if (exact) return data.m_imageName == name;
    return data.m_imageName.find(name) != Zelk::NarrowString::npos;
}

void Layer::Draw(Zelk::Surface* target, Vec2 position, const Zelk::Color* tint)
{
    const LayerData& data = *GetData();
    if (Zelk::Surface* image = data.m_image.Get()) {
        const Vec2 q(position.x + m_position.x + m_pivot.x - static_cast<float>(image->GetWidth()) * 0.5f,
                     position.y - m_position.y + m_pivot.y - static_cast<float>(image->GetHeight()) * 0.5f);
        if (data.m_additive && tint) AnimeBridge::DrawImageAdditiveColored(target, image, q, m_drawMatrix, m_pivot, *tint);
        else if (data.m_additive) AnimeBridge::DrawImageAdditive(target, image, q, m_drawMatrix, m_pivot);
        else if (tint) AnimeBridge::DrawImageColored(target, image, q, m_drawMatrix, m_pivot, *tint);
        else AnimeBridge::DrawImage(target, image, q, m_drawMatrix, m_pivot);
    }
    const std::vector<Zelk::SmartPtr<Layer>>& children = GetChildren();
    if (m_orderKey) {
        // A byte naming no child is skipped; a child may be named twice.
        for (uint8_t index : m_orderKey->children) {
            if (index < children.size()) children[index]->Draw(target, position, tint);
        }
    } else {
        for (const Zelk::SmartPtr<Layer>& child : children) child->Draw(target, position, tint);
    }
}

void Layer::GetBounds(Box& box, bool accumulate)
{
    if (GetData()->m_image) {
        Vec2 corners[4];
        Corners(corners, true);
        Unite(box, BoxOf(corners), accumulate);
    }
    for (const Zelk::SmartPtr<Layer>& child : GetChildren()) child->GetBounds(box, accumulate);
}

bool Layer::GetImageRect(Vec2* topLeft, Vec2* size, bool accumulate, const Zelk::NarrowString& name, bool exact)
{
    const bool matched = Matches(name, exact);
    if (matched) {
        Vec2 corners[4];
        Corners(corners, true);
        Box box;
        box.left = topLeft->x;
        box.top = topLeft->y;
        box.width = size->x;
        box.height = size->y;
        const Box layer = BoxOf(corners);
        // Only a negative size is empty here: a box of zero width or height
        // (a point, a line) is still united with.
        if (accumulate && size->x >= 0.0f && size->y >= 0.0f) Union(box, layer);
        else box = layer;
        *topLeft = Vec2(box.left, box.top);
        *size = Vec2(box.width, box.height);
    }
    if (accumulate) {
        for (const Zelk::SmartPtr<Layer>& child : GetChildren())
            child->GetImageRect(topLeft, size, true, "", false);
        return matched;
    }
    if (matched) return true;
    for (const Zelk::SmartPtr<Layer>& child : GetChildren()) {
        if (child->GetImageRect(topLeft, size, false, name, exact)) return true;
    }
    return false;
}

bool Layer::GetImageBox(Vec2* centre, Vec2* halfSize, float orientation[4], bool accumulate,
                        const Zelk::NarrowString& name, bool exact)
{
    const bool matched = Matches(name, exact);
    if (matched) {
        const Zelk::Surface& image = *GetData()->m_image;
        const float halfW = static_cast<float>(image.GetWidth()) * 0.5f;
        const float halfH = static_cast<float>(image.GetHeight()) * 0.5f;
        *halfSize = Vec2(halfW, halfH);
        *centre = Vec2(m_position.x - halfW + m_pivot.x, -m_position.y - halfH + m_pivot.y);
        const float* a = m_drawMatrix;
        const float m0 = orientation[0], m1 = orientation[1], m2 = orientation[2], m3 = orientation[3];
        orientation[0] = m0 * a[0] + m1 * a[1];
        orientation[1] = m0 * a[2] + m1 * a[3];
        orientation[2] = m2 * a[0] + m3 * a[1];
        orientation[3] = m2 * a[2] + m3 * a[3];
        ScaleKey::Value scale;
        if (m_scale.Evaluate(m_data->m_scaleKeys, Now(), scale)) {
            *halfSize = Vec2(halfSize->x * scale.x, halfSize->y * scale.y);
            orientation[0] /= scale.x;
            orientation[2] /= scale.x;
            orientation[1] /= scale.y;
            orientation[3] /= scale.y;
        }
    }
    if (accumulate) {
        for (const Zelk::SmartPtr<Layer>& child : GetChildren()) {
            child->GetImageBox(centre, halfSize, orientation, true, "", false);
        }
        return matched;
    }
    if (matched) return true;
    for (const Zelk::SmartPtr<Layer>& child : GetChildren()) {
        if (child->GetImageBox(centre, halfSize, orientation, false, name, exact)) return true;
    }
    return false;
}

void Layer::DrawDebug(Box& box, bool accumulate, Zelk::Surface* target)
{
    if (GetData()->m_image) {
        const Zelk::Color red(255, 0, 0, 255);
        const Zelk::Color green(0, 255, 0, 255);
        Vec2 corners[4];
        Corners(corners, true);
        for (int i = 0; i < 4; ++i) AnimeBridge::DrawLine(target, corners[i], corners[(i + 1) % 4], red);
        Unite(box, BoxOf(corners), accumulate);
        AnimeBridge::DrawRect(target, ToInt(box.left), ToInt(box.top), ToInt(box.width), ToInt(box.height), green);
    }
    for (const Zelk::SmartPtr<Layer>& child : GetChildren()) child->DrawDebug(box, accumulate, target);
}

void LayerSwitch::Draw(Zelk::Surface* target, Vec2 position, const Zelk::Color* tint)
{
    if (m_selected) m_selected->Draw(target, position, tint);
}

void LayerSwitch::DrawDebug(Box& box, bool accumulate, Zelk::Surface* target)
{
    if (m_selected) m_selected->DrawDebug(box, accumulate, target);
}

void LayerSwitch::GetBounds(Box& box, bool accumulate)
{
    if (m_selected) m_selected->GetBounds(box, accumulate);
}

bool LayerSwitch::GetImageRect(Vec2* topLeft, Vec2* size, bool accumulate, const Zelk::NarrowString& name, bool exact)
{
    return m_selected && m_selected->GetImageRect(topLeft, size, accumulate, name, exact);
}

bool LayerSwitch::GetImageBox(Vec2* centre, Vec2* halfSize, float orientation[4], bool accumulate,
                              const Zelk::NarrowString& name, bool exact)
{
    return m_selected && m_selected->GetImageBox(centre, halfSize, orientation, accumulate, name, exact);
}

} // namespace AnimeStudio
