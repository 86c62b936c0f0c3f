#include "zelk/sound/mixer/EffectScale.h"

#include <cmath>
#include <cstring>

namespace Zelk {

EffectScale::EffectScale(const AudioFormat& format, float scale)
    : m_scale(scale), m_outputBytes(0), m_format(format), m_phase(1.0f), m_heldFrame(0),
      m_scratch(nullptr), m_scratchBytes(0)
{
}

EffectScale::~EffectScale() { delete[] m_scratch; }

uint32_t EffectScale::InputBytesFor(uint32_t outputBytes, uint32_t channels, float scale, float phase)
{
    double frames = std::ceil(static_cast<double>(phase) - 1.0 +
                              static_cast<double>(outputBytes >> channels) * static_cast<double>(scale));
    // A tiny scale can make the count negative before rounding; no input
    // then, never a wrapped huge count.
    if (!(frames > 0.0)) return 0;
    if (frames > static_cast<double>(UINT32_MAX >> 2)) frames = static_cast<double>(UINT32_MAX >> 2);
    return static_cast<uint32_t>(frames) << channels;
}

uint32_t EffectScale::GetInputSize(uint32_t outputBytes)
{
    m_outputBytes = outputBytes;
    return InputBytesFor(outputBytes, m_format.channels, m_scale, m_phase);
}

uint32_t EffectScale::Process(void* buffer, uint32_t inBytes, uint32_t)
{
    if (m_scale == 1.0f) return inBytes;
    if (m_scratchBytes != inBytes) {
        delete[] m_scratch;
        m_scratch = inBytes ? new uint8_t[inBytes] : nullptr;
        m_scratchBytes = inBytes;
    }
    if (inBytes) std::memcpy(m_scratch, buffer, inBytes);

    const uint32_t channels = m_format.channels;
    const uint32_t frameBytes = 2u << (channels - 1);
    const uint32_t inFrames = inBytes / frameBytes;
    const uint32_t outFrames = m_outputBytes >> channels;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t source = 0;
    float p = m_phase;
    for (uint32_t i = 0; i < outFrames; ++i) {
        if (p >= 1.0f) {
            // Rounding in the input size may leave the last step one frame
            // short; the held frame stands in rather than reading past the end.
            if (source < inFrames) {
                m_heldFrame = 0;
                std::memcpy(&m_heldFrame, m_scratch + source * frameBytes, frameBytes);
            }
            uint32_t whole = static_cast<uint32_t>(p);
            source += whole;
            p -= static_cast<float>(whole);
        }
        std::memcpy(out + i * frameBytes, &m_heldFrame, frameBytes);
        p += m_scale;
    }
    m_phase = p;
    return m_outputBytes;
}

} // namespace Zelk
