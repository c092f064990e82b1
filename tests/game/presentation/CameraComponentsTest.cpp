// The camera helpers: publishing the engine camera to the health bars, labels facing the camera, and the water
// material following the camera.
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/flow/FlowTestSupport.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/CameraReferance.h"
#include "game/presentation/LookAtCamera.h"
#include "game/presentation/WaterRippleCamera.h"

namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_LT(glm::length(actual - expected), kTolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

class CameraComponentsTest : public flowtest::SceneTest {
protected:
    /// The engine camera as the persistent scene has it, tagged "MainCamera".
    engine::Camera& MakeMainCamera(glm::vec3 at) {
        engine::GameObject& object = scene->CreateGameObject("Main Camera");
        object.SetTag("MainCamera");
        object.transform().SetPosition(at);
        object.transform().LookAt(glm::vec3(0.0f));
        return object.AddComponent<engine::Camera>();
    }

    /// An archer's health bar: a world-space canvas with a CameraReferance beside it.
    engine::Canvas& MakeHealthBar(const char* name) {
        engine::Canvas* canvas = nullptr;
        Build(name, [&](engine::Scene& s, engine::Transform& root) {
            canvas = &s.CreateGameObject("HealthBarCanvas", &root).AddComponent<engine::Canvas>();
            canvas->SetRenderMode(engine::CanvasRenderMode::WorldSpace);
            root.gameObject().AddComponent<CameraReferance>().healthBarCanvas = canvas;
        });
        return *canvas;
    }

};

TEST_F(CameraComponentsTest, LevelStartHandsTheCameraOnItsOwnObjectToEveryLiveHealthBar) {
    engine::Camera& camera = MakeMainCamera({-20.0f, 8.0f, 0.0f});
    engine::Camera& other = scene->CreateGameObject("Other Camera").AddComponent<engine::Camera>();
    auto& manager = camera.gameObject().AddComponent<CameraManager>();
    EXPECT_EQ(manager.mainCamera, &camera);

    engine::Canvas& first = MakeHealthBar("Archer1");
    engine::Canvas& second = MakeHealthBar("Archer2");
    first.SetWorldCamera(&other);
    engine::Canvas& waiting = MakeHealthBar("ArcherInThePool");
    waiting.transform().parent()->gameObject().SetActive(false);  // back in its pool

    BusSystem::CallNewLevelStart();
    EXPECT_EQ(first.worldCamera(), &camera) << "the published camera replaces the one set before";
    EXPECT_EQ(second.worldCamera(), &camera);
    EXPECT_EQ(waiting.worldCamera(), nullptr) << "an archer in the pool is not listening";
}

TEST_F(CameraComponentsTest, HealthBarTakesWhicheverCameraIsPublished) {
    engine::Canvas& bar = MakeHealthBar("Archer");
    engine::Camera& camera = MakeMainCamera({0.0f, 5.0f, -5.0f});
    BusSystem::CallHealthBarCameraReference(&camera);
    EXPECT_EQ(bar.worldCamera(), &camera);
    BusSystem::CallHealthBarCameraReference(nullptr);
    EXPECT_EQ(bar.worldCamera(), nullptr);
}

TEST_F(CameraComponentsTest, LabelsAllFaceAlongTheDirectionFromTheOriginToTheCamera) {
    const glm::vec3 cameraAt{-14.0f, 20.0f, -3.0f};
    MakeMainCamera(cameraAt);
    std::vector<engine::Transform*> labels;
    for (glm::vec3 at : {glm::vec3(-10, 1, 0), glm::vec3(15, 2, 3.5f), glm::vec3(0, 0, -7)}) {
        engine::GameObject& label = scene->CreateGameObject("RankLabel");
        label.transform().SetPosition(at);
        label.transform().SetLocalEulerAngles({0.0f, 123.0f, 0.0f});
        label.AddComponent<LookAtCamera>();
        labels.push_back(&label.transform());
    }
    Frames(1);
    const glm::vec3 along = glm::normalize(cameraAt);
    for (engine::Transform* label : labels) {
        ExpectNear(label->forward(), along, "forward");
        EXPECT_NEAR(label->right().y, 0.0f, kTolerance) << "the label stays level";
    }
}

TEST_F(CameraComponentsTest, LabelFollowsTheCameraAndFindsOneMadeAfterIt) {
    engine::GameObject& label = scene->CreateGameObject("HeadshotLabel");
    label.transform().SetPosition({3.0f, 2.0f, 1.0f});
    label.AddComponent<LookAtCamera>();
    Frames(1);  // no camera yet: nothing to face, nothing breaks

    engine::Camera& camera = MakeMainCamera({0.0f, 0.0f, -10.0f});
    Frames(1);
    ExpectNear(label.transform().forward(), {0.0f, 0.0f, -1.0f}, "facing the camera made later");

    camera.transform().SetPosition({10.0f, 0.0f, 0.0f});
    Frames(1);
    ExpectNear(label.transform().forward(), {1.0f, 0.0f, 0.0f}, "after the camera moved");
}

TEST_F(CameraComponentsTest, WaterMaterialFollowsTheCameraEveryFrame) {
    engine::Material water("Water");
    engine::Camera& camera = MakeMainCamera({-12.0f, 9.0f, -2.0f});
    camera.SetOrthographicSize(7.5f);
    engine::MeshRenderer& plane = scene->CreateGameObject("Water").AddComponent<engine::MeshRenderer>();
    plane.SetSharedMaterial(&water);
    auto& ripple = camera.gameObject().AddComponent<WaterRippleCamera>();
    EXPECT_EQ(ripple.cam, &camera);
    ripple.waterPlane = &plane;

    Frames(1);
    EXPECT_EQ(water.GetVector("_CamPosition"), glm::vec4(-12.0f, 9.0f, -2.0f, 0.0f));
    EXPECT_FLOAT_EQ(water.GetFloat("_OrthographicCamSize"), 7.5f);

    camera.transform().SetPosition({4.0f, 3.0f, 1.0f});
    camera.SetOrthographicSize(2.0f);
    Frames(1);
    EXPECT_EQ(water.GetVector("_CamPosition"), glm::vec4(4.0f, 3.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(water.GetFloat("_OrthographicCamSize"), 2.0f);
}

TEST_F(CameraComponentsTest, WaterRippleWithoutAPlaneOrMaterialDoesNothing) {
    engine::Camera& camera = MakeMainCamera({1.0f, 2.0f, 3.0f});
    auto& ripple = camera.gameObject().AddComponent<WaterRippleCamera>();
    EXPECT_NO_THROW(Frames(1));
    ripple.waterPlane = &scene->CreateGameObject("Bare").AddComponent<engine::MeshRenderer>();
    EXPECT_NO_THROW(Frames(1));
    EXPECT_EQ(scene->ErrorCount(), 0);
}

}  // namespace
