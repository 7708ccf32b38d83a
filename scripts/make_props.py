#!/usr/bin/env python3
"""Writes the level furniture of content/Templates that the levels wire
together: Door and Door Switch, Weight (a weight on its rope), Train and Cars
(background vehicles) and Fan (a turning prop). Colours follow
content/Art/README.md: props in flat shapes with a dark outline, scenery
(the vehicles) darker and less saturated than any character. Run again after
changing it; the output is plain, stable JSON."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

DEFAULT, WALL, ZONE = 0, 8, 12
OUTLINE = "#1a1a24"
PLAYER_ONLY_ZONE = ZONE  # zones meet only the hero


def write(path, data):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def look(kind, color, size=None, layer=1, order=5, outline=OUTLINE, width=0.03, **extra):
    c = {"type": "ShapeRenderer", "shape": kind, "color": color, "sortingLayer": layer, "orderInLayer": order}
    if size is not None:
        if kind == "Circle":
            c["radius"] = size
        else:
            c["size"] = list(size)
    if outline:
        c.update({"outlineColor": outline, "outlineWidth": width})
    c.update(extra)
    return c


def node(name, pos=(0, 0), components=(), children=(), **extra):
    n = {"name": name, "position": [pos[0], pos[1], 0]}
    n.update(extra)
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def sound(name, clip, loop=False, volume=1.0, play_on_awake=False):
    c = {"type": "AudioSource", "clip": "sounds/" + clip, "outputGroup": "Sfx"}
    if loop:
        c["loop"] = True
    if volume != 1.0:
        c["volume"] = volume
    if play_on_awake:
        c["playOnAwake"] = True
    return node(name, components=[c])


def dust(name, pos, color, count=18, active=False):
    return node(name, pos, [{
        "type": "ParticleSystem", "playOnAwake": True, "duration": 0.4, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": count}], "startLifetime": [0.35, 0.7], "startSpeed": [1.5, 4],
        "startSize": [0.12, 0.28], "startColor": color, "gravityModifier": 0.3, "sortingLayer": 2}], active=active)


def track(target, prop, keys):
    return {"target": target, "property": prop, "keys": [list(k) for k in keys]}


# ---- door and switch ----------------------------------------------------------------

DOOR_HEIGHT = 3.0
DOOR_WIDTH = 0.5
SLATS = 4
SLAT = DOOR_HEIGHT / SLATS
HOUSING_Y = DOOR_HEIGHT + 0.2
ROLL_SPEED = 6.0  # units per second the shutter rolls up


def door():
    """A roller shutter: four slats on the wall layer (the web stops there),
    rolled up into the housing above by the opening clip, each vanishing as it
    gets there. The clip's first event rings the door's sound through the
    door's GenericEventTrigger; its dust puffs at the sill."""
    slats, tracks = [], []
    end = 0.0
    for i in range(SLATS):
        y = DOOR_HEIGHT - SLAT * (i + 0.5)
        name = "Slat %d" % (i + 1)
        slats.append(node(name, (0, y), [
            {"type": "BoxCollider", "size": [DOOR_WIDTH, SLAT, 1]},
            look("Rectangle", "#6d7887" if i % 2 else "#7d8898", (DOOR_WIDTH, SLAT), layer=1, order=3)],
            [node("Rib", (0, SLAT * 0.35), [look("Rectangle", "#4b5563", (DOOR_WIDTH * 0.9, 0.06), order=4,
                                                    outline=None)])], layer=WALL))
        reach = (HOUSING_Y - y) / ROLL_SPEED
        end = max(end, reach)
        tracks.append(track(name, "position.y", [(0, y), (reach, HOUSING_Y)]))
        tracks.append(track(name, "active", [(0, 1), (reach, 0)]))
    tracks.append(track("Dust", "active", [(0, 1)]))
    clip = {"name": "open", "length": round(end + 0.05, 3), "tracks": tracks,
            "events": [{"time": 0.01, "function": "TriggerEvent"}]}
    write("Templates/Door", {
        "name": "Door",
        "components": [
            {"type": "Door", "openDoorAnimation": ""},
            {"type": "Animation", "clips": [clip], "clip": "open", "playAutomatically": False},
            {"type": "GenericEventTrigger",
             "OnEventTrigger": [{"target": "Open Sound", "component": "AudioSource", "method": "Play"}]},
        ],
        "children": slats + [
            node("Housing", (0, HOUSING_Y), [look("Rectangle", "#3b4250", (DOOR_WIDTH + 0.3, 0.5), order=6)],
                 [node("Lamp", (0, 0), [look("Circle", "#f4b41a", 0.09, order=7)])]),
            node("Sill", (0, 0.04), [look("Rectangle", "#2b313a", (DOOR_WIDTH + 0.3, 0.08), order=6)]),
            dust("Dust", (0, 0.1), "#9aa3ad"),
            sound("Open Sound", "sfx_door"),
        ]})


