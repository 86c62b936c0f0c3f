/*
 * Counts GL calls on their way to the driver: each __wrap_ function raises the count under its GL
 * name, then passes the same arguments on to __real_. The linker's --wrap option joins the two by
 * name, so the shims need C linkage and the exact GL signatures. The counts share one map, which
 * Reset empties; the index count of the last draw is kept beside it and survives Reset. Nothing is
 * locked, so GL calls are expected from one thread at a time.
 */
#include "GlCallCounter.h"

#include <GLES2/gl2.h>

namespace GlCallCounter {

namespace {
// Built on first use, so a call counted during static initialisation would still find the map
// ready.
std::map<std::string, int>& Map()
{
    static std::map<std::string, int> s_counts;
    return s_counts;
}
} // namespace

// This is the live map, not a snapshot: copy it to compare the state before and after some
// drawing.
const std::map<std::string, int>& Counts() { return Map(); }
int Count(const std::string& name)
{
    // Uses find because operator[] would add a zero entry for a function that was never called.
    auto it = Map().find(name);
    return it == Map().end() ? 0 : it->second;
}
// Sums only functions with a shim below; a call such as glDrawArrays goes uncounted.
int Total()
{
    int total = 0;
    for (const auto& entry : Map()) total += entry.second;
    return total;
}
// Removes the entries themselves, so a reference obtained from Bump must not be kept across a
// Reset.
void Reset() { Map().clear(); }
// Adds nothing itself: a new name starts at 0 and the shim's ++ on the returned reference makes it
// 1.
int& Bump(const char* name) { return Map()[name]; }
int g_lastDrawCount = 0;
int LastDrawCount() { return g_lastDrawCount; }

} // namespace GlCallCounter

extern "C" {

void __real_glBindTexture(GLenum target, GLuint texture);
void __wrap_glBindTexture(GLenum target, GLuint texture)
{
    ++GlCallCounter::Bump("glBindTexture");
    __real_glBindTexture(target, texture);
}

void __real_glBindFramebuffer(GLenum target, GLuint framebuffer);
void __wrap_glBindFramebuffer(GLenum target, GLuint framebuffer)
{
    ++GlCallCounter::Bump("glBindFramebuffer");
    __real_glBindFramebuffer(target, framebuffer);
}

void __real_glEnable(GLenum cap);
// Counts calls, not changes of state: enabling the same capability twice gives 2.
void __wrap_glEnable(GLenum cap)
{
    ++GlCallCounter::Bump("glEnable");
    __real_glEnable(cap);
}

void __real_glDisable(GLenum cap);
void __wrap_glDisable(GLenum cap)
{
    ++GlCallCounter::Bump("glDisable");
    __real_glDisable(cap);
}

void __real_glBlendFunc(GLenum sfactor, GLenum dfactor);
void __wrap_glBlendFunc(GLenum sfactor, GLenum dfactor)
{
    ++GlCallCounter::Bump("glBlendFunc");
    __real_glBlendFunc(sfactor, dfactor);
}

void __real_glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void __wrap_glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    ++GlCallCounter::Bump("glScissor");
    __real_glScissor(x, y, width, height);
}

void __real_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void __wrap_glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    ++GlCallCounter::Bump("glViewport");
    __real_glViewport(x, y, width, height);
}

void __real_glUseProgram(GLuint program);
void __wrap_glUseProgram(GLuint program)
{
    ++GlCallCounter::Bump("glUseProgram");
    __real_glUseProgram(program);
}

void __real_glUniform1i(GLint location, GLint v0);
void __wrap_glUniform1i(GLint location, GLint v0)
{
    ++GlCallCounter::Bump("glUniform1i");
    __real_glUniform1i(location, v0);
}

void __real_glUniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2);
void __wrap_glUniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2)
{
    ++GlCallCounter::Bump("glUniform3f");
    __real_glUniform3f(location, v0, v1, v2);
}

void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    ++GlCallCounter::Bump("glDrawElements");
    // This is the number of indices, not of shapes: two separate triangles give 6. Each draw
    // overwrites it.
    GlCallCounter::g_lastDrawCount = count;
    __real_glDrawElements(mode, count, type, indices);
}

void __real_glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void __wrap_glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    ++GlCallCounter::Bump("glClearColor");
    __real_glClearColor(r, g, b, a);
}

void __real_glClear(GLbitfield mask);
void __wrap_glClear(GLbitfield mask)
{
    ++GlCallCounter::Bump("glClear");
    __real_glClear(mask);
}

void __real_glActiveTexture(GLenum texture);
void __wrap_glActiveTexture(GLenum texture)
{
    ++GlCallCounter::Bump("glActiveTexture");
    __real_glActiveTexture(texture);
}

void __real_glLinkProgram(GLuint program);
// Counted before the real call, so a link that fails counts as well.
void __wrap_glLinkProgram(GLuint program)
{
    ++GlCallCounter::Bump("glLinkProgram");
    __real_glLinkProgram(program);
}

void __real_glCompileShader(GLuint shader);
void __wrap_glCompileShader(GLuint shader)
{
    ++GlCallCounter::Bump("glCompileShader");
    __real_glCompileShader(shader);
}

void __real_glGenTextures(GLsizei n, GLuint* textures);
// One call counts once, whatever n is.
void __wrap_glGenTextures(GLsizei n, GLuint* textures)
{
    ++GlCallCounter::Bump("glGenTextures");
    __real_glGenTextures(n, textures);
}

void __real_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels);
// Allocating storage with null pixels counts the same as an upload with data.
void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels)
{
    ++GlCallCounter::Bump("glTexImage2D");
    __real_glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
}

} // extern "C"
