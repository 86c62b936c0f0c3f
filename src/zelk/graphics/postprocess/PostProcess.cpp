#include "zelk/graphics/postprocess/PostProcess.h"

namespace Zelk {

uint32_t PostProcess::GetSupportMask()
{
    // Shader programs are part of OpenGL ES 2.0, the only API the engine
    // draws with, so the mask does not depend on the device.
    return SUPPORT_2 | SUPPORT_4 | SUPPORT_8 | SUPPORT_TINT;
}

} // namespace Zelk
