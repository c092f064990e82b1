#pragma once
#include "content/data/JsonReader.h"
#include "content/data/Tuning.h"
#include "game/core/Economy.h"

namespace gamedata {

/// Reads a "tuning" object into `values`. With `complete` (game.json) every field must be there; otherwise (a
/// level's overrides) any subset may be, and the rest of `values` is kept. Groups merge field by field; a range,
/// a position, a curve or a rank table is replaced as a whole.
void ReadTuning(const JsonNode& node, TuningValues& values, bool complete);

/// Reads game.json's "economy" object: the archer and trampoline prices and the win and loss rewards, each
/// {"base", "perStep"} in coins, all required. A price must cost at least one coin at counter 1.
void ReadEconomy(const JsonNode& node, Economy& economy);

/// A curve: a list of at least two keys with strictly increasing times.
CurveValue ReadCurve(const JsonNode& node);

}  // namespace gamedata
