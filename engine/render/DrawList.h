#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Mesh;
class Material;
class Scene;
class MeshRenderer;
class SkinnedMeshRenderer;

/// What one draw call shares: a mesh, a material and, for a blend-shaped renderer, that renderer's own copy.
struct BatchKey {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;             ///< never null in a built list: the default material stands in
    const SkinnedMeshRenderer* deformed = nullptr;  ///< set when blend shapes move the mesh: drawn on its own
    bool transparent = false;  ///< the material's alpha is below 1: drawn after the opaque ones, far to near

    bool operator==(const BatchKey& o) const {
        return mesh == o.mesh && material == o.material && deformed == o.deformed && transparent == o.transparent;
    }
};

/// A run of instances drawn with one call.
struct MeshBatch {
    BatchKey key;
    int firstInstance = 0;  ///< index into DrawList::models()
    int instanceCount = 0;
    float nearest =
        0.0f;  ///< depth along the camera's forward of the batch's first (for opaque ones, nearest) instance
};

/// The frame's live mesh renderers sorted into batches: opaque ones first, grouped by material and mesh, near to
/// far inside a batch and batch by nearest instance (so hidden pixels are rejected before they are shaded), then the
/// transparent ones from far to near (neighbours with the same key share a call). Renderers without a mesh,
/// or whose mesh is faulty (logged once per mesh), are left out. Built on the CPU; the containers keep their
/// capacity from frame to frame.
class DrawList {
public:
    /// Collects the scene's live renderers as seen from a camera at `cameraPosition` looking along `cameraForward`.
    void Build(const Scene& scene, glm::vec3 cameraPosition, glm::vec3 cameraForward);

    const std::vector<MeshBatch>& batches() const { return batches_; }
    /// World matrices of every instance, batch after batch.
    const std::vector<glm::mat4>& models() const { return models_; }
    /// Triangles of every instance together.
    long long triangleCount() const { return triangles_; }

    /// The white material drawn on renderers that have none.
    static const Material& DefaultMaterial();

private:
    struct Entry {
        BatchKey key;
        float depth = 0.0f;  // along the camera's forward
        int order = 0;       // position in the live list: keeps the sort stable
        glm::mat4 model{1.0f};
    };
    /// True when the mesh can be drawn; a faulty one is reported the first time it is seen.
    bool Drawable(const Mesh& mesh);
    void Group();

    struct Verdict {
        std::size_t positions = 0, indices = 0, shapes = 0;
        bool ok = false;
    };
    std::unordered_map<const Mesh*, Verdict> checked_;
    std::vector<Entry> entries_;
    std::vector<MeshBatch> batches_;
    std::vector<glm::mat4> models_;
    long long triangles_ = 0;
};

}  // namespace engine
