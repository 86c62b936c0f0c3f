#pragma once
// The base of drawables: a world-space area and a drawing operation onto a
// target of the user's choice.
namespace Pellux {
namespace Scene {

template <class Area, class Target>
class RenderObject {
public:
    virtual ~RenderObject() = default;
    // The object's world-space extent.
    virtual Area* GetBoundingArea() = 0;
    virtual Area* GetLocalBoundingArea() { return nullptr; }
    virtual void Draw(Target& target) { (void)target; }
};

} // namespace Scene
} // namespace Pellux
