target_sources(dabbly_game PRIVATE
  app/AppModes.cpp
  app/GameApp.cpp
  app/Simulator.cpp
)
# The simulator's subcommand is declared next to it, so the library sees CLI11 too.
target_link_libraries(dabbly_game PUBLIC CLI11::CLI11)
