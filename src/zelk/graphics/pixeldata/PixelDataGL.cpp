/*
 * Manages textures together with the main-memory pixels they are uploaded from. The constructors
 * build a Source record through InitTexture, Upload creates the GL texture from it and may then
 * drop the record, and the purge functions delete GL objects so that a later Upload has to
 * recreate them. Textures sit in a locked global set through which the purge functions find them.
 * PixelDataComposite pairs a colour and an alpha texture and forwards its work to both. Functions
 * that upload, delete or read back need a current GL context.
 */
#include "zelk/graphics/pixeldata/PixelDataGL.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "zelk/application/AbstractApp.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGL.h"

#ifndef GL_COMPRESSED_RGB_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGB_S3TC_DXT1_EXT 0x83F0
#endif
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif

namespace Zelk {

// Means no frame buffer. 0 cannot serve for that, because it names GL's default frame buffer.
const uint32_t PixelDataGL::invalid_fbo = 0xFFFFFFFFu;
bool PixelDataGL::s_keepSources = false;

namespace {

// Every GPU pixel data alive, for dropping and rebuilding GL objects with the
// context. Loader threads make textures' pixel data while the main thread
// purges, so the set has its own lock. Set and lock are never destroyed:
// caches that are themselves statics (atlases, loaded rigs) release their
// textures at exit, after any static of this file could have gone.
std::set<PixelDataGL*>& LiveSet()
{
    static std::set<PixelDataGL*>* s_live = new std::set<PixelDataGL*>();
    return *s_live;
}

std::mutex& LiveMutex()
{
    static std::mutex* s_mutex = new std::mutex();
    return *s_mutex;
}

void AddLive(PixelDataGL* p)
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    LiveSet().insert(p);
}

void RemoveLive(PixelDataGL* p)
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    LiveSet().erase(p);
}

// Eviction threshold in purge passes.
const int MAX_IDLE_PASSES = 50;

// Sources stay after upload when textures may be evicted and uploaded again.
bool KeepSources()
{
    AbstractApp* app = AbstractApp::s_application;
    return PixelDataGL::s_keepSources || (app && (app->GetFlags() & AbstractApp::FLAG_PURGE_TEXTURES));
}

} // namespace

// Returns a copy, so callers can walk it without the lock. The copy does not keep its entries
// alive.
std::set<PixelDataGL*> PixelDataGL::GetLive()
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    return LiveSet();
}

// 100 gives 128, 128 stays 128, and 0 or less gives 1. The bound at 1 << 30 keeps the shift from
// overflowing an int.
int PixelDataGL::NextPowerOfTwo(int value)
{
    int p = 1;
    while (p < value && p < (1 << 30)) p <<= 1;
    return p;
}

// The table follows the order of PixelFormat. A format of 0 marks the compressed rows, and Upload
// chooses between glTexImage2D and glCompressedTexImage2D by it. Invalid codes are treated as
// RGB888.
void PixelDataGL::SetGLFormat(Source& source, int32_t format)
{
    struct GLFormat { uint32_t internalFormat, format, type; };
    static const GLFormat table[PIXEL_FORMAT_COUNT] = {
        { GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE },
        { GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5 },
        { GL_RGB, GL_RGB, GL_UNSIGNED_BYTE },
        { GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE },
        { GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, GL_UNSIGNED_BYTE },
        { GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, GL_UNSIGNED_BYTE },
        { GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, GL_UNSIGNED_BYTE },
        { GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, GL_UNSIGNED_BYTE },
        { GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, GL_UNSIGNED_BYTE },
        { GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, GL_UNSIGNED_BYTE },
        { GL_ETC1_RGB8_OES, 0, GL_UNSIGNED_BYTE },
    };
    const GLFormat& f = table[IsValidPixelFormat(format) ? format : RGB888];
    source.internalFormat = f.internalFormat;
    source.format = f.format;
    source.type = f.type;
}

// Common setup, to be run once per object, since it replaces m_source without releasing it.
void PixelDataGL::InitTexture(int width, int height, int32_t format)
{
    m_kind = PIXELDATA_GL;
    m_width = width;
    m_height = height;
    m_format = format;
    m_textureName = 0;
    m_framebufferName = invalid_fbo;
    m_uploaded = false;
    m_age = 0;
    m_textureWidth = NextPowerOfTwo(width);
    m_textureHeight = NextPowerOfTwo(height);
    // Scales refer to the padded texture, not the image: 100 pixels in a 128 wide texture end at u
    // = 100 / 128 = 0.78125.
    m_uScale = 1.0f / static_cast<float>(m_textureWidth);
    m_vScale = 1.0f / static_cast<float>(m_textureHeight);
    m_source = new Source;
    SetGLFormat(*m_source, format);
    m_source->textureWidth = m_textureWidth;
    m_source->textureHeight = m_textureHeight;
    // Last, because from here on a purge on another thread can reach the object and reads m_age
    // and m_textureName.
    AddLive(this);
}

