target_sources(dabbly_game PRIVATE
  widgets/FixCountScorll.cpp
  widgets/FixedCountChildItem.cpp
  widgets/AnimationExtent.cpp
  widgets/ColorAnimation.cpp
  widgets/CricleImage.cpp
  widgets/EffectComponents.cpp
  widgets/HightLinghtMask.cpp
  widgets/JianBianInterCtrl.cpp
  widgets/MoveByPath.cpp
  widgets/RotationBack.cpp
  widgets/TextPrint.cpp
  widgets/UIAnimation.cpp
  widgets/TabsController.cpp
)
