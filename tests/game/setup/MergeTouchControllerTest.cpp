// Dragging archers between trampolines with the pointer, seen from a camera looking straight down: merges and the
// rank table, fly-backs and settling, snapping back, the merge animation's end state, presses on the screen's UI,
// the battle or the app's lifecycle cutting a drag short, and the level's merge setup as its builder makes it.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "game/core/PlayerRanksData.h"
#include "game/core/Pooling.h"
#include "game/setup/MergeTouchController.h"
#include "game/setup/MergeTestSupport.h"
#include "game/setup/PlayerRank.h"

namespace {

// One simulated frame. The frame counts below turn into seconds through it: 60 frames are one
// second, 12 are 0.2 s.
constexpr float kFrame = 1.0f / 60.0f;
using Lines = std::vector<std::string>;

/// Writes the events a merge or a cut-short drag raises, one line each, while live.
class MergeRecorder : public engine::Component {
public:
    // The list is the fixture's and must outlive this component, which appends to it from inside
    // the raises.
    explicit MergeRecorder(Lines* log) : log_(log) {}
    // PlayerAmountChange is recorded although a merge should not raise it: its absence is part of
    // what the merge tests check, and its presence part of the battle-start test.
    void OnEnable() override {
        BusSystem::OnTurnOffMergeTutorial.Add(this, &MergeRecorder::TurnOffMergeTutorial);
        BusSystem::OnSoundPlay.Add(this, &MergeRecorder::SoundPlay);
        BusSystem::OnPlayerAmountChange.Add(this, &MergeRecorder::PlayerAmountChange);
    }
    // The counterpart of OnEnable, event for event, so that the static bus keeps no pointer to a
    // destroyed recorder.
    void OnDisable() override {
        BusSystem::OnTurnOffMergeTutorial.Remove(this, &MergeRecorder::TurnOffMergeTutorial);
        BusSystem::OnSoundPlay.Remove(this, &MergeRecorder::SoundPlay);
        BusSystem::OnPlayerAmountChange.Remove(this, &MergeRecorder::PlayerAmountChange);
    }

private:
    void TurnOffMergeTutorial() { log_->push_back("TurnOffMergeTutorial"); }
    void SoundPlay(SoundEffects effect) { log_->push_back(std::string("SoundPlay ") + ToString(effect)); }
    void PlayerAmountChange() { log_->push_back("PlayerAmountChange"); }
    Lines* log_;
};

// Trampoline centres on the ground: B and C flank A, D lies toward +z.
const glm::vec3 kA{0, 0, 0};
// The boxes are 2 wide and their centres 3 apart, which leaves a strip 1 wide between neighbours.
// B covers x −4 to −2 and A covers −1 to 1, so the gap point at x −1.5, z 1.5 touches neither.
const glm::vec3 kB{-3, 0, 0};
const glm::vec3 kC{3, 0, 0};
const glm::vec3 kD{0, 0, 4};
/// On the drag surface, between the trampolines.
const glm::vec3 kGap{-1.5f, 0, 1.5f};
/// In view but off the drag surface and every trampoline.
const glm::vec3 kOffSurface{0, 0, -8};

/// Four trampolines on the ground, a drag surface over part of the view, a camera looking straight down at them
/// (screen up is +z, screen right is +x), the pools, and the level with its red point and controller.
class MergeTouchControllerTest : public test::BusCleanTest {
protected:
    MergeTouchControllerTest() {
        // The layer names must be known before AddTrampoline and BuildLevel look them up. Layers,
        // pointer and screen size are static, so each test sets them afresh instead of inheriting
        // the last test's.
        engine::PhysicsLayers::Configure({"Default", "Grid", "MovementGrid"}, {{"Default", "Default"}});
        engine::Pointer::Reset();
        engine::Screen::SetSize(1080, 1920);
        scene = std::make_unique<engine::Scene>();
        // One slot per rank, with Rank1 at index 0. The slots must exist before Stand counts into
        // them.
        ranks.ranks.assign(RANK_COUNT, 0);
    }
    ~MergeTouchControllerTest() override {
        // The scene has to go first. It is declared before the log and the rank table, so default
        // member destruction would remove those two while components still point at them. The
        // layers are also still configured while the components are torn down.
        scene.reset();
        engine::PhysicsLayers::Reset();
        engine::Pointer::Reset();
    }

