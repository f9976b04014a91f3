/*
 * Enters the widget component types in a registry, each under a string equal to its class name.
 */
#include "widgets/EffectComponents.h"

#include "engine/Template.h"
#include "widgets/AnimationExtent.h"
#include "widgets/CameraTest.h"
#include "widgets/CanvasScaler.h"
#include "widgets/CanvasTool.h"
#include "widgets/ColorAnimation.h"
#include "widgets/CricleImage.h"
#include "widgets/HightLinghtMask.h"
#include "widgets/JianBianInterCtrl.h"
#include "widgets/MoveByPath.h"
#include "widgets/PointController.h"
#include "widgets/RotationBack.h"
#include "widgets/SortingOrderSetter.h"
#include "widgets/TextPrint.h"
#include "widgets/UIAnimation.h"
#include "widgets/UpdatePrefab.h"

// The strings are what templates refer to, so their spelling has to stay as it is even if a class
// is renamed; changing one breaks the templates that use it. A new widget needs both its include
// above and a line here before a template can place it through this registry.
void RegisterEffectComponents(eng::ComponentRegistry& reg) {
    reg.Register<ColorAnimation>("ColorAnimation");
    reg.Register<AnimationExtent>("AnimationExtent");
    reg.Register<TextPrint>("TextPrint");
    reg.Register<JianBianInterCtrl>("JianBianInterCtrl");
    reg.Register<UIAnimation>("UIAnimation");
    reg.Register<RotationBack>("RotationBack");
    reg.Register<MoveByPath>("MoveByPath");
    reg.Register<HightLinghtMask>("HightLinghtMask");
    reg.Register<CricleImage>("CricleImage");
    reg.Register<CanvasTool>("CanvasTool");
    reg.Register<CanvasScaler>("CanvasScaler");
    reg.Register<CameraTest>("CameraTest");
    reg.Register<SortingOrderSetter>("SortingOrderSetter");
    reg.Register<UpdatePrefab>("UpdatePrefab");
    reg.Register<PointController>("PointController");
}
