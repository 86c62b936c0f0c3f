#pragma once
// The global sink through which shapes and lines draw themselves for
// debugging. Null by default; the forwarders do nothing while it is null, so
// debug rendering costs nothing unless a tool installs a sink.
#include "pellux/math/Vector2.h"

namespace Pellux {
namespace Scene {

// context and color are whatever the caller of DebugRender passed through.
class SceneDebugSink {
public:
    virtual ~SceneDebugSink() = default;
    virtual void DrawLine(const Math::Vector2<float>& from, const Math::Vector2<float>& to,
                          void* context, unsigned color) = 0;
    // A box spanned from its centre by the half-axis vectors a and b.
    virtual void DrawBox(const Math::Vector2<float>& center, const Math::Vector2<float>& a,
                         const Math::Vector2<float>& b, void* context, unsigned color) = 0;
    virtual void DrawCircle(const Math::Vector2<float>& center, const float& radius, void* context,
                            unsigned color) = 0;
};

extern SceneDebugSink* SceneDebug;

void DebugDrawLine(const Math::Vector2<float>& from, const Math::Vector2<float>& to, void* context,
                   unsigned color);
void DebugDrawBox(const Math::Vector2<float>& center, const Math::Vector2<float>& a,
                  const Math::Vector2<float>& b, void* context, unsigned color);
void DebugDrawCircle(const Math::Vector2<float>& center, const float& radius, void* context,
                     unsigned color);

} // namespace Scene
} // namespace Pellux
