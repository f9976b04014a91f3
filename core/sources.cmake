target_sources(dabbly_game PRIVATE
  core/CommonTools.cpp
  core/NumSplitHelper.cpp
  core/PrefsReader.cpp
  core/RoomMaps.cpp
  core/GameAsset.cpp
  core/GamePlayPosManager.cpp
  core/ResourceManager.cpp
  core/SchudleManger.cpp
  core/SoundManager.cpp
  core/MessageBoxCtrl.cpp
  core/GapHintUI.cpp
  core/TextNumberLerp.cpp
  core/StartMain.cpp
  core/UIManager.cpp
  core/UIType.cpp
  core/WWWResouceMannager.cpp
)
