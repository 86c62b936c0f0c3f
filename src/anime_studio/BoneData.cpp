#include "anime_studio/BoneData.h"

#include "anime_studio/LayerData.h"
#include "anime_studio/Loader.h"

namespace AnimeStudio {

namespace {

// Single precision pi: its sine is about -8.742278e-8 and its cosine -1, and
// the stored bind matrices carry those residues.
const float SINGLE_PI = 3.14159274f;

} // namespace

BoneData::BoneData() {}

BoneData::~BoneData() {}

bool BoneData::Load(Loader& loader)
{
    m_parentBone = loader.ReadS32();
    return BaseData::Load(loader);
}

void BoneData::ComputeBindPose(const Matrix4& parent)
{
    ComputeBindMatrix(m_bindMatrix, parent);
    for (const Zelk::SmartPtr<BoneData>& child : m_childBones) child->ComputeBindPose(m_bindMatrix);
    m_bindMatrix *= Matrix4::RotationZ(SINGLE_PI);
    m_bindMatrix[1] = -m_bindMatrix[1];
    m_bindMatrix[4] = -m_bindMatrix[4];
}

void BoneData::AddChild(BoneData* bone)
{
    m_childBones.push_back(bone);
}

void BoneData::AttachLayer(LayerData* layer)
{
    layer->m_boneBinding = this;
    m_attachedLayers.push_back(layer);
}

} // namespace AnimeStudio
