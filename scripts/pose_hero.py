#!/usr/bin/env python3
"""Writes the hero's resting clips (Idle_Floor, Idle_Wall, Idle_Ceiling, _R and
their mirrored _L) in content/Animations/Hero/ from poses given as where the
hands and feet go; a small two-bone solver turns them into the bone angles the
clips key. Also keys the hips' position in every clip (0 where a clip does not
move the hips), so a crouch never carries over into the next animation.
Run again after changing a pose."""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Animations", "Hero")

# The skeleton (content/Characters/*.json): joints in their parent's frame, limbs along -y.
SPINE, HEAD = (0, 0.06), (0, 0.54)
SHOULDER = {"Left": (-0.159, 0.43), "Right": (0.159, 0.43)}
HIP = {"Left": (-0.0952, -0.02), "Right": (0.0952, -0.02)}
UPPER_ARM, FOREARM, THIGH, SHIN = 0.3, 0.28, 0.4, 0.4


def rot(p, deg):
    r = math.radians(deg)
    return (p[0] * math.cos(r) - p[1] * math.sin(r), p[0] * math.sin(r) + p[1] * math.cos(r))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def heading(d):
    """The world angle of a limb pointing along d (0 hangs straight down)."""
    return math.degrees(math.atan2(d[0], -d[1]))


def two_bone(root, target, l1, l2, bend):
    """World angles of the two bones from root reaching toward target; bend +1 turns the joint counter-clockwise."""
    d = (target[0] - root[0], target[1] - root[1])
    dist = min(max(math.hypot(*d), 1e-4), l1 + l2 - 1e-4)
    cos_a = (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist)
    a1 = heading(d) + bend * math.degrees(math.acos(max(-1, min(1, cos_a))))
    joint = add(root, rot((0, -l1), a1))
    return a1, heading((target[0] - joint[0], target[1] - joint[1]))


def solve(pose):
    """Bone angles (parent-relative, degrees) for a pose in the body's frame (the hips' rest point is 0, 0)."""
    hips, h = pose["hips"], pose["tilt"]
    s = h + pose.get("spine", 0)
    spine = add(hips, rot(SPINE, h))
    out = {"Hips": h, "Spine": s - h, "Head": pose.get("head", 0)}
    for side in ("Left", "Right"):
        shoulder = add(spine, rot(SHOULDER[side], s))
        a1, a2 = two_bone(shoulder, pose["hand"][side], UPPER_ARM, FOREARM, pose["elbow"][side])
        out[side + "Arm"], out[side + "ForeArm"] = a1 - s, a2 - a1
        hip = add(hips, rot(HIP[side], h))
        l1, l2 = two_bone(hip, pose["foot"][side], THIGH, SHIN, pose["knee"][side])
        out[side + "UpLeg"], out[side + "Leg"] = l1 - h, l2 - l1
    return out


def mirror(pose):
    m = lambda p: (-p[0], p[1])
    swap = {"Left": "Right", "Right": "Left"}
    return {
        "hips": m(pose["hips"]), "tilt": -pose["tilt"], "spine": -pose.get("spine", 0), "head": -pose.get("head", 0),
        "hand": {swap[k]: m(v) for k, v in pose["hand"].items()},
        "foot": {swap[k]: m(v) for k, v in pose["foot"].items()},
        "elbow": {swap[k]: -v for k, v in pose["elbow"].items()},
        "knee": {swap[k]: -v for k, v in pose["knee"].items()},
    }


