/*
 * Divides the screen's pixel size by one blended scale and writes the result to the node's
 * sizeDelta on Awake and on every Update, so a new screen size or match value takes effect at the
 * next update.
 */
#include "widgets/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/UiJson.h"

void CanvasScaler::LoadProperties(const eng::Json& props) {
    referenceResolution = eng::JsonVec2(props, "referenceResolution", referenceResolution);
    matchWidthOrHeight = std::clamp(eng::JsonFloat(props, "match", matchWidthOrHeight), 0.f, 1.f);
}

eng::Vec2 CanvasScaler::CanvasSize(int w, int h) const {
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return referenceResolution;
    // Blended in log space, so a half match sits halfway between the two scales in ratio.
    float byWidth = std::log2(static_cast<float>(w) / referenceResolution.x);
    float byHeight = std::log2(static_cast<float>(h) / referenceResolution.y);
    // For 2668 x 750 against 1334 x 750 the logs are 1 and 0: match 0 gives scale 2, match 1 gives
    // 1.
    float scale = std::exp2(byWidth + (byHeight - byWidth) * std::clamp(matchWidthOrHeight, 0.f, 1.f));
    return {static_cast<float>(w) / scale, static_cast<float>(h) / scale};
}

void CanvasScaler::Apply() {
    eng::Node* n = node();
    if (!n) return;
    const eng::Input& in = runtime().input;
    n->rect.sizeDelta = CanvasSize(in.screenWidth, in.screenHeight);
}
