/*
 * Builds an ordered JSON snapshot of a running session, for printing and for `expect` to look
 * values up in. BuildStateDump first moves newly started effects and analytics reports out of the
 * engine into two file-wide lists, then fills the sections, most of them through a helper that
 * finds its objects in the scene. Where a manager is absent, its section falls back to null, an
 * empty container or a default, so the top-level keys stay the same. The two lists grow from call
 * to call and are emptied only by a call with `drain` set.
 */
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
#include "game/flow/TurnManager.h"
#include "game/combat/Arrow.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/combat/PlayersTrajectoryManager.h"
#include "game/presentation/SettingSwitch.h"
#include "game/presentation/SettingsManager.h"
#include "game/presentation/VirtualCameraManager.h"
#include "game/setup/EnemyRank.h"
#include "game/setup/PlacementManager.h"
#include "game/setup/PlayerRank.h"
#include "game/setup/Shop.h"
#include "game/setup/TutorialManager.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using json = nlohmann::ordered_json;

namespace {

// Reports and effect starts are taken from the engine as they come, and kept here until a dump lists them, so
// an `expect` between two dumps can read them without losing them.
std::vector<json> pendingEffects;
// Both lists belong to the process, not to a session: entries collected but not yet drained
// survive a script's `restart` and appear in the next dump.
std::vector<json> pendingAnalytics;

void CollectPending(const GameSession& session) {
    for (const std::string& clip : engine::Audio::TakeStartedClips()) {
        // Effects are kept as slot numbers. A started clip that has no effect slot is dropped here
        // for good, since it has already been taken from the engine.
        const int slot = session.EffectSlotOf(clip);
        if (slot >= 0) pendingEffects.push_back(slot);
    }
    for (const engine::AnalyticsReport& report : engine::Analytics::TakeRecent())
        pendingAnalytics.push_back(json::parse(engine::ToJson(report)));
}

json Vec3(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

/// The pixel a world point shows at, origin bottom-left like the pointer; null without a camera or behind it.
json ScreenPoint(const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    // A point behind the camera can still project to some pixel, so the depth decides; zero depth
    // counts as behind.
    if (p.z <= 0.0f) return nullptr;
    return json::array({p.x, p.y});
}

/// The aim's landing mark while the player drags, in the world and on the screen; null while none shows.
json Aim(engine::Scene& scene) {
    const auto* aiming = scene.FindObjectOfType<PlayersTrajectoryManager>();
    // The key is present from the start, so `expect aim.landing == null` passes while no mark
    // shows; without it the path would be missing and the step would fail.
    json aim = {{"landing", nullptr}};
    if (!aiming || !aiming->LandingShown()) return aim;
    const glm::vec3 at = aiming->landingMarker->position();
    aim["landing"] = {{"world", Vec3(at)}, {"screen", ScreenPoint(at)}};
    return aim;
}

// The JSON library turns a brace list into an object when every element is a pair led by a string,
// which is how the helpers here return objects.
json PoolState(const Pool& pool) { return {{"active", pool.ActiveCount()}, {"waiting", pool.WaitingCount()}}; }

json Pools(const engine::Scene& scene) {
    // Set to an object explicitly: a default JSON value is null, and a scene without pooling
    // should still give {}.
    json pools = json::object();
    if (Pooling* p = Pooling::Find(scene)) {
        pools["Arrow"] = PoolState(p->Arrow);
        pools["Trampoline"] = PoolState(p->Trampoline);
        pools["Player"] = PoolState(p->Player);
        pools["Enemy"] = PoolState(p->Enemy);
    }
    return pools;
}

/// The arrows out of the pool: in flight or not, and where each is drawn this frame (between physics steps a flying
/// arrow is drawn along its last step's move), in the world and on the screen.
json Arrows(const engine::Scene& scene) {
    json arrows = json::array();
    if (Pooling* p = Pooling::Find(scene)) {
        p->Arrow.ForEachActive([&](int, engine::GameObject* object) {
            const Arrow* arrow = object ? object->GetComponent<Arrow>() : nullptr;
            // Active entries without an object or an Arrow are left out, so this list can be
            // shorter than the active count under `pools`.
            if (!arrow) return;
            const glm::vec3 drawn = object->transform().drawnPosition();
            arrows.push_back({{"flying", arrow->ArrowOnAir()}, {"drawn", Vec3(drawn)}, {"screen", ScreenPoint(drawn)}});
        });
    }
    return arrows;
}

// Shared by both armies so that their entries carry the same three fields. Callers pass 0 for
// whatever component is missing, so a rank of 0 can also mean that there was no rank to read.
json Archer(int rank, int health, int maxHealth) {
    return {{"rank", rank}, {"health", health}, {"maxHealth", maxHealth}};
}

json Trampolines(engine::Scene& scene) {
    json list = json::array();
    const PlacementManager* placement = scene.FindObjectOfType<PlacementManager>();
    if (!placement) return list;
    const auto& trampolines = placement->TrampolineTransforms();
    for (std::size_t slot = 0; slot < trampolines.size(); ++slot) {
        const engine::Transform* trampoline = trampolines[slot];
        json archer = nullptr;
        const int children = trampoline->childCount();
        // Only the last child is examined as the archer. If something else is added after it, the
        // slot reads as empty (null) even though an archer is still among the children.
        const engine::Transform* last = children > 0 ? trampoline->GetChild(children - 1) : nullptr;
        if (last && last->gameObject().CompareTag("Player")) {
            const PlayerRank* rank = last->gameObject().GetComponent<PlayerRank>();
            const Player* player = last->gameObject().GetComponent<Player>();
            archer = Archer(rank ? static_cast<int>(rank->PlayerRankType) : 0, player ? player->Health() : 0,
                            player ? player->MaxHealth() : 0);
        }
        // The slot is the index that Gestures::Drag takes, from the same list, and the pixel comes
        // from the same trampoline position that a drag aims at.
        list.push_back({{"slot", slot}, {"archer", archer}, {"screen", ScreenPoint(trampoline->position())}});
    }
    return list;
}

json Enemies(engine::Scene& scene) {
    json enemies = json::array();
    const InfoSendUI* info = scene.FindObjectOfType<InfoSendUI>();
    if (!info || !info->enemysParent) return enemies;
    const engine::Transform& parent = *info->enemysParent;
    for (int i = 0; i < parent.childCount(); ++i) {
        const engine::Transform* enemy = parent.GetChild(i);
        const EnemyRank* rank = enemy->gameObject().GetComponent<EnemyRank>();
        const Enemy* archer = enemy->gameObject().GetComponent<Enemy>();
        // Every child gets an entry, with zeros where a component is missing, so index i here is
        // child i of the parent. Skipping one would shift every path such as `enemies.2.health`
        // after it.
        json entry = Archer(rank ? static_cast<int>(rank->EnemyRankType) : 0, archer ? archer->Health() : 0,
                            archer ? archer->MaxHealth() : 0);
        // The local position is relative to the enemies' parent and does not change when that
        // parent moves; the pixel is taken from the world position.
        entry["local"] = Vec3(enemy->localPosition());
        entry["screen"] = ScreenPoint(enemy->position());
        enemies.push_back(entry);
    }
    return enemies;
}

// Gives the index of the first platform that is switched on. Empty entries are passed over but
// keep their place: with entry 0 empty and entry 1 on, the result is 1. It is null when none is
// on.
json Platform(engine::Scene& scene) {
    const PlacementManager* placement = scene.FindObjectOfType<PlacementManager>();
    if (!placement) return nullptr;
    for (std::size_t i = 0; i < placement->trampolinePlatform.size(); ++i)
        if (placement->trampolinePlatform[i] && placement->trampolinePlatform[i]->activeSelf()) return i;
    return nullptr;
}

/// [x, y, w, h] in pixels, origin bottom-left, of every shown button, of the top bar's two pills and of the battle's
/// army counters: what a press on the field and a framed hit must stay clear of; and of every label shown.
json Rects(const ScreenObjects& screens) {
    // The counters are held as a game object, while the table below stores components, so their
    // rectangle component stands in for them.
    const engine::RectTransform* counters =
        screens.ArmyCounters ? screens.ArmyCounters->GetComponent<engine::RectTransform>() : nullptr;
    const std::pair<const char*, const engine::Component*> named[] = {
        {"StartButton", screens.StartButton},
        {"ContinueButton", screens.ContinueButton},
        {"LoseContinueButton", screens.LoseContinueButton},
        {"BuyArcherButton", screens.BuyArcherButton},
        {"BuyTrampolineButton", screens.BuyTrampolineButton},
        {"SettingsButton", screens.SettingsButton},
        {"SettingsCloseButton", screens.SettingsCloseButton},
        {"SettingsBackdrop", screens.SettingsBackdrop},
        {"SoundSwitch", screens.SoundSwitch},
        {"VibrationSwitch", screens.VibrationSwitch},
        {"LevelBadge", screens.LevelBadge},
        {"CoinBar", screens.CoinBar},
        {"ArmyCounters", counters}};
    json rects = json::object();
    for (const auto& [name, component] : named) {
        // Something hidden gets no key at all rather than an empty rectangle, so the presence of a
        // name under `rects` means that it is shown.
        if (!component || !component->gameObject().activeInHierarchy()) continue;
        auto* rect = component->gameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::Rect r = rect->ScreenRect();
        rects[name] = json::array({r.x, r.y, r.width, r.height});
    }
    // The labels being read, so their contrast can be measured on a screenshot.
    for (const auto& [name, text] : screens.Labels()) {
        // Labels that are empty, fully transparent or hidden are skipped, as there is nothing to
        // read. They share one object with the entries above, so a label with the same name as one
        // of those would replace its rectangle.
        if (!text || text->text().empty() || text->alpha() <= 0.0f || !text->gameObject().activeInHierarchy()) continue;
        const engine::Rect r = text->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        rects[name] = json::array({r.x, r.y, r.width, r.height});
    }
    return rects;
}

json Ui(engine::Scene& scene, const ScreenObjects& screens) {
    static const char* texts[] = {"LevelNumber",        "CoinTextMesh",     "TurnTextMesh",
                                  "PlayerAmountText",   "EnemyAmountText",  "ArcherCostText",
                                  "TrampolineCostText", "WinEarnedCoin",    "LoseEarnedCoin"};
    static const char* shown[] = {"MainMenuPanel", "PreGame",     "InGame",         "EndGame",
                                  "WinPanel",      "LosePanel",   "StartButton",    "ContinueButton",
                                  "TurnText"};
    json ui{{"text", json::object()}, {"shown", json::object()}, {"alpha", json::object()}};
    for (const char* t : texts) {
        const engine::Text* text = screens.TextNamed(t);
        // A missing label and an empty one both read as "".
        ui["text"][t] = text ? text->text() : "";
    }
    for (const char* s : shown) {
        const engine::GameObject* object = screens.ObjectNamed(s);
        // This is the object's own switch, while Rects asks about the hierarchy. A button under a
        // hidden panel can therefore be true here and still have no rectangle.
        ui["shown"][s] = object && object->activeSelf();
    }
    // The tutorial hints belong to the level's overlay.
    const TutorialManager* tutorial = scene.FindObjectOfType<TutorialManager>();
    ui["shown"]["shootImage"] = tutorial && tutorial->shootImage && tutorial->shootImage->activeSelf();
    ui["shown"]["mergeImage"] = tutorial && tutorial->mergeImage && tutorial->mergeImage->gameObject().activeSelf();
    ui["shown"]["mergeTextBackground"] =
        tutorial && tutorial->mergeTextBackground && tutorial->mergeTextBackground->activeSelf();
    for (const char* name : {"BuyArcherButton", "BuyTrampolineButton"}) {
        const engine::Image* image = screens.ImageNamed(name);
        // Both arms are wrapped because a float and nullptr have no common type for the
        // conditional; a missing image gives null, which differs from an alpha of 0.
        ui["alpha"][name] = image ? json(image->color().a) : json(nullptr);
    }
    ui["rects"] = Rects(screens);
    // Extensions: the button a finger holds down now (by its object's name, or null), and whether each shop card
    // looks dimmed, by the balance or by a full field.
    const engine::Button* pressed = screens.ui ? screens.ui->PressedButton() : nullptr;
    ui["pressed"] = pressed ? json(pressed->gameObject().name()) : json(nullptr);
    const Shop* shop = screens.shop;
    // Without a shop both cards read as not dimmed.
    ui["dimmed"] = {
        {"BuyArcherButton", shop && shop->ArcherDimmed()}, {"BuyTrampolineButton", shop && shop->TrampolineDimmed()}};
    return ui;
}

json LiveCamera(engine::Scene& scene) {
    const VirtualCameraManager* cameras = scene.FindObjectOfType<VirtualCameraManager>();
    if (!cameras) return nullptr;
    const std::pair<const engine::VirtualCamera*, const char*> named[] = {
        {cameras->playerCamera, "Player"}, {cameras->enemyCamera, "Enemy"},
        {cameras->arrowCamera, "Arrow"},   {cameras->mergeCamera, "Merge"}};
    for (const auto& [camera, name] : named)
        if (camera && camera->Priority() == 1) return name;
    return nullptr;
}

json Settings(engine::Scene& scene, const engine::KeyValueStore& store) {
    // The manager's answer comes first. Without one in the scene the stored options are read
    // instead: an absent key defaults to 1, which is on, and any stored value but 1 reads as off.
    if (const SettingsManager* settings = scene.FindObjectOfType<SettingsManager>())
        return {{"sound", settings->IsSoundOn()}, {"vibration", settings->IsVibrationOn()}};
    return {{"sound", store.GetInt(SettingsManager::SOUND_OPTIONS, 1) == 1},
            {"vibration", store.GetInt(SettingsManager::VIBRATION_OPTIONS, 1) == 1}};
}

json AudioState(const GameSession& session, bool drain) {
    json music = nullptr;
    const engine::AudioSource& source = session.musicSource();
    // Music is named only while a clip is playing; a stopped source, or a clip in a slot other
    // than 0 or 1, gives null.
    if (source.isClipPlaying() && source.clip()) {
        const int slot = session.MusicSlotOf(source.clip()->name());
        if (slot == 0) music = "Merge";
        if (slot == 1) music = "War";
    }
    // The effects are copied into the result here, so the clearing must stay after this line or a
    // draining dump would list none.
    json audio{{"volume", engine::Audio::Volume()}, {"music", music}, {"effects", pendingEffects}};
    if (drain) pendingEffects.clear();
    return audio;
}

json Store(const engine::KeyValueStore& store) {
    // Starts as an object so that an empty store shows as {} and not as null.
    json keys = json::object();
    for (const auto& [key, value] : store.All()) keys[key] = value;
    return keys;
}

}  // namespace

json BuildStateDump(GameSession& session, bool drain) {
    // Must run before the sections are built, because the audio and analytics parts read the two
    // lists and not the engine. It runs whether or not `drain` is set, so a plain look also takes
    // the engine's entries, but keeps them here.
    CollectPending(session);
    engine::Scene& scene = session.scene();
    const SharedData& shared = session.shared();
    const GameManager* game = scene.FindObjectOfType<GameManager>();
    const LevelManager* levels = scene.FindObjectOfType<LevelManager>();
    const engine::KeyValueStore& store = session.store();

    json state;
    state["frame"] = scene.frameCount();
    state["time"] = scene.time();
    // Null means that there is no game manager, which a number such as 0 could not tell apart from
    // a real level.
    state["level"] = game ? json(game->CurrentLevel) : json(nullptr);
    state["template"] = levels ? json(levels->CurrentLevelListIndex()) : json(nullptr);
    state["coins"] = shared.Coin.Value;
    state["trampolineAmount"] = shared.TrampolineAmount.Value;
    state["trampolineLevel"] = shared.TrampolineLevel.Value;
    state["archerLevel"] = shared.ArcherLevel.Value;
    state["ranks"] = shared.RanksData.ranks;
    state["trampolines"] = Trampolines(scene);
    state["enemies"] = Enemies(scene);
    state["platform"] = Platform(scene);
    state["ui"] = Ui(scene, session.screens());
    state["camera"] = LiveCamera(scene);
    state["aim"] = Aim(scene);
    const TurnManager* turns = scene.FindObjectOfType<TurnManager>();
    // Without a turn manager the turn is the text for None, not null, so comparisons here can stay
    // between strings.
    state["turn"] = ToString(turns ? turns->CurrentTurnType() : TurnType::None);
    state["pools"] = Pools(scene);
    state["arrows"] = Arrows(scene);
    state["audio"] = AudioState(session, drain);
    state["haptics"] = {{"enabled", engine::Haptics::Enabled()}, {"pulses", engine::Haptics::AcceptedPulses()}};
    state["settings"] = Settings(scene, store);
    state["store"] = Store(store);
    // Copied before the clearing below. Without `drain` the same reports appear again in the next
    // snapshot, followed by any newer ones.
    state["analytics"] = pendingAnalytics;
    if (drain) pendingAnalytics.clear();
    return state;
}
