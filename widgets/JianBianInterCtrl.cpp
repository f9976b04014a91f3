/*
 * Starts a fade or a scale change from a given start value and hands the callback, if there is
 * one, to the scheduler with the same duration. Nothing else ties the callback to the end of the
 * animation. An object that is no longer alive ends the call early, and its callback is not
 * scheduled.
 */
#include "widgets/JianBianInterCtrl.h"

#include "core/SchudleManger.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Tween.h"
#include "widgets/ColorAnimation.h"

void JianBianInterCtrl::JianBianByAlpha(eng::Node* obj, float startAlpha, float endAlpha, float useTime,
                                        eng::Action<> callback) {
    if (!eng::IsAlive(obj)) return;
    auto* group = obj->GetComponent<eng::CanvasGroup>();
    if (!group) group = obj->AddComponent<eng::CanvasGroup>();
    // Set before the fade begins, because OnlyCanvasGroup is told only the end value.
    group->alpha = startAlpha;
    ColorAnimation::OnlyCanvasGroup(obj, endAlpha, useTime, ColorAnimation::LoopType::None);
    if (callback) SchudleManger::instance()->Schudle(callback, useTime);
}

void JianBianInterCtrl::JianBianByScale(eng::Node* obj, eng::Vec2 startScale, eng::Vec2 endScale, float useTime,
                                        eng::Action<> callback) {
    if (!eng::IsAlive(obj)) return;
    obj->rect.scale = startScale;
    eng::Tween::Scale(obj, endScale, useTime)->SetEase(eng::Ease::Linear);
    if (callback) SchudleManger::instance()->Schudle(callback, useTime);
}
