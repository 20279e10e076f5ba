#!/usr/bin/env python3
"""Writes the level scenes Level_11 .. Level_70 (chapters 2 to 7) from a plan.

Each level has one idea (hills, jumps, gaps, wheelie stretches, climbs, ...), laid out by
a seeded random walk so no two levels share a profile. Difficulty rises through each
chapter (its position 1..10) and from chapter to chapter; the first level of a chapter,
the one after a boss, is a breather. Each chapter has its own look: sky, ground colours,
far ridges and scenery.

Run from the repository root:  python3 tools/levelgen/levelgen.py [--check | --calibrate REPORT]
--check only compares the generated text with the files and exits 1 on a difference.
--calibrate reads the bot's times and HP from a level check report (docs/levels.md) and
updates tools/levelgen/calibration.json: each level's length is scaled so the bot's time
meets the level's target time, and a level that left the bot under half its HP is eased.
Run the generator again after it, then the level check.
The output is reviewed and committed; the level check proves it with the bot.
"""
import json
import math
import os
import random
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS = os.path.join(ROOT, "assets", "Scenes", "Levels")
CONFIG = os.path.join(ROOT, "assets", "Config", "Json")
CALIBRATION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "calibration.json")


def load_calibration():
    if not os.path.exists(CALIBRATION):
        return {}
    return json.load(open(CALIBRATION))

# One look per chapter: sky, ground (fill, deep fill, top band), two far ridges, scenery
# templates with their weights, cloud count per 100 units.
LOOKS = {
    # Skies come from the level table (Materials/Skybox/Skybox_N); the camera's colour
    # only shows where no sky is found. Skies 2, 4 and 5 paint their own sun or moon.
    2: dict(name="desert", sky="#F3C98B", fill="#C98B4A", bottom="#8A5A2B", edge="#EBCB86",
            ridges=["#E4B27A", "#D69A5E"], pit="#8A5A2B",
            scenery=[("Rock", 5), ("Sign", 1), ("Bush", 2)], clouds=1, sun=False, strips=False),
    3: dict(name="snow", sky="#CFE6F5", fill="#8AA1B1", bottom="#56697A", edge="#FAFCFF",
            ridges=["#E6EFF7", "#B4C7D8"], pit="#56697A",
            scenery=[("PineTree", 6), ("Rock", 2)], clouds=3, sun=True, strips=True),
    4: dict(name="autumn", sky="#F7B88A", fill="#5E3B2A", bottom="#3A2318", edge="#C8553D",
            ridges=["#B86B4B", "#8E4A36"], pit="#3A2318",
            scenery=[("Tree", 4), ("PineTree", 3), ("Bush", 3)], clouds=3, sun=False, strips=True),
    5: dict(name="volcano", sky="#7D3A30", fill="#3B2F2F", bottom="#1E1616", edge="#E2572B",
            ridges=["#5C2E2A", "#452424"], pit="#1E1616",
            scenery=[("Rock", 6), ("Sign", 1)], clouds=1, sun=False, strips=False),
    6: dict(name="candy", sky="#FFC4D6", fill="#B5838D", bottom="#6D6875", edge="#FFF1C9",
            ridges=["#F4A6B7", "#E5989B"], pit="#6D6875",
            scenery=[("Tree", 3), ("Bush", 4), ("Rock", 1)], clouds=4, sun=False, strips=False),
    7: dict(name="night", sky="#1E2850", fill="#3C3A6B", bottom="#23224A", edge="#7FB7A8",
            ridges=["#2E3A6B", "#27305C"], pit="#23224A",
            scenery=[("PineTree", 3), ("Tree", 2), ("Bush", 2), ("Sign", 1)], clouds=1, sun=False, strips=False),
}


