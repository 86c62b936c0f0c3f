#pragma once
// A node of a playing animation, bone or layer: one shared data record paired
// with what belongs to one instance: a cursor per transform track, the
// node's last position in pixels, and the owning instance, whose current time
// every evaluation reads.
#include <cstdint>

#include "anime_studio/BaseData.h"
#include "anime_studio/Matrix4.h"
#include "anime_studio/TrackCursor.h"
#include "pellux/math/Vector2.h"
#include "zelk/base/RefCounter.h"

namespace AnimeStudio {

class Animation;

class Base : public Zelk::RefCounter {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    // Neither pointer is owned: the instance owns the node, the container
    // (which outlives every instance) owns the record.
    Base(Animation* owner, BaseData* data) : m_owner(owner), m_data(data) {}

    // Called once after construction.
    virtual void Init() {}
    // Cursors back to the first keys.
    virtual void Reset();
    virtual void Idle() {}
    // Evaluates the node against its parent's world matrix, given as the
    // node's own copy. flags carries the mirror parity down the tree.
    virtual void Update(Matrix4 matrix, uint32_t flags) = 0;
    // matrix = matrix x T(translation) x Rz(rotation) at the owner's time;
    // empty tracks leave their factor out.
    virtual void ApplyTransform(Matrix4& matrix);

    // Canvas units to pixels: one unit is half the smaller canvas side.
    Vec2 ToPixels(float x, float y) const;
    // Position = the matrix's translation in pixels.
    void SetPositionFromMatrix(const Matrix4& matrix);

    // World position in pixels, y up, as the last evaluation left it.
    Vec2 m_position;

protected:
    // The owner's current time.
    float Now() const;

    Animation* m_owner;
    BaseData* m_data;
    TrackCursor<TranslationKey> m_translation;
    TrackCursor<RotationKey> m_rotation;
    TrackCursor<ScaleKey> m_scale;
};

} // namespace AnimeStudio
