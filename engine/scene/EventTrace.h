#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// Formats an event payload as JSON for the trace. Specialise for types that should read better than a number.
template <class T, class Enable = void>
struct TraceFormat {
    static void Write(std::string& out, const T&) { out += "null"; }
};

template <>
struct TraceFormat<bool> {
    static void Write(std::string& out, bool v) { out += v ? "true" : "false"; }
};

template <class T>
struct TraceFormat<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(std::string& out, T v) {
        if constexpr (std::is_floating_point_v<T>) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
            out += buf;
        } else {
            out += std::to_string(v);
        }
    }
};

template <class T>
struct TraceFormat<T*> {
    static void Write(std::string& out, const T* v) { out += v ? "\"object\"" : "null"; }
};

/// The one trace hook every event raise reports to when it is set. Off by default; an unset hook costs one branch.
class EventTrace {
public:
    using Hook = void (*)(std::string_view eventName, std::string_view payloadJson);

    static void SetHook(Hook hook) { hook_ = hook; }
    static bool Enabled() { return hook_ != nullptr; }

    template <class... Payload>
    static void Report(std::string_view name, const Payload&... payload) {
        std::string json;
        if constexpr (sizeof...(Payload) == 0) {
            json = "null";
        } else {
            (TraceFormat<std::decay_t<Payload>>::Write(json, payload), ...);
        }
        hook_(name, json);
    }

private:
    static inline Hook hook_ = nullptr;
};

}  // namespace engine
