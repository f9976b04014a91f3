target_sources(dabbly_game PRIVATE
  monetization/VesperInAppPurchManager.cpp
  monetization/GoogleInAppPurchManager.cpp
  monetization/SandboxBillingChannel.cpp
  monetization/SandboxStoreDialog.cpp
  monetization/HouseAdNetwork.cpp
  monetization/GoogleAdMobController.cpp
  monetization/ChartBoostSdkCtrl.cpp
  monetization/GoogleAdsStrategy.cpp
  monetization/AdsSuperManager.cpp
  monetization/TapjoyController.cpp
  monetization/OfferWallSwitch.cpp
)
