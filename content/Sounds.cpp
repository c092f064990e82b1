#include "content/Sounds.h"

#include <string>

namespace Sounds {

namespace {

// Until the mixer plays them, clips only need their names and lengths: the silent backend records what starts
// and keeps each one-shot "playing" for its duration.
std::unique_ptr<engine::AudioClip> Silent(std::string name, float seconds) {
    const auto frames = static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate);
    return std::make_unique<engine::AudioClip>(std::move(name), std::vector<float>(frames, 0.0f));
}

}  // namespace

std::vector<std::unique_ptr<engine::AudioClip>> MakeEffects() {
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    clips.push_back(Silent("Shoot", 0.35f));
    clips.push_back(Silent("TakeDamage", 0.3f));
    clips.push_back(Silent("Merge", 0.6f));
    clips.push_back(Silent("Buy", 0.4f));
    clips.push_back(Silent("ArrowStab", 0.25f));
    clips.push_back(Silent("Win", 1.8f));
    clips.push_back(Silent("Lose", 1.8f));
    return clips;
}

std::vector<std::unique_ptr<engine::AudioClip>> MakeMusic() {
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    clips.push_back(Silent("MergeMusic", 8.0f));
    clips.push_back(Silent("WarMusic", 8.0f));
    return clips;
}

}  // namespace Sounds
