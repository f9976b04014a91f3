target_sources(dabbly_app PRIVATE
  app/AppModes.cpp
  app/ExtraCommands.cpp
  app/GameApp.cpp
  app/GameDriver.cpp
  app/LoopBot.cpp
  app/RoundPlayer.cpp
  app/ScriptMode.cpp
  app/PlatformServices.cpp
  app/Simulator.cpp
  app/ScreenRoundSimulator.cpp
  app/VideoRoundPlay.cpp
  app/SpeedRoundPlay.cpp
)
