/*
 * Clicks and presses from code share Press, which tells the runtime's onAnyClick listeners before
 * the button's own.
 */
#include "engine/ui/Button.h"

#include "engine/Runtime.h"
#include "engine/ui/UiEvents.h"

namespace eng {
void Button::Press() {
    if (!IsInteractable()) return;
    UiEvents::Get(runtime()).onAnyClick.Invoke(this);
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }
}  // namespace eng
