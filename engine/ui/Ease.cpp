/*
 * Turns linear progress into eased progress with closed-form curves, and maps names to those
 * curves. Neither keeps state, so the caller tracks time and passes in the fraction.
 */
#include "engine/ui/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiJson.h"

namespace eng {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
// Four parabolas of equal steepness that meet at 1, each dipping less than the one before. For t =
// 0.5 the second piece shifts t to about -0.045 and gives 0.0156 + 0.75 = 0.7656.
float Bounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) return t -= 1.5f / 2.75f, 7.5625f * t * t + 0.75f;
    if (t < 2.5f / 2.75f) return t -= 2.25f / 2.75f, 7.5625f * t * t + 0.9375f;
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease e, float t) {
    // Time that runs past the end gives the end value instead of following the curve further.
    t = std::clamp(t, 0.f, 1.f);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            float s = kBack * 1.525f;
            // Here 2t runs from 0 to 1, and below u runs from -1 to 0; both halves reach 0.5 at
            // the middle, so the curve has no jump.
            if (t < 0.5f) return (2 * t) * (2 * t) * ((s + 1) * 2 * t - s) / 2;
            float u = 2 * t - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::OutBounce: return Bounce(t);
        case Ease::OutElastic:
            // The formula would give about 1.0005 at t = 1, so the ends are returned exactly.
            if (t == 0 || t == 1) return t;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    return t;
}

Ease ParseEase(std::string_view name, Ease def) {
    struct Named {
        const char* name;
        Ease e;
    };
    static constexpr Named kNames[] = {
        {"linear", Ease::Linear},       {"inquad", Ease::InQuad},       {"outquad", Ease::OutQuad},
        {"inoutquad", Ease::InOutQuad}, {"incubic", Ease::InCubic},     {"outcubic", Ease::OutCubic},
        {"inoutcubic", Ease::InOutCubic}, {"insine", Ease::InSine},     {"outsine", Ease::OutSine},
        {"inoutsine", Ease::InOutSine}, {"inback", Ease::InBack},       {"outback", Ease::OutBack},
        {"inoutback", Ease::InOutBack}, {"outbounce", Ease::OutBounce}, {"outelastic", Ease::OutElastic},
    };
    // The table is in lower case, so lowering the input once makes the exact comparison below
    // ignore case.
    std::string n = LowerAscii(name);
    for (auto& k : kNames)
        if (n == k.name) return k.e;
    return def;
}
}  // namespace eng
