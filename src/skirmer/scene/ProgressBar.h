#pragma once
// A frame image with a bar image inside it whose width follows a value from
// 0 to 1; the health bars over enemies. The owner moves it and writes the
// value (clamped to 0 to 1 by the owner); Update does nothing.
#include <string>

#include "skirmer/scene/AnimObject.h"
#include "zelk/base/RefCounter.h"

namespace Skirmer {
namespace Scene {

class ProgressBar : public AnimObject {
public:
    // barScale: x as a fraction of the frame width, y applied to the bar's
    // own height. Both images get alpha 191; the images are shared, so every
    // user of them sees that alpha.
    ProgressBar(const std::string& frameImage, const std::string& barImage, const Vec2& barScale,
                const Vec2& position, uint32_t layer, bool depthSorted);
    ~ProgressBar() override;

    void Update(float) override {}
    // The bar, centred in the frame and shortened from the right by the
    // value, then the frame over it. Without a frame image nothing is drawn.
    void Draw(Zelk::Surface& target) override;

    Zelk::SmartPtr<Zelk::Surface> m_frameImage;
    Zelk::SmartPtr<Zelk::Surface> m_barImage;
    Vec2 m_barScale;
    float m_value = 1.0f;
};

} // namespace Scene
} // namespace Skirmer