def door_switch():
    """A plate on the wall with a lever and a red lamp, and the trigger zone the
    hero touches. Its EventTrigger3D calls nothing until a level wires it to
    its door (Door.OnInteractWithSwitch)."""
    write("Templates/Door Switch", {
        "name": "Door Switch",
        "layer": PLAYER_ONLY_ZONE,
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.9], "size": [1.2, 1.8, 1]},
            {"type": "EventTrigger3D"},
        ],
        "children": [
            node("Plate", (0, 1.0), [look("Rectangle", "#3b4250", (0.7, 0.95), order=2, width=0.04)], [
                node("Lever", (0.1, 0.05), [look("Rectangle", "#d8a93c", (0.12, 0.55), order=3)], rotation=[0, 0, 20]),
                node("Knob", (0.2, 0.3), [look("Circle", "#f4b41a", 0.1, order=4)]),
                node("Lamp", (-0.18, 0.3), [look("Circle", "#e0473c", 0.09, order=4)]),
            ]),
        ]})


# ---- weight on its rope ---------------------------------------------------------------

ROPE = 2.5       # from the anchor (the template's origin, under a ceiling) to the weight
WEIGHT = 1.0     # the weight's side


def weight():
    """The root is the rope's anchor. The rope hangs ROPE units down to the
    weight; its trigger zone drops the weight (Weight.OnTrapTriggered). The
    root's animator is the rope's: on "play" (the weight landed) the rope
    springs back up, the weight's dust puffs and its slam rings through the
    root's GenericEventTrigger."""
    controller = {
        "parameters": [{"name": "play", "type": "trigger"}],
        "defaultState": "Hang",
        "states": [
            {"name": "Hang"},
            {"name": "Recoil", "clip": {"length": 0.35, "tracks": [
                track("Rope", "scale.y", [(0, 1), (0.2, 0.12), (0.35, 0.2)]),
                track("Weight/Dust", "active", [(0, 1)])],
                "events": [{"time": 0.01, "function": "TriggerEvent"}]}},
        ],
        "transitions": [{"anyState": True, "to": "Recoil", "trigger": "play"}],
    }
    write("Templates/Weight", {
        "name": "Weight",
        "components": [
            {"type": "Animator", "controller": controller},
            {"type": "GenericEventTrigger",
             "OnEventTrigger": [{"target": "Weight/Slam Sound", "component": "AudioSource", "method": "Play"}]},
        ],
        "children": [
            node("Hook", (0, 0), [look("Rectangle", "#4b5563", (0.4, 0.16), order=3)]),
            node("Rope", (0, 0), children=[
                node("Strand", (0, -ROPE / 2), [look("Rectangle", "#c9b27a", (0.08, ROPE), order=2, width=0.02)]),
                node("Trigger Zone", (0, -ROPE / 2), [
                    {"type": "BoxCollider", "isTrigger": True, "size": [0.6, ROPE - 0.2, 1]},
                    {"type": "EventTrigger3D", "OnEnter": [
                        {"target": "Weight", "component": "Weight", "method": "OnTrapTriggered"}]},
                ], layer=PLAYER_ONLY_ZONE),
            ]),
            node("Weight", (0, -ROPE - WEIGHT / 2), [
                {"type": "Weight", "_rigidbody": "Weight", "_collider": "Weight", "ropeAnimator": "",
                 "ropeTearSfx": "Tear Sound", "ropeTrigger": "Rope/Trigger Zone"},
                {"type": "Rigidbody", "mass": 20, "isKinematic": True,
                 "constraints": ["FreezeRotation", "FreezePositionZ"]},
                {"type": "BoxCollider", "isTrigger": True, "size": [WEIGHT * 0.9, WEIGHT, 1]},
                look("Polygon", "#3a3f4a", points=[[-0.5, -0.5], [0.5, -0.5], [0.34, 0.42], [-0.34, 0.42]], order=4,
                     width=0.04),
            ], [
                node("Ring", (0, 0.5), [look("Circle", "#5a6170", 0.12, order=3)]),
                node("Band", (0, -0.1), [look("Rectangle", "#d8a93c", (0.86, 0.16), order=5, outline=None)]),
                node("Shine", (-0.2, 0.2), [look("Rectangle", "#6b7282", (0.08, 0.3), order=5, outline=None)]),
                dust("Dust", (0, -0.5), "#8a9a7b", count=24),
                sound("Slam Sound", "sfx_weight"),
            ], layer=DEFAULT),
            sound("Tear Sound", "sfx_rope_tear"),
        ]})