# The idea of each level of a chapter, in play order. Position 0 is the breather after a
# boss, position 9 the boss level (all the chapter's ideas at once).
IDEAS = {
    2: ["hills", "jumps", "washboard", "gaps", "climb", "jumps", "valleys", "gaps", "drops", "mix"],
    3: ["hills", "wheelie", "obstacles", "gaps", "washboard", "tabletops", "obstacles", "valleys", "gaps", "mix"],
    4: ["valleys", "springs", "jumps", "climb", "springs", "gaps", "wheelie", "springs", "drops", "mix"],
    5: ["washboard", "spikes", "tabletops", "valleys", "spikes", "climb", "gaps", "spikes", "drops", "mix"],
    6: ["hills", "tabletops", "portals", "drops", "wheelie", "portals", "jumps", "climb", "portals", "mix"],
    7: ["jumps", "updrafts", "climb", "gaps", "updrafts", "washboard", "spikes", "updrafts", "portals", "mix"],
}
# What a boss level of the chapter mixes in besides the ground ideas.
CHAPTER_PROPS = {2: [], 3: ["obstacles"], 4: ["springs"], 5: ["spikes"], 6: ["portals"],
                 7: ["updrafts", "spikes", "portals"]}
MASCOTS = {2: ["Mascot_01", "Mascot_02"], 3: ["Mascot_02", "Mascot_03"], 4: ["Mascot_03", "Mascot_01"],
           5: ["Mascot_02", "Mascot_03"], 6: ["Mascot_01", "Mascot_03"], 7: ["Mascot_01", "Mascot_02", "Mascot_03"]}
MONSTER = "Prefabs/Monster/Monster_01"


def r2(v):
    return round(v + 0.0, 2)


class Road:
    """The ground as pieces of control points, with the pits under its gaps."""

    def __init__(self):
        self.pieces = [[[-20.0, 0.0], [0.0, 0.0], [14.0, 0.0]]]
        self.pits = []
        self.spots = []  # (x, y) flat-ish places for scenery, mascots and pickups
        self.props = []  # (template, x, y above the road or None for an absolute y)

    @property
    def x(self):
        return self.pieces[-1][-1][0]

    @property
    def y(self):
        return self.pieces[-1][-1][1]

    def to(self, dx, y, spot=False):
        self.pieces[-1].append([r2(self.x + dx), r2(y)])
        if spot:
            self.spots.append((self.x, self.y))

    def prop(self, template, x, y):
        self.props.append((template, x, y))

    def gap(self, width, drop):
        """Ends the piece here (it should end on a rising lip) and starts the next one
        `width` further on, `drop` lower, with a pit under the gap."""
        lip_x, lip_y = self.x, self.y
        land_x, land_y = lip_x + width, lip_y - drop
        low = min(lip_y, land_y) - 3.5
        # The pit reaches well under both edges: a car that tumbles in cannot slip past it.
        self.pits.append([[r2(lip_x - 6), r2(low + 0.6)], [r2((lip_x + land_x) / 2), r2(low)],
                          [r2(land_x + 6), r2(low + 0.6)]])
        # The landing starts with a face: a wheel that comes up short hits it and drops
        # into the pit instead of slipping under the road's edge.
        self.pieces.append([[r2(land_x - 0.4), r2(land_y - 2.5)], [r2(land_x), r2(land_y)]])


