#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Gestures.h"
#include "content/GameSession.h"
#include "content/SharedData.h"
#include "content/screens/ScreenObjects.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/Enemy.h"
#include "content/GameData.h"
#include "game/combat/PlayersTrajectoryManager.h"
#include "game/core/Pooling.h"
#include "game/flow/GameManager.h"
#include "game/flow/InfoSendUI.h"
#include "game/flow/LevelManager.h"
#include "game/setup/PlacementManager.h"
#include "game/setup/PlayerRank.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGravity = 9.81f;
constexpr float kLevelTimeLimit = 1800.0f;  // seconds of game time before a battle counts as stuck
constexpr float kAimError = 0.03f;         // relative error of the chosen launch speed
constexpr float kEnemyAimHeight = 1.0f;    // where on an enemy the player aims, above its feet

bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

std::string TextOf(const engine::Text* text) { return text ? text->text() : std::string(); }

/// The price a buy label shows ("Buy 20" → 20), or -1.
long PriceOn(const engine::Text* label) {
    const std::string text = TextOf(label);
    const auto space = text.rfind(' ');
    if (space == std::string::npos) return -1;
    char* end = nullptr;
    const long price = std::strtol(text.c_str() + space + 1, &end, 10);
    return *end == '\0' ? price : -1;
}

/// The rank standing on each trampoline slot, -1 for a free one.
std::vector<int> RanksBySlot(engine::Scene& scene) {
    std::vector<int> ranks;
    const PlacementManager* placement = scene.FindObjectOfType<PlacementManager>();
    if (!placement) return ranks;
    for (const engine::Transform* trampoline : placement->TrampolineTransforms()) {
        const int n = trampoline->childCount();
        const engine::Transform* last = n > 0 ? trampoline->GetChild(n - 1) : nullptr;
        const PlayerRank* rank = last && last->gameObject().CompareTag("Player")
                                     ? last->gameObject().GetComponent<PlayerRank>()
                                     : nullptr;
        ranks.push_back(rank ? static_cast<int>(rank->PlayerRankType) : -1);
    }
    return ranks;
}

}  // namespace

AutoPlayer::AutoPlayer(GameSession& session, std::function<void()> frame, std::uint32_t seed)
    : session_(session), gestures_(std::make_unique<Gestures>(session, std::move(frame))), random_(seed) {}

AutoPlayer::~AutoPlayer() = default;

bool AutoPlayer::WaitUntil(const std::function<bool()>& condition, float maxSeconds) {
    for (float t = 0; t < maxSeconds; t += kFrame) {
        if (condition()) return true;
        gestures_->Frames(1);
    }
    return condition();
}

bool AutoPlayer::MergeOnce() {
    const std::vector<int> ranks = RanksBySlot(session_.scene());
    for (std::size_t a = 0; a < ranks.size(); ++a) {
        if (ranks[a] < 0 || ranks[a] >= 13) continue;
        for (std::size_t b = a + 1; b < ranks.size(); ++b) {
            if (ranks[b] != ranks[a]) continue;
            std::string why;
            if (!gestures_->Drag(static_cast<int>(b), static_cast<int>(a), why)) return false;
            gestures_->Frames(60);  // the merge animation and any fly-back settle
            return true;
        }
    }
    return false;
}

bool AutoPlayer::BuyOnce() {
    const ScreenObjects& screens = session_.screens();
    const long coins = session_.shared().Coin.Value;
    const std::vector<int> ranks = RanksBySlot(session_.scene());
    const bool freeTrampoline = std::find(ranks.begin(), ranks.end(), -1) != ranks.end();
    const long archerPrice = PriceOn(screens.ArcherCostText);
    const long trampolinePrice = PriceOn(screens.TrampolineCostText);
    std::string why;
    if (freeTrampoline && archerPrice >= 0 && coins >= archerPrice) return gestures_->Tap("BuyArcherButton", why);
    if (!freeTrampoline && ranks.size() < 15 && trampolinePrice >= 0 && coins >= trampolinePrice)
        return gestures_->Tap("BuyTrampolineButton", why);
    return false;
}

void AutoPlayer::Setup() {
    // Merging first frees trampolines for the archers bought next; a bought archer may make a new pair.
    for (int step = 0; step < 64; ++step) {
        if (MergeOnce()) continue;
        const long before = session_.shared().Coin.Value;
        if (!BuyOnce() || session_.shared().Coin.Value == before) break;
    }
}

