// A level's look: day or night sky, night particles and tower torches, the sun's intensity, and the missile model.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Log.h"
#include "game/core/RequiredPart.h"
#include "game/flow/DayNightSkyboxManager.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/LightningManager.h"
#include "game/flow/ShootedModelManager.h"

namespace {

/// Writes the theming announcements into a log while it is live, as the pooled arrows and the bows hear them.
class LookRecorder : public engine::Component {
public:
    // The log is borrowed from the fixture and must outlive this component.
    explicit LookRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnEnable() override {
        // The bus is shared by the whole program and not owned by a scene, so each Add here needs
        // its matching Remove in `OnDisable`, or the bus would go on calling a disabled recorder.
        BusSystem::OnDayOrNight.Add(this, &LookRecorder::DayOrNight);
        BusSystem::OnShootedModelChange.Add(this, &LookRecorder::ShootedModel);
    }
    void OnDisable() override {
        BusSystem::OnDayOrNight.Remove(this, &LookRecorder::DayOrNight);
        BusSystem::OnShootedModelChange.Remove(this, &LookRecorder::ShootedModel);
    }

private:
    void DayOrNight(SkyboxType type) { log_->push_back(std::string("DayOrNight ") + ToString(type)); }
    void ShootedModel(ShootedModelType type) { log_->push_back(std::string("ShootedModel ") + ToString(type)); }
    std::vector<std::string>* log_;
};

/// The objects of one themed level instance.
struct ThemedLevel {
    // None of these pointers own anything. They die with the level instance, so the struct is
    // reset whenever that instance is destroyed.
    engine::GameObject* root = nullptr;
    DayNightSkyboxManager* sky = nullptr;
    engine::GameObject* nightParticles = nullptr;
    engine::GameObject* playerTorches = nullptr;
    engine::GameObject* enemyTorches = nullptr;
};

/// A persistent part with the sun, its LightningManager and a recorder; levels come and go under it, as the level
/// manager loads them.
class ThemingTest : public flowtest::SceneTest {
protected:
    // The base class goes first because `Build` needs its scene. The light manager is created
    // before the recorder and before any level, so it is already listening when a level announces
    // its time of day.
    void SetUp() override {
        SceneTest::SetUp();
        // The skybox is global state, and a test must not start with the sky of an earlier one.
        engine::RenderSettings::Reset();
        engine::Log::SetDebugEnabled(false);  // as the game manager leaves it
        Build("Persistent", [&](engine::Scene& s, engine::Transform& root) {
            sun = &s.CreateGameObject("Sun", &root).AddComponent<engine::Light>();
            sun->SetIntensity(0.25f);  // neither day nor night, so both switches show
            s.CreateGameObject("LightningManager", &root).AddComponent<LightningManager>().directionalLight = sun;
            s.CreateGameObject("Recorder", &root).AddComponent<LookRecorder>(&log);
        });
    }
    // The scene goes first, while the settings are still in place. The reset then drops the skybox
    // pointer, which may point to a material of this fixture that is about to be destroyed.
    void TearDown() override {
        SceneTest::TearDown();
        engine::RenderSettings::Reset();
        engine::Log::SetDebugEnabled(true);
    }