    void SetUp() override {
        // The level is not built here; each test calls BuildLevel itself before it drags.
        camera = &mergetest::AddTopDownCamera(*scene);

        scene->Instantiate([this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Persistent");
            pools = &mergetest::AddArcherPools(s, root, 4);
            s.CreateGameObject("Recorder", &root.transform()).AddComponent<MergeRecorder>(&log);
            return root;
        });
        // The order fixes the indexes used throughout: 0 is A, 1 is B, 2 is C and 3 is D.
        for (glm::vec3 at : {kA, kB, kC, kD}) trampolines.push_back(&AddTrampoline(at));
    }

    engine::Transform& AddTrampoline(glm::vec3 at) {
        engine::GameObject& trampoline = scene->CreateGameObject("Trampoline");
        trampoline.SetLayer(engine::LayerMask::NameToLayer("Grid"));
        trampoline.transform().SetPosition(at);
        auto& box = trampoline.AddComponent<engine::BoxCollider>();
        box.SetSize({2, 0.4f, 2});
        // Raised by half its height, so the box spans y 0 to 0.4. It stands above the drag
        // surface, and a ray from the camera meets it first.
        box.SetCenter({0, 0.2f, 0});
        return trampoline.transform();
    }

    /// The level: a drag surface over x −6 … 6, z −3 … 7, the red point and the controller.
    void BuildLevel() {
        scene->Instantiate([this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Level");
            level = &root.transform();
            engine::GameObject& surface = s.CreateGameObject("MovementGrid", level);
            surface.SetLayer(engine::LayerMask::NameToLayer("MovementGrid"));
            // The box is 0.1 thick around y −0.1, which puts its top at −0.05, the height a held
            // archer's position is measured from.
            surface.transform().SetPosition({0, -0.1f, 2});
            surface.AddComponent<engine::BoxCollider>().SetSize({12, 0.1f, 10});
            redPoint = &s.CreateGameObject("RedPoint", level).transform();
            controller = &s.CreateGameObject("MergeTouchController", level).AddComponent<MergeTouchController>();
            // The references are set inside the template, before the level gets its first frame.
            controller->levelTransform = level;
            controller->redPoint = redPoint;
            controller->ranksData = &ranks;
            controller->mergeRotateCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
            controller->mergeRotateDuration = 0.5f;
            return root;
        });
    }

    /// Stands an archer of a rank on a trampoline, as the placement does, and counts it.
    PlayerRank& Stand(PlayerRankType rank, engine::Transform& trampoline) {
        engine::GameObject& archer = pools->Player.GetItem();
        // Rank, place and facing are set before SetActive, so whatever runs on activation sees the
        // archer in its final state.
        archer.GetComponent<PlayerRank>()->PlayerRankType = rank;
        // True keeps the world position through the change of parent; the zero local position
        // after it then puts the archer on the trampoline's centre.
        archer.transform().SetParent(&trampoline, true);
        archer.transform().SetLocalPosition(glm::vec3(0.0f));
        // A yaw of 90 is the resting direction that merges, returns and cut-short drags are
        // expected to restore.
        archer.transform().SetEulerAngles({0, 90, 0});
        archer.SetActive(true);
        // The table has to agree with the archers standing there, because a merge moves counts
        // within it: two of Rank2 mean index 1 holds 2 before the drag.
        ++ranks.ranks[static_cast<std::size_t>(rank)];
        return *archer.GetComponent<PlayerRank>();
    }

