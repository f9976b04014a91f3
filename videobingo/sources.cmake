target_sources(dabbly_game PRIVATE
  videobingo/VdioBingoNumberPlanner.cpp
  videobingo/VdioBingoSetUICtrl.cpp
)