    /// Instantiates a level the way a load does: its components act while it is enabled.
    ThemedLevel Load(SkyboxType skybox, ShootedModelType model) {
        // The old level leaves before the new one is built, so its handlers cannot answer along
        // with the new ones.
        if (level.root) scene->DestroyImmediate(*level.root);
        level = {};
        level.root = &Build("Level", [&](engine::Scene& s, engine::Transform& root) {
            // Built in the other state, so the manager has to switch them.
            const bool shown = skybox != SkyboxType::Night;
            level.nightParticles = &s.CreateGameObject("NightParticles", &root);
            level.playerTorches = &s.CreateGameObject("PlayerTowerTorchs", &root);
            level.enemyTorches = &s.CreateGameObject("EnemyTowerTorchs", &root);
            // For a night level all three start hidden and must be switched on; for a day level
            // they start shown and must be switched off.
            for (engine::GameObject* o : {level.nightParticles, level.playerTorches, level.enemyTorches}) o->SetActive(shown);
            // The sky manager acts as soon as the level is enabled, so all its fields have to be
            // set inside this callback.
            level.sky = &s.CreateGameObject("DayNightSkyboxManager", &root).AddComponent<DayNightSkyboxManager>();
            level.sky->dayMaterial = &daySky;
            level.sky->nightMaterial = &nightSky;
            level.sky->skyboxType = skybox;
            level.sky->nightParticlesParent = level.nightParticles;
            level.sky->playerTowerTorchsParent = level.playerTorches;
            level.sky->enemyTowerTorchsParent = level.enemyTorches;
            s.CreateGameObject("ShootedModelManager", &root).AddComponent<ShootedModelManager>().shootedModelType = model;
        });
        return level;
    }

    // Reads each object's own active flag, in the order particles, player torches, enemy torches.
    std::vector<bool> NightObjectsShown() const {
        return {level.nightParticles->activeSelf(), level.playerTorches->activeSelf(), level.enemyTorches->activeSelf()};
    }