def feature(road, idea, s, rng):
    """Lays one stretch of `idea` at strength s (0 easy .. 1 hard)."""
    y = road.y
    if idea == "hills":
        w = rng.uniform(16, 24) - 4 * s
        h = rng.uniform(1.8, 2.6) + 2.2 * s
        road.to(w / 2, y + h)
        road.to(w / 2, y + rng.uniform(-0.6, 0.6), spot=True)
    elif idea == "washboard":
        n = rng.randint(4, 6) + int(3 * s)
        amp = 0.45 + 0.55 * s
        for i in range(n):
            road.to(rng.uniform(3.6, 4.6), y + (amp if i % 2 == 0 else 0) + rng.uniform(-0.1, 0.1))
        road.to(5, y, spot=True)
    elif idea == "jumps":
        # A kicker and a landing slope: the road stays whole, the car flies over the top.
        h = 1.6 + 1.6 * s + rng.uniform(0, 0.6)
        road.to(7, y + h * 0.85)
        road.to(2.2, y + h)
        road.to(9 + 4 * s, y - 0.3)
        road.to(6, y - 0.3, spot=True)
    elif idea == "gaps":
        # A straight run-up, so the car meets the lip at speed whatever came before.
        road.to(18, y + rng.uniform(-0.2, 0.2))
        y = road.y
        lip = 1.2 + 0.6 * s + rng.uniform(0, 0.3)
        road.to(7, y + lip * 0.75)
        road.to(2, y + lip)
        road.gap(3.8 + 2.6 * s + rng.uniform(0, 0.5), rng.uniform(0.4, 0.9))
        road.to(6, road.y - 0.2)
        road.to(6, road.y, spot=True)
    elif idea == "climb":
        rise = 3 + 4 * s + rng.uniform(0, 1.2)
        run = rise * (5.0 - 2.0 * s) + rng.uniform(0, 4)
        road.to(run * 0.5, y + rise * 0.55)
        road.to(run * 0.5, y + rise)
        road.to(8, y + rise, spot=True)
        # Down in two long stages with a shelf between, so a car thrown off the crest
        # lands on a slope and not on the flat at the bottom.
        road.to(rise * 4 + 8, y + rise * 0.5)
        road.to(6, y + rise * 0.45, spot=True)
        road.to(rise * 4 + 10, y + rng.uniform(-0.5, 0.5))
        road.to(6, road.y, spot=True)
    elif idea == "valleys":
        depth = 2.5 + 3.5 * s + rng.uniform(0, 1)
        w = depth * (5.2 - 1.6 * s) + 6
        road.to(w / 2, y - depth)
        road.to(4, y - depth, spot=True)
        road.to(w / 2, y + rng.uniform(-0.3, 0.6))
        road.to(4, road.y)
    elif idea == "drops":
        steps = 2 + int(2 * s)
        for _ in range(steps):
            road.to(rng.uniform(6, 9), road.y + 0.2, spot=True)
            road.to(2.2, road.y - (1.0 + 0.9 * s + rng.uniform(0, 0.4)))
        road.to(6, road.y)
        # Climb back so the road does not sink out of view.
        road.to(14 + 6 * (1 - s), y + rng.uniform(-0.5, 0.5))
        road.to(5, road.y, spot=True)
    elif idea == "wheelie":
        # A short kicker that lifts the nose, then a long straight to ride it out.
        road.to(4, y + 0.5 + 0.4 * s)
        road.to(2.5, y + 0.2)
        length = 26 + 18 * s + rng.uniform(0, 8)
        slope = rng.uniform(0.02, 0.06)
        road.to(length / 2, y + slope * length / 2, spot=True)
        road.to(length / 2, y + slope * length, spot=True)
    elif idea == "tabletops":
        h = 1.8 + 2.0 * s + rng.uniform(0, 0.5)
        road.to(5 + 2 * (1 - s), y + h)
        road.to(7 + 5 * s, y + h, spot=True)
        # The far side is a landing ramp, long enough to catch a car that flies off the top.
        road.to(h * 5.0 + 6, y + 0.2)
        road.to(6, y)
    elif idea == "obstacles":
        # Breakable crates and plank walls on a straight: smash through at speed.
        road.to(8, y)
        n = 1 + int(2.5 * s + rng.random())
        for i in range(n):
            road.to(7, y + rng.uniform(-0.1, 0.1))
            road.prop("Prefabs/Props/" + ("PlankWall" if rng.random() < 0.4 + 0.3 * s else "Crate"), road.x - 3.5, 0.0)
        road.to(8, y, spot=True)
    elif idea == "springs":
        # A kicker drops the car onto spring pads, which throw it on down a long slope.
        road.to(12, y)
        h = 1.4 + 1.0 * s
        road.to(6, y + h * 0.8)
        road.to(2, y + h)
        road.to(7, y + 0.2)
        for k in range(2):
            road.to(5, y + 0.2)
            road.prop("Prefabs/Props/Spring", road.x - 2, 0.0)
        road.to(4, y + 0.2)
        road.to(18, y - 2.0)
        road.to(6, y - 2.2, spot=True)
    elif idea == "spikes":
        # Spikes hang over a fast straight and drop as the car comes near: keep the speed up.
        road.to(20, y - 0.8)
        n = 1 + int(2 * s + rng.random())
        for i in range(n):
            road.to(rng.uniform(9, 13), road.y - 0.3)
            road.prop("Prefabs/Props/Spike", road.x - 3, 5.0 - 0.6 * s)
        road.to(8, road.y, spot=True)
        road.to(12, y, spot=True)
    elif idea == "portals":
        # A chasm too wide to jump; the portal pair carries the car across (its exit 14 on).
        road.to(10, y)
        road.to(4, y)
        edge = road.x
        # The pair's root stands where the car's body rides, as the spawn point does.
        # Written as two objects: the exit stands higher than the entry, so the car comes
        # out above the road whatever its pitch.
        road.prop("Portal", edge - 3, 0.0)
        road.gap(9.0, 0.0)
        road.to(4, y)
        road.to(8, y, spot=True)
    elif idea == "updrafts":
        # Updraft columns over a straight lift the car; over the gap they carry it further.
        road.to(18, y)
        road.prop("Prefabs/Props/UpDraft", road.x - 4, 0.0)
        lip = 1.2 + 0.5 * s
        road.to(6, y + lip)
        road.gap(4.0 + 2.0 * s, 0.3)
        road.to(8, road.y - 0.2)
        road.to(6, road.y, spot=True)
    else:
        raise ValueError(idea)


