/*
 * Fills the shared records from the loader, one counted track after another, and composes the rest
 * pose from the first keys.
 */
#include "anime_studio/BaseData.h"

#include "anime_studio/Loader.h"

namespace AnimeStudio {

template <class Key>
bool ReadTrack(Loader& loader, uint32_t recordSize, std::vector<Key>& keys)
{
    const uint32_t count = loader.ReadU32();
    // A corrupt count fails here, before reserve could ask for a huge block.
    if (!loader.CanHold(count, recordSize)) return false;
    keys.reserve(count);
    for (uint32_t i = 0; i < count && loader.IsOk(); ++i) keys.emplace_back(loader);
    return loader.IsOk();
}

// The template's body is visible only in this file, so a key type read from elsewhere needs its
// own line here.
template bool ReadTrack(Loader&, uint32_t, std::vector<FlipKey>&);
template bool ReadTrack(Loader&, uint32_t, std::vector<SwitchKey>&);

namespace {

template <class Key>
bool ReadTransformTrack(Loader& loader, uint32_t recordSize, std::vector<Key>& keys)
{
    if (!ReadTrack(loader, recordSize, keys)) return false;
    // A lone key with the default value means no movement of this kind.
    if (keys.size() == 1 && keys[0].IsDefault()) keys.clear();
    return true;
}

} // namespace

bool BaseData::Load(Loader& loader)
{
    // The order is the file's layout; the first failure stops the rest.
    return ReadTransformTrack(loader, TRANSLATION_RECORD_SIZE, m_translationKeys) &&
           ReadTransformTrack(loader, ROTATION_RECORD_SIZE, m_rotationKeys) &&
           ReadTransformTrack(loader, SCALE_RECORD_SIZE, m_scaleKeys);
}

void BaseData::ComputeBindMatrix(Matrix4& out, const Matrix4& parent) const
{
    // The parent is not read after this copy, so out may be the same matrix.
    out = parent;
    if (!m_translationKeys.empty()) {
        out *= Matrix4::Translation(m_translationKeys[0].value.x, m_translationKeys[0].value.y);
    }
    if (!m_rotationKeys.empty()) out *= Matrix4::RotationZ(m_rotationKeys[0].value);
}

} // namespace AnimeStudio
