/*
 * Turns a vertex and a fragment source into a linked GL program and logs the driver's message when
 * a stage or the link fails. Build replaces the held program after a successful link, so a failed
 * rebuild leaves the earlier one in use. Building needs a current GL context, and so does
 * destroying a shader that holds a program.
 */
#include "render/Shader.h"

#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace {
/// The driver's message for a shader or program (getiv/getLog pick which).
template <class GetIv, class GetLog>
std::string InfoLog(GLuint id, GetIv getiv, GetLog getLog) {
    GLint len = 0;
    getiv(id, GL_INFO_LOG_LENGTH, &len);
    // At least one zero byte is kept, so an empty log still reads as a valid C string.
    std::vector<char> log(len > 1 ? len : 1, '\0');
    getLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Debug::Log(Format("Shader {0} ({1}) does not compile: {2}", name,
                          type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                          InfoLog(s, glGetShaderiv, glGetShaderInfoLog)));
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

Shader::~Shader() {
    if (_program) glDeleteProgram(_program);
}

bool Shader::Build(const char* name, const char* vs, const char* fs) {
    GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
    GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are just marked for deletion here; GL frees them along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        Debug::Log(Format("Shader {0} does not link: {1}", name, InfoLog(p, glGetProgramiv, glGetProgramInfoLog)));
        glDeleteProgram(p);
        return false;
    }
    if (_program) glDeleteProgram(_program);
    _program = p;
    return true;
}