// Gives compressed formats a buffer for one level; uncompressed ones get a record without pixel
// storage, as a render target needs.
PixelDataGL::PixelDataGL(int width, int height, int32_t format)
{
    if (!IsValidPixelFormat(format)) format = RGB888;
    InitTexture(width, height, format);
    if (IsCompressedPixelFormat(format)) {
        size_t area = static_cast<size_t>(m_textureWidth) * m_textureHeight;
        // These are 2, 8 and 4 bits per pixel: a 64 x 64 texture takes 1024 bytes in PVRTC2, 4096
        // in DXT5 and 2048 in the others.
        size_t size = format == PVRTC2_RGB || format == PVRTC2_RGBA ? area / 4
                    : format == DXT5 ? area : area / 2;
        m_source->pixels = new uint8_t[size];
        m_source->byteSize = size;
    }
}

// For compressed data with mip levels; any other format becomes PVRTC4_RGBA. The buffer is sized
// for the padded sides and left unfilled: the caller writes the levels into it one after another,
// largest first.
PixelDataGL::PixelDataGL(int width, int height, int32_t format, int extraLevels)
{
    if (!IsCompressedPixelFormat(format)) format = PVRTC4_RGBA;
    if (extraLevels < 0) extraLevels = 0;
    InitTexture(width, height, format);
    m_source->extraLevels = extraLevels;
    size_t size = PixelChainBytes(format, m_textureWidth, m_textureHeight, extraLevels);
    m_source->pixels = new uint8_t[size];
    m_source->byteSize = size;
}

// Wraps memory pixels of formats A8 to RGBA8888. Pixels in another format are not converted: the
// record then stays RGBA8888 without pixels.
PixelDataGL::PixelDataGL(PixelData* memory, bool shareMemory)
{
    int32_t format = memory && memory->m_format >= A8 && memory->m_format <= RGBA8888
                   ? memory->m_format : RGBA8888;
    InitTexture(memory ? memory->m_width : 0, memory ? memory->m_height : 0, format);
    if (!memory) return;
    m_pitch = memory->m_pitch;
    m_source->origin = memory;
    if (memory->m_format != format) return;
    // Memory can be shared only if it already has the texture's exact layout, such as 64 x 32
    // RGB565 with pitch 128. Otherwise PadCopy makes a buffer of its own, and ReleaseSource later
    // tells the two cases apart by comparing pointers.
    bool unpadded = memory->m_width == m_textureWidth && memory->m_height == m_textureHeight
                 && memory->m_pitch == PixelFormatInfo[format].bytesPerPixel * memory->m_width;
    if (shareMemory && unpadded && memory->GetData()) m_source->pixels = memory->GetData();
    else m_source->pixels = PadCopy(*memory, m_textureWidth, m_textureHeight);
}

PixelDataGL::PixelDataGL()
{
}

// Wraps a frame buffer made elsewhere. It leaves the live set so that ReleaseAll and PurgeDeleted
// pass over it, and while its texture name stays 0 the destructor does not delete the frame buffer
// either.
PixelDataGL* PixelDataGL::CreateForFramebuffer(int width, int height, int32_t format, uint32_t framebuffer)
{
    PixelDataGL* p = new PixelDataGL();
    p->InitTexture(width, height, IsValidPixelFormat(format) ? format : RGB888);
    RemoveLive(p);
    p->ReleaseSource();
    p->m_framebufferName = framebuffer;
    p->m_uploaded = true;
    p->m_pitch = PixelFormatInfo[p->m_format].bytesPerPixel * width;
    return p;
}

PixelDataGL::~PixelDataGL()
{
    if (m_textureName != 0) {
        // The batcher is told while the texture name still exists.
        if (g_batcher) g_batcher->Invalidate(this);
        DeleteGLObjects();
    }
    ReleaseSource();
    RemoveLive(this);
}

// Null once Upload has dropped the source.
uint8_t* PixelDataGL::GetData() { return m_source ? m_source->pixels : nullptr; }
const uint8_t* PixelDataGL::GetData() const { return m_source ? m_source->pixels : nullptr; }
void PixelDataGL::MarkUsed() { m_age = 0; }

