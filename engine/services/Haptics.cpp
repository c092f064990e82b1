#include "engine/services/Haptics.h"

namespace engine {

void Haptics::Pulse() {
    if (!enabled_) return;
    // A phone build calls the platform's light-impact feedback here; the desktop only counts.
    ++acceptedPulses_;
}

void Haptics::SetEnabled(bool enabled) { enabled_ = enabled; }

bool Haptics::Enabled() { return enabled_; }

int Haptics::AcceptedPulses() { return acceptedPulses_; }

void Haptics::ResetForTests() {
    enabled_ = true;
    acceptedPulses_ = 0;
}

}  // namespace engine
