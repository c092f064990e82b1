#pragma once
#include <spdlog/spdlog.h>

#include <string>
#include <utility>

namespace engine {

/// The engine's log over spdlog; every line goes to stderr (stdout is kept for state dumps and tools).
///
/// `Debug` is the game's debug log and can be switched off as a whole (the game manager does so when it is
/// created); a disabled `Debug` costs one branch and formats nothing. `Info`, `Warn` and `Error` always print.
/// Format strings are fmt-style: `Log::Info("loaded {} levels", n)`.
class Log {
public:
    static void SetDebugEnabled(bool enabled) { debugEnabled_ = enabled; }
    static bool DebugEnabled() { return debugEnabled_; }

    template <class... A>
    static void Debug(spdlog::format_string_t<A...> fmt, A&&... args) {
        if (debugEnabled_) Logger().debug(fmt, std::forward<A>(args)...);
    }
    template <class... A>
    static void Info(spdlog::format_string_t<A...> fmt, A&&... args) {
        Logger().info(fmt, std::forward<A>(args)...);
    }
    template <class... A>
    static void Warn(spdlog::format_string_t<A...> fmt, A&&... args) {
        Logger().warn(fmt, std::forward<A>(args)...);
    }
    template <class... A>
    static void Error(spdlog::format_string_t<A...> fmt, A&&... args) {
        Logger().error(fmt, std::forward<A>(args)...);
    }

    /// Names the logger after the program (it is "engine" until then); a program calls it first thing.
    static void SetName(std::string name);
    /// The stderr logger; created on first use.
    static spdlog::logger& Logger();

private:
    static inline bool debugEnabled_ = true;
};

}  // namespace engine
