/*
 * Keeps one open file that the engine's trace hook appends a JSON line to on each raise, from Open
 * until Close.
 */
#include "app/TraceWriter.h"

#include <cstdio>
#include <string>

#include "engine/scene/EventTrace.h"
#include "engine/scene/Time.h"

namespace {

std::FILE* traceFile = nullptr;

void WriteRaise(std::string_view eventName, std::string_view payloadJson) {
    if (!traceFile) return;
    // The views need not end in NUL, so `%.*s` takes their lengths; the payload is already JSON
    // and goes in unquoted.
    std::fprintf(traceFile, "{\"frame\":%d,\"event\":\"%.*s\",\"payload\":%.*s}\n", engine::Time::frameCount(),
                 static_cast<int>(eventName.size()), eventName.data(), static_cast<int>(payloadJson.size()),
                 payloadJson.data());
}

}  // namespace

bool TraceWriter::Open(const std::filesystem::path& file) {
    traceFile = std::fopen(file.c_str(), "w");
    if (!traceFile) {
        std::fprintf(stderr, "bowbounce: --trace %s: cannot open the file for writing\n", file.c_str());
        return false;
    }
    engine::EventTrace::SetHook(&WriteRaise);
    return true;
}

void TraceWriter::Close() {
    engine::EventTrace::SetHook(nullptr);
    // Null when no trace was opened, as in a run without --trace, and fclose must not get null.
    if (traceFile) std::fclose(traceFile);
    traceFile = nullptr;
}
