#include "content/art/MaterialLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace {

struct HelmetTier {
    const char* name;
    float hue, saturation, value;
};

// Value climbs by 0.08 a tier; the hue changes every tier so neighbouring ranks never look alike.
constexpr std::array<HelmetTier, MaterialLibrary::HELMET_COLOR_COUNT> kHelmetTiers = {{
    {"HelmetIron", 215, 0.15f, 0.28f},
    {"HelmetBronze", 30, 0.60f, 0.36f},
    {"HelmetCopper", 15, 0.65f, 0.44f},
    {"HelmetSteel", 205, 0.25f, 0.52f},
    {"HelmetJade", 150, 0.55f, 0.60f},
    {"HelmetAzure", 200, 0.60f, 0.68f},
    {"HelmetAmethyst", 275, 0.45f, 0.76f},
    {"HelmetRuby", 350, 0.65f, 0.84f},
    {"HelmetGold", 45, 0.75f, 0.92f},
    {"HelmetRadiant", 50, 0.20f, 1.00f},
}};

// Capes of ranks 3 … 14: each a new hue, and richer or brighter than the one before.
constexpr std::array<HelmetTier, MaterialLibrary::CAPE_COLOR_COUNT> kCapeTiers = {{
    {"CapeLeather", 28, 0.50f, 0.45f},
    {"CapeMoss", 95, 0.45f, 0.52f},
    {"CapeSlate", 225, 0.25f, 0.62f},
    {"CapeSky", 195, 0.55f, 0.80f},
    {"CapeTeal", 170, 0.70f, 0.72f},
    {"CapeViolet", 265, 0.60f, 0.78f},
    {"CapeCrimson", 350, 0.80f, 0.80f},
    {"CapeGold", 42, 0.85f, 0.92f},
    {"CapeEmerald", 140, 0.80f, 0.78f},
    {"CapeMagenta", 310, 0.75f, 0.90f},
    {"CapeFlame", 18, 0.90f, 1.00f},
    {"CapeIvory", 48, 0.30f, 1.00f},
}};

// Auras of ranks 10 … 14: five hues far apart, so the top ranks never look alike, gold for the highest.
struct AuraTier {
    const char* name;
    float hue, saturation;
};
constexpr std::array<AuraTier, MaterialLibrary::AURA_COLOR_COUNT> kAuraTiers = {{
    {"AuraJade", 125, 0.75f},
    {"AuraFrost", 190, 0.75f},
    {"AuraViolet", 278, 0.65f},
    {"AuraEmber", 14, 0.85f},
    {"AuraGold", 46, 0.80f},
}};
/// How opaque the aura's glass is: enough to colour the air round the archer, not enough to hide it.
constexpr float kAuraGlassAlpha = 0.16f;
/// The ring's brightness over white (the flat shader multiplies it by the light, which the night lowers), and how
/// much more saturated than the glass it is, so the overbright ring keeps its hue rather than washing to white.
constexpr float kAuraRingGlow = 1.3f;
constexpr float kAuraRingSaturation = 0.2f;

using OwnedMaterials = std::vector<std::unique_ptr<engine::Material>>;

/// One material per tier, made by `make`.
template <class Tier, std::size_t N, class Make>
OwnedMaterials MakeMaterials(const std::array<Tier, N>& tiers, Make make) {
    OwnedMaterials all;
    for (const Tier& tier : tiers) all.push_back(make(tier));
    return all;
}

std::vector<engine::Material*> Pointers(const OwnedMaterials& owned) {
    std::vector<engine::Material*> pointers;
    for (const auto& material : owned) pointers.push_back(material.get());
    return pointers;
}

}  // namespace

