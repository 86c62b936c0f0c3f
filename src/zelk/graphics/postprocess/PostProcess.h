#pragma once
// Effects drawn from one surface onto another. Each effect is one class with
// one drawing operation; the support mask tells which effects the GPU can do.
#include <cstdint>

#include "zelk/base/RefCounter.h"
#include "zelk/graphics/Rect.h"

namespace Zelk {

class Surface;

class PostProcess : public RefCounter {
public:
    enum SupportBits : uint32_t {
        SUPPORT_2 = 2,
        SUPPORT_4 = 4,
        SUPPORT_8 = 8,
        SUPPORT_TINT = 16,
    };

    ~PostProcess() override {}

    // Draws sourceRect of source (null: the whole source) at (x, y) onto target.
    virtual void Apply(Surface& source, Surface& target, int x, int y, const Rect* sourceRect) = 0;

    // The effects the GPU supports; every OpenGL ES 2.0 device has them all.
    static uint32_t GetSupportMask();
};

} // namespace Zelk
