#pragma once
#include <string>

#include "engine/render/ShapeVertex.h"

namespace engine {

/// The dialect a shader is compiled for: desktop GL 3.3 core today, OpenGL ES 3.0 on phones.
enum class ShaderDialect { Desktop330, Es300 };

/// The shader bodies are written in the subset that GLSL 3.30 core and GLSL ES 3.00 share: `in`/`out`,
/// explicit attribute and output locations, `texture`, default precision statements, no integer attributes.
/// Only the first line differs between the two.
std::string ShaderHeader(ShaderDialect dialect);

/// Flat-shaded meshes: per-instance model and normal matrices, material times vertex colour, one directional
/// light plus ambient light.
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
/// Shapes: UI images, text from the distance-field atlas, 3D labels, plain triangles (ShapeVertex). The fragment
/// shader comes in variants (ShapeVariant).
extern const char* const kShapeVertexShader;
/// The fragment shader for the shapes of one variant; goes after the dialect's header.
std::string ShapeFragmentShader(ShapeVariant variant);
/// The sky: a full-screen quad with the view direction of each corner, shaded as a vertical gradient.
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;

}  // namespace engine
