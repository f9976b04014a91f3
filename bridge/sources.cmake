target_sources(dabbly_game PRIVATE
  bridge/NativeBridge.cpp
  bridge/NativeHandle.cpp
  bridge/NativeMessage.cpp
  bridge/DesktopNativeBridge.cpp
  bridge/SDKManager.cpp
  bridge/DesktopDevice.cpp
  bridge/DesktopNotice.cpp
  bridge/PhotoImport.cpp
)
