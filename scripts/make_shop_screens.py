#!/usr/bin/env python3
"""Writes the character shop's screens: content/Screens/Shop.json (the shop
itself, built into every gameplay scene), content/Screens/Shop Panel.json
(its tabs and character buttons, the random unlock, the unlock screen and the
preview stage, which the shop builds the first time it needs them) and
content/Screens/Toast.json (the self-removing message).

The catalogue (unlock levels, prices, free unlocks) and the layout live here;
the character names come from content/Art/Characters.json. Run it again after
changing either; the output is plain content the game loads."""
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

PANEL, DIM, GOLD, INK, SECONDARY, WHITE = "#141a2a", "#000000b0", "#f4b41a", "#1b1e2b", "#2c3550", "#ffffff"
LOCKED_CARD, MUTED, SILHOUETTE, CASH_GREEN = "#1c2338", "#9aa7bb", "#0b0d14", "#3fbf5f"

# Per category: the random unlock's price and (unlock level, free on the unlock screen) per character.
CATALOGUE = [
    ("common", 250, [(1, False), (2, True), (4, True)]),
    ("rare", 750, [(6, False), (9, True), (12, False)]),
    ("epic", 1500, [(15, False), (19, False), (24, False)]),
]
DEFAULT_OWNED = ("common", 0)
CARD_W, CARD_H = 300, 400
TAB_X = [-340, 0, 340]


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def node(name, components, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = children
    return n


def image(color, raycast=True, sprite=None):
    c = {"type": "Image", "color": color}
    if not raycast:
        c["raycastTarget"] = False
    if sprite:
        c["sprite"] = sprite
    return c


def label(name, text, size, color, r=None, align="MiddleCenter"):
    return node(name, [r or stretch(), {"type": "Text", "text": text, "fontSize": size, "alignment": align, "color": color}])


def button(name, r, color, path, children, active=True, extra=None, steady=False):
    b = {"type": "Button", "targetGraphic": path}
    if steady:  # keeps its look while the shop waits out a random pick
        b["disabledColor"] = WHITE
    comps = [r, image(color), b, {"type": "PlaySfxOnBtn", "clip": "sounds/sfx_click"}]
    return node(name, comps + (extra or []), children, active)


def preview(name, category, index, r=None, color=WHITE, silhouette=False, active=True):
    c = {"type": "CharacterPreview", "modelType": category, "index": index, "color": color}
    if silhouette:
        c["silhouette"] = True
    return node(name, [r or rect((0.5, 1), (0.5, 1), (0, -150), (200, 250)), c], active=active)


def character_card(category, index, level, free, title, base):
    """One character's button: highlight frame, then its four looks."""
    key = f"{category} {index}"
    path = f"{base}/Character {key}"
    card = rect((0.5, 0.5), None, (TAB_X[index], 0), (CARD_W, CARD_H))
    portrait = lambda look, **kw: preview("Portrait", category, index, **kw)
    looks = [
        node("Frame", [rect((0.5, 0.5), None, (0, 0), (CARD_W + 36, CARD_H + 36)), image(GOLD, raycast=False)], active=False),
        button(f"{key} Locked", stretch(), LOCKED_CARD, f"{path}/{key} Locked", steady=True, children=[
            portrait("Locked", color=SILHOUETTE, silhouette=True),
            label("Level", f"LEVEL {level}", 48, MUTED, rect((0, 0), (1, 0), (0, 60), (0, 80))),
        ]),
        button(f"{key} Video", stretch(), SECONDARY, f"{path}/{key} Video", steady=True, children=[
            portrait("Video"),
            node("Badge", [rect((0, 0), (1, 0), (0, 55), (-16, 76)), image(GOLD, raycast=False)], [
                label("Label", "WATCH AD", 48, INK)]),
        ]),
        button(f"{key} Select", stretch(), SECONDARY, f"{path}/{key} Select", steady=True, children=[
            portrait("Unlocked"),
            label("Name", title, 48, WHITE, rect((0, 0), (1, 0), (0, 60), (0, 80))),
        ]),
        node(f"{key} Selected", [stretch(), image(GOLD)], [
            node("Inner", [rect((0, 0), (1, 1), (0, 0), (-24, -24)), image(SECONDARY, raycast=False)]),
            portrait("Selected"),
            label("Name", "IN USE", 48, GOLD, rect((0, 0), (1, 0), (0, 60), (0, 80))),
        ]),
    ]
    owned = (category, index) == DEFAULT_OWNED
    btn = {"type": "CharacterSelectionBtn", "purchasedByDefault": owned, "unlockWithoutAd": free, "unlockLevel": level,
           "levelText": f"{path}/{key} Locked/Level",
           "locked": f"{path}/{key} Locked", "video": f"{path}/{key} Video",
           "unlocked": f"{path}/{key} Select", "selected": f"{path}/{key} Selected",
           "portraits": [f"{path}/{key} {look}/Portrait" for look in ("Locked", "Video", "Select", "Selected")],
           "animationFrame": f"{path}/Frame",
           "selectBtn": f"{path}/{key} Select", "videoBtn": f"{path}/{key} Video", "lockedBtn": f"{path}/{key} Locked"}
    return node(f"Character {key}", [card, btn], looks)


def shop():
    return node("Shop", [stretch(), {"type": "ShopManager", "panel": "Screens/Shop Panel"}])


def shop_panel():
    """The panel's file: paths start at its root, the panel itself."""
    names = json.loads((CONTENT / "Art" / "Characters.json").read_text())["heroes"]
    P = "Shop Panel"
    C = "Content"
    tabs, scrollers, categories = [], [], []
    for ci, (category, price, levels) in enumerate(CATALOGUE):
        tab_path = f"{C}/Tabs/{category.capitalize()} Tab"
        tabs.append(button(f"{category.capitalize()} Tab", rect((0.5, 0.5), None, (TAB_X[ci], 0), (320, 120)), SECONDARY, tab_path, [
            label("Label", category.upper(), 64, WHITE),
            node("Selected", [stretch(), image(GOLD, raycast=False)], [label("Label", category.upper(), 64, INK)], active=False),
        ]))
        list_path = f"{C}/{category.capitalize()} List"
        cards = [character_card(category, i, lvl, free, names[f"{category} {i}"]["name"].upper(), list_path)
                 for i, (lvl, free) in enumerate(levels)]
        scrollers.append(node(f"{category.capitalize()} List", [rect((0.5, 1), None, (0, -1600), (1000, CARD_H))], cards, active=False))
        categories.append({
            "name": category, "type": category, "unlockPrice": price,
            "categorySelectedBase": f"{tab_path}/Selected", "scroller": list_path,
            "selectionBtns": [f"{list_path}/Character {category} {i}" for i in range(len(levels))],
            "characters": [f"Stage/Preview {category} {i}" for i in range(len(levels))],
            "unlockPanelCharacters": [f"Stage/Unlock {category} {i}" for i in range(len(levels))],
        })

    content = node("Content", [stretch(), {"type": "SafeAreaScript"}], [
        button("Shop Close Button", rect((0, 1), None, (170, -150), (260, 100)), SECONDARY, f"{C}/Shop Close Button",
               [label("Label", "BACK", 64, WHITE)]),
        label("Title", "CHARACTERS", 112, WHITE, rect((0, 1), (1, 1), (0, -330), (0, 160))),
        node("Shadow", [rect((0.5, 1), None, (0, -1140), (380, 70)), image("#00000080", raycast=False, sprite="sprites/disc")]),
        node("Tabs", [rect((0.5, 1), None, (0, -1300), (1000, 120))], tabs),
        *scrollers,
        label("Random Caption", "UNLOCK A RANDOM CHARACTER", 48, MUTED, rect((0, 1), (1, 1), (0, -1910), (0, 70))),
        button("Random Cash Button", rect((0.5, 1), None, (-250, -2070), (460, 180)), GOLD, f"{C}/Random Cash Button", [
            node("Cash Icon", [rect((0, 0.5), None, (95, 0), (90, 60)), image(CASH_GREEN, raycast=False, sprite="sprites/cash")]),
            label("Price", "0", 96, INK, rect((0, 0), (1, 1), (65, 0), (-150, 0))),
        ]),
        button("Random Video Button", rect((0.5, 1), None, (250, -2070), (460, 180)), SECONDARY, f"{C}/Random Video Button", [
            label("Label", "WATCH AD", 64, WHITE),
        ]),
    ])

    U = "Unlock Panel"
    # Back on the unlock screen says no thanks; on the shop it is the shop's own back button.
    unlock = node("Unlock Panel", [stretch(), image("#000000e6"), {"type": "Screen"},
                                   {"type": "ClosesOnBack", "closeButton": f"{U}/Card/Unlock No Thanks Button"}], [
        node("Card", [rect((0.5, 0.5), None, (0, 0), (900, 1500)), image(PANEL, raycast=False)], [
            label("Title", "NEW CHARACTER!", 96, GOLD, rect((0, 1), (1, 1), (0, -130), (0, 160))),
            button("Unlock Video Button", rect((0.5, 0), None, (0, 330), (600, 180)), GOLD, f"{U}/Card/Unlock Video Button", [
                label("Label", "UNLOCK", 96, INK, rect((0, 0), (1, 1), (-60, 0), (-120, 0))),
                node("Ad Badge", [rect((1, 0.5), None, (-80, 0), (110, 80)), image(INK, raycast=False)], [label("Label", "AD", 48, GOLD)]),
            ]),
            button("Unlock Free Button", rect((0.5, 0), None, (0, 330), (600, 180)), GOLD, f"{U}/Card/Unlock Free Button", [
                label("Label", "UNLOCK", 96, INK)], active=False),
            button("Unlock No Thanks Button", rect((0.5, 0), None, (0, 130), (520, 120)), "#00000000", f"{U}/Card/Unlock No Thanks Button", [
                label("Label", "NO THANKS", 64, MUTED)]),
        ]),
    ], active=False)

    stage_children = []
    for category, _, levels in CATALOGUE:
        for i in range(len(levels)):
            stage_children.append(preview(f"Preview {category} {i}", category, i, stretch(), active=False))
    for category, _, levels in CATALOGUE:
        for i in range(len(levels)):
            stage_children.append(preview(f"Unlock {category} {i}", category, i, stretch(), active=False))
    stage = node("Stage", [rect((0.5, 1), None, (0, -790), (520, 700))], stage_children)

    panel = node(P, [stretch(), image(PANEL), {"type": "CanvasGroup"}, {"type": "Screen"},
                     {"type": "ClosesOnBack", "closeButton": f"{C}/Shop Close Button"}], [content, unlock], active=False)
    # The stage lies over the shop and the unlock screen; it is shown with the shop.
    panel["children"].append(stage)
    parts = {
        "type": "ShopPanel",
        "characterModalsParent": "Stage", "PlayerShadow": f"{C}/Shadow", "characterSelection": ".",
        "randomUnlockPriceText": f"{C}/Random Cash Button/Price", "canvasGroup": ".", "categories": categories,
        "characterUnlock": U,
        "hideOnFreeUnlock": [f"{U}/Card/Unlock Video Button"], "showOnFreeUnlock": [f"{U}/Card/Unlock Free Button"],
        "unlockScreenOffset": [0, -360],
        "categoryBtns": [f"{C}/Tabs/{c.capitalize()} Tab" for c, _, _ in CATALOGUE],
        "closeBtn": f"{C}/Shop Close Button",
        "unlockRandomWithCashBtn": f"{C}/Random Cash Button", "unlockRandomWithVideoBtn": f"{C}/Random Video Button",
        "unlockBtn": f"{U}/Card/Unlock Free Button", "unlockOnVideoBtn": f"{U}/Card/Unlock Video Button",
        "loseBtn": f"{U}/Card/Unlock No Thanks Button",
    }
    panel["components"].append(parts)
    return panel


def toast():
    clip = {"name": "toast", "length": 1.8, "tracks": [
        {"target": "", "property": "anchoredPosition.y", "keys": [[0, 100], [0.2, 200], [1.8, 200]]},
        {"target": "", "property": "color.a", "keys": [[0, 0], [0.2, 1], [1.4, 1], [1.8, 0]]},
        {"target": "Message", "property": "color.a", "keys": [[0, 0], [0.2, 1], [1.4, 1], [1.8, 0]]},
    ], "events": [{"time": 1.8, "function": "SelfDestruct"}]}
    return node("Toast", [
        rect((0.5, 0.5), None, (0, 100), (900, 150)), image(SECONDARY, raycast=False),
        {"type": "Animation", "clips": [clip]},
        {"type": "Toast", "message": "Message"},
    ], [label("Message", "", 64, WHITE)])


def write(path, tree):
    text = json.dumps(tree, indent=2)
    # Short lists of numbers (positions, sizes, keys) on one line.
    text = re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    path.write_text(text + "\n")
    print("wrote", path.relative_to(ROOT))


if __name__ == "__main__":
    write(CONTENT / "Screens" / "Shop.json", shop())
    write(CONTENT / "Screens" / "Shop Panel.json", shop_panel())
    write(CONTENT / "Screens" / "Toast.json", toast())
