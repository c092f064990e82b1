#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {
namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<RecordingAudioBackend>();
    float volume = 1;
    std::deque<std::string> started;
    AudioSourceId nextSourceId = 1;
};

// Never destroyed: an AudioSource that outlives main (a static, a leaked scene) still finds its backend.
AudioState& State() {
    static AudioState* state = new AudioState;
    return *state;
}

}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = State();
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    s.backend = std::move(backend);
    s.backend->SetMasterVolume(s.volume);
}

AudioBackend& Audio::Backend() { return *State().backend; }

RecordingAudioBackend* Audio::Recording() { return dynamic_cast<RecordingAudioBackend*>(State().backend.get()); }

void Audio::Update(float dt) { State().backend->Update(dt); }

void Audio::SetVolume(float volume) {
    AudioState& s = State();
    s.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    s.backend->SetMasterVolume(s.volume);
}

float Audio::Volume() { return State().volume; }

std::vector<std::string> Audio::TakeStartedClips() {
    AudioState& s = State();
    std::vector<std::string> taken(std::make_move_iterator(s.started.begin()),
                                   std::make_move_iterator(s.started.end()));
    s.started.clear();
    return taken;
}

std::string Audio::CurrentMusic(const AudioSource& source) {
    return source.isClipPlaying() && source.clip() ? source.clip()->name() : std::string();
}

void Audio::ResetForTests() {
    AudioState& s = State();
    s.volume = 1;
    SetBackend(nullptr);
    s.started.clear();
}

AudioSourceId Audio::NewSourceId() { return State().nextSourceId++; }

void Audio::PlayOneShot(AudioSourceId source, const AudioClip& clip, float pan) {
    AudioState& s = State();
    if (s.started.size() == kStartedLimit) s.started.pop_front();
    s.started.push_back(clip.name());
    s.backend->PlayOneShot(source, clip, pan);
}

}  // namespace engine
