// UI parts of templates. A node of a screen file may carry any of these members beside "name",
// "active", "rect", "components" and "children"; each is an object of the part's properties, every one
// optional. Drawing follows the tree: a node draws after its parent and before its later siblings.
//
// Colours: "#RRGGBB", "#RRGGBBAA", "#RGB", a name ("white", "black", "clear", "red", "gold", ...) or
// [r, g, b] / [r, g, b, a] in 0..1 (0..255 when any component is above 1). Lengths are canvas units.
//
// "image": a picture stretched over the rectangle, or a drawn shape when there is no picture.
//   sprite          picture path under assets/ without extension ("Pictures/Ball/b1"); a missing one is
//                   logged and the shape is drawn instead
//   nativeSize      true: size the rectangle to the picture's pixels
//   preserveAspect  true: fit the picture inside the rectangle keeping its proportions
//   color           tint, default white
//   shape           "rect" (default), "rounded" (rounded rectangle), "circle" / "ellipse" (fills the rect)
//   radius          corner radius of "rounded" (default 16); a radius on "rect" makes it rounded
//   gradient        {"from": colour, "to": colour, "dir": "vertical" (top to bottom, default) | "horizontal"
//                   (left to right)}; the tint multiplies it
//   outline         {"color": colour, "width": 3}: a border inside the shape's edge (it keeps its own
//                   alpha, so a clear fill colour gives an outline-only frame)
//   fillAmount      0..1 shown part (default 1)
//   fillMethod      "none" (default), "horizontal", "vertical", "radial360"
//   fillOrigin      horizontal "left"|"right", vertical "bottom"|"top", radial "top" (default), "right",
//                   "bottom", "left"
//   fillClockwise   radial direction (default true)
//   raycastTarget   catches the pointer (default true)
// "text": bold text laid out in the rectangle (DejaVu Sans Bold).
//   text            the string ("\n" breaks lines); a whole number is taken as its digits
//   fontSize        default 32
//   color           default white
//   align           "left" | "center" (default) | "right"
//   valign          "top" | "middle" (default) | "bottom"
//   wrap            wrap at the rectangle's width (default false)
//   fit             shrink to fit the rectangle (default true; never grows)
//   outline         {"color": colour, "width": 2}
//   shadow          {"color": colour, "offset": [2, -2]}
//   raycastTarget   default false: labels never steal taps
// "canvasGroup": {"alpha": 1, "interactable": true, "blocksRaycasts": true} for the node and all below it.
// "mask": {} clips everything under the node (drawing and pointer) to its rectangle.
// "button": a tap (press and release on it) raises onClick.
//   interactable    default true
//   transition      "both" (default), "scale", "tint", "none": feedback while held
//   pressedScale    default 0.93
//   pressedColor    tint while held, default light grey
//   disabledColor   tint while not interactable, default grey
// "toggle": on/off switch; the same members as "button" plus
//   isOn            default false
//   graphic         child path shown exactly while on ("Checkmark")
//   group           true: join the "toggleGroup" on the parent node (one of them on at a time)
// "toggleGroup": {"allowSwitchOff": false} on the parent of exclusive toggles.
// "slider": a value shown by a fill child and a handle child; the same members as "button" plus
//   min, max        default 0, 1
//   value           default 0
//   wholeNumbers    default false
//   direction       "leftToRight" (default), "rightToLeft", "bottomToTop", "topToBottom"
//   fill            child path whose width (or height) follows the value: its anchors are set, or its
//                   fillAmount when it is an image with a fillMethod
//   handle          child path placed at the value
//   interactable    false for display bars (the player cannot drag them)
//   transition      default "none"
// "animator": named states playing keyframe clips on the node.
//   preset          "popup": "Open" (pop in, played on activation) and "Close" (0.2 s shrink and fade);
//                   "fade": "Open"/"Close" as opacity only; "pulse": looping "Idle" gentle beat
//   default         state entered whenever the node becomes active (default "Open" when there is one)
//   speed           default 1
//   states          {"Name": {"duration": s (default: last key), "loop": false, "next": "Other",
//                   "ease": "outQuad", "scale": keys, "pos": keys, "rotation": keys, "alpha": keys,
//                   "color": keys}}
//                   keys are [[time, value], ...] or {"keys": [...], "ease": "outBack"}; values: scale a
//                   number or [x, y]; pos [x, y] offset from where the node was laid out; rotation degrees;
//                   alpha 0..1 (canvas group, added when missing); color a colour (the node's graphic).
//                   Eases: linear, inQuad, outQuad, inOutQuad, inCubic, outCubic, inOutCubic, inSine,
//                   outSine, inOutSine, inBack, outBack, inOutBack, outBounce, outElastic.
//
// Example:
//   {"name": "Popup", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
//    "image": {"color": "#000000a0"},
//    "children": [{"name": "Content", "rect": {"size": [640, 420]}, "animator": {"preset": "popup"},
//      "image": {"shape": "rounded", "radius": 28, "gradient": {"from": "#4f8dff", "to": "#2446c8"},
//                "outline": {"color": "#ffffff", "width": 4}},
//      "children": [{"name": "Yes", "rect": {"pos": [0, -140], "size": [220, 80]}, "button": {},
//                    "image": {"shape": "rounded", "radius": 40, "color": "#3ccf4e"},
//                    "children": [{"name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
//                                  "size": [0, 0]}, "text": {"text": "OK", "fontSize": 40}}]}]}]}
#include "engine/Template.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace eng {
namespace {
template <class T>
ComponentRegistry::Factory PartFactory() {
    return [](Node& n, const Json& props) -> Component* {
        auto* c = n.AddComponent<T>();
        c->LoadProperties(props);
        return c;
    };
}
}  // namespace

void RegisterUiParts(ComponentRegistry& registry) {
    // Order matters only on one node: groups exist before the parts that look for them.
    registry.RegisterPart("canvasGroup", PartFactory<CanvasGroup>());
    registry.RegisterPart("mask", PartFactory<RectMask>());
    registry.RegisterPart("image", PartFactory<Image>());
    registry.RegisterPart("text", PartFactory<Text>());
    registry.RegisterPart("toggleGroup", PartFactory<ToggleGroup>());
    registry.RegisterPart("button", PartFactory<Button>());
    registry.RegisterPart("toggle", PartFactory<Toggle>());
    registry.RegisterPart("slider", PartFactory<Slider>());
    registry.RegisterPart("animator", PartFactory<Animator>());
}
}  // namespace eng
