#pragma once
// A skeletal animation placed in the world that plays once and hides, or
// loops until it is removed: the sparks of the hero's blows. It can be
// played again any number of times.
#include "skirmer/world/objects/active_entities/ActiveEntity.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {
namespace Scene {
class SkeletonAnim;
}
namespace World {

class VisualEffect : public ActiveEntity {
public:
    // The animation name must outlive the effect (a constant). The body is
    // hidden until Play.
    VisualEffect(const char* file, const char* atlas, const char* animation, const Vec2& position, int layer,
                 bool depthSorted, bool once);
    ~VisualEffect() override;

    Scene::RenderObject* GetRenderObject() override;
    Scene::SkeletonAnim* GetBody() const { return m_body; }
    virtual void Play();
    virtual bool IsPlaying() const { return m_playing; }
    void Update(float dt) override;
    virtual void Draw(Zelk::Surface& target);
    void SetPosition(const Vec2& position);

private:
    void SetHidden(bool hidden);

    Scene::SkeletonAnim* m_body;
    bool m_once;
    const char* m_animation;
    bool m_playing = false;
};

} // namespace World
} // namespace Skirmer
