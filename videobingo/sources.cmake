target_sources(dabbly_game PRIVATE
  videobingo/VdioBingoNumberPlanner.cpp
)
