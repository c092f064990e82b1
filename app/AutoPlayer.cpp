#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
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
#include "game/combat/Player.h"
#include "game/core/BusSystem.h"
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
constexpr float kEnemyAimHeight = 1.0f;
constexpr long kFrontRow = 3;              // archers in the front row of the grid    // where on an enemy the player aims, above its feet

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

AutoPlayer::AutoPlayer(GameSession& session, std::function<void()> frame, std::uint32_t seed, AutoPlayerSkill skill)
    : session_(session), gestures_(std::make_unique<Gestures>(session, std::move(frame))), random_(seed),
      skill_(skill) {
    // The player hears the enemy loose its volley; the report counts the arrows of each one.
    listening_.Add(BusSystem::OnEnemysTakeShoot, this, &AutoPlayer::EnemyShot);
}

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
    // A person merges to grow stronger but keeps a full front row of three: one archer alone against a whole
    // army loses. While the game asks for a merge (the start button waits for it) the pair is merged anyway.
    const auto archers = std::count_if(ranks.begin(), ranks.end(), [](int r) { return r >= 0; });
    const bool asked = !Shown(&session_.screens().StartButton->gameObject());
    if (archers - 1 < kFrontRow && !asked) return false;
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
        ++stats_.purchases;
    }
}

bool AutoPlayerSkill::Parse(const std::string& text, AutoPlayerSkill& skill) {
    if (text == "novice") return skill.fingerErrorPixels = 16.0f, true;
    if (text == "casual") return skill.fingerErrorPixels = 8.0f, true;
    if (text == "expert") return skill.fingerErrorPixels = 3.0f, true;
    char* end = nullptr;
    const float pixels = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(pixels) || pixels < 0.0f || pixels > 1000.0f) return false;
    skill.fingerErrorPixels = pixels;
    return true;
}

bool AutoPlayer::SolvePull(const glm::vec3& target, float& dx, float& dy) {
    engine::Scene& scene = session_.scene();
    const auto* aiming = scene.FindObjectOfType<PlayersTrajectoryManager>();
    if (!aiming || !aiming->AimBow()) return false;
    // The dotted arc starts at the aim point's x, above the aim bow: that is where a person sees the shot leave.
    const float fromX = aiming->aimPoint ? aiming->aimPoint->position().x : aiming->AimBow()->position().x;
    const float fromY = aiming->AimBow()->position().y + aiming->aimPointOffsetY;
    const float distance = std::max(1.0f, target.x - fromX), rise = target.y - fromY;
    const float power = aiming->shootPower;

    // The launch speed that reaches the target at an angle; infinite where it cannot.
    const auto speedAt = [&](float angle) {
        const float rad = glm::radians(angle);
        const float drop = distance * std::tan(rad) - rise;
        if (drop <= 0) return std::numeric_limits<float>::infinity();
        return std::sqrt(kGravity * distance * distance / (2.0f * std::cos(rad) * std::cos(rad) * drop));
    };
    // A thumb pulls back mostly sideways: a person's arcs rise at a habitual 18–28 degrees. Only when that
    // cannot reach does it lift to the angle that needs the least power.
    std::uniform_real_distribution<float> habit(18.0f, 28.0f);
    float bestAngle = habit(random_), bestSpeed = speedAt(bestAngle);
    if (bestSpeed > power) {
        for (float angle = 15.0f; angle <= 70.0f; angle += 0.5f)
            if (speedAt(angle) < bestSpeed) bestSpeed = speedAt(angle), bestAngle = angle;
    }
    const float amount = std::clamp(bestSpeed / power, 0.05f, 1.0f);
    // The strength grows with the pull's length, the same in every direction, up to a full pull.
    const float rad = glm::radians(bestAngle);
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const float length = amount * PlayersTrajectoryManager::FullPullPixels({w, h});
    dx = length * std::cos(rad);
    dy = length * std::sin(rad);
    return true;
}

