"""The round items' pictures (coins, XP, power-ups), drawn as a base shape with a few small parts on it. Both
round screens use them: round_screens.py writes them into the speed round, video_items.py into the video
round. They lie faded under the cells' numbers and the power meter shows a copy, so each part is small
(little overdraw), every size and place is a whole pixel, and the base carries the item's colour."""

FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}
SIZE = 64


def _node(name, pos, size, children=None, **parts):
    n = {"name": name, "rect": {"pos": list(pos), "size": list(size)}}
    n.update(parts)
    if children:
        n["children"] = children
    return n


def _text(name, text, size, color, pos=None, box=None, **kw):
    t = {"text": text, "fontSize": size, "color": color}
    t.update(kw)
    if pos is None:
        return {"name": name, "rect": dict(FULL), "text": t}
    return _node(name, pos, box, text=t)


def disc(name, frm, to, parts):
    return _node(name, (0, 0), (SIZE, SIZE), parts, image={"shape": "circle", "gradient": {"from": frm, "to": to}})


def dot(name, pos, d, color, **img):
    return _node(name, pos, (d, d), image=dict({"shape": "circle", "color": color}, **img))


def bar(name, pos, size, color, radius=0):
    img = {"shape": "rounded", "radius": radius, "color": color} if radius else {"color": color}
    return _node(name, pos, size, image=img)


PINK = {"gradient": {"from": "#ff9ad8", "to": "#e02a8f"}}
# Where the daubs of a one- to four-cell auto-daub sit on its disc, as on a die.
PIPS = {1: [(0, 0)], 2: [(-11, 11), (11, -11)], 3: [(-14, 14), (0, 0), (14, -14)],
        4: [(-11, 11), (11, 11), (-11, -11), (11, -11)]}


def auto_daub(n):
    return disc(f"Auto{n}", "#d9c2ff", "#7a3ddb",
                [dot(f"Daub{i}", p, 20 if n < 3 else 17, "#ffffff", **PINK) for i, p in enumerate(PIPS[n])])


def coin():
    # The commonest item on the cards: two parts, as few as a plain marked disc.
    return disc("Coin", "#fff08a", "#e8a000", [
        _text("Label", "$", 34, "#8a5200"),
    ])


def xp():
    return disc("Xp", "#9fd8ff", "#2e6fe0", [
        _text("Star", "\u2605", 42, "#ffffff", (0, 2), (SIZE, SIZE)),
    ])


def free_bingo():
    return disc("Bingo", "#ff9ad5", "#d12f8a", [
        dot("Face", (0, 0), 40, "#ffffff"),
        _text("Letter", "B", 28, "#d12f8a"),
    ])


def chest():
    return _node("Box", (0, 0), (SIZE, SIZE), [
        _node("Body", (0, -11), (56, 34), image={"shape": "rounded", "radius": 6,
                                                 "gradient": {"from": "#d9822b", "to": "#8a4514"}}),
        _node("Lid", (0, 13), (62, 22), image={"shape": "rounded", "radius": 9,
                                               "gradient": {"from": "#ffb86b", "to": "#c0641a"}}),
        bar("Band", (0, -1), (10, 56), "#ffd23f"),
        bar("Lock", (0, 1), (16, 18), "#fff4c2", radius=4),
    ], image={"color": "#00000000"})


def treasure_map():
    return _node("Map", (0, 0), (SIZE, SIZE), [
        bar("Fold1", (-11, 0), (2, 50), "#b07a2a60"),
        bar("Fold2", (11, 0), (2, 50), "#b07a2a60"),
        dot("Step1", (-20, -13), 6, "#9a5a1a"),
        dot("Step2", (-9, -6), 6, "#9a5a1a"),
        _text("Spot", "\u2715", 24, "#e03131", (15, 8), (30, 30)),
    ], image={"shape": "rounded", "radius": 8, "gradient": {"from": "#fff0c8", "to": "#dba752"}})


def stopwatch():
    return disc("AddTime", "#9bffb0", "#1fa650", [
        bar("Crown", (0, 31), (14, 8), "#1f7a3a", radius=3),
        dot("Face", (0, -2), 44, "#ffffff"),
        bar("Minute", (0, 6), (4, 18), "#1d2b64", radius=2),
        bar("Hour", (6, -2), (14, 4), "#1d2b64", radius=2),
        dot("Plus", (22, -22), 22, "#ffe066", outline={"color": "#1fa650", "width": 2}),
        _text("PlusMark", "+", 20, "#1f7a3a", (22, -21), (22, 22)),
    ])
