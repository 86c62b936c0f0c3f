#pragma once
// Pixel data that lives in an OpenGL ES texture. The texture is made lazily,
// on the first bind by the batcher; a framebuffer is attached the first time
// it becomes a render target. Every live instance is kept in a set so that
// all GL objects can be dropped when the context goes and rebuilt later.
#include <cstdint>
#include <set>

#include "zelk/graphics/pixeldata/PixelData.h"

namespace Zelk {

class PixelDataGL : public PixelData {
public:
    // The pending upload: GL formats, texture size and the bytes to send.
    struct Source {
        uint32_t internalFormat = 0;
        uint32_t format = 0;         // 0 marks compressed data
        uint32_t type = 0;
        int32_t textureHeight = 0;
        int32_t textureWidth = 0;
        SmartPtr<PixelData> origin;  // memory pixel data it was made from, or null
        uint8_t* pixels = nullptr;   // owned unless it is the origin's own array
        size_t byteSize = 0;
        int extraLevels = 0;
    };

    static const uint32_t invalid_fbo;

    // An empty texture (render targets) or a compressed one whose bytes the
    // loader writes through GetData. Formats above 10 are taken as RGB888.
    PixelDataGL(int width, int height, int32_t format);
    // A compressed texture with extraLevels mip levels after the first; a
    // format outside 4 to 10 is taken as PVRTC4_RGBA.
    PixelDataGL(int width, int height, int32_t format, int extraLevels);
    // A texture of memory pixels (formats 0 to 3), padded to powers of two.
    // With shareMemory, pixels that need no padding are uploaded from the
    // memory pixel data's own array instead of a copy: for callers that hand
    // the memory over and never change it afterwards.
    explicit PixelDataGL(PixelData* memory, bool shareMemory = false);
    ~PixelDataGL() override;

    // Pixel data standing for an existing framebuffer (the display's, name 0):
    // already "uploaded", no texture, and not in the live set, so releasing
    // the GL objects never touches it.
    static PixelDataGL* CreateForFramebuffer(int width, int height, int32_t format, uint32_t framebuffer);

    uint8_t* GetData() override;
    const uint8_t* GetData() const override;
    void MarkUsed() override;

    // Creates and fills the texture with the surface flags (linear, mipmaps,
    // repeat); leaves it bound on the active texture unit.
    void Upload(uint32_t flags);

    uint32_t GetTextureName() const { return m_textureName; }
    uint32_t GetFramebufferName() const { return m_framebufferName; }
    // Reads width x height pixels of the framebuffer as RGBA bytes into
    // rgba, GL's bottom row first, and binds back the framebuffer that was
    // bound. False when it has no framebuffer.
    bool ReadFramebuffer(int width, int height, uint8_t* rgba) const;
    void SetFramebufferName(uint32_t name) { m_framebufferName = name; }
    bool IsUploaded() const { return m_uploaded; }
    int GetTextureWidth() const { return m_textureWidth; }
    int GetTextureHeight() const { return m_textureHeight; }
    const Source* GetSource() const { return m_source; }
    Source* GetSource() { return m_source; }
    int GetAge() const { return m_age; }

    // Deletes the texture and framebuffer of every live instance; each uploads
    // again on next use.
    static void ReleaseAll();
    // One frame of eviction: textures idle for more than 50 passes lose their
    // GL objects.
    static void PurgeDeleted();
    // Keep the upload source after uploading, so an evicted texture can be
    // uploaded again. The application's texture purge flag does the same.
    static bool s_keepSources;

    static void SetGLFormat(Source& source, int32_t format);
    // Copy of memory pixels padded to textureWidth x textureHeight by
    // repeating the last pixel of each row and the last row.
    static uint8_t* PadCopy(const PixelData& memory, int textureWidth, int textureHeight);
    static int NextPowerOfTwo(int value);
    // A snapshot of the live set.
    static std::set<PixelDataGL*> GetLive();

private:
    PixelDataGL();
    void InitTexture(int width, int height, int32_t format);
    void UploadCompressed(bool mipmapped);
    void ReleaseSource();
    void DeleteGLObjects();

    uint32_t m_textureName;
    uint32_t m_framebufferName;
    bool m_uploaded;
    Source* m_source;
    int m_age;
    int m_textureWidth;
    int m_textureHeight;
};

// A colour texture and an alpha texture drawn together by the composite
// program (alpha = 1 - red of the alpha part).
class PixelDataComposite : public PixelData {
public:
    PixelDataComposite(PixelDataGL* colorPart, PixelDataGL* alphaPart);
    ~PixelDataComposite() override;

    void MarkUsed() override;
    void Upload(uint32_t flags);

    PixelDataGL* GetColorPart() const { return m_colorPart.Get(); }
    PixelDataGL* GetAlphaPart() const { return m_alphaPart.Get(); }

private:
    SmartPtr<PixelDataGL> m_colorPart;
    SmartPtr<PixelDataGL> m_alphaPart;
};

} // namespace Zelk
