"""Writes the speed-bingo round screen's template, assets/prefabs/ralto/ui/bingogame.json: the cards, the HUD
(ball, clock, power meter, bonus pool, fly templates, bingo effects) and the ready overlay.
Run from anywhere: python3 tools/screens/round_screens.py [output.json]"""
import json, math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import items  # the round items' pictures, shared with the video round
FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}
def R(pos=(0,0), size=(100,100), **kw):
    r = {"pos": list(pos), "size": list(size)}
    r.update(kw); return r
def N(name, rect=None, children=None, active=None, **parts):
    n = {"name": name}
    if active is not None: n["active"] = active
    n["rect"] = rect if rect is not None else FULL
    n.update(parts)
    if children: n["children"] = children
    return n
def T(text, size=32, color="#ffffff", **kw):
    t = {"text": text, "fontSize": size, "color": color}
    t.update(kw); return t
def label(text, size=32, color="#ffffff", name="Label", **kw):
    return N(name, dict(FULL), text=T(text, size, color, **kw))

def framed(name, rect, children=None, face=None, border="#ffffff", width=4, radius=20, shape="rounded", **parts):
    """A shape with a border, drawn as a solid border shape and the face inset over it: far cheaper for the
    software renderer than an outline ring, whose transparent middle is blended row by row."""
    inset = {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-2 * width, -2 * width]}
    f = dict(face or {})
    f.setdefault("shape", shape)
    if shape == "rounded":
        f.setdefault("radius", max(1, radius - width))
    kids = [{"name": "Face", "rect": inset, "image": dict(f, raycastTarget=False)}] + (children or [])
    img = {"shape": shape, "color": border}
    if shape == "rounded":
        img["radius"] = radius
    return N(name, rect, kids, image=img, **parts)

SH = {"color": "#00000070", "offset": [2, -3]}
COL = [("B", "#ff6b6b", "#c81e3a"), ("I", "#ffe066", "#f0a800"), ("N", "#6ee07a", "#1f9e3a"),
       ("G", "#8ff3ff", "#1cb5d8"), ("O", "#ff7ae6", "#c21fb0")]

def button(name, pos, size, text, frm, to, fs=30, extra=None, radius=None):
    ch = [label(text, fs, shadow=SH)]
    if extra: ch += extra
    return framed(name, R(pos, size), ch, face={"gradient": {"from": frm, "to": to}}, width=4,
                  radius=radius or size[1] / 2, button={})

# ---------------------------------------------------------------- the card
cells = N("GirdItem", R((0, 0), (80, 80)), [
    N("Text", dict(FULL), text=T("0", 38, "#1d2b64")),
    N("Selectd", R((0, 0), (70, 70)), [label("", 10)],
      image={"shape": "circle", "gradient": {"from": "#ff8ad8", "to": "#e02a8f"}}),
], active=False, image={"shape": "rounded", "radius": 16, "gradient": {"from": "#ffffff", "to": "#e4ebff"}})
header = N("Header", R((0, 256), (430, 64)), [
    N(l, R((-172 + 86 * i, 0), (80, 58)), [label(l, 44, shadow=SH)],
      image={"shape": "rounded", "radius": 16, "gradient": {"from": a, "to": b}})
    for i, (l, a, b) in enumerate(COL)])
badges = N("Buttons", R((0, -258), (430, 56)), [
    N("0", R((0, 0), (300, 46)), [label("Daub the called balls!", 22, "#8fa3d8")]),
] + [N(str(i), R((0, 0), (300, 50)), [label(t, 30, "#ffffff", shadow=SH)],
       image={"shape": "rounded", "radius": 25, "gradient": {"from": "#ffd23f", "to": "#ff8a00"}}, active=False)
     for i, t in [(1, "BINGO!"), (2, "2 BINGOS!"), (3, "3 BINGOS!"), (4, "4+ BINGOS!")]])
