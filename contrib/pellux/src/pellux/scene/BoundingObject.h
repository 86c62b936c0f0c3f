#pragma once
// The emptiness and single-point operations every bounding shape answers.
namespace Pellux {
namespace Scene {

template <class Vec>
class BoundingObject {
public:
    virtual void MakeEmpty() = 0;
    virtual bool IsEmpty() const = 0;
    virtual void SetPoint(const Vec& p) = 0;
    virtual bool IsPoint() const = 0;

protected:
    ~BoundingObject() = default;
};

} // namespace Scene
} // namespace Pellux
