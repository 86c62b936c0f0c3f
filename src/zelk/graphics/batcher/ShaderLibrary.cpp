/*
 * Holds the shader sources as NarrowString globals that are built during static initialization.
 * The two shared vertex texts are plain character pointers, which are ready before dynamic
 * initializers run, so the order of the definitions does not matter. A varying reaches a fragment
 * text only if the vertex text linked with it declares the same name and type, so the two sides
 * must be changed together.
 */
#include "zelk/graphics/batcher/ShaderLibrary.h"

namespace Zelk {

namespace {

// The text itself never reads screen; it is declared for what GLPOSITION expands to, so it must
// stay although it looks unused.
const char* const TEXTURED_VERTEX =
    "uniform highp vec3 screen;\n"
    "attribute highp vec2 inPos;\n"
    "attribute highp vec2 inUV;\n"
    "attribute lowp vec4 inColor;\n"
    "varying highp vec2 vTex;\n"
    "varying lowp vec4 vColor;\n"
    "void main() {\n"
    "vTex = inUV;\n"
    "vColor = inColor;\n"
    "GLPOSITION;}\n";

// Leaves out inColor and the vColor varying, because the debug and tint fragment texts declare
// vColor as a uniform, and one name cannot be both in a program.
const char* const UV_ONLY_VERTEX =
    "uniform highp vec3 screen;\n"
    "attribute highp vec2 inPos;\n"
    "attribute highp vec2 inUV;\n"
    "varying highp vec2 vTex;\n"
    "void main() {\n"
    "vTex = inUV;\n"
    "GLPOSITION;}\n";

} // namespace

const NarrowString ShaderLibrary::ColorKeyVertex = TEXTURED_VERTEX;
const NarrowString ShaderLibrary::TexturingCommonVertex = TEXTURED_VERTEX;

const NarrowString ShaderLibrary::SolidVertex =
    "uniform highp vec3 screen;\n"
    "attribute highp vec2 inPos;\n"
    "attribute lowp vec4 inColor;\n"
    "varying lowp vec4 vColor;\n"
    "void main() {\n"
    "vColor = inColor;\n"
    "GLPOSITION;}\n";

const NarrowString ShaderLibrary::DebugVertex = UV_ONLY_VERTEX;
const NarrowString ShaderLibrary::TintVertex = UV_ONLY_VERTEX;

// The key is compared with the texel before vColor is applied, so tinting does not change which
// pixels drop out. All three channels must match exactly; a texel blended with its neighbours by
// filtering no longer equals the key.
const NarrowString ShaderLibrary::ColorKeyFragment =
    "uniform lowp sampler2D tex;\n"
    "uniform lowp vec3 key;\n"
    "varying highp vec2 vTex;\n"
    "varying lowp vec4 vColor;\n"
    "void main() {\n"
    "lowp vec4 t = texture2D(tex, vTex);\n"
    "if (t.rgb == key.rgb) discard;\n"
    "gl_FragColor = t * vColor;\n"
    "}\n";

const NarrowString ShaderLibrary::TexturingFragment =
    "uniform lowp sampler2D tex;\n"
    "varying highp vec2 vTex;\n"
    "varying lowp vec4 vColor;\n"
    "void main() {\n"
    "gl_FragColor = texture2D(tex, vTex) * vColor;\n"
    "}\n";

// The coverage is stored inverted in the red channel of the unit-0 texture.
const NarrowString ShaderLibrary::CompositeTexturingFragment =
    "uniform lowp sampler2D tex;\n"
    "uniform lowp sampler2D tex2;\n"
    "varying highp vec2 vTex;\n"
    "varying lowp vec4 vColor;\n"
    "void main() {\n"
    "lowp vec3 color = texture2D(tex2, vTex).rgb;\n"
    "lowp float alpha = 1.0 - texture2D(tex, vTex).r;\n"
    "gl_FragColor = vec4(color, alpha) * vColor;\n"
    "}\n";

// Takes the colour from the vertices and uses the texture for coverage alone: vertex alpha 0.5 and
// texel alpha 0.5 give 0.25.
const NarrowString ShaderLibrary::AlphaTexturingFragment =
    "uniform lowp sampler2D tex;\n"
    "varying highp vec2 vTex;\n"
    "varying lowp vec4 vColor;\n"
    "void main() {\n"
    "lowp float t = texture2D(tex, vTex).a;\n"
    "gl_FragColor = vColor * vec4(1.0, 1.0, 1.0, t);\n"
    "}\n";

const NarrowString ShaderLibrary::SolidFragment =
    "varying lowp vec4 vColor;\n"
    "void main() {\n"
    "gl_FragColor = vColor;\n"
    "}\n";

// A flat colour with a tenth of the texture mixed in: red over a white texel gives 1.0, 0.1, 0.1.
const NarrowString ShaderLibrary::DebugFragment =
    "uniform lowp sampler2D tex;\n"
    "uniform lowp vec3 vColor;\n"
    "varying highp vec2 vTex;\n"
    "void main() {\n"
    "gl_FragColor = vec4(vColor * 0.9, 1.0) + texture2D(tex, vTex) * 0.1;\n"
    "}\n";

// The mediump colour may exceed 1.0 and so brighten.
const NarrowString ShaderLibrary::TintFragment =
    "uniform lowp sampler2D tex;\n"
    "uniform mediump vec3 vColor;\n"
    "varying highp vec2 vTex;\n"
    "void main() {\n"
    "gl_FragColor = texture2D(tex, vTex) * vec4(vColor.r, vColor.g, vColor.b, 1.0);\n"
    "}\n";

} // namespace Zelk
