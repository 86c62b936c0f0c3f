#pragma once
// What the OpenGL ES implementation offers, and the two calls that bracket
// the life of the GL context on the engine side.
#include <cstdint>
#include <set>

#include "zelk/base/NarrowString.h"

namespace Zelk {

class OpenGL {
public:
    struct Caps {
        bool fbo;               // framebuffer objects for render targets
        bool vbo;               // vertex buffer objects
        bool glsl;              // shader programs
        bool pvrtc;             // GL_IMG_texture_compression_pvrtc
        bool dxtc;              // GL_EXT_texture_compression_s3tc
        bool etc1;              // GL_OES_compressed_ETC1_RGB8_texture
        int32_t maxTextureSize;
        int32_t textureUnits;
    };

    // With a GL context current: fills the capability record from it and
    // replaces g_batcher by a new OpenGL batcher. Flags only ever turn on; a
    // second Init adds to the extension set.
    static void Init();
    // Before the context goes: releases g_batcher, then the GL objects of every
    // texture and program, which rebuild themselves in the next context.
    static void Shutdown();

    static const Caps& GetCaps();
    static const NarrowString& GetVendor();
    static const NarrowString& GetRenderer();
    static const NarrowString& GetVersion();
    static const std::set<NarrowString>& GetExtensions();
    // Exact, case-sensitive lookup in the extension set.
    static bool HasExtension(const NarrowString& name);

    // Adds the names of a GL_EXTENSIONS text (separated by white space) to
    // the extension set and re-derives the compression flags.
    static void AddExtensions(const char* text);

    // Test hook: pins the compression flags (tri-state: -1 leaves the value
    // the context reported, 0 forces false, 1 forces true) until cleared with
    // -1. Applied at once and after every Init.
    static void ForceCompressionCaps(int pvrtc, int dxtc, int etc1);

private:
    static void ApplyCompressionFlags();
};

} // namespace Zelk
