#pragma once
#include <string>

#include "render/GL.h"

/// A linked GLSL ES 3.00 program.
class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// Compiles and links; false with the compiler's log line on failure.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    GLuint program() const { return _program; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    void Use() const { glUseProgram(_program); }

private:
    GLuint _program = 0;
};