namespace MaterialLibrary {

glm::vec4 FromHsv(float hueDegrees, float saturation, float value) {
    const float h = std::fmod(std::fmod(hueDegrees, 360.0f) + 360.0f, 360.0f) / 60.0f;
    const float c = value * saturation;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    const float m = value - c;
    glm::vec3 rgb;
    switch (static_cast<int>(h)) {
        case 0: rgb = {c, x, 0}; break;
        case 1: rgb = {x, c, 0}; break;
        case 2: rgb = {0, c, x}; break;
        case 3: rgb = {0, x, c}; break;
        case 4: rgb = {x, 0, c}; break;
        default: rgb = {c, 0, x}; break;
    }
    return {rgb.x + m, rgb.y + m, rgb.z + m, 1.0f};
}

engine::Material& PlayerCloth() {
    // A bright blue, well above the trampoline bed in value, so the army reads on its beds at night too.
    static engine::Material material("PlayerCloth", {0.24f, 0.50f, 0.98f, 1.0f});
    return material;
}

engine::Material& EnemyCloth() {
    static engine::Material material("EnemyCloth", {0.80f, 0.22f, 0.20f, 1.0f});
    return material;
}

engine::Material& Skin() {
    static engine::Material material("Skin", {0.93f, 0.75f, 0.60f, 1.0f});
    return material;
}

engine::Material& Bow(int index) {
    static engine::Material wood("BowWood", {0.55f, 0.35f, 0.18f, 1.0f});
    static engine::Material steel("BowSteel", {0.70f, 0.74f, 0.80f, 1.0f});
    static engine::Material gold("BowGold", {0.98f, 0.80f, 0.25f, 1.0f});
    if (index >= 5) return gold;
    return index >= 3 ? steel : wood;
}

engine::Material& Armor() {
    static engine::Material material("Armor", {0.62f, 0.65f, 0.70f, 1.0f});
    return material;
}

engine::Material& TrampolineBed() {
    // A warm charcoal: dark and far in hue from the player's blue, so an archer stands out on it by day and night.
    static engine::Material material("TrampolineBed", {0.17f, 0.14f, 0.14f, 1.0f});
    return material;
}

engine::Material& TrampolineFrame() {
    static engine::Material material("TrampolineFrame", {0.95f, 0.55f, 0.15f, 1.0f});
    return material;
}

engine::Material& Platform() {
    static engine::Material material("Platform", {0.55f, 0.47f, 0.36f, 1.0f});
    return material;
}

engine::Material& Scenery() {
    static engine::Material material("Scenery", {1.0f, 1.0f, 1.0f, 1.0f});
    return material;
}

engine::Material& Water() {
    static engine::Material material("Water", {0.16f, 0.55f, 0.78f, 1.0f});
    return material;
}

engine::Material& Flame() {
    // Over 1 on purpose: the flat shader multiplies by the light, and a flame must not dim with the night.
    static engine::Material material("Flame", {3.2f, 1.7f, 0.45f, 1.0f});
    return material;
}

engine::Material& Firefly() {
    static engine::Material material("Firefly", {2.2f, 2.8f, 1.0f, 1.0f});
    return material;
}

namespace {

engine::Material MakeSky(const char* name, glm::vec3 top, glm::vec3 horizon, glm::vec3 bottom) {
    engine::Material sky(name, glm::vec4(top, 1.0f));
    sky.SetVector("_TopColor", glm::vec4(top, 1.0f));
    sky.SetVector("_HorizonColor", glm::vec4(horizon, 1.0f));
    sky.SetVector("_BottomColor", glm::vec4(bottom, 1.0f));
    return sky;
}

}  // namespace

engine::Material& DaySky() {
    static engine::Material sky = MakeSky("DaySky", {0.18f, 0.46f, 0.92f}, {0.72f, 0.88f, 1.0f}, {0.55f, 0.72f, 0.85f});
    return sky;
}

engine::Material& NightSky() {
    static engine::Material sky = MakeSky("NightSky", {0.02f, 0.03f, 0.12f}, {0.16f, 0.18f, 0.40f}, {0.05f, 0.06f, 0.14f});
    return sky;
}

namespace {

std::unique_ptr<engine::Material> Solid(const HelmetTier& tier) {
    return std::make_unique<engine::Material>(tier.name, FromHsv(tier.hue, tier.saturation, tier.value));
}

}  // namespace

const std::vector<engine::Material*>& HelmetColors() {
    static const OwnedMaterials owned = MakeMaterials(kHelmetTiers, Solid);
    static const std::vector<engine::Material*> list = Pointers(owned);
    return list;
}

const std::vector<engine::Material*>& CapeColors() {
    static const OwnedMaterials owned = MakeMaterials(kCapeTiers, Solid);
    static const std::vector<engine::Material*> list = Pointers(owned);
    return list;
}

const std::vector<engine::Material*>& AuraGlows() {
    static const OwnedMaterials owned = MakeMaterials(kAuraTiers, [](const AuraTier& tier) {
        glm::vec4 color = FromHsv(tier.hue, tier.saturation, 1.0f);
        color.a = kAuraGlassAlpha;
        return std::make_unique<engine::Material>(std::string(tier.name) + "Glass", color);
    });
    static const std::vector<engine::Material*> list = Pointers(owned);
    return list;
}

const std::vector<engine::Material*>& AuraRings() {
    static const OwnedMaterials owned = MakeMaterials(kAuraTiers, [](const AuraTier& tier) {
        const glm::vec4 color = FromHsv(tier.hue, std::min(tier.saturation + kAuraRingSaturation, 1.0f), 1.0f);
        return std::make_unique<engine::Material>(std::string(tier.name) + "Ring",
                                                  glm::vec4(glm::vec3(color) * kAuraRingGlow, 1.0f));
    });
    static const std::vector<engine::Material*> list = Pointers(owned);
    return list;
}

engine::Material& LiftShadow() {
    static engine::Material material("LiftShadow", {0.02f, 0.03f, 0.06f, 0.45f});
    return material;
}

}  // namespace MaterialLibrary
