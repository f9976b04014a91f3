target_sources(dabbly_app PRIVATE
  app/AppModes.cpp
  app/ExtraCommands.cpp
  app/GameApp.cpp
  app/PlatformServices.cpp
  app/Simulator.cpp
)
