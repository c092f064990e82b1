// The camera helpers: publishing the engine camera to the health bars, labels facing the camera, and the water
// material following the camera.
#include <cstring>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "game/flow/FlowTestSupport.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/CameraReferance.h"
#include "game/presentation/LookAtCamera.h"
#include "game/presentation/WaterRippleCamera.h"

namespace {

constexpr float kTolerance = 1e-4f;

// Compares the length of the difference, so the tolerance limits the error of the whole vector
// rather than of each component.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_LT(glm::length(actual - expected), kTolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// Stricter than comparing rotations: q and -q turn a vector the same way yet differ here, and so
// do 0.0 and -0.0.
bool SameBits(glm::quat a, glm::quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class CameraComponentsTest : public flowtest::SceneTest {
protected:
    /// The engine camera as the persistent scene has it, tagged "MainCamera".
    engine::Camera& MakeMainCamera(glm::vec3 at) {
        engine::GameObject& object = scene->CreateGameObject("Main Camera");
        object.SetTag("MainCamera");
        object.transform().SetPosition(at);
        // The position has to be set first, since the aim is worked out from it, and it must not
        // be the origin, which would leave no direction to look in. Tests that move the camera
        // later do not aim it again.
        object.transform().LookAt(glm::vec3(0.0f));
        return object.AddComponent<engine::Camera>();
    }

    /// An archer's health bar: a world-space canvas with a CameraReferance beside it.
    engine::Canvas& MakeHealthBar(const char* name) {
        // Filled in by the lambda through its reference capture, so the dereference at the end
        // relies on Build having run the lambda.
        engine::Canvas* canvas = nullptr;
        Build(name, [&](engine::Scene& s, engine::Transform& root) {
            canvas = &s.CreateGameObject("HealthBarCanvas", &root).AddComponent<engine::Canvas>();
            canvas->SetRenderMode(engine::CanvasRenderMode::WorldSpace);
            // The component sits on the root and the canvas on a child, so switching off the
            // canvas's parent switches off the listener too.
            root.gameObject().AddComponent<CameraReferance>().healthBarCanvas = canvas;
        });
        return *canvas;
    }

};

TEST_F(CameraComponentsTest, LevelStartHandsTheCameraOnItsOwnObjectToEveryLiveHealthBar) {
    engine::Camera& camera = MakeMainCamera({-20.0f, 8.0f, 0.0f});
    // A second camera in the scene, so that the manager has to pick the one on its own object and
    // not just any camera.
    engine::Camera& other = scene->CreateGameObject("Other Camera").AddComponent<engine::Camera>();
    auto& manager = camera.gameObject().AddComponent<CameraManager>();
    EXPECT_EQ(manager.mainCamera, &camera);

    engine::Canvas& first = MakeHealthBar("Archer1");
    engine::Canvas& second = MakeHealthBar("Archer2");
    // Given the wrong camera beforehand, so this bar shows replacement while the second shows a
    // first assignment.
    first.SetWorldCamera(&other);
    engine::Canvas& waiting = MakeHealthBar("ArcherInThePool");
    waiting.transform().parent()->gameObject().SetActive(false);  // back in its pool

    // Nobody calls the manager directly: it answers the level start by publishing its camera, and
    // the active bars pick that up.
    BusSystem::CallNewLevelStart();
    EXPECT_EQ(first.worldCamera(), &camera) << "the published camera replaces the one set before";
    EXPECT_EQ(second.worldCamera(), &camera);
    EXPECT_EQ(waiting.worldCamera(), nullptr) << "an archer in the pool is not listening";
}

TEST_F(CameraComponentsTest, HealthBarTakesWhicheverCameraIsPublished) {
    engine::Canvas& bar = MakeHealthBar("Archer");
    engine::Camera& camera = MakeMainCamera({0.0f, 5.0f, -5.0f});
    // Raised without a CameraManager in the scene, so the health bar's side is tested alone. A
    // null camera is passed on as it is and clears the canvas.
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
        // Starts the label turned away by an arbitrary yaw, so the check cannot pass on the
        // initial rotation.
        label.transform().SetLocalEulerAngles({0.0f, 123.0f, 0.0f});
        label.AddComponent<LookAtCamera>();
        labels.push_back(&label.transform());
    }
    Frames(1);
    // The label's own position plays no part. The camera offset has length sqrt(196 + 400 + 9),
    // about 24.6, so every label must face about (-0.57, 0.81, -0.12), which keeps them all
    // parallel.
    const glm::vec3 along = glm::normalize(cameraAt);
    for (engine::Transform* label : labels) {
        ExpectNear(label->forward(), along, "forward");
        EXPECT_NEAR(label->right().y, 0.0f, kTolerance) << "the label stays level";
    }
}

TEST_F(CameraComponentsTest, LabelFollowsTheCameraAndFindsOneMadeAfterIt) {
    engine::GameObject& label = scene->CreateGameObject("HeadshotLabel");
    label.transform().SetPosition({3.0f, 2.0f, 1.0f});
    // Added while no camera exists, so the component cannot rely on a single lookup when it is
    // created.
    label.AddComponent<LookAtCamera>();
    Frames(1);  // no camera yet: nothing to face, nothing breaks

    engine::Camera& camera = MakeMainCamera({0.0f, 0.0f, -10.0f});
    Frames(1);
    // The label stands at (3, 2, 1), yet the expected direction is exactly -z: it comes from the
    // camera's position alone, not from the line between the two.
    ExpectNear(label.transform().forward(), {0.0f, 0.0f, -1.0f}, "facing the camera made later");

    camera.transform().SetPosition({10.0f, 0.0f, 0.0f});
    Frames(1);
    ExpectNear(label.transform().forward(), {1.0f, 0.0f, 0.0f}, "after the camera moved");
}

TEST_F(CameraComponentsTest, AFadedOutTextIsLeftAsItFacesAndTurnsInTheFrameItShows) {
    MakeMainCamera({0.0f, 0.0f, -10.0f});
    engine::GameObject& label = scene->CreateGameObject("HeadshotText");
    label.transform().SetPosition({3.0f, 2.0f, 1.0f});
    auto& text = label.AddComponent<engine::TextMesh>();
    // The fourth component is alpha, and at zero the text is fully transparent.
    text.SetColor({1.0f, 0.0f, 0.0f, 0.0f});
    label.AddComponent<LookAtCamera>();
    // Taken before the first frame, so any turn made by the component in the next two frames would
    // show up in the bits.
    const glm::quat before = label.transform().rotation();
    Frames(2);
    EXPECT_TRUE(SameBits(label.transform().rotation(), before)) << "nobody sees which way a transparent text faces";

    // An alpha of 0.01 is already enough, and the turn must come within the same frame, or the
    // text would first be seen facing the wrong way.
    text.SetColor({1.0f, 0.0f, 0.0f, 0.01f});
    Frames(1);
    ExpectNear(label.transform().forward(), {0.0f, 0.0f, -1.0f}, "turned as soon as it shows");
}

/// A label under its own parent, and a twin of both (same bits, no LookAtCamera) that the test turns itself.
struct LabelAndTwin {
    engine::Transform* label;
    engine::Transform* twin;
};

TEST_F(CameraComponentsTest, LabelsTurnBitForBitAsLookingAtTheCameraOffsetByThemselves) {
    // Every label ends as Transform::LookAt toward (camera position + its own position) leaves it: labels under
    // parents standing at many places and turned many ways, more of them than the turns kept for reuse, and camera
    // poses that include one straight above (where the label's current up decides) and one a hair off the vertical.
    engine::Camera& camera = MakeMainCamera({-14.0f, 20.0f, -3.0f});
    // Six turns by eight places give 48 labels, each with its twin.
    const glm::vec3 turns[] = {{0, 0, 0}, {0, 180, 0}, {10, 37, -5}, {0, 90, 0}, {-30, 200, 12}, {0, -45, 0}};
    const glm::vec3 places[] = {{-10, 1, 0}, {15, 2, 3.5f}, {0, 0, -7}, {3.3f, 0.7f, 11.9f},
                                {-6.1f, 1.3f, -2.2f}, {8, 0.25f, -13}, {0.1f, 0.2f, 0.3f}, {-21.7f, 4.4f, 6.6f}};
    std::vector<LabelAndTwin> labels;
    for (glm::vec3 turn : turns) {
        for (glm::vec3 place : places) {
            LabelAndTwin pair{};
            // Runs once for the label and once for the twin, writing the result through the
            // pointer into the pair. Both go through the same setters with the same numbers, so
            // their parents match to the bit.
            for (engine::Transform** t : {&pair.label, &pair.twin}) {
                engine::Transform& parent = scene->CreateGameObject("Archer").transform();
                parent.SetLocalPosition(place);
                parent.SetLocalEulerAngles(turn);
                engine::GameObject& label = scene->CreateGameObject("RankLabel", &parent);
                // The offset is in the parent's space, so under a tilted parent the label is not
                // straight above the place listed.
                label.transform().SetLocalPosition({0.0f, 3.12f, 0.0f});
                *t = &label.transform();
            }
            pair.label->gameObject().AddComponent<LookAtCamera>();
            labels.push_back(pair);
        }
    }
    // (0.001, 9, 0.002) lies about 0.014 degrees off the vertical. The last two poses repeat the
    // one before them, so labels that have nothing new to turn to are compared as well.
    const glm::vec3 cameraPoses[] = {{-14, 20, -3}, {0, 5, -5}, {10, 0, 0}, {3.3f, 7.1f, -12.7f},
                                     {0, 12, 0},    {1e-3f, 9, 2e-3f}, {-14, 20, -3}, {-14, 20, -3}};
    for (glm::vec3 at : cameraPoses) {
        // Must come before the frame: the twin has to start from the rotation the label has now,
        // because where the direction is vertical the result depends on the up it started with.
        for (LabelAndTwin& pair : labels) pair.twin->SetNormalizedLocalRotation(pair.label->localRotation());
        camera.transform().SetPosition(at);
        Frames(1);
        const glm::vec3 cameraAt = camera.transform().position();
        for (LabelAndTwin& pair : labels) {
            // Adding the twin's position and having LookAt subtract it again can change the last
            // bits of the direction. The expected value goes through the same rounding, which a
            // plain look along cameraAt would miss.
            pair.twin->LookAt(cameraAt + pair.twin->position());
            EXPECT_TRUE(SameBits(pair.label->localRotation(), pair.twin->localRotation()))
                << "camera at (" << at.x << ", " << at.y << ", " << at.z << "), label at ("
                << pair.label->position().x << ", " << pair.label->position().y << ", " << pair.label->position().z
                << ")";
        }
    }
}

TEST_F(CameraComponentsTest, ALabelAlreadyFacingTheCameraLeavesWhatHangsBelowItUpToDate) {
    engine::Camera& camera = MakeMainCamera({-14.0f, 20.0f, -3.0f});
    engine::Transform& archer = scene->CreateGameObject("Archer").transform();
    archer.SetLocalPosition({2.0f, 1.0f, -4.0f});
    engine::GameObject& label = scene->CreateGameObject("RankLabel", &archer);
    label.transform().SetLocalPosition({0.0f, 3.12f, 0.0f});
    label.AddComponent<LookAtCamera>();
    // Hangs below the label, so its world version shows whether the label's transform was touched,
    // even if it was rewritten with an equal rotation.
    engine::Transform& badge = scene->CreateGameObject("RankBadge", &label.transform()).transform();
    badge.SetLocalPosition({0.0f, 0.0f, -0.08f});
    // Runs one frame, brings the badge's matrix up to date and returns its version. Equal results
    // from two calls mean nothing above the badge changed in between.
    const auto settled = [&] {
        Frames(1);
        badge.localToWorldMatrix();  // read as drawing reads it, so any later change counts
        return badge.worldVersion();
    };

    // The first frame does the initial turn, so only from here on can the label be expected to
    // stay untouched.
    const uint32_t facing = settled();
    EXPECT_EQ(settled(), facing) << "camera and archer stood still: nothing was touched";

    camera.transform().SetPosition({5.0f, 9.0f, -11.0f});
    EXPECT_NE(settled(), facing) << "the camera moved: the label turned";
    ExpectNear(label.transform().forward(), glm::normalize(glm::vec3(5.0f, 9.0f, -11.0f)), "facing the moved camera");

    // The camera stands still here, but the parent's turn carries the label with it. Skipping the
    // work just because the camera has not moved would leave the label 70 degrees off.
    archer.SetLocalEulerAngles({0.0f, 70.0f, 0.0f});
    Frames(1);
    ExpectNear(label.transform().forward(), glm::normalize(glm::vec3(5.0f, 9.0f, -11.0f)), "after the archer turned");
    EXPECT_NEAR(label.transform().right().y, 0.0f, kTolerance);
}

TEST_F(CameraComponentsTest, WaterMaterialFollowsTheCameraEveryFrame) {
    engine::Material water("Water");
    engine::Camera& camera = MakeMainCamera({-12.0f, 9.0f, -2.0f});
    camera.SetOrthographicSize(7.5f);
    engine::MeshRenderer& plane = scene->CreateGameObject("Water").AddComponent<engine::MeshRenderer>();
    // The material is shared, so what the component writes through the plane can be read back from
    // the local object.
    plane.SetSharedMaterial(&water);
    auto& ripple = camera.gameObject().AddComponent<WaterRippleCamera>();
    // The camera is picked up from the component's own object as it is added; only the plane has
    // to be assigned.
    EXPECT_EQ(ripple.cam, &camera);
    ripple.waterPlane = &plane;

    Frames(1);
    EXPECT_EQ(water.GetVector("_CamPosition"), glm::vec4(-12.0f, 9.0f, -2.0f, 0.0f));
    EXPECT_FLOAT_EQ(water.GetFloat("_OrthographicCamSize"), 7.5f);

    // Both inputs change after the first frame, so values written just once at the start would
    // fail the checks below. The position goes into a four-component vector with w at 0.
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
    // The second gap: a plane is now assigned, but its renderer has no material.
    ripple.waterPlane = &scene->CreateGameObject("Bare").AddComponent<engine::MeshRenderer>();
    EXPECT_NO_THROW(Frames(1));
    // Checked besides the throws, since an error the scene only counts would not reach
    // EXPECT_NO_THROW.
    EXPECT_EQ(scene->ErrorCount(), 0);
}

}  // namespace
