/*
 * Builds the arrow, spear and flame from boxes and prisms on the first call, then returns that
 * same mesh or material to every caller, so a change to a material shows wherever it is used.
 */
#include "content/art/ArrowMeshes.h"

#include "content/art/MaterialLibrary.h"
#include "content/art/MeshBuilder.h"

namespace {

engine::Mesh MakeArrow() {
    MeshBuilder b("Arrow");
    b.Box({0, 0, -0.04f}, {0.03f, 0.03f, 0.84f});             // shaft
    b.Prism({0, 0, 0.44f}, {0.08f, 0.12f, 0.02f});             // head, seen from the side
    // This box covers z 0.38 to 0.46, starting exactly where the shaft (-0.04 ± 0.42) ends.
    b.Box({0, 0, 0.42f}, {0.05f, 0.05f, 0.08f});               // head socket
    b.Box({0, 0.03f, -0.42f}, {0.01f, 0.06f, 0.14f});          // fletching
    b.Box({0, -0.03f, -0.42f}, {0.01f, 0.06f, 0.14f});
    return b.Build();
}

engine::Mesh MakeSpear() {
    MeshBuilder b("Spear");
    // Centre -1.4 with half of 2.2 on either side runs from -2.5 to -0.3, ending inside the blade
    // socket's -0.37 to -0.27.
    b.Box({0, 0, -1.4f}, {0.06f, 0.06f, 2.2f});                // shaft
    b.Prism({0, 0, -0.15f}, {0.14f, 0.3f, 0.03f});             // broad blade
    b.Box({0, 0, -0.32f}, {0.08f, 0.08f, 0.1f});               // blade socket
    return b.Build();
}

engine::Mesh MakeHeadFire() {
    MeshBuilder b("HeadFire");
    b.Prism({0, 0.04f, 0}, {0.16f, 0.2f, 0.16f});
    // Opposite x and z offsets spread the two side tongues, giving the flame width from front and
    // side.
    b.Prism({0.05f, 0.02f, 0.04f}, {0.08f, 0.12f, 0.08f});
    b.Prism({-0.05f, 0.02f, -0.04f}, {0.08f, 0.12f, 0.08f});
    return b.Build();
}

}  // namespace

namespace ArrowMeshes {

const engine::Mesh& Arrow() {
    static const engine::Mesh mesh = MakeArrow();
    return mesh;
}

const engine::Mesh& Spear() {
    static const engine::Mesh mesh = MakeSpear();
    return mesh;
}

const engine::Mesh& HeadFire() {
    static const engine::Mesh mesh = MakeHeadFire();
    return mesh;
}

engine::Material& Shaft() {
    static engine::Material material("ArrowShaft", MaterialLibrary::FromHsv(30.0f, 0.55f, 0.55f));
    return material;
}

engine::Material& Fire() {
    static engine::Material material("ArrowHeadFire", MaterialLibrary::FromHsv(28.0f, 0.9f, 1.0f));
    return material;
}

}  // namespace ArrowMeshes
