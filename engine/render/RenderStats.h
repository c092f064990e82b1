#pragma once

namespace engine {

/// What the last frame cost the GPU, for the frame budget and the tests.
struct RenderStats {
    int drawCalls = 0;         ///< every glDraw* call of the frame, sky and UI included
    long long triangles = 0;   ///< triangles submitted, every instance counted
    int meshBatches = 0;       ///< mesh draw calls (one per material, mesh and blend-shaped renderer)
    int meshInstances = 0;     ///< mesh renderers drawn
    int shapeTriangles = 0;    ///< triangles of the UI, labels, particles and trails
};

}  // namespace engine
