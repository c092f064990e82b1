/*
 * Forwards static preference calls to the one store last set, through an unowned pointer that
 * reads, writes and saves test for null first.
 */
#include "engine/store/Prefs.h"

#include "engine/scene/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/store/KeyValueStore.h"

namespace engine {

namespace {
KeyValueStore* current = nullptr;
}

void Prefs::SetStore(KeyValueStore* store) { current = store; }

KeyValueStore* Prefs::Store() { return current; }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return current ? current->GetInt(key, defaultValue) : defaultValue;
}

int Prefs::GetIntInRange(std::string_view key, int defaultValue, int min, int max) {
    const int stored = GetInt(key, defaultValue);
    // The default is clamped too: with 12 as default for a missing key and a range of 0 to 10,
    // this gives 10 and warns. `min` must not exceed `max`, as std::clamp requires.
    const int value = std::clamp(stored, min, max);
    if (value != stored)
        Log::Warn("save store: {} = {} is outside {} to {}; using {}", key, stored, min, max, value);
    // The stored value stays unchanged, so the next read warns again.
    return value;
}

void Prefs::SetInt(std::string_view key, int value) {
    if (!current) {
        Log::Error("save store: no store is open; {} = {} is not kept", key, value);
        return;
    }
    current->SetInt(key, value);
}

// Without a store this is false, just as for a failed commit.
bool Prefs::Save() { return current && current->Save(); }

}  // namespace engine
