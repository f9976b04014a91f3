/*
 * Writes a match of 0 or 1 into the CanvasScaler at start and after each change of screen size;
 * the scaler applies it in its own update.
 */
#include "widgets/CanvasTool.h"

#include "engine/Runtime.h"
#include "widgets/CanvasScaler.h"

float CanvasTool::MatchFor(int width, int height) {
    if (height <= 0) return 1;
    return static_cast<float>(width) / static_cast<float>(height) < kReferenceAspect ? 0.f : 1.f;
}

void CanvasTool::Start() { Adjust(); }

void CanvasTool::Update() {
    const eng::Input& in = runtime().input;
    if (in.screenWidth != seenWidth_ || in.screenHeight != seenHeight_) Adjust();
}

void CanvasTool::Adjust() {
    const eng::Input& in = runtime().input;
    // Recorded before the scaler lookup, so without a scaler the search waits for the next size
    // change.
    seenWidth_ = in.screenWidth;
    seenHeight_ = in.screenHeight;
    auto* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !IsNeedAdjust(seenWidth_, seenHeight_)) return;
    scaler->matchWidthOrHeight = MatchFor(seenWidth_, seenHeight_);
}
