#pragma once
// Draws a surface multiplied by an RGB colour. Factors up to 1.0 travel in
// the vertex colour through the batcher's own texturing program; a factor
// above 1.0 brightens through a program of its own.
#include <cstdint>

#include "zelk/base/RefCounter.h"
#include "zelk/graphics/postprocess/PostProcess.h"

namespace Zelk {

class OpenGLShader;

class Tint : public PostProcess {
public:
    Tint();
    ~Tint() override;

    // 1.0 leaves a channel unchanged; values are stored as value x 255
    // truncated, without clamping.
    void SetColor(float r, float g, float b);
    void Apply(Surface& source, Surface& target, int x, int y, const Rect* sourceRect) override;

    int32_t GetRed() const { return m_r; }
    int32_t GetGreen() const { return m_g; }
    int32_t GetBlue() const { return m_b; }
    OpenGLShader* GetProgram() const { return m_program.Get(); }

private:
    Tint(const Tint&) = delete;
    Tint& operator=(const Tint&) = delete;

    // 255 = factor 1.0; white until the first SetColor.
    int32_t m_r;
    int32_t m_g;
    int32_t m_b;
    SmartPtr<OpenGLShader> m_program;
};

} // namespace Zelk
