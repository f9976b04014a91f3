target_sources(dabbly_game PRIVATE
  app/GameApp.cpp
)