# ---- background vehicles ----------------------------------------------------------------

TRAIN_LAYER = -6  # behind the cars (-5), in front of the backdrop (-10)

def wheel(name, pos, radius, color, rim, layer=-5):
    # Turns with SpinAround about its own z axis: rolling to the right is clockwise.
    # A light rim and spokes keep it from reading as a bomb.
    return node(name, pos, [look("Circle", color, radius, layer=layer, order=3, outline=rim, width=0.06),
                            {"type": "SpinAround", "axis": "z", "speed": -400}],
                [node("Spoke %d" % (k + 1), (0, 0), [look("Rectangle", rim, (radius * 1.8, 0.06), layer=layer, order=4,
                                                          outline=None)], rotation=[0, 0, 60 * k]) for k in range(3)])


def leave_controller(distance, seconds, idle_bob):
    """Idle: the body rocks a little on its springs; "End": it drives off by
    `distance` and hides."""
    return {
        "parameters": [{"name": "End", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": {"length": 0.6, "loop": True, "tracks": [
                track("Body", "position.y", [(0, 0), (0.3, idle_bob), (0.6, 0)])]}},
            {"name": "Leave", "clip": {"length": seconds, "tracks": [
                track("Body", "position.x", [(0, 0), (seconds * 0.4, distance * 0.2), (seconds, distance)]),
                track("Body", "active", [(0, 1), (seconds, 0)])]}},
        ],
        "transitions": [{"anyState": True, "to": "Leave", "trigger": "End"}],
    }


