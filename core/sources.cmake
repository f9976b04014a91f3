target_sources(dabbly_game PRIVATE
  core/GameAsset.cpp
  core/GamePlayPosManager.cpp
  core/SchudleManger.cpp
  core/StartMain.cpp
  core/UIManager.cpp
  core/UIType.cpp
)
