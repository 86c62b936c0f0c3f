#pragma once
// A bone of a playing skeleton: it evaluates its tracks against its parent's
// world matrix and hands the result to its children: first its child bones,
// then the layers bound to it.
#include <vector>

#include "anime_studio/Base.h"
#include "anime_studio/BoneData.h"

namespace AnimeStudio {

class Layer;

class Bone : public Base {
public:
    Bone(Animation* owner, BoneData* data) : Base(owner, data) {}

    // Builds the subtree once: child bones, then every instance among
    // siblings (the layers of the layer that owns the skeleton) whose record
    // is bound to this bone; then resets.
    void Build(const std::vector<Zelk::SmartPtr<Layer>>& siblings);

    // Resets this bone and every child, bound layers included.
    void Reset() override;
    // Transform, position, own scale, then every child with a copy.
    void Update(Matrix4 matrix, uint32_t flags) override;
    // Translation, then the axes normalised to unit length (a bone inherits
    // neither scale nor mirroring), then rotation.
    void ApplyTransform(Matrix4& matrix) override;

    const std::vector<Zelk::SmartPtr<Base>>& GetChildren() const { return m_children; }

private:
    BoneData* Data() const { return static_cast<BoneData*>(m_data); }

    std::vector<Zelk::SmartPtr<Base>> m_children;
};

} // namespace AnimeStudio
