#pragma once
// One GLSL ES program: keeps its source texts, compiles and links on first
// use, binds the fixed attribute locations and sampler units. Every instance
// is in a process-wide live set, so all programs can drop their GL objects
// when the context goes and rebuild themselves in the next one.
#include <cstdint>
#include <set>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {

class OpenGLShader : public RefCounter {
public:
    enum ShaderKind { VERTEX_SHADER = 0, FRAGMENT_SHADER = 1 };

    // composite: the program samples a second texture "tex2" on unit 1.
    explicit OpenGLShader(bool composite = false);
    ~OpenGLShader() override;

    void SetSources(const NarrowString& vertex, const NarrowString& fragment);
    // Compiles and links; true when linking produced no message.
    bool Build();
    // Builds when needed, makes the program current and sets the samplers.
    // The target argument does not influence the result.
    void Use(uint32_t target = 0);
    // The GL program name, 0 while not built.
    uint32_t GetProgram(uint32_t target = 0) const { (void)target; return m_program; }
    bool IsComposite() const { return m_composite; }

    // Look the uniform up in this program and set it; the program must be current.
    void SetUniform1i(const char* name, int value);
    void SetUniform1f(const char* name, float value);
    void SetUniform2f(const char* name, float a, float b);
    void SetUniform3f(const char* name, float a, float b, float c);

    // Creates and compiles one shader of kind 0 (vertex) or 1 (fragment);
    // false and nothing created for any other kind.
    static bool CompileShader(uint32_t& name, const NarrowString& source, int kind);

    // Deletes this program's GL objects; the next Use rebuilds it.
    void ReleaseGL();
    static void ReleaseAll();
    static const std::set<OpenGLShader*>& GetLive();

    // The four position preludes (display turned by 0, 1, 2, 3 quarter
    // turns); programs are built with the first.
    static const NarrowString& GetPrelude(int index);

private:
    OpenGLShader(const OpenGLShader&) = delete;
    OpenGLShader& operator=(const OpenGLShader&) = delete;

    uint32_t m_program;
    bool m_composite;
    uint32_t m_vertexShader;
    uint32_t m_fragmentShader;
    NarrowString m_vertexSource;
    NarrowString m_fragmentSource;
};

} // namespace Zelk
