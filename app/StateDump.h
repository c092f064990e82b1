#pragma once
#include <nlohmann/json.hpp>

class GameSession;

/// The state of a running game as one JSON object, every key always present. Screen positions (`screen` of each
/// trampoline and enemy, `ui.rects` of each shown button, top-bar pill and the army counters) are pixels, origin
/// bottom-left.
/// With `drain`, the effects and analytics reports listed are forgotten, so the next dump lists only newer ones.
nlohmann::ordered_json BuildStateDump(GameSession& session, bool drain);
