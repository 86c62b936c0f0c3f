// bare_first_frame: the least an OpenGL ES 2.0 program does before its first
// frame on this machine. It opens Mesa's surfaceless EGL display, takes the
// exact 5-6-5 pbuffer configuration the game asks for, makes a 1024x600
// drawable and context, compiles a textured-quad shader, uploads one texture,
// draws a batch of quads, waits for them, swaps and prints "first frame".
// first_frame.py times exec to that line against the game's first village
// frame.
#include <cstdio>
#include <vector>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

namespace {

// The vertex shader divides by 512 and 300, half of this width and height, so a change of size
// here needs new divisors there.
const int WIDTH = 1024;
const int HEIGHT = 600;
const int QUADS = 400;

// Maps pixel positions to clip space with y running down: x 0 becomes -1 and 1024 becomes 1, y 0
// becomes 1 and 600 becomes -1.
const char* const VERTEX =
    "attribute vec2 inPos; attribute vec2 inUV; varying vec2 uv;\n"
    "void main() { uv = inUV; gl_Position = vec4(inPos.x / 512.0 - 1.0, 1.0 - inPos.y / 300.0, 0.0, 1.0); }\n";
const char* const FRAGMENT =
    "precision mediump float; varying vec2 uv; uniform sampler2D tex;\n"
    "void main() { gl_FragColor = texture2D(tex, uv); }\n";

// Returns the exit code, so main can report and leave in one statement. eglGetError gives only the
// latest EGL call's result, so call this before any further EGL call.
int Fail(const char* step)
{
    std::fprintf(stderr, "bare_first_frame: %s failed (0x%04x)\n", step, static_cast<unsigned>(eglGetError()));
    return 1;
}

// Asks for the matching configurations, then checks their real sizes, because eglChooseConfig
// treats colour sizes as minimums and lists deeper formats first: an 8-8-8-8 entry also satisfies
// 5-6-5. Returns null when nothing matches.
EGLConfig Exact565(EGLDisplay display)
{
    const EGLint attribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                              EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5, EGL_NONE};
    EGLint count = 0;
    eglChooseConfig(display, attribs, nullptr, 0, &count);
    // The first call only counts. One element is kept even at zero, so the second call has a valid
    // array.
    std::vector<EGLConfig> configs(count > 0 ? static_cast<size_t>(count) : 1);
    eglChooseConfig(display, attribs, configs.data(), count, &count);
    for (EGLint i = 0; i < count; ++i) {
        EGLint r = 0, g = 0, b = 0, a = 0, depth = 0;
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &r);
        eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &b);
        eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &a);
        eglGetConfigAttrib(display, configs[i], EGL_DEPTH_SIZE, &depth);
        // Alpha and depth are not in the request, so configurations that carry them can be in the
        // list and are passed over here.
        if (r == 5 && g == 6 && b == 5 && a == 0 && depth == 0) return configs[i];
    }
    // Without an exact match the first entry is used, so a non-null result does not prove 5-6-5.
    return count > 0 ? configs[0] : nullptr;
}

GLuint Compile(GLenum kind, const char* text)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

} // namespace

int main()
{
    // An extension entry point has to be looked up at run time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return Fail("eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return Fail("display");
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLConfig config = Exact565(display);
    if (!config) return Fail("config");
    const EGLint size[] = {EGL_WIDTH, WIDTH, EGL_HEIGHT, HEIGHT, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
    // Every GL call below needs a current context, so this must succeed first.
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT || !eglMakeCurrent(display, surface, surface, context))
        return Fail("context");

    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, VERTEX));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, FRAGMENT));
    // Attribute locations take effect at link time, so both are bound before glLinkProgram; the
    // vertex pointers below rely on 0 and 1.
    glBindAttribLocation(program, 0, "inPos");
    glBindAttribLocation(program, 1, "inUV");
    glLinkProgram(program);
    glUseProgram(program);

    std::vector<unsigned char> texels(64 * 64 * 4);
    // Bytes step by 37 and wrap at 256, so the first texel is 0, 37, 74, 111. Alpha varies too,
    // which gives blending real work.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>(i * 37);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps; with only level 0 uploaded the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());

    // Two triangles a quad, position then texture coordinates.
    std::vector<float> vertices;
    for (int q = 0; q < QUADS; ++q) {
        // The remainders keep each 64-pixel quad inside the drawable: quad 20 gets x = 1060 % 960
        // = 100 and y = 580 % 536 = 44.
        const float x = static_cast<float>((q * 53) % (WIDTH - 64)), y = static_cast<float>((q * 29) % (HEIGHT - 64));
        const float corners[6][4] = {{x, y, 0, 0},           {x + 64, y, 1, 0}, {x + 64, y + 64, 1, 1},
                                     {x, y, 0, 0},           {x + 64, y + 64, 1, 1}, {x, y + 64, 0, 1}};
        for (const auto& c : corners) vertices.insert(vertices.end(), c, c + 4);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // No buffer object is bound, so GL reads the vector's own memory at the draw; it must not grow
    // or go away before then.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices.data());
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices.data() + 2);
    glDrawArrays(GL_TRIANGLES, 0, QUADS * 6);
    // Swapping a pbuffer does nothing, so this call is what waits for the drawing to end.
    glFinish();
    eglSwapBuffers(display, surface);
    std::printf("first frame\n");
    // Piped output is buffered; without the flush the line would arrive at exit and the timing
    // would include the teardown.
    std::fflush(stdout);

    // A context or surface that is still current is not really destroyed until released, so it is
    // released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglDestroySurface(display, surface);
    eglTerminate(display);
    return 0;
}
