#pragma once
// One skeletal animation file (.anm) in the scene. The file's named markers
// (frame ranges) are the object's animations: a name is hashed, the hash
// picks the marker, and one playing instance, made at Load, plays whichever
// marker is asked for, from its start, as a fresh instance of that marker
// would; so play allocates nothing and a crowd of objects keeps one small
// pose each. After Load the whole file plays in a loop until a marker is
// played.
#include <cstdint>
#include <string>

#include "skirmer/scene/AnimObject.h"
#include "zelk/base/RefCounter.h"

namespace AnimeStudio {
class Animation;
class AnimationContainer;
}

namespace Zelk {
struct Color;
}

namespace Skirmer {
namespace Scene {

class SkeletonAnim : public AnimObject {
public:
    SkeletonAnim(const Vec2& position, uint32_t layer, bool depthSorted);
    ~SkeletonAnim() override;

    // The animation runtime's hash of a name (djb2 over signed bytes).
    static uint32_t Hash(const char* name);

    // Loads anmPath into a container of this object's own; atlasPath, when
    // given, goes to the runtime's atlas cache (and the asset dictionary).
    // True when the object holds a container afterwards.
    bool Load(const char* anmPath, const char* atlasPath);
    // The same over a container that others may share. ReplaceImage then
    // loads a private copy first, so it still changes this object only.
    bool Load(const Zelk::SmartPtr<AnimeStudio::AnimationContainer>& container, const char* anmPath);

    // Restarts the marker's animation (even when it is the one playing);
    // false, with the current animation going on, for an unknown marker.
    bool PlayAnimation(const char* name, bool loop);
    bool PlayAnimationByHash(uint32_t hash, bool loop);
    // Whether the marker exists; playing it later allocates nothing either way.
    bool PrepareAnimation(const char* name);
    // True without an animation or once its time reached its end.
    bool IsFinished() const;
    // (time - start) / duration; 1 without an animation, for a duration not
    // above 0 or a quotient above 1; a negative quotient as it is.
    float GetProgress() const;
    // time := start + t x duration, unclamped; nothing without a duration.
    void SetProgress(float t);
    Zelk::SmartPtr<AnimeStudio::Animation>* GetAnimationHandle() { return &m_animation; }
    AnimeStudio::Animation* GetAnimation() const { return m_animation.Get(); }
    AnimeStudio::AnimationContainer* GetContainer() const { return m_container.Get(); }
    uint32_t GetCurrentHash() const { return m_currentHash; }
    // Image names ending in from end in to instead, in this object's file only.
    void ReplaceImage(const char* from, const char* to);
    // Draws at position instead of the object's own (screen-space users).
    void RenderAt(Zelk::Surface& target, const Vec2& position);
    // The colour must outlive its use; null draws untinted.
    void SetTint(const Zelk::Color* tint) { m_tint = tint; }
    const Zelk::Color* GetTint() const { return m_tint; }

    void Draw(Zelk::Surface& target) override;
    void Update(float dt) override;

private:
    void StartFullRange();
    void RefreshBounds();

    Zelk::SmartPtr<AnimeStudio::AnimationContainer> m_container;
    Zelk::SmartPtr<AnimeStudio::Animation> m_animation;
    uint32_t m_currentHash = 0;
    const Zelk::Color* m_tint = nullptr;
    bool m_sharedContainer = false;
    std::string m_path; // where a private copy comes from
};

} // namespace Scene
} // namespace Skirmer
