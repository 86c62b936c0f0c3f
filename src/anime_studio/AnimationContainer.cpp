/*
 * Couples one loaded AnimationData with the instances that play it. The creation methods all end
 * in CreateAnimationRange, which hands out an instance that already has its layers and its first
 * pose.
 */
#include "anime_studio/AnimationContainer.h"

#include "anime_studio/Loader.h"

namespace AnimeStudio {

Zelk::SmartPtr<AnimationContainer> AnimationContainer::Load(const Zelk::NarrowString& path)
{
    Zelk::SmartPtr<AnimationContainer> container = new AnimationContainer();
    // The result can be ignored because a failed load leaves the data cleared.
    container->m_data.Load(path);
    return container;
}

Zelk::SmartPtr<AnimationContainer> AnimationContainer::Load(Loader& loader)
{
    Zelk::SmartPtr<AnimationContainer> container = new AnimationContainer();
    container->m_data.Load(loader);
    return container;
}

Zelk::SmartPtr<Animation> AnimationContainer::CreateAnimation()
{
    // In an empty container the range is 1 to 0, but the frame time is 0 as well, so start, end
    // and duration are all 0.
    return CreateAnimationRange(1, m_data.m_frameCount);
}

Zelk::SmartPtr<Animation> AnimationContainer::CreateAnimationRange(uint32_t startFrame, uint32_t endFrame)
{
    Zelk::SmartPtr<Animation> animation = new Animation(this, startFrame, endFrame);
    // Init must come first, since Restart resets and evaluates the layers it builds.
    animation->Init();
    animation->Restart(false);
    return animation;
}

Zelk::SmartPtr<Animation> AnimationContainer::CreateAnimationForMarker(uint32_t hash)
{
    const MarkerRange* range = m_data.FindMarker(hash);
    if (!range) return Zelk::SmartPtr<Animation>();
    return CreateAnimationRange(range->start, range->end);
}

std::pair<uint32_t, uint32_t> AnimationContainer::FindMarker(uint32_t hash) const
{
    const MarkerRange* range = m_data.FindMarker(hash);
    return range ? std::make_pair(range->start, range->end) : std::make_pair(0u, 0u);
}

void AnimationContainer::ReplaceImageSuffix(const Zelk::NarrowString& from, const Zelk::NarrowString& to)
{
    m_data.ReplaceImageSuffix(from, to);
}

void AnimationContainer::ReplaceImagePrefix(const Zelk::NarrowString& from, const Zelk::NarrowString& to)
{
    m_data.ReplaceImagePrefix(from, to);
}

} // namespace AnimeStudio
