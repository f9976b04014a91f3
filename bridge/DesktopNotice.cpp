/*
 * Shows a text by cloning a template under the UI root; a routine on the clone then fades it and
 * destroys it.
 */
#include "bridge/DesktopNotice.h"

#include "core/UIManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

void DesktopNotice::Show(const std::string& text) {
    eng::Log("notice: " + text);
    eng::Runtime& rt = eng::Runtime::Current();
    auto tmpl = rt.resources().LoadTemplate(kTemplate);
    if (!tmpl) return;
    eng::Node* root = UIManager::UIRoot();
    // One notice at a time: a new one replaces the old.
    if (eng::Node* old = root->Find("DesktopNotice")) eng::Destroy(old);
    eng::Node* node = eng::Instantiate(*tmpl, root);
    if (!node) return;
    // The next Show finds this notice by its name in order to replace it.
    node->name = "DesktopNotice";
    if (eng::Node* label = node->Find("Text"))
        if (auto* t = label->GetComponent<eng::Text>()) t->text = text;
    node->AddComponent<DesktopNotice>();
}

void DesktopNotice::Start() { StartRoutine(FadeAway()); }

eng::Routine DesktopNotice::FadeAway() {
    // 2.0 s of waiting and ten fade steps of 0.05 s add up to kShowSeconds, 2.5 s. Without a
    // CanvasGroup the timing is the same, but nothing fades.
    co_await eng::Wait(kShowSeconds - 0.5);
    auto* group = node()->GetComponent<eng::CanvasGroup>();
    for (int i = 1; i <= 10; ++i) {
        if (group) group->alpha = 1.0f - i / 10.0f;
        co_await eng::Wait(0.05);
    }
    eng::Destroy(node());
}