void AutoPlayer::PullBack(float dx, float dy) {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const glm::vec2 from(0.6f * w, 0.4f * h);
    std::normal_distribution<float> slip(0.0f, skill_.fingerErrorPixels * w / 1080.0f);
    const glm::vec2 meant = from - glm::vec2(dx, dy);
    const glm::vec2 to = meant + glm::vec2(slip(random_), slip(random_));
    // A person reacts to the label, pulls back over half a second or more, settles, then lets go: about 1.2 s.
    std::uniform_real_distribution<float> reaction(0.25f, 0.45f), pull(0.5f, 0.8f), settle(0.1f, 0.25f);
    const int reactionFrames = static_cast<int>(reaction(random_) * 60.0f);
    const int pullFrames = std::max(1, static_cast<int>(pull(random_) * 60.0f));
    const int settleFrames = static_cast<int>(settle(random_) * 60.0f);
    // Whether the level ended meanwhile (the last archer may fall while the player aims): a person stops then,
    // and a press on the end panel must not become a tap on its continue button.
    const ScreenObjects& screens = session_.screens();
    const auto levelOver = [&] { return Shown(screens.WinPanel) || Shown(screens.LosePanel); };
    for (int i = 0; i < reactionFrames; ++i) {
        if (levelOver()) return;
        gestures_->Frames(1);
    }
    if (levelOver()) return;
    gestures_->PointerFrame(true, from);
    glm::vec2 at = from;
    for (int i = 1; i <= pullFrames + settleFrames && !levelOver(); ++i) {
        const float t = std::min(1.0f, static_cast<float>(i) / static_cast<float>(pullFrames));
        at = from + (to - from) * (t * t * (3.0f - 2.0f * t));
        gestures_->PointerFrame(true, at);
    }
    gestures_->PointerFrame(false, at);
}

void AutoPlayer::AimAndShoot() {
    engine::Scene& scene = session_.scene();
    const InfoSendUI* info = scene.FindObjectOfType<InfoSendUI>();
    // A person aims at the nearest enemy still standing, the one the arc is easiest to lay onto.
    const engine::Transform* target = nullptr;
    if (info && info->enemysParent) {
        for (int i = 0; i < info->enemysParent->childCount(); ++i) {
            const engine::Transform* enemy = info->enemysParent->GetChild(i);
            const Enemy* e = enemy->gameObject().GetComponent<Enemy>();
            if (!e || e->Health() <= 0) continue;
            const auto score = [](const engine::Transform* t) {
                return t->position().x + 0.1f * std::abs(t->position().z);
            };
            if (!target || score(enemy) < score(target)) target = enemy;
        }
    }
    float dx = 150.0f, dy = 150.0f;
    if (target) SolvePull(target->position() + glm::vec3(0.0f, kEnemyAimHeight, 0.0f), dx, dy);
    PullBack(dx, dy);
}

void AutoPlayer::CountHits() {
    engine::Scene& scene = session_.scene();
    const auto seen = [&](const void* who, int health, int& hits) {
        auto [it, fresh] = lastHealth_.try_emplace(who, health);
        if (!fresh && health < it->second) ++hits;
        it->second = health;
    };
    if (const InfoSendUI* info = scene.FindObjectOfType<InfoSendUI>(); info && info->enemysParent) {
        for (int i = 0; i < info->enemysParent->childCount(); ++i)
            if (const Enemy* e = info->enemysParent->GetChild(i)->gameObject().GetComponent<Enemy>())
                seen(e, e->Health(), stats_.playerHits);
    }
    if (const PlacementManager* placement = scene.FindObjectOfType<PlacementManager>()) {
        for (const engine::Transform* trampoline : placement->TrampolineTransforms()) {
            const int n = trampoline->childCount();
            const engine::Transform* last = n > 0 ? trampoline->GetChild(n - 1) : nullptr;
            if (const Player* p = last ? last->gameObject().GetComponent<Player>() : nullptr)
                seen(p, p->Health(), stats_.enemyHits);
        }
    }
}

void AutoPlayer::EnemyShot(glm::vec3) {
    ++stats_.enemyVolleys;
    const InfoSendUI* info = session_.scene().FindObjectOfType<InfoSendUI>();
    if (!info || !info->enemysParent) return;
    for (int i = 0; i < info->enemysParent->childCount(); ++i)
        if (const Enemy* e = info->enemysParent->GetChild(i)->gameObject().GetComponent<Enemy>(); e && e->Health() > 0)
            ++stats_.enemyArrows;
}

int AutoPlayer::LivingArchers() {
    int living = 0;
    if (const PlacementManager* placement = session_.scene().FindObjectOfType<PlacementManager>()) {
        for (const engine::Transform* trampoline : placement->TrampolineTransforms()) {
            const int n = trampoline->childCount();
            const engine::Transform* last = n > 0 ? trampoline->GetChild(n - 1) : nullptr;
            if (const Player* p = last ? last->gameObject().GetComponent<Player>() : nullptr; p && p->Health() > 0)
                ++living;
        }
    }
    return living;
}

