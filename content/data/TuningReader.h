#pragma once
#include "content/data/JsonReader.h"
#include "content/data/Tuning.h"

namespace gamedata {

/// Reads a "tuning" object into `values`. With `complete` (game.json) every field must be there; otherwise (a
/// level's overrides) any subset may be, and the rest of `values` is kept. Groups merge field by field; a range,
/// a position, a curve or a rank table is replaced as a whole.
void ReadTuning(const JsonNode& node, TuningValues& values, bool complete);

/// A curve: a list of at least two keys with strictly increasing times.
CurveValue ReadCurve(const JsonNode& node);

}  // namespace gamedata
