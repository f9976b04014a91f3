/*
 * Runs a hint copied from a template on its own clock: Start takes the length from the default
 * animation, Update adds up frame time, and the two callbacks go out in order, the warning before
 * the end. The end also destroys the hint's node.
 */
#include "core/GapHintUI.h"

#include <algorithm>

#include "core/ResourceManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UiJson.h"

GapHintUI* GapHintUI::ShowRestAdsUICtrl(eng::Node* tfParent, eng::Action<> willOver, eng::Action<> over) {
    auto tmpl = ResourceManager::instance()->LoadAsset<eng::Json>("", resPath);
    if (!tmpl) {
        eng::Log(std::string("gap hint: no template at ") + resPath);
        return nullptr;
    }
    eng::Node* copy = eng::Instantiate(*tmpl, tfParent);
    if (!copy) return nullptr;
    auto* hint = copy->GetComponent<GapHintUI>();
    if (!hint) hint = copy->AddComponent<GapHintUI>();
    hint->onWillOverShow = std::move(willOver);
    hint->onOverShow = std::move(over);
    return hint;
}

void GapHintUI::LoadProperties(const eng::Json& props) {
    willEndBefore = eng::JsonFloat(props, "willEndBefore", willEndBefore);
    length = eng::JsonFloat(props, "length", length);
}

void GapHintUI::Start() {
    eng::Animator* anim = GetComponent<eng::Animator>();
    if (!anim) anim = node()->GetComponentInChildren<eng::Animator>();
    if (anim && !anim->defaultState.empty())
        if (const auto* clip = anim->FindState(anim->defaultState)) length = clip->Length();
}

void GapHintUI::Update() {
    elapsed_ += runtime().clock.deltaTime;
    // With length 1.5 and willEndBefore 0.2 the warning is due at 1.3 s; a hint shorter than
    // willEndBefore is warned on its first update. The 1e-9 absorbs rounding in the summed frame
    // times.
    if (!willEndSent_ && elapsed_ + 1e-9 >= std::max(0.0, static_cast<double>(length - willEndBefore))) OnAnimWillEnd();
    if (elapsed_ + 1e-9 >= length) OnAnimEnd();
}

void GapHintUI::OnAnimWillEnd() {
    if (willEndSent_) return;
    willEndSent_ = true;
    onWillOverShow();
}

void GapHintUI::OnAnimEnd() {
    if (IsDestroyed()) return;
    OnAnimWillEnd();  // never skip the warning, even for a very short animation
    // Copied first, because the component that owns it goes with the node.
    auto done = onOverShow;
    eng::Destroy(node());
    done();
}
