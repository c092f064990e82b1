#pragma once
#include <map>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

/// How a surface is drawn: a base colour plus named shader properties (shared by every renderer that uses it).
class Material {
public:
    explicit Material(std::string name, glm::vec4 color = glm::vec4(1.0f)) : name_(std::move(name)), color_(color) {}

    const std::string& name() const { return name_; }
    /// Base colour, linear RGBA 0 … 1.
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }

    /// Named vector property ("_CamPosition"); (0,0,0,0) when never set.
    void SetVector(std::string_view property, glm::vec4 value) {
        // Found without building a key first: properties set every frame must not allocate.
        if (auto it = vectors_.find(property); it != vectors_.end()) it->second = value;
        else vectors_.emplace(std::string(property), value);
    }
    glm::vec4 GetVector(std::string_view property) const {
        auto it = vectors_.find(property);
        return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
    }
    /// Named float property ("_OrthographicCamSize"); 0 when never set.
    void SetFloat(std::string_view property, float value) {
        if (auto it = floats_.find(property); it != floats_.end()) it->second = value;
        else floats_.emplace(std::string(property), value);
    }
    float GetFloat(std::string_view property) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? 0.0f : it->second;
    }
    bool HasProperty(std::string_view property) const {
        return vectors_.find(property) != vectors_.end() || floats_.find(property) != floats_.end();
    }

private:
    std::string name_;
    glm::vec4 color_;
    std::map<std::string, glm::vec4, std::less<>> vectors_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
