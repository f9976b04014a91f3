target_sources(dabbly_game PRIVATE
  lobby/DatingPreviewCtrl.cpp
)
