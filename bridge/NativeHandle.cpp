/*
 * Looks up the runtime's bridge once, at construction, and forwards the avatar request to it.
 */
#include "bridge/NativeHandle.h"

#include "bridge/NativeBridge.h"
#include "engine/Runtime.h"

NativeHandle::NativeHandle() {
    // If no activity exists at this moment, activity_ stays null for good. The handle does not own
    // the bridge, which must outlive it.
    if (eng::Runtime* rt = eng::Runtime::CurrentOrNull())
        if (NativeBridge* bridge = rt->Service<NativeBridge>(); bridge && bridge->HasActivity()) activity_ = bridge;
}

void NativeHandle::SettingAvaterFormMobile(const std::string& strObjectName, const std::string& strFuncName,
                                           const std::string& strFileName) {
    if (strObjectName.empty() || strFuncName.empty() || strFileName.empty() || !activity_) return;
    activity_->CallActivity("SettingAvaterFormMobile", {strObjectName, strFuncName, strFileName});
}
