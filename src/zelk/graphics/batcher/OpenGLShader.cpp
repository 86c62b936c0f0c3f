/*
 * Turns a pair of GLSL source texts into a linked GL program on demand and keeps a register of the
 * objects that own such programs. SetSources only stores text; a Use that finds no program runs
 * Build, which compiles both halves and links them, and later calls reuse the result until
 * ReleaseGL zeroes the names. Constructor and destructor keep the live set in step, and ReleaseAll
 * walks it.
 */
#include "zelk/graphics/batcher/OpenGLShader.h"

#include <GLES2/gl2.h>

#include <vector>

namespace Zelk {

namespace {

// Never destroyed, so a shader that a static owner releases at exit can
// still leave the set.
std::set<OpenGLShader*>& LiveSet()
{
    static std::set<OpenGLShader*>* s_live = new std::set<OpenGLShader*>();
    return *s_live;
}

// Each text defines GLPOSITION, a macro the vertex source can use to place its vertex. In the
// first, with screen[0] at 2/width, x = 0 lands on -1 and x = width on 1.
const NarrowString s_preludes[4] = {
    "#define GLPOSITION gl_Position = vec4( inPos.x * screen[0] - 1.0, inPos.y * screen[1] - screen[2], 0.0, 1.0 );\n",
    "#define GLPOSITION gl_Position = vec4( -inPos.y * screen[0] + 1.0, inPos.x * screen[1] - screen[2], 0.0, 1.0 );\n",
    "#define GLPOSITION gl_Position = vec4( -inPos.x * screen[0] + 1.0, -inPos.y * screen[1] + screen[2], 0.0, 1.0 );\n",
    "#define GLPOSITION gl_Position = vec4( inPos.y * screen[0] - 1.0, -inPos.x * screen[1] + screen[2], 0.0, 1.0 );\n",
};

// A log shorter than 2 (nothing but a terminator) means the step was silent.
// The log itself is read and dropped: this build writes no log.
bool LogIsEmpty(GLint length, bool program, GLuint name)
{
    if (length < 2) return true;
    std::vector<char> log(static_cast<size_t>(length));
    if (program) glGetProgramInfoLog(name, length, nullptr, log.data());
    else glGetShaderInfoLog(name, length, nullptr, log.data());
    return false;
}

} // namespace

const std::set<OpenGLShader*>& OpenGLShader::GetLive() { return LiveSet(); }

// The mask wraps the index into 0..3: 5 gives 1 and -1 gives 3.
const NarrowString& OpenGLShader::GetPrelude(int index) { return s_preludes[index & 3]; }

OpenGLShader::OpenGLShader(bool composite)
    : m_program(0), m_composite(composite), m_vertexShader(0), m_fragmentShader(0)
{
    LiveSet().insert(this);
}

OpenGLShader::~OpenGLShader()
{
    ReleaseGL();
    LiveSet().erase(this);
}

void OpenGLShader::SetSources(const NarrowString& vertex, const NarrowString& fragment)
{
    m_vertexSource = vertex;
    m_fragmentSource = fragment;
}

// True says only that the kind was accepted and name was set; compiler messages do not change the
// result.
bool OpenGLShader::CompileShader(uint32_t& name, const NarrowString& source, int kind)
{
    if (kind != VERTEX_SHADER && kind != FRAGMENT_SHADER) return false;
    GLuint shader = glCreateShader(kind == VERTEX_SHADER ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    LogIsEmpty(length, false, shader);
    name = shader;
    return true;
}

bool OpenGLShader::Build()
{
    // A rebuild replaces whatever objects the program still had.
    ReleaseGL();
    CompileShader(m_vertexShader, GetPrelude(0) + m_vertexSource, VERTEX_SHADER);
    CompileShader(m_fragmentShader, m_fragmentSource, FRAGMENT_SHADER);
    GLuint program = glCreateProgram();
    glAttachShader(program, m_vertexShader);
    glAttachShader(program, m_fragmentShader);
    // Attribute locations take effect at the next link, so they have to be bound before
    // glLinkProgram.
    glBindAttribLocation(program, 0, "inPos");
    glBindAttribLocation(program, 1, "inUV");
    glBindAttribLocation(program, 2, "inColor");
    glLinkProgram(program);
    m_program = program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    return LogIsEmpty(length, true, program);
}

void OpenGLShader::Use(uint32_t target)
{
    (void)target;
    if (m_program == 0) Build();
    glUseProgram(m_program);
    // glUniform calls act on the current program, so the samplers can only be set after
    // glUseProgram.
    SetUniform1i("tex", 0);
    if (m_composite) SetUniform1i("tex2", 1);
}

// A name the program does not have yields location -1, which glUniform1i silently ignores.
void OpenGLShader::SetUniform1i(const char* name, int value)
{
    glUniform1i(glGetUniformLocation(m_program, name), value);
}

void OpenGLShader::SetUniform1f(const char* name, float value)
{
    glUniform1f(glGetUniformLocation(m_program, name), value);
}

void OpenGLShader::SetUniform2f(const char* name, float a, float b)
{
    glUniform2f(glGetUniformLocation(m_program, name), a, b);
}

void OpenGLShader::SetUniform3f(const char* name, float a, float b, float c)
{
    glUniform3f(glGetUniformLocation(m_program, name), a, b, c);
}

// Zeroing the names makes a second call do nothing and the next Use build again. An object that
// was never built makes no GL call here.
void OpenGLShader::ReleaseGL()
{
    if (m_program != 0) glDeleteProgram(m_program);
    if (m_vertexShader != 0) glDeleteShader(m_vertexShader);
    if (m_fragmentShader != 0) glDeleteShader(m_fragmentShader);
    m_program = 0;
    m_vertexShader = 0;
    m_fragmentShader = 0;
}

void OpenGLShader::ReleaseAll()
{
    // ReleaseGL leaves the set itself alone, so the iteration stays valid.
    for (OpenGLShader* shader : LiveSet()) shader->ReleaseGL();
}

} // namespace Zelk
