// Renders a small scene on whatever display SDL finds (the offscreen driver in CI), writes it as a PNG, reads
// the PNG back and checks what it shows. Exit status: 0 the picture is right; 1 it is wrong; 77 no window or
// no OpenGL 3.3 context here (the smoke test counts that as skipped).
//
//   render_smoke OUT.png [WIDTHxHEIGHT]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "content/art/GameIcons.h"
#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Builds one scene in code, renders a single frame of it, saves that frame through the renderer
// and then judges it from the reloaded PNG rather than from the renderer's memory. Scene objects
// and probes are tied by numbers: world points go through the same camera, and UI points come from
// the elements' own screen rectangles, so moving an object can mean moving its probe. Results flow
// through one shared counter, which decides the exit status at the end. Setup failures leave early
// instead, before there is a picture to judge.
constexpr int kSkipped = 77;

/// A box of the given size centred on the origin; blend shape 0 pushes its top face down by `squash`.
Mesh Box(const char* name, glm::vec3 size, float squash = 0.0f) {
    Mesh m;
    m.name = name;
    const glm::vec3 h = size * 0.5f;
    // The bits of the index choose the corner: 1 for +x, 2 for +y, 4 for +z. Corner 5, for
    // example, is (+x, -y, +z). The triangle list and the blend shape below both rely on this
    // numbering.
    for (int i = 0; i < 8; ++i)
        m.positions.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x. Each is wound so that the cross
    // product of its first two edges points out of the box; keep that when editing, or a face
    // turns inside out.
    m.indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    // The shape holds one offset per vertex, in the order of the positions. Only corners 2, 3, 6
    // and 7, those with the +y bit, move; the bottom stays put. A squash of zero adds no shape at
    // all.
    if (squash != 0.0f) {
        std::vector<glm::vec3> shape(8, glm::vec3(0.0f));
        for (int i = 0; i < 8; ++i)
            if (i & 2) shape[static_cast<std::size_t>(i)] = {0.0f, -squash, 0.0f};
        m.blendShapes.push_back(shape);
    }
    return m;
}

struct Probe {
    const char* what;
    glm::vec2 pixel;  // origin bottom-left
};

// Owns the buffer from stbi_load and frees it on every return path; a null buffer is fine to free.
// Keep it to one instance, since a copy would free the same buffer twice.
struct Picture {
    int width = 0, height = 0;
    unsigned char* pixels = nullptr;
    ~Picture() { stbi_image_free(pixels); }
    glm::vec3 At(glm::vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        // Image rows run from the top down while probes count from the bottom, hence the flip: in
        // a picture 100 pixels high, y = 0 reads row 99 and y = 99 reads row 0. Clamping makes a
        // point outside the picture read the nearest edge pixel.
        const int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
        const unsigned char* c = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
        return glm::vec3(c[0], c[1], c[2]) / 255.0f;
    }
};

// Every channel has to be within the tolerance on its own. A tolerance of 0.03 allows 7 steps of
// 255 (0.027) but not 8 (0.031).
bool Near(glm::vec3 a, glm::vec3 b, float tolerance) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(tolerance)));
}

int failures = 0;

// Records a failure without stopping, so one run reports every check that went wrong.
void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

std::string Rgb(glm::vec3 c) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
    return text;
}

