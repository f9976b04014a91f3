target_sources(dabbly_game PRIVATE
  profile/PlayerGlobalData.cpp
)