def train():
    """A locomotive and two wagons waiting behind the level, rumbling; when play
    starts they pull away to the right."""
    body, x = [], -6.0
    for i, (length, color) in enumerate([(4.2, "#5a3a48"), (3.6, "#4e3440"), (3.6, "#4e3440")]):
        cx = x + length / 2
        parts = [node("Shell", (0, 1.1), [look("Rectangle", color, (length, 1.7), layer=TRAIN_LAYER, order=1,
                                                outline="#120a0c", width=0.05)]),
                 node("Roof", (0, 2.0), [look("Rectangle", "#3a2530", (length - 0.2, 0.2), layer=TRAIN_LAYER, order=2,
                                               outline=None)]),
                 node("Stripe", (0, 0.55), [look("Rectangle", "#d8a93c", (length, 0.1), layer=TRAIN_LAYER, order=2,
                                                  outline=None)])]
        for w in range(int(length // 1.2)):
            wx = -length / 2 + 0.6 + w * 1.2
            parts.append(node("Window %d" % (w + 1), (wx, 1.35),
                              [look("Rectangle", "#a8834c", (0.7, 0.5), layer=TRAIN_LAYER, order=2, outline="#120a0c")]))
        parts += [wheel("Wheel Front", (length / 2 - 0.7, 0.3), 0.3, "#4a3340", "#a08a94", TRAIN_LAYER),
                  wheel("Wheel Back", (-length / 2 + 0.7, 0.3), 0.3, "#4a3340", "#a08a94", TRAIN_LAYER)]
        if i == 0:
            parts.append(node("Lamp", (length / 2 - 0.05, 0.9), [look("Circle", "#ffc86b", 0.12, layer=TRAIN_LAYER, order=3)]))
        body.append(node("Car %d" % (i + 1) if i else "Locomotive", (cx, 0), children=parts))
        x += length + 0.2
    write("Templates/Train", {
        "name": "Train",
        "components": [
            {"type": "Train", "animator": "", "sfx": "Rumble"},
            {"type": "Animator", "controller": leave_controller(24, 1.6, 0.03)},
        ],
        "children": [
            node("Rails", (0, 0), [look("Rectangle", "#2b1c24", (16, 0.08), layer=TRAIN_LAYER, order=0, outline=None)]),
            node("Body", (0, 0), children=body),
            sound("Rumble", "sfx_train", loop=True, volume=0.4, play_on_awake=True),
        ]})


def cars():
    """Two cars idling at the kerb behind the level, engines humming; when play
    starts they drive off to the left."""
    body = []
    for i, (cx, color) in enumerate([(-2.6, "#4a4f7a"), (2.4, "#5a3d57")]):
        body.append(node("Car %d" % (i + 1), (cx, 0), children=[
            node("Shell", (0, 0.55), [look("Rectangle", color, (2.6, 0.6), layer=-5, order=1, outline="#10122a",
                                           width=0.05)]),
            node("Cabin", (-0.1, 1.0), [look("Polygon", color, layer=-5, order=1, outline="#10122a", width=0.05,
                                             points=[[-0.8, -0.2], [0.9, -0.2], [0.6, 0.3], [-0.5, 0.3]])]),
            node("Window", (-0.1, 1.02), [look("Rectangle", "#8f93b8", (1.0, 0.3), layer=-5, order=2,
                                               outline=None)]),
            node("Headlight", (-1.28, 0.6), [look("Circle", "#ffc86b", 0.1, layer=-5, order=3)]),
            wheel("Wheel Front", (-0.8, 0.25), 0.25, "#2a2c48", "#8f93b8"),
            wheel("Wheel Back", (0.8, 0.25), 0.25, "#2a2c48", "#8f93b8"),
        ]))
    write("Templates/Cars", {
        "name": "Cars",
        "components": [
            {"type": "Cars", "animator": "", "sfx": "Engines"},
            {"type": "Animator", "controller": leave_controller(-20, 1.4, 0.02)},
        ],
        "children": [node("Body", (0, 0), children=body),
                     sound("Engines", "sfx_cars", loop=True, volume=0.35, play_on_awake=True)]})


# ---- a turning prop -----------------------------------------------------------------------

def fan():
    """A ceiling fan: four blades turning about the hub (SpinAround on z)."""
    blades = [node("Blade %d" % (k + 1), (0, 0), [look("Rectangle", "#5a6170", (1.3, 0.16), layer=0, order=-2,
                                                        outline="#141414", width=0.02)], rotation=[0, 0, 45 * k])
              for k in range(4)]
    write("Templates/Fan", {
        "name": "Fan",
        "children": [
            node("Mount", (0, 0.3), [look("Rectangle", "#3b4250", (0.12, 0.6), layer=0, order=-3, outline=None)]),
            node("Rotor", (0, 0), [{"type": "SpinAround", "axis": "z", "speed": 240}], blades + [
                node("Hub", (0, 0), [look("Circle", "#d8a93c", 0.12, layer=0, order=-1)])]),
        ]})


if __name__ == "__main__":
    door()
    door_switch()
    weight()
    train()
    cars()
    fan()
