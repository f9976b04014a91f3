/*
 * Steps through a list of images once a second, switching on one more at each step. Awake fills
 * the list unless it already has entries, and Update advances mCurFrame and passes it to SetImage.
 * A negative frame stands for the blank step at which all images are off.
 */
#include "widgets/PointController.h"

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/Image.h"

void PointController::LoadProperties(const eng::Json& props) {
    if (auto it = props.find("images"); it != props.end() && it->is_array())
        for (auto& p : *it)
            if (p.is_string()) imagePaths_.push_back(p.get<std::string>());
    IsPlaying = eng::JsonBool(props, "playing", IsPlaying);
    Loop = eng::JsonBool(props, "loop", Loop);
}

void PointController::Awake() {
    if (!ImageSource.empty()) return;
    // Listed paths replace the search below: those without a node or an image are skipped, even if
    // nothing is left.
    if (!imagePaths_.empty()) {
        for (auto& p : imagePaths_)
            if (eng::Node* n = Find(p))
                if (auto* img = n->GetComponent<eng::Image>()) ImageSource.emplace_back(img);
        return;
    }
    std::vector<eng::Image*> found;
    // The search begins at the children, so an image on the controller's own object is not taken
    // as a dot.
    for (auto& c : node()->children()) c->GetComponentsInChildren(found, true);
    for (auto* img : found) ImageSource.emplace_back(img);
}

void PointController::ConAll(bool show) {
    for (auto& r : ImageSource)
        if (auto* img = r.Get()) img->enabled = show;
}

void PointController::SetImage(int idx) {
    if (idx < 0) {
        ConAll(false);
        return;
    }
    if (idx < FrameCount())
        if (auto* img = ImageSource[idx].Get()) img->enabled = true;
}

void PointController::InitPlay() {
    ConAll(false);
    mCurFrame = -1;
    Loop = true;
}

void PointController::Update() {
    if (!IsPlaying || ImageSource.empty()) return;
    mDelta += static_cast<float>(runtime().clock.deltaTime);
    if (mDelta <= 1) return;
    // Time beyond the second is dropped, so a long frame still makes one step.
    mDelta = 0;
    ++mCurFrame;
    if (mCurFrame >= FrameCount()) {
        if (!Loop) {
            IsPlaying = false;
            return;
        }
        // SetImage then blanks the dots for one step, and the next increment gives frame 0.
        mCurFrame = -1;
    }
    SetImage(mCurFrame);
}
