#pragma once
// An animation file loaded once, played by many instances. Instances point to
// the container without a reference, so whoever makes them keeps it alive.
#include <cstdint>
#include <utility>

#include "anime_studio/AnimationData.h"
#include "anime_studio/Animation.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace AnimeStudio {

class Loader;

class AnimationContainer : public Zelk::RefCounter {
public:
    // Never null; a file that cannot be read gives an empty container.
    static Zelk::SmartPtr<AnimationContainer> Load(const Zelk::NarrowString& path);
    static Zelk::SmartPtr<AnimationContainer> Load(Loader& loader);

    // Frames 1 to the frame count.
    Zelk::SmartPtr<Animation> CreateAnimation();
    Zelk::SmartPtr<Animation> CreateAnimationRange(uint32_t startFrame, uint32_t endFrame);
    // Null when the file has no marker of that name hash.
    Zelk::SmartPtr<Animation> CreateAnimationForMarker(uint32_t hash);
    // (start, end) of the marker; (0, 0) when there is none.
    std::pair<uint32_t, uint32_t> FindMarker(uint32_t hash) const;
    uint32_t GetFrameCount() const { return m_data.m_frameCount; }

    // Image-name replacements for every instance at once (AnimationData).
    void ReplaceImageSuffix(const Zelk::NarrowString& from, const Zelk::NarrowString& to);
    void ReplaceImagePrefix(const Zelk::NarrowString& from, const Zelk::NarrowString& to);

    AnimationData m_data;
};

} // namespace AnimeStudio
