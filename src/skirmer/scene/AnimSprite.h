#pragma once
// Small animated render objects:
// - AnimSprite: an animated image played back and forth, one frame per 0.15
//   seconds (0, 1, ..., n-1, n-2, ..., 0, 1, ...); the level's water tiles.
// - MovingSprite: one atlas image its owner moves and may rotate.
// - IsoObjectAnim: a flip-book over other render objects, each shown for its
//   own time.
// Images come from the atlas manager and are shared with every other user of
// the name, so a frame shown by one animated sprite shows on all of them.
#include <string>
#include <vector>

#include "skirmer/scene/AnimObject.h"
#include "zelk/base/RefCounter.h"

namespace Skirmer {
namespace Scene {

class AnimSprite : public AnimObject {
public:
    static constexpr float FRAME_TIME = 0.15f; // seconds per frame

    // An empty or unknown name makes a sprite that draws nothing. Starts at a
    // random frame.
    AnimSprite(const std::string& imageName, const Vec2& position, uint32_t layer, bool depthSorted);
    ~AnimSprite() override;

    // At most one frame change per call; the remainder carries over. Images
    // of fewer than two frames never change frame.
    void Update(float dt) override;
    // The frame shown, unscaled, at the position.
    void Draw(Zelk::Surface& target) override;

    int32_t GetFrame() const { return m_frame; }
    int32_t GetStep() const { return m_step; }

    Zelk::SmartPtr<Zelk::Surface> m_image;

private:
    uint32_t FrameCount() const;
    void ShowFrame();

    int32_t m_frame = 0;
    int32_t m_step = 1;
    float m_timer = 0.0f;
};

class MovingSprite : public AnimObject {
public:
    // The box is the image's clip rectangle; an empty or unknown name makes a
    // sprite that draws nothing.
    MovingSprite(const std::string& imageName, const Vec2& position, uint32_t layer, bool depthSorted);
    ~MovingSprite() override;

    // The owner moves it.
    void Update(float) override {}
    // Unrotated at the position for angle 0; otherwise rotated about the
    // image's centre (half size truncated to whole pixels).
    void Draw(Zelk::Surface& target) override;

    Zelk::SmartPtr<Zelk::Surface> m_image;
    float m_angle = 0.0f; // radians
};

class IsoObjectAnim : public AnimObject {
public:
    // Layer 4, depth-sorted, no frames.
    explicit IsoObjectAnim(const Vec2& position);
    ~IsoObjectAnim() override;

    // Takes ownership of frame.
    void AddFrame(RenderObject* frame, float seconds);

    // The frame shown answers; asked only of objects with frames.
    Pellux::Scene::AABB2* GetBoundingArea() override;
    Pellux::Scene::AABB2* GetLocalBoundingArea() override;
    float GetDepth() override;
    void Draw(Zelk::Surface& target) override;
    void Update(float dt) override;

    uint32_t GetFrame() const { return m_frame; }

private:
    uint32_t m_frame = 0;
    float m_timer = 0.0f;
    std::vector<RenderObject*> m_frames;
    std::vector<float> m_durations;
};

} // namespace Scene
} // namespace Skirmer
