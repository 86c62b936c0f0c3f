#pragma once
// A layer of a loaded animation: its image, origin, tracks, skeleton, child
// layers and draw-order keys. Layers of type 5 are switch layers
// (LayerSwitchData), which show one of their children at a time.
#include <cstdint>
#include <vector>

#include "anime_studio/BaseData.h"
#include "anime_studio/BoneData.h"
#include "pellux/math/Vector2.h"
#include "zelk/base/NarrowString.h"
#include "zelk/graphics/surface/Surface.h"

namespace AnimeStudio {

class AnimationData;

class LayerData : public BaseData {
public:
    enum Type : int32_t { TYPE_LAYER = -1, TYPE_SWITCH = 5 };

    LayerData();
    ~LayerData() override;

    // An empty layer of the kind the file's type code names: a switch layer
    // for 5, an ordinary layer for any other code.
    static Zelk::SmartPtr<LayerData> Create(uint32_t typeCode);

    // Reads one layer record. data gives the top-level layers read so far
    // (bones of a skeleton layer serve children that name it). depth counts
    // the layers above this one. False when the input fails or the record is
    // impossible; the caller then drops the whole animation.
    virtual bool Load(Loader& loader, AnimationData& data, uint32_t depth);
    // Bind pose of the root bones, in order; child layers keep theirs.
    virtual void ComputeBindPose(const Matrix4& parent);
    // Stores the name and, when it is not empty, looks its image up through
    // the drawing bridge (null when there is none).
    virtual void SetImageName(const Zelk::NarrowString& name);

    int32_t m_layerType;
    uint32_t m_additive = 0; // 0: normal blending; any other value: additive
    std::vector<Zelk::SmartPtr<BoneData>> m_rootBones;
    std::vector<Zelk::SmartPtr<BoneData>> m_bones; // a bone's index is its position
    std::vector<Zelk::SmartPtr<LayerData>> m_children;
    Zelk::SmartPtr<Zelk::Surface> m_image;
    Zelk::NarrowString m_imageName;
    std::vector<FlipKey> m_flipKeys;
    std::vector<OrderKey> m_orderKeys;
    // Pivot relative to the image centre, canvas units, y up, global scale
    // applied.
    Pellux::Math::Vector2<float> m_origin;
    // The bone this layer follows; the bone owns the layer, not the reverse.
    BoneData* m_boneBinding = nullptr;
    bool m_switchMember = false;

protected:
    explicit LayerData(int32_t type);

private:
    // Roots (parent -1) and child lists of the bones, in bone-list order.
    bool LinkBones();
    // The bone a child with attachment index i follows; null for none.
    BoneData* AttachmentBone(int32_t index, const AnimationData& data) const;
};

class LayerSwitchData : public LayerData {
public:
    LayerSwitchData();

    // The layer record, then the switch track.
    bool Load(Loader& loader, AnimationData& data, uint32_t depth) override;

    std::vector<SwitchKey> m_switchKeys;
};

// Bounds that keep hostile files from exhausting the stack; art nests far
// less deeply.
const uint32_t MAX_LAYER_DEPTH = 32;
const uint32_t MAX_BONE_DEPTH = 64;
// The smallest layer entry: type code and a record of empty fields.
const uint32_t LAYER_ENTRY_MIN_SIZE = 53;

} // namespace AnimeStudio