def gentle(road, rng):
    # A long, gently falling stretch after each feature: a car still in the air comes down
    # on a slope, not on a flat.
    road.to(rng.uniform(18, 24), road.y - rng.uniform(0.8, 1.4), spot=True)
    road.to(rng.uniform(6, 10), road.y + rng.uniform(-0.2, 0.2), spot=True)


# How fast the bot covers each idea, in units a second (measured with the level check);
# a level's length is its target time at that pace.
PACE = {"hills": 12.0, "jumps": 13.0, "washboard": 12.9, "gaps": 14.2, "climb": 13.7, "valleys": 13.0,
        "drops": 13.6, "mix": 12.8, "wheelie": 13.8, "tabletops": 11.2, "obstacles": 12.0, "springs": 12.5,
        "spikes": 13.0, "portals": 13.0, "updrafts": 12.5}


# A designer's changes on top of the plan, made after reading the level check, for a level
# that came out no real step up on the one before it in its chapter: more road of its idea
# (`length`, units), a stronger idea (`strength`, added to the level's) or another road of
# the same idea (`redraw`, a count). `--calibrate` leaves these alone.
DESIGN = {
    "Level_14": dict(length=20, strength=0.1),
    "Level_27": dict(length=10, strength=0.1),
    "Level_39": dict(length=20),
    "Level_62": dict(length=-20),
    "Level_63": dict(length=10, strength=0.03),
    # The run-up to the last boss: shorter, so the boss level is the chapter's longest run.
    "Level_68": dict(length=-40),
    "Level_69": dict(length=-20),
    # The last boss: a longer chase over gentler ground. The monster is the challenge; a
    # rougher road on top of it left the bot alive only by luck.
    "Level_70": dict(length=170, strength=-0.1),
}


def target_time(chapter, pos):
    """The bot's time the level is laid out for: rising through the chapter and from
    chapter to chapter; the breather after a boss starts below the boss."""
    return 18 + 3.2 * (chapter - 2) + 2.5 * pos


