#pragma once
// One playing instance of a loaded animation over a frame range: its own
// clock, loop flag and root transform, and one runtime layer per top-level
// layer of the container. The instance points to its container without a
// reference: whoever makes instances keeps the container alive.
#include <cstdint>
#include <vector>

#include "anime_studio/Layer.h"
#include "anime_studio/Matrix4.h"
#include "pellux/math/Vector2.h"
#include "zelk/base/RefCounter.h"

namespace AnimeStudio {

class AnimationContainer;

class Animation : public Zelk::RefCounter {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    // Frames startFrame to endFrame of the container; the clock at the start.
    Animation(AnimationContainer* container, uint32_t startFrame, uint32_t endFrame);

    // Builds the runtime layers; called once, by the container's factories.
    void Init();
    // Back to the start (with wrap: back by one duration, so the overshoot
    // past the end carries over), cursors rewound, pose evaluated.
    void Restart(bool wrap);
    // Advances the clock by dt seconds and evaluates the pose. At the end a
    // looping instance wraps once per call; one without loop shows the end
    // pose once and then stays frozen until restarted.
    void Update(float dt);
    // Plays the marker's range from its start; an unknown hash changes nothing.
    void SetMarker(uint32_t hash);
    // Plays frames startFrame to endFrame from their start, with the clock,
    // cursors and pose a new instance over that range would have, so one
    // instance can stand for a separate instance per range. slot names what
    // plays (the range the instance was made with is slot 0): a switch layer
    // whose first key keeps the current choice gets back the choice it had
    // when that slot last played, or none for a slot not played before.
    void PlayRange(uint32_t startFrame, uint32_t endFrame, uint64_t slot);
    // The transform becomes diag(scale.x, scale.y, 1, 1); used from the next
    // evaluation on.
    void SetScale(const Vec2& scale);

    // fps x time, truncated; 0 for a negative or undefined product.
    uint32_t GetStartFrame() const { return ToFrame(m_startTime); }
    uint32_t GetCurrentFrame() const { return ToFrame(m_currentTime); }
    uint32_t GetEndFrame() const { return ToFrame(m_endTime); }

    // Draws every layer, later ones over earlier ones, with the animation's
    // origin at position (screen pixels, y down). tint: null for none.
    void Draw(Zelk::Surface* target, Vec2 position, const Zelk::Color* tint = nullptr);
    // The box of the whole pose; (0, 0, -1, -1) when no layer shows an image.
    Box GetBounds();
    bool GetImageRect(Vec2* topLeft, Vec2* size, bool accumulate, const Zelk::NarrowString& name, bool exact);
    // Half size (-1, -1) and the identity orientation unless a layer matches.
    bool GetImageBox(Vec2* centre, Vec2* halfSize, float orientation[4], bool accumulate,
                     const Zelk::NarrowString& name, bool exact);

    AnimationContainer* GetContainer() const { return m_container; }
    const std::vector<Zelk::SmartPtr<Layer>>& GetLayers() const { return m_layers; }

    // Owners read these and may set the loop flag and the current time
    // (which moves no cursor) between updates.
    float m_currentTime;
    float m_startTime;
    float m_duration;
    float m_endTime;
    bool m_loop = true;
    Matrix4 m_transform;

private:
    void Evaluate();
    void SetRange(uint32_t startFrame, uint32_t endFrame);
    uint32_t ToFrame(float time) const;

    AnimationContainer* m_container;
    uint64_t m_slot = 0;
    std::vector<Zelk::SmartPtr<Layer>> m_layers;
};

} // namespace AnimeStudio
