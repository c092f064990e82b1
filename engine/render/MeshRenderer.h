#pragma once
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

private:
    Material* material_ = nullptr;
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
