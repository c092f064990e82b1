#pragma once
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/Png.h"
#include "engine/render/EffectShapes.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/ShapeVertex.h"
#include "engine/render/UiGeometry.h"

namespace engine {

class Camera;
class Font;
class Scene;
struct Mesh;
struct SkyGradient;

/// Draws a frame of a scene with OpenGL 3.3 core (in the subset OpenGL ES 3.0 shares).
///
/// A frame, over the whole drawable (what the cameras frame for the game's column, engine::Screen, widened):
/// the sky gradient; every live MeshRenderer, flat-shaded by the scene's first live Light and the ambient light,
/// batched so renderers sharing a mesh and a material take one instanced draw call (blend-shaped ones, deformed on
/// the CPU, take one each); transparent materials after the opaque ones, far to near; then particles, trails, 3D
/// labels and world-space canvases; last, the screen canvases on top, in the game's column. The camera is the
/// scene's main camera (with none, only the sky's horizon colour and the screen canvases are drawn). Needs a
/// current GL context for its whole life.
class Renderer {
public:
    /// Compiles the shaders and bakes the font. On failure returns nullptr and sets `error` to one line. A font
    /// that cannot be loaded is not a failure: the renderer warns once and draws no text.
    static std::unique_ptr<Renderer> Create(std::string& error, const std::string& fontPath = "");
    /// The same with the font baked beforehand (Font::Load needs no GL, so it may run while the window opens);
    /// null bakes the default font here.
    static std::unique_ptr<Renderer> Create(std::string& error, std::unique_ptr<Font> font);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame of the scene into the current framebuffer.
    void Render(Scene& scene);
    /// Draw calls and triangles of the last frame.
    const RenderStats& Stats() const { return stats_; }

    /// The frame drawn last, the whole drawable, read back from the GPU (call before the window swaps it away).
    RgbaImage ReadPixels() const;
    /// Writes the frame drawn last as a PNG (call before the window swaps it away). On failure returns false
    /// and sets `error` to one line naming the file.
    bool SaveScreenshot(const std::string& path, std::string& error) const;

    /// Uploads a mesh again at its next draw (content changed it in place).
    void ForgetMesh(const Mesh* mesh);
    /// The font text is drawn with, or nullptr when it could not be loaded.
    const Font* font() const { return font_.get(); }

    /// Compiles every shader for another dialect without keeping it (a check that the phone's GLSL ES 3.00
    /// accepts them, where the desktop driver can compile ES shaders). Returns false with the first error.
    static bool CheckShaders(ShaderDialect dialect, std::string& error);
    /// True when the current context can compile shaders of this dialect (ES needs GL_ARB_ES3_compatibility).
    static bool CanCompile(ShaderDialect dialect);

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0;
        int vertexCount = 0;
        std::size_t positions = 0, indices = 0;  // the sizes it was built from: a change uploads it again
        int lastFrame = 0;
        int winding = 0;  // ClosedWinding of the mesh: non-zero lets its inner faces be culled
    };
    struct DeformedMesh {
        GpuMesh gpu;
        const Mesh* mesh = nullptr;
        std::vector<float> weights;  // the weights it was deformed with
    };

    Renderer();
    bool Init(std::string& error, const std::string& fontPath, std::unique_ptr<Font> font = nullptr);
    const Camera* FindCamera(const Scene& scene) const;
    /// Which bands of the sky this frame draws (see SkyBand); true when some are left out.
    bool PlanSky(const glm::mat4& viewProjection);
    void DrawSky(const Camera* camera, const SkyGradient& sky);
    /// Draws the opaque batches (building the frame's draw list) or, with `transparent`, the glass ones.
    void DrawMeshes(const Scene& scene, const Camera& camera, const glm::mat4& viewProjection, bool transparent);
    /// Sends every instance's model and normal matrix of the frame's draw list to the GPU.
    void UploadInstances();
    void DrawShapes(const glm::mat4& viewProjection, bool depthTest);
    /// +1 when every instance of the batch keeps its mesh's winding, -1 when every one is mirrored, 0 when mixed.
    int Handedness(const MeshBatch& batch) const;
    /// Culls the inner faces of a closed mesh of this winding (ClosedWinding × handedness); 0 culls nothing.
    void SetCulling(int winding);
    GpuMesh& MeshFor(const Mesh& mesh);
    GpuMesh& DeformedFor(const SkinnedMeshRenderer& renderer, const Mesh& mesh);
    void Upload(GpuMesh& gpu, const std::vector<FlatVertex>& vertices, bool dynamic);
    void PointInstances(int firstInstance);
    void EvictUnused();

    /// The shape shader of `variant`, compiled on its first use; null (and said once) if it does not compile.
    const ShaderProgram* ShapeProgram(ShapeVariant variant);
    /// Draws vertices [first, first + count) of the uploaded shapes with the shader of `variant`.
    void DrawShapeRun(ShapeVariant variant, const glm::mat4& viewProjection, std::size_t first, std::size_t count);

    ShaderProgram meshProgram_, skyProgram_;
    struct ShapeShader {
        ShaderProgram program;
        int viewProjection = -1, atlas = -1;
        bool tried = false;
    };
    std::array<ShapeShader, kShapeVariantCount> shapeShaders_;
    std::string shaderHeader_;
    struct {
        int viewProjection, materialColor, cameraPosition, toLight, lightColor, ambient;
    } meshUniforms_{};
    struct {
        int top, horizon, bottom;
    } skyUniforms_{};

    std::unique_ptr<Font> font_;
    unsigned atlasTexture_ = 0;
    unsigned instanceVbo_ = 0;
    unsigned shapeVao_ = 0, shapeVbo_ = 0;
    unsigned skyVao_ = 0, skyVbo_ = 0;

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<int, DeformedMesh> deformed_;  // by renderer instance id, never reused
    DrawList drawList_;
    UiGeometry ui_;
    std::vector<float> instanceData_;
    std::vector<ShapeVertex> shapes_;
    std::vector<glm::vec3> deformedPositions_;
    std::vector<FlatVertex> flatVertices_;
    RenderStats stats_;
    EffectShapes effects_;
    // The sky is drawn in horizontal bands, each with an occlusion query. A band that showed no sky in the last
    // frame it was drawn (the ground covers it, as on the setup screen) is left out while the camera keeps its view,
    // and looked at again every kSkyRecheckFrames: a full-screen pass rejected pixel by pixel costs the software
    // rasterizer about as much as shading it.
    struct SkyBand {
        unsigned query = 0;
        bool pending = false;  // the query of its last draw has not been read yet
        bool showed = true;    // some sky pixel passed the depth test the last time it was drawn
        bool draw = true;      // drawn this frame
        int drawnFrame = 0;
    };
    static constexpr int kSkyBands = 8;
    static constexpr int kSkyRecheckFrames = 30;
    std::array<SkyBand, kSkyBands> skyBands_{};
    glm::mat4 skyViewProjection_{0.0f};  // the view the bands were last planned for
    int skyViewport_[4] = {0, 0, 0, 0};
    int frame_ = 0;
    int culling_ = 0;  // the winding face culling is set for now (0: off)
    int viewportWidth_ = 0, viewportHeight_ = 0;  // the whole drawable, pixels
};

}  // namespace engine
