// Switching the live virtual camera, pointing the arrow camera at an arrow, and handing it to the bows.
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "game/flow/FlowTestSupport.h"
#include "game/presentation/VirtualCameraManager.h"

namespace {

/// Collects the arrow cameras handed out on OnCameraReference.
class CameraReferenceLog : public engine::Component {
public:
    // The vector is the fixture's and is borrowed; one entry goes in for each raise, so a camera
    // handed out twice would show as two entries.
    explicit CameraReferenceLog(std::vector<engine::VirtualCamera*>* seen) : seen_(seen) {}
    void OnEnable() override { BusSystem::OnCameraReference.Add(this, &CameraReferenceLog::Seen); }
    // Undoes OnEnable; the static bus event would otherwise keep a pointer to a component that is
    // gone.
    void OnDisable() override { BusSystem::OnCameraReference.Remove(this, &CameraReferenceLog::Seen); }

private:
    void Seen(engine::VirtualCamera* camera) { seen_->push_back(camera); }
    std::vector<engine::VirtualCamera*>* seen_;
};

/// Four cameras with priorities none of which is the manager's, so every change shows.
class VirtualCameraManagerTest : public flowtest::SceneTest {
protected:
    void SetUp() override {
        // The base has to be set up first, since Build comes from it.
        SceneTest::SetUp();
        Build("Level", [&](engine::Scene& s, engine::Transform& root) {
            const char* names[] = {"PlayerCamera", "EnemyCamera", "ArrowCamera", "MergeCamera"};
            for (int i = 0; i < 4; ++i) {
                cameras[i] = &s.CreateGameObject(names[i], &root).AddComponent<engine::VirtualCamera>();
                // Gives 5, 6, 7 and 8, the values that must still be there after a change a
                // disabled manager ignores. A handled change writes 1 to the live camera and 0 to
                // the other three.
                cameras[i]->SetPriority(5 + i);
            }
            manager = &s.CreateGameObject("Cameras", &root).AddComponent<VirtualCameraManager>();
            manager->playerCamera = cameras[0];
            manager->enemyCamera = cameras[1];
            manager->arrowCamera = cameras[2];
            manager->mergeCamera = cameras[3];
            s.CreateGameObject("Log", &root).AddComponent<CameraReferenceLog>(&handedOut);
        });
    }

    // In the order Player, Enemy, Arrow, Merge, the same as the wiring in SetUp; the expected
    // arrays rely on it.
    std::array<int, 4> Priorities() const {
        return {cameras[0]->Priority(), cameras[1]->Priority(), cameras[2]->Priority(), cameras[3]->Priority()};
    }

    std::array<engine::VirtualCamera*, 4> cameras{};
    VirtualCameraManager* manager = nullptr;
    std::vector<engine::VirtualCamera*> handedOut;
};

struct Change {
    const char* name;
    CameraType type;
    std::array<int, 4> priorities;  // Player, Enemy, Arrow, Merge
};

// Lets GoogleTest print the row's name instead of its bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class CameraChangeTest : public VirtualCameraManagerTest, public ::testing::WithParamInterface<Change> {};

TEST_P(CameraChangeTest, ExactlyTheChosenCameraIsLive) {
    // From another live camera first: the change must also take the old one down.
    BusSystem::CallCameraChange(CameraType::Merge);
    BusSystem::CallCameraChange(GetParam().type);
    EXPECT_EQ(Priorities(), GetParam().priorities);
}

// The last row casts a value outside the enumeration: the old live camera still goes down and no
// other comes up, so the four end at 0. In the Merge row the chosen camera is already live and
// must stay so when asked for again.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraChangeTest,
                         ::testing::Values(Change{"Player", CameraType::Player, {1, 0, 0, 0}},
                                           Change{"Enemy", CameraType::Enemy, {0, 1, 0, 0}},
                                           Change{"Arrow", CameraType::Arrow, {0, 0, 1, 0}},
                                           Change{"Merge", CameraType::Merge, {0, 0, 0, 1}},
                                           Change{"OutsideTheEnumeration", static_cast<CameraType>(7), {0, 0, 0, 0}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(VirtualCameraManagerTest, LevelStartHandsTheArrowCameraToTheBows) {
    BusSystem::CallNewLevelStart();
    // Compared with a one-element list: the arrow camera is handed out once, within the raise, and
    // the other three are not.
    EXPECT_EQ(handedOut, std::vector<engine::VirtualCamera*>{cameras[2]});
}

TEST_F(VirtualCameraManagerTest, ArrowFollowChangeRetargetsOnlyTheArrowCamera) {
    // A bare object is enough, since following needs just a transform. The other cameras were
    // never given a target, so null there means that the raise passed them by.
    engine::Transform& arrow = scene->CreateGameObject("Arrow").transform();
    BusSystem::CallArrowFollowChange(&arrow);
    EXPECT_EQ(cameras[2]->Follow(), &arrow);
    EXPECT_EQ(cameras[0]->Follow(), nullptr);
    EXPECT_EQ(cameras[1]->Follow(), nullptr);
    EXPECT_EQ(cameras[3]->Follow(), nullptr);
}

TEST_F(VirtualCameraManagerTest, DisabledManagerLeavesTheCamerasAlone) {
    // Disabling has to end the manager's part in the bus: neither the camera change nor the level
    // start may reach the cameras or the log afterwards.
    manager->SetEnabled(false);
    BusSystem::CallCameraChange(CameraType::Enemy);
    BusSystem::CallNewLevelStart();
    EXPECT_EQ(Priorities(), (std::array<int, 4>{5, 6, 7, 8}));
    EXPECT_TRUE(handedOut.empty());
}

}  // namespace
