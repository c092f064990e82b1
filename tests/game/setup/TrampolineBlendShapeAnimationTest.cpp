// The trampoline's squash: the weights of its bed's blend shape frame by frame, a restart, and trampolines that are
// not on the field.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "game/setup/TrampolineBlendShapeAnimation.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TrampolineSquashTest : public test::BusCleanTest {
protected:
    ~TrampolineSquashTest() override { scene.reset(); }

    /// A trampoline whose bed carries the skinned mesh and the animation, as the template builds it.
    engine::SkinnedMeshRenderer& AddTrampoline() {
        engine::SkinnedMeshRenderer* renderer = nullptr;
        scene->Instantiate([&](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Trampoline");
            engine::GameObject& bed = s.CreateGameObject("Bed", &root.transform());
            renderer = &bed.AddComponent<engine::SkinnedMeshRenderer>();
            bed.AddComponent<TrampolineBlendShapeAnimation>();
            return root;
        });
        return *renderer;
    }

    /// The squash weight after each of `n` frames.
    std::vector<float> WeightsOver(int n, const engine::SkinnedMeshRenderer& renderer) {
        std::vector<float> weights;
        for (int i = 0; i < n; ++i) {
            scene->Step(kFrame);
            weights.push_back(renderer.GetBlendShapeWeight(0));
        }
        return weights;
    }

    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
};

TEST_F(TrampolineSquashTest, SquashGoesDownTo36AndBackInStepsOf6WithAFramesPauseAtEachEnd) {
    engine::SkinnedMeshRenderer& bed = AddTrampoline();
    scene->Step(kFrame);

    BusSystem::CallPlayTrampolineAnimation();
    EXPECT_EQ(bed.GetBlendShapeWeight(0), 0.0f);

    EXPECT_EQ(WeightsOver(17, bed), (std::vector<float>{6, 12, 18, 24, 30, 36, 36, 36, 30, 24, 18, 12, 6, 0, 0, 0, 0}));
    const auto* animation = bed.gameObject().GetComponent<TrampolineBlendShapeAnimation>();
    EXPECT_EQ(animation->routineCount(), 0) << "the squash ends";
}

TEST_F(TrampolineSquashTest, SecondRequestRestartsTheSquashFromZero) {
    engine::SkinnedMeshRenderer& bed = AddTrampoline();
    BusSystem::CallPlayTrampolineAnimation();
    ASSERT_EQ(WeightsOver(3, bed).back(), 18.0f);

    BusSystem::CallPlayTrampolineAnimation();

    EXPECT_EQ(bed.GetBlendShapeWeight(0), 0.0f);
    EXPECT_EQ(WeightsOver(3, bed), (std::vector<float>{6, 12, 18}));
    EXPECT_EQ(bed.gameObject().GetComponent<TrampolineBlendShapeAnimation>()->routineCount(), 1)
        << "the first squash was stopped, not left running beside the new one";
}

TEST_F(TrampolineSquashTest, RequestsOfOneFrameSquashAsOneAndAPausedTrampolineRestartsInThatFrame) {
    // Fifteen archers bobbing together ask fifteen times in the same frame: the squash plays as if asked once.
    engine::SkinnedMeshRenderer& bed = AddTrampoline();
    engine::SkinnedMeshRenderer& other = AddTrampoline();
    scene->Step(kFrame);
    for (int i = 0; i < 15; ++i) BusSystem::CallPlayTrampolineAnimation();
    EXPECT_EQ(bed.gameObject().GetComponent<TrampolineBlendShapeAnimation>()->routineCount(), 1);
    EXPECT_EQ(WeightsOver(4, bed), (std::vector<float>{6, 12, 18, 24}));
    EXPECT_EQ(other.GetBlendShapeWeight(0), 24.0f);

    // Taken off the field and back within one frame: its squash ended, so a request of that frame starts one.
    BusSystem::CallPlayTrampolineAnimation();
    bed.gameObject().SetActive(false);
    bed.gameObject().SetActive(true);
    BusSystem::CallPlayTrampolineAnimation();
    EXPECT_EQ(bed.gameObject().GetComponent<TrampolineBlendShapeAnimation>()->routineCount(), 1);
    EXPECT_EQ(WeightsOver(2, bed), (std::vector<float>{6, 12}));
}

TEST_F(TrampolineSquashTest, EveryTrampolineOnTheFieldSquashesButNotOneInThePool) {
    engine::SkinnedMeshRenderer& first = AddTrampoline();
    engine::SkinnedMeshRenderer& second = AddTrampoline();
    engine::SkinnedMeshRenderer& pooled = AddTrampoline();
    pooled.transform().parent()->gameObject().SetActive(false);

    BusSystem::CallPlayTrampolineAnimation();
    scene->Step(kFrame);

    EXPECT_EQ(first.GetBlendShapeWeight(0), 6.0f);
    EXPECT_EQ(second.GetBlendShapeWeight(0), 6.0f);
    EXPECT_EQ(pooled.GetBlendShapeWeight(0), 0.0f);
}

}  // namespace
