#pragma once
// The shared, read-only records of a loaded animation. BaseData holds what
// bones and layers share: the three transform tracks and two indices.
#include <cstdint>
#include <vector>

#include "anime_studio/Keys.h"
#include "anime_studio/Matrix4.h"
#include "zelk/base/RefCounter.h"

namespace AnimeStudio {

class Loader;

class BaseData : public Zelk::RefCounter {
public:
    // Reads the translation, rotation and scale tracks, in that order. A
    // track of exactly one key with the default value (translation (0, 0),
    // angle 0, scale (1, 1)) is stored empty. False when the input fails.
    bool Load(Loader& loader);

    // out = parent x T(first translation) x Rz(first rotation); an empty
    // track leaves its factor out. Scale and interpolation play no part.
    void ComputeBindMatrix(Matrix4& out, const Matrix4& parent) const;

    // Layers: index among the top-level layers whose bones serve this
    // layer's children when it has none of its own. -1 for bones.
    int32_t m_skeletonLayer = -1;
    // Bones: parent in the layer's bone list. Layers: the bone the layer is
    // attached to. -1 for none.
    int32_t m_parentBone = -1;
    std::vector<TranslationKey> m_translationKeys;
    std::vector<RotationKey> m_rotationKeys;
    std::vector<ScaleKey> m_scaleKeys;
};

// Reads a u32 count and that many records; the count is checked against the
// bytes left before anything is reserved. False when the input fails.
template <class Key>
bool ReadTrack(Loader& loader, uint32_t recordSize, std::vector<Key>& keys);

} // namespace AnimeStudio
