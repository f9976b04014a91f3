#pragma once
#include <string>

class NativeBridge;

// The smaller bridge to the current activity, taken when the handle is made. Nothing uses it yet; the
// desktop has no activity, so its call does nothing there.
class NativeHandle {
public:
    NativeHandle();
    // Asks the activity to set the avatar from a file and answer to strObjectName.strFuncName. Nothing
    // when an argument is empty or there is no activity.
    void SettingAvaterFormMobile(const std::string& strObjectName, const std::string& strFuncName,
                                 const std::string& strFileName);

private:
    NativeBridge* activity_ = nullptr;
};

class NativeCommon {};
