/*
 * Turns GLSL text into a linked GL program and passes uniform values to it. Build runs both stages
 * through Compile, links them, and replaces program_ only once the link has succeeded, so a failed
 * build leaves the earlier program usable. The Set overloads write to whichever program is current
 * in GL, so Use has to come before them, with locations taken from Uniform on the same program.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Cuts at the first CR or LF, so "0:3: error\r\n0:9: ..." gives "0:3: error"; a log that is empty
// or starts with a line break gives the fallback text.
std::string FirstLine(std::string log) {
    const auto end = log.find_first_of("\r\n");
    if (end != std::string::npos) log.resize(end);
    return log.empty() ? "no details from the driver" : log;
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing null; with a length of 0 the buffer still holds one zero
    // byte, so log.data() stays a valid C string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + FirstLine(log.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, const std::string& vertexSource,
                          const std::string& fragmentSource, std::string& error) {
    std::string why;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, why);
    // Skipped when the vertex stage failed, so `why` keeps that first error.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, why) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = name + " " + why;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so the program keeps both until it is deleted
    // itself.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = name + " program: " + FirstLine(log.data());
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations belong to the program they were queried from, so query them again after a
    // rebuild.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

void ShaderProgram::Set(int location, const glm::mat4& value) const {
    // No transpose: glm stores matrices column by column, as GL expects.
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::Set(int location, glm::vec4 value) const { glUniform4fv(location, 1, glm::value_ptr(value)); }

void ShaderProgram::Set(int location, glm::vec3 value) const { glUniform3fv(location, 1, glm::value_ptr(value)); }

void ShaderProgram::Set(int location, int value) const { glUniform1i(location, value); }

}  // namespace engine