def build_level(n, table_row, boss_row, calibration):
    cal = calibration.get(table_row["LevelName"], {})
    chapter = (n - 1) // 10 + 1
    pos = (n - 1) % 10
    design = DESIGN.get(table_row["LevelName"], {})
    # A designer who lays a level out again draws another road of the same idea.
    rng = random.Random(7919 * n + 17 + 104729 * design.get("redraw", 0))
    look = LOOKS[chapter]
    idea = IDEAS[chapter][pos]
    # Strength: the chapter's base plus its position; the breather starts low again.
    base = (chapter - 2) / 5.0
    s_level = min(1.0, 0.12 + 0.45 * base + 0.5 * (pos / 9.0)) if pos > 0 else 0.08 + 0.3 * base
    # Early chapters drive a car with fewer upgrades: a little slower.
    length = target_time(chapter, pos) * PACE[idea] * (0.92 if chapter == 2 else 1.0) * cal.get("scale", 1.0)
    s_level *= 1.0 - cal.get("ease", 0.0)
    length += design.get("length", 0.0)
    s_level = min(1.0, s_level + design.get("strength", 0.0))
    if boss_row:
        length = max(length, max(a["endPoint"] for a in boss_row["Attack"]) + 25)
    road = Road()
    mix = ["hills", "jumps", "gaps", "climb", "valleys", "washboard", "drops", "tabletops", "wheelie"]
    for k, extra in enumerate(CHAPTER_PROPS[chapter]):
        mix.insert(2 + 3 * k, extra)
    i = 0
    while road.x < length - 70:
        this = idea if idea != "mix" else mix[(i + n) % len(mix)]
        s = max(0.0, min(1.0, s_level + rng.uniform(-0.12, 0.12)))
        # The first stretch of a level eases in.
        feature(road, this, s * (0.6 if i == 0 else 1.0), rng)
        gentle(road, rng)
        # Drift back towards y = 0 so the level stays in a sensible band.
        if abs(road.y) > 6:
            road.to(12, road.y * 0.4, spot=True)
        i += 1
    # Rolling road up to the level's length, so the length is met to a few units.
    while road.x < length - 26:
        road.to(min(9.0, length - 26 - road.x + 1), road.y * 0.7 + rng.uniform(-0.5, 0.5), spot=True)
    # The run-out: a gentle lead-in, flat to the finish and 25 beyond it.
    road.to(14, road.y * 0.5, spot=True)
    finish = r2(road.x + 12)
    road.to(12, road.y)
    road.to(25, road.y)
    return chapter, idea, look, road, finish, rng


def smooth(control, samples=8):
    """The line the engine draws through control points: Hermite pieces with tangents
    dy/dx through the neighbours, `samples` pieces between each pair."""
    n = len(control)
    if n < 3:
        return [tuple(p) for p in control]
    tangents = []
    for i in range(n):
        a, b = control[max(0, i - 1)], control[min(n - 1, i + 1)]
        dx = b[0] - a[0]
        tangents.append(((b[0] - a[0]) / dx, (b[1] - a[1]) / dx) if dx > 0 else (1.0, 0.0))
    out = []
    for i in range(n - 1):
        p0, p1 = control[i], control[i + 1]
        h = p1[0] - p0[0]
        for k in range(samples):
            t = k / samples
            h00, h10, h01, h11 = 2 * t**3 - 3 * t**2 + 1, t**3 - 2 * t**2 + t, -2 * t**3 + 3 * t**2, t**3 - t**2
            out.append(tuple(p0[j] * h00 + tangents[i][j] * h10 * h + p1[j] * h01 + tangents[i + 1][j] * h11 * h
                             for j in range(2)))
    out.append(tuple(control[-1]))
    return out


class Heights:
    def __init__(self, pieces):
        self.lines = [smooth(p) for p in pieces]

    def at(self, x):
        """The road's top at x, or None over a gap."""
        best = None
        for line in self.lines:
            if x < line[0][0] or x > line[-1][0]:
                continue
            for a, b in zip(line, line[1:]):
                if a[0] <= x <= b[0]:
                    t = (x - a[0]) / (b[0] - a[0]) if b[0] > a[0] else 0
                    y = a[1] + (b[1] - a[1]) * t
                    best = y if best is None else max(best, y)
                    break
        return best

    def flat(self, x, half=1.2, tolerance=0.35):
        """Whether the road is there and nearly level around x."""
        ys = [self.at(x + d) for d in (-half, 0, half)]
        return None not in ys and max(ys) - min(ys) < tolerance