panel = framed("Panel", R((-232, 0), (450, 590)), [
    header,
    N("Grid", R((0, -6), (430, 430)), [cells]),
    badges,
], face={"gradient": {"from": "#ffffff", "to": "#dfe8ff"}}, border="#7fa2ff", width=5, radius=30,
   components=[{"type": "RaltoGamePanelCtrl"}])

game_content = N("GameContent", dict(FULL), [
    N("CardView", R((182, -28), (940, 620)), [
        N("CardCotant", R((0, 0), (940, 620)), [panel])], mask={}),
    button("NextBall", (-545, -318), (210, 72), "NEXT BALL", "#5be37a", "#1a9e45", 28),
    button("ChangeCard", (-372, -318), (120, 72), "", "#6c8dff", "#3146c9", 10,
           extra=[N("Page", dict(FULL), text=T("1/2", 30, shadow=SH))]),
])

# ---------------------------------------------------------------- the HUD
def ball(l, a, b):
    return framed("Ball" + l, R((0, 0), (150, 150)), [
        N("Inner", R((0, 0), (104, 104)), image={"shape": "circle", "color": "#ffffff"}),
        N("Letter", R((0, 36), (60, 30)), text=T(l, 24, b)),
        N("Number", R((0, -6), (100, 60)), text=T("0", 54, "#1d2b64")),
    ], face={"gradient": {"from": a, "to": b}}, shape="circle", width=6)
def fly(name, text, frm, to, shape="circle", size=(64, 64), tcolor="#ffffff", fs=26):
    return N(name, R((0, 0), size), [N("Label", dict(FULL), text=T(text, fs, tcolor))],
             image={"shape": shape, "radius": 14, "gradient": {"from": frm, "to": to}})
flyobj = N("FlyObj", dict(FULL), [
    items.coin(),
    items.xp(),
    fly("diamon", "\u25C6", "#b9fbff", "#19b8e6", fs=30),
    N("AddXp", R((0, 0), (160, 50)), text=T("+1XP", 30, "#8fe0ff", outline={"color": "#0b2a6b", "width": 3})),
    N("AddCoin", R((0, 0), (160, 50)), text=T("+100", 30, "#ffe066", outline={"color": "#7a3d00", "width": 3})),
    N("BingoEffect", R((0, 0), (78, 78)), [N("Label", dict(FULL), text=T("\u2605", 46, "#ffffff"))],
      image={"shape": "rounded", "radius": 16, "gradient": {"from": "#ffd23f", "to": "#ff7a00"}}),
    items.free_bingo(),
    items.chest(),
    items.stopwatch(),
    *[items.auto_daub(n) for n in range(1, 5)],
    fly("ZhuanShi", "\u25C6", "#ffb3e6", "#e0218a", fs=30),
    items.treasure_map(),
    fly("AddBall_1", "+1", "#ffffff", "#9aa9d6", fs=24, tcolor="#1d2b64"),
], active=False)
def time_fx(name, color):
    return N(name, R((0, 60), (160, 60)), [
        N("Time", dict(FULL), text=T("+0", 44, color, outline={"color": "#ffffff", "width": 3})),
        N("Animation", R((0, 0), (120, 120)), [
            N(f"Frame{i}", R((0, 0), (60 + 30 * i, 60 + 30 * i)), image={"shape": "circle", "color": color + "40"})
            for i in range(3)]),
    ])