// Copies the image to the top left of a texture-sized buffer and repeats its last column and row
// into the padding, so filtering at the image's edge blends in the edge colour and not stray
// bytes. The caller owns the result, which is null for compressed formats and all zero when there
// are no pixels to copy.
uint8_t* PixelDataGL::PadCopy(const PixelData& memory, int textureWidth, int textureHeight)
{
    int bytes = IsValidPixelFormat(memory.m_format) ? PixelFormatInfo[memory.m_format].bytesPerPixel : 0;
    if (bytes == 0) return nullptr;
    size_t outPitch = static_cast<size_t>(bytes) * textureWidth;
    uint8_t* out = new uint8_t[outPitch * textureHeight];
    const uint8_t* in = memory.GetData();
    int width = std::min(memory.m_width, textureWidth);
    int height = std::min(memory.m_height, textureHeight);
    if (!in || width <= 0 || height <= 0) {
        memset(out, 0, outPitch * textureHeight);
        return out;
    }
    size_t inPitch = static_cast<size_t>(bytes) * memory.m_width;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = out + outPitch * y;
        memcpy(row, in + inPitch * y, static_cast<size_t>(bytes) * width);
        const uint8_t* last = row + static_cast<size_t>(bytes) * (width - 1);
        for (int x = width; x < textureWidth; ++x) memcpy(row + static_cast<size_t>(bytes) * x, last, bytes);
    }
    // The row copied from is already padded on the right, so the corner is filled too.
    for (int y = height; y < textureHeight; ++y)
        memcpy(out + outPitch * y, out + outPitch * (height - 1), outPitch);
    return out;
}

// Flag 16 repeats the texture, 2 filters linearly, and 4 or 8 asks for mip levels: 4 picks the
// nearest level, 8 blends two, and 4 wins if both are set. The texture name is reused if there is
// one.
void PixelDataGL::Upload(uint32_t flags)
{
    if (m_textureName == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        m_textureName = name;
    }
    glBindTexture(GL_TEXTURE_2D, m_textureName);
    GLint wrap = (flags & 16) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

    // A mipmapped filter needs every level down to 1 x 1, or the texture
    // samples as black: without such a chain the plain filter is used.
    bool mipmapped = (flags & (4 | 8)) != 0;
    const Source* s = m_source;
    if (mipmapped && s) {
        if (s->format != 0) {
            mipmapped = OpenGL::GetCaps().glsl;
        } else {
            // Compressed levels are not generated here, so the stored ones must suffice: 256 needs
            // 8 extra levels, as 256 >> 8 is 1, while 7 would stop at 2.
            int largest = std::max(s->textureWidth, s->textureHeight);
            mipmapped = s->pixels && s->extraLevels > 0 && (largest >> s->extraLevels) <= 1;
        }
    } else if (!s) {
        mipmapped = false;
    }
    GLint mag, min;
    if (flags & 2) {
        mag = GL_LINEAR;
        min = !mipmapped ? GL_LINEAR : (flags & 4) ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    } else {
        mag = GL_NEAREST;
        min = !mipmapped ? GL_NEAREST : (flags & 4) ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);

    if (s && s->format != 0) {
        glTexImage2D(GL_TEXTURE_2D, 0, s->internalFormat, s->textureWidth, s->textureHeight, 0, s->format,
                     s->type, s->pixels);
        // Has to follow the upload of level 0, from which the other levels are computed.
        if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    } else if (s && s->pixels) {
        UploadCompressed(mipmapped);
    } else if (!s) {
        // The source went after an earlier upload: the pixels are gone, the
        // texture keeps its size with undefined content.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_textureWidth, m_textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    // A record without pixels (a render target) is kept: it is all a later
    // upload needs to recreate the texture.
    if (!KeepSources() && m_source && m_source->pixels) ReleaseSource();
    // The source may be gone by now, so s must not be used from here on.
    m_uploaded = true;
}

// Needs the texture bound and source pixels present. Levels lie in the buffer without gaps,
// largest first.
void PixelDataGL::UploadCompressed(bool mipmapped)
{
    const Source& s = *m_source;
    const PixelFormatDesc& info = PixelFormatInfo[m_format];
    int w = s.textureWidth, h = s.textureHeight;
    // A buffer without extra levels is passed whole; otherwise the first level's share is computed
    // from its sides.
    size_t size = s.extraLevels > 0 ? static_cast<size_t>(info.bitsPerPixel) * w * h / 8 : s.byteSize;
    size = std::min(size, s.byteSize);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, s.internalFormat, w, h, 0, static_cast<GLsizei>(size), s.pixels);
    if (!mipmapped) return;
    const uint8_t* data = s.pixels;
    size_t used = size;
    for (int level = 1; level <= s.extraLevels; ++level) {
        // Steps over the previous level, so it must come before size is recomputed.
        data += size;
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        // GL is given the true sides but the stored size: a 4 x 4 level of PVRTC4 still occupies
        // an 8 x 8 block area, 32 bytes.
        size = static_cast<size_t>(info.bitsPerPixel) * std::max(w, info.minWidth) * std::max(h, info.minHeight) / 8;
        // Stops before a level that would reach past the buffer.
        if (used + size > s.byteSize) break;
        used += size;
        glCompressedTexImage2D(GL_TEXTURE_2D, level, s.internalFormat, w, h, 0, static_cast<GLsizei>(size), data);
    }
}

