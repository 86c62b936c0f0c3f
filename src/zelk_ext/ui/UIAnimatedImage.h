#pragma once
// An image widget over an animated surface: it shows the surface's current
// frame, lets it play while the playing flag is set, and can jump to a frame,
// taking that frame's size. A surface that is not animated is shown as a
// plain image.
#include <cstdint>

#include "zelk_ext/ui/UIImage.h"

namespace Zelk {
class AnimatedSurface;
}

namespace ZelkExt {

class UIAnimatedImage : public UIImage {
public:
    // At (0, 0), unsized, playing.
    UIAnimatedImage();

    // Draws the current frame so that the chosen frame lands at the widget's
    // top-left; no tint and no alpha.
    void Render(Zelk::Surface* target) override;
    // Advances the surface while playing.
    void Update(float dt) override;

    // Shows frame index and resizes the widget to it. An index the surface
    // does not have, or a surface that is not animated, changes nothing.
    void SetFrame(int index);
    void SetLooping(bool loop);

    int32_t GetFrameIndex() const { return m_frameIndex; }
    // The image as an animated surface; null when it is none.
    Zelk::AnimatedSurface* GetAnimatedSurface() const;

protected:
    int32_t m_frameIndex;

public:
    // Owners clear it to stop the animation and set it to restart it.
    uint8_t m_playing;
};

} // namespace ZelkExt
