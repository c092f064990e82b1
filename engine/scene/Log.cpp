#include "engine/scene/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

spdlog::logger& Log::Logger() {
    // Everything to stderr: stdout carries the state dump and tool output, which must stay parseable. The
    // logger replaces spdlog's own default (the unnamed stdout one) only, so a test may route the default
    // elsewhere and see every line.
    if (spdlog::default_logger_raw()->name().empty()) {
        auto l = spdlog::get("bowbounce");
        if (!l) l = spdlog::stderr_color_st("bowbounce");
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::debug);  // Log::Debug has its own switch
        spdlog::set_default_logger(l);
    }
    return *spdlog::default_logger_raw();
}

}  // namespace engine