void PixelDataGL::ReleaseSource()
{
    if (!m_source) return;
    // Shared pixels belong to the origin and are not deleted here; a padded copy or a compressed
    // buffer is this object's own.
    const uint8_t* originPixels = m_source->origin ? m_source->origin->GetData() : nullptr;
    if (m_source->pixels != originPixels) delete[] m_source->pixels;
    delete m_source;
    m_source = nullptr;
}

void PixelDataGL::DeleteGLObjects()
{
    // Frame buffer 0 is the default one and is not ours to delete.
    if (m_framebufferName != invalid_fbo && m_framebufferName != 0) {
        GLuint fbo = m_framebufferName;
        glDeleteFramebuffers(1, &fbo);
    }
    m_framebufferName = invalid_fbo;
    if (m_textureName != 0) {
        GLuint tex = m_textureName;
        glDeleteTextures(1, &tex);
    }
    m_textureName = 0;
    // Marks the texture as needing another Upload. The source, if still held, is untouched.
    m_uploaded = false;
}

// Drops the GL objects of live textures but keeps the PixelDataGL objects and their sources. No
// PixelDataGL may be created or destroyed inside the loop: AddLive and RemoveLive take the same
// lock, which is not recursive, and would change the set being walked.
void PixelDataGL::ReleaseAll()
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    for (PixelDataGL* p : LiveSet())
        if (p->m_textureName != 0) p->DeleteGLObjects();
}

// One call is one pass. MarkUsed resets the age to 0, so a texture goes on the 51st pass after its
// last use.
void PixelDataGL::PurgeDeleted()
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    for (PixelDataGL* p : LiveSet()) {
        ++p->m_age;
        if (p->m_age > MAX_IDLE_PASSES && p->m_textureName != 0) p->DeleteGLObjects();
    }
}

// rgba must hold width * height * 4 bytes. GL delivers the bottom row first. The previous binding
// is restored, so the caller's render target stays active.
bool PixelDataGL::ReadFramebuffer(int width, int height, uint8_t* rgba) const
{
    if (!rgba || m_framebufferName == invalid_fbo) return false;
    // OpenGL ES reads RGBA bytes on every frame buffer; other read formats
    // depend on the driver.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebufferName);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return true;
}

PixelDataComposite::PixelDataComposite(PixelDataGL* colorPart, PixelDataGL* alphaPart)
    : m_colorPart(colorPart), m_alphaPart(alphaPart)
{
    m_kind = PIXELDATA_COMPOSITE;
    // Makes HasAlpha true whatever the colour part's format, since the opacity comes from the
    // alpha part.
    m_format = RGBA8888;
    if (colorPart) {
        m_width = colorPart->m_width;
        m_height = colorPart->m_height;
        m_pitch = colorPart->m_pitch;
        m_uScale = colorPart->m_uScale;
        m_vScale = colorPart->m_vScale;
    }
}

PixelDataComposite::~PixelDataComposite()
{
    m_alphaPart = nullptr;
    m_colorPart = nullptr;
}

// The parts carry the ages that PurgeDeleted checks; without this they would be evicted while the
// composite is still drawn.
void PixelDataComposite::MarkUsed()
{
    if (m_colorPart) m_colorPart->MarkUsed();
    if (m_alphaPart) m_alphaPart->MarkUsed();
}

// Both parts get the same flags, so they wrap alike and ask for the same filter.
void PixelDataComposite::Upload(uint32_t flags)
{
    if (m_colorPart) m_colorPart->Upload(flags);
    if (m_alphaPart) m_alphaPart->Upload(flags);
}

} // namespace Zelk
