/*
 * Draws a scene in a fixed order of passes that share one depth buffer: opaque meshes, sky, glass,
 * world shapes, then the screen layer without a depth test. The opaque pass builds the draw list
 * and the instance buffer that the glass pass reads again. Meshes reach the GPU on their first
 * draw and stay cached, stamped with the frame counter, which also times their eviction and the
 * second looks at hidden sky bands. Several passes leave GL state, such as the scissor, culling
 * and depth mask, as the next one expects it, so moving a pass means checking both.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/platform/GameArea.h"
#include "engine/render/Drawable.h"
#include "engine/render/EffectShapes.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShapeBuilder.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// 25 floats, so a stride of 100 bytes. UploadInstances writes this layout and PointInstances reads
// it, with the normal matrix 64 bytes in.
constexpr int kInstanceFloats = 16 + 9;  // model matrix, normal matrix
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
// Both the age limit and the interval between sweeps, so a mesh goes 600 to 1199 frames after its
// last draw: one last drawn in frame 601 is only 599 old at frame 1200 and leaves at 1800.
constexpr int kEvictAfterFrames = 600;

// With a buffer bound, glVertexAttribPointer takes a byte offset into it, dressed up as a pointer.
void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

// One corner of the full-screen sky quad; Init describes these two fields to GL as attributes 0
// and 1.
struct SkyCorner {
    glm::vec2 ndc;
    glm::vec3 direction;
};

/// Normals follow the inverse transpose, so squashed and stretched objects stay lit correctly.
glm::mat3 NormalMatrix(const glm::mat4& model) {
    const glm::mat3 m(model);
    // The inverse divides by this determinant. A uniform scale of 0.0001 has a determinant of
    // 1e-12, so anything smaller keeps its plain matrix instead of getting huge or infinite
    // normals.
    if (std::abs(glm::determinant(m)) < 1e-12f) return m;  // scaled to nothing: nothing to light
    return glm::inverseTranspose(m);
}

}  // namespace

Renderer::Renderer() = default;

// Needs the GL context still current. It also cleans up after an Init that stopped halfway, when
// some names are still 0.
Renderer::~Renderer() {
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
    }
    for (auto& [id, d] : deformed_) {
        glDeleteVertexArrays(1, &d.gpu.vao);
        glDeleteBuffers(1, &d.gpu.vbo);
    }
    // GL ignores the name 0 in these calls, so buffers and arrays that were never made need no
    // check.
    const unsigned buffers[] = {instanceVbo_, shapeVbo_, skyVbo_};
    glDeleteBuffers(3, buffers);
    const unsigned arrays[] = {shapeVao_, skyVao_};
    glDeleteVertexArrays(2, arrays);
    for (SkyBand& band : skyBands_)
        if (band.query) glDeleteQueries(1, &band.query);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

std::unique_ptr<Renderer> Renderer::Create(std::string& error, const std::string& fontPath) {
    // The constructor is private, so std::make_unique cannot reach it. If Init fails, the
    // pointer's destructor frees whatever Init had already created.
    std::unique_ptr<Renderer> renderer(new Renderer());
    if (!renderer->Init(error, fontPath.empty() ? Font::DefaultPath() : fontPath)) return nullptr;
    return renderer;
}

std::unique_ptr<Renderer> Renderer::Create(std::string& error, std::unique_ptr<Font> font) {
    std::unique_ptr<Renderer> renderer(new Renderer());
    // The default path matters only when the font is null; Init prefers a font it is handed.
    if (!renderer->Init(error, Font::DefaultPath(), std::move(font))) return nullptr;
    return renderer;
}

bool Renderer::CheckShaders(ShaderDialect dialect, std::string& error) {
    const std::string header = ShaderHeader(dialect);
    ShaderProgram mesh, sky;
    if (!mesh.Build("mesh", header + kMeshVertexShader, header + kMeshFragmentShader, error) ||
        !sky.Build("sky", header + kSkyVertexShader, header + kSkyFragmentShader, error))
        return false;
    // Builds every shape variant at once, unlike normal drawing, which compiles each one at its
    // first use, so an error in a rarely used variant shows up here.
    for (int i = 0; i < kShapeVariantCount; ++i) {
        ShaderProgram shape;
        if (!shape.Build("shape", header + kShapeVertexShader,
                         header + ShapeFragmentShader(static_cast<ShapeVariant>(i)), error))
            return false;
    }
    return true;
}

bool Renderer::CanCompile(ShaderDialect dialect) {
    return dialect == ShaderDialect::Desktop330 || epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
}

// Returns false only for a mesh or sky shader that does not build or for a GL error; a missing
// font is logged and the setup goes on. Shape shaders are left to ShapeProgram.
bool Renderer::Init(std::string& error, const std::string& fontPath, std::unique_ptr<Font> font) {
#ifdef __EMSCRIPTEN__
    const std::string header = ShaderHeader(ShaderDialect::Es300);  // WebGL 2 speaks GLSL ES 3.00 only
#else
    const std::string header = ShaderHeader(ShaderDialect::Desktop330);
#endif
    if (!meshProgram_.Build("mesh", header + kMeshVertexShader, header + kMeshFragmentShader, error) ||
        !skyProgram_.Build("sky", header + kSkyVertexShader, header + kSkyFragmentShader, error)) {
        error = "the renderer's shaders do not compile: " + error;
        return false;
    }
    // Filled by position: the order must match the members of meshUniforms_ in the header. All are
    // ints, so a swapped pair would still compile.
    meshUniforms_ = {meshProgram_.Uniform("uViewProjection"), meshProgram_.Uniform("uMaterialColor"),
                     meshProgram_.Uniform("uCameraPosition"), meshProgram_.Uniform("uToLight"),
                     meshProgram_.Uniform("uLightColor"),     meshProgram_.Uniform("uAmbient")};
    // Kept because ShapeProgram compiles its variants later, during drawing, and needs the same
    // dialect.
    shaderHeader_ = header;
    skyUniforms_ = {skyProgram_.Uniform("uTop"), skyProgram_.Uniform("uHorizon"), skyProgram_.Uniform("uBottom")};

    std::string fontError;
    font_ = font ? std::move(font) : Font::Load(fontPath, fontError);
    if (!font_) Log::Error("{}; texts are not drawn", fontError);

    // This buffer gets no vertex array of its own: PointInstances ties it to the array of the mesh
    // being drawn.
    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &shapeVao_);
    glGenBuffers(1, &shapeVbo_);
    // The vertex array remembers the layout and the buffer behind each attribute, so DrawShapes
    // only has to bind it and refill the buffer. A field added to ShapeVertex for the shaders
    // needs its attribute here.
    glBindVertexArray(shapeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shapeVbo_);
    constexpr GLsizei stride = sizeof(ShapeVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, local)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, fill)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, uv)));

    for (SkyBand& band : skyBands_) glGenQueries(1, &band.query);
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SkyCorner), Offset(offsetof(SkyCorner, ndc)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SkyCorner), Offset(offsetof(SkyCorner, direction)));
    glBindVertexArray(0);

    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Atlas rows are single bytes without padding. With GL's default alignment of 4, a row 510
    // texels wide would be read as 512 bytes and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font_)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->atlasWidth(), font_->atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font_->atlas().data());
    else {
        // A single texel keeps the texture complete, so shapes that need no font still draw with a
        // valid atlas bound.
        const unsigned char empty = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
    }
    // One read of the error flag stands for all the GL calls above; none of them is checked by
    // itself.
    const GLenum problem = glGetError();
    if (problem != GL_NO_ERROR) {
        error = "the renderer could not set up its GPU resources (GL error " + std::to_string(problem) + ")";
        return false;
    }
    return true;
}

// The main camera counts only if it belongs to this scene; otherwise the first camera listed for
// the scene is taken. Null makes Render skip everything but the clear and the screen layer.
const Camera* Renderer::FindCamera(const Scene& scene) const {
    if (const Camera* main = Camera::main(); main && &main->scene() == &scene) return main;
    for (const Camera* c : Camera::allCameras())
        if (&c->scene() == &scene) return c;
    return nullptr;
}

void Renderer::Render(Scene& scene) {
    // Counted before drawing, so the first frame is 1 and 0 means that nothing has been drawn yet,
    // which SaveScreenshot relies on.
    ++frame_;
    stats_ = {};
    // The world fills the whole drawable; the game's column (engine::Screen) holds the UI and is what the cameras
    // frame, widened to the drawable by GameClipToWorldClip so the sides show the scenery beyond its edges.
    viewportWidth_ = std::max(Screen::drawableWidth(), 1);
    // At least one pixel, since DrawSky divides by the height to get its aspect ratio.
    viewportHeight_ = std::max(Screen::drawableHeight(), 1);
    const PixelRect game{Screen::x(), Screen::y(), std::max(Screen::width(), 1), std::max(Screen::height(), 1)};
    glViewport(0, 0, viewportWidth_, viewportHeight_);
    // The scissor cuts the sky into its bands; else it spans the whole drawable.
    glScissor(0, 0, viewportWidth_, viewportHeight_);
    // The scissor limits glClear as well, so it has to span the whole drawable before the clear
    // below.
    glEnable(GL_SCISSOR_TEST);
    // Meshes are lit on the side the camera sees, so either winding shows; only closed meshes cull their inner faces.
    glDisable(GL_CULL_FACE);
    // Records the state just set in GL; SetCulling skips its calls when this value already
    // matches.
    culling_ = 0;
    // Alpha has its own factors so that it adds up as coverage. Half-transparent glass over an
    // opaque pixel gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const SkyGradient sky = SkyGradient::FromMaterial(RenderSettings::skybox());
    const Camera* camera = FindCamera(scene);
    glClearColor(sky.horizon.r, sky.horizon.g, sky.horizon.b, 1.0f);
    // glClear obeys the depth mask: with writes off, last frame's depth would survive and hide
    // this frame's meshes.
    glDepthMask(GL_TRUE);
    // With a camera every pixel is a mesh's or the sky's, so only the depth needs clearing; with bands of the sky
    // left out the colour is cleared to the horizon too, so a pixel nothing covers is never last frame's.
    const bool skyLeftOut = camera && PlanSky(camera->ProjectionMatrix() * camera->ViewMatrix());
    glClear(camera && !skyLeftOut ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        // Read from right to left: world to camera, camera to the game column's clip space, then
        // that to the clip space of the whole drawable.
        const glm::mat4 viewProjection = GameClipToWorldClip(game, {0, 0, viewportWidth_, viewportHeight_}) *
                                         camera->ProjectionMatrix() * camera->ViewMatrix();
        // Opaque meshes first, then the sky behind them, then glass: the depth test rejects every sky pixel a
        // mesh already covers, so the software rasterizer shades each pixel about once.
        DrawMeshes(scene, *camera, viewProjection, false);
        DrawSky(camera, sky);
        DrawMeshes(scene, *camera, viewProjection, true);

        // The order of appending is the order of drawing. Shapes write no depth, so among
        // themselves the later ones cover the earlier: drawables, then effects, then the world
        // layer.
        shapes_.clear();
        ShapeBuilder builder(shapes_);
        for (Drawable* d : Drawable::allDrawables())
            if (d->drawableScene() == &scene) d->AppendShapes(*camera, builder);
        effects_.Append(scene, *camera, builder);
        ui_.BuildWorldLayer(scene, *camera, font_.get(), shapes_);
        DrawShapes(viewProjection, true);
    }

    // The world shapes are already drawn, so the same vector serves the screen layer, which is
    // built even when the scene has no camera.
    shapes_.clear();
    ui_.BuildScreenLayer(scene, font_.get(), shapes_);
    DrawShapes(GameClipToWorldClip(game, {0, 0, viewportWidth_, viewportHeight_}) *
                   ScreenPixelsToClip({static_cast<float>(game.width), static_cast<float>(game.height)}),
               false);

    glBindVertexArray(0);
    if (frame_ % kEvictAfterFrames == 0) EvictUnused();
}

// Decides from last frame's occlusion queries which bands to draw, and must run before the clear,
// which depends on the answer. It asks whether a result is ready before reading it, so the CPU
// does not wait for the GPU.
bool Renderer::PlanSky(const glm::mat4& viewProjection) {
    const int viewport[4] = {0, 0, viewportWidth_, viewportHeight_};
    // An exact comparison: the slightest camera move or a resize brings every band back, as an old
    // result says nothing about a new view.
    const bool sameView = viewProjection == skyViewProjection_ && std::equal(viewport, viewport + 4, skyViewport_);
    skyViewProjection_ = viewProjection;
    std::copy(viewport, viewport + 4, skyViewport_);
    bool leftOut = false;
    for (SkyBand& band : skyBands_) {
        if (band.pending) {
            GLuint available = 0, passed = 1;
            glGetQueryObjectuiv(band.query, GL_QUERY_RESULT_AVAILABLE, &available);
            if (available) glGetQueryObjectuiv(band.query, GL_QUERY_RESULT, &passed);
            band.showed = !available || passed != 0;  // not known yet: as if it showed
            band.pending = false;
        }
        // With a still camera, a band drawn in frame 100 that showed nothing is left out of frames
        // 101 to 129 and drawn again in 130, in case whatever covered it has gone.
        band.draw = !sameView || band.showed || frame_ - band.drawnFrame >= kSkyRecheckFrames;
        leftOut = leftOut || !band.draw;
    }
    return leftOut;
}

void Renderer::DrawSky(const Camera* camera, const SkyGradient& sky) {
    const glm::quat rotation = camera->transform().rotation();
    // The field of view is in degrees and vertical. At 90 degrees tanHalf is 1, so with an aspect
    // of 2 the top right corner looks along (2, 1, 1) before the camera's rotation.
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView()) * 0.5f);
    const float aspect = static_cast<float>(viewportWidth_) / static_cast<float>(viewportHeight_);
    SkyCorner corners[4] = {{{-1, -1}, {}}, {{1, -1}, {}}, {{-1, 1}, {}}, {{1, 1}, {}}};
    for (SkyCorner& c : corners) {
        // An orthographic view has one direction everywhere; a gentle spread keeps its sky a gradient.
        const glm::vec3 view = camera->orthographic() ? glm::vec3(c.ndc.x * 0.3f * aspect, c.ndc.y * 0.3f, 1.0f)
                                                      : glm::vec3(c.ndc.x * tanHalf * aspect, c.ndc.y * tanHalf, 1.0f);
        // Left unnormalized on purpose: with a depth of 1 at every corner, plain interpolation
        // across the quad gives the exact view direction at each pixel. Normalizing here would
        // bend the gradient.
        c.direction = rotation * view;
    }
    // The sky lies on the far plane: it shows only where no opaque mesh wrote a depth.
    glEnable(GL_DEPTH_TEST);
    // Cleared depth equals the far plane's, so GL_LESS would reject the sky even where nothing
    // covers it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    skyProgram_.Use();
    skyProgram_.Set(skyUniforms_.top, sky.top);
    skyProgram_.Set(skyUniforms_.horizon, sky.horizon);
    skyProgram_.Set(skyUniforms_.bottom, sky.bottom);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STREAM_DRAW);
    for (int i = 0; i < kSkyBands; ++i) {
        SkyBand& band = skyBands_[static_cast<std::size_t>(i)];
        if (!band.draw) continue;
        // Each band's top is the next one's bottom, so integer rounding leaves neither gap nor
        // overlap: a height of 100 is cut at 0, 12, 25, 37, 50, 62, 75, 87 and 100.
        const int bottom = viewportHeight_ * i / kSkyBands, top = viewportHeight_ * (i + 1) / kSkyBands;
        glScissor(0, bottom, viewportWidth_, top - bottom);
        // The quad is full-screen each time and the scissor trims it to the band, so the query
        // tells whether any sky showed in this band alone.
        glBeginQuery(GL_ANY_SAMPLES_PASSED, band.query);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glEndQuery(GL_ANY_SAMPLES_PASSED);
        // Has PlanSky collect this result in the next frame.
        band.pending = true;
        band.drawnFrame = frame_;
        ++stats_.drawCalls;
        stats_.triangles += 2;
    }
    // Without this, glass, shapes and the next passes would be cut to the last band drawn.
    glScissor(0, 0, viewportWidth_, viewportHeight_);
}

// Creates the vertex array and buffer on the first call and afterwards only replaces the data,
// since the array keeps pointing at the same buffer name.
void Renderer::Upload(GpuMesh& gpu, const std::vector<FlatVertex>& vertices, bool dynamic) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        constexpr GLsizei stride = sizeof(FlatVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(FlatVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(FlatVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(FlatVertex, color)));
        // Attributes 3 to 6 take the model matrix's columns and 7 to 9 the normal matrix's, moving
        // on once per instance instead of once per vertex. Their pointers are still unset here:
        // PointInstances sets them before each draw.
        for (GLuint a = 3; a < 10; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FlatVertex)), vertices.data(),
                 dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    gpu.vertexCount = static_cast<int>(vertices.size());
}

// The cache goes by the mesh's address and notices only changed sizes, so moving vertices in place
// without changing their number needs ForgetMesh. A mesh without vertices is cached too, and
// DrawMeshes skips it.
Renderer::GpuMesh& Renderer::MeshFor(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[&mesh];
    if (!gpu.vao || gpu.positions != mesh.positions.size() || gpu.indices != mesh.indices.size()) {
        BuildFlatVertices(mesh, mesh.positions, flatVertices_);
        Upload(gpu, flatVertices_, false);
        gpu.positions = mesh.positions.size();
        gpu.indices = mesh.indices.size();
        gpu.winding = ClosedWinding(mesh);
    }
    gpu.lastFrame = frame_;
    return gpu;
}

// Each renderer has its own copy, as two sharing a mesh may hold different weights. The winding
// stays 0 here, since DrawMeshes never culls deformed meshes.
Renderer::GpuMesh& Renderer::DeformedFor(const SkinnedMeshRenderer& renderer, const Mesh& mesh) {
    DeformedMesh& d = deformed_[renderer.instanceId()];
    // Deformed again only when a weight or the mesh changed: a resting trampoline costs no upload.
    if (!d.gpu.vao || d.mesh != &mesh || d.weights != renderer.blendShapeWeights() ||
        d.gpu.positions != mesh.positions.size() || d.gpu.indices != mesh.indices.size()) {
        // Both vectors are scratch space shared by all meshes; their contents last only until the
        // upload two lines down.
        ApplyBlendShapes(mesh, renderer.blendShapeWeights(), deformedPositions_);
        BuildFlatVertices(mesh, deformedPositions_, flatVertices_);
        Upload(d.gpu, flatVertices_, true);
        d.mesh = &mesh;
        d.weights = renderer.blendShapeWeights();
        d.gpu.positions = mesh.positions.size();
        d.gpu.indices = mesh.indices.size();
    }
    d.gpu.lastFrame = frame_;
    return d.gpu;
}

// OpenGL 3.3 and ES 3.0 have no draw call that starts at a given instance, so the pointers are
// moved instead. They are stored in the bound vertex array, so the mesh's must be bound first.
void Renderer::PointInstances(int firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // For a batch starting at instance 10 the base is 1000: the model columns lie at 1000, 1016,
    // 1032 and 1048, the normal columns at 1064, 1076 and 1088.
    const std::size_t base = static_cast<std::size_t>(firstInstance) * kInstanceStride;
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + column * 16));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(7 + column, 3, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + 64 + column * 12));
}

void Renderer::DrawMeshes(const Scene& scene, const Camera& camera, const glm::mat4& viewProjection, bool transparent) {
    const glm::vec3 eye = camera.transform().position();
    if (!transparent) {  // the opaque pass builds the frame's list and uploads every instance, glass included
        drawList_.Build(scene, eye, camera.transform().forward());
        if (drawList_.batches().empty()) return;
        UploadInstances();
    }
    const std::vector<MeshBatch>& batches = drawList_.batches();
    // Opaque batches come first in the list; the glass pass starts at the first transparent one.
    const auto first = std::find_if(batches.begin(), batches.end(),
                                    [&](const MeshBatch& b) { return b.key.transparent == transparent; });
    // Also the way out for the glass pass when the list is empty or wholly opaque.
    if (first == batches.end()) return;

    // Without a sun the light colour stays black, so only the ambient light counts and the
    // direction merely has to be a valid one.
    glm::vec3 toLight(0.0f, 1.0f, 0.0f), lightColor(0.0f);
    if (const Light* sun = Light::sun(scene)) {
        // A light shines along its forward axis; the shader is given the opposite direction, from
        // the surface to the light.
        toLight = -sun->transform().forward();
        lightColor = sun->color() * sun->intensity();
    }
    meshProgram_.Use();
    meshProgram_.Set(meshUniforms_.viewProjection, viewProjection);
    meshProgram_.Set(meshUniforms_.cameraPosition, eye);
    meshProgram_.Set(meshUniforms_.toLight, toLight);
    meshProgram_.Set(meshUniforms_.lightColor, lightColor);
    meshProgram_.Set(meshUniforms_.ambient, RenderSettings::ambientLight());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    if (transparent) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);  // glass does not hide what is drawn behind it later
    } else {
        glDisable(GL_BLEND);
    }
    for (auto it = first; it != batches.end() && it->key.transparent == transparent; ++it) {
        const MeshBatch& batch = *it;
        const GpuMesh& gpu =
            batch.key.deformed ? DeformedFor(*batch.key.deformed, *batch.key.mesh) : MeshFor(*batch.key.mesh);
        if (gpu.vertexCount == 0) continue;
        // Glass shows both its sides and deformed copies have no known winding, so neither is
        // culled. Otherwise the signs multiply: a closed mesh of winding 1 in a mirrored batch
        // gives -1, and a 0 on either side turns culling off.
        SetCulling(transparent || batch.key.deformed ? 0 : gpu.winding * Handedness(batch));
        meshProgram_.Set(meshUniforms_.materialColor, batch.key.material->color());
        glBindVertexArray(gpu.vao);
        PointInstances(batch.firstInstance);
        glDrawArraysInstanced(GL_TRIANGLES, 0, gpu.vertexCount, batch.instanceCount);
        ++stats_.drawCalls;
        ++stats_.meshBatches;
        stats_.meshInstances += batch.instanceCount;
        // Widened before the multiplication, so many instances of a large mesh do not overflow an
        // int.
        stats_.triangles += static_cast<long long>(gpu.vertexCount / 3) * batch.instanceCount;
    }
    // The sky and the shapes do not set culling themselves and rely on finding it off.
    SetCulling(0);
    glDepthMask(GL_TRUE);
}

int Renderer::Handedness(const MeshBatch& batch) const {
    // A mirrored instance (a negative scale) turns its winding over; a batch of both kinds is not culled.
    int sign = 0;
    const std::vector<glm::mat4>& models = drawList_.models();
    for (int i = batch.firstInstance; i < batch.firstInstance + batch.instanceCount; ++i) {
        // A negative determinant means an odd number of flipped axes: scale (-1, 1, 1) gives -1,
        // but (-1, -1, 1) is just a rotation and gives 1. A determinant of zero counts as 1.
        const int s = glm::determinant(glm::mat3(models[static_cast<std::size_t>(i)])) < 0.0f ? -1 : 1;
        if (sign != 0 && s != sign) return 0;
        sign = s;
    }
    return sign;
}

void Renderer::SetCulling(int winding) {
    // Saves GL calls between batches, and holds only while nothing else touches face culling
    // during the frame.
    if (winding == culling_) return;
    culling_ = winding;
    if (winding == 0) {
        glDisable(GL_CULL_FACE);
        return;
    }
    // The camera's view is left-handed: the outer faces of a mesh wound counter-clockwise from outside reach the
    // screen clockwise, so the inner ones are the counter-clockwise (GL's front) ones.
    glEnable(GL_CULL_FACE);
    glCullFace(winding > 0 ? GL_FRONT : GL_BACK);
}

// Keeps the order of the draw list's models, because each batch's firstInstance is an index into
// it.
void Renderer::UploadInstances() {
    instanceData_.clear();
    for (const glm::mat4& model : drawList_.models()) {
        // glm stores a matrix column by column without gaps, so 16 floats from the first element
        // are the whole matrix, in the order PointInstances expects.
        const float* m = &model[0][0];
        instanceData_.insert(instanceData_.end(), m, m + 16);
        const glm::mat3 normal = NormalMatrix(model);
        const float* n = &normal[0][0];
        instanceData_.insert(instanceData_.end(), n, n + 9);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
                 GL_STREAM_DRAW);
}

void Renderer::DrawShapes(const glm::mat4& viewProjection, bool depthTest) {
    if (shapes_.empty()) return;
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Shapes blend, so they must not write depth: the clear edge of one would cut a hole in
    // another drawn behind it later.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glBindVertexArray(shapeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shapeVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shapes_.size() * sizeof(ShapeVertex)), shapes_.data(),
                 GL_STREAM_DRAW);
    // Runs of triangles of one variant, in the order they were built: what is drawn later still lies on top.
    std::size_t runStart = 0;
    ShapeVariant run = ShapeVariantOf(shapes_[0]);
    // Only the first vertex of each triangle is looked at, so its three vertices must share a
    // variant. Four triangles of variants 0, 0, 1, 0 make three runs, starting at vertices 0, 6
    // and 9; joining the two runs of variant 0 would change what lies on top.
    for (std::size_t v = 3; v < shapes_.size(); v += 3) {
        const ShapeVariant next = ShapeVariantOf(shapes_[v]);
        if (next == run) continue;
        DrawShapeRun(run, viewProjection, runStart, v - runStart);
        runStart = v;
        run = next;
    }
    // The loop draws a run only when the next one starts, so the last is still to be drawn.
    DrawShapeRun(run, viewProjection, runStart, shapes_.size() - runStart);
    const int triangles = static_cast<int>(shapes_.size() / 3);
    stats_.triangles += triangles;
    stats_.shapeTriangles += triangles;
    glDepthMask(GL_TRUE);
}

const ShaderProgram* Renderer::ShapeProgram(ShapeVariant variant) {
    ShapeShader& shader = shapeShaders_[static_cast<std::size_t>(variant)];
    if (!shader.tried) {
        // Set before the build, so a shader that fails is neither compiled nor logged again in
        // every frame.
        shader.tried = true;
        std::string error;
        if (shader.program.Build("shape", shaderHeader_ + kShapeVertexShader,
                                 shaderHeader_ + ShapeFragmentShader(variant), error)) {
            shader.viewProjection = shader.program.Uniform("uViewProjection");
            shader.atlas = shader.program.Uniform("uAtlas");
        } else {
            Log::Error("shapes of variant {} are not drawn: {}", static_cast<int>(variant), error);
        }
    }
    // The location doubles as the mark of success: it stays -1 when the build failed.
    return shader.viewProjection >= 0 ? &shader.program : nullptr;
}

// Relies on DrawShapes having bound the vertex array, the blending state and the atlas. A variant
// without a working shader is passed over while the other runs are still drawn.
void Renderer::DrawShapeRun(ShapeVariant variant, const glm::mat4& viewProjection, std::size_t first,
                            std::size_t count) {
    const ShaderProgram* program = ShapeProgram(variant);
    if (!program) return;
    const ShapeShader& shader = shapeShaders_[static_cast<std::size_t>(variant)];
    program->Use();
    program->Set(shader.viewProjection, viewProjection);
    // The value is a texture unit, not a texture name: unit 0, where DrawShapes bound the atlas.
    program->Set(shader.atlas, 0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    ++stats_.drawCalls;
}

// Dropping the entry is enough, as MeshFor builds a missing one afresh. A mesh that is not cached
// is ignored.
void Renderer::ForgetMesh(const Mesh* mesh) {
    auto it = meshes_.find(mesh);
    if (it == meshes_.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    meshes_.erase(it);
}

void Renderer::EvictUnused() {
    // A mesh or deformed copy nobody drew for a while gives its GPU memory back; it is rebuilt if it returns.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastFrame < kEvictAfterFrames) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        // erase returns the next entry; stepping on from the erased one would be undefined.
        it = meshes_.erase(it);
    }
    for (auto it = deformed_.begin(); it != deformed_.end();) {
        if (frame_ - it->second.gpu.lastFrame < kEvictAfterFrames) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.gpu.vao);
        glDeleteBuffers(1, &it->second.gpu.vbo);
        it = deformed_.erase(it);
    }
}

RgbaImage Renderer::ReadPixels() const {
    RgbaImage image;
    image.width = viewportWidth_;
    image.height = viewportHeight_;
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    // Before the first frame the viewport is 0 by 0, and the empty image is returned without any
    // GL call.
    if (image.rgba.empty()) return image;
    // Rows are packed without padding, to fit the width × height × 4 bytes reserved above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    FlipRows(image);
    // The framebuffer's alpha is whatever blending left there; a screenshot is opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string& error) const {
    // Caught here so that the caller gets a clear message instead of an attempt to write an empty
    // image.
    if (frame_ == 0) {
        error = "screenshot " + path + ": nothing has been drawn yet";
        return false;
    }
    return WritePng(path, ReadPixels(), error);
}

}  // namespace engine
