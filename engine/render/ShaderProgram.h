#pragma once
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// A linked GL program made of one vertex and one fragment shader. Needs a current GL context.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; on failure returns false and sets `error` to the compiler's first complaint, named.
    bool Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
               std::string& error);
    void Use() const;
    /// Location of a uniform, -1 when the program has none by that name (setting it is then a no-op).
    int Uniform(const char* name) const;

    void Set(int location, const glm::mat4& value) const;
    void Set(int location, glm::vec4 value) const;
    void Set(int location, glm::vec3 value) const;
    void Set(int location, int value) const;

    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace engine