def portal_pair(objects, k, x_in, y_in, x_out, y_out):
    def portal(name, other, x, y, sprite):
        return {"name": name, "transform": {"position": [r2(x), r2(y), 0]}, "components": [
            {"type": "Engine.BoxCollider2D", "isTrigger": True, "size": [1.2, 2.6], "offset": [0, 1.3]},
            {"type": "Engine.SpriteRenderer", "sprite": "Sprites/Props/" + sprite, "sortingOrder": 6},
            {"type": "GameCode.Portal", "_ower": other}]}
    a, b = "Portal_In_%d" % k, "Portal_Out_%d" % k
    objects.append(portal(a, b, x_in, y_in, "Portal_In"))
    objects.append(portal(b, a, x_out, y_out + 1.2, "Portal_Out"))


def ground_object(name, points, look, sorting, pit=False):
    return {
        "name": name, "tag": "Ground", "layer": "Ground",
        "components": [
            {"type": "Engine.EdgeCollider2D", "sharedMaterial": "PhysicsMaterial/Levels/Road"},
            {"type": "Engine.GroundShape", "controlPoints": points,
             "depth": 8 if pit else 14,
             "fillColor": look["pit"] if pit else look["fill"],
             "fillColorBottom": look["bottom"] if not pit else look["pit"],
             "edgeColor": look["fill"] if pit else look["edge"],
             "edgeWidth": 0.2 if pit else 0.35, "sortingOrder": -1 if pit else 0},
        ],
    }


