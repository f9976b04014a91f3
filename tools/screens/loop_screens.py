"""Writes the templates of the lobby, the loading screen, the bars and the popups around them.
Run from anywhere: python3 tools/screens/loop_screens.py"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui import *  # noqa: E402,F401,F403

LEVELS = json.load(open(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "GameData", "GameLevelData.json")))


def bottom_bar():
    """Head picture, level and experience bar, and the free-diamonds button (BottomController)."""
    return {"name": "BottomBar",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "pos": [0, 0], "size": [0, 104]},
            "image": {"gradient": {"from": "#16308a", "to": "#0c1a52"}},
            "components": [{"type": "BottomController"}],
            "children": [
                node("Edge", (0, 3), (0, 6), rect={"anchorMin": [0, 1], "anchorMax": [1, 1], "size": [0, 6]},
                     image={"gradient": {"from": "#ffe28a", "to": "#d89a00"}}),
                node("PlayerHeadPic", (-585, 18), (124, 124), [
                    node("HeadPic", (0, 0), (108, 108), [
                        node("Image", (0, 0), (104, 104), image={"shape": "circle", "color": "#ffffff"})],
                        image={"shape": "circle", "color": "#0c1a52"})],
                    button={"pressedScale": 0.94},
                    image={"shape": "circle", "gradient": {"from": "#ffe28a", "to": "#e89a00"},
                           "outline": {"color": "#ffffff", "width": 5}}),
                node("PlayerLevel", (-265, -4), (440, 70), [
                    node("Progress", (50, 0), (320, 34), [
                        node("Back", (0, 0), (320, 34), image=rounded("#0a1236", "#1a2a6a", 17, "#6f9bff", 3)),
                        node("Fill", (0, 0), (312, 26),
                             image={"shape": "rounded", "radius": 13, "gradient": {"from": "#b6ff8a", "to": "#2fae3a", "dir": "vertical"},
                                    "fillMethod": "horizontal", "fillAmount": 0}),
                        node("Shine", (0, 6), (300, 6), image={"shape": "rounded", "radius": 3, "color": "#ffffff40"})],
                         slider={"interactable": False, "fill": "Fill"}),
                    node("PlayerLevel", (-160, 0), (130, 60),
                         text={"text": "Lv.1", "fontSize": 36, "color": "#ffe066",
                               "outline": {"color": "#7a3d00", "width": 3}}),
                    xp_icon("XpIcon", (215, 0), 50)]),
                node("EarnChipsPopup", (470, 0), (330, 80), [
                    node("EarnButton", (0, 0), (320, 74), [
                        node("Play", (-120, 0), (50, 50), [
                            full("Text", text={"text": "\u25b6", "fontSize": 26, "color": "#8a4200"})],
                             image={"shape": "circle", "color": "#ffffff"}),
                        node("Text", (-10, 0), (150, 60),
                             text={"text": "FREE", "fontSize": 34, "color": "#ffffff", "outline": {"color": "#8a4200", "width": 3}}),
                        label("Amount", "+2", (80, 0), (70, 60), 34, "#ffffff", outline="#8a4200"),
                        diamond_icon("Gem", (130, 0), 48)],
                         button={}, image=rounded(ORANGE[0], ORANGE[1], 37, "#ffffff", 4))]),
                node("More Game Popup", (230, 0), (120, 80), [
                    button("More_Btn", "More", (0, 0), (120, 64), *BLUE[:2], font=28, text_outline=BLUE[2])]),
            ]}


def level_card(x):
    room = LEVELS[str(x + 1)]
    unlock = room["unlocklevel"]
    return node(f"Card{x + 1}", (0, 0), (290, 222), [
        node("Play", (0, 0), (290, 222), [
            node("Art", (0, 14), (264, 142), image={"sprite": f"Sprite/BingoXiaoChu/GameBg/{x + 1}"}),
            node("ArtEdge", (0, 14), (268, 146), image={"shape": "rounded", "radius": 14, "color": "#00000000",
                                                        "outline": {"color": "#ffffff", "width": 4}}),
            node("Title", (0, -74), (270, 66), image={"sprite": room["title"], "preserveAspect": True}),
            node("Jackpot", (0, 100), (210, 34), [
                coin_icon("Coin", (-84, 0), 30),
                label("Text", f"{room['jackpot']:,}", (14, 0), (170, 32), 24, "#ffe066", outline="#6e3400", shadow=False)],
                 image=rounded("#2a1a6a", "#120a3a", 17, "#ffd23f", 2))],
             button={"pressedScale": 0.95},
             image=rounded("#4f8dff", "#1b3faa", 26, "#ffd23f", 5)),
        node("Lock", (0, 0), (290, 222), [
            node("Text", (46, -20), (110, 64),
                 text={"text": str(unlock), "fontSize": 52, "color": "#ffe066", "outline": {"color": "#6e3400", "width": 4}}),
            label("Caption", "UNLOCK AT LEVEL", (0, 30), (250, 36), 24, "#ffffff", outline="#10246e"),
            node("Padlock", (-44, -22), (58, 66), [
                node("Ring", (0, 20), (40, 44), image={"shape": "circle", "color": "#00000000",
                                                      "outline": {"color": "#e0e6ff", "width": 8}}),
                node("Body", (0, -8), (58, 44), image={"shape": "rounded", "radius": 9,
                                                       "gradient": {"from": "#ffe28a", "to": "#d89a00"},
                                                       "outline": {"color": "#7a4a00", "width": 3}}),
                node("Hole", (0, -8), (10, 16), image={"shape": "rounded", "radius": 5, "color": "#6e3400"})],
                 image={"color": "#00000000"})],
             button={"transition": "scale"},
             image={"shape": "rounded", "radius": 26, "color": "#0a0f2ec0", "outline": {"color": "#8fa8ff", "width": 4}}),
    ])


def page(k, cards_per_page=8):
    cards = []
    for i in range(cards_per_page):
        x = k * cards_per_page + i
        c = level_card(x)
        col, row = i % 4, i // 4
        c["rect"]["pos"] = [(col - 1.5) * 310, 126 - row * 240]
        cards.append(c)
    return node(f"Page{k + 1}", (1334 * k, 0), (1334, 520), [node("Level", (0, 0), (1334, 520), cards)])


def arrow(name, x, glyph):
    return node(name, (x, 0), (78, 120), [
        full("Text", text={"text": glyph, "fontSize": 64, "color": "#ffffff", "outline": {"color": "#8a4200", "width": 3}})],
        button={}, image=rounded(ORANGE[0], ORANGE[1], 26, "#ffffff", 4))


def lobby():
    return {
        "name": "DaTing",
        "rect": dict(FULL),
        "image": {"gradient": {"from": "#2b5fe0", "to": "#0a1a5a"}},
        "components": [{"type": "DatingUICtrl"}],
        "children": [
            full("Content", animator={"preset": "fade"}, children=[
                node("GlowL", (-520, 260), (520, 360), image={"shape": "ellipse", "color": "#7fb0ff22"}),
                node("GlowR", (560, -200), (620, 420), image={"shape": "ellipse", "color": "#ff7ae618"}),
                full("Center", components=[{"type": "DatingCenter"}], children=[
                    node("GameSelect", (0, -6), (1334, 530), [
                        node("Connect", (0, 0), (1334, 520), [page(0), page(1)])],
                         mask={}, image={"color": "#00000000"}),
                    arrow("Left", -628, "\u2039"),
                    arrow("Right", 628, "\u203a"),
                    node("Light", (0, -252), (200, 24), [
                        node("1", (0, 0), (22, 22), [
                            node("Dot", (0, 0), (22, 22), image={"shape": "circle", "color": "#ffffff60"}),
                            node("On", (0, 0), (22, 22), active=False,
                                 image={"shape": "circle", "gradient": {"from": "#fff3a0", "to": "#f0a800"},
                                        "outline": {"color": "#ffffff", "width": 2}})])],
                         components=[{"type": "TabsController"}]),
                ]),
                top_bar(),
                bottom_bar(),
            ]),
        ],
    }


def loading():
    balls = []
    for i, (letter, a, b) in enumerate([("B", "#ff6b6b", "#c81e3a"), ("I", "#ffe066", "#f0a800"),
                                        ("N", "#6ee07a", "#1f9e3a"), ("G", "#8ff3ff", "#1cb5d8"),
                                        ("O", "#ff7ae6", "#c21fb0")]):
        balls.append(node(f"Ball{letter}", ((i - 2) * 150, 230 - abs(i - 2) * 24), (110, 110), [
            full("Label", text={"text": letter, "fontSize": 56, "shadow": {"color": "#00000060", "offset": [2, -2]}})],
            image={"shape": "circle", "gradient": {"from": a, "to": b}, "outline": {"color": "#ffffff", "width": 6}}))
    return {
        "name": "LoadingUI",
        "rect": dict(FULL),
        "image": {"gradient": {"from": "#2b5fe0", "to": "#0a1a5a"}},
        "components": [{"type": "LoadUICtrl"}],
        "children": [
            full("Content", children=balls + [
                node("Glow", (0, 40), (1000, 300), image={"shape": "ellipse", "color": "#7fb0ff28"}),
                node("Title", (0, 40), (1000, 190),
                     text={"text": "Dabbly", "fontSize": 168, "color": "#ffd23f", "outline": {"color": "#7a3d00", "width": 6},
                           "shadow": {"color": "#00000080", "offset": [0, -8]}}),
                label("Subtitle", "Video Bingo", (0, -70), (800, 60), 46, "#bfe3ff"),
                node("Progress", (0, -200), (760, 52), [
                    node("Progress_Image", (0, 0), (744, 38),
                         image={"shape": "rounded", "radius": 19, "gradient": {"from": "#fff3a0", "to": "#f08a00"},
                                "fillMethod": "horizontal", "fillAmount": 0}),
                    node("Shine", (0, 8), (720, 8), image={"shape": "rounded", "radius": 4, "color": "#ffffff50"})],
                     image=rounded("#0a1236", "#1a2a6a", 26, "#ffffff", 4)),
                node("ProgressText", (0, -262), (600, 50), [
                    full("Text", text={"text": "Loading:0%", "fontSize": 34, "color": "#ffffff",
                                       "shadow": {"color": "#00000080", "offset": [2, -2]}})]),
            ]),
        ],
    }


if __name__ == "__main__":
    write("prefabs/common/dating.json", lobby())
    write("prefabs/common/loadingui.json", loading())
