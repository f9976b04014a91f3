target_sources(dabbly_game PRIVATE
  videobingo/VdioBingoGameUICtrl.cpp
  videobingo/VdioBingoNumberPlanner.cpp
  videobingo/VdioBingoReadingUICtrl.cpp
  videobingo/VdioBingoSetUICtrl.cpp
  videobingo/VdioBingoToolsUICtrl.cpp
)
