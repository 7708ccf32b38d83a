#!/usr/bin/env python3
"""Paints the hero characters (content/Characters/*.json) and the enemy template
from the palette in content/Art/Characters.json: suit, trim, eyes, emblem and
outline. Shapes and bones stay as they are. Run again after changing the palette."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

EYES = {
    # Left Eye, Right Eye polygons (local to each eye's position, which sits 0.0672 off the head's middle).
    "visor": ([[-0.07, 0.03], [0.134, 0.03], [0.134, -0.03], [-0.07, -0.03]],
              [[-0.05, 0.022], [-0.01, 0.022], [-0.02, 0.004], [-0.055, 0.004]]),
    "slits": ([[-0.05, 0.018], [0.035, 0.018], [0.035, -0.012], [-0.05, -0.012]],
              [[-0.035, 0.018], [0.05, 0.018], [0.05, -0.012], [-0.035, -0.012]]),
    "round": ([[-0.03, 0.0], [-0.015, 0.026], [0.015, 0.026], [0.03, 0.0], [0.015, -0.026], [-0.015, -0.026]],
              [[-0.03, 0.0], [-0.015, 0.026], [0.015, 0.026], [0.03, 0.0], [0.015, -0.026], [-0.015, -0.026]]),
}
EMBLEMS = {
    "knot": [[0, 0.075], [0.065, 0], [0, -0.075], [-0.065, 0]],
    "chevron": [[-0.08, 0.04], [0.08, 0.04], [0.08, 0.0], [0, -0.06], [-0.08, 0.0]],
    "bar": [[-0.1, 0.025], [0.1, 0.025], [0.1, -0.025], [-0.1, -0.025]],
}


def compact(value, indent=0, width=96):
    """The content files' layout: a value goes on one line when it fits in width."""
    one = json.dumps(value, separators=(", ", ": "))
    if not isinstance(value, (dict, list)) or len(one) <= width or not value:
        return one
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + compact(v, indent + 2, width) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + compact(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def walk(node, fn):
    fn(node)
    for child in node.get("children", []):
        walk(child, fn)


def shapes(node):
    return [c for c in node.get("components", []) if c["type"] == "ShapeRenderer"]


def paint_hero(path, look, width):
    with open(path) as f:
        tree = json.load(f)

    def paint(node):
        name = node.get("name", "")
        for s in shapes(node):
            if name in ("Left Eye", "Right Eye"):
                s["color"] = look["eyes"] if name == "Left Eye" or look["eyeShape"] != "visor" else "#ffffff"
                s["points"] = EYES[look["eyeShape"]][0 if name == "Left Eye" else 1]
                s.pop("outlineColor", None)
                s.pop("outlineWidth", None)
                continue
            if name == "Emblem":
                s["color"] = look["trim"]
                s["points"] = EMBLEMS[look["emblem"]]
                continue
            if name.endswith(" Shape"):
                hand_or_foot = "Hand" in name or "Foot" in name
                s["color"] = look["trim"] if hand_or_foot else look["suit"]
            else:  # belt, cape, crest, horns
                s["color"] = look["trim"]
            s["outlineColor"] = look["outline"]
            s["outlineWidth"] = width

    walk(tree, paint)
    with open(path, "w") as f:
        f.write(compact(tree) + "\n")


def paint_enemy(path, look, width):
    with open(path) as f:
        tree = json.load(f)

    def paint(node):
        name = node.get("name", "")
        for s in shapes(node):
            s["color"] = {"Head": look["skin"], "Body": look["jacket"]}.get(name, look["trousers"])
            s["outlineColor"] = look["outline"]
            s["outlineWidth"] = width

    walk(tree, paint)
    with open(path, "w") as f:
        json.dump(tree, f, indent=2)
        f.write("\n")


def main():
    with open(os.path.join(ROOT, "Art", "Characters.json")) as f:
        palette = json.load(f)
    width = palette["outlineWidth"]
    for key, look in palette["heroes"].items():
        paint_hero(os.path.join(ROOT, "Characters", key + ".json"), look, width)
    paint_enemy(os.path.join(ROOT, "Templates", "Enemy.json"), palette["enemy"], width)


if __name__ == "__main__":
    main()
