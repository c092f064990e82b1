// The game's look: every mesh drawable, every rank's gear visibly stronger than the one below, the trampoline's
// squash, and a level's surroundings and the run-long light as their builders wire them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/PersistentLook.h"
#include "content/art/MaterialLibrary.h"
#include "content/art/MeshLibrary.h"
#include "content/art/SceneryLibrary.h"
#include "content/level/ThemeBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "game/flow/DayNightSkyboxManager.h"
#include "game/flow/ShootedModelManager.h"
#include "game/setup/PlayerRank.h"

namespace {

// One simulated frame of a sixtieth of a second, the step the water test gives the scene.
constexpr float kFrame = 1.0f / 60.0f;

// Starts inside out, with min at 1e9 and max at -1e9, so the first point folded in becomes both
// corners. A mesh without positions keeps that state and reports a size of about -2e9 on each
// axis.
struct Bounds {
    glm::vec3 min{1e9f}, max{-1e9f};
    glm::vec3 size() const { return max - min; }
};

// Folds every position into the box in the mesh's own coordinates. No object transform is applied,
// so two boxes can be compared only when their meshes share an origin, as the head and its helmets
// are expected to.
Bounds BoundsOf(const engine::Mesh& mesh) {
    Bounds b;
    for (const glm::vec3& p : mesh.positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

/// HSV value (the brightest channel) of a material's colour.
float Brightness(const engine::Material& m) { return std::max({m.color().r, m.color().g, m.color().b}); }

// The sea is cut around the land passed in, so it is made here once and kept in a static.
// EveryMesh stores its address and several tests read it, so it has to stay in one place for the
// whole run.
const engine::Mesh& GameSea() {
    static const engine::Mesh sea = SceneryLibrary::Sea(ThemeLayout::DRY_LAND);
    return sea;
}

// Single meshes are listed by hand, while bows, armour, helmets, platforms, rocks and trees follow
// their counts. Raising a count covers the new index by itself, but a new single mesh has to be
// added to this list before the drawable and unique-name tests look at it. The pointers are
// borrowed and must not be deleted.
std::vector<const engine::Mesh*> EveryMesh() {
    std::vector<const engine::Mesh*> meshes = {
        &MeshLibrary::Hips(), &MeshLibrary::Spine(), &MeshLibrary::Chest(), &MeshLibrary::Head(),
        &MeshLibrary::Arm(), &MeshLibrary::Hand(), &MeshLibrary::Leg(), &MeshLibrary::TrampolineBed(),
        &MeshLibrary::TrampolineFrame(), &SceneryLibrary::Tower(), &SceneryLibrary::Flame(),
        &SceneryLibrary::TorchPost(), &SceneryLibrary::BannerPole(), &SceneryLibrary::BannerCloth(),
        &GameSea(), &SceneryLibrary::Firefly(), &SceneryLibrary::Cloud()};
    for (int i = 0; i < MeshLibrary::BOW_COUNT; ++i) meshes.push_back(&MeshLibrary::Bow(i));
    for (int i = 0; i < MeshLibrary::ARMOR_COUNT; ++i) meshes.push_back(&MeshLibrary::Armor(i));
    for (int i = 0; i < MeshLibrary::HELMET_COUNT; ++i) meshes.push_back(&MeshLibrary::Helmet(i));
    for (int i = 0; i < MeshLibrary::PLATFORM_COUNT; ++i) meshes.push_back(&MeshLibrary::Platform(i));
    for (int i = 0; i < SceneryLibrary::ROCK_COUNT; ++i) meshes.push_back(&SceneryLibrary::Rock(i));
    for (int i = 0; i < SceneryLibrary::TREE_COUNT; ++i) meshes.push_back(&SceneryLibrary::Tree(i));
    return meshes;
}

TEST(ArtTest, EveryMeshIsDrawableWithUnitNormalsAndColours) {
    for (const engine::Mesh* mesh : EveryMesh()) {
        SCOPED_TRACE(mesh->name);
        // MeshProblem answers with a text, and the empty one means it found nothing to complain
        // about, so a failure prints the reason.
        EXPECT_EQ(engine::MeshProblem(*mesh), "");
        EXPECT_GT(mesh->triangleCount(), 0);
        EXPECT_EQ(mesh->colors.size(), mesh->positions.size());
        // The tolerance is negated instead of written as a greater-than because comparisons with
        // NaN are false: a NaN length fails the inner test and the negation reports it. A length
        // of 0.998 is off by 0.002 and is reported too.
        const auto bad = std::find_if(mesh->normals.begin(), mesh->normals.end(), [](const glm::vec3& n) {
            return !(std::fabs(glm::length(n) - 1.0f) < 1e-3f);  // also catches NaN from a degenerate face
        });
        EXPECT_EQ(bad, mesh->normals.end()) << "a normal that is not of unit length";
    }
}

/// Area of the sea's triangles in x/z, m², and how many of them have their centre on one of `land`'s rectangles.
struct SeaCover {
    double area = 0.0;
    int trianglesOnLand = 0;
};

// Walks the index list three at a time and ignores y, so it measures the sheet as seen from above.
// Each rectangle in `land` holds min x, min z, max x and max z in that order. A triangle counts as
// on land by its centre alone, and a centre exactly on an edge does not count.
SeaCover CoverOf(const engine::Mesh& sea, std::span<const glm::vec4> land) {
    SeaCover c;
    for (std::size_t t = 0; t + 2 < sea.indices.size(); t += 3) {
        const glm::vec3 a = sea.positions[sea.indices[t]], b = sea.positions[sea.indices[t + 1]],
                        d = sea.positions[sea.indices[t + 2]];
        // Half the 2D cross product of two edges. The absolute value keeps triangles of opposite
        // winding from cancelling. Corners (0,0), (2,0) and (0,2) give |2*2 - 0*0| * 0.5 = 2. The
        // sum is a double because many small areas are added up to well over 100,000.
        c.area += std::fabs(static_cast<double>((b.x - a.x) * (d.z - a.z) - (d.x - a.x) * (b.z - a.z))) * 0.5;
        const glm::vec3 centre = (a + b + d) / 3.0f;
        for (const glm::vec4& l : land)
            if (centre.x > l.x && centre.x < l.z && centre.z > l.y && centre.z < l.w) ++c.trianglesOnLand;
    }
    return c;
}

TEST(ArtTest, TheSeaCoversEverythingButTheFieldsAndRunsJustUnderTheirEdges) {
    // The sea is drawn under the fields' edges and nowhere deeper under them: the fields hide that part, and
    // drawing it costs a software renderer as much as the water that shows.
    constexpr double kSheet = 360.0 * 360.0;
    // With no land given, nothing is cut out, so this pins the uncut sheet at 360 * 360 = 129600
    // m² before the later checks subtract from it.
    const SeaCover whole = CoverOf(SceneryLibrary::Sea({}), {});
    EXPECT_NEAR(whole.area, kSheet, 1.0);
    double land = 0.0;
    std::vector<glm::vec4> deepLand;
    for (const glm::vec4& l : ThemeLayout::DRY_LAND) {
        // Width times depth of each field. The sum equals the covered area only while the
        // rectangles do not overlap, since a shared part would be counted twice.
        land += static_cast<double>((l.z - l.x) * (l.w - l.y));
        // Adding to the min corner and subtracting from the max corner shrinks the rectangle.
        // Without the margin, the triangles of the rim that is meant to run under the edge would
        // have their centres on land and fail the count.
        deepLand.push_back(l + glm::vec4(0.5f, 0.5f, -0.5f, -0.5f));  // half a metre in from every edge
    }
    const SeaCover game = CoverOf(GameSea(), deepLand);
    EXPECT_EQ(game.trianglesOnLand, 0);
    // Land taken out in full would leave exactly the sheet less the land, so the strict comparison
    // demands that some rim remains.
    EXPECT_GT(game.area, kSheet - land);           // the river and the open sea are all there, and a rim under the land
    // The extra 100 m² is the room for that rim: at 0.1 m wide it allows 1000 m of field edge.
    EXPECT_LT(game.area, kSheet - land + 100.0);   // ... a rim 0.1 m wide, no more
    // A cut across several cells takes out its own area less the 0.1 m rim, whatever cells it crosses.
    const glm::vec4 cut(-20.0f, -7.0f, 13.0f, 31.0f);
    // The cut is 33 m by 38 m, from -20 to 13 and from -7 to 31. The rim takes 0.1 m off both ends
    // of each side, which leaves 32.8 * 37.8 = 1239.84 m² missing from the sheet.
    const double cutArea = (33.0 - 0.2) * (38.0 - 0.2);
    EXPECT_NEAR(CoverOf(SceneryLibrary::Sea(std::span(&cut, 1)), {}).area, kSheet - cutArea, 0.5);
}

// Sorting puts equal names next to each other, so adjacent_find needs to compare neighbours only.
// Unique names also keep the trace in the drawable test pointing at one mesh.
TEST(ArtTest, MeshNamesAreUnique) {
    std::vector<std::string> names;
    for (const engine::Mesh* mesh : EveryMesh()) names.push_back(mesh->name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

/// What an archer of one rank wears, by the rank steps: the last bow and helmet given, every armour piece so far.
struct Outfit {
    // In this struct -1 means nothing given yet; Strength turns it into 0 so that a first bow or
    // helmet counts as a gain.
    int bow = -1;
    int armorCount = 0;
    int helmet = -1;
    int helmetMaterial = -1;
};

// Plays the rank steps in order on one running outfit and stores a copy after each step. Entry 0
// is therefore Rank1, and each entry still holds all that the earlier steps gave.
std::vector<Outfit> PlayerOutfits() {
    std::vector<Outfit> outfits;
    Outfit current;
    // Colours are remembered per helmet and not on the outfit, because a step names the helmet it
    // colours separately from the helmet it hands out.
    std::vector<int> materialOf(MeshLibrary::HELMET_COUNT, -1);
    for (const RankGearStep& step : RANK_GEAR_STEPS) {
        if (step.bow >= 0) current.bow = step.bow;
        // A negative entry is an empty slot in the step's armour list and adds nothing.
        for (int a : step.armors) current.armorCount += a >= 0 ? 1 : 0;
        if (step.helmet >= 0) current.helmet = step.helmet;
        if (step.coloredHelmet >= 0) materialOf[static_cast<std::size_t>(step.coloredHelmet)] = step.helmetMaterial;
        // Looked up after both updates above, so a helmet given and coloured in the same step
        // shows its colour at that rank. A helmet not yet coloured stays at -1.
        current.helmetMaterial = current.helmet >= 0 ? materialOf[static_cast<std::size_t>(current.helmet)] : -1;
        outfits.push_back(current);
    }
    return outfits;
}

/// The four things a player sees grow with rank: the bow's length, the armour, the helmet's size, its shine.
std::vector<float> Strength(const Outfit& o) {
    const auto& colors = MaterialLibrary::HelmetColors();
    return {o.bow >= 0 ? BoundsOf(MeshLibrary::Bow(o.bow)).size().y : 0.0f, static_cast<float>(o.armorCount),
            o.helmet >= 0 ? static_cast<float>(MeshLibrary::Helmet(o.helmet).triangleCount()) : 0.0f,
            o.helmetMaterial >= 0 ? Brightness(*colors[static_cast<std::size_t>(o.helmetMaterial)]) : 0.0f};
}

// Each rank may tie with the one below in some measures but may drop in none, and at least one
// must rise. Index r is Rank r + 1, so the loop starts by comparing Rank2 with Rank1.
TEST(ArtTest, EveryRankLooksStrongerThanTheOneBelowAndWeakerInNothing) {
    const std::vector<Outfit> outfits = PlayerOutfits();
    // One gear step per rank is what lets an index stand for a rank, so the test stops here if the
    // counts differ.
    ASSERT_EQ(outfits.size(), static_cast<std::size_t>(RANK_COUNT));
    for (std::size_t r = 1; r < outfits.size(); ++r) {
        const std::vector<float> below = Strength(outfits[r - 1]), here = Strength(outfits[r]);
        bool rises = false;
        for (std::size_t k = 0; k < here.size(); ++k) {
            EXPECT_GE(here[k], below[k]) << "Rank" << r + 1 << " looks weaker than Rank" << r << " in measure " << k;
            // The margin of 1e-4 keeps rounding in a bow's length or a colour from passing as a
            // visible gain.
            rises = rises || here[k] > below[k] + 1e-4f;
        }
        EXPECT_TRUE(rises) << "Rank" << r + 1 << " looks just like Rank" << r;
    }
}

// Strength relies on this order: a later bow must be longer and a later helmet must have more
// triangles, or handing out a higher index could make a rank look weaker. Bows may keep the same
// triangle count, helmets may not.
TEST(ArtTest, BowsGrowLongerAndHelmetsMoreOrnateWithTheirIndex) {
    for (int i = 1; i < MeshLibrary::BOW_COUNT; ++i) {
        EXPECT_GT(BoundsOf(MeshLibrary::Bow(i)).size().y, BoundsOf(MeshLibrary::Bow(i - 1)).size().y) << "Bow" << i;
        EXPECT_GE(MeshLibrary::Bow(i).triangleCount(), MeshLibrary::Bow(i - 1).triangleCount()) << "Bow" << i;
    }
    for (int i = 1; i < MeshLibrary::HELMET_COUNT; ++i)
        EXPECT_GT(MeshLibrary::Helmet(i).triangleCount(), MeshLibrary::Helmet(i - 1).triangleCount()) << "Helmet" << i;
}

// Both boxes come from raw mesh positions, so helmets have to be modelled in the head's
// coordinates for these comparisons to mean anything.
TEST(ArtTest, HelmetsCoverTheTopOfTheHeadWithoutHidingTheFace) {
    const Bounds head = BoundsOf(MeshLibrary::Head());
    for (int i = 0; i < MeshLibrary::HELMET_COUNT; ++i) {
        const Bounds helmet = BoundsOf(MeshLibrary::Helmet(i));
        EXPECT_GT(helmet.max.y, head.max.y) << "Helmet" << i << " sinks into the head";
        EXPECT_GE(helmet.size().x, head.size().x) << "Helmet" << i << " is narrower than the head";
        EXPECT_GT(helmet.min.y, head.min.y) << "Helmet" << i << " hides the chin";
    }
}

TEST(ArtTest, TrampolineBedSquashesDeepestInTheMiddleAndNotAtTheRim) {
    const engine::Mesh& bed = MeshLibrary::TrampolineBed();
    ASSERT_EQ(bed.blendShapes.size(), 1u);
    // Offset i moves position i, so the loop below may index both lists together only when they
    // are equally long.
    ASSERT_EQ(bed.blendShapes[0].size(), bed.positions.size());
    float deepest = 0.0f;
    for (std::size_t i = 0; i < bed.positions.size(); ++i) {
        const glm::vec3 p = bed.positions[i], offset = bed.blendShapes[0][i];
        EXPECT_EQ(offset.x, 0.0f);
        EXPECT_EQ(offset.z, 0.0f);
        // The larger of |x| and |z| measures distance in a square, which fits a square bed: (1.2,
        // 0) and (1.2, 1.2) are both rim, while (1.0, 1.0) is not, although it lies 1.41 from the
        // middle.
        if (std::max(std::fabs(p.x), std::fabs(p.z)) > 1.19f) {
            EXPECT_NEAR(offset.y, 0.0f, 1e-4f) << "the rim moves";
        }
        deepest = std::min(deepest, offset.y);
        if (glm::length(glm::vec2(p.x, p.z)) < 1e-4f) {
            EXPECT_NEAR(offset.y, -0.5f, 1e-4f) << "the middle";
        }
    }
    // The lowest offset anywhere is also half a metre, so no other vertex may sink further than
    // the middle does.
    EXPECT_NEAR(deepest, -0.5f, 1e-4f);
}

TEST(ArtTest, PlatformsKeepTheirSizesForTheGridTheyCarry) {
    for (int i = 0; i < MeshLibrary::PLATFORM_COUNT; ++i) {
        const glm::vec3 size = BoundsOf(MeshLibrary::Platform(i)).size();
        // PlatformSize gives full extents and not half extents, so it is compared directly with
        // the size of the mesh's box.
        const glm::vec3 expected = MeshLibrary::PlatformSize(i);
        EXPECT_NEAR(size.x, expected.x, 1e-3f) << "Platform" << i;
        EXPECT_NEAR(size.y, expected.y, 1e-3f) << "Platform" << i;
        EXPECT_NEAR(size.z, expected.z, 1e-3f) << "Platform" << i;
    }
}

TEST(ArtTest, SkiesAndGlowsAreWhatTheirNamesPromise) {
    const engine::SkyGradient day = engine::SkyGradient::FromMaterial(&MaterialLibrary::DaySky());
    const engine::SkyGradient night = engine::SkyGradient::FromMaterial(&MaterialLibrary::NightSky());
    EXPECT_GT(day.top.b, day.top.r) << "the day sky is blue";
    // The length of the colour vector serves as overall brightness, and night must stay below half
    // of day.
    EXPECT_LT(glm::length(night.top), glm::length(day.top) * 0.5f) << "the night sky is dark";
    EXPECT_LT(glm::length(night.horizon), glm::length(day.horizon) * 0.5f);
    // Glowing materials must outshine the dim night light, so they go past white.
    EXPECT_GT(Brightness(MaterialLibrary::Flame()), 1.5f);
    EXPECT_GT(Brightness(MaterialLibrary::Firefly()), 1.5f);
}

/// The shipped data and a scene with the run-long look under a main camera; levels are themed from the data.
class ThemeTest : public test::BusCleanTest {
protected:
    // Loaded once for the whole suite because the tests only read it. Levels and their refs point
    // into this object, so it may go only after the last test has torn down its scene.
    static void SetUpTestSuite() { data_ = new GameData(GameData::Load(GameData::DefaultDir())); }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }

    // Render settings are global and could still hold another test's sky and light, so they are
    // reset before the scene is made. The look is added before the camera parts, which take it as
    // an argument.
    ThemeTest() {
        engine::RenderSettings::Reset();
        engine::Log::SetDebugEnabled(false);
        scene = std::make_unique<engine::Scene>();
        scene->Instantiate([&](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Persistent");
            look = AddLook(s, root.transform());
            camera = &s.CreateGameObject("Main Camera", &root.transform()).AddComponent<engine::Camera>();
            camera->gameObject().SetTag("MainCamera");
            // The water test expects exactly this position in the material, so the two have to
            // change together.
            camera->transform().SetPosition({-26.0f, 9.0f, 0.0f});
            AddMainCameraParts(camera->gameObject(), look);
            return root;
        });
    }
    // The scene goes first, so anything its objects still write to the global settings while being
    // destroyed is wiped by the reset after it. This body also runs before the base class's
    // destructor.
    ~ThemeTest() override {
        scene.reset();
        engine::RenderSettings::Reset();
        engine::Log::SetDebugEnabled(true);
    }

    /// The first level of the data with this sky and missile.
    static const LevelData& LevelWith(Sky sky, Missile model) {
        for (const LevelData& level : data_->levels)
            if (level.sky == sky && level.model == model) return level;
        // Throwing fails the test with a clear message, where a reference return has no way to say
        // that nothing was found.
        throw std::runtime_error("no such level in the shipped data");
    }

    // Swaps levels the way a session does: the old level is gone before the new one is built,
    // while the persistent look and camera stay. The refs live only during the build; the level
    // and data they point to belong to the suite.
    engine::GameObject& Load(const LevelData& level) {
        if (levelRoot) scene->DestroyImmediate(*levelRoot);
        levelRoot = &scene->Instantiate([&](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject(level.name);
            LevelRefs refs;
            refs.data = data_;
            refs.level = &level;
            refs.root = &root;
            AddTheme(s, refs);
            return root;
        });
        return *levelRoot;
    }

    /// The object of that name under the level, also when it is hidden.
    engine::GameObject* Find(const std::string& name) const { return Find(levelRoot->transform(), name); }
    // Depth first, starting with the object itself, and the first match wins. Walking the
    // transforms instead of asking for active objects is what makes hidden ones reachable. Returns
    // null when nothing has the name.
    static engine::GameObject* Find(engine::Transform& t, const std::string& name) {
        if (t.gameObject().name() == name) return &t.gameObject();
        for (engine::Transform* child : t.children())
            if (engine::GameObject* found = Find(*child, name)) return found;
        return nullptr;
    }

    static inline GameData* data_ = nullptr;
    std::unique_ptr<engine::Scene> scene;
    LookObjects look;
    engine::Camera* camera = nullptr;
    engine::GameObject* levelRoot = nullptr;
};

TEST_F(ThemeTest, NightLevelLightsTorchesAndFirefliesUnderTheNightSky) {
    Load(LevelWith(Sky::Night, Missile::Arrow));
    EXPECT_EQ(engine::RenderSettings::skybox(), &MaterialLibrary::NightSky());
    for (const char* name : {"PlayerTowerTorchs", "EnemyTowerTorchs", "NightParticles"}) {
        ASSERT_NE(Find(name), nullptr) << name;
        EXPECT_TRUE(Find(name)->activeInHierarchy()) << name;
    }
    EXPECT_FLOAT_EQ(look.sun->intensity(), 1.0f);
    EXPECT_LT(glm::length(engine::RenderSettings::ambientLight()), 0.5f) << "the night is dim all round";
}

TEST_F(ThemeTest, DayLevelAfterANightOnePutsTheTorchesOut) {
    // The night level is loaded first so that the sky and the sun really hold night values; the
    // day level passes only by setting them back itself.
    Load(LevelWith(Sky::Night, Missile::Arrow));
    Load(LevelWith(Sky::Day, Missile::Arrow));
    EXPECT_EQ(engine::RenderSettings::skybox(), &MaterialLibrary::DaySky());
    for (const char* name : {"PlayerTowerTorchs", "EnemyTowerTorchs", "NightParticles"})
        EXPECT_FALSE(Find(name)->activeSelf()) << name;
    EXPECT_FLOAT_EQ(look.sun->intensity(), 1.5f);
}

TEST_F(ThemeTest, TorchesBelongToTheirOwnSidesTower) {
    Load(LevelWith(Sky::Night, Missile::Arrow));
    EXPECT_EQ(Find("PlayerTowerTorchs")->transform().parent(), &Find("PlayerTower")->transform());
    EXPECT_EQ(Find("EnemyTowerTorchs")->transform().parent(), &Find("EnemyTower")->transform());
    EXPECT_GT(Find("PlayerTowerTorchs")->transform().childCount(), 0);
}

// The missile is read straight after loading, with no level start raised, so the builder itself
// must have set it from the data.
TEST_F(ThemeTest, LevelsMissileComesFromItsDataAtTheStart) {
    for (Missile model : {Missile::Arrow, Missile::Spear}) {
        Load(LevelWith(Sky::Day, model));
        const auto* manager = Find("ShootedModelManager")->GetComponent<ShootedModelManager>();
        EXPECT_EQ(manager->shootedModelType, model == Missile::Spear ? ShootedModelType::Spear : ShootedModelType::Arrow);
    }
}

TEST_F(ThemeTest, TowersStandBehindEachArmy) {
    const TuningValues& tuning = data_->tuning;
    // The fifth row stands 4 * 3.5 = 14 m behind the players' parent, and 1.3 m more is kept
    // beyond it: 15.3 m in all.
    const float playerBackRow = tuning.placement.playersParent.x - 4 * 3.5f - 1.3f;
    Load(data_->levels.front());
    EXPECT_LT(Find("PlayerTower")->transform().position().x, playerBackRow);
    // Enemies stand further back as x grows, so the largest x over every level's enemies is the
    // limit, and the parent's own x is the least it can be. One tower position has to suit all
    // levels.
    float enemyBack = tuning.placement.enemysParent.x;
    for (const LevelData& level : data_->levels)
        for (const EnemyData& enemy : level.enemies) enemyBack = std::max(enemyBack, enemy.position.x);
    EXPECT_GT(Find("EnemyTower")->transform().position().x, enemyBack);
}

TEST_F(ThemeTest, SceneryKeepsClearOfTheLanesTheArrowsFlyIn) {
    Load(data_->levels.front());
    std::vector<engine::MeshRenderer*> renderers;
    // The true includes hidden renderers, so scenery that is switched off at the start is held to
    // the same distance.
    Find("Scenery")->GetComponentsInChildren(renderers, true);
    ASSERT_FALSE(renderers.empty());
    for (const engine::MeshRenderer* r : renderers) {
        const glm::vec3 at = r->transform().position();
        if (at.y > 15.0f) continue;  // clouds fly high over everything
        // The archers stand at z 0 and ±3.5; their arrows fly above them.
        EXPECT_GT(std::fabs(at.z), 5.5f) << r->gameObject().name() << " stands in the battle lanes";
    }
    std::vector<engine::MeshRenderer*> rocks;
    Find("Ground")->GetComponentsInChildren(rocks, true);
    for (const engine::MeshRenderer* r : rocks) {
        // rfind with start 0 can match only at the beginning, so this picks the names that start
        // with BankRock and leaves the rest of the ground alone.
        if (r->gameObject().name().rfind("BankRock", 0) == 0) {
            EXPECT_GT(std::fabs(r->transform().position().z), 4.5f) << r->gameObject().name();
        }
    }
}

TEST_F(ThemeTest, WaterTakesTheMainCamerasPositionAndSizeEveryFrame) {
    Load(data_->levels.front());
    // Changed after the level is loaded, so the 9 can reach the material only through the frame
    // stepped next.
    camera->SetOrthographicSize(9.0f);
    scene->Step(kFrame);
    engine::Material* water = look.water->sharedMaterial();
    // The values must land in the library's own material, the one the water is drawn with, and not
    // in a copy.
    ASSERT_EQ(water, &MaterialLibrary::Water());
    EXPECT_EQ(water->GetVector("_CamPosition"), glm::vec4(-26.0f, 9.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(water->GetFloat("_OrthographicCamSize"), 9.0f);
}

TEST_F(ThemeTest, LevelStartHandsTheMainCameraToTheHealthBars) {
    std::vector<engine::Camera*> seen;
    struct Listener : engine::Component {
        std::vector<engine::Camera*>* seen = nullptr;
        void OnEnable() override { BusSystem::OnHealthBarCameraReference.Add(this, &Listener::Seen); }
        void OnDisable() override { BusSystem::OnHealthBarCameraReference.Remove(this, &Listener::Seen); }
        void Seen(engine::Camera* c) { seen->push_back(c); }
    };
    scene->CreateGameObject("HealthBar").AddComponent<Listener>().seen = &seen;
    Load(data_->levels.front());
    BusSystem::CallNewLevelStart();
    // Comparing with a one-element list checks both things at once: the camera is the main one,
    // and it is announced exactly once.
    EXPECT_EQ(seen, std::vector<engine::Camera*>{camera});
}

}  // namespace
