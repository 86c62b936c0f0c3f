#pragma once
// The base of collision holders: whatever the world's collision structures
// store answers with the area their queries test.
namespace Pellux {
namespace Scene {

template <class Area>
class CollisionObject {
public:
    // The area used by queries.
    virtual Area* GetBoundingArea() = 0;
    // The area relative to the holder's position, when it keeps one.
    virtual Area* GetLocalBoundingArea() { return nullptr; }
    // Hook for holders whose areas change; does nothing by default.
    virtual void Invalidate() {}

protected:
    ~CollisionObject() = default;
};

} // namespace Scene
} // namespace Pellux
