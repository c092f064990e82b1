// Arrow impacts shaking the camera being watched, and only that one.
#include <array>

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "game/flow/FlowTestSupport.h"
#include "game/presentation/CameraShake.h"

namespace {

/// The level's four virtual cameras, each with a noise stage left at its default (loud) gain and a CameraShake.
class CameraShakeTest : public flowtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Build("Level", [&](engine::Scene& s, engine::Transform& root) {
            const char* names[] = {"PlayerCamera", "EnemyCamera", "ArrowCamera", "MergeCamera"};
            for (int i = 0; i < 4; ++i) {
                engine::GameObject& object = s.CreateGameObject(names[i], &root);
                cameras[i] = &object.AddComponent<engine::VirtualCamera>();
                cameras[i]->AddNoise();
                cameras[i]->SetPriority(0);
                object.AddComponent<CameraShake>();
            }
        });
    }

    std::array<float, 4> Gains() const {
        std::array<float, 4> gains{};
        for (int i = 0; i < 4; ++i) gains[i] = cameras[i]->Noise()->AmplitudeGain;
        return gains;
    }

    std::array<engine::VirtualCamera*, 4> cameras{};
    static constexpr std::array<float, 4> kStill{0, 0, 0, 0};
};

TEST_F(CameraShakeTest, ImpactShakesOnlyTheLiveCameraFor0_65Seconds) {
    cameras[1]->SetPriority(1);  // the enemy camera is being watched

    BusSystem::CallShakeCamera();
    EXPECT_EQ(Gains(), (std::array<float, 4>{0, CameraShake::SHAKE_GAIN, 0, 0}));

    Frames(38);  // 0.633 s
    EXPECT_EQ(Gains(), (std::array<float, 4>{0, 0.35f, 0, 0}));
    Frames(2);  // 0.667 s
    EXPECT_EQ(Gains(), kStill);
}

TEST_F(CameraShakeTest, SecondImpactRestartsTheShake) {
    cameras[0]->SetPriority(1);
    BusSystem::CallShakeCamera();
    Frames(30);
    BusSystem::CallShakeCamera();

    Frames(38);  // 1.13 s after the first impact, 0.63 s after the second
    EXPECT_FLOAT_EQ(cameras[0]->Noise()->AmplitudeGain, 0.35f);
    Frames(2);
    EXPECT_FLOAT_EQ(cameras[0]->Noise()->AmplitudeGain, 0.0f);
}

TEST_F(CameraShakeTest, NoCameraShakesWhenNoneHasTheLivePriority) {
    EXPECT_EQ(Gains(), kStill) << "a camera must be still until an impact";
    // Before the level's first camera change the configured priorities may be anything.
    cameras[3]->SetPriority(10);
    cameras[0]->SetPriority(2);

    BusSystem::CallShakeCamera();
    Frames(1);

    EXPECT_EQ(Gains(), kStill);
}

TEST_F(CameraShakeTest, CameraWithoutNoiseStageIgnoresImpacts) {
    engine::GameObject& bare = Build("Bare", [](engine::Scene& s, engine::Transform& root) {
        root.gameObject().AddComponent<engine::VirtualCamera>().SetPriority(1);
        root.gameObject().AddComponent<CameraShake>();
        (void)s;
    });
    BusSystem::CallShakeCamera();  // must neither crash nor count down a shake nobody sees
    EXPECT_LE(bare.GetComponent<CameraShake>()->ShakeTimer(), 0.0f);
    Frames(1);
}

}  // namespace
