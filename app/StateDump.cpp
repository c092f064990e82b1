#include "app/StateDump.h"

#include <string>
#include <vector>

#include "content/GameSession.h"
#include "content/SharedData.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/Pooling.h"
#include "game/flow/GameManager.h"
#include "game/flow/InfoSendUI.h"
#include "game/flow/LevelManager.h"

using json = nlohmann::ordered_json;

namespace {

// Reports and effect starts are taken from the engine as they come, and kept here until a dump lists them, so
// an `expect` between two dumps can read them without losing them.
std::vector<json> pendingEffects;
std::vector<json> pendingAnalytics;

void CollectPending(const GameSession& session) {
    for (const std::string& clip : engine::Audio::TakeStartedClips()) {
        const int slot = session.EffectSlotOf(clip);
        if (slot >= 0) pendingEffects.push_back(slot);
    }
    for (const engine::AnalyticsReport& report : engine::Analytics::TakeRecent())
        pendingAnalytics.push_back(json::parse(engine::ToJson(report)));
}

json Vec3(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

json PoolState(const Pool& pool) { return {{"active", pool.ActiveCount()}, {"waiting", pool.WaitingCount()}}; }

json Pools() {
    json pools = json::object();
    if (Pooling* p = Pooling::Instance()) {
        pools["Arrow"] = PoolState(p->Arrow);
        pools["Trampoline"] = PoolState(p->Trampoline);
        pools["Player"] = PoolState(p->Player);
        pools["Enemy"] = PoolState(p->Enemy);
    }
    return pools;
}

json Enemies(engine::Scene& scene) {
    json enemies = json::array();
    const InfoSendUI* info = scene.FindObjectOfType<InfoSendUI>();
    if (!info || !info->enemysParent) return enemies;
    const engine::Transform& parent = *info->enemysParent;
    for (int i = 0; i < parent.childCount(); ++i) {
        const engine::Transform* enemy = parent.GetChild(i);
        enemies.push_back({{"rank", nullptr}, {"health", nullptr}, {"maxHealth", nullptr},
                           {"local", Vec3(enemy->localPosition())}});
    }
    return enemies;
}

json Ui() {
    static const char* texts[] = {"LevelNumber",       "CoinTextMesh",       "TurnTextMesh",
                                  "PlayerAmountText",  "EnemyAmountText",    "ArcherCostText",
                                  "TrampolineCostText", "WinEarnedCoin",     "LoseEarnedCoin"};
    static const char* shown[] = {"MainMenuPanel", "PreGame",   "InGame",     "EndGame",   "WinPanel",
                                  "LosePanel",     "StartButton", "ContinueButton", "TurnText", "shootImage",
                                  "mergeImage",    "mergeTextBackground"};
    json ui{{"text", json::object()}, {"shown", json::object()}, {"alpha", json::object()}};
    for (const char* t : texts) ui["text"][t] = "";
    for (const char* s : shown) ui["shown"][s] = false;
    ui["alpha"]["BuyArcherButton"] = nullptr;
    ui["alpha"]["BuyTrampolineButton"] = nullptr;
    return ui;
}

json AudioState(const GameSession& session, bool drain) {
    json music = nullptr;
    const engine::AudioSource& source = session.musicSource();
    if (source.isClipPlaying() && source.clip()) {
        const int slot = session.MusicSlotOf(source.clip()->name());
        if (slot == 0) music = "Merge";
        if (slot == 1) music = "War";
    }
    json audio{{"volume", engine::Audio::Volume()}, {"music", music}, {"effects", pendingEffects}};
    if (drain) pendingEffects.clear();
    return audio;
}

json Store(const engine::KeyValueStore& store) {
    json keys = json::object();
    for (const auto& [key, value] : store.All()) keys[key] = value;
    return keys;
}

}  // namespace

json BuildStateDump(GameSession& session, bool drain) {
    CollectPending(session);
    engine::Scene& scene = session.scene();
    const SharedData& shared = session.shared();
    const GameManager* game = scene.FindObjectOfType<GameManager>();
    const LevelManager* levels = scene.FindObjectOfType<LevelManager>();
    const engine::KeyValueStore& store = session.store();

    json state;
    state["frame"] = scene.frameCount();
    state["time"] = scene.time();
    state["level"] = game ? json(game->CurrentLevel) : json(nullptr);
    state["template"] = levels ? json(levels->CurrentLevelListIndex()) : json(nullptr);
    state["coins"] = shared.Coin.Value;
    state["trampolineAmount"] = shared.TrampolineAmount.Value;
    state["trampolineLevel"] = shared.TrampolineLevel.Value;
    state["archerLevel"] = shared.ArcherLevel.Value;
    state["ranks"] = shared.RanksData.ranks;
    state["trampolines"] = json::array();
    state["enemies"] = Enemies(scene);
    state["platform"] = nullptr;
    state["ui"] = Ui();
    state["camera"] = nullptr;
    state["turn"] = "None";
    state["pools"] = Pools();
    state["audio"] = AudioState(session, drain);
    state["haptics"] = {{"enabled", engine::Haptics::Enabled()}, {"pulses", engine::Haptics::AcceptedPulses()}};
    state["settings"] = {{"sound", store.GetInt("soundOptions", 1) == 1},
                         {"vibration", store.GetInt("vibrationOptions", 1) == 1}};
    state["store"] = Store(store);
    state["analytics"] = pendingAnalytics;
    if (drain) pendingAnalytics.clear();
    return state;
}