    // The conversion to vec2 drops the depth and leaves the pixel the pointer is fed with.
    glm::vec2 Pixel(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    void Frame(bool pressed, glm::vec3 over) {
        // Feed before Step, so that this frame already sees the new state. A press or release is
        // the change from one Frame call to the next.
        engine::Pointer::Feed(pressed, Pixel(over));
        scene->Step(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Time passes without a new position being fed to the pointer.
            engine::Pointer::Hold();
            scene->Step(kFrame);
        }
    }
    /// Press over `from`, move over six frames to `to`, release there.
    void Drag(glm::vec3 from, glm::vec3 to) {
        Frame(true, from);
        // Six equal steps, the last one at the goal: from B to A the pointer moves 0.5 a frame.
        // The release follows over the same point in a frame of its own, so a whole drag takes
        // eight frames, about 0.13 s.
        for (int i = 1; i <= 6; ++i) Frame(true, from + (to - from) * (static_cast<float>(i) / 6.0f));
        Frame(false, to);
    }

    static engine::Transform* LastChild(const engine::Transform& t) {
        // An arriving archer is added as the last child, so the last child counts as the occupant;
        // null means that the trampoline is free.
        return t.childCount() ? t.GetChild(t.childCount() - 1) : nullptr;
    }
    static bool Carries(const engine::Transform& trampoline, const PlayerRank& archer) {
        return LastChild(trampoline) == &archer.transform();
    }
    // The text written at the last rebuild, not the rank field, so it reveals a rebuild that ran
    // too early or not at all.
    static std::string Label(const PlayerRank& archer) { return archer.rankTextMesh->text; }

    std::unique_ptr<engine::Scene> scene;
    PlayerRanksData ranks;
    Lines log;
    engine::Camera* camera = nullptr;
    Pooling* pools = nullptr;
    std::vector<engine::Transform*> trampolines;
    engine::Transform* level = nullptr;
    engine::Transform* redPoint = nullptr;
    MergeTouchController* controller = nullptr;
};

// --- merging ---

struct MergeCase {
    const char* name;
    PlayerRankType rank;
    PlayerRankType merged;
    // Indexed by rank from 0 and summing to 1, since two archers become one.
    std::vector<int> ranksAfter;  // starting from two archers of `rank`
    const char* label;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeTest : public MergeTouchControllerTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, DraggedArcherJoinsTheStandingOneWhichRisesOneRankAndTheTableFollows) {
    const MergeCase& c = GetParam();
    BuildLevel();
    PlayerRank& dragged = Stand(c.rank, *trampolines[1]);
    PlayerRank& standing = Stand(c.rank, *trampolines[0]);

    // The checks follow without further frames: rank, table, pool and events are settled in the
    // frame of the release, and only the animation goes on after it.
    Drag(kB, kA);

    EXPECT_EQ(standing.PlayerRankType, c.merged);
    EXPECT_EQ(Label(standing), c.label) << "the rebuild must come after the rank rise";
    EXPECT_TRUE(Carries(*trampolines[0], standing)) << "the standing archer keeps its trampoline";
    EXPECT_EQ(LastChild(*trampolines[1]), nullptr) << "the source trampoline is free";
    EXPECT_FALSE(dragged.gameObject().activeSelf()) << "the dragged archer goes back to its pool";
    EXPECT_EQ(pools->Player.ActiveCount(), 1);
    EXPECT_EQ(ranks.ranks, c.ranksAfter);
    EXPECT_EQ(log, (Lines{"TurnOffMergeTutorial", "SoundPlay Merge"})) << "no OnPlayerAmountChange at a merge";
}

// Two of Rank2 leave index 1 and add one at index 2, which is Rank3. Rank14 is the top and can't
// rise: the two still become one, at the same index 13.
INSTANTIATE_TEST_SUITE_P(
    Ranks, MergeTest,
    ::testing::Values(MergeCase{"Rank2", PlayerRankType::Rank2, PlayerRankType::Rank3,
                                std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "3"},
                      MergeCase{"Rank14", PlayerRankType::Rank14, PlayerRankType::Rank14,
                                std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "14"}),
    [](const ::testing::TestParamInfo<MergeCase>& row) { return row.param.name; });

TEST_F(MergeTouchControllerTest, MergeAnimationEndsOnTheRestingScaleFacingTheEnemy) {
    BuildLevel();
    Stand(PlayerRankType::Rank1, *trampolines[1]);
    PlayerRank& standing = Stand(PlayerRankType::Rank1, *trampolines[0]);
    engine::Transform& merged = standing.transform();

    Drag(kB, kA);
    bool shook = false;
    bool spun = false;
    // Both movements are temporary and may pass through the resting value on a single frame, so
    // they are collected over 60 frames, not read once.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        shook |= merged.localScale() != glm::vec3(1.0f);
        // The resting yaw is 90; a margin of 5 degrees keeps rounding from counting as a spin.
        spun |= std::abs(merged.localEulerAngles().y - 90.0f) > 5.0f;
    }
    EXPECT_TRUE(shook);
    EXPECT_TRUE(spun);

