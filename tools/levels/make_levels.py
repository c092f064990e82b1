#!/usr/bin/env python3
"""Writes data/levels.json: the three tutorial levels, then one cycle level for every level up to LEVELS.

The enemy army of a level is sized to the army a casual player fields there. The player's army is the binary
form of its rank-1 total (merging two of a rank makes one of the next), and that total grows by about
GROWTH archers a level (two purchases a win, one a loss). So level L fields the binary form of
STRENGTH(L) x the player's expected total: about as many archers as the player, a rank or so above theirs (a
casual thumb pulls over two fifths of the screen's height and lays the arc onto an enemy well; the enemy's army
makes up for it). Looks (day or night, arrows or spears, enemies that
bounce) turn over in their own cycles so that neighbouring levels differ.

    tools/levels/make_levels.py [--levels N] [--out data/levels.json]
"""
import argparse
import json

TUTORIALS = [
    {"name": "Training Ground", "sky": "Day", "model": "Arrow", "enemies": [{"rank": "Rank1", "spawn": 0}],
     "tuning": {"enemyFire": {"shootDegree": [12, 34]}}},
    {"name": "Two Targets", "sky": "Day", "model": "Arrow", "enemies": [{"rank": "Rank1", "spawn": 0}],
     "tuning": {"enemyFire": {"shootDegree": [14, 32]}}},
    {"name": "Merge Lesson", "sky": "Day", "model": "Arrow", "enemies": [{"rank": "Rank1", "spawn": 0}, {"rank": "Rank1", "spawn": 1}],
     "tuning": {"enemyFire": {"shootDegree": [15, 31]}}},
]

PLACES = ["Border Watch", "River Ford", "Moonlit Camp", "Spear Wall", "Hill Fort", "Torchlight", "Iron Ridge",
          "Pike Square", "Night Siege", "Twin Towers", "Dark Tide", "Last Stand", "Willow Bend", "Stone Gate",
          "Amber Field", "Crow's Nest", "Salt Marsh", "Red Cliffs", "Lantern Row", "High Meadow"]

START_TOTAL = 4.0   # the player's rank-1 total when the cycle begins
GROWTH = 2.4        # rank-1 archers the player adds a level, on average
MAX_RANK = 14


STRENGTH_FIRST, STRENGTH_LAST, STRENGTH_RAMP = 2.6, 2.6, 15


def strength(level):
    """The enemy's share of the player's expected army (it may ramp up over the first levels)."""
    ramp = min(1.0, (level - len(TUTORIALS)) / STRENGTH_RAMP)
    return STRENGTH_FIRST + (STRENGTH_LAST - STRENGTH_FIRST) * ramp


AIM_FIRST, AIM_LAST, AIM_RAMP, AIM_SPREAD = 2.62, 2.72, 20, 0.2


def aim_height(level):
    """The middle of the enemy's peak-height range: the higher, the nearer its arrows come to chest height (the
    shipped enemy fire lands them at the feet at 2.3 m and at the chest at about 2.6 m)."""
    ramp = min(1.0, max(0.0, (level - len(TUTORIALS)) / AIM_RAMP))
    return AIM_FIRST + (AIM_LAST - AIM_FIRST) * ramp


MAX_ENEMIES = 5  # a longer line of enemies than the player has archers stands out of reach and drags the battle


def army(total):
    """Ranks of the binary form of a rank-1 total, weakest first, as the player's archers stand (so each lane pits
    like against like). Past MAX_ENEMIES the weakest are folded into one archer of the rank their sum rounds up
    to."""
    ranks = []
    rank = 1
    while total > 0 and rank < MAX_RANK:
        if total & 1:
            ranks.append(rank)
        total >>= 1
        rank += 1
    ranks += [MAX_RANK] * min(15, total)  # whatever is left past the last rank stands at the last rank
    ranks.sort(reverse=True)
    if len(ranks) > MAX_ENEMIES:
        rest = sum(1 << (r - 1) for r in ranks[MAX_ENEMIES - 1:])
        ranks = ranks[:MAX_ENEMIES - 1] + [min(MAX_RANK, rest.bit_length() + (0 if rest & (rest - 1) == 0 else 1))]
    return sorted(ranks)[:15]


def level(index):
    cycle = index - len(TUTORIALS)
    total = max(1, round(strength(index) * (START_TOTAL + GROWTH * cycle)))
    night = cycle % 4 == 2
    spear = cycle % 5 == 3
    entry = {
        "name": f"{PLACES[cycle % len(PLACES)]} {cycle // len(PLACES) + 1}",
        "sky": "Night" if night else "Day",
        "model": "Spear" if spear else "Arrow",
        "enemies": [{"rank": f"Rank{r}", "spawn": i} for i, r in enumerate(army(total))],
    }
    aim = aim_height(index)
    entry["tuning"] = {"enemyFire": {"shootHeight": [round(aim - AIM_SPREAD, 3), round(aim + AIM_SPREAD, 3)]}}
    if cycle >= 12 and cycle % 3 == 1:
        entry["tuning"]["enemyBobbing"] = {"jump": True}
    return entry


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--levels", type=int, default=300)
    parser.add_argument("--out", default="data/levels.json")
    parser.add_argument("--strength", type=float, nargs=3, metavar=("FIRST", "LAST", "RAMP"),
                        help="the enemy's share of the player's army: first, last, and over how many levels")
    parser.add_argument("--aim", type=float, nargs=3, metavar=("FIRST", "LAST", "RAMP"),
                        help="the middle of the enemy's peak-height range: first, last, and over how many levels")
    args = parser.parse_args()
    global STRENGTH_FIRST, STRENGTH_LAST, STRENGTH_RAMP, AIM_FIRST, AIM_LAST, AIM_RAMP
    if args.strength:
        STRENGTH_FIRST, STRENGTH_LAST, STRENGTH_RAMP = args.strength
    if args.aim:
        AIM_FIRST, AIM_LAST, AIM_RAMP = args.aim
    levels = TUTORIALS + [level(i) for i in range(len(TUTORIALS), args.levels)]
    with open(args.out, "w") as out:
        out.write('{\n  "tutorialLevels": %d,\n  "levels": [\n' % len(TUTORIALS))
        out.write(",\n".join("    " + json.dumps(entry) for entry in levels))
        out.write("\n  ]\n}\n")


if __name__ == "__main__":
    main()
