#pragma once
// A bone of a layer's skeleton: its tracks, its bind matrix, its child bones
// and the layers whose transform follows it.
#include <vector>

#include "anime_studio/BaseData.h"
#include "anime_studio/Matrix4.h"

namespace AnimeStudio {

class LayerData;

class BoneData : public BaseData {
public:
    BoneData();
    ~BoneData() override;

    // Reads the parent bone index (s32), then the tracks.
    bool Load(Loader& loader);

    // Bind pose of this bone and, below it, of its child bones: the bind
    // matrix M = ComputeBindMatrix(parent) is what the children build on;
    // the stored matrix is then M x Rz(pi) with the two off-diagonal elements
    // (0,1) and (1,0) negated. The instances combine the stored matrix with
    // the animated pose, and art is made against exactly this form.
    void ComputeBindPose(const Matrix4& parent);

    void AddChild(BoneData* bone);
    // Binds the layer to this bone and appends it to the attached layers.
    void AttachLayer(LayerData* layer);

    Matrix4 m_bindMatrix;
    std::vector<Zelk::SmartPtr<BoneData>> m_childBones;
    // Layers whose transform follows this bone (also owned by their parent).
    std::vector<Zelk::SmartPtr<LayerData>> m_attachedLayers;
};

// The size of the smallest bone record: parent index and three empty tracks.
const uint32_t BONE_RECORD_MIN_SIZE = 16;

} // namespace AnimeStudio
