#!/usr/bin/env python3
"""Writes the enemy content in content/: the five enemy kinds as templates
(Templates/Enemy for the unarmed one, Templates/Enemies/<kind>), their weapons
(Templates/Weapons/<weapon>), the barrel (Templates/Barrel), the profiles
(Enemies/Profiles/<kind>), and the clips and state machines (Animations/Enemy,
Animations/Weapons). Colours and shapes of each kind are in KINDS below.
Run again after changing it; the output is plain, stable JSON."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

WALL, ENEMY, PLAYER, HOOKABLE, ZONE, WEAPON = 8, 9, 10, 11, 12, 13
OUTLINE = "#1a1a24"


def write(path, data):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def shape(name, kind, color, pos=(0, 0), order=5, outline=True, **extra):
    c = {"type": "ShapeRenderer", "shape": kind, "color": color, "sortingLayer": 1, "orderInLayer": order}
    if outline:
        c.update({"outlineColor": OUTLINE, "outlineWidth": 0.02})
    c.update(extra)
    return {"name": name, "position": list(pos), "components": [c]}


# ---- the figure: 11 rag-doll parts like the hero's ----------------------------------

PARTS = ["Hips", "Hips/Spine", "Hips/Spine/Head", "Hips/Spine/LeftArm", "Hips/Spine/LeftArm/LeftForeArm",
         "Hips/Spine/RightArm", "Hips/Spine/RightArm/RightForeArm", "Hips/LeftUpLeg", "Hips/LeftUpLeg/LeftLeg",
         "Hips/RightUpLeg", "Hips/RightUpLeg/RightLeg"]


def body(collider, joint_to=None, limits=None):
    joint_to = "Model/Figure/" + joint_to if joint_to else joint_to
    comps = [{"type": "Rigidbody", "mass": 1, "isKinematic": True, "constraints": "FreezePositionZ",
              "collisionDetectionMode": "Continuous"}, collider]
    if joint_to is not None:
        comps.append({"type": "HingeJoint", "connectedBody": joint_to, "useLimits": True,
                      "limits": {"min": limits[0], "max": limits[1]}})
    return comps


def capsule(cy, r, h, direction=1):
    return {"type": "CapsuleCollider", "center": [0, cy], "radius": r, "height": h, "direction": direction}


def figure(k):
    """The bones and looks of one kind, rooted at the hips."""
    main, dark, skin, bulk = k["main"], k["dark"], k["skin"], k.get("bulk", 1.0)
    tw = 0.36 * bulk

    def limb(name, path, pos, length, width, color, joint_to, limits, children=()):
        return {"name": name, "layer": ENEMY, "position": list(pos),
                "components": body(capsule(-length / 2, width / 2, length + width), joint_to, limits),
                "children": [shape(name + " Shape", "Capsule", color, (0, -length / 2), 6,
                                   size=[width, length + width])] + list(children)}

    hand = lambda name: {"name": name, "position": [0, -0.28], "children": [
        shape(name + " Shape", "Circle", dark, (0, -0.03), 7, radius=0.07)]}
    foot = lambda name, dx: {"name": name, "position": [0, -0.4], "children": [
        shape(name + " Shape", "Circle", dark, (dx, -0.03), 6, radius=0.075)]}
    # Arms and legs: the far side drawn behind the body.
    left_arm = limb("LeftArm", "", (-0.16 * bulk, 0.43), 0.3, 0.12, dark, "Hips/Spine", (-180, 180), [
        limb("LeftForeArm", "", (0, -0.3), 0.28, 0.11, dark, "Hips/Spine/LeftArm", (-5, 150), [hand("LeftHand")])])
    right_arm = limb("RightArm", "", (0.16 * bulk, 0.43), 0.3, 0.12, main, "Hips/Spine", (-180, 180), [
        limb("RightForeArm", "", (0, -0.3), 0.28, 0.11, main, "Hips/Spine/RightArm", (-150, 5), [hand("RightHand")])])
    head_children = [shape("Head Shape", "Circle", skin, (0, 0.16), 8, radius=0.17)]
    head_children += k["head"](main, dark, skin)
    head = {"name": "Head", "layer": ENEMY, "position": [0, 0.54],
            "components": body({"type": "CircleCollider", "center": [0, 0.16], "radius": 0.16}, "Hips/Spine", (-50, 50)),
            "children": head_children}
    spine = {"name": "Spine", "layer": ENEMY, "position": [0, 0.06],
             "components": body(capsule(0.25, tw / 2, 0.56), "Hips", (-40, 40)),
             "children": [shape("Torso Shape", "Capsule", main, (0, 0.25), 7, size=[tw, 0.58])]
             + k["torso"](main, dark, skin) + [head, left_arm, right_arm]}
    legs = [limb("LeftUpLeg", "", (-0.09, -0.02), 0.4, 0.13, dark, "Hips", (-120, 120), [
                limb("LeftLeg", "", (0, -0.4), 0.4, 0.12, dark, "Hips/LeftUpLeg", (-5, 150), [foot("LeftFoot", 0.05)])]),
            limb("RightUpLeg", "", (0.09, -0.02), 0.4, 0.13, dark, "Hips", (-120, 120), [
                limb("RightLeg", "", (0, -0.4), 0.4, 0.12, dark, "Hips/RightUpLeg", (-150, 5), [foot("RightFoot", 0.05)])])]
    # Draw order: far limbs behind the torso.
    for leg in legs[:1]:
        leg["children"][0]["components"][0]["orderInLayer"] = 4
    left_arm["children"][0]["components"][0]["orderInLayer"] = 3
    left_arm["children"][1]["children"][0]["components"][0]["orderInLayer"] = 3
    return {"name": "Hips", "layer": ENEMY, "position": [0, 0.86],
            "components": body({"type": "CapsuleCollider", "center": [0, -0.02], "radius": 0.13, "height": 0.36,
                                "direction": 0}),
            "children": [shape("Belt", "Rectangle", dark, (0, 0.02), 8, size=[0.36 * bulk, 0.1])] + legs + [spine]}


def eye(main, dark, skin):
    # One eye on the side the enemy faces (+x): a glance tells where it looks.
    return [shape("Eye", "Circle", "#ffffff", (0.08, 0.18), 9, outline=False, radius=0.04),
            shape("Pupil", "Circle", "#111111", (0.095, 0.18), 10, outline=False, radius=0.02)]


def helmet_crest(main, dark, skin):
    return eye(main, dark, skin) + [
        shape("Helmet", "Polygon", dark, (0, 0), 9, points=[[-0.18, 0.2], [0.18, 0.2], [0.15, 0.34], [-0.15, 0.34]]),
        shape("Crest", "Polygon", "#f0c419", (0, 0), 10, points=[[-0.16, 0.33], [0.06, 0.33], [-0.08, 0.5]])]


def visor(main, dark, skin):
    return [shape("Visor", "Rectangle", dark, (0.02, 0.2), 9, size=[0.36, 0.1]),
            shape("Slit", "Rectangle", "#8ee6ff", (0.08, 0.2), 10, outline=False, size=[0.14, 0.03]),
            shape("Dome", "Polygon", dark, (0, 0), 9, points=[[-0.18, 0.24], [0.18, 0.24], [0.0, 0.36]])]


def bandana(main, dark, skin):
    return eye(main, dark, skin) + [
        shape("Bandana", "Rectangle", "#d94f2b", (0, 0.27), 9, size=[0.36, 0.08]),
        shape("Knot", "Polygon", "#d94f2b", (0, 0), 9, points=[[-0.17, 0.27], [-0.3, 0.33], [-0.28, 0.2]])]


def hood(main, dark, skin):
    return [shape("Hood", "Circle", dark, (0, 0.17), 9, radius=0.19),
            shape("Face", "Circle", skin, (0.05, 0.15), 10, radius=0.11),
            shape("Goggle", "Circle", "#ffd23f", (0.1, 0.18), 11, radius=0.045)]


def plain_head(main, dark, skin):
    return eye(main, dark, skin) + [shape("Patch", "Circle", dark, (-0.06, 0.28), 9, outline=False, radius=0.05)]


def stripes(color):
    return lambda main, dark, skin: [shape("Stripe", "Rectangle", color, (0, 0.33), 8, outline=False, size=[0.3, 0.06])]


def pauldron(main, dark, skin):
    return [shape("Pauldron", "Circle", "#9fb3c8", (0.15, 0.5), 9, radius=0.11)]


def sash(main, dark, skin):
    return [shape("Sash", "Polygon", "#d94f2b", (0, 0), 8, outline=False,
                  points=[[-0.17, 0.5], [-0.1, 0.55], [0.17, 0.05], [0.1, 0.0]])]


def bandolier(main, dark, skin):
    return [shape("Strap", "Polygon", "#3b2a1a", (0, 0), 8, outline=False,
                  points=[[0.17, 0.5], [0.1, 0.55], [-0.17, 0.05], [-0.1, 0.0]])] + [
        shape("Shell %d" % i, "Circle", "#222222", (0.1 - 0.09 * i, 0.42 - 0.13 * i), 9, radius=0.035) for i in range(3)]


KINDS = {
    # name: looks, weapon, profile
    "Unarmed": dict(main="#8a9a7b", dark="#5a6650", skin="#e0c4a8", head=plain_head, torso=stripes("#c9d1b8"),
                    weapon=None, type="Unarmed", blend=(0, 0, 0), attackDelay=3.5, zone=(3.6, 3.0)),
    "Sword": dict(main="#b5472e", dark="#5e2417", skin="#e6b89c", head=helmet_crest, torso=sash,
                  weapon="Sword", type="Melee", blend=(0, 0, 0), attackDelay=3.5, zone=(3.6, 3.0)),
    "Shield": dict(main="#4a6b8a", dark="#243649", skin="#d9b08c", head=visor, torso=pauldron, bulk=1.25,
                   weapon="Shield", type="ShieldBearer", blend=(1, 0, 0.5), attackDelay=3.5, zone=(3.6, 3.0),
                   hand="LeftHand"),
    "Axe": dict(main="#3d7a3a", dark="#1f3f1d", skin="#c99a6e", head=bandana, torso=stripes("#8fbf5a"),
                weapon="Axe", type="AxeThrower", blend=(0, 0, 1), attackDelay=3.5, zone=(11, 9), respawn=True),
    "Bomber": dict(main="#5b3a7a", dark="#2a1a3a", skin="#e0b89a", head=hood, torso=bandolier,
                   weapon="Bomb", type="Bomber", blend=(1, 0, 1), attackDelay=4.0, zone=(11, 9), respawn=True),
}


def zone(name, size, center_y, prefix):
    calls = lambda m: [{"target": "", "component": "Enemy", "method": prefix + m}]
    return {"name": name, "layer": ZONE, "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, center_y], "size": [size[0], size[1], 1]},
        {"type": "EventTrigger3D", "OnEnter": calls("Enter"), "OnStay": calls("Update"), "OnExit": calls("Exit")}]}


def alert_sign():
    return {"name": "Alert Sign", "active": False, "position": [0, 2.35, 0], "children": [
        shape("Badge", "Circle", "#ffd23f", (0, 0), 20, radius=0.26),
        shape("Bar", "Rectangle", "#b3261e", (0, 0.05), 21, outline=False, size=[0.08, 0.26]),
        shape("Dot", "Circle", "#b3261e", (0, -0.13), 21, outline=False, radius=0.045)]}


def death_fx(color):
    return {"name": "Death Fx", "active": False, "position": [0, 1.0, 0], "components": [
        {"type": "ParticleSystem", "playOnAwake": True, "duration": 0.3, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 24}], "startLifetime": [0.4, 0.8], "startSpeed": [2, 6],
         "startSize": [0.15, 0.3], "startColor": color, "gravityModifier": 0.6, "sortingLayer": 2}]}


def enemy(name, k):
    hand = "Model/Figure/Hips/Spine/%s/%s/%s" % (("LeftArm", "LeftForeArm", "LeftHand") if k.get("hand") == "LeftHand"
                                                  else ("RightArm", "RightForeArm", "RightHand"))
    attack_zone, alert = k["zone"], (max(k["zone"][0] + 4, 11), max(k["zone"][1] + 3, 8))
    fields = {
        "type": "Enemy", "profile": "Enemies/Profiles/" + name, "animator": "Model", "groundCheck": "",
        "weaponTemplate": "Templates/Weapons/" + k["weapon"] if k["weapon"] else None,
        "weaponSpawnPos": hand, "weaponThrowPos": hand, "respawnAfterUse": bool(k.get("respawn")),
        "rootbone": "Model/Figure", "_rigidbody": "", "_collider": "",
        "parts": ["Model/Figure/" + p for p in PARTS], "triggers": ["Alert Zone", "Attack Zone"],
        "hitPointPosition": "Hit Point", "hitForceMagnitude": 25, "hitForceMode": "Impulse",
        "deathSound": "Death Sound", "deathPfx": "Death Fx", "alertSign": "Alert Sign", "attackDelay": k["attackDelay"],
    }
    return {
        "name": "Enemy" if name == "Unarmed" else name + " Enemy", "layer": ENEMY, "rotation": [0, 90, 0],
        "components": [
            fields,
            {"type": "Rigidbody", "mass": 1, "constraints": ["FreezeRotation", "FreezePositionZ"]},
            {"type": "CapsuleCollider", "center": [0, 0.9], "radius": 0.4, "height": 1.8},
            {"type": "GroundCheck", "radius": 0.25, "offset": [0, 0.05, 0], "layerMask": 1 << WALL},
        ],
        "children": [
            {"name": "Hit Point", "position": [0, 1.1, 0]},
            {"name": "Model", "components": [
                {"type": "EnemyAnimator", "animator": "Model"},
                {"type": "Animator", "controller": "Animations/Enemy/Controller"}],
             "children": [{"name": "Figure", "rotation": [0, -90, 0], "children": [figure(k)]}]},
            zone("Alert Zone", alert, 1.5, "OnAlert"),
            zone("Attack Zone", attack_zone, attack_zone[1] / 2 - 0.3, "OnAttack"),
            alert_sign(), death_fx(k["main"]),
            {"name": "Death Sound", "components": [{"type": "AudioSource", "clip": "sounds/sfx_enemy_death", "outputGroup": "Sfx"}]},
        ],
    }


# ---- weapons ------------------------------------------------------------------------

def held_body():
    return {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "constraints": "FreezePositionZ"}


def sword():
    return {"name": "Sword", "layer": WEAPON, "components": [
        {"type": "Sword", "_collider": "Blade"}, held_body()], "children": [
        {"name": "Blade", "layer": WEAPON, "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [0.14, 0.85, 1]},
            {"type": "ShapeRenderer", "shape": "Polygon", "color": "#dfe6ee", "sortingLayer": 1, "orderInLayer": 12,
             "outlineColor": OUTLINE, "outlineWidth": 0.02,
             "points": [[-0.05, 0.4], [0.05, 0.4], [0.05, -0.32], [0, -0.43], [-0.05, -0.32]]}]},
        shape("Guard", "Rectangle", "#f0c419", (0, -0.06), 13, size=[0.26, 0.05]),
        shape("Grip", "Rectangle", "#5e3b1e", (0, 0.03), 11, size=[0.05, 0.14])]}


def shield():
    # The board stands out in front of the bearer, so the web and the hero meet it before his body.
    return {"name": "Shield", "tag": "Shield", "layer": HOOKABLE, "components": [
        {"type": "Shield", "_collider": "Board", "pushDirection": "Push Direction", "pfx": "Board/Glow"}, held_body()],
        "children": [
            {"name": "Push Direction", "rotation": [0, 90, 0]},
            {"name": "Board", "tag": "Shield", "layer": HOOKABLE, "position": [0.5, -0.05, 0], "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [0.34, 1.0, 1]}],
             "children": [
                 {"name": "Glow", "children": [shape("Glow Shape", "Capsule", "#8ee6ff40", (0, 0), 10, outline=False,
                                                     size=[0.42, 1.12])]},
                 shape("Plate", "Capsule", "#9fb3c8", (0, 0), 14, size=[0.28, 0.95]),
                 shape("Boss", "Circle", "#f0c419", (0, 0.05), 15, radius=0.07)]},
            shape("Handle", "Rectangle", "#5e3b1e", (0.25, 0), 13, size=[0.5, 0.06])]}


def thrown(name, kind, extra, gfx, hint_color):
    comp = {"type": kind, "_collider": "", "throwSpeed": 11, "throwBackModifier": 1.6, "animator": "",
            "trail": "Trail", "gfx": "Gfx", "tutorial": "Hint", "OnThrowGfxLayer": "Thrown", "changeLayerOnThrow": ["Gfx"]}
    comp.update(extra)
    return {"name": name, "layer": WEAPON, "components": [
        comp, {"type": "Animator", "controller": "Animations/Weapons/Spin"}, held_body(),
        {"type": "CircleCollider", "isTrigger": True, "radius": 0.3}],
        "children": [
            {"name": "Gfx", "children": gfx},
            {"name": "Trail", "components": [{"type": "TrailRenderer", "emitting": False, "time": 0.2,
                                              "minVertexDistance": 0.1, "startWidth": 0.25, "endWidth": 0,
                                              "startColor": hint_color + "90", "endColor": hint_color + "00"}]},
            {"name": "Hint", "active": False, "children": [
                shape("Ring", "Circle", "#ffffff", (0, 0), 9, outline=True, filled=False, radius=0.5)]}]}


def axe():
    gfx = [shape("Handle", "Rectangle", "#6b4423", (0, 0), 12, size=[0.06, 0.6]),
           shape("Head", "Polygon", "#cfd8dc", (0, 0), 13, points=[[0.02, 0.3], [0.24, 0.36], [0.26, 0.1], [0.02, 0.16]])]
    return thrown("Axe", "Axe", {}, gfx, "#cfd8dc")


def bomb():
    gfx = [shape("Ball", "Circle", "#222228", (0, 0), 12, radius=0.2),
           shape("Shine", "Circle", "#6a6a78", (-0.06, 0.07), 13, outline=False, radius=0.05),
           shape("Fuse", "Rectangle", "#b08a5a", (0.08, 0.22), 12, outline=False, size=[0.04, 0.12]),
           shape("Spark", "Circle", "#ffb300", (0.1, 0.3), 14, outline=False, radius=0.05)]
    b = thrown("Bomb", "Bomb", {"explosionRadius": 2.5, "layerMask": (1 << ENEMY) | (1 << PLAYER),
                                "explosionSfx": "Explosion Sound", "explosionFX": "Explosion"}, gfx, "#ffb300")
    b["children"] += [
        {"name": "Explosion", "active": False, "components": [
            {"type": "ParticleSystem", "playOnAwake": True, "duration": 0.3, "bursts": [{"time": 0, "count": 40}],
             "startLifetime": [0.3, 0.7], "startSpeed": [3, 8], "startSize": [0.25, 0.5], "startColor": "#ff7a1a",
             "sortingLayer": 2}]},
        {"name": "Explosion Sound", "components": [{"type": "AudioSource", "clip": "sounds/sfx_explosion", "outputGroup": "Sfx"}]}]
    return b


def barrel():
    staves = []
    for i, x in enumerate((-0.22, 0, 0.22)):
        staves.append({"name": "Stave %d" % (i + 1), "layer": 2, "position": [x, 0.45, 0], "components": [
            {"type": "Rigidbody", "mass": 0.3, "isKinematic": True, "constraints": "FreezePositionZ"},
            {"type": "BoxCollider", "size": [0.2, 0.85, 1]},
            {"type": "ShapeRenderer", "shape": "Rectangle", "color": "#8d5a2b" if i != 1 else "#a06a35",
             "sortingLayer": 1, "orderInLayer": 5, "outlineColor": OUTLINE, "outlineWidth": 0.02, "size": [0.22, 0.9]}]})
    hoops = [shape("Hoop %d" % i, "Rectangle", "#3a3a44", (0, y), 6, outline=False, size=[0.68, 0.06])
             for i, y in enumerate((0.18, 0.72))]
    return {"name": "Barrel", "tag": "Barriel", "layer": HOOKABLE, "components": [
        {"type": "EnemyBarrel", "_collider": "", "_rigidbody": "",
         "parts": ["Stave 1", "Stave 2", "Stave 3"], "breakSound": "Break Sound"},
        {"type": "Rigidbody", "mass": 2, "constraints": ["FreezeRotation", "FreezePositionZ"]},
        {"type": "BoxCollider", "center": [0, 0.45], "size": [0.7, 0.9, 1]}],
        "children": staves + [{"name": "Hoops", "children": hoops},
                              {"name": "Break Sound", "components": [
                                  {"type": "AudioSource", "clip": "sounds/sfx_crate_break", "outputGroup": "Sfx"}]}]}


# ---- clips --------------------------------------------------------------------------

BONES = ["Hips", "Spine", "Head", "LeftArm", "LeftForeArm", "RightArm", "RightForeArm", "LeftUpLeg", "LeftLeg",
         "RightUpLeg", "RightLeg", "LeftHand", "RightHand"]


def clip(length, loop, poses, events=()):
    """poses: {time: {bone: angle}}; every bone is keyed at every pose time."""
    tracks = []
    times = sorted(poses)
    for bone in BONES:
        keys = [[t, poses[t].get(bone, 0)] for t in times]
        tracks.append({"target": bone, "property": "angle", "keys": keys})
    c = {"length": length, "loop": loop, "tracks": tracks}
    if events:
        c["events"] = [{"time": t, "function": f} for t, f in events]
    return c


STAND = {"LeftArm": -8, "RightArm": 12, "RightForeArm": 20, "LeftForeArm": 10}


def pose(**kw):
    p = dict(STAND)
    p.update(kw)
    return p


def clips():
    out = {}
    out["Idle"] = clip(1.2, True, {0: pose(), 0.6: pose(Spine=3, Head=-3, RightArm=16, LeftArm=-12), 1.2: pose()})
    guard = dict(LeftArm=70, LeftForeArm=-70)  # the shield held upright in front
    out["Idle_Guard"] = clip(1.2, True, {0: pose(**guard), 0.6: pose(LeftArm=74, LeftForeArm=-74, Spine=2),
                                         1.2: pose(**guard)})
    step = lambda s: pose(LeftUpLeg=25 * s, LeftLeg=15 if s > 0 else 35, RightUpLeg=-25 * s, RightLeg=35 if s > 0 else 15,
                          LeftArm=-20 * s, RightArm=12 + 20 * s)
    out["Walk"] = clip(0.8, True, {0: step(1), 0.4: step(-1), 0.8: step(1)})
    out["Attack_Swing"] = clip(0.7, False, {
        0: pose(), 0.25: pose(RightArm=165, RightForeArm=10, Spine=-8), 0.35: pose(RightArm=95, RightForeArm=0, Spine=6),
        0.45: pose(RightArm=40, RightForeArm=5, Spine=8), 0.7: pose()},
        [(0.3, "AttackMoment"), (0.69, "AttackEnd")])
    out["Attack_Bash"] = clip(0.7, False, {
        0: pose(LeftArm=70, LeftForeArm=-70), 0.3: pose(LeftArm=100, LeftForeArm=-100, Spine=10),
        0.45: pose(LeftArm=95, LeftForeArm=-95, Spine=8), 0.7: pose(LeftArm=70, LeftForeArm=-70)},
        [(0.3, "AttackMoment"), (0.69, "AttackEnd")])
    out["Attack_Throw"] = clip(0.8, False, {
        0: pose(), 0.3: pose(RightArm=200, RightForeArm=-40, Spine=-10), 0.42: pose(RightArm=120, RightForeArm=0, Spine=8),
        0.55: pose(RightArm=70, Spine=6), 0.8: pose()},
        [(0.42, "AttackMoment"), (0.79, "AttackEnd")])
    flail = lambda s: pose(LeftArm=-150 + 20 * s, RightArm=150 - 20 * s, LeftForeArm=30, RightForeArm=-30,
                           LeftUpLeg=20 * s, RightUpLeg=-20 * s, LeftLeg=30, RightLeg=30)
    out["Hurt"] = clip(0.4, True, {0: flail(1), 0.2: flail(-1), 0.4: flail(1)})
    out["Fall"] = clip(0.6, False, {0: pose(), 0.6: pose(LeftArm=-120, RightArm=120, Head=20, LeftUpLeg=40, LeftLeg=50,
                                                         RightUpLeg=-10, RightLeg=40)})
    return out


def controller():
    return {
        "parameters": [{"name": n, "type": "trigger"} for n in ("Idle", "Hurt", "Attack", "Fall")]
        + [{"name": n, "type": "float"} for n in ("IdleBlend", "AttackBlend", "MoveBlend")],
        "defaultState": "Idle",
        "states": [
            # Idle is the locomotion blend: standing at MoveBlend 0, walking at 1.
            {"name": "Idle", "blend": "MoveBlend", "variants": [
                {"threshold": 0, "clip": "Animations/Enemy/Idle"},
                {"threshold": 0.5, "clip": "Animations/Enemy/Idle_Guard"},
                {"threshold": 1, "clip": "Animations/Enemy/Walk"}]},
            {"name": "Attack", "blend": "AttackBlend", "variants": [
                {"threshold": 0, "clip": "Animations/Enemy/Attack_Swing"},
                {"threshold": 0.5, "clip": "Animations/Enemy/Attack_Bash"},
                {"threshold": 1, "clip": "Animations/Enemy/Attack_Throw"}]},
            {"name": "Hurt", "clip": "Animations/Enemy/Hurt"},
            {"name": "Fall", "clip": "Animations/Enemy/Fall"}],
        "transitions": [{"anyState": True, "to": s, "trigger": s} for s in ("Idle", "Attack", "Hurt", "Fall")]
        + [{"from": "Attack", "to": "Idle", "exitTime": 1}]}


def spin_controller():
    return {"parameters": [{"name": "Throw", "type": "trigger"}], "defaultState": "Held",
            "states": [{"name": "Held"}, {"name": "Spin", "clip": "Animations/Weapons/Spin_Clip"}],
            "transitions": [{"anyState": True, "to": "Spin", "trigger": "Throw"}]}


def main():
    for name, k in KINDS.items():
        write("Templates/Enemy" if name == "Unarmed" else "Templates/Enemies/" + name, enemy(name, k))
        idle, move, attack = k["blend"]
        write("Enemies/Profiles/" + name, {"type": k["type"], "animationData": {
            "idleBlend": idle, "moveBlend": 0.5 if name == "Shield" else move, "attackBlend": attack}})
    write("Templates/Weapons/Sword", sword())
    write("Templates/Weapons/Shield", shield())
    write("Templates/Weapons/Axe", axe())
    write("Templates/Weapons/Bomb", bomb())
    write("Templates/Barrel", barrel())
    for n, c in clips().items():
        write("Animations/Enemy/" + n, c)
    write("Animations/Enemy/Controller", controller())
    write("Animations/Weapons/Spin", spin_controller())
    write("Animations/Weapons/Spin_Clip", {"length": 0.4, "loop": True, "tracks": [
        {"target": "Gfx", "property": "angle", "keys": [[0, 0], [0.2, -180], [0.4, -360]]}]})


main()
