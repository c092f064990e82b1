#include "game/presentation/FieldFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace field_framing {
namespace {

/// The camera's axes and the screen's half extents at a depth of one metre.
struct Basis {
    glm::vec3 right, up, forward;
    float tanX, tanY;
};

Basis BasisOf(const View& view) {
    const float tanY = std::tan(glm::radians(view.verticalFieldOfView) * 0.5f);
    const float aspect = view.screen.y > 0.0f ? view.screen.x / view.screen.y : 1.0f;
    return {view.rotation * glm::vec3(1, 0, 0), view.rotation * glm::vec3(0, 1, 0), view.rotation * glm::vec3(0, 0, 1),
            tanY * aspect, tanY};
}

/// A closed range of one camera coordinate; empty when lo > hi.
struct Range {
    float lo = std::numeric_limits<float>::lowest();
    float hi = std::numeric_limits<float>::max();
    bool empty() const { return lo > hi; }
};

/// For the camera at coordinate `c` along its forward axis: the ranges of its right and up coordinates that keep
/// every point inside the frame, given in normalised device units (-1 … 1). A point at depth z shows at
/// x = (right·P − a) / (z·tanX), so each frame edge bounds a linearly in c; likewise b.
struct Ranges {
    Range across, up;
};

Ranges RangesAt(const Basis& basis, std::span<const glm::vec3> points, glm::vec2 ndcLow, glm::vec2 ndcHigh, float c) {
    Ranges r;
    for (const glm::vec3& p : points) {
        const float depth = glm::dot(basis.forward, p) - c;
        const float pr = glm::dot(basis.right, p);
        const float pu = glm::dot(basis.up, p);
        r.across.lo = std::max(r.across.lo, pr - ndcHigh.x * basis.tanX * depth);
        r.across.hi = std::min(r.across.hi, pr - ndcLow.x * basis.tanX * depth);
        r.up.lo = std::max(r.up.lo, pu - ndcHigh.y * basis.tanY * depth);
        r.up.hi = std::min(r.up.hi, pu - ndcLow.y * basis.tanY * depth);
    }
    return r;
}

bool Fits(const Ranges& r) { return !r.across.empty() && !r.up.empty(); }

/// The frame narrowed to be symmetric about the column x = middle; empty when it does not reach across it.
std::optional<engine::Rect> CentredOn(const engine::Rect& frame, float middle) {
    const float half = std::min(middle - frame.x, frame.x + frame.width - middle);
    if (half <= 0.0f || frame.height <= 0.0f) return std::nullopt;
    return engine::Rect{middle - half, frame.y, 2.0f * half, frame.height};
}

/// Within a centimetre counts as the same distance, so rounding never decides between two frames.
constexpr float kSameDistance = 0.01f;
/// Halvings of the search along the forward axis: far below a millimetre from any start.
constexpr int kSearchSteps = 60;

}  // namespace

glm::vec3 Project(const View& view, glm::vec3 position, glm::vec3 point) {
    const Basis basis = BasisOf(view);
    const glm::vec3 d = point - position;
    const float depth = glm::dot(basis.forward, d);
    const float safeDepth = std::abs(depth) > 1e-12f ? depth : 1e-12f;
    const glm::vec2 ndc(glm::dot(basis.right, d) / (safeDepth * basis.tanX),
                        glm::dot(basis.up, d) / (safeDepth * basis.tanY));
    return {(ndc * 0.5f + 0.5f) * view.screen, depth};
}

