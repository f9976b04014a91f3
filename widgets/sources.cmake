target_sources(dabbly_game PRIVATE
  widgets/FixCountScorll.cpp
  widgets/FixedCountChildItem.cpp
  widgets/TabsController.cpp
)
