#pragma once
// The engine's fixed GLSL ES shader sources. Every vertex text ends its main
// function with GLPOSITION, which the program builder defines in a prelude;
// attributes are bound by name: inPos 0, inUV 1, inColor 2.
#include "zelk/base/NarrowString.h"

namespace Zelk {

class ShaderLibrary {
public:
    static const NarrowString ColorKeyVertex;
    static const NarrowString TexturingCommonVertex;
    static const NarrowString SolidVertex;
    static const NarrowString DebugVertex;
    static const NarrowString TintVertex;

    static const NarrowString ColorKeyFragment;
    static const NarrowString TexturingFragment;
    static const NarrowString CompositeTexturingFragment;
    static const NarrowString AlphaTexturingFragment;
    static const NarrowString SolidFragment;
    static const NarrowString DebugFragment;
    static const NarrowString TintFragment;
};

} // namespace Zelk