    // With the 60 frames above this makes 3 s.
    Frames(120);  // past the 0.5 s shake and the 2 s spin
    EXPECT_EQ(merged.localScale(), glm::vec3(1.0f)) << "archers rest at their own scale, not larger";
    const glm::vec3 euler = merged.localEulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

TEST_F(MergeTouchControllerTest, ArcherMergedWhileShakingAndReusedFromThePoolRestsAtItsOwnScale) {
    BuildLevel();
    Stand(PlayerRankType::Rank1, *trampolines[1]);
    PlayerRank& standing = Stand(PlayerRankType::Rank1, *trampolines[0]);
    // The first merge lifts the archer on A to Rank2, so a Rank2 on C can join it and take it to
    // Rank3.
    Stand(PlayerRankType::Rank2, *trampolines[2]);
    engine::Transform& merged = standing.transform();
    Drag(kB, kA);
    // Three frames are 0.05 s. With the eight of the next drag the second merge falls about 0.18 s
    // into a shake of 0.5 s.
    Frames(3);
    ASSERT_NE(merged.localScale(), glm::vec3(1.0f)) << "the first merge's shake is under way";

    Drag(kC, kA);  // a second merge while the first still shakes
    // 2.5 s, longer than the spin that the second merge starts. The scale must return to 1, not to
    // whatever size the first shake had reached when it was interrupted.
    Frames(150);
    EXPECT_EQ(standing.PlayerRankType, PlayerRankType::Rank3);
    EXPECT_EQ(merged.localScale(), glm::vec3(1.0f));

    // Back to the pool and out again as a fresh rank-1 archer: the pool hands out the same object.
    pools->Player.PutItem(merged.gameObject());
    engine::GameObject& reused = pools->Player.GetItem();
    // Without this the scale check could pass on a different archer that never shook.
    ASSERT_EQ(&reused, &merged.gameObject());
    EXPECT_EQ(reused.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(MergeTouchControllerTest, MergeOntoAnArcherStillFlyingInLandsItAtOnce) {
    BuildLevel();
    PlayerRank& first = Stand(PlayerRankType::Rank1, *trampolines[1]);
    Stand(PlayerRankType::Rank1, *trampolines[2]);
    Drag(kB, kD);  // `first` now glides onto the free trampoline D for a second
    ASSERT_TRUE(Carries(*trampolines[3], first));
    ASSERT_NE(first.transform().localPosition(), glm::vec3(0.0f));

    // Eight frames, about 0.13 s, into a glide of one second, so `first` is still on its way when
    // the other archer is dropped on it.
    Drag(kC, kD);

    EXPECT_EQ(first.PlayerRankType, PlayerRankType::Rank2);
    EXPECT_EQ(first.transform().localPosition(), glm::vec3(0.0f)) << "the glide must be completed, not cut off";
}

// --- releases that do not merge ---

struct ReleaseCase {
    const char* name;
    glm::vec3 releaseOver;
    int landsOn;   // index of the trampoline the archer ends on
    bool glides;   // over one second; otherwise at once
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class ReleaseTest : public MergeTouchControllerTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTest, ArcherEndsOnTheRightTrampolineAtTheRightPaceAndTheTableStays) {
    const ReleaseCase& c = GetParam();
    BuildLevel();
    // A Rank2 is dragged and a Rank3 stands on A, so no release in the table below can end in a
    // merge.
    PlayerRank& dragged = Stand(PlayerRankType::Rank2, *trampolines[1]);
    Stand(PlayerRankType::Rank3, *trampolines[0]);
    const std::vector<int> ranksBefore = ranks.ranks;

    // Away over the gap first, so that every release starts away from where the archer will land.
    Frame(true, kB);
    Frame(true, kGap);
    Frame(true, kGap + glm::vec3(0, 0, 1));
    Frame(false, c.releaseOver);

    engine::Transform& archer = dragged.transform();
    EXPECT_TRUE(Carries(*trampolines[static_cast<std::size_t>(c.landsOn)], dragged));
    if (c.glides) {
        EXPECT_NE(archer.localPosition(), glm::vec3(0.0f)) << "a glide, not a jump";
        Frames(52);  // 0.9 s after the release
        EXPECT_GT(glm::length(archer.localPosition()), 1e-4f) << "the glide lasts a second";
        Frames(8);
    }
    // For the snap back this holds in the frame of the release; for the glides it holds after the
    // 60 frames run above.
    EXPECT_EQ(archer.localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(dragged.PlayerRankType, PlayerRankType::Rank2);
    EXPECT_EQ(ranks.ranks, ranksBefore) << "only merges change the table";
    EXPECT_EQ(log, Lines{});
    // Three units below B, even when the archer has settled on C: the point goes back to where the
    // drag began.
    EXPECT_EQ(redPoint->position(), trampolines[1]->position() - glm::vec3(0, 3, 0))
        << "the red point waits under the trampoline the drag began on";
}

INSTANTIATE_TEST_SUITE_P(Releases, ReleaseTest,
                         ::testing::Values(ReleaseCase{"OnAnotherRankFliesBack", kA, 1, true},
                                           ReleaseCase{"OnItsOwnTrampolineSettles", kB, 1, true},
                                           ReleaseCase{"OnAFreeTrampolineSettlesThere", kC, 2, true},
                                           ReleaseCase{"OverNothingSnapsBack", kGap, 1, false}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& row) { return row.param.name; });

// --- holding ---

TEST_F(MergeTouchControllerTest, HeldArcherFollowsTheSurfaceAndWaitsWhereItWasOffIt) {
    BuildLevel();
    PlayerRank& held = Stand(PlayerRankType::Rank1, *trampolines[1]);

    Frame(true, kB);
    EXPECT_EQ(held.transform().parent(), level) << "a held archer belongs to the level";
    Frame(true, kGap);
    const glm::vec3 overGap = held.transform().position();
    // The tolerance covers the viewing angle: the ray aimed at −1.5 on the ground meets the
    // surface 0.05 lower, at about −1.504.
    EXPECT_NEAR(overGap.x, kGap.x, 0.05f);
    // The surface's top is −0.1 + 0.1 / 2 = −0.05, so the archer hangs at 0.30.
    EXPECT_NEAR(overGap.y, -0.05f + 0.35f, 1e-3f) << "0.35 above the surface";
    EXPECT_NEAR(overGap.z, kGap.z, 0.05f);

    Frame(true, kOffSurface);
    // An exact comparison: without a hit on the surface the archer is not moved at all, not even
    // towards the pointer.
    EXPECT_EQ(held.transform().position(), overGap);
    Frame(true, kC);
    EXPECT_EQ(redPoint->position(), trampolines[2]->position()) << "the red point marks the trampoline underneath";
    Frame(true, kOffSurface);
    EXPECT_EQ(redPoint->position(), trampolines[2]->position()) << "and stays there over nothing";
}

TEST_F(MergeTouchControllerTest, PressOnAFreeTrampolineOrOnNothingHoldsNothing) {
    BuildLevel();
    PlayerRank& archer = Stand(PlayerRankType::Rank1, *trampolines[1]);
    const glm::vec3 redPointAtStart = redPoint->position();

    Drag(kC, kB);        // from a free trampoline onto the archer
    Drag(kGap, kB);      // from the bare surface
    // An archer is picked up only in the frame in which the press begins. Sliding onto one with
    // the pointer already down must not start a drag.
    Frame(true, kGap);   // press over nothing, then slide onto the archer while held
    Frame(true, kB);
    Frame(false, kA);

    EXPECT_TRUE(Carries(*trampolines[1], archer));
    EXPECT_EQ(archer.transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(redPoint->position(), redPointAtStart);
    EXPECT_EQ(log, Lines{});
}

// --- what the drag shows ---

struct TargetCase {
    const char* name;
    glm::vec3 over;
    // Whether the marker is visible over this point; with false, the next field has no effect.
    bool shown;
    bool welcome;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class DropTargetTest : public MergeTouchControllerTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(DropTargetTest, MarkerIsGreenWhereTheDropWouldLandOrMergeAndRedWhereItWouldBeRefused) {
    const TargetCase& c = GetParam();
    BuildLevel();
    // BuildLevel makes the red point without a renderer. It gets one here so that the material it
    // is given can be read back.
    auto& marker = redPoint->gameObject().AddComponent<engine::MeshRenderer>();
    PlayerRank& held = Stand(PlayerRankType::Rank2, *trampolines[1]);  // B
    Stand(PlayerRankType::Rank2, *trampolines[0]);                     // A: the same rank
    Stand(PlayerRankType::Rank3, *trampolines[3]);                     // D: another rank; C is free

    // The drag must begin on B; the gap after it clears the marker from the starting trampoline
    // before the tested point is reached.
    Frame(true, kB);
    EXPECT_FALSE(held.RankNumberUI()->activeSelf()) << "the held archer's label is hidden while dragged";
    Frame(true, kGap);
    Frame(true, c.over);

    EXPECT_EQ(redPoint->gameObject().activeSelf(), c.shown);
    if (c.shown) {
        // Compared by address with the controller's own two materials; the colour check below then
        // makes sure that the two were not swapped.
        const engine::Material* expected = c.welcome ? &controller->WelcomeMaterial() : &controller->RefusedMaterial();
        EXPECT_EQ(marker.sharedMaterial(), expected);
        EXPECT_GT(c.welcome ? expected->color().g : expected->color().r, 0.8f) << "green to land, red to refuse";
    }

    Frame(false, c.over);
    // The rows end in a settle, a merge, a fly-back or a snap back; 70 frames outlast the longest
    // of these, the glide of one second.
    Frames(70);
    EXPECT_TRUE(held.RankNumberUI()->activeSelf()) << "the label is back once the archer is down";
}

INSTANTIATE_TEST_SUITE_P(Targets, DropTargetTest,
                         ::testing::Values(TargetCase{"ItsOwnTrampoline", kB, true, true},
                                           TargetCase{"AFreeTrampoline", kC, true, true},
                                           TargetCase{"TheSameRank", kA, true, true},
                                           TargetCase{"AnotherRank", kD, true, false},
                                           TargetCase{"NoTrampoline", kGap, false, false}),
                         [](const ::testing::TestParamInfo<TargetCase>& row) { return row.param.name; });

TEST_F(MergeTouchControllerTest, DropIsWelcomeOnAFreeTrampolineOrTheSameRankOnly) {
    BuildLevel();
    PlayerRank& held = Stand(PlayerRankType::Rank5, *trampolines[1]);
    Stand(PlayerRankType::Rank5, *trampolines[0]);
    Stand(PlayerRankType::Rank6, *trampolines[3]);
    // The question is answered from the trampoline and the archer passed in, with no drag under
    // way, so the rule can be checked apart from the pointer.
    EXPECT_TRUE(MergeTouchController::DropIsWelcome(*trampolines[2], &held)) << "free";
    EXPECT_TRUE(MergeTouchController::DropIsWelcome(*trampolines[0], &held)) << "same rank";
    EXPECT_FALSE(MergeTouchController::DropIsWelcome(*trampolines[3], &held)) << "another rank";
    // A has an archer, so a null one must be refused and not taken for an equal rank.
    EXPECT_FALSE(MergeTouchController::DropIsWelcome(*trampolines[0], nullptr)) << "nothing held merges with nothing";
}

// --- presses on the screen ---

TEST_F(MergeTouchControllerTest, PressOnAShownScreenElementNeverReachesTheFieldUnderIt) {
    BuildLevel();
    // Both archers are Rank1, so a press that slipped through the card would show as a merge.
    PlayerRank& covered = Stand(PlayerRankType::Rank1, *trampolines[0]);
    PlayerRank& free = Stand(PlayerRankType::Rank1, *trampolines[1]);
    scene->CreateGameObject("EventSystem").AddComponent<engine::UISystem>();
    engine::GameObject& canvas = scene->CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // A shop card over trampoline A; screen and canvas are both 1080 x 1920, so canvas units are pixels.
    engine::GameObject& card = scene->CreateGameObject("BuyArcherButton", &canvas.transform());
    auto& rect = card.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetSizeDelta({400, 400});
    // The card is centred on A's pixel and must leave B's open, because the second drag starts
    // there.
    rect.SetAnchoredPosition(Pixel(kA));
    card.AddComponent<engine::Image>();

    Drag(kA, kB);  // would merge A's archer into B's
    EXPECT_TRUE(Carries(*trampolines[0], covered)) << "the press was the card's";
    EXPECT_EQ(covered.PlayerRankType, PlayerRankType::Rank1);
    EXPECT_EQ(log, Lines{});

    // What counts is where the press begins: the release over the card is still a drop on A, and
    // the two Rank1 archers become a Rank2.
    Drag(kB, kA);  // a press on the open field still drags, and lands on the trampoline under the card
    EXPECT_EQ(covered.PlayerRankType, PlayerRankType::Rank2);
    EXPECT_FALSE(free.gameObject().activeSelf());

    card.SetActive(false);  // a hidden card takes no press
    // A second Rank2 on B gives the last drag something to merge with. A ends up empty, which
    // shows that its archer could be picked up again.
    Stand(PlayerRankType::Rank2, *trampolines[1]);
    Drag(kA, kB);
    EXPECT_EQ(LastChild(*trampolines[0]), nullptr);
}

// --- the app's lifecycle cuts a drag short ---

struct LifecycleCase {
    const char* name;
    // Plain function pointers; the lambdas in the table convert to them because they capture
    // nothing.
    void (*notify)(engine::Scene& scene);
    void (*after)(engine::Scene& scene);  // back to a running, focused app
};

void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class DragCutShortTest : public MergeTouchControllerTest, public ::testing::WithParamInterface<LifecycleCase> {
protected:
    // Covers a test that ends before it has removed the hook itself: the hook refers to locals of
    // the test body and must not be called after it.
    ~DragCutShortTest() override {
        if (hook) engine::App::RemoveAfterNotifyHook(hook);
    }
    // Zero means that no hook is registered.
    int hook = 0;
};

TEST_P(DragCutShortTest, HeldArcherIsBackOnItsTrampolineBeforeTheSaveAndTheDragIsOver) {
    const LifecycleCase& c = GetParam();
    BuildLevel();
    PlayerRank& held = Stand(PlayerRankType::Rank1, *trampolines[1]);
    // The same rank as the held archer, so the later release over A would merge the two if the
    // drag were still alive.
    Stand(PlayerRankType::Rank1, *trampolines[0]);
    const std::vector<int> ranksBefore = ranks.ranks;
    Frame(true, kB);
    Frame(true, kGap);
    ASSERT_EQ(held.transform().parent(), level);

    // The save store commits in the after-notify hooks, once every component has had its say.
    bool homeAtSave = false;
    hook = engine::App::AddAfterNotifyHook([&](engine::AppNotification) {
        // Recorded inside the hook, because a check after the notification would also pass if the
        // archer came home later than the save. Both parts count: back under B and at zero local
        // position.
        homeAtSave = Carries(*trampolines[1], held) && held.transform().localPosition() == glm::vec3(0.0f);
    });
    c.notify(*scene);
    EXPECT_TRUE(homeAtSave);
    // Removed before the app resumes, so that the second notification can't overwrite the recorded
    // result.
    engine::App::RemoveAfterNotifyHook(hook);
    hook = 0;
    c.after(*scene);

    Frame(true, kGap);   // a pointer still down picks nothing up
    Frame(false, kA);    // and its release merges nothing
    Frames(60);
    engine::Transform& archer = held.transform();
    EXPECT_TRUE(Carries(*trampolines[1], held));
    EXPECT_EQ(archer.localPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(archer.localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(redPoint->position(), trampolines[1]->position() - glm::vec3(0, 3, 0));
    EXPECT_EQ(ranks.ranks, ranksBefore);
    EXPECT_EQ(log, Lines{});

    Drag(kB, kA);  // the next drag works as always
    // Index 1 is Rank2: the two Rank1 archers have become one, so a new press drags again.
    EXPECT_EQ(ranks.ranks[1], 1);
}

// Pause and focus loss are undone by their opposite call; a quit has nothing to undo, so its
// second function is empty.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, DragCutShortTest,
    ::testing::Values(
        LifecycleCase{"Pause", [](engine::Scene& s) { engine::App::Pause(s, true); },
                      [](engine::Scene& s) { engine::App::Pause(s, false); }},
        LifecycleCase{"FocusLost", [](engine::Scene& s) { engine::App::Focus(s, false); },
                      [](engine::Scene& s) { engine::App::Focus(s, true); }},
        LifecycleCase{"Quit", [](engine::Scene& s) { engine::App::Quit(s); }, [](engine::Scene&) {}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& row) { return row.param.name; });

// --- the battle starts ---

TEST_F(MergeTouchControllerTest, StartDuringADragSendsTheArcherHomeQuicklyAndReportsTheArmy) {
    BuildLevel();
    PlayerRank& held = Stand(PlayerRankType::Rank1, *trampolines[1]);
    // A partner of the same rank on A, so that a release honoured after the start would show as a
    // merge.
    Stand(PlayerRankType::Rank1, *trampolines[0]);
    Frame(true, kB);
    Frame(true, kGap);

    // Raised between two frames while the archer is held. Parent, facing, marker and the report
    // are checked before time moves on; the position alone still needs time.
    BusSystem::CallNewLevelStart();

    engine::Transform& archer = held.transform();
    EXPECT_EQ(log, Lines{"PlayerAmountChange"}) << "the enemies must mirror the formation again";
    EXPECT_TRUE(Carries(*trampolines[1], held));
    EXPECT_NEAR(archer.localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(redPoint->gameObject().activeSelf());
    // The way home takes 0.2 s here, against one second for an ordinary release: after 9 frames
    // the archer is still moving, and after 12 it has arrived.
    Frames(9);  // 0.15 s
    EXPECT_GT(glm::length(archer.localPosition()), 1e-4f);
    Frames(3);  // 0.2 s
    EXPECT_EQ(archer.localPosition(), glm::vec3(0.0f));

    Frame(true, kGap);  // the controller is off for good
    // A release over an archer of the same rank; the log still holds its single line, so nothing
    // merged and nothing was reported again.
    Frame(false, kA);
    EXPECT_TRUE(Carries(*trampolines[1], held));
    EXPECT_EQ(log, Lines{"PlayerAmountChange"});
}

TEST_F(MergeTouchControllerTest, StartWithoutADragLeavesTheArmyAlone) {
    BuildLevel();
    PlayerRank& moved = Stand(PlayerRankType::Rank1, *trampolines[1]);
    Drag(kB, kC);  // a finished drag: the archer stands on C now
    // 70 frames let the one-second glide finish, so the start finds no drag and no movement to cut
    // short.
    Frames(70);

    BusSystem::CallNewLevelStart();
    Frames(1);

    EXPECT_EQ(log, Lines{}) << "OnPlayerAmountChange only for a drag cut short";
    // The archer stays on C, where it was dropped: the start must not send it back to B, where
    // that finished drag began.
    EXPECT_TRUE(Carries(*trampolines[2], moved));
    EXPECT_EQ(moved.transform().localPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(redPoint->gameObject().activeSelf());
}

}  // namespace