void AutoPlayer::AimAndShoot() {
    engine::Scene& scene = session_.scene();
    const InfoSendUI* info = scene.FindObjectOfType<InfoSendUI>();
    const auto* aiming = scene.FindObjectOfType<PlayersTrajectoryManager>();
    if (!info || !info->enemysParent || !aiming || !aiming->AimBow()) {
        gestures_->Swipe(150, 150);
        return;
    }
    // Aim from the bow the preview follows, as a player watching the dotted arc would.
    const glm::vec3 from = aiming->AimBow()->position();
    const engine::Transform* target = nullptr;
    for (int i = 0; i < info->enemysParent->childCount(); ++i) {
        const engine::Transform* enemy = info->enemysParent->GetChild(i);
        const Enemy* e = enemy->gameObject().GetComponent<Enemy>();
        if (!e || e->Health() <= 0) continue;
        // Every bow shoots the same velocity from its own place, and the enemies mirror the army lane by lane:
        // aiming at the nearest enemy in the aim bow's own lane sends every arrow at its own lane's enemy.
        const auto score = [&](const engine::Transform* t) {
            return std::abs(t->position().z - from.z) * 100.0f + std::abs(t->position().x - from.x);
        };
        if (!target || score(enemy) < score(target)) target = enemy;
    }
    if (!target) {
        gestures_->Swipe(150, 150);
        return;
    }
    const glm::vec3 to = target->position() + glm::vec3(0.0f, kEnemyAimHeight, 0.0f);
    const float dx = std::max(1.0f, to.x - from.x), dy = to.y - from.y;
    const auto* levels = scene.FindObjectOfType<LevelManager>();
    const int levelIndex = levels ? std::max(0, levels->CurrentLevelListIndex()) : 0;
    const float power = session_.data().tuningFor(levelIndex).aim.shootPower;

    // The slowest launch that reaches the target, over the angles a pull-back can give.
    float bestAngle = 45.0f, bestSpeed = power;
    for (float angle = 15.0f; angle <= 70.0f; angle += 0.5f) {
        const float rad = glm::radians(angle);
        const float drop = dx * std::tan(rad) - dy;
        if (drop <= 0) continue;
        const float speed = std::sqrt(kGravity * dx * dx / (2.0f * std::cos(rad) * std::cos(rad) * drop));
        if (speed < bestSpeed) bestSpeed = speed, bestAngle = angle;
    }
    std::uniform_real_distribution<float> error(1.0f - kAimError, 1.0f + kAimError);
    const float amount = std::clamp(bestSpeed * error(random_) / power, 0.05f, 1.0f);
    // A drag of (DX, DY) pixels gives strength |(6 DX / W, 6 DY / H)| along the direction of (DX, DY).
    const float rad = glm::radians(bestAngle);
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const float perPixel = 6.0f * std::sqrt(std::pow(std::cos(rad) / w, 2.0f) + std::pow(std::sin(rad) / h, 2.0f));
    const float length = amount / perPixel;
    gestures_->Swipe(length * std::cos(rad), length * std::sin(rad));
}

bool AutoPlayer::Battle() {
    const ScreenObjects& screens = session_.screens();
    const auto levelOver = [&] { return Shown(screens.WinPanel) || Shown(screens.LosePanel); };
    const auto yourTurn = [&] { return TextOf(screens.TurnTextMesh) == "Your Turn"; };
    for (float t = 0; t < kLevelTimeLimit;) {
        if (levelOver()) return true;
        if (yourTurn()) {
            AimAndShoot();
            // The label clears when the volley lands; the next "Your Turn" is the next player turn.
            const float start = t;
            while (yourTurn() && !levelOver() && t - start < 30.0f) {
                gestures_->Frames(1);
                t += kFrame;
            }
            continue;
        }
        gestures_->Frames(1);
        t += kFrame;
    }
    return levelOver();
}

int AutoPlayer::Play(int levels) {
    const int status = PlayLevels(levels);
    // A person stops playing by leaving the app, which saves the coins and the army; so does the built-in player,
    // whether its levels all ended or one got stuck.
    session_.Quit();
    return status;
}

int AutoPlayer::PlayLevels(int levels) {
    engine::Scene& scene = session_.scene();
    const ScreenObjects& screens = session_.screens();
    gestures_->Frames(1);
    for (int played = 0; played < levels; ++played) {
        const GameManager* game = scene.FindObjectOfType<GameManager>();
        const LevelManager* levelManager = scene.FindObjectOfType<LevelManager>();
        const int level = game ? game->CurrentLevel : -1;
        const int templ = levelManager ? levelManager->CurrentLevelListIndex() : -1;
        Setup();
        std::string why;
        if (!WaitUntil([&] { return Shown(&screens.StartButton->gameObject()); }, 5.0f) ||
            !gestures_->Tap("StartButton", why)) {
            std::printf("level %d template %d: cannot start (%s)\n", level, templ, why.c_str());
            return 1;
        }
        const double started = scene.time();
        if (!Battle()) {
            std::printf("level %d template %d stuck after %.1f s of game time\n", level, templ, scene.time() - started);
            return 1;
        }
        const bool won = Shown(screens.WinPanel);
        const double seconds = scene.time() - started;
        if (onLevelEnd) {
            gestures_->Frames(30);
            onLevelEnd();
        }
        WaitUntil([&] { return session_.screens().ButtonNamed("ContinueButton") &&
                               session_.screens().ButtonNamed("ContinueButton")->gameObject().activeInHierarchy(); },
                  5.0f);
        std::printf("level %d template %d %s in %.1f s of game time, coins %d\n", level, templ, won ? "won" : "lost",
                    seconds, session_.shared().Coin.Value);
        std::fflush(stdout);
        if (!gestures_->Tap("ContinueButton", why)) {
            std::printf("level %d template %d: cannot continue (%s)\n", level, templ, why.c_str());
            return 1;
        }
        gestures_->Frames(2);
    }
    // How many objects each pool has made: with nothing leaking these stay bounded however long the run.
    if (const Pooling* pools = Pooling::Instance()) {
        const auto made = [](const Pool& pool) { return pool.ActiveCount() + pool.WaitingCount(); };
        std::printf("pools: Arrow %d, Trampoline %d, Player %d, Enemy %d objects\n", made(pools->Arrow),
                    made(pools->Trampoline), made(pools->Player), made(pools->Enemy));
    }
    return 0;
}
