#include "engine/scene/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <memory>
#include <string>
#include <utility>

namespace engine {

namespace {

std::string& LoggerName() {
    static std::string name = "engine";
    return name;
}

}  // namespace

void Log::SetName(std::string name) {
    const std::shared_ptr<spdlog::logger> current = spdlog::default_logger();
    if (current->name() == LoggerName()) {
        // Ours is already in use: the same logger goes on under the program's name.
        spdlog::drop(LoggerName());
        spdlog::set_default_logger(current->clone(name));
    }
    LoggerName() = std::move(name);
}

spdlog::logger& Log::Logger() {
    // Everything to stderr: stdout carries the state dump and tool output, which must stay parseable. The
    // logger replaces spdlog's own default (the unnamed stdout one) only, so a test may route the default
    // elsewhere and see every line.
    if (spdlog::default_logger_raw()->name().empty()) {
        auto l = spdlog::get(LoggerName());
        if (!l) l = spdlog::stderr_color_st(LoggerName());
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::debug);  // Log::Debug has its own switch
        spdlog::set_default_logger(l);
    }
    return *spdlog::default_logger_raw();
}

}  // namespace engine
