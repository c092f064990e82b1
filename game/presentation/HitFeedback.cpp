#include "game/presentation/HitFeedback.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Layout in canvas units of the 1080 × 1920 reference: letter heights, the backing's padding around the letters,
// the gap kept to the screen's edges and between stacked labels, and how far a label rises over its life.
constexpr float kHeadFont = 76.0f;
constexpr float kHitFont = 60.0f;
constexpr float kPadX = 36.0f;
constexpr float kPadY = 18.0f;
constexpr float kEdgeGap = 24.0f;
constexpr float kStackGap = 10.0f;
constexpr float kRise = 90.0f;
// Width of a character, as a share of the letter height (DejaVu Sans capitals and digits, bold enough an estimate).
constexpr float kCharWidth = 0.62f;
// The pop of a new or merged label: from 140 % back to full size in 0.15 s.
constexpr float kPopScale = 0.4f;
constexpr float kPopSeconds = 0.15f;
// How fast a label follows its point on the screen when the camera moves, per second.
constexpr float kFollowRate = 10.0f;

float FontOf(bool head) { return head ? kHeadFont : kHitFont; }

}  // namespace

void HitFeedback::OnEnable() { HitListener::Install(this); }

void HitFeedback::OnDisable() {
    HitListener::Uninstall(this);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].live = false;
        if (labels[i]) labels[i]->gameObject().SetActive(false);
    }
}

std::string HitFeedback::Caption(const Slot& slot) {
    // Appended rather than "literal" + string, which GCC 12 warns about wrongly (-Wrestrict).
    std::string caption = slot.head ? "HEADSHOT!" : "-";
    if (!slot.head) caption.append(std::to_string(slot.damage));
    else if (slot.hits > 1) caption.append(" \u00d7").append(std::to_string(slot.hits));
    return caption;
}

void HitFeedback::OnHit(const HitReport& hit) {
    // A recent label of the same kind takes the hit: a volley's headshots read as one growing label.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        if (slot.live && slot.head == hit.head && slot.age < MERGE_SECONDS) {
            ++slot.hits;
            slot.damage += hit.damage;
            slot.age = 0.0f;
            Show(i);
            return;
        }
    }
    // Else a free label, or the oldest one.
    std::size_t pick = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].live) {
            pick = i;
            break;
        }
        if (slots[i].age > slots[pick].age) pick = i;
    }
    slots[pick] = Slot{true, hit.head, 1, hit.damage, 0.0f, hit.where, {-1.0f, -1.0f}};
    Show(pick);
}

void HitFeedback::Show(std::size_t index) {
    engine::Text* label = labels[index];
    if (!label) return;
    const Slot& slot = slots[index];
    label->gameObject().SetActive(true);
    label->SetText(Caption(slot));
    label->SetFontSize(FontOf(slot.head));
    label->SetColor(slot.head ? headLetters : hitLetters);
    if (auto* backing = label->gameObject().GetComponent<engine::Image>()) backing->SetColor(slot.head ? headBacking : hitBacking);
    if (auto* rect = label->gameObject().GetComponent<engine::RectTransform>()) {
        const float characters = static_cast<float>(label->text().size() - (slot.head && slot.hits > 1 ? 1 : 0));
        rect->SetSizeDelta({characters * kCharWidth * FontOf(slot.head) + 2.0f * kPadX, FontOf(slot.head) + 2.0f * kPadY});
    }
    Place();
}

void HitFeedback::Update() {
    bool any = false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        if (!slot.live) continue;
        slot.age += engine::Time::deltaTime();
        if (slot.age >= SHOW_SECONDS + FADE_SECONDS) {
            slot.live = false;
            if (labels[i]) labels[i]->gameObject().SetActive(false);
            continue;
        }
        any = true;
    }
    if (any) Place();
}

void HitFeedback::Place() {
    const engine::Camera* camera = engine::Camera::main();
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    float top = height;
    if (keepBelow) top = std::min(top, keepBelow->ScreenRect().y);

    // Oldest first: a newer label makes way below an older one rather than jumping over it.
    std::array<std::size_t, LABELS> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return slots[a].age > slots[b].age; });
    std::array<engine::Rect, LABELS> placed{};
    int placedCount = 0;
    for (std::size_t i : order) {
        Slot& slot = slots[i];
        engine::Text* label = labels[i];
        if (!slot.live || !label) continue;
        auto* rect = label->gameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::Canvas* canvas = rect->canvas();
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        const bool placedBefore = slot.screen.x >= 0.0f || slot.screen.y >= 0.0f;
        glm::vec2 target = placedBefore ? slot.screen : glm::vec2(width * 0.5f, height * 0.5f);
        if (camera) {
            const glm::vec3 screen = camera->WorldToScreenPoint(slot.where);
            if (screen.z > 0.0f) target = {screen.x, screen.y};
        }
        // Eased after the first frame: a camera cut slides the label over instead of throwing it across.
        const float follow = placedBefore ? 1.0f - std::exp(-kFollowRate * engine::Time::deltaTime()) : 1.0f;
        slot.screen += (target - slot.screen) * follow;
        const float pop = 1.0f + kPopScale * std::max(0.0f, 1.0f - slot.age / kPopSeconds);
        const float fade = std::clamp((SHOW_SECONDS + FADE_SECONDS - slot.age) / FADE_SECONDS, 0.0f, 1.0f);
        // The size it is drawn at, popped: the label is kept whole and clear of the others as it shows.
        const glm::vec2 size = rect->sizeDelta() * scale * pop;
        const float gap = kEdgeGap * scale;
        // Over the hit, risen by its age, then kept whole on the screen and under the top bar.
        glm::vec2 at = slot.screen + glm::vec2(0.0f, kRise * scale * std::min(slot.age / SHOW_SECONDS, 1.0f));
        at.x = std::clamp(at.x, size.x * 0.5f + gap, std::max(size.x * 0.5f + gap, width - size.x * 0.5f - gap));
        at.y = std::clamp(at.y, size.y * 0.5f + gap, std::max(size.y * 0.5f + gap, top - size.y * 0.5f - gap));
        // Below every older label it would cover, or above it where the screen ends below.
        const float lowest = size.y * 0.5f + gap;
        bool moved = true;
        for (int pass = 0; moved && pass < 2 * LABELS; ++pass) {
            moved = false;
            for (int k = 0; k < placedCount; ++k) {
                const engine::Rect& other = placed[static_cast<std::size_t>(k)];
                const bool overlaps = std::abs(at.x - (other.x + other.width * 0.5f)) < (size.x + other.width) * 0.5f &&
                                      std::abs(at.y - (other.y + other.height * 0.5f)) < (size.y + other.height) * 0.5f;
                if (!overlaps) continue;
                const float below = other.y - kStackGap * scale - size.y * 0.5f;
                at.y = below >= lowest ? below : other.y + other.height + kStackGap * scale + size.y * 0.5f;
                moved = true;
            }
        }
        placed[static_cast<std::size_t>(placedCount++)] = {at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y};
        label->transform().SetPosition({at, 0.0f});
        label->transform().SetLocalScale(glm::vec3(pop));
        label->SetAlpha((slot.head ? headLetters : hitLetters).a * fade);
        if (auto* backing = label->gameObject().GetComponent<engine::Image>())
            backing->SetAlpha((slot.head ? headBacking : hitBacking).a * fade);
    }
}