def scene(n, table_row, boss_row, calibration):
    chapter, idea, look, road, finish, rng = build_level(n, table_row, boss_row, calibration)
    end_x = road.x
    finish_y = road.y
    objects = [
        {"name": "Level",
         "components": [{"type": "GameCode.LevelController", "_playerCarInitPos": "SpawnPoint",
                         "_terminus": "Terminus", "_levelMascotCount": table_row["LevelMaxMascotCount"]}],
         "children": [{"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [2.5, 1.5, -10]},
                       "components": [{"type": "Engine.Camera", "orthographicSize": 6,
                                       "backgroundColor": look["sky"]},
                                      {"type": "GameCode.CameraController", "_offect": [2.5, 1.5, 0],
                                       "_minZoomSize": 6},
                                      {"type": "GameCode.GroundController"}]}]},
        {"name": "SpawnPoint", "transform": {"position": [0, 0.9, 0]}},
    ]
    if look["strips"]:
        # The mountain row scrolls behind the scenery as a child of the camera.
        objects[0]["children"][0]["children"] = [{"template": "Prefabs/Props/BgStrips", "name": "BgStrips"}]
    for i, piece in enumerate(road.pieces):
        objects.append(ground_object("Ground_%d" % (i + 1), piece, look, 0))
    for i, pit in enumerate(road.pits):
        objects.append(ground_object("Pit_%d" % (i + 1), pit, look, -1, pit=True))
    objects += [
        {"template": "Prefabs/Level/Terminus", "name": "Terminus", "transform": {"position": [finish, r2(finish_y), 0]}},
        {"template": "Prefabs/Level/Wall", "name": "Wall_Start", "transform": {"position": [-18.5, 0, 0]}},
        {"template": "Prefabs/Level/Wall", "name": "Wall_End", "transform": {"position": [r2(end_x - 1.5), 0, 0]}},
    ]
    heights = Heights(road.pieces)

    def road_level(x):
        # The road's mean height around x, over gaps and past both ends too.
        ys = [heights.at(x + d) for d in range(-24, 25, 4)]
        ys = [y for y in ys if y is not None]
        if ys:
            return sum(ys) / len(ys)
        return 0.0 if x < 0 else road.y

    # Far ridges: two layers of the chapter's colours, lower and nearer first drawn last.
    # They rise and sink with the road, so a road that has sunk low is not walled in by them.
    for layer, colour in enumerate(look["ridges"]):
        pts, x = [], -30.0
        base = 1.5 - layer * 1.2
        amp = 2.5 if layer == 0 else 1.6
        while x < end_x + 20:
            pts.append([r2(x), r2(road_level(x) + base + rng.uniform(-amp, amp))])
            x += rng.uniform(14, 24)
        pts.append([r2(x), r2(road_level(x) + base)])
        objects.append({"name": "Backdrop" if layer == 0 else "Backdrop_%d" % (layer + 1), "components": [
            {"type": "Engine.GroundShape", "controlPoints": pts, "depth": 30, "fillColor": colour,
             "fillColorBottom": colour, "edgeColor": colour, "edgeWidth": 0, "sortingOrder": -14 + layer}]})
    if look["sun"]:
        objects.append({"template": "Prefabs/Scenery/Sun", "name": "Sun", "transform": {"position": [10, 6.5, 0]}})
    clouds = max(1, int(look["clouds"] * end_x / 100))
    for i in range(clouds):
        sc = r2(rng.uniform(0.9, 1.45))
        cx = -15 + i * (end_x + 15) / clouds + rng.uniform(-4, 4)
        objects.append({"template": "Prefabs/Scenery/Cloud", "name": "Cloud_%d" % i,
                        "transform": {"position": [r2(cx), r2(road_level(cx) + rng.uniform(4.6, 7.4)), 0],
                                      "scale": [sc, sc, 1]}})
    named = {}

    def place(template, x, y, scale=None):
        kind = template.rsplit("/", 1)[1]
        named[kind] = named.get(kind, 0) + 1
        entry = {"template": template, "name": "%s_%d" % (kind, named[kind]),
                 "transform": {"position": [r2(x), r2(y), 0]}}
        if scale:
            entry["transform"]["scale"] = [scale, scale, 1]
        objects.append(entry)

    # Props of the level's idea, standing on the road (a spike hangs its height above it).
    taken = []
    for template, x, dy in road.props:
        ground = heights.at(x)
        if ground is None:
            ground = heights.at(x - 2) or road.y
        taken.append(x)
        if template == "Portal":
            portal_pair(objects, len([t for t in taken if t]) , x, ground, x + 14, heights.at(x + 14))
            taken.append(x + 14)
            continue
        lift = 0.6 if template.endswith("Crate") else 0.0
        place(template, x, ground + dy + lift)
    if boss_row:
        objects.append({"template": MONSTER, "name": "Boss", "transform": {"position": [-10, 1.1, 0]}})

    # Mascots hover at the car's height on level stretches, spread over the road.
    count = table_row["LevelMaxMascotCount"]
    candidates = [x for x in range(12, int(finish) - 8, 2)
                  if heights.flat(x) and all(abs(x - t) > 6 for t in taken)]
    kinds = MASCOTS[chapter]
    chosen = []
    for i in range(count):
        if not candidates:
            break
        want = 12 + (finish - 24) * (i + 0.5) / count
        x = min(candidates, key=lambda c: abs(c - want))
        candidates = [c for c in candidates if abs(c - x) > 8]
        chosen.append(x)
    for i, x in enumerate(sorted(chosen)):
        place("Prefabs/Mascot/" + kinds[i % len(kinds)], x, heights.at(x) + 1.15)

    # Coin rows between the mascots, at the car's height.
    for x0 in range(30, int(finish) - 10, 28 + 4 * chapter):
        x0 += rng.randint(-4, 4)
        if all(heights.flat(x0 + 1.2 * k) for k in range(4)) and all(abs(x0 - c) > 5 for c in chosen + taken):
            for k in range(4):
                place("Prefabs/Props/Coin", x0 + 1.2 * k, heights.at(x0 + 1.2 * k) + 0.9)

    # Scenery along the road's level stretches, never on a prop or the finish flag.
    names = [name for name, weight in look["scenery"] for _ in range(weight)]
    x = rng.uniform(3, 8)
    while x < end_x - 4:
        if heights.flat(x, 0.8, 0.5) and abs(x - finish) > 4 and all(abs(x - t) > 3 for t in taken):
            place("Prefabs/Scenery/" + rng.choice(names), x, heights.at(x) + 0.1)
        x += rng.uniform(6, 14)
    return {"objects": objects}, idea, finish


