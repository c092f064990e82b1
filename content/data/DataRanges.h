#pragma once
// The values every number of the data files may take, in one place. A value outside its range is a DataError that
// names the file, the JSON path and the range. The ranges keep battles playable: outside them a battle stalls (a
// wait of 1e30 s, enemies 1000 m up or out of line with the arrows), or the ballistics overflow. They are wide
// enough for any balance tuning; the shipped data sits well inside every one of them.

/// A closed range of numbers with the unit shown in messages: "expected a number 0 … 60 (seconds), got 1e+30".
struct NumberRange {
    float min = 0;
    float max = 0;
    const char* unit = "";
};

/// A range per axis of a world position [x, y, z].
struct PositionRange {
    NumberRange x;
    NumberRange y;
    NumberRange z;
};

namespace DataRanges {

/// Pauses in a turn (the camera change, the enemy's aim before its shot): a minute at most, so a battle moves on.
inline constexpr NumberRange WAIT{0.0f, 60.0f, "seconds"};
/// Durations of a tweened move. Not 0: a zero-length move in an endless loop would spin without time passing.
inline constexpr NumberRange MOVE_DURATION{0.01f, 60.0f, "seconds"};
/// Launch speeds of both sides. 300 m/s keeps every flight and preview finite; at 1 m/s an arrow still leaves the bow.
inline constexpr NumberRange LAUNCH_SPEED{1.0f, 300.0f, "m/s"};
/// The enemy's random launch angle: near 0 or 90 degrees its arc solves to no horizontal speed or to none at all.
inline constexpr NumberRange LAUNCH_ANGLE{5.0f, 85.0f, "degrees"};
/// The enemy's random peak height, a world y.
inline constexpr NumberRange PEAK_HEIGHT{0.0f, 100.0f, "metres, world y"};
/// How far each loss in a row lowers the enemy's peak height: more than a metre would make every arrow fall short.
inline constexpr NumberRange PEAK_HEIGHT_EASE{0.0f, 1.0f, "metres per loss"};
/// Losses in a row that still ease a level.
inline constexpr int MAX_EASED_LOSSES = 20;
/// Divisor of the aim preview's dot spacing.
inline constexpr NumberRange DOT_SPACING_DIVISOR{0.1f, 100.0f, "divisor"};
/// Height of the aim lines' start above the aim bow.
inline constexpr NumberRange AIM_LINE_OFFSET{-10.0f, 10.0f, "metres"};
/// World x where the aim lines begin: on the player's side of the field.
inline constexpr NumberRange AIM_LINE_X{-60.0f, 0.0f, "metres, world x"};
/// Heights of a bob, local to the archer's stand: an archer far below or above it is out of every shot.
inline constexpr NumberRange BOB_HEIGHT{-1.0f, 5.0f, "metres"};
/// Curve keys of the eases, which run from time 0 to 1.
inline constexpr NumberRange CURVE_TIME{-1.0f, 2.0f, "curve time"};
inline constexpr NumberRange CURVE_VALUE{-10.0f, 10.0f, "curve value"};
inline constexpr NumberRange CURVE_TANGENT{-100.0f, 100.0f, "slope"};
/// Yaw of the enemy formation. Turned further, its surplus line (local x up to 42 m) leaves the field sideways;
/// turned by 180 it would run through the player's grid.
inline constexpr NumberRange FORMATION_YAW{-20.0f, 20.0f, "degrees"};

/// The duel is fought in the plane z = 0, each enemy in line with the archer it faces: an army, or the enemy's launch
/// point, off that plane by more than half a body's width (0.5 m) would make every arrow of both sides miss.
inline constexpr NumberRange DUEL_PLANE_Z{-0.25f, 0.25f, "metres off the duel's plane z = 0"};
/// Ground heights of the armies and their stands.
inline constexpr NumberRange STAND_Y{-2.0f, 5.0f, "metres, world y"};

/// Where an enemy waits before the battle: on the enemy's field (x 0 … 68, z ±23), near its ground. The battle then
/// lines the enemies up in front of the archers they face; their height stays.
inline constexpr PositionRange ENEMY_SPOT{{0.0f, 68.0f, "metres, world x"}, {-2.0f, 10.0f, "metres, world y"},
                                          {-22.0f, 22.0f, "metres, world z"}};
/// The player's grid origin: slot 0 here, later rows up to 14 m toward -x, all on the player's field (x -50 … -4.5).
inline constexpr PositionRange PLAYERS_PARENT{{-35.0f, -6.0f, "metres, world x"}, STAND_Y, DUEL_PLANE_Z};
/// The enemy formation's origin: the line-up spans local x -14 … 42, which stays on the enemy's field (x 0 … 68).
inline constexpr PositionRange ENEMYS_PARENT{{14.0f, 26.0f, "metres, world x"}, STAND_Y, DUEL_PLANE_Z};
/// The launch point of the enemy's aim computation: over the enemy's field.
inline constexpr PositionRange ENEMY_LAUNCH_POINT{{0.0f, 68.0f, "metres, world x"}, {-2.0f, 20.0f, "metres, world y"},
                                                  DUEL_PLANE_Z};

/// The fixed part of a price or a reward, and what each purchase adds to it. Prices and rewards are computed in
/// 64 bits and a reward is capped to what the coin counter holds, so these only keep the economy sensible.
inline constexpr int MAX_COIN_BASE = 1'000'000;
inline constexpr int MAX_COIN_STEP = 10'000;

/// Deepest nesting of objects and arrays in a data file. The shipped files nest 6 deep.
inline constexpr int MAX_NESTING = 32;

}  // namespace DataRanges
