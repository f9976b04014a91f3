"""Small builders for screen templates (JSON under assets/prefabs). The loop screens share their top
bar, bottom bar and buttons; writing them from one script keeps the shared parts identical."""
import json
import os

FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def node(name, pos=(0, 0), size=(100, 100), children=None, active=True, **parts):
    n = {"name": name, "rect": {"pos": list(pos), "size": list(size)}}
    if not active:
        n["active"] = False
    for k, v in parts.items():
        if k == "rect":
            n["rect"].update(v)
        else:
            n[k] = v
    if children:
        n["children"] = children
    return n


def full(name, children=None, **parts):
    n = {"name": name, "rect": dict(FULL)}
    n.update(parts)
    if children:
        n["children"] = children
    return n


def label(name, text, pos=(0, 0), size=(200, 60), font=32, color="#ffffff", outline=None, shadow=True,
          align=None, active=True):
    t = {"text": text, "fontSize": font, "color": color}
    if outline:
        t["outline"] = {"color": outline, "width": 3}
    if shadow:
        t["shadow"] = {"color": "#00000070", "offset": [2, -2]}
    if align:
        t["align"] = align
    return node(name, pos, size, text=t, active=active)


def fill_label(name, text, font=32, color="#ffffff", outline=None):
    t = {"text": text, "fontSize": font, "color": color, "shadow": {"color": "#00000070", "offset": [2, -2]}}
    if outline:
        t["outline"] = {"color": outline, "width": 3}
    return full(name, text=t)


def rounded(top, bottom, radius=24, outline="#ffffff", width=4):
    img = {"shape": "rounded", "radius": radius, "gradient": {"from": top, "to": bottom}}
    if outline:
        img["outline"] = {"color": outline, "width": width}
    return img


def button(name, text, pos, size, top="#6ee07a", bottom="#1f9e3a", font=38, outline="#ffffff", radius=None,
           children=None, active=True, text_outline="#0b5a1c"):
    r = radius if radius is not None else size[1] / 2
    kids = [fill_label("Text", text, font, outline=text_outline)] if text is not None else []
    if children:
        kids += children
    return node(name, pos, size, kids, active=active, button={}, image=rounded(top, bottom, r, outline, 4))


GREEN = ("#7cf08a", "#1f9e3a", "#0b5a1c")
ORANGE = ("#ffd36b", "#f08a00", "#8a4200")
BLUE = ("#6fb2ff", "#2446c8", "#10246e")
RED = ("#ff8a8a", "#d82a3a", "#6e0a14")
PURPLE = ("#d79bff", "#7a2bd8", "#3a0a6e")


