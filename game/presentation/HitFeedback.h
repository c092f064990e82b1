#pragma once
#include <array>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "game/core/HitReport.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

/// The battle's hit labels: "HEADSHOT!" and the damage of a body hit ("-15") pop up on the screen over the archer
/// that was hit, upright and facing the player whatever the camera and the ragdoll do, rise a little and fade.
/// Each label sits on its own backing (a pill behind the letters), so it reads on grass, sky and sea, by day and
/// by night; it is kept whole inside the screen and under the top bar. A mass kill never piles up: hits of the same
/// kind within a short window merge into one label ("HEADSHOT! ×3", "-45"), at most LABELS show at once, and
/// labels that would overlap are stacked below one another.
class HitFeedback : public engine::Component, public HitListener {
public:
    /// Most labels on the screen at once.
    static constexpr int LABELS = 4;
    /// A label object each: a RectTransform, an Image (the backing) and a Text. Hidden while unused.
    std::array<engine::Text*, LABELS> labels{};
    /// The labels stay below this rectangle's bottom edge (the army counters under the top bar); may be null.
    engine::RectTransform* keepBelow = nullptr;
    /// Backing and letter colours of a headshot label and of a body hit's label.
    glm::vec4 headBacking{0.70f, 0.06f, 0.08f, 0.95f};
    glm::vec4 headLetters{1.0f};
    glm::vec4 hitBacking{0.06f, 0.08f, 0.14f, 0.85f};
    glm::vec4 hitLetters{1.0f};

    /// Seconds a label shows at full strength, then fades over FADE_SECONDS; a merge restarts it.
    static constexpr float SHOW_SECONDS = 1.0f;
    static constexpr float FADE_SECONDS = 0.4f;
    /// A hit this soon after a label of the same kind appeared (or last merged) merges into it.
    static constexpr float MERGE_SECONDS = 0.7f;

    /// Installs itself as the hit listener.
    void OnEnable() override;
    /// Uninstalls itself and hides every label.
    void OnDisable() override;
    /// Moves, pops and fades the labels.
    void Update() override;
    /// A new label over the hit, or a merge into a recent one of the same kind.
    void OnHit(const HitReport& hit) override;

private:
    struct Slot {
        bool live = false;
        bool head = false;
        int hits = 0;
        int damage = 0;
        float age = 0.0f;
        glm::vec3 where{0.0f};
        glm::vec2 screen{0.0f};  // last place on the screen, pixels, kept while the point is behind the camera
    };
    void Show(std::size_t index);
    void Place();
    static std::string Caption(const Slot& slot);

    std::array<Slot, LABELS> slots{};
};
