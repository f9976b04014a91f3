"""Puts the round items' drawn pictures (items.py) into the video round's template,
assets/prefabs/ralto/vdiobingo/vdiobingogame.json, in place of its own pictures of the same names. Only the
pictures without a mark in the middle go in: on the video round's cards a mark under the number reads as
part of it. Run from anywhere: python3 tools/screens/video_items.py [template.json]"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import items  # noqa: E402

PATH = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                          "assets", "prefabs", "ralto", "vdiobingo",
                                                          "vdiobingogame.json")
PICTURES = [items.chest(), items.treasure_map(), items.stopwatch()] + [items.auto_daub(n) for n in range(1, 5)]


def find(node, name):
    if node["name"] == name:
        return node
    for c in node.get("children", []):
        hit = find(c, name)
        if hit:
            return hit
    return None


with open(PATH, encoding="utf-8") as f:
    template = json.load(f)
fly = find(template, "FlyObj")
by_name = {p["name"]: p for p in PICTURES}
fly["children"] = [by_name.get(c["name"], c) for c in fly["children"]]
with open(PATH, "w", encoding="utf-8") as f:
    json.dump(template, f, separators=(",", ":"), ensure_ascii=True)
