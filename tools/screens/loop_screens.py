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
             # A clear cover that takes the taps: the lobby dims the card's face itself (pill included).
             image={"color": "#00000000"}),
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
                    # The fill is cut straight at its amount; the loading screen puts the disc "Edge" (the
                    # bar's height, the fill's colours) on the cut, so the filled part ends round.
                    node("Progress_Image", (0, 0), (744, 38), [
                        node("Edge", (-372, 0), (38, 38), active=False,
                             image={"shape": "circle", "gradient": {"from": "#fff3a0", "to": "#f08a00"}})],
                         image={"shape": "rounded", "radius": 19, "gradient": {"from": "#fff3a0", "to": "#f08a00"},
                                "fillMethod": "horizontal", "fillAmount": 0}),
                    # Over the filled part only (the loading screen sizes it); nothing is filled yet.
                    node("Shine", (0, 8), (720, 8), active=False,
                         image={"shape": "rounded", "radius": 4, "color": "#ffffff50"})],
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


def mini_card(n, d=86):
    """A little bingo card, drawn, with the count on it."""
    cells = []
    for r in range(3):
        for c in range(3):
            cells.append(node(f"C{r}{c}", ((c - 1) * d * 0.26, (1 - r) * d * 0.22 - d * 0.1), (d * 0.22, d * 0.18),
                              image={"shape": "rounded", "radius": 3, "color": "#dfe8ff" if (r + c) % 2 else "#c9d6ff"}))
    header = node("Head", (0, d * 0.36), (d * 0.86, d * 0.2),
                  image={"shape": "rounded", "radius": 5, "gradient": {"from": "#ff8a8a", "to": "#d82a3a"}})
    return node("Select", (0, 14), (d, d), [header] + cells + [
        node("Count", (d * 0.32, -d * 0.34), (d * 0.5, d * 0.5), [
            full("Text", text={"text": str(n), "fontSize": int(d * 0.36), "color": "#ffffff",
                               "outline": {"color": "#8a4200", "width": 3}})],
             image={"shape": "circle", "gradient": {"from": ORANGE[0], "to": ORANGE[1]},
                    "outline": {"color": "#ffffff", "width": 3}})],
        image={"shape": "rounded", "radius": 10, "color": "#ffffff", "outline": {"color": "#9fb4ff", "width": 3}})


def card_option(n, x):
    return node(f"Card{n}", (x, 0), (124, 150), [
        node("On", (0, 0), (124, 150), image={"shape": "rounded", "radius": 20, "gradient": {"from": "#fff3a0", "to": "#f0a800"},
                                               "outline": {"color": "#ffffff", "width": 4}}),
        mini_card(n),
        label("Label", f"{n} CARD" + ("S" if n > 1 else ""), (0, -56), (124, 32), 22, "#ffffff", outline="#10246e")],
        toggle={"group": True, "graphic": "On"},
        image={"shape": "rounded", "radius": 20, "color": "#ffffff22", "outline": {"color": "#8fa8ff", "width": 3}})


