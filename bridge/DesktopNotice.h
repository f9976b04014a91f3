#pragma once
#include <string>

#include "engine/Component.h"

// A short line of text over the screen that fades away by itself ("Copied to the clipboard").
class DesktopNotice : public eng::Component {
public:
    static constexpr const char* kTemplate = "CommonTools/DesktopNotice";
    static constexpr double kShowSeconds = 2.5;
    // Shows text over everything; with no template, only the log gets it.
    static void Show(const std::string& text);
    void Start() override;

private:
    eng::Routine FadeAway();
};
