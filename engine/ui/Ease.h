#pragma once
#include <string_view>

namespace eng {
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
    OutBounce, OutElastic,
};
// Eased progress for t in 0..1 (0 -> 0, 1 -> 1; the back and elastic eases overshoot in between).
float EaseValue(Ease e, float t);
// "linear", "outQuad", "inOutSine", ... (case-insensitive); unknown names give def.
Ease ParseEase(std::string_view name, Ease def = Ease::Linear);
}  // namespace eng
