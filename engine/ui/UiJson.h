#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/JsonFwd.h"
#include "engine/Math.h"

namespace eng {
// Readers for the members of UI parts in templates. Each falls back to the default on a missing member
// or a value of the wrong kind, so a typo in a screen file costs a look, never a crash.

// "#RRGGBB", "#RRGGBBAA", "#RGB", a few names ("white", "black", "clear", ...), or [r, g, b(, a)] with
// components in 0..1 (or 0..255 when any component is above 1).
bool ParseColor(const Json& value, Color& out);
Color JsonColor(const Json& obj, const char* key, Color def);
Vec2 JsonVec2(const Json& obj, const char* key, Vec2 def);
float JsonFloat(const Json& obj, const char* key, float def);
// A number held to [lo, hi]: a screen file may not ask the renderer for more than it can give (a huge
// font or size costs gigabytes). A value outside is logged once per read and held to the nearer end.
float HoldTo(float v, float lo, float hi, const char* what);
float JsonFloatIn(const Json& obj, const char* key, float def, float lo, float hi);
Vec2 JsonVec2In(const Json& obj, const char* key, Vec2 def, float lo, float hi);
std::string LowerAscii(std::string_view s);
Color Multiply(Color a, Color b);
// RGBA8 in one word (r in the top byte).
std::uint32_t PackRgba(Color c);
Color Lerp(Color a, Color b, float t);
}  // namespace eng
