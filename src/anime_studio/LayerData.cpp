#include "anime_studio/LayerData.h"

#include "anime_studio/AnimationData.h"
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/Loader.h"

namespace AnimeStudio {

LayerData::LayerData() : m_layerType(TYPE_LAYER) {}

LayerData::LayerData(int32_t type) : m_layerType(type) {}

LayerData::~LayerData() {}

Zelk::SmartPtr<LayerData> LayerData::Create(uint32_t typeCode)
{
    if (typeCode == static_cast<uint32_t>(TYPE_SWITCH)) return new LayerSwitchData();
    return new LayerData();
}

bool LayerData::Load(Loader& loader, AnimationData& data, uint32_t depth)
{
    m_skeletonLayer = loader.ReadS32();
    m_parentBone = loader.ReadS32();
    m_additive = loader.ReadU32();
    m_origin.x = loader.ReadF32() * AnimeBridge::s_globalScale.x;
    m_origin.y = loader.ReadF32() * AnimeBridge::s_globalScale.y;
    Zelk::NarrowString imageName = loader.ReadString();
    if (!loader.IsOk()) return false;
    if (!imageName.empty()) SetImageName(imageName);

    if (!BaseData::Load(loader) || !ReadTrack(loader, FLIP_RECORD_SIZE, m_flipKeys)) return false;

    const uint32_t boneCount = loader.ReadU32();
    if (!loader.CanHold(boneCount, BONE_RECORD_MIN_SIZE)) return false;
    m_bones.reserve(boneCount);
    for (uint32_t i = 0; i < boneCount; ++i) {
        Zelk::SmartPtr<BoneData> bone = new BoneData();
        if (!bone->Load(loader)) return false;
        m_bones.push_back(bone);
    }
    if (!LinkBones()) return false;

    const uint32_t childCount = loader.ReadU32();
    if (!loader.CanHold(childCount, LAYER_ENTRY_MIN_SIZE)) return false;
    if (childCount > 0 && depth + 1 >= MAX_LAYER_DEPTH) return false;
    m_children.reserve(childCount);
    for (uint32_t i = 0; i < childCount; ++i) {
        Zelk::SmartPtr<LayerData> child = Create(loader.ReadU32());
        m_children.push_back(child);
        if (!loader.IsOk() || !child->Load(loader, data, depth + 1)) return false;
        // Members of a switch layer follow the switch layer's own bone.
        int32_t index = child->m_parentBone;
        if (m_layerType == TYPE_SWITCH) {
            child->m_switchMember = true;
            index = m_parentBone;
        }
        if (BoneData* bone = AttachmentBone(index, data)) bone->AttachLayer(child.Get());
    }

    // Order records hold one byte per child; the byte count is the child
    // count modulo 256, as the file format fixes it.
    const uint8_t orderBytes = static_cast<uint8_t>(childCount);
    const uint32_t orderCount = loader.ReadU32();
    if (!loader.CanHold(orderCount, ORDER_RECORD_BASE_SIZE + orderBytes)) return false;
    m_orderKeys.reserve(orderCount);
    for (uint32_t i = 0; i < orderCount && loader.IsOk(); ++i) {
        const uint32_t frame = loader.ReadU32();
        m_orderKeys.emplace_back(loader, orderBytes, frame);
    }
    return loader.IsOk();
}

bool LayerData::LinkBones()
{
    const int32_t count = static_cast<int32_t>(m_bones.size());
    // The parent each bone was linked to, -1 for roots and unlinked bones.
    std::vector<int32_t> linked(m_bones.size(), -1);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t parent = m_bones[i]->m_parentBone;
        if (parent == -1) {
            m_rootBones.push_back(m_bones[i]);
            continue;
        }
        // An index naming no bone, or a link that would close a loop, leaves
        // the bone unlinked.
        if (parent < 0 || parent >= count) continue;
        bool loop = false;
        uint32_t steps = 0;
        for (int32_t up = parent; up != -1 && !loop; up = linked[up]) {
            loop = up == i;
            if (++steps > MAX_BONE_DEPTH) return false;
        }
        if (loop) continue;
        linked[i] = parent;
        m_bones[parent]->AddChild(m_bones[i].Get());
    }
    // Links to later bones can still have built a chain that is too deep.
    for (int32_t i = 0; i < count; ++i) {
        uint32_t steps = 0;
        for (int32_t up = linked[i]; up != -1; up = linked[up]) {
            if (++steps > MAX_BONE_DEPTH) return false;
        }
    }
    return true;
}

BoneData* LayerData::AttachmentBone(int32_t index, const AnimationData& data) const
{
    if (index < 0) return nullptr;
    const std::vector<Zelk::SmartPtr<BoneData>>* bones = &m_bones;
    if (m_bones.empty()) {
        if (m_skeletonLayer < 0 || static_cast<size_t>(m_skeletonLayer) >= data.m_layers.size()) return nullptr;
        bones = &data.m_layers[m_skeletonLayer]->m_bones;
    }
    if (static_cast<size_t>(index) >= bones->size()) return nullptr;
    return (*bones)[index].Get();
}

void LayerData::ComputeBindPose(const Matrix4& parent)
{
    for (const Zelk::SmartPtr<BoneData>& bone : m_rootBones) bone->ComputeBindPose(parent);
}

void LayerData::SetImageName(const Zelk::NarrowString& name)
{
    m_imageName = name;
    if (!name.empty()) m_image = AnimeBridge::GetImage(name);
}

LayerSwitchData::LayerSwitchData() : LayerData(TYPE_SWITCH) {}

bool LayerSwitchData::Load(Loader& loader, AnimationData& data, uint32_t depth)
{
    return LayerData::Load(loader, data, depth) && ReadTrack(loader, SWITCH_RECORD_SIZE, m_switchKeys);
}

} // namespace AnimeStudio
