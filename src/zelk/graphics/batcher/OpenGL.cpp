/*
 * Records what the GL context reports and creates and destroys the process-wide batcher. Init
 * fills the extension set, texts and limits before it builds the batcher, whose constructor reads
 * the capability record. The compression flags are derived from the extension set and the forced
 * values, and are worked out again whenever either changes. Record, texts and extension names are
 * static and stay after Shutdown.
 */
#include "zelk/graphics/batcher/OpenGL.h"

#include <GLES2/gl2.h>

#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/batcher/OpenGLShader.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"

namespace Zelk {

namespace {

OpenGL::Caps s_caps = {};

struct Strings {
    NarrowString vendor;
    NarrowString renderer;
    NarrowString version;
    std::set<NarrowString> extensions;
};

// Constructed at the first call, so a call made during static initialisation elsewhere finds it
// ready.
Strings& GetStrings()
{
    static Strings s_strings;
    return s_strings;
}

// Forced values of the three compression flags: -1 leaves the reported value.
int s_forcePvrtc = -1;
int s_forceDxtc = -1;
int s_forceEtc1 = -1;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A GL string query may answer null; that reads as an empty text.
const char* GLString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Negative passes the reported value through, 0 means false and any other number true.
bool Forced(int force, bool reported) { return force < 0 ? reported : force != 0; }

} // namespace

// Runs of white space count as one separator, and a null text adds nothing. The set absorbs names
// that are already known, so repeated calls do no harm.
void OpenGL::AddExtensions(const char* text)
{
    std::set<NarrowString>& set = GetStrings().extensions;
    const char* p = text ? text : "";
    while (*p) {
        while (*p && IsSpace(*p)) ++p;
        const char* start = p;
        while (*p && !IsSpace(*p)) ++p;
        if (p > start) set.insert(NarrowString(start, static_cast<size_t>(p - start)));
    }
    ApplyCompressionFlags();
}

// Looks at the whole set rather than the names just added, so flags from earlier calls are kept.
void OpenGL::ApplyCompressionFlags()
{
    s_caps.pvrtc = Forced(s_forcePvrtc, HasExtension("GL_IMG_texture_compression_pvrtc"));
    s_caps.dxtc = Forced(s_forceDxtc, HasExtension("GL_EXT_texture_compression_s3tc"));
    s_caps.etc1 = Forced(s_forceEtc1, HasExtension("GL_OES_compressed_ETC1_RGB8_texture"));
}

void OpenGL::ForceCompressionCaps(int pvrtc, int dxtc, int etc1)
{
    s_forcePvrtc = pvrtc;
    s_forceDxtc = dxtc;
    s_forceEtc1 = etc1;
    ApplyCompressionFlags();
}

void OpenGL::Init()
{
    AddExtensions(GLString(GL_EXTENSIONS));
    Strings& strings = GetStrings();
    strings.vendor = GLString(GL_VENDOR);
    strings.renderer = GLString(GL_RENDERER);
    strings.version = GLString(GL_VERSION);
    s_caps.fbo = true;
    s_caps.vbo = true;
    s_caps.glsl = true;
    ApplyCompressionFlags();
    // Preset to 0 because glGetIntegerv leaves the variable alone when the query fails.
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    s_caps.maxTextureSize = value;
    value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &value);
    s_caps.textureUnits = value;

    // The old batcher must go before the new one is built: its destructor disables the vertex
    // attribute arrays that the constructor enables.
    g_batcher = nullptr;
    g_batcher = new OpenGLBatcher();
}

void OpenGL::Shutdown()
{
    // The batcher's destructor calls GL and lets go of its programs, so it runs first and while
    // the context is still current.
    g_batcher = nullptr;
    PixelDataGL::ReleaseAll();
    OpenGLShader::ReleaseAll();
}

const OpenGL::Caps& OpenGL::GetCaps() { return s_caps; }
const NarrowString& OpenGL::GetVendor() { return GetStrings().vendor; }
const NarrowString& OpenGL::GetRenderer() { return GetStrings().renderer; }
const NarrowString& OpenGL::GetVersion() { return GetStrings().version; }
const std::set<NarrowString>& OpenGL::GetExtensions() { return GetStrings().extensions; }

bool OpenGL::HasExtension(const NarrowString& name)
{
    return GetStrings().extensions.count(name) != 0;
}

} // namespace Zelk