def coin_icon(name="Icon", pos=(0, 0), d=60):
    return node(name, pos, (d, d), [
        full("Mark", text={"text": "$", "fontSize": int(d * 0.55), "color": "#9a5a00"})],
        image={"shape": "circle", "gradient": {"from": "#fff3a0", "to": "#e8a000"},
               "outline": {"color": "#b86e00", "width": max(3, d // 14)}})


def diamond_icon(name="Icon", pos=(0, 0), d=60):
    return node(name, pos, (d, d), [
        full("Gem", text={"text": "\u25c6", "fontSize": int(d * 1.05), "color": "#5fe6ff",
                          "outline": {"color": "#ffffff", "width": max(2, d // 20)}}),
        node("Shine", (-d * 0.1, d * 0.12), (d * 0.16, d * 0.16), image={"shape": "circle", "color": "#ffffffd0"})],
        image={"color": "#00000000"})


def star_icon(name="Icon", pos=(0, 0), d=60):
    return node(name, pos, (d, d), [
        full("Mark", text={"text": "\u2605", "fontSize": int(d * 0.62), "color": "#fff4c2"})],
        image={"shape": "circle", "gradient": {"from": "#e6a8ff", "to": "#8a2bd8"},
               "outline": {"color": "#ffffff", "width": max(3, d // 16)}})


def xp_icon(name="Icon", pos=(0, 0), d=60):
    return node(name, pos, (d, d), [
        full("Mark", text={"text": "XP", "fontSize": int(d * 0.4), "color": "#ffffff",
                           "outline": {"color": "#1b5e20", "width": 2}})],
        image={"shape": "circle", "gradient": {"from": "#a8ff9e", "to": "#2fae3a"},
               "outline": {"color": "#ffffff", "width": max(3, d // 16)}})


def box_icon(name="Icon", pos=(0, 0), d=60):
    return node(name, pos, (d, d), [
        node("Lid", (0, d * 0.2), (d * 0.96, d * 0.34),
             image={"shape": "rounded", "radius": 6, "gradient": {"from": "#ffb86b", "to": "#c0641a"},
                    "outline": {"color": "#6e3400", "width": 3}}),
        node("Body", (0, -d * 0.15), (d * 0.86, d * 0.5),
             image={"shape": "rounded", "radius": 6, "gradient": {"from": "#d9822b", "to": "#8a4514"},
                    "outline": {"color": "#6e3400", "width": 3}}),
        node("Lock", (0, d * 0.02), (d * 0.2, d * 0.24),
             image={"shape": "rounded", "radius": 3, "color": "#ffd23f", "outline": {"color": "#8a5a00", "width": 2}})],
        image={"color": "#00000000"})


def map_icon(name="Icon", pos=(0, 0), d=60):
    return node(name, pos, (d, d), [
        node("A", (-d * 0.2, d * 0.2), (d * 0.36, d * 0.36), image={"shape": "rounded", "radius": 5, "color": "#ff7ae6"}),
        node("B", (d * 0.2, d * 0.2), (d * 0.36, d * 0.36), image={"shape": "rounded", "radius": 5, "color": "#ffe066"}),
        node("C", (-d * 0.2, -d * 0.2), (d * 0.36, d * 0.36), image={"shape": "rounded", "radius": 5, "color": "#6ee07a"}),
        node("D", (d * 0.2, -d * 0.2), (d * 0.36, d * 0.36), image={"shape": "rounded", "radius": 5, "color": "#8ff3ff"})],
        image={"shape": "rounded", "radius": 10, "color": "#ffffff30", "outline": {"color": "#ffffff", "width": 3}})


def pill(name, pos, size, icon, count_text, add=True, add_color=GREEN):
    w, h = size
    kids = [icon,
            node("Count", (12 if add else 20, 0), (w - 120, h - 10),
                 text={"text": count_text, "fontSize": 36, "color": "#ffffff",
                       "shadow": {"color": "#00000080", "offset": [2, -2]}}),
            label("AddText", "+0", (0, -h), (w, 44), 34, "#ffffff", outline="#00000090", active=False)]
    if add:
        kids.append(node("Add", (w / 2 - 26, 0), (46, 46), [
            full("Text", text={"text": "+", "fontSize": 40, "color": "#ffffff",
                               "outline": {"color": add_color[2], "width": 3}})],
            button={}, image={"shape": "circle", "gradient": {"from": add_color[0], "to": add_color[1]},
                              "outline": {"color": "#ffffff", "width": 3}}))
    kids[0]["rect"]["pos"] = [-w / 2 + 8, 0]
    kids[0]["rect"]["size"] = [h + 14, h + 14]
    return node(name, pos, size, kids,
                image={"shape": "rounded", "radius": h / 2, "gradient": {"from": "#0d1d55e0", "to": "#1b2f7ae0"},
                       "outline": {"color": "#6f9bff", "width": 3}})


def top_bar():
    """The bar across the top: coins, diamonds, power-ups and settings (TopBarCtrl)."""
    return {"name": "TopBar",
            "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, 0], "size": [0, 96]},
            "image": {"gradient": {"from": "#2a56d8", "to": "#16308a"}},
            "components": [{"type": "TopBarCtrl"}],
            "children": [
                node("Edge", (0, -3), (1334, 6), rect={"anchorMin": [0, 0], "anchorMax": [1, 0], "size": [0, 6]},
                     image={"gradient": {"from": "#ffe28a", "to": "#d89a00", "dir": "vertical"}}),
                pill("Coin", (-300, -2), (300, 62), coin_icon(), "0"),
                pill("Diamond", (60, -2), (260, 62), diamond_icon(), "0"),
                pill("Power", (350, -2), (190, 62), star_icon(), "0", add_color=PURPLE),
                node("Set", (610, -2), (68, 68), [
                    full("Text", text={"text": "\u2699", "fontSize": 48, "color": "#ffffff",
                                       "outline": {"color": "#10246e", "width": 2}})],
                    button={}, image={"shape": "circle", "gradient": {"from": "#8fc4ff", "to": "#3a5fd8"},
                                      "outline": {"color": "#ffffff", "width": 4}}),
            ]}


def write(path, tmpl):
    root = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    full_path = os.path.join(root, path)
    os.makedirs(os.path.dirname(full_path), exist_ok=True)
    with open(full_path, "w") as f:
        json.dump(tmpl, f, indent=1, ensure_ascii=False)
        f.write("\n")
