#include "content/GameSession.h"

#include <chrono>
#include <cstdio>

#include "content/GameData.h"
#include "content/PersistentScene.h"
#include "content/SaveFile.h"
#include "content/Sounds.h"
#include "content/art/GameIcons.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/App.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/SettingsManager.h"

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::string StartupTimes::Format() const {
    char text[160];
    std::snprintf(text, sizeof text,
                  "start-up %.0f ms: window %.0f, data %.0f, sounds %.0f, scene %.0f, first frame %.0f, first draw %.0f",
                  Total(), window, data, sounds, scene, firstFrame, firstDraw);
    return text;
}

GameSession::GameSession(const GameData& data, const SessionConfig& config) : data_(data), config_(config) {
    engine::Random::Seed(config_.seed);
    GameIcons::Register();
    store_ = std::make_unique<engine::KeyValueStore>(SaveFile::In(config_.saveDir), SaveFile::Format());
    engine::Prefs::SetStore(store_.get());
    // Like a phone platform, the store commits by itself when the app is backgrounded, loses focus or quits,
    // after every component's own handler has written what it wanted to.
    storeHook_ = engine::App::AddAfterNotifyHook([this](engine::AppNotification n) {
        using N = engine::AppNotification;
        if (n == N::Paused || n == N::FocusLost || n == N::Quit) store_->Save();
    });
    engine::Analytics::SetSink(std::make_shared<engine::JsonLinesAnalyticsSink>(
        config_.saveDir / engine::JsonLinesAnalyticsSink::kFileName));

    // The settings restore the volume before their first frame, but the setup music starts in that same first
    // frame; a muted game must not blip while the mixer already runs, so the stored choice applies from the start.
    engine::Audio::SetVolume(store_->GetInt(SettingsManager::SOUND_OPTIONS, 1) == 1 ? 1.0f : 0.0f);
    shared_ = std::make_unique<SharedData>();
    shared_->Prices = data_.economy;
    auto step = std::chrono::steady_clock::now();
    effectClips_ = Sounds::MakeEffects();
    musicClips_ = Sounds::MakeMusic();
    startup_.sounds = MillisecondsSince(step);
    effectsSource_ = std::make_unique<engine::AudioSource>("Effects");
    musicSource_ = std::make_unique<engine::AudioSource>("Music");
    musicSource_->SetLoop(true);
    step = std::chrono::steady_clock::now();
    BuildScene();
    startup_.scene = MillisecondsSince(step);
}

GameSession::~GameSession() {
    // The scene goes first: its components leave the bus while the data they point at still exists.
    scene_.reset();
    engine::App::RemoveAfterNotifyHook(storeHook_);
    engine::Prefs::SetStore(nullptr);
    engine::Analytics::SetSink(nullptr);
}

void GameSession::BuildScene() {
    PersistentSceneRefs refs;
    refs.data = &data_;
    refs.shared = shared_.get();
    for (std::size_t i = 0; i < refs.effects.size() && i < effectClips_.size(); ++i) refs.effects[i] = effectClips_[i].get();
    // The refusal buzz is made once for the whole run, like the tap click.
    refs.effects[static_cast<std::size_t>(AudioManager::SlotOf(SoundEffects::Refusal))] = &Sounds::Refusal();
    for (std::size_t i = 0; i < refs.music.size() && i < musicClips_.size(); ++i) refs.music[i] = musicClips_[i].get();
    refs.effectsSource = effectsSource_.get();
    refs.musicSource = musicSource_.get();
    refs.screens = &screens_;
    engine::PhysicsLayers::ConfigureMasks(data_.physics.names, data_.physics.collisionMasks);
    scene_ = std::make_unique<engine::Scene>();
    engine::PhysicsWorld::Attach(*scene_);
    scene_->Instantiate(MakePersistentScene(refs));
}

void GameSession::Frame(float dt) {
    const auto start = std::chrono::steady_clock::now();
    const bool paused = scene_->paused();
    scene_->Step(dt);
    if (!paused) engine::Audio::Update(dt);
    if (!firstFrameDone_) {
        startup_.firstFrame = MillisecondsSince(start);
        firstFrameDone_ = true;
    }
}

void GameSession::RestartMusic() { musicSource_->Play(); }

void GameSession::Pause(bool paused) { engine::App::Pause(*scene_, paused); }

void GameSession::Focus(bool focused) { engine::App::Focus(*scene_, focused); }

void GameSession::Quit() { engine::App::Quit(*scene_); }

int GameSession::EffectSlotOf(const std::string& clipName) const {
    for (std::size_t i = 0; i < effectClips_.size(); ++i)
        if (effectClips_[i]->name() == clipName) return static_cast<int>(i);
    if (clipName == Sounds::Refusal().name()) return AudioManager::SlotOf(SoundEffects::Refusal);
    return -1;
}

int GameSession::MusicSlotOf(const std::string& clipName) const {
    for (std::size_t i = 0; i < musicClips_.size(); ++i)
        if (musicClips_[i]->name() == clipName) return static_cast<int>(i);
    return -1;
}
