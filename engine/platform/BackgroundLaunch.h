#pragma once
#include <future>

namespace engine {

/// The launch policy for start-up work that may run beside the main thread (sound synthesis, the font bake, the
/// icon, opening the audio device): a thread of its own where the platform has threads; in the browser build,
/// which has none, the work runs when its result is first asked for (an async task would never run there).
inline constexpr std::launch kBackgroundLaunch =
#ifdef __EMSCRIPTEN__
    std::launch::deferred;
#else
    std::launch::async;
#endif

}  // namespace engine
