#pragma once
#include <algorithm>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

struct Mesh;
class Material;

/// Draws a mesh with a material at its object's world pose while live.
class MeshRenderer : public Component {
public:
    /// The mesh drawn (not owned; content keeps meshes alive for the run).
    const Mesh* mesh = nullptr;

    /// The material shared with other renderers (not owned).
    Material* sharedMaterial() const { return material_; }
    /// Gives this renderer another material (as the helmet colours do).
    void SetSharedMaterial(Material* material) { material_ = material; }

    /// Every live mesh renderer of every scene, in the order they became live (the renderer draws these).
    static const std::vector<MeshRenderer*>& allRenderers() { return live_; }

    // A subclass that overrides these calls them, or it is never drawn.
    void OnEnable() override { live_.push_back(this); }
    void OnDisable() override { live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end()); }

private:
    Material* material_ = nullptr;

    static inline std::vector<MeshRenderer*> live_;
};

/// A mesh renderer whose mesh has blend shapes: weight i (0 … 100) deforms by blend shape i.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    /// Sets blend shape `index` to `weight` (0 … 100). Indices past the mesh's shapes are kept for later meshes.
    void SetBlendShapeWeight(int index, float weight) {
        if (index < 0) return;
        if (static_cast<std::size_t>(index) >= weights_.size()) weights_.resize(static_cast<std::size_t>(index) + 1, 0.0f);
        weights_[static_cast<std::size_t>(index)] = weight;
    }
    /// The weight of blend shape `index`, 0 when never set.
    float GetBlendShapeWeight(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < weights_.size() ? weights_[static_cast<std::size_t>(index)]
                                                                               : 0.0f;
    }
    const std::vector<float>& blendShapeWeights() const { return weights_; }

private:
    std::vector<float> weights_;
};

}  // namespace engine
