target_sources(dabbly_game PRIVATE
  app/AppModes.cpp
  app/GameApp.cpp
)