    engine::Material daySky{"DaySky"};
    engine::Material nightSky{"NightSky"};
    engine::Light* sun = nullptr;
    ThemedLevel level;
    std::vector<std::string> log;
};

// One time of day with its expected look. The name serves twice: as the test name and as the text
// the recorder logs for the type.
struct TimeOfDay {
    const char* name;
    SkyboxType type;
    bool night;
    float intensity;
};

void PrintTo(const TimeOfDay& t, std::ostream* os) { *os << t.name; }

class TimeOfDayTest : public ThemingTest, public ::testing::WithParamInterface<TimeOfDay> {};

TEST_P(TimeOfDayTest, LoadShowsTheLevelsSkyObjectsAndLightAtOnce) {
    const TimeOfDay& t = GetParam();
    Load(t.type, ShootedModelType::Arrow);
    EXPECT_EQ(engine::RenderSettings::skybox(), t.night ? &nightSky : &daySky);
    EXPECT_EQ(NightObjectsShown(), std::vector<bool>(3, t.night));
    EXPECT_FLOAT_EQ(sun->intensity(), t.intensity);
    // A single entry: the load announces the time of day but not yet the missile model.
    EXPECT_EQ(log, std::vector<std::string>{std::string("DayOrNight ") + t.name});
}

TEST_P(TimeOfDayTest, LevelStartAnnouncesTheTimeOfDayAgainWithoutTouchingTheSky) {
    const TimeOfDay& t = GetParam();
    Load(t.type, ShootedModelType::Arrow);
    // A marker that is neither of the level's skies, so applying either one again would be
    // noticed.
    engine::Material elsewhere("SetSinceTheLoad");
    engine::RenderSettings::SetSkybox(&elsewhere);
    // Moves the sun off the value the load gave it; otherwise the check below would pass even if
    // the second announcement did nothing.
    sun->SetIntensity(0.25f);
    log.clear();

    BusSystem::CallNewLevelStart();
    EXPECT_EQ(engine::RenderSettings::skybox(), &elsewhere) << "the sky is applied only at the load";
    EXPECT_FLOAT_EQ(sun->intensity(), t.intensity) << "the light follows the second announcement";
    EXPECT_EQ(log, (std::vector<std::string>{std::string("DayOrNight ") + t.name, "ShootedModel Arrow"}));
}

INSTANTIATE_TEST_SUITE_P(Levels, TimeOfDayTest,
                         ::testing::Values(TimeOfDay{"Day", SkyboxType::Day, false, 1.5f},
                                           TimeOfDay{"Night", SkyboxType::Night, true, 1.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ThemingTest, SpearIsAnnouncedAtLevelStartNotAtLoad) {
    Load(SkyboxType::Day, ShootedModelType::Spear);
    // Drops the time of day announced by the load, so whatever appears during the three frames
    // would be an announcement made too early.
    log.clear();
    Frames(3);
    EXPECT_TRUE(log.empty()) << "the missile waits for the level start";
    BusSystem::CallNewLevelStart();
    EXPECT_EQ(log, (std::vector<std::string>{"DayOrNight Day", "ShootedModel Spear"}));
}

TEST_F(ThemingTest, NextLevelWithTheOtherSkySwitchesEverythingAtItsLoad) {
    Load(SkyboxType::Night, ShootedModelType::Arrow);
    BusSystem::CallNewLevelStart();
    ASSERT_FLOAT_EQ(sun->intensity(), 1.0f);

    // No level start follows this load or the next, so the changes seen come from loading alone,
    // tested from night to day and back.
    Load(SkyboxType::Day, ShootedModelType::Arrow);
    EXPECT_EQ(engine::RenderSettings::skybox(), &daySky);
    EXPECT_EQ(NightObjectsShown(), std::vector<bool>(3, false));
    EXPECT_FLOAT_EQ(sun->intensity(), 1.5f);

    Load(SkyboxType::Night, ShootedModelType::Arrow);
    EXPECT_EQ(engine::RenderSettings::skybox(), &nightSky);
    EXPECT_FLOAT_EQ(sun->intensity(), 1.0f);
}

// The recorder lives in the persistent part and is still listening, so an empty log means that
// neither manager of the destroyed level spoke.
TEST_F(ThemingTest, DestroyedLevelNoLongerAnswersTheLevelStart) {
    Load(SkyboxType::Night, ShootedModelType::Spear);
    scene->DestroyImmediate(*level.root);
    level = {};
    log.clear();
    BusSystem::CallNewLevelStart();
    EXPECT_TRUE(log.empty());
}

TEST_F(ThemingTest, UnknownTimeOfDayChangesNothing) {
    Load(SkyboxType::Night, ShootedModelType::Arrow);
    // 7 stands for a value that is neither Day nor Night.
    const auto unknown = static_cast<SkyboxType>(7);
    // Two separate routes are tried: the direct call reaches the sky manager, and the bus call
    // reaches the light manager.
    level.sky->SkyboxChange(unknown);
    BusSystem::CallDayOrNight(unknown);
    EXPECT_EQ(engine::RenderSettings::skybox(), &nightSky);
    EXPECT_EQ(NightObjectsShown(), std::vector<bool>(3, true));
    EXPECT_FLOAT_EQ(sun->intensity(), 1.0f);
}

// A template that forgets the light is reported by name as it is built, and the announcements that reach the
// light manager are reported again rather than lighting nothing without a word; the wired sun is untouched by it.
TEST_F(ThemingTest, LightManagerWithoutALightIsReportedByNameWhenBuiltAndWhenAnnouncedTo) {
    // Errors are compared with the count so far, so the check covers just what building the bare
    // manager adds.
    const int before = scene->ErrorCount();
    Build("Bare", [](engine::Scene& s, engine::Transform& root) {
        s.CreateGameObject("BareLight", &root).AddComponent<LightningManager>();
    });
    EXPECT_EQ(scene->ErrorCount(), before + 1);
    EXPECT_EQ(scene->LastError(), "LightningManager on \"BareLight\" has no directionalLight: its template must wire it");

    // The exception passes out through the raise to the caller. The wired manager subscribed in
    // `SetUp`, ahead of the bare one, so it has already run by then.
    EXPECT_THROW(BusSystem::CallDayOrNight(SkyboxType::Night), MissingPart);
    // No level was loaded here, so the sun stood at 0.25 and the 1.0 can come from this
    // announcement alone.
    EXPECT_FLOAT_EQ(sun->intensity(), 1.0f) << "the wired light manager, heard first, still set the night";
}

}  // namespace
