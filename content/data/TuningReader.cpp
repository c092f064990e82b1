/*
 * Turns the "tuning" and "economy" objects of the game's JSON into plain structs, checking each
 * number against its range on the way. ReadTuning walks the groups with nested lambdas: Group
 * opens a child object, Field picks one key in it, and a small reader converts the node and writes
 * the result into the caller's struct. The `complete` flag travels down through both helpers, so
 * one description of the layout serves full data and partial overrides alike. Ranges, rank tables,
 * curves and coin scales are built in a local value first and assigned as a unit.
 */
#include "content/data/TuningReader.h"

namespace gamedata {

namespace {

/// Reads one field: required in game.json, optional in a level's overrides.
template <class Read>
void Field(ObjectReader& r, bool complete, std::string_view key, Read&& read) {
    // Only the key's presence is treated differently: both branches run the same reader, so an
    // override that is given is checked as strictly as the full data.
    if (complete)
        r.Required(key, read);
    else
        r.Optional(key, read);
}

// A group is itself a field whose reader opens the nested object and hands it to `body`. A level
// that leaves the group out skips `body` altogether, and everything in the group keeps its value.
template <class Body>
void Group(ObjectReader& r, bool complete, std::string_view key, Body&& body) {
    Field(r, complete, key, [&](const JsonNode& n) { ReadObject(n, body); });
}

/// A reader that stores a number within `range` into `out`.
auto Into(float& out, const NumberRange& range) {
    // Both arguments are captured by reference, so they must outlive the returned reader. Pass a
    // field of the target struct and a named DataRanges constant, not a temporary range.
    return [&out, &range](const JsonNode& n) { out = n.Float(range); };
}

/// A reader that stores a position within `range` into `out`.
auto Into(glm::vec3& out, const PositionRange& range) {
    return [&out, &range](const JsonNode& n) { out = n.Vec3(range); };
}

/// [min, max], both within `range`.
RangeValue ReadRange(const JsonNode& node, const NumberRange& range) {
    // The type is settled before the size, because a JSON object with two members also has size 2
    // and would get past the next test.
    if (!node.json().is_array()) node.ExpectedType("[min, max]");
    if (node.json().size() != 2)
        node.Fail("expected [min, max], got an array of " + std::to_string(node.json().size()));
    const RangeValue value{node.Child(0).Float(range), node.Child(1).Float(range)};
    // Equal ends are accepted: [45, 45] pins the value to 45, while [50, 45] is refused.
    if (!(value.min <= value.max)) node.Fail("expected [min, max] with min <= max, got " + node.json().dump());
    return value;
}

// `min` is the lowest entry allowed, chosen by the caller; the upper limit is the same for every
// table.
std::array<int, DATA_RANK_COUNT> ReadRankTable(const JsonNode& node, int min) {
    const std::vector<JsonNode> items = node.Items("a list of 14 values, one per rank");
    // The count is checked before the loop because the loop runs over the list's length and
    // indexes a fixed array: a 15th item would land past table[13].
    if (items.size() != DATA_RANK_COUNT)
        node.Fail("expected 14 values, one per rank, got an array of " + std::to_string(items.size()));
    std::array<int, DATA_RANK_COUNT> table{};
    for (std::size_t i = 0; i < items.size(); ++i) table[i] = items[i].Int(min, 100000);
    return table;
}

void ReadBobbing(ObjectReader& r, bool complete, BobbingTuning& b) {
    Field(r, complete, "jump", [&](const JsonNode& n) { b.jump = n.Bool(); });
    Field(r, complete, "jumpTopPosY", Into(b.jumpTopPosY, DataRanges::BOB_HEIGHT));
    Field(r, complete, "jumpBottomPosY", Into(b.jumpBottomPosY, DataRanges::BOB_HEIGHT));
    Field(r, complete, "moveTopDuration", Into(b.moveTopDuration, DataRanges::MOVE_DURATION));
    Field(r, complete, "moveBottomDuration", Into(b.moveBottomDuration, DataRanges::MOVE_DURATION));
    Field(r, complete, "moveUp", [&](const JsonNode& n) { b.moveUp = ReadCurve(n); });
    Field(r, complete, "moveDown", [&](const JsonNode& n) { b.moveDown = ReadCurve(n); });
}

// `isPrice` adds the rule for the first purchase; rewards go without it and may be 0.
CoinScale ReadCoinScale(const JsonNode& node, bool isPrice) {
    CoinScale scale;
    ReadObject(node, [&](ObjectReader& r) {
        r.Required("base", [&](const JsonNode& n) { scale.base = n.Int(0, DataRanges::MAX_COIN_BASE); });
        // Must stay after "base": the check inside needs both numbers. Base 0 with perStep 1
        // passes as a price, base 0 with perStep 0 does not.
        r.Required("perStep", [&](const JsonNode& n) {
            scale.perStep = n.Int(0, DataRanges::MAX_COIN_STEP);
            // A free first purchase would hand out archers or trampolines for nothing, level after level.
            if (isPrice && scale.At(1) < 1)
                n.ExpectedValue("a price of at least 1 coin at the first purchase (base + perStep >= 1)");
        });
    });
    return scale;
}

}  // namespace

void ReadEconomy(const JsonNode& node, Economy& economy) {
    ReadObject(node, [&](ObjectReader& r) {
        r.Required("archerPrice", [&](const JsonNode& n) { economy.archerPrice = ReadCoinScale(n, true); });
        r.Required("trampolinePrice", [&](const JsonNode& n) { economy.trampolinePrice = ReadCoinScale(n, true); });
        r.Required("winReward", [&](const JsonNode& n) { economy.winReward = ReadCoinScale(n, false); });
        r.Required("lossReward", [&](const JsonNode& n) { economy.lossReward = ReadCoinScale(n, false); });
    });
}

CurveValue ReadCurve(const JsonNode& node) {
    const std::vector<JsonNode> items = node.Items("a curve, a list of keys {time, value, inTangent, outTangent}");
    if (items.size() < 2) node.Fail("expected a curve of at least 2 keys, got " + std::to_string(items.size()));
    CurveValue curve;
    for (const JsonNode& item : items) {
        // A fresh key for each item, so that a tangent left out falls back to 0 instead of
        // carrying over from the key before.
        CurveKey key;
        ReadObject(item, [&](ObjectReader& r) {
            r.Required("time", [&](const JsonNode& n) {
                key.time = n.Float(DataRanges::CURVE_TIME);
                // The current key is not in the list yet, so back() is the previous one. Times 0,
                // 0.5, 0.5 fail at the third key, which would make a segment of no length; the
                // first key has nothing to be compared with.
                if (!curve.keys.empty() && !(key.time > curve.keys.back().time))
                    n.ExpectedValue("a time after the previous key's " + Number(curve.keys.back().time));
            });
            r.Required("value", [&](const JsonNode& n) { key.value = n.Float(DataRanges::CURVE_VALUE); });
            r.Optional("inTangent", [&](const JsonNode& n) { key.inTangent = n.Float(DataRanges::CURVE_TANGENT); });
            r.Optional("outTangent", [&](const JsonNode& n) { key.outTangent = n.Float(DataRanges::CURVE_TANGENT); });
        });
        curve.keys.push_back(key);
    }
    return curve;
}

// Values go straight into `t` as they are read, so a failure halfway leaves the earlier fields
// already changed. For an override, `t` must hold the base values beforehand: {"aim": {"dotCount":
// 20}} then changes that count alone.
void ReadTuning(const JsonNode& node, TuningValues& t, bool complete) {
    using namespace DataRanges;
    ReadObject(node, [&](ObjectReader& r) {
        Group(r, complete, "turns", [&](ObjectReader& g) {
            Field(g, complete, "cameraChangeWaitDuration", Into(t.turns.cameraChangeWaitDuration, WAIT));
        });
        Group(r, complete, "aim", [&](ObjectReader& g) {
            Field(g, complete, "shootPower", Into(t.aim.shootPower, LAUNCH_SPEED));
            Field(g, complete, "aimLenghtDecreaseAmount", Into(t.aim.aimLenghtDecreaseAmount, DOT_SPACING_DIVISOR));
            Field(g, complete, "aimPointOffsetY", Into(t.aim.aimPointOffsetY, AIM_LINE_OFFSET));
            Field(g, complete, "aimPointX", Into(t.aim.aimPointX, AIM_LINE_X));
            // Zero is valid and gives lines without dots. The cap also bounds the scene, since two
            // lines are built with this count: 200 means 400 dot objects.
            Field(g, complete, "dotCount", [&](const JsonNode& n) { t.aim.dotCount = n.Int(0, 200); });
        });
        Group(r, complete, "enemyFire", [&](ObjectReader& g) {
            Field(g, complete, "shootPower", Into(t.enemyFire.shootPower, LAUNCH_SPEED));
            Field(g, complete, "shootDegree",
                  [&](const JsonNode& n) { t.enemyFire.shootDegree = ReadRange(n, LAUNCH_ANGLE); });
            Field(g, complete, "shootHeight",
                  [&](const JsonNode& n) { t.enemyFire.shootHeight = ReadRange(n, PEAK_HEIGHT); });
            Field(g, complete, "shootWaitDuration", Into(t.enemyFire.shootWaitDuration, WAIT));
            Field(g, complete, "anchor", Into(t.enemyFire.anchor, ENEMY_LAUNCH_POINT));
            Field(g, complete, "shootHeightDropPerLoss", Into(t.enemyFire.shootHeightDropPerLoss, PEAK_HEIGHT_EASE));
            // Must not be negative: AddEnemyFire uses it as the upper bound of a clamp that starts
            // at 0. With a drop of 0.5 and a maximum of 3, five losses count as three and lower a
            // height range of [8, 12] to [6.5, 10.5].
            Field(g, complete, "maxEasedLosses",
                  [&](const JsonNode& n) { t.enemyFire.maxEasedLosses = n.Int(0, MAX_EASED_LOSSES); });
        });
        Group(r, complete, "playerBobbing", [&](ObjectReader& g) { ReadBobbing(g, complete, t.playerBobbing); });
        Group(r, complete, "enemyBobbing", [&](ObjectReader& g) { ReadBobbing(g, complete, t.enemyBobbing); });
        Group(r, complete, "merge", [&](ObjectReader& g) {
            Field(g, complete, "mergeRotateDuration", Into(t.merge.mergeRotateDuration, MOVE_DURATION));
            Field(g, complete, "mergeRotateCurve", [&](const JsonNode& n) { t.merge.mergeRotateCurve = ReadCurve(n); });
        });
        Group(r, complete, "tutorial", [&](ObjectReader& g) {
            Field(g, complete, "yoyoCurve", [&](const JsonNode& n) { t.tutorial.yoyoCurve = ReadCurve(n); });
        });
        Group(r, complete, "placement", [&](ObjectReader& g) {
            // The camera rigs also place their first targets at these two parents, so moving an
            // army moves its opening view too.
            Field(g, complete, "playersParent", Into(t.placement.playersParent, PLAYERS_PARENT));
            Field(g, complete, "enemysParent", Into(t.placement.enemysParent, ENEMYS_PARENT));
            Field(g, complete, "enemysParentYaw", Into(t.placement.enemysParentYaw, FORMATION_YAW));
        });
        Group(r, complete, "enemyRanks", [&](ObjectReader& g) {
            // Health starts at 1, whereas an arrow damage of 0 is allowed below. To change one
            // rank, a level has to repeat the other 13 values.
            Field(g, complete, "health", [&](const JsonNode& n) { t.enemyRanks.health = ReadRankTable(n, 1); });
            Field(g, complete, "arrowDamage",
                  [&](const JsonNode& n) { t.enemyRanks.arrowDamage = ReadRankTable(n, 0); });
        });
    });
}

}  // namespace gamedata
