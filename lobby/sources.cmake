target_sources(dabbly_game PRIVATE
  lobby/DatingCenter.cpp
  lobby/DatingUICtrl.cpp
  lobby/GameTypeMannager.cpp
  lobby/LoadUICtrl.cpp
)
