#include "content/data/TuningReader.h"

namespace gamedata {

namespace {

/// Reads one field: required in game.json, optional in a level's overrides.
template <class Read>
void Field(ObjectReader& r, bool complete, std::string_view key, Read&& read) {
    if (complete)
        r.Required(key, read);
    else
        r.Optional(key, read);
}

template <class Body>
void Group(ObjectReader& r, bool complete, std::string_view key, Body&& body) {
    Field(r, complete, key, [&](const JsonNode& n) { ReadObject(n, body); });
}

RangeValue ReadRange(const JsonNode& node) {
    if (!node.json().is_array()) node.ExpectedType("[min, max]");
    if (node.json().size() != 2) node.Fail("expected [min, max], got an array of " + std::to_string(node.json().size()));
    const RangeValue range{node.Child(0).Float(), node.Child(1).Float()};
    if (!(range.min <= range.max)) node.Fail("expected [min, max] with min <= max, got " + node.json().dump());
    return range;
}

/// A launch angle range: an angle outside (0, 180) gives a NaN velocity.
RangeValue ReadDegreeRange(const JsonNode& node) {
    const RangeValue range = ReadRange(node);
    for (std::size_t i = 0; i < 2; ++i) {
        const float a = i == 0 ? range.min : range.max;
        if (!(a > 0 && a < 180)) node.Child(i).ExpectedValue("an angle strictly between 0 and 180 degrees");
    }
    return range;
}

std::array<int, DATA_RANK_COUNT> ReadRankTable(const JsonNode& node, int min) {
    const std::vector<JsonNode> items = node.Items("a list of 14 values, one per rank");
    if (items.size() != DATA_RANK_COUNT)
        node.Fail("expected 14 values, one per rank, got an array of " + std::to_string(items.size()));
    std::array<int, DATA_RANK_COUNT> table{};
    for (std::size_t i = 0; i < items.size(); ++i) table[i] = items[i].Int(min, 100000);
    return table;
}

void ReadBobbing(ObjectReader& r, bool complete, BobbingTuning& b) {
    Field(r, complete, "jump", [&](const JsonNode& n) { b.jump = n.Bool(); });
    Field(r, complete, "jumpTopPosY", [&](const JsonNode& n) { b.jumpTopPosY = n.Float(); });
    Field(r, complete, "jumpBottomPosY", [&](const JsonNode& n) { b.jumpBottomPosY = n.Float(); });
    // A zero-length move in an endless restart loop would spin the tween library without advancing time.
    Field(r, complete, "moveTopDuration", [&](const JsonNode& n) { b.moveTopDuration = n.FloatAbove(0); });
    Field(r, complete, "moveBottomDuration", [&](const JsonNode& n) { b.moveBottomDuration = n.FloatAbove(0); });
    Field(r, complete, "moveUp", [&](const JsonNode& n) { b.moveUp = ReadCurve(n); });
    Field(r, complete, "moveDown", [&](const JsonNode& n) { b.moveDown = ReadCurve(n); });
}

}  // namespace

CurveValue ReadCurve(const JsonNode& node) {
    const std::vector<JsonNode> items = node.Items("a curve, a list of keys {time, value, inTangent, outTangent}");
    if (items.size() < 2) node.Fail("expected a curve of at least 2 keys, got " + std::to_string(items.size()));
    CurveValue curve;
    for (const JsonNode& item : items) {
        CurveKey key;
        ReadObject(item, [&](ObjectReader& r) {
            r.Required("time", [&](const JsonNode& n) {
                key.time = n.Float();
                if (!curve.keys.empty() && !(key.time > curve.keys.back().time))
                    n.ExpectedValue("a time after the previous key's " + Number(curve.keys.back().time));
            });
            r.Required("value", [&](const JsonNode& n) { key.value = n.Float(); });
            r.Optional("inTangent", [&](const JsonNode& n) { key.inTangent = n.Float(); });
            r.Optional("outTangent", [&](const JsonNode& n) { key.outTangent = n.Float(); });
        });
        curve.keys.push_back(key);
    }
    return curve;
}

void ReadTuning(const JsonNode& node, TuningValues& t, bool complete) {
    ReadObject(node, [&](ObjectReader& r) {
        Group(r, complete, "turns", [&](ObjectReader& g) {
            Field(g, complete, "cameraChangeWaitDuration",
                  [&](const JsonNode& n) { t.turns.cameraChangeWaitDuration = n.FloatAtLeast(0); });
        });
        Group(r, complete, "aim", [&](ObjectReader& g) {
            Field(g, complete, "shootPower", [&](const JsonNode& n) { t.aim.shootPower = n.FloatAbove(0); });
            Field(g, complete, "aimLenghtDecreaseAmount",
                  [&](const JsonNode& n) { t.aim.aimLenghtDecreaseAmount = n.FloatAbove(0); });
            Field(g, complete, "aimPointOffsetY", [&](const JsonNode& n) { t.aim.aimPointOffsetY = n.Float(); });
            Field(g, complete, "aimPointX", [&](const JsonNode& n) { t.aim.aimPointX = n.Float(); });
            Field(g, complete, "dotCount", [&](const JsonNode& n) { t.aim.dotCount = n.Int(0, 200); });
        });
        Group(r, complete, "enemyFire", [&](ObjectReader& g) {
            Field(g, complete, "shootPower", [&](const JsonNode& n) { t.enemyFire.shootPower = n.FloatAbove(0); });
            Field(g, complete, "shootDegree", [&](const JsonNode& n) { t.enemyFire.shootDegree = ReadDegreeRange(n); });
            Field(g, complete, "shootHeight", [&](const JsonNode& n) { t.enemyFire.shootHeight = ReadRange(n); });
            Field(g, complete, "shootWaitDuration",
                  [&](const JsonNode& n) { t.enemyFire.shootWaitDuration = n.FloatAtLeast(0); });
            Field(g, complete, "anchor", [&](const JsonNode& n) { t.enemyFire.anchor = n.Vec3(); });
            Field(g, complete, "shootHeightDropPerLoss",
                  [&](const JsonNode& n) { t.enemyFire.shootHeightDropPerLoss = n.FloatAtLeast(0); });
            Field(g, complete, "maxEasedLosses",
                  [&](const JsonNode& n) { t.enemyFire.maxEasedLosses = n.Int(0, 100); });
        });
        Group(r, complete, "playerBobbing", [&](ObjectReader& g) { ReadBobbing(g, complete, t.playerBobbing); });
        Group(r, complete, "enemyBobbing", [&](ObjectReader& g) { ReadBobbing(g, complete, t.enemyBobbing); });
        Group(r, complete, "merge", [&](ObjectReader& g) {
            Field(g, complete, "mergeRotateDuration",
                  [&](const JsonNode& n) { t.merge.mergeRotateDuration = n.FloatAbove(0); });
            Field(g, complete, "mergeRotateCurve", [&](const JsonNode& n) { t.merge.mergeRotateCurve = ReadCurve(n); });
        });
        Group(r, complete, "tutorial", [&](ObjectReader& g) {
            Field(g, complete, "yoyoCurve", [&](const JsonNode& n) { t.tutorial.yoyoCurve = ReadCurve(n); });
        });
        Group(r, complete, "placement", [&](ObjectReader& g) {
            Field(g, complete, "playersParent", [&](const JsonNode& n) { t.placement.playersParent = n.Vec3(); });
            Field(g, complete, "enemysParent", [&](const JsonNode& n) { t.placement.enemysParent = n.Vec3(); });
            Field(g, complete, "enemysParentYaw", [&](const JsonNode& n) { t.placement.enemysParentYaw = n.Float(); });
        });
        Group(r, complete, "enemyRanks", [&](ObjectReader& g) {
            Field(g, complete, "health", [&](const JsonNode& n) { t.enemyRanks.health = ReadRankTable(n, 1); });
            Field(g, complete, "arrowDamage",
                  [&](const JsonNode& n) { t.enemyRanks.arrowDamage = ReadRankTable(n, 0); });
        });
    });
}

}  // namespace gamedata