def dump(doc):
    text = json.dumps(doc, indent=2, ensure_ascii=False)
    # Number lists on one line, as the hand-made levels write them.
    def squash(m):
        return re.sub(r"\s+", " ", m.group(0)).replace("[ ", "[").replace(" ]", "]")
    text = re.sub(r"\[\s*-?[\d.]+(?:,\s*-?[\d.]+)*\s*\]", squash, text)
    for _ in range(2):
        text = re.sub(r"\[\s*(\[[^\[\]]*\](?:,\s*\[[^\[\]]*\])*)\s*\]",
                      lambda m: "[" + re.sub(r"\],\s*\[", "], [", m.group(1)) + "]", text)
    return text + "\n"


def calibrate(report_path, levels):
    """Scales each level towards its target time and eases the ones that hurt too much."""
    calibration = load_calibration()
    rows = re.findall(r"^\| (\d+) \| (Level_\d+) \| \d+ \| (\w+) \| ([\d.]+|-) \| [\d-]+ \| (\d+|-)%?",
                      open(report_path).read(), re.M)
    measured = {name: (result, float(t) if t != "-" else None, int(hp) if hp != "-" else None)
                for _, name, result, t, hp in rows}
    for row in levels:
        n = row["LevelID"] + 1
        name = row["LevelName"]
        if n < 11 or name not in measured:
            continue
        result, t, hp = measured[name]
        cal = calibration.setdefault(name, {"scale": 1.0, "ease": 0.0})
        if result == "success" and t:
            goal = target_time((n - 1) // 10 + 1, (n - 1) % 10)
            cal["scale"] = round(min(1.8, max(0.5, cal["scale"] * goal / t)), 3)
        if result != "success" or (hp is not None and hp < 50):
            cal["ease"] = round(min(0.9, cal["ease"] + 0.15), 2)
    with open(CALIBRATION, "w") as f:
        f.write(json.dumps(calibration, indent=1, sort_keys=True) + "\n")
    print("calibration of %d levels in %s" % (len(calibration), CALIBRATION))


def main():
    check = "--check" in sys.argv[1:]
    levels = json.load(open(os.path.join(CONFIG, "LevelConfig.json")))["LevelInfos"]
    if "--calibrate" in sys.argv[1:]:
        calibrate(sys.argv[sys.argv.index("--calibrate") + 1], levels)
        return 0
    calibration = load_calibration()
    bosses = {b["bossLvName"]: b for b in json.load(open(os.path.join(CONFIG, "BossConfig.json")))["BossLevelCfg"]}
    differ = []
    for row in levels:
        n = row["LevelID"] + 1
        if n < 11:
            continue
        doc, idea, finish = scene(n, row, bosses.get(row["LevelName"]), calibration)
        text = dump(doc)
        path = os.path.join(LEVELS, row["LevelName"] + ".json")
        if check:
            old = open(path).read() if os.path.exists(path) else None
            if old != text:
                differ.append(row["LevelName"])
        else:
            with open(path, "w") as f:
                f.write(text)
            print("%s  chapter %d  %-10s finish at %6.1f" % (row["LevelName"], (n - 1) // 10 + 1, idea, finish))
    if check:
        if differ:
            print("differ from the generator: " + ", ".join(differ))
            return 1
        print("all generated levels match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