std::vector<engine::Rect> FreeRectangles(const engine::Rect& area, std::span<const engine::Rect> covers) {
    const glm::vec2 lo = area.min();
    const glm::vec2 hi = area.max();
    std::vector<engine::Rect> clipped;
    for (const engine::Rect& cover : covers) {
        const glm::vec2 a = glm::max(cover.min(), lo);
        const glm::vec2 b = glm::min(cover.max(), hi);
        if (b.x > a.x && b.y > a.y) clipped.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
    }
    // Every largest free rectangle has its bottom and top on the area's or a cover's edges: try each pair, and in
    // each band take the gaps between the covers that reach into it.
    std::vector<float> ys{lo.y, hi.y};
    for (const engine::Rect& c : clipped) ys.insert(ys.end(), {c.y, c.y + c.height});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<engine::Rect> free;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        for (std::size_t j = i + 1; j < ys.size(); ++j) {
            std::vector<std::pair<float, float>> blocked;
            for (const engine::Rect& c : clipped)
                if (c.y < ys[j] && c.y + c.height > ys[i]) blocked.emplace_back(c.x, c.x + c.width);
            std::sort(blocked.begin(), blocked.end());
            float x = lo.x;
            for (const auto& [from, to] : blocked) {
                if (from > x) free.push_back({x, ys[i], from - x, ys[j] - ys[i]});
                x = std::max(x, to);
            }
            if (hi.x > x) free.push_back({x, ys[i], hi.x - x, ys[j] - ys[i]});
        }
    }
    return free;
}

std::optional<Fit> FitInFrame(const View& view, std::span<const glm::vec3> points, const engine::Rect& frame,
                              glm::vec3 centre, float minDistance, float nearDepth) {
    if (points.empty() || frame.width <= 0.0f || frame.height <= 0.0f || view.screen.x <= 0.0f || view.screen.y <= 0.0f)
        return std::nullopt;
    const Basis basis = BasisOf(view);
    const glm::vec2 ndcLow = frame.min() / view.screen * 2.0f - 1.0f;
    const glm::vec2 ndcHigh = frame.max() / view.screen * 2.0f - 1.0f;

    // The camera's coordinate along its forward axis: no nearer than allowed, then back until everything fits.
    float nearest = glm::dot(basis.forward, centre) - minDistance;
    for (const glm::vec3& p : points) nearest = std::min(nearest, glm::dot(basis.forward, p) - nearDepth);
    float c = nearest;
    if (!Fits(RangesAt(basis, points, ndcLow, ndcHigh, c))) {
        // Further back every range only widens relative to its drift, so the points that fit form one stretch
        // (-inf, c*]: find a far point that fits, then halve the gap to the near end.
        float step = 1.0f;
        float far = nearest - step;
        while (!Fits(RangesAt(basis, points, ndcLow, ndcHigh, far))) {
            step *= 2.0f;
            if (step > 1e6f) return std::nullopt;
            far = nearest - step;
        }
        float near = nearest;
        for (int i = 0; i < kSearchSteps; ++i) {
            const float mid = 0.5f * (far + near);
            if (Fits(RangesAt(basis, points, ndcLow, ndcHigh, mid))) far = mid;
            else near = mid;
        }
        c = far;
    }
    const Ranges r = RangesAt(basis, points, ndcLow, ndcHigh, c);
    // Centred across; as low as the frame allows (the highest camera that keeps the lowest point in).
    const float a = 0.5f * (r.across.lo + r.across.hi);
    const float b = r.up.hi;
    return Fit{a * basis.right + b * basis.up + c * basis.forward, glm::dot(basis.forward, centre) - c};
}

std::optional<Fit> FitInBestFrame(const View& view, std::span<const glm::vec3> points,
                                  std::span<const engine::Rect> frames, float middleX, glm::vec3 centre,
                                  float minDistance) {
    std::optional<Fit> best;
    engine::Rect bestFrame;
    for (const engine::Rect& candidate : frames) {
        const std::optional<engine::Rect> frame = CentredOn(candidate, middleX);
        if (!frame) continue;
        const std::optional<Fit> fit = FitInFrame(view, points, *frame, centre, minDistance);
        if (!fit) continue;
        bool better = !best || fit->distance < best->distance - kSameDistance;
        if (best && std::abs(fit->distance - best->distance) <= kSameDistance) {
            if (frame->y != bestFrame.y) better = frame->y < bestFrame.y;
            else better = frame->width * frame->height > bestFrame.width * bestFrame.height;
        }
        if (better) {
            best = fit;
            bestFrame = *frame;
        }
    }
    return best;
}

}  // namespace field_framing