void AutoPlayer::WriteReport(int level, int templ, bool won, double seconds, int coins) const {
    if (!report) return;
    std::fprintf(report,
                 "{\"level\":%d,\"template\":%d,\"won\":%s,\"seconds\":%.2f,\"coins\":%d,\"purchases\":%d,"
                 "\"volleys\":%d,\"playerArrows\":%d,\"playerHits\":%d,\"enemyVolleys\":%d,\"enemyArrows\":%d,"
                 "\"enemyHits\":%d,\"actingSeconds\":%.2f,\"rounds\":[",
                 level, templ, won ? "true" : "false", seconds, coins, stats_.purchases, stats_.volleys,
                 stats_.playerArrows, stats_.playerHits, stats_.enemyVolleys, stats_.enemyArrows, stats_.enemyHits,
                 stats_.actingSeconds);
    for (std::size_t i = 0; i < stats_.roundSeconds.size(); ++i)
        std::fprintf(report, "%s%.2f", i ? "," : "", stats_.roundSeconds[i]);
    // The army as the shared table holds it after the level: archers per rank, Rank1 first.
    std::fprintf(report, "],\"army\":[");
    const std::vector<int>& ranks = session_.shared().RanksData.ranks;
    for (std::size_t i = 0; i < ranks.size(); ++i) std::fprintf(report, "%s%d", i ? "," : "", ranks[i]);
    std::fprintf(report, "]}\n");
    std::fflush(report);
}

bool AutoPlayer::Battle() {
    const ScreenObjects& screens = session_.screens();
    const auto levelOver = [&] { return Shown(screens.WinPanel) || Shown(screens.LosePanel); };
    const auto yourTurn = [&] { return TextOf(screens.TurnTextMesh) == "Your Turn"; };
    engine::Scene& scene = session_.scene();
    const double started = scene.time();
    double lastTurn = -1;
    while (scene.time() - started < kLevelTimeLimit) {
        if (levelOver()) return true;
        if (yourTurn()) {
            const double turn = scene.time();
            if (lastTurn >= 0) stats_.roundSeconds.push_back(turn - lastTurn);
            lastTurn = turn;
            stats_.playerArrows += LivingArchers();
            ++stats_.volleys;
            AimAndShoot();
            stats_.actingSeconds += scene.time() - turn;
            // The label clears when the volley lands; the next "Your Turn" is the next player turn.
            while (yourTurn() && !levelOver() && scene.time() - turn < 30.0) {
                gestures_->Frames(1);
                CountHits();
            }
            continue;
        }
        gestures_->Frames(1);
        CountHits();
    }
    return levelOver();
}

int AutoPlayer::Play(int attempts, int untilLevel) {
    const int status = PlayLevels(attempts, untilLevel);
    // A person stops playing by leaving the app, which saves the coins and the army; so does the built-in player,
    // whether its levels all ended or one got stuck.
    session_.Quit();
    return status;
}

int AutoPlayer::PlayLevels(int attempts, int untilLevel) {
    engine::Scene& scene = session_.scene();
    const ScreenObjects& screens = session_.screens();
    gestures_->Frames(1);
    for (int played = 0; played < attempts; ++played) {
        const GameManager* game = scene.FindObjectOfType<GameManager>();
        const LevelManager* levelManager = scene.FindObjectOfType<LevelManager>();
        const int level = game ? game->CurrentLevel : -1;
        const int templ = levelManager ? levelManager->CurrentLevelListIndex() : -1;
        if (untilLevel >= 0 && level >= untilLevel) break;
        stats_ = {};
        lastHealth_.clear();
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
        WriteReport(level, templ, won, seconds, session_.shared().Coin.Value);
        if (!gestures_->Tap("ContinueButton", why)) {
            std::printf("level %d template %d: cannot continue (%s)\n", level, templ, why.c_str());
            return 1;
        }
        gestures_->Frames(2);
    }
    // How many objects each pool has made: with nothing leaking these stay bounded however long the run.
    if (const Pooling* pools = Pooling::Find(session_.scene())) {
        const auto made = [](const Pool& pool) { return pool.ActiveCount() + pool.WaitingCount(); };
        std::printf("pools: Arrow %d, Trampoline %d, Player %d, Enemy %d objects\n", made(pools->Arrow),
                    made(pools->Trampoline), made(pools->Player), made(pools->Enemy));
    }
    return 0;
}
