#include "engine/render/ShaderSources.h"

#include <string>

namespace engine {

std::string ShaderHeader(ShaderDialect dialect) {
    // GLSL 3.30 accepts precision statements and ignores them, so the bodies can carry ES's.
    return dialect == ShaderDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
}

// Meshes are lit once per corner, not per pixel: the game's meshes are flat-shaded low-poly shapes, so the light
// is the same across a face either way, and the software rasterizer then shades each pixel with one colour fetch.
const char* const kMeshVertexShader = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
uniform mat4 uViewProjection;
uniform vec4 uMaterialColor;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    // Faces are lit on the side the camera sees, whatever the winding of the mesh.
    if (dot(n, uCameraPosition - world.xyz) < 0.0) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    vec4 base = uMaterialColor * aColor;
    vColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragmentShader = R"(
precision highp float;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

const char* const kShapeVertexShader = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out vec4 vFill;
out vec2 vUv;
void main() {
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vFill = aFill;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// One body for every shape variant: SHAPE_RECT, SHAPE_CIRCLE, SHAPE_GLYPH and SHAPE_FILL (defined before it) leave in only the
// code the variant's triangles need. A software rasterizer runs every branch of a shader on every pixel whatever
// the condition, so one shader for all would pay for the atlas fetch and the radial fill's arc tangent on every
// pixel of every card and pill.
const char* const kShapeFragmentBody = R"(
precision highp float;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in vec4 vFill;
in vec2 vUv;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;

// Share of the pixel inside an edge at signed distance d (negative inside), smoothed over one pixel.
float Coverage(float d) {
    float w = max(fwidth(d), 1e-5);
    return clamp(0.5 - d / w, 0.0, 1.0);
}

void main() {
    float alpha = 1.0;
    int kind = int(vShape.w + 0.5);
#if SHAPE_RECT
    if (kind == 1) {
        vec2 halfSize = vShape.xy;
        float r = vShape.z;
        vec2 q = abs(vLocal) - halfSize + vec2(r);
        float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
        alpha = Coverage(d);
    }
#endif
#if SHAPE_CIRCLE
    if (kind == 2) {
        float radius = min(vShape.x, vShape.y);
        float d = length(vLocal) - radius;
        if (vShape.z > 0.0) d = max(d, radius - vShape.z - length(vLocal));
        alpha = Coverage(d);
    }
#endif
#if SHAPE_GLYPH
    if (kind == 3) {
        float s = texture(uAtlas, vUv).r;
        float w = max(fwidth(s), 1e-5);
        alpha = clamp((s - 0.5) / w + 0.5, 0.0, 1.0);
    }
#endif
#if SHAPE_FILL
    float amount = vFill.z;
    if (amount < 1.0) {
        int method = int(vFill.w + 0.5);
        float t;
        if (method == 0) {
            t = vFill.x;
        } else if (method == 1) {
            t = vFill.y;
        } else {
            // Clockwise from the top: atan(x, y) is 0 straight up and grows towards +x.
            vec2 c = vFill.xy - vec2(0.5);
            t = fract(atan(c.x, c.y) / 6.28318531 + 1.0);
        }
        if (t > amount) discard;
    }
#endif
    alpha *= vColor.a;
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

std::string ShapeFragmentShader(ShapeVariant variant) {
    const bool any = variant == ShapeVariant::Any;
    const auto define = [](const char* name, bool on) { return std::string("#define ") + name + (on ? " 1\n" : " 0\n"); };
    return define("SHAPE_RECT", any || variant == ShapeVariant::RoundedRect) +
           define("SHAPE_CIRCLE", any || variant == ShapeVariant::Circle) +
           define("SHAPE_GLYPH", any || variant == ShapeVariant::Glyph) + define("SHAPE_FILL", any) +
           kShapeFragmentBody;
}

const char* const kSkyVertexShader = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec3 aDirection;
out vec3 vDirection;
void main() {
    vDirection = aDirection;
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

const char* const kSkyFragmentShader = R"(
precision highp float;
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
    float y = normalize(vDirection).y;
    vec3 color = y >= 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uBottom, sqrt(-y));
    fragColor = vec4(color, 1.0);
}
)";

}  // namespace engine
