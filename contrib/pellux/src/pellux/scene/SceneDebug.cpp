/*
 * Passes debug lines, boxes and circles on to whichever sink is installed at the moment of the
 * call, with context and color unchanged.
 */
#include "pellux/scene/SceneDebug.h"

namespace Pellux {
namespace Scene {

// Nothing here deletes the sink, so its installer must clear this pointer before destroying it.
SceneDebugSink* SceneDebug = nullptr;

void DebugDrawLine(const Math::Vector2<float>& from, const Math::Vector2<float>& to, void* context,
                   unsigned color)
{
    if (SceneDebug) SceneDebug->DrawLine(from, to, context, color);
}

void DebugDrawBox(const Math::Vector2<float>& center, const Math::Vector2<float>& a,
                  const Math::Vector2<float>& b, void* context, unsigned color)
{
    if (SceneDebug) SceneDebug->DrawBox(center, a, b, context, color);
}

void DebugDrawCircle(const Math::Vector2<float>& center, const float& radius, void* context,
                     unsigned color)
{
    if (SceneDebug) SceneDebug->DrawCircle(center, radius, context, color);
}

} // namespace Scene
} // namespace Pellux