def bet_screen():
    options = [card_option(n, (n - 2.5) * 134) for n in range(1, 5)]
    rows = []
    for i in range(4):
        rows.append(node(f"Bingo{i + 1}", ((i % 2 - 0.5) * 250, 35 - (i // 2) * 70), (236, 60), [
            label("Label", f"{i + 1} BINGO", (-50, 0), (120, 40), 24, "#ffe066", outline="#6e3400", shadow=False),
            label("Number", "0", (48, 0), (90, 44), 30, "#ffffff", shadow=True),
            diamond_icon("Gem", (96, 0), 36)],
            image={"shape": "rounded", "radius": 30, "color": "#0a1236a0", "outline": {"color": "#6f9bff", "width": 2}}))
    content = full("Content", animator={"preset": "popup"}, children=[
        node("Panel", (0, -42), (1180, 580), image=rounded("#3b74ff", "#1a3aa8", 40, "#ffd23f", 6)),
        node("Ribbon", (0, 232), (520, 84), image=rounded(ORANGE[0], ORANGE[1], 42, "#ffffff", 5)),
        node("YaZhuTip", (0, 0), (1334, 750), [
            node("UnImportant", (0, 232), (500, 80), [label("Title", "Sunny Beach", (0, 0), (480, 70), 44, "#ffffff", outline="#8a4200")]),
            label("CardsCaption", "HOW MANY CARDS?", (-300, 150), (520, 44), 30, "#ffffff", outline="#10246e"),
            node("UseCarList", (-300, 50), (560, 160), [
                node("ItemList", (0, 0), (560, 160), options, toggleGroup={"allowSwitchOff": False})]),
            label("BetCaption", "BET PER CARD", (-300, -62), (520, 40), 30, "#ffffff", outline="#10246e"),
            node("UseCount", (-300, -126), (520, 90), [
                node("CountBack", (0, 0), (220, 78), image=rounded("#0a1236", "#1a2a6a", 39, "#6f9bff", 3)),
                label("Count", "0", (-18, 0), (150, 70), 46, "#ffffff"),
                diamond_icon("Gem", (66, 0), 44),
                button("Reduce", "\u2212", (-175, 0), (84, 84), *RED[:2], font=56, text_outline=RED[2]),
                button("Add", "+", (175, 0), (84, 84), *GREEN[:2], font=56, text_outline=GREEN[2]),
                # Icon, caption and count read as one line centred under the bet.
                map_icon("MapIcon", (-155, -70), 34),
                label("MapCaption", "MAP PIECES PER ROUND:", (3, -70), (262, 34), 20, "#ffffff", outline="#10246e", shadow=False),
                label("MapCount", "0", (165, -70), (70, 36), 28, "#ffe066", outline="#6e3400"),
            ]),
            # The right column starts level with the left one's caption, clear of the title ribbon above.
            node("DaJiang", (300, 110), (520, 110), [
                label("Caption", "JACKPOT \u2022 FULL CARD", (0, 40), (500, 34), 24, "#ffe066", outline="#6e3400", shadow=False),
                node("DajiangObj", (0, -18), (480, 76), [
                    coin_icon("Coin", (-190, 0), 64),
                    label("Text", "0", (10, 0), (300, 66), 46, "#ffe066", outline="#7a3d00"),
                    node("Tip", (204, 0), (52, 52), [full("Text", text={"text": "i", "fontSize": 36, "color": "#ffffff",
                                                                       "outline": {"color": "#10246e", "width": 2}})],
                         button={}, image={"shape": "circle", "gradient": {"from": BLUE[0], "to": BLUE[1]},
                                           "outline": {"color": "#ffffff", "width": 3}})],
                     image=rounded("#2a1a6a", "#120a3a", 38, "#ffd23f", 4))]),
            label("PayCaption", "EACH BINGO PAYS", (300, 30), (500, 34), 24, "#ffffff", outline="#10246e", shadow=False),
            node("BingModleList", (300, -64), (520, 150), rows),
        ]),
        node("BuyButton", (0, 0), (1334, 750), [
            node("PlayBinoNow", (380, -210), (300, 104), [
                label("Play", "PLAY", (0, 16), (260, 56), 50, "#ffffff", outline=GREEN[2]),
                label("TotalBet", "0", (-10, -26), (120, 40), 32, "#ffffff", outline=GREEN[2]),
                diamond_icon("Gem", (50, -26), 34)],
                 button={}, image=rounded(GREEN[0], GREEN[1], 52, "#ffffff", 5)),
            node("BuyPower", (120, -210), (190, 84), [
                star_icon("Icon", (-54, 0), 50),
                label("Text", "BOOST", (28, 0), (110, 40), 26, "#ffffff", outline=PURPLE[2])],
                 button={}, image=rounded(PURPLE[0], PURPLE[1], 42, "#ffffff", 4))]),
        node("Clsoe_Button", (560, 226), (76, 76), [
            full("Text", text={"text": "\u2715", "fontSize": 40, "color": "#ffffff", "outline": {"color": RED[2], "width": 2}})],
             button={}, image={"shape": "circle", "gradient": {"from": RED[0], "to": RED[1]},
                               "outline": {"color": "#ffffff", "width": 5}}),
        full("DaJiangTip", active=True, image={"color": "#000000a0"}, children=[
            node("StartPos", (300, 92), (10, 10)),
            node("Content", (0, 0), (640, 360), [
                label("Title", "JACKPOT", (0, 120), (500, 60), 46, "#ffe066", outline="#7a3d00"),
                node("Body", (0, 10), (560, 140), text={"text": "Daub every number on one card to win the room's whole jackpot. It grows every second until someone wins it!",
                                                          "fontSize": 28, "color": "#ffffff", "wrap": True}),
                button("CloseButton", "OK", (0, -120), (200, 76), *GREEN[:2], font=38)],
                 image=rounded("#4f8dff", "#2446c8", 30, "#ffffff", 5))]),
    ])
    return {"name": "BingoYaZhuUI", "rect": dict(FULL),
            "image": {"gradient": {"from": "#2b5fe0", "to": "#0a1a5a"}},
            "components": [{"type": "BingYaZhuaCtrl"}],
            "children": [content, node("TopBarAim", (0, 330), (10, 10)), top_bar()]}


if __name__ == "__main__":
    write("prefabs/ralto/ui/bingoyazhuui.json", bet_screen())


def result_slot(name, x, icon, color):
    kids = [icon, label("Count", "0", (0, -62), (150, 44), 36, "#ffffff", outline="#10246e")]
    return node(name, (x, 0), (160, 150), kids,
                image={"shape": "rounded", "radius": 24, "gradient": {"from": color[0], "to": color[1]},
                       "outline": {"color": "#ffffff", "width": 4}})


def summary():
    swing = {"Swing": {"duration": 1.5, "loop": True,
                       "rotation": [[0, 0], [0.15, 12], [0.45, -12], [0.75, 10], [1.05, -8], [1.35, 4], [1.5, 0]],
                       "scale": [[0, 1], [0.75, 1.15], [1.5, 1.2]]},
             "Idle": {"duration": 0.1, "scale": [[0, 1], [0.1, 1]]}}
    box = box_icon("tool", (0, 18), 84)
    box["animator"] = {"states": swing, "default": "Idle"}
    box_slot = result_slot("Box", -135, box, ("#ffb86b", "#c0641a"))
    box_slot["children"][1] = node("CountImage", (0, -62), (150, 44), [
        label("Count", "0", (0, 0), (150, 44), 36, "#ffffff", outline="#6e3400")])
    box_slot["children"].append(node("BoxOpen", (0, 18), (100, 90), [
        node("Glow", (0, 0), (130, 130), image={"shape": "circle", "color": "#fff3a070"}),
        node("Lid", (0, 30), (96, 26), rotation=-18, image={"shape": "rounded", "radius": 6, "gradient": {"from": "#ffb86b", "to": "#c0641a"},
                                                           "outline": {"color": "#6e3400", "width": 3}}),
        node("Body", (0, -12), (84, 48), image={"shape": "rounded", "radius": 6, "gradient": {"from": "#d9822b", "to": "#8a4514"},
                                                "outline": {"color": "#6e3400", "width": 3}}),
        coin_icon("Coin", (0, 12), 40),
        label("AddCount", "+0", (0, 60), (160, 44), 36, "#ffffff", outline="#8a4200")], active=False))
    slots = [result_slot("Coin", -495, coin_icon("tool", (0, 18), 84), ("#ffd36b", "#f08a00")),
             result_slot("Diamond", -315, diamond_icon("tool", (0, 18), 84), ("#8ff3ff", "#1c8fd8")),
             result_slot("Xp", 45, xp_icon("tool", (0, 18), 84), ("#a8ff9e", "#1f9e3a")),
             box_slot,
             result_slot("Map", 225, map_icon("tool", (0, 18), 84), ("#ff9ef0", "#b21fa0"))]
    # Slot order is what the controller reads: coins, diamonds, experience, boxes, map pieces.
    slots = [slots[0], slots[1], slots[2], slots[3], slots[4]]
    # Five slots between the panel's left edge and the picture map, with a margin to each.
    for i, s in enumerate(slots):
        s["rect"]["pos"] = [(i - 2) * 158, 0]
        s["rect"]["size"] = [144, 150]
    content = full("Content", animator={"preset": "popup"}, children=[
        node("Panel", (0, -42), (1200, 590), image=rounded("#3b74ff", "#1a3aa8", 40, "#ffd23f", 6)),
        node("Ribbon", (0, 236), (560, 88), image=rounded(ORANGE[0], ORANGE[1], 44, "#ffffff", 5), children=[
            fill_label("Text", "ROUND OVER", 48, outline="#8a4200")]),
        node("BingoCount", (-420, 140), (260, 80), [
            label("Label", "BINGO", (-40, 0), (150, 60), 40, "#ffe066", outline="#7a3d00"),
            node("Badge", (78, 0), (76, 76), image={"shape": "circle", "gradient": {"from": RED[0], "to": RED[1]},
                                                    "outline": {"color": "#ffffff", "width": 4}}),
            label("Count", "0", (78, 0), (70, 60), 44, "#ffffff", outline=RED[2])]),
        node("ToolsList", (-175, -10), (800, 160), slots),
        node("MapSpriteBack", (400, 40), (340, 240), [
            node("Image", (0, 0), (320, 220), image={"color": "#8c8c9c"}),
        ], image=rounded("#ffffff", "#dfe8ff", 18, "#ffd23f", 5)),
        node("MapSprite", (400, 40), (320, 220)),
        label("MapCaption", "PICTURE MAP", (400, 184), (320, 40), 28, "#ffffff", outline="#10246e"),
        label("NowMapConnt", "0", (354, -108), (80, 44), 36, "#ffe066", outline="#6e3400", align="right"),
        label("AllMapCount", "/6", (436, -108), (80, 44), 36, "#ffffff", outline="#10246e", align="left"),
        node("RewardBox", (400, -160), (300, 50), [
            label("Caption", "COMPLETE:", (-68, 0), (150, 40), 24, "#ffffff", shadow=False),
            diamond_icon("Gem", (110, 0), 34)],
             image=rounded("#0a1236", "#1a2a6a", 25, "#6f9bff", 2)),
        label("MapReward", "+0", (450, -160), (90, 40), 30, "#ffe066", outline="#6e3400", shadow=False),
        button("LobbyButton", "LOBBY", (-230, -235), (260, 92), *BLUE[:2], font=42, text_outline=BLUE[2]),
        button("ContinueButton", "CONTINUE", (120, -235), (360, 100), *GREEN[:2], font=46),
    ])
    return {"name": "RaltoSummary", "rect": dict(FULL), "image": {"color": "#050a2ac8"},
            "components": [{"type": "RaltoSumaryCtrl"}],
            "children": [content, top_bar()]}


def map_template(n):
    cols, rows = {6: (3, 2), 12: (4, 3), 24: (6, 4), 48: (8, 6), 64: (8, 8)}[n]
    w, h = 320 / cols, 220 / rows
    palette = ["#ff6b6b", "#ffe066", "#6ee07a", "#8ff3ff", "#ff7ae6", "#ffb86b"]
    pieces = []
    for i in range(n):
        r, c = divmod(i, cols)
        pieces.append(node(f"Piece{i + 1}", ((c + 0.5) * w - 160, 110 - (r + 0.5) * h), (w - 3, h - 3),
                           image={"shape": "rounded", "radius": min(w, h) * 0.18, "color": palette[(r + c) % len(palette)] + "a0",
                                  "outline": {"color": "#ffffff", "width": 2}}))
    return {"name": f"MapPic{n}", "rect": {"size": [320, 220]}, "children": pieces}


def level_up():
    digit = node("Prefabs", (0, 0), (150, 200), [
        full("Text", text={"text": "0", "fontSize": 190, "color": "#ffe066", "outline": {"color": "#7a3d00", "width": 8},
                           "shadow": {"color": "#00000090", "offset": [0, -8]}})], active=False)
    return {"name": "PlayerUpLevel", "rect": dict(FULL), "image": {"color": "#050a2ad0"},
            "components": [{"type": "PlayerLeveUpUICtrl"}],
            "children": [
                *[label(f"Star{i}", "\u2605", (x, y), (90, 90), f, "#ffe066", outline="#b86e00")
                  for i, (x, y, f) in enumerate([(-330, 140, 70), (330, 150, 80), (-280, -60, 50), (290, -40, 60),
                                                 (-420, 40, 40), (430, 60, 44)])],
                node("Burst", (0, 60), (460, 460), image={"shape": "circle", "gradient": {"from": "#ffb347", "to": "#d8430a"},
                                                          "outline": {"color": "#ffffff", "width": 8}}),
                node("Banner", (0, 250), (640, 110), image=rounded(PURPLE[0], PURPLE[1], 55, "#ffffff", 6), children=[
                    fill_label("Text", "LEVEL UP!", 64, outline=PURPLE[2])]),
                node("PlayerLevel", (0, 40), (400, 220), [node("EffectAim", (0, 0), (400, 220), scale=[0.3, 0.3]), digit],
                     components=[{"type": "PlayerLevelShow"}]),
                node("ReWard", (0, -200), (600, 90), [
                    node("Coins", (0, 0), (280, 80), [
                        label("Text", "0", (24, 0), (170, 70), 52, "#ffe066", outline="#7a3d00"),
                        coin_icon("Icon", (-100, 0), 64)], image=rounded("#2a1a6a", "#120a3a", 40, "#ffd23f", 4)),
                    node("Daim", (300, 0), (240, 80), [
                        label("Text", "0", (24, 0), (150, 70), 52, "#bff6ff", outline="#10246e"),
                        diamond_icon("Icon", (-80, 0), 60)], image=rounded("#2a1a6a", "#120a3a", 40, "#8ff3ff", 4))]),
                coin_icon("Coin", (-100, -200), 60) | {"active": False},
                diamond_icon("Dima", (300, -200), 60) | {"active": False},
            ]}


def reward_popup():
    return {"name": "ShowRewardCoinUI", "rect": dict(FULL), "image": {"color": "#050a2ad0"},
            "components": [{"type": "ShowRewardCoinUICtrl"}],
            "children": [full("Content", children=[
                node("Panel", (0, 0), (620, 440), image=rounded("#4f8dff", "#2446c8", 36, "#ffd23f", 6)),
                node("Ribbon", (0, 190), (440, 84), image=rounded(ORANGE[0], ORANGE[1], 42, "#ffffff", 5), children=[
                    fill_label("Text", "YOU WIN!", 48, outline="#8a4200")]),
                node("Glow", (0, 40), (300, 220), image={"shape": "ellipse", "color": "#fff3a040"}),
                node("Coin", (0, 50), (160, 160), [coin_icon("Icon", (0, 0), 150)]),
                node("Diamon", (0, 50), (160, 160), [diamond_icon("Icon", (0, 0), 150)], active=False),
                label("GetCount", "0", (0, -80), (500, 80), 64, "#ffe066", outline="#7a3d00"),
                button("Sure", "COLLECT", (0, -170), (300, 90), *GREEN[:2], font=42, active=False),
            ])]}


if __name__ == "__main__":
    write("prefabs/ralto/ui/raltosummary.json", summary())
    for n in (6, 12, 24, 48, 64):
        write(f"prefabs/xiaochubingo/map/mappic{n}.json", map_template(n))
    write("prefabs/common/playeruplevel.json", level_up())
    write("prefabs/common/showrewardcoinui.json", reward_popup())


def head_chooser():
    pics = []
    for i in range(8):
        col, row = i % 4, i // 4
        pics.append(node(f"Head{i}", ((col - 1.5) * 140, 70 - row * 140), (120, 120), [
            node("Image", (0, 0), (104, 104), image={"color": "#ffffff"})],
            button={"pressedScale": 0.92}, image={"shape": "circle", "gradient": {"from": "#ffe28a", "to": "#e89a00"},
                                                  "outline": {"color": "#ffffff", "width": 4}}))
    return {"name": "PlayerHeadPicUICtrl", "rect": dict(FULL), "image": {"color": "#050a2ad0"},
            "components": [{"type": "PlayerHeadPicUICtrl"}],
            "children": [full("Content", animator={"preset": "popup"}, children=[
                node("Panel", (0, -10), (700, 520), image=rounded("#4f8dff", "#2446c8", 36, "#ffd23f", 6)),
                node("Ribbon", (0, 240), (460, 80), image=rounded(ORANGE[0], ORANGE[1], 40, "#ffffff", 5), children=[
                    fill_label("Text", "CHOOSE A PICTURE", 36, outline="#8a4200")]),
                node("HeadPicList", (0, 20), (600, 300), [
                    node("Viewport", (0, 0), (600, 300), [
                        node("Content", (0, 0), (600, 300), [node("Content01", (0, 0), (600, 300), pics)])],
                         mask={})]),
                button("UpLoad", "TAKE PHOTO", (0, -190), (300, 84), *BLUE[:2], font=34, text_outline=BLUE[2]),
                node("CloseButton", (330, 220), (72, 72), [
                    full("Text", text={"text": "\u2715", "fontSize": 38, "color": "#ffffff", "outline": {"color": RED[2], "width": 2}})],
                     button={}, image={"shape": "circle", "gradient": {"from": RED[0], "to": RED[1]},
                                       "outline": {"color": "#ffffff", "width": 5}}),
            ])]}


if __name__ == "__main__":
    write("prefabs/common/playerheadpicuictrl.json", head_chooser())