# Poses for the _R clips, in the body's frame: the hero's origin is 0.86 below it.
# Each has a rest pose and the breath between, a little lower and looser.
FLOOR = {  # crouched and ready, facing right; the floor is 0.88 below
    "hips": (0, -0.26), "tilt": -12, "spine": -6, "head": 14,
    "hand": {"Right": (0.42, 0.22), "Left": (-0.18, -0.02)}, "elbow": {"Right": 1, "Left": 1},
    "foot": {"Right": (0.32, -0.86), "Left": (-0.26, -0.86)}, "knee": {"Right": 1, "Left": 1},
}
WALL = {  # perched on a wall 0.4 to the right, feet on it, facing the room
    "hips": (0.02, -0.12), "tilt": 14, "spine": 4, "head": 10,
    "hand": {"Right": (0.38, 0.72), "Left": (-0.46, 0.18)}, "elbow": {"Right": -1, "Left": -1},
    "foot": {"Right": (0.39, -0.1), "Left": (0.39, -0.5)}, "knee": {"Right": -1, "Left": -1},
}
CEILING = {  # hanging by both hands from a ceiling 0.86 above
    "hips": (0, 0), "tilt": 0, "spine": 2, "head": -8,
    "hand": {"Right": (0.1, 0.85), "Left": (-0.12, 0.85)}, "elbow": {"Right": -1, "Left": 1},
    "foot": {"Right": (0.16, -0.74), "Left": (-0.06, -0.8)}, "knee": {"Right": 1, "Left": 1},
}


def breathe(pose, dy, sway):
    b = json.loads(json.dumps(pose))
    b["hips"] = (pose["hips"][0], pose["hips"][1] + dy)
    b["tilt"] = pose["tilt"] + sway
    return b


def clip(rest, breath, length):
    a, b = solve(rest), solve(breath)
    x, y, breath_y = round(rest["hips"][0], 3), round(rest["hips"][1], 3), round(breath["hips"][1], 3)
    tracks = [
        {"target": "mixamorig:Hips", "property": "position.x", "keys": [[0, x], [length, x]]},
        {"target": "mixamorig:Hips", "property": "position.y", "keys": [[0, y], [length / 2, breath_y], [length, y]]},
    ]
    for bone in ("Hips", "Spine", "Head", "LeftArm", "LeftForeArm", "RightArm", "RightForeArm", "LeftUpLeg", "LeftLeg",
                 "RightUpLeg", "RightLeg"):
        r, m = round(a[bone], 1), round(b[bone], 1)
        tracks.append({"target": "mixamorig:" + bone, "property": "angle", "keys": [[0, r], [length / 2, m], [length, r]]})
    for hand in ("LeftHand", "RightHand"):
        tracks.append({"target": "mixamorig:" + hand, "property": "angle", "keys": [[0, 0]]})
    return {"length": length, "loop": True, "tracks": tracks}


def compact(value, indent=0, width=96):
    one = json.dumps(value, separators=(", ", ": "))
    if not isinstance(value, (dict, list)) or len(one) <= width or not value:
        return one
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + compact(v, indent + 2, width) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    return "[\n" + ",\n".join(pad + compact(v, indent + 2, width) for v in value) + "\n" + " " * indent + "]"


def write(name, data):
    with open(os.path.join(ROOT, name + ".json"), "w") as f:
        f.write(compact(data) + "\n")


def main():
    for name, pose, length, dy, sway in (("Idle_Floor", FLOOR, 1.6, -0.03, 0), ("Idle_Wall", WALL, 1.8, -0.02, 2),
                                         ("Idle_Ceiling", CEILING, 1.8, -0.02, 3)):
        write(name + "_R", clip(pose, breathe(pose, dy, sway), length))
        write(name + "_L", clip(mirror(pose), mirror(breathe(pose, dy, sway)), length))
    # Every other clip holds the hips at their rest point.
    for file in sorted(os.listdir(ROOT)):
        if not file.endswith(".json") or file == "Controller.json":
            continue
        with open(os.path.join(ROOT, file)) as f:
            data = json.load(f)
        if any(t["property"].startswith("position") for t in data["tracks"]):
            continue
        still = [{"target": "mixamorig:Hips", "property": p, "keys": [[0, 0]]} for p in ("position.x", "position.y")]
        data["tracks"] = still + data["tracks"]
        write(file[:-5], data)


if __name__ == "__main__":
    main()
