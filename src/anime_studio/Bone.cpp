/*
 * Runs a tree of bones in which each bone drives its child bones and the layers attached to it.
 * Build must come first, with the sibling layers already created; Update then passes each child
 * its own copy of the matrix.
 */
#include "anime_studio/Bone.h"

#include <cmath>

#include "anime_studio/Layer.h"

namespace AnimeStudio {

void Bone::Build(const std::vector<Zelk::SmartPtr<Layer>>& siblings)
{
    for (const Zelk::SmartPtr<BoneData>& record : Data()->m_childBones) {
        Zelk::SmartPtr<Bone> child = new Bone(m_owner, record.Get());
        child->Build(siblings);
        m_children.push_back(child.Get());
    }
    for (const Zelk::SmartPtr<LayerData>& record : Data()->m_attachedLayers) {
        for (const Zelk::SmartPtr<Layer>& layer : siblings) {
            // Matched by record identity, not by name or index.
            if (layer->GetData() == record.Get()) m_children.push_back(layer.Get());
        }
    }
    Reset();
}

void Bone::Reset()
{
    Base::Reset();
    for (const Zelk::SmartPtr<Base>& child : m_children) child->Reset();
}

void Bone::ApplyTransform(Matrix4& matrix)
{
    TranslationKey::Value move;
    if (m_translation.Evaluate(m_data->m_translationKeys, Now(), move))
        matrix *= Matrix4::Translation(move.x, move.y);

    // Inherited scale is divided out after the move, so a parent scaled by 2 doubles this bone's
    // offset but not its size. A negative determinant means a mirrored parent; negating x removes
    // the mirroring.
    const float* m = matrix.m;
    const float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                      m[2] * (m[4] * m[9] - m[5] * m[8]);
    float lx = std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]);
    const float ly = std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9]);
    if (det < 0.0f) lx = -lx;
    if (lx != 1.0f || ly != 1.0f) {
        // An axis squashed to nothing stays so rather than becoming infinite.
        matrix *= Matrix4::Scaling(lx != 0.0f ? 1.0f / lx : 1.0f, ly != 0.0f ? 1.0f / ly : 1.0f);
    }

    RotationKey::Value angle;
    if (m_rotation.Evaluate(m_data->m_rotationKeys, Now(), angle)) matrix *= Matrix4::RotationZ(angle);
}

void Bone::Update(Matrix4 matrix, uint32_t flags)
{
    ApplyTransform(matrix);
    SetPositionFromMatrix(matrix);
    ScaleKey::Value scale;
    // The bone's own scale is for its children: with scale 2, a child bone offset by 0.5 lands 1
    // unit away.
    if (m_scale.Evaluate(m_data->m_scaleKeys, Now(), scale) && (scale.x != 1.0f || scale.y != 1.0f)) {
        matrix *= Matrix4::Scaling(scale.x, scale.y);
    }
    for (const Zelk::SmartPtr<Base>& child : m_children) child->Update(matrix, flags);
}

} // namespace AnimeStudio
