#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {
namespace {

// The names of the one-shots started since they were last taken, oldest first, in slots made once: a slot's string
// keeps its storage when it is written again, so starting a sound during a battle allocates nothing.
class StartedRing {
public:
    StartedRing() : slots_(Audio::kStartedLimit) {}
    /// Adds a name, dropping the oldest when full.
    void Push(const std::string& name) {
        if (count_ == slots_.size()) {
            first_ = (first_ + 1) % slots_.size();
            --count_;
        }
        slots_[(first_ + count_) % slots_.size()].assign(name);
        ++count_;
    }
    /// The names in order, copied (the slots keep their storage), and forgets them.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.reserve(count_);
        for (std::size_t i = 0; i < count_; ++i) taken.push_back(slots_[(first_ + i) % slots_.size()]);
        Clear();
        return taken;
    }
    void Clear() {
        first_ = 0;
        count_ = 0;
    }

private:
    std::vector<std::string> slots_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<RecordingAudioBackend>();
    float volume = 1;
    StartedRing started;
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
    return State().started.Take();
}

std::string Audio::CurrentMusic(const AudioSource& source) {
    return source.isClipPlaying() && source.clip() ? source.clip()->name() : std::string();
}

void Audio::ResetForTests() {
    AudioState& s = State();
    s.volume = 1;
    SetBackend(nullptr);
    s.started.Clear();
}

AudioSourceId Audio::NewSourceId() { return State().nextSourceId++; }

void Audio::PlayOneShot(AudioSourceId source, const AudioClip& clip, float pan) {
    AudioState& s = State();
    s.started.Push(clip.name());
    s.backend->PlayOneShot(source, clip, pan);
}

}  // namespace engine
