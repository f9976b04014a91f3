target_sources(dabbly_game PRIVATE
  profile/BottomController.cpp
  profile/PlayerGlobalData.cpp
  profile/PlayerHeadPicUICtrl.cpp
  profile/PlayerLeveUpUICtrl.cpp
  profile/ShowRewardCoinUICtrl.cpp
  profile/TopBarCtrl.cpp
)