// Both anchors go to the same point, so the element is pinned there with a fixed size, and the
// position is an offset from that point.
RectTransform& UiElement(Scene& scene, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size) {
    RectTransform& r = scene.CreateGameObject(name, &parent).AddComponent<RectTransform>();
    r.SetAnchors(anchor, anchor);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(position);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // ---- Initialization ------------------------------------------------------------------------------------
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_smoke OUT.png [WIDTHxHEIGHT]\n");
        return 2;
    }
    const std::string out = argv[1];
    WindowConfig config;
    config.title = "Bowbounce render smoke test";
    config.allowOffscreen = true;
    config.vsync = false;
    // Without a size argument the configuration keeps its default size. Both numbers must parse:
    // "640x" yields only one and is refused.
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &config.width, &config.height) != 2) {
        std::fprintf(stderr, "render_smoke: %s: expected WIDTHxHEIGHT\n", argv[2]);
        return 2;
    }
    std::string error;
    // The window comes before the renderer because OpenGL calls need its context; shutdown goes
    // the other way round.
    std::unique_ptr<Window> window = Window::Open(config, error);
    if (!window) {
        std::printf("no window: %s\n", error.c_str());
        return kSkipped;
    }
    std::printf("driver %s, %s\n", window->videoDriver().c_str(), window->glDescription().c_str());
    GameIcons::Register();  // the coin below is the game's
    std::unique_ptr<Renderer> renderer = Renderer::Create(error);
    // A window with a context exists by now, so a failure here counts as an error and not as a
    // skip.
    if (!renderer) {
        std::fprintf(stderr, "render_smoke: %s\n", error.c_str());
        return 1;
    }
    Check(renderer->font() != nullptr, "the font is loaded");
    if (Renderer::CanCompile(ShaderDialect::Es300)) {
        std::string esError;
        const bool compiled = Renderer::CheckShaders(ShaderDialect::Es300, esError);
        Check(compiled, "the shaders compile as GLSL ES 3.00" + (compiled ? "" : ": " + esError));
    } else {
        std::printf("skip the driver cannot compile GLSL ES 3.00 here\n");
    }

    // The scene: a ground, three red crates sharing a mesh and a material, a vertex-coloured crate, a squashed
    // trampoline, a pane of glass, labels, a health bar and a screen UI.
    Scene scene;
    window->PumpEvents();
    // Read once, after the events are pumped; the PNG's size and the sky probe are both measured
    // against it.
    const glm::vec2 screen(Screen::width(), Screen::height());

    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetFieldOfView(55.0f);
    cameraObject.transform().SetPosition({0.0f, 4.5f, -9.0f});
    cameraObject.transform().LookAt({0.0f, 1.0f, 0.0f});

    GameObject& sunObject = scene.CreateGameObject("Sun");
    Light& sun = sunObject.AddComponent<Light>();
    sun.SetIntensity(1.0f);
    sunObject.transform().SetLocalEulerAngles({50.0f, 30.0f, 0.0f});
    Material sky("Day Sky", {0.2f, 0.45f, 0.9f, 1.0f});
    sky.SetVector("_HorizonColor", {0.75f, 0.88f, 1.0f, 1.0f});
    // The settings receive the address of a local, so the material must outlive the rendering.
    RenderSettings::SetSkybox(&sky);

    // The renderers get pointers to these meshes and to the materials below, so they too must stay
    // alive until the frame is drawn.
    Mesh groundMesh = Box("Ground", {14.0f, 0.2f, 14.0f});
    Mesh crateMesh = Box("Crate", {1.0f, 1.0f, 1.0f});
    Mesh paintedMesh = Box("Painted crate", {1.0f, 1.0f, 1.0f});
    for (std::size_t i = 0; i < paintedMesh.positions.size(); ++i)
        paintedMesh.colors.push_back(paintedMesh.positions[i].y > 0 ? glm::vec4(1, 0.9f, 0.2f, 1)
                                                                    : glm::vec4(0.2f, 0.3f, 1, 1));
    Mesh trampolineMesh = Box("Trampoline", {1.6f, 0.8f, 1.6f}, 0.5f);
    Material grass("Grass", {0.35f, 0.7f, 0.3f, 1.0f});
    Material red("Red", {0.9f, 0.15f, 0.1f, 1.0f});
    Material white("White");
    Material glass("Glass", {0.3f, 0.6f, 1.0f, 0.45f});

    // Passes the mesh and the material on by address, so objects placed with the same pair can
    // share a draw call. The returned reference lets the caller add a rotation or a scale.
    auto place = [&](const char* name, const Mesh& mesh, Material& material, glm::vec3 position) -> GameObject& {
        GameObject& o = scene.CreateGameObject(name);
        o.transform().SetPosition(position);
        o.AddComponent<MeshRenderer>().mesh = &mesh;
        o.GetComponent<MeshRenderer>()->SetSharedMaterial(&material);
        return o;
    };
    // The slab is 0.2 thick and centred at -0.1, which puts its top at y = 0. Heights below follow
    // from that: a crate of size 1 stands on it at 0.5, the 0.8 high trampoline at 0.4.
    place("Ground", groundMesh, grass, {0.0f, -0.1f, 0.0f});
    GameObject& crate = place("Crate A", crateMesh, red, {-2.0f, 0.5f, 0.0f});
    // This is the crate the red probe looks for. The camera is at x = 0 and sees it through the
    // gap between the painted crate, which ends at x = -0.5, and the trampoline, which starts at
    // 0.4.
    place("Crate B", crateMesh, red, {0.0f, 0.5f, 1.5f});
    place("Crate C", crateMesh, red, {2.0f, 0.5f, 0.0f}).transform().SetLocalEulerAngles({0, 30, 0});
    place("Painted", paintedMesh, white, {-1.0f, 0.5f, -2.5f});
    GameObject& trampoline = scene.CreateGameObject("Trampoline");
    trampoline.transform().SetPosition({1.2f, 0.4f, -2.5f});
    SkinnedMeshRenderer& squash = trampoline.AddComponent<SkinnedMeshRenderer>();
    squash.mesh = &trampolineMesh;
    squash.SetSharedMaterial(&white);
    squash.SetBlendShapeWeight(0, 60.0f);
    place("Glass", crateMesh, glass, {-2.4f, 1.0f, 2.8f}).transform().SetLocalScale({2.0f, 2.0f, 0.1f});

    GameObject& rank = scene.CreateGameObject("Rank label", &crate.transform());
    rank.transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    TextMesh& rankText = rank.AddComponent<TextMesh>();
    rankText.text = "12";
    rankText.characterSize = 0.5f;
    rankText.faceCamera = true;
    rankText.SetColor({1.0f, 0.95f, 0.3f, 1.0f});

    GameObject& bar = scene.CreateGameObject("Health bar");
    Canvas& barCanvas = bar.AddComponent<Canvas>();
    barCanvas.SetRenderMode(CanvasRenderMode::WorldSpace);  // first: a screen canvas places itself on the screen
    barCanvas.SetWorldSize({160.0f, 30.0f});
    bar.transform().SetPosition({2.0f, 1.6f, 0.0f});
    bar.transform().SetLocalEulerAngles({0.0f, 40.0f, 0.0f});  // turned away: the renderer faces it to the camera
    bar.transform().SetLocalScale(glm::vec3(0.01f));
    RectTransform& barBack = UiElement(scene, "Back", bar.transform(), {0.5f, 0.5f}, {0, 0}, {160, 30});
    barBack.gameObject().AddComponent<Image>().SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    // Leaves a dark rim of 5 units around the fill. Back is created first, and the health bar
    // check expects the fill to cover it.
    RectTransform& barFill = UiElement(scene, "Fill", bar.transform(), {0.5f, 0.5f}, {0, 0}, {150, 20});
    Image& fill = barFill.gameObject().AddComponent<Image>();
    fill.SetColor({0.2f, 0.9f, 0.2f, 1.0f});
    fill.SetFillAmount(0.5f);

    GameObject& ui = scene.CreateGameObject("Canvas");
    ui.AddComponent<Canvas>();
    RectTransform& banner = UiElement(scene, "Banner", ui.transform(), {0.5f, 1.0f}, {0, -160}, {700, 160});
    Image& bannerImage = banner.gameObject().AddComponent<Image>();
    bannerImage.SetColor({0.95f, 0.45f, 0.1f, 1.0f});
    bannerImage.SetCornerRadius(40.0f);
    RectTransform& title = UiElement(scene, "LevelNumber", banner.transform(), {0.5f, 0.5f}, {0, 0}, {700, 160});
    Text& titleText = title.gameObject().AddComponent<Text>();
    // No colour is set here, while the lettering check counts nearly white pixels, so it depends
    // on the default text colour.
    titleText.SetText("Level 1");
    titleText.SetFontSize(110.0f);
    RectTransform& coin = UiElement(scene, "Coin", ui.transform(), {0.0f, 0.0f}, {140, 140}, {160, 160});
    coin.gameObject().AddComponent<Image>().SetIcon("coin");
    coin.gameObject().GetComponent<Image>()->SetColor({1.0f, 0.8f, 0.1f, 1.0f});
    RectTransform& dial = UiElement(scene, "Dial", ui.transform(), {1.0f, 0.0f}, {-140, 140}, {160, 160});
    Image& dialImage = dial.gameObject().AddComponent<Image>();
    dialImage.SetShape(ImageShape::Circle);
    dialImage.SetColor({0.2f, 0.5f, 1.0f, 0.8f});
    dialImage.SetFillMethod(FillMethod::Radial);
    dialImage.SetFillAmount(0.75f);

    // ---- The frame -----------------------------------------------------------------------------------------
    scene.Step(1.0f / 60.0f);
    renderer->Render(scene);
    const RenderStats stats = renderer->Stats();
    std::printf("stats: %d draw calls, %lld triangles, %d mesh batches, %d mesh instances, %d shape triangles\n",
                stats.drawCalls, stats.triangles, stats.meshBatches, stats.meshInstances, stats.shapeTriangles);
    // Saved before the buffers are swapped, because a swap leaves the back buffer's contents
    // undefined.
    if (!renderer->SaveScreenshot(out, error)) {
        std::fprintf(stderr, "render_smoke: %s\n", error.c_str());
        return 1;
    }
    window->SwapBuffers();

    // ---- What the picture shows ----------------------------------------------------------------------------
    Picture picture;
    int channels = 0;
    picture.pixels = stbi_load(out.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!picture.pixels) {
        std::fprintf(stderr, "render_smoke: %s: not a readable PNG\n", out.c_str());
        return 1;
    }
    Check(picture.width == static_cast<int>(screen.x) && picture.height == static_cast<int>(screen.y),
          "the PNG is " + std::to_string(picture.width) + "x" + std::to_string(picture.height) + ", the screen's size");
    std::set<int> colours;
    // Every seventh pixel is enough to tell a drawn scene from a flat one: at 640x480 that is
    // 43,886 samples.
    for (int i = 0; i < picture.width * picture.height; i += 7) {
        const unsigned char* c = picture.pixels + static_cast<std::size_t>(i) * 3;
        colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
    }
    Check(colours.size() > 200, "the picture is not uniform (" + std::to_string(colours.size()) + " colours sampled)");
    // The ground, the painted crate, the trampoline and the glass take one batch each and the
    // three crates one together, which makes 5 for 7 instances. The glass uses the crates' mesh,
    // but its own material keeps it apart.
    Check(stats.meshBatches == 5 && stats.meshInstances == 7,
          "7 mesh renderers take 5 draw calls: the three crates share one, the squashed trampoline has its own");

    // The point has to stay above the ground's far edge and clear of the banner.
    const glm::vec3 skyPixel = picture.At({screen.x * 0.5f, screen.y * 0.75f});
    Check(skyPixel.b > skyPixel.r + 0.1f, "the sky above the scene is blue " + Rgb(skyPixel));
    const glm::vec3 cratePixel = picture.At(glm::vec2(camera.WorldToScreenPoint({0.0f, 0.5f, 1.5f})));
    // Comparing channels tolerates shading: the material's red is six times its green, and dimming
    // both alike keeps that ratio. The floor of 0.3 rejects a nearly black pixel.
    Check(cratePixel.r > 0.3f && cratePixel.r > cratePixel.g * 2.0f && cratePixel.r > cratePixel.b * 2.0f,
          "a red crate shows where the camera projects it " + Rgb(cratePixel));
    const glm::vec3 groundPixel = picture.At(glm::vec2(camera.WorldToScreenPoint({-3.5f, 0.0f, -3.0f})));
    Check(groundPixel.g > groundPixel.r && groundPixel.g > groundPixel.b, "the ground is green " + Rgb(groundPixel));

    const Rect bannerRect = banner.ScreenRect();
    const glm::vec3 bannerPixel = picture.At({bannerRect.x + 12.0f, bannerRect.center().y});
    Check(Near(bannerPixel, {0.95f, 0.45f, 0.1f}, 0.03f), "the banner covers its screen rectangle " + Rgb(bannerPixel));
    // Two pixels in from the left and top edges is outside the rounding arc once the radius
    // exceeds about 7 pixels, so something other than the banner should show there.
    const glm::vec3 cornerPixel = picture.At({bannerRect.x + 2.0f, bannerRect.y + bannerRect.height - 2.0f});
    Check(!Near(cornerPixel, {0.95f, 0.45f, 0.1f}, 0.1f), "the banner's corners are rounded off " + Rgb(cornerPixel));
    int lettering = 0;
    for (float x = bannerRect.x; x < bannerRect.x + bannerRect.width; x += 1.0f)
        lettering += Near(picture.At({x, bannerRect.center().y}), glm::vec3(1.0f), 0.05f) ? 1 : 0;
    Check(lettering > 20, "white lettering crosses the banner's middle (" + std::to_string(lettering) + " pixels)");

    const Rect dialRect = dial.ScreenRect();
    const glm::vec2 dialCentre = dialRect.center();
    // At 0.3 of the width, both points lie inside the circle: the diagonal one is 0.42 of the
    // width from the centre, short of the edge at 0.5. Clockwise from the top they sit at 0.25 and
    // 0.875 of a turn, on either side of the 0.75 fill.
    const float dialRadius = dialRect.width * 0.3f;
    const glm::vec3 kept = picture.At(dialCentre + glm::vec2(dialRadius, 0.0f));     // a quarter turn in
    const glm::vec3 cut = picture.At(dialCentre + glm::vec2(-dialRadius, dialRadius));  // past three quarters
    Check(kept.b > 0.7f && !Near(kept, cut, 0.1f), "the radial fill keeps three quarters of the dial " + Rgb(kept) +
                                                       " vs " + Rgb(cut));

    // The bar is 1.6 m across (160 canvas units at 0.01 m), filled over its left half. Turned away from the
    // camera as its object is, it would look narrower and these points would miss it.
    const float barHalf = 0.7f;
    // 0.7 m is 70 canvas units, within the fill's half width of 75, so the left point lands on
    // green and the right one on the bare back. Seen at 40 degrees, the bar's half width of 0.8 m
    // would shrink to about 0.61 m.
    const glm::vec2 left(camera.WorldToScreenPoint({2.0f - barHalf, 1.6f, 0.0f}));
    const glm::vec2 right(camera.WorldToScreenPoint({2.0f + barHalf, 1.6f, 0.0f}));
    const glm::vec3 full = picture.At(left), empty = picture.At(right);
    Check(full.g > 0.7f && full.r < 0.4f && empty.g < 0.3f,
          "the health bar faces the camera, green up to its fill " + Rgb(full) + " then dark " + Rgb(empty));

    // ---- Shutdown ------------------------------------------------------------------------------------------
    RenderSettings::Reset();
    renderer.reset();
    window.reset();
    std::printf("%s: %s\n", out.c_str(), failures == 0 ? "the picture is right" : "the picture is wrong");
    return failures == 0 ? 0 : 1;
}
