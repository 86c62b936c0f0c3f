#include "anime_studio/Layer.h"

#include "anime_studio/Animation.h"

namespace AnimeStudio {

namespace {

// M x diag(-1, 1, -1, 1): a half turn about the vertical axis, written as
// exact sign changes of columns 0 and 2.
void MirrorX(Matrix4& m)
{
    for (int row = 0; row < 4; ++row) {
        m[4 * row] = -m[4 * row];
        m[4 * row + 2] = -m[4 * row + 2];
    }
}

Matrix4 WithoutTranslation(Matrix4 m)
{
    m[3] = m[7] = m[11] = 0.0f;
    return m;
}

Matrix4 Transposed(const Matrix4& m)
{
    Matrix4 t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) t[4 * r + c] = m[4 * c + r];
    }
    return t;
}

} // namespace

static_assert(sizeof(Layer) <= 128, "a layer fits two cache lines");

const std::vector<Zelk::SmartPtr<Layer>>& Layer::NoChildren()
{
    static const std::vector<Zelk::SmartPtr<Layer>> none;
    return none;
}

const std::vector<Zelk::SmartPtr<Bone>>& Layer::NoBones()
{
    static const std::vector<Zelk::SmartPtr<Bone>> none;
    return none;
}

Layer::Tree& Layer::OwnTree()
{
    if (!m_tree) m_tree.reset(new Tree());
    return *m_tree;
}

void Layer::Init()
{
    for (const Zelk::SmartPtr<LayerData>& record : GetData()->m_children) {
        Zelk::SmartPtr<Layer> child;
        if (record->m_layerType == LayerData::TYPE_SWITCH) {
            child = new LayerSwitch(m_owner, static_cast<LayerSwitchData*>(record.Get()));
        } else if (!record->m_switchMember) {
            child = new Layer(m_owner, record.Get());
        } else {
            continue;
        }
        child->Init();
        OwnTree().children.push_back(child);
    }
    for (const Zelk::SmartPtr<BoneData>& record : GetData()->m_rootBones) {
        Zelk::SmartPtr<Bone> bone = new Bone(m_owner, record.Get());
        bone->Build(GetChildren());
        OwnTree().bones.push_back(bone);
    }
    m_pivot = ToPixels(GetData()->m_origin.x, GetData()->m_origin.y);
    if (GetData()->m_image) UpdatePivot();
    Reset();
}

void Layer::Reset()
{
    Base::Reset();
    m_flip.Reset(GetData()->m_flipKeys);
    for (const Zelk::SmartPtr<Bone>& bone : GetBones()) bone->Reset();
}

void Layer::UpdatePivot()
{
    Zelk::Surface* image = GetData()->m_image.Get();
    m_pivot.x = m_pivot.x + static_cast<float>(image->GetWidth() / 2);
    m_pivot.y = static_cast<float>(image->GetHeight() / 2) - m_pivot.y;
    m_cachedImage = image;
}

void Layer::ApplyTransform(Matrix4& matrix)
{
    Base::ApplyTransform(matrix);
    ScaleKey::Value scale;
    if (m_scale.Evaluate(m_data->m_scaleKeys, Now(), scale)) matrix *= Matrix4::Scaling(scale.x, scale.y);
}

void Layer::Update(Matrix4 matrix, uint32_t flags)
{
    LayerData& data = *GetData();
    if (!data.m_orderKeys.empty()) m_orderKey = FindOrderKey(data.m_orderKeys, m_owner->GetCurrentFrame());
    if (!data.m_flipKeys.empty()) {
        m_flip.Advance(data.m_flipKeys, Now());
    }
    const bool flipped = IsFlipped();
    const bool hasImage = !data.m_image.IsNull();
    if (flipped && !hasImage) {
        MirrorX(matrix);
        flags ^= MIRROR_PARITY;
    }

    if (!data.m_boneBinding) {
        ApplyTransform(matrix);
    } else {
        // The pose relative to the bind pose: the bone's world matrix, the
        // bind rotation, the offset of the layer from the bind position,
        // then the layer's own rotation and scale.
        Matrix4 local;
        ApplyTransform(local);
        const Matrix4& bind = data.m_boneBinding->m_bindMatrix;
        const float dx = bind[3] - local[3];
        const float dy = bind[7] - local[7];
        matrix *= WithoutTranslation(bind);
        matrix *= Matrix4::Translation(dx, dy);
        matrix *= WithoutTranslation(local);
    }
    SetPositionFromMatrix(matrix);

    if (hasImage) {
        if (data.m_image != m_cachedImage) {
            // The image changed (names replaced): the pivot follows its size.
            m_pivot = ToPixels(data.m_origin.x, data.m_origin.y);
            UpdatePivot();
        }
        if (data.m_boneBinding) {
            matrix = Transposed(matrix);
            // x Rz(pi): columns 0 and 1 change sign.
            for (int row = 0; row < 4; ++row) {
                matrix[4 * row] = -matrix[4 * row];
                matrix[4 * row + 1] = -matrix[4 * row + 1];
            }
            if (flags & MIRROR_PARITY) {
                matrix[1] = -matrix[1];
                matrix[4] = -matrix[4];
            }
            if (flipped) MirrorX(matrix);
        }
        m_drawMatrix[0] = matrix[0];
        m_drawMatrix[1] = matrix[1];
        m_drawMatrix[2] = matrix[4];
        m_drawMatrix[3] = matrix[5];
    }
    for (const Zelk::SmartPtr<Bone>& bone : GetBones()) bone->Update(matrix, flags);
}

void Layer::ChangeSlot(uint64_t from, uint64_t to)
{
    for (const Zelk::SmartPtr<Layer>& child : GetChildren()) child->ChangeSlot(from, to);
}

void LayerSwitch::Init()
{
    for (const Zelk::SmartPtr<LayerData>& record : GetData()->m_children) {
        Zelk::SmartPtr<Layer> member = new Layer(m_owner, record.Get());
        member->Init();
        m_members.push_back(member);
    }
    Reset();
}

void LayerSwitch::Select(int32_t index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_members.size()) m_selected = m_members[index].Get();
}

void LayerSwitch::Reset()
{
    for (const Zelk::SmartPtr<Layer>& member : m_members) member->Reset();
    m_switch.Reset(SwitchData()->m_switchKeys);
    if (const SwitchKey* first = m_switch.Current(SwitchData()->m_switchKeys)) Select(first->child);
}

void LayerSwitch::Update(Matrix4 matrix, uint32_t flags)
{
    m_switch.Advance(SwitchData()->m_switchKeys, Now(), [this](const SwitchKey& key) { Select(key.child); });
    if (m_selected) m_selected->Update(matrix, flags);
}

void LayerSwitch::ChangeSlot(uint64_t from, uint64_t to)
{
    for (const Zelk::SmartPtr<Layer>& member : m_members) member->ChangeSlot(from, to);
    const std::vector<SwitchKey>& keys = SwitchData()->m_switchKeys;
    // Without keys nothing is ever chosen; a first key naming a member
    // chooses afresh at every restart.
    if (keys.empty()) return;
    const int32_t first = keys.front().child;
    if (first >= 0 && static_cast<size_t>(first) < m_members.size()) return;
    Layer* restored = nullptr;
    bool saved = false;
    for (std::pair<uint64_t, Layer*>& choice : m_slotChoices) {
        if (choice.first == from) {
            choice.second = m_selected;
            saved = true;
        } else if (choice.first == to) {
            restored = choice.second;
        }
    }
    if (!saved) m_slotChoices.emplace_back(from, m_selected);
    m_selected = restored;
}

} // namespace AnimeStudio