power = N("Power", R((-470, -12), (310, 104)), [
    N("Background", R((0, 0), (310, 104)), [
        # The meter's icon: it shows a copy of the item's picture (or of NoPower) fitted into its place.
        N("Image", R((-108, 0), (76, 76)),
          image={"shape": "circle", "gradient": {"from": "#9aa9d6", "to": "#5a6aa0"}}),
        N("NoPower", R((-108, 0), (76, 76)), [N("Label", dict(FULL), text=T("?", 44, "#e4e9ff"))], active=False,
          image={"shape": "circle", "gradient": {"from": "#7d86a8", "to": "#4b5274"}}),
        N("Title", R((40, 28), (200, 34)), text=T("POWER", 24, "#bfe3ff")),
    ], image={"shape": "rounded", "radius": 26, "gradient": {"from": "#2b4fb8", "to": "#172e78"}}),
    N("SliderBack", R((40, -4), (196, 26)),
      image={"shape": "rounded", "radius": 13, "color": "#0b1a4a"}),
    N("PowerUp", R((40, -4), (196, 26)), [
        N("Fill", {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
          image={"shape": "rounded", "radius": 13, "gradient": {"from": "#ffe066", "to": "#ff9a00", "dir": "horizontal"},
                 "fillMethod": "horizontal", "fillAmount": 0}),
    ], slider={"interactable": False, "fill": "Fill", "value": 0}),
    N("Cooling", R((40, -4), (196, 26)), [
        N("Fill", {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
          image={"shape": "rounded", "radius": 13, "gradient": {"from": "#8ff3ff", "to": "#1cb5d8", "dir": "horizontal"},
                 "fillMethod": "horizontal", "fillAmount": 1}),
    ], slider={"interactable": False, "fill": "Fill", "value": 1}),
    # The tip line sits inside the panel, under the meter (it used to straddle the panel's bottom edge).
    N("PowerTip", R((40, -34), (220, 30)), [
        N("NoPower", dict(FULL), text=T("NO POWER-UPS", 20, "#8fa3d8"), active=False),
        N("Charging", dict(FULL), text=T("CHARGING...", 20, "#ffe066"), active=False),
        N("CoolDown", dict(FULL), text=T("COOLING DOWN", 20, "#8ff3ff"), active=False),
        N("PowerUp", dict(FULL), text=T("POWER UP!", 22, "#ff7ae6", outline={"color": "#ffffff", "width": 2}), active=False),
    ]),
])
# The pool's "+50" rises 50 units from the coin row; the slots sit clear above its path, so it never
# passes over them (it has faded out by the time it would reach them).
slots = N("DiamondList", R((0, 36), (290, 50)), [
    N(f"Slot{i}", R((-116 + 58 * i, 0), (48, 48)), [
        N("Gem", dict(FULL), text=T("\u25C6", 34, "#7ff6ff", shadow=SH)),
        N("Hue", dict(FULL), image={"shape": "circle", "color": "#0d1a45d0"}),
    ], image={"shape": "circle", "color": "#ffffff30"})
    for i in range(5)])
buns = N("BunsPooL", R((-470, -175), (320, 200)), [
    N("Title", R((0, 77), (300, 34)), text=T("BONUS POOL", 24, "#ffd23f", shadow=SH)),
    slots,
    N("Coin", R((-50, -66), (180, 36)), text=T("0", 28, "#ffe066", shadow=SH)),
    N("TimeText", R((90, -66), (120, 30)), text=T("00:00:00", 20, "#bfe3ff")),
    N("AddCoinText", R((-50, -46), (120, 34)), text=T("+50", 26, "#ffe066", outline={"color": "#7a3d00", "width": 2})),
], image={"shape": "rounded", "radius": 24, "gradient": {"from": "#3a2b8f", "to": "#1d1456"}})
def big(text, a, b, size=(640, 150), fs=96):
    return framed(text.replace(" ", "").replace("!", ""), R((0, 0), size), [
        N("Label", dict(FULL), text=T(text, fs, "#ffffff", outline={"color": b, "width": 6},
                                      shadow={"color": "#00000090", "offset": [0, -6]}))],
        face={"gradient": {"from": a, "to": b}}, width=5, radius=60)
effects = N("BingoEffect", dict(FULL), [
    big("BINGO!", "#ffd23f", "#ff7a00", (420, 130), 84),
    big("DOUBLE!", "#6ee07a", "#1f9e3a", (420, 130), 80),
    big("TRIPLE!", "#8ff3ff", "#1cb5d8", (420, 130), 80),
    big("QUADRUPLE!", "#ff7ae6", "#c21fb0", (440, 130), 70),
    big("FULL CARD!", "#ffe066", "#e0218a", (440, 150), 74),
])
tools = N("Tools", dict(FULL), [
    framed("BackHome", R((-618, 330), (72, 72)), [label("\u2190", 40, shadow=SH)],
           face={"gradient": {"from": "#6c8dff", "to": "#3146c9"}}, shape="circle", button={}),
    N("Ball", R((-470, 218), (300, 190)), [
        N("Halo", R((0, 0), (176, 176)), image={"shape": "circle", "color": "#ffd23f"}),
        N("Ring", R((0, 0), (166, 166)), image={"shape": "circle", "color": "#13286e"}),
        # A ring of lights turning around the ball.
        N("Background", R((0, 0), (200, 200)), [
            N(f"Light{i}", R((92 * math.cos(i * math.pi / 6), 92 * math.sin(i * math.pi / 6)), (14, 14)),
              image={"shape": "circle", "color": "#ffffff" if i % 2 == 0 else "#ffd23f"})
            for i in range(12)]),
        N("Target", R((0, 0), (10, 10))),
        N("AnimaCreatePos", R((0, 200), (10, 10))),
        N("AnimDestroyPos", R((-150, -30), (10, 10))),
    ]),
    N("Ballprefabs", dict(FULL), [ball(l, a, b) for (l, a, b) in COL]),
    N("SelecdMoveStarPos", R((-470, 218), (10, 10))),
    N("GameTime", R((-470, 92), (250, 76)), [
        N("Icon", R((-88, 0), (54, 54)), [label("\u25F7", 34, "#1d2b64")], image={"shape": "circle", "color": "#ffffff"}),
        N("Time", R((24, 0), (170, 70)), text=T("01:00", 52, "#ffffff", shadow=SH)),
        time_fx("TimeReduceEeffect", "#ff5a5a"),
        time_fx("TimeAddEeffect", "#5be37a"),
    ], image={"shape": "rounded", "radius": 38, "gradient": {"from": "#2b4fb8", "to": "#172e78"}}),
    power,
    buns,
    effects,
    flyobj,
    N("TempObjParent", dict(FULL)),
], components=[{"type": "BingoToolUiCtrl"}])

# ---------------------------------------------------------------- the ready overlay
DIM = {"color": "#050b26b0"}
def panel_box(name, size, children, a="#4f8dff", b="#2446c8"):
    return N(name, R((0, 0), size), children, animator={"preset": "popup"},
             image={"shape": "rounded", "radius": 36, "gradient": {"from": a, "to": b},
                    "outline": {"color": "#ffffff", "width": 5}})
count_frames = [N(t, dict(FULL), text=T(t, 220 if t != "GO!" else 190, c,
                                        outline={"color": "#ffffff", "width": 8},
                                        shadow={"color": "#00000090", "offset": [0, -10]}), active=False)
                for t, c in [("3", "#ff6b6b"), ("2", "#ffd23f"), ("1", "#5be37a"), ("GO!", "#ff7ae6")]]
reading = N("Reading", dict(FULL), [
    N("All", dict(FULL), [
        N("Read123", R((0, 0), (500, 300)), count_frames),
        N("ReadGo", R((0, 0), (640, 200)), [
            N("Label", dict(FULL), text=T("READY, GO!", 120, "#ffd23f", outline={"color": "#7a3d00", "width": 8},
                                          shadow={"color": "#00000090", "offset": [0, -8]}))]),
    ], image=DIM),
    N("GameOverTip", R((0, 40), (620, 170)), [
        # The round ends on the clock or on a full card: the words fit both.
        N("Label", R((0, 18), (540, 110)), text=T("ROUND OVER!", 72, "#ffffff", outline={"color": "#c81e3a", "width": 7})),
        N("Sub", R((0, -52), (600, 40)), text=T("Counting your bingos...", 28, "#ffe3e3")),
    ], image={"shape": "rounded", "radius": 50, "gradient": {"from": "#ff6b6bf0", "to": "#a8102ef0"},
              "outline": {"color": "#ffffff", "width": 5}}, animator={"preset": "popup"}),
    N("BuyTime", dict(FULL), [
        panel_box("content", (620, 420), [
            N("Title", R((0, 150), (560, 70)), text=T("MORE TIME?", 60, "#ffffff", shadow=SH)),
            N("Coins", R((0, 80), (360, 56)), [
                N("Icon", R((-140, 0), (46, 46)), [label("$", 28, "#8a5200")],
                  image={"shape": "circle", "gradient": {"from": "#fff08a", "to": "#e8a000"}}),
            ], image={"shape": "rounded", "radius": 28, "color": "#0b1a4a80"}),
            N("CoinText", R((30, 80), (260, 50)), text=T("0", 38, "#ffe066", shadow=SH)),
            button("Buy10Btn", (-140, -30), (250, 110), "+10s", "#5be37a", "#1a9e45", 44,
                   extra=[N("Cost", R((0, -38), (200, 30)), text=T("1,000 coins", 22, "#eaffea"))], radius=30),
            button("Buy20Btn", (140, -30), (250, 110), "+20s", "#ffd23f", "#ff8a00", 44,
                   extra=[N("Cost", R((0, -38), (200, 30)), text=T("2,000 coins", 22, "#fff6e0"))], radius=30),
            button("CloseBtn", (0, -150), (260, 70), "NO, THANKS", "#9aa9d6", "#5a6aa0", 28),
        ]),
    ], image=DIM),
    N("BounsPoolTip", dict(FULL), [
        panel_box("Content", (640, 400), [
            N("Title", R((0, 130), (580, 70)), text=T("BONUS POOL!", 60, "#ffd23f", shadow=SH)),
            N("Text", R((0, 20), (560, 140)), text=T("You found a bonus diamond! Collect 5 within 24 hours\nto win the whole pool.", 28, "#ffffff", wrap=True)),
            button("StartNow", (0, -130), (280, 80), "START NOW", "#5be37a", "#1a9e45", 32),
        ], "#6a4bd8", "#2d1b7a"),
    ], image=DIM),
    N("BuyHuoJian", dict(FULL), [
        panel_box("content", (620, 420), [
            N("Title", R((0, 140), (560, 70)), text=T("ROCKET!", 64, "#ffffff", shadow=SH)),
            N("Text", R((0, 40), (540, 110)), text=T("Complete one line on every card\nand collect its rewards.", 28, "#ffffff", wrap=True)),
            button("Buy", (-130, -120), (230, 84), "BUY", "#5be37a", "#1a9e45", 36),
            button("NoBuy", (130, -120), (230, 84), "NO", "#9aa9d6", "#5a6aa0", 36),
        ], "#ff8a5b", "#c8361e"),
    ], image=DIM),
    N("HuoJianEffect", dict(FULL), [
        N("HuoJianAnimation", R((0, 0), (70, 150)), [
            N("Flame", R((0, -88), (44, 60)), image={"shape": "ellipse", "gradient": {"from": "#ffe066", "to": "#ff5a00"}}),
            N("Window", R((0, 26), (34, 34)), image={"shape": "circle", "color": "#8ff3ff",
                                                     "outline": {"color": "#ffffff", "width": 3}}),
        ], image={"shape": "rounded", "radius": 35, "gradient": {"from": "#ffffff", "to": "#ff6b6b"},
                  "outline": {"color": "#c81e3a", "width": 4}}),
        button("HuoJian", (-470, -318), (300, 76), "ROCKET  \u2191", "#ff8a5b", "#c8361e", 32),
    ]),
], components=[{"type": "RaltoReadingUICtrl"}])

root = N("BingoGame", dict(FULL), [
    N("UnImprotant", dict(FULL), [
        N("Background", dict(FULL), image={"color": "#ffffff"}),
    ]),
    game_content,
    tools,
    N("SwingCard", dict(FULL), components=[{"type": "SwinpCard"}]),
    reading,
], image={"gradient": {"from": "#1b3f9e", "to": "#0a1540", "dir": "vertical"}},
   components=[{"type": "BingoGameUiCtrl"}])
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "prefabs",
                                                        "ralto", "ui", "bingogame.json")
with open(OUT, "w") as f:
    json.dump(root, f, indent=1, ensure_ascii=False)
    f.write("\n")
